#pragma once

// The file names of the project documents, as the variant records list them. Set_Files gives
// the path of each in a project folder.
namespace weaver::document {

inline constexpr const char* kParGen = "ParGen.xml";
inline constexpr const char* kJ1939Receive = "J1939_Receive.xml";
inline constexpr const char* kDefineJ1939Rec = "Define_J1939_Rec.xml";
inline constexpr const char* kJ1939Transmit = "J1939_Transmit.xml";
inline constexpr const char* kDefineJ1939Tra = "Define_J1939_Tra.xml";
// The same four documents under the names of the variants with two board types.
inline constexpr const char* kRCobDef = "RCobDef.xml";
inline constexpr const char* kRInfoCob = "RInfoCob.xml";
inline constexpr const char* kTCobDef = "TCobDef.xml";
inline constexpr const char* kTInfoCob = "TInfoCob.xml";
inline constexpr const char* kModbusWriteReq = "Modbus_Write_Req.xml";
inline constexpr const char* kModbusReadReq = "Modbus_Read_Req.xml";
inline constexpr const char* kModbusReadReqDm1 = "Modbus_Read_Req_DM1.xml";
inline constexpr const char* kDefineAlarmsDm1 = "Define_Alarms_DM1.xml";
inline constexpr const char* kCanopenTpdo = "CANopen_TPDO.xml";
inline constexpr const char* kCanopenRpdo = "CANopen_RPDO.xml";
inline constexpr const char* kCanopenServerSdoRead = "CANopen_Define_Server_SDO_Read.xml";
inline constexpr const char* kCanopenServerSdoWrite = "CANopen_Define_Server_SDO_Write.xml";
inline constexpr const char* kCanopenClientSdo = "CANopen_Define_Client_SDO.xml";
inline constexpr const char* kCanopenNodeGuard = "CANopen_Define_NodeGuard.xml";
inline constexpr const char* kCanopenNodeGuardFrames = "CANopen_Define_NG_J1939_Frames.xml";
inline constexpr const char* kCanDefineReceive = "CAN_Define_Receive.xml";
inline constexpr const char* kCanDefineTransmit = "CAN_Define_Transmit.xml";

}  // namespace weaver::document
