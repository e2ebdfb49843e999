#pragma once

namespace weaver {

// The names the documents of the J1939 / CANopen converter (variant 4) use, shared by its editors
// and its image and EDS builders.

// What every editor of the converter writes after the root.
inline constexpr const char* kCanopenDocumentComment = "SW_VERSION = 1.100";

// The attributes of a row of "CANopen_TPDO.xml" and "CANopen_RPDO.xml", in the order their table
// editors write them; only transmit PDOs have DataChange, OnCAN, OnTimer and SendTimer.
namespace canopen_pdo {
inline constexpr const char* TransmitRoot = "Define_TPDO";
inline constexpr const char* ReceiveRoot = "Define_RPDO";
inline constexpr const char* CobId = "COB-ID";
inline constexpr const char* Dimension = "Dimension";
inline constexpr const char* Offset = "Offset";
// The 1-based number of the J1939 frame; absent when the row names none.
inline constexpr const char* FrameJ1939 = "Frame_J1939";
inline constexpr const char* DataChange = "DataChange";
inline constexpr const char* OnCan = "OnCAN";
inline constexpr const char* OnTimer = "OnTimer";
inline constexpr const char* SendTimer = "SendTimer";
inline constexpr const char* Mnemonic = "Mnemonic";
}  // namespace canopen_pdo

// The attributes of a row of the two documents of five fixed J1939 frames,
// "CANopen_Define_Client_SDO.xml" and "CANopen_Define_NG_J1939_Frames.xml". Priority and
// DataPage hold list positions, the others the texts as typed.
namespace canopen_frame {
inline constexpr const char* ClientSdoRoot = "J1939_Frames_SDOClient";
inline constexpr const char* NodeGuardRoot = "NG_J1939_Frames";
inline constexpr const char* Priority = "Priority";
inline constexpr const char* DataPage = "DataPage";
inline constexpr const char* Pgn = "PGN";
inline constexpr const char* SourceAddress = "SA";
inline constexpr const char* Mnemonic = "Mnemonic";
}  // namespace canopen_frame

// The attributes of a row of "CANopen_Define_NodeGuard.xml": one guarded CANopen node.
namespace canopen_node_guard {
inline constexpr const char* Root = "Node_Guarding";
inline constexpr const char* NodeId = "NodeID";
inline constexpr const char* GuardTime = "GuardTime";
inline constexpr const char* LifeTimeFactor = "LifeTimeFactor";
inline constexpr const char* Mnemonic = "Mnemonic";
}  // namespace canopen_node_guard

}  // namespace weaver
