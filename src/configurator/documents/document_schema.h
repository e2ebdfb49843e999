#pragma once

#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "configurator/documents/document_id.h"

namespace weaver {

// How a document holds its values.
enum class DocumentShape {
    Settings,  // one child element of the root per value, looked up by name
    Table,     // one "row" child of the root per table row, its values as attributes
};

// The element every table document writes for a row (readers take any child of the root).
inline constexpr const char* kTableRowElement = "row";

// The elements of "ParGen.xml" for variant 0, in the order the settings window writes them.
namespace par_gen {
inline constexpr const char* J1939BitRate = "J1939_BAUDRATE";
inline constexpr const char* J1939Timeout = "J1939_TIMEOUT";
inline constexpr const char* J1939TimeoutRegister = "J1939_ModReg_TO";
inline constexpr const char* J1939PeerToPeer = "J1939_PEER_TO_PEER";
inline constexpr const char* J1939RemoteRequest = "J1939_Remote_Request";
inline constexpr const char* J1939RtrPriorityDestination = "J1939_RTR_Pri_Dest";
inline constexpr const char* J1939RtrPgn1 = "J1939_RTR_PGN1";
inline constexpr const char* J1939RtrPgn2 = "J1939_RTR_PGN2";
inline constexpr const char* J1939RtrSourceAddress = "J1939_RTR_SA";
inline constexpr const char* ModbusSlaveBaudRate = "MODBUS_SLAVE_BAUDRATE";
inline constexpr const char* ModbusSlaveParity = "MODBUS_SLAVE_PARITY";
inline constexpr const char* ModbusSlaveDeviceId = "MODBUS_SLAVE_IDDEVICE";
}  // namespace par_gen

// The elements of "ParGen.xml" that the J1939 / CANopen converter adds to the J1939 ones.
namespace canopen_par_gen {
inline constexpr const char* NodeId = "CANopen_ID";
inline constexpr const char* BitRate = "CANopen_Baud";
inline constexpr const char* SetOperational = "CANopen_Set_Operational";
inline constexpr const char* NetworkStart = "CANopen_Net_Operational";
inline constexpr const char* NetworkStartDelay = "CANopen_Delay";
inline constexpr const char* SdoClient = "CANopen_En_SDO_Client";
inline constexpr const char* SdoClientTimeout = "CANopen_SDO_Client_TimeOut";
inline constexpr const char* NodeGuarding = "CANopen_En_NodeGuard";
inline constexpr const char* NodeGuardingSendFrames = "CANopen_NG_Send_Frames";
inline constexpr const char* NodeGuardingSendTime = "CANopen_NG_Time_Send_Frames";
}  // namespace canopen_par_gen

// The elements of "ParGen.xml" that the J1939 / Modbus master converter adds to the J1939 ones.
namespace modbus_master_par_gen {
inline constexpr const char* BaudRate = "MODBUS_MASTER_BAUDRATE";
inline constexpr const char* Parity = "MODBUS_MASTER_PARITY";
inline constexpr const char* StopBits = "MODBUS_MASTER_STOPBITS";
inline constexpr const char* Timeout = "MODBUS_MASTER_TimeOut";
inline constexpr const char* CyclicDelay = "MODBUS_MASTER_CyclicDelay";
}  // namespace modbus_master_par_gen

// The attributes of a row of "J1939_Receive.xml", in the order the table editor writes them.
namespace receive_frame {
inline constexpr const char* DataPage = "DataPage";
inline constexpr const char* Pgn = "PGN";
inline constexpr const char* SourceAddress = "SourceAddress";
inline constexpr const char* TransportProtocol = "TransportProtocol";
inline constexpr const char* StartByte = "StartByte";
inline constexpr const char* NumBytes = "NumBytes";
inline constexpr const char* CancelData = "CancelData";
inline constexpr const char* Mnemonic = "Mnemonic";
}  // namespace receive_frame

// The attributes of a row of "J1939_Transmit.xml", in the order the table editor writes them.
namespace transmit_frame {
inline constexpr const char* Priority = "Priority";
inline constexpr const char* DataPage = "DataPage";
inline constexpr const char* Pgn = "PGN";
inline constexpr const char* SourceAddress = "SourceAddress";
inline constexpr const char* TransmitionType = "TransmitionType";
inline constexpr const char* SendTimer = "SendTimer";
inline constexpr const char* Mnemonic = "Mnemonic";
// The TransmitionType list items, as the editor stores them.
inline constexpr const char* OnDataChange = "On Data Change";
inline constexpr const char* OnTimer = "On Timer";
}  // namespace transmit_frame

// The attributes of a row of the two mapping documents, in the order the mapping editor writes
// them; only the transmit mapping has SendOnWrite.
namespace register_map {
inline constexpr const char* FrameNumber = "Num_Frame";
inline constexpr const char* RegisterIndex = "Mod_Index";
inline constexpr const char* HighByte = "Byte_HiPart";
inline constexpr const char* LowByte = "Byte_LoPart";
inline constexpr const char* SendOnWrite = "Send_on_Write";
}  // namespace register_map

// The elements of "ParGen.xml" that the J1939 / CAN converters add to the J1939 ones above.
namespace can_par_gen {
inline constexpr const char* J1939DeviceId = "J1939_Device_ID";
inline constexpr const char* CanBitRate = "CAN_Baudrate";
inline constexpr const char* CustomCanRx = "CUSTOM_CAN_RX";
inline constexpr const char* CustomCanTx = "CUSTOM_CAN_TX";
inline constexpr const char* CustomJ1939Rx = "CUSTOM_J1939_RX";
inline constexpr const char* CustomJ1939Tx1 = "CUSTOM_J1939_TX1";
inline constexpr const char* CustomJ1939Tx2 = "CUSTOM_J1939_TX2";
inline constexpr const char* CustomCanTimeout = "CUSTOM_CAN_TIMEOUT";
inline constexpr const char* CustomJ1939Timeout = "CUSTOM_J1939_TIMEOUT";
inline constexpr const char* EthernetIp[4] = {"ETHERNET_IP1", "ETHERNET_IP2", "ETHERNET_IP3",
                                              "ETHERNET_IP4"};
inline constexpr const char* EthernetSubnetMask[4] = {"ETHERNET_SM1", "ETHERNET_SM2",
                                                      "ETHERNET_SM3", "ETHERNET_SM4"};
inline constexpr const char* EthernetGateway[4] = {"ETHERNET_GAT1", "ETHERNET_GAT2",
                                                   "ETHERNET_GAT3", "ETHERNET_GAT4"};
inline constexpr const char* EthernetGatewayOn = "ETHERNET_EN_GAT";
}  // namespace can_par_gen

// The elements of "ParGen.xml" of the J1939 / PROFIBUS slave converter.
namespace profibus_par_gen {
inline constexpr const char* J1939BitRate = "Can_Baud";
inline constexpr const char* J1939Timeout = "Can_TimeOut";
inline constexpr const char* J1939PeerToPeer = "Can_Peer";
inline constexpr const char* FilterFeca = "Filter_FECA";
inline constexpr const char* FecaTimeout = "TimeOut_FECA";
inline constexpr const char* J1939DeviceId = "J1939_Device_ID";
inline constexpr const char* StationAddress = "Profi_ID";
inline constexpr const char* StationBitRate = "Profi_Baud";
inline constexpr const char* ModulePerFrame = "Profi_Module";
inline constexpr const char* SendJ1939 = "Profi_Send_J1939";
}  // namespace profibus_par_gen

// The J1939 frame documents of the gateway variants keep the variant-0 file names with a root,
// a comment and request and timer attributes of their own: their editors and builders spell them
// from here.
inline constexpr const char* kGatewayFrameRoot = "ReceiveNMEA2000";

// The attributes of a row of the gateway variants' "J1939_Receive.xml", in the order their
// table editor writes them.
namespace gateway_receive_frame {
inline constexpr const char* DataPage = "DataPage";
inline constexpr const char* Pgn = "PGN";
inline constexpr const char* SourceAddress = "SourceAddress";
inline constexpr const char* TransportProtocol = "TransportProtocol";
inline constexpr const char* StartByte = "StartByte";
inline constexpr const char* NumBytes = "NumBytes";
inline constexpr const char* CancelData = "CancelData";
inline constexpr const char* OnRequest = "OnRequest";
inline constexpr const char* OnRequestTime = "OnReq_Time";
inline constexpr const char* Mnemonic = "Mnemonic";
}  // namespace gateway_receive_frame

// The attributes of a row of the gateway variants' "J1939_Transmit.xml", in the order their
// table editor writes them.
namespace gateway_transmit_frame {
inline constexpr const char* Priority = "Priority";
inline constexpr const char* DataPage = "DataPage";
inline constexpr const char* Pgn = "PGN";
inline constexpr const char* SourceAddress = "SourceAddress";
inline constexpr const char* NumByte = "NumByte";
inline constexpr const char* OnRequest = "OnRequest";
inline constexpr const char* DataChange = "DataChange";
inline constexpr const char* OnTimer = "OnTimer";
inline constexpr const char* OnTimerTime = "OnTimer_Time";
inline constexpr const char* Mnemonic = "Mnemonic";
}  // namespace gateway_transmit_frame

// The frame documents of the products with board types, "RCobDef.xml" and "TCobDef.xml", keep
// the names of the gateway frame documents but for these, under the root "COBID".
namespace board_frame {
inline constexpr const char* Root = "COBID";
inline constexpr const char* DataPage = "DP";  // transmit rows; receive rows keep "DataPage"
inline constexpr const char* SourceAddress = "ID_DEV";
inline constexpr const char* MultiFrame = "MultiFrame";
inline constexpr const char* DataBytes = "NByte";
inline constexpr const char* Delete = "Delete";
}  // namespace board_frame

// The attributes of a row of their mapping documents, "RInfoCob.xml" and "TInfoCob.xml", in the
// order the mapping editor writes them; only the transmit mapping has WriteJ1939.
namespace board_register_map {
inline constexpr const char* RegisterIndex = "Index";
inline constexpr const char* FrameNumber = "NrPdo";  // the frame's position + 1
inline constexpr const char* Position = "PosComp";   // both byte numbers in one number
inline constexpr const char* WriteJ1939 = "Write_J1939";
}  // namespace board_register_map

// The attributes of a row of the two SDO server mapping documents of the J1939 / CANopen
// converter, in the order their windows write them; only the write mapping has SendOnWrite.
namespace server_sdo_map {
inline constexpr const char* FrameNumber = "NrPdo";  // the frame's position + 1
inline constexpr const char* Index = "Index";
inline constexpr const char* SubIndex = "SubIndex";
inline constexpr const char* Dimension = "Dimension";
inline constexpr const char* Bytes[4] = {"B1", "B2", "B3", "B4"};
inline constexpr const char* SendOnWrite = "Send_SDO";
}  // namespace server_sdo_map

// The attributes of a row of "CAN_Define_Receive.xml" and "CAN_Define_Transmit.xml", in the
// order their table editors write them: the receive table has TimeOut where the transmit table
// has DataChange, Time and Time_ms.
namespace can_frame {
inline constexpr const char* CobId = "Cob-ID";
inline constexpr const char* Type = "Type";
inline constexpr const char* Dimension = "Dimension";
inline constexpr const char* Bytes[8] = {"Byte1", "Byte2", "Byte3", "Byte4",
                                         "Byte5", "Byte6", "Byte7", "Byte8"};
inline constexpr const char* TimeOut = "TimeOut";
inline constexpr const char* DataChange = "DataChange";
inline constexpr const char* Time = "Time";
inline constexpr const char* TimeMs = "Time_ms";
inline constexpr const char* Mnemonic = "Mnemonic";
// The Type list items, as the editor stores them.
inline constexpr const char* Standard = "2.0A (11bits)";
inline constexpr const char* Extended = "2.0B (29bits)";
}  // namespace can_frame

// A check box cell ticked, as every table editor stores it.
inline constexpr std::string_view kTicked = "Y";
// A settings flag switched on.
inline constexpr std::string_view kFlagOn = "1";

// One project document: where it lives, what its root is called and the names of its values.
// Documents whose editors spell their root themselves have it empty here, and their names only
// where another document refers to them. (What an editor writes after the root is the variant
// record's version comment.)
struct DocumentSchema {
    DocumentId id;
    const char* fileName;
    DocumentShape shape;
    const char* rootElement;
    // Elements (settings) or row attributes (tables), in the order the editor writes them.
    std::vector<const char*> names;
};

// The declaration of `id`.
const DocumentSchema& documentSchema(DocumentId id);
// Every declared document, in the order of DocumentId.
std::span<const DocumentSchema> documentSchemas();
// `projectDir`/file name of `id`.
std::filesystem::path documentPath(const std::filesystem::path& projectDir, DocumentId id);

}  // namespace weaver
