#pragma once

namespace weaver {

// The names the documents of the Modbus master converters (variants 2 and 5) use, shared by their
// editors and their image builders.

// The elements of "ParGen.xml" that the two Modbus master converters add to the J1939 ones.
namespace master_par_gen {
inline constexpr const char* J1939DeviceId = "J1939_Device_ID";
inline constexpr const char* SendDm1 = "J1939_Send_DM1";
inline constexpr const char* TcpIp[4] = {"MODBUS_TCP_MASTER_IP1", "MODBUS_TCP_MASTER_IP2",
                                         "MODBUS_TCP_MASTER_IP3", "MODBUS_TCP_MASTER_IP4"};
inline constexpr const char* TcpSubnetMask[4] = {"MODBUS_TCP_MASTER_SM1", "MODBUS_TCP_MASTER_SM2",
                                                 "MODBUS_TCP_MASTER_SM3", "MODBUS_TCP_MASTER_SM4"};
inline constexpr const char* TcpGateway[4] = {"MODBUS_TCP_MASTER_GAT1", "MODBUS_TCP_MASTER_GAT2",
                                              "MODBUS_TCP_MASTER_GAT3", "MODBUS_TCP_MASTER_GAT4"};
inline constexpr const char* TcpGatewayOn = "MODBUS_TCP_MASTER_EN_GAT";
inline constexpr const char* TcpPort = "MODBUS_TCP_MASTER_Port";
inline constexpr const char* TcpTimeout = "MODBUS_TCP_MASTER_TimeOut";
inline constexpr const char* TcpCyclicDelay = "MODBUS_TCP_MASTER_CyclicDelay";
inline constexpr const char* SerialBaudRate = "MODBUS_MASTER_BAUDRATE";
inline constexpr const char* SerialParity = "MODBUS_MASTER_PARITY";
inline constexpr const char* SerialStopBits = "MODBUS_MASTER_STOPBITS";
inline constexpr const char* SerialTimeout = "MODBUS_MASTER_TimeOut";
inline constexpr const char* SerialCyclicDelay = "MODBUS_MASTER_CyclicDelay";
}  // namespace master_par_gen

// The attributes of a Modbus request row. The TCP master's rows begin with IP_Address and Port
// and end with Position, StartBit and Swap before Mnemonic; the serial master's rows carry
// Regs_Status_Map instead. Only write requests have OnChange, after PollTime.
namespace modbus_request {
inline constexpr const char* IpAddress = "IP_Address";
inline constexpr const char* Port = "Port";
inline constexpr const char* SlaveId = "SlaveID";
inline constexpr const char* Type = "Type";
inline constexpr const char* Address = "Address";
inline constexpr const char* NPoint = "NPoint";
inline constexpr const char* PollTime = "PollTime";
inline constexpr const char* OnChange = "OnChange";
inline constexpr const char* MaxError = "MaxError";
inline constexpr const char* Position = "Position";
inline constexpr const char* StartBit = "StartBit";
inline constexpr const char* Swap = "Swap";
inline constexpr const char* StatusMap = "Regs_Status_Map";
inline constexpr const char* Mnemonic = "Mnemonic";
// The Type list items in upper case, the form in which every reader compares them.
inline constexpr const char* CoilStatus = "COIL STATUS";
inline constexpr const char* InputStatus = "INPUT STATUS";
inline constexpr const char* HoldingRegister = "HOLDING REGISTER";
inline constexpr const char* InputRegister = "INPUT REGISTER";
}  // namespace modbus_request

// The attributes of a row of "Define_Alarms_DM1.xml", in the order its editor writes them. The
// suspect parameter number is spelled "SNP".
namespace dm1_alarm {
inline constexpr const char* Position = "Position";
inline constexpr const char* Bit = "Bit_Pos";
inline constexpr const char* Spn = "SNP";
inline constexpr const char* Fmi = "FMI";
inline constexpr const char* ConversionMethod = "CM";
inline constexpr const char* ConversionVersion = "Ver_CM";
inline constexpr const char* Lamps[8] = {"MIL", "RSL", "AWL", "PL", "FMIL", "FRSL", "FAWL", "FPL"};
inline constexpr const char* Mnemonic = "Mnemonic";
}  // namespace dm1_alarm

// The attributes of a row of the Modbus master converters' "J1939_Transmit.xml", in the order
// their editor writes them.
namespace master_transmit_frame {
inline constexpr const char* Priority = "Priority";
inline constexpr const char* DataPage = "DataPage";
inline constexpr const char* Pgn = "PGN";
inline constexpr const char* SourceAddress = "SourceAddress";
inline constexpr const char* NumByte = "NumByte";
inline constexpr const char* Request = "Request";
inline constexpr const char* DataChange = "DataChange";
inline constexpr const char* OnTimer = "OnTimer";
inline constexpr const char* SendTimer = "SendTimer";
inline constexpr const char* DefaultValues = "DefaultValues";
inline constexpr const char* Mnemonic = "Mnemonic";
}  // namespace master_transmit_frame

}  // namespace weaver
