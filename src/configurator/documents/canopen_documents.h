#pragma once

namespace weaver {

// The attributes of the J1939 / CANopen converter's documents that its editors write and the
// image builder and the EDS writer read.

// A row of "CANopen_TPDO.xml" and "CANopen_RPDO.xml"; the check boxes are TPDO rows only.
namespace canopen_pdo {
inline constexpr const char* TransmitRoot = "Define_TPDO";
inline constexpr const char* ReceiveRoot = "Define_RPDO";
inline constexpr const char* CobId = "COB-ID";
inline constexpr const char* Dimension = "Dimension";
inline constexpr const char* StartByte = "Offset";
inline constexpr const char* Frame = "Frame_J1939";  // the frame's number, from 1; absent: none
inline constexpr const char* DataChange = "DataChange";
inline constexpr const char* OnCan = "OnCAN";
inline constexpr const char* OnTimer = "OnTimer";
inline constexpr const char* SendTimer = "SendTimer";
inline constexpr const char* Mnemonic = "Mnemonic";
}  // namespace canopen_pdo

// A row of the two SDO server mappings; "Send_SDO" only in the write mapping.
namespace canopen_sdo {
inline constexpr const char* Frame = "NrPdo";  // the frame's number, from 1
inline constexpr const char* Index = "Index";
inline constexpr const char* SubIndex = "SubIndex";
inline constexpr const char* Dimension = "Dimension";  // 0 "4 Bytes", 1 "2 Bytes", 2 "1 Bytes"
inline constexpr const char* Bytes[4] = {"B1", "B2", "B3", "B4"};
inline constexpr const char* SendOnWrite = "Send_SDO";
}  // namespace canopen_sdo

// A row of "CANopen_Define_NodeGuard.xml".
namespace canopen_node_guard {
inline constexpr const char* Root = "Node_Guarding";
inline constexpr const char* NodeId = "NodeID";
inline constexpr const char* GuardTime = "GuardTime";
inline constexpr const char* LifeTimeFactor = "LifeTimeFactor";
inline constexpr const char* Mnemonic = "Mnemonic";
}  // namespace canopen_node_guard

// A row of the five-frame documents, "CANopen_Define_Client_SDO.xml" and
// "CANopen_Define_NG_J1939_Frames.xml". Priority and DataPage hold list positions, the others
// the texts as typed.
namespace canopen_j1939_frame {
inline constexpr const char* ClientSdoRoot = "J1939_Frames_SDOClient";
inline constexpr const char* NodeGuardRoot = "NG_J1939_Frames";
inline constexpr const char* Priority = "Priority";
inline constexpr const char* DataPage = "DataPage";
inline constexpr const char* Pgn = "PGN";
inline constexpr const char* SourceAddress = "SA";
inline constexpr const char* Mnemonic = "Mnemonic";
}  // namespace canopen_j1939_frame

}  // namespace weaver
