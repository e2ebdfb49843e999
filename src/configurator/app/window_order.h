#pragma once

#include <array>
#include <string_view>

namespace weaver {

// The configurator creates its windows once, in this order, before the first is shown; a
// variant creates only the windows it uses. The main window comes first: the others read the
// product identity, the texts and the workspace from it as they are created.
inline constexpr std::array<std::string_view, 36> kWindowCreationOrder = {
    "TFWeaverFirmWare",
    "TFNew_Project",
    "TFOpenConf",
    "TFAbout",
    "TFSoftOptions",
    "TFParGen",
    "TFReceiveJ1939",
    "TFTransmitJ1939",
    "TFDefineRecJ1939",
    "TFDefineTransJ1939",
    "TFBootCAN",
    "TFModbusWriteRequest",
    "TFModbusReadRequest",
    "TFBootTCP",
    "TFReceive_J1939_530",
    "TFTransmit_J1939_530",
    "TFDefine_TPDO",
    "TFDefine_RPDO",
    "TFModbusReadReq_560",
    "TFModbusWriteReq_560",
    "TFDefine_Server_SDO_Read",
    "TFDefine_Server_SDO_Write",
    "TFDefine_Client_SDO",
    "TFDefine_NodeGuard",
    "TFReceive_J1939_Frame_550",
    "TFTransmit_J1939_Frame_550",
    "TFConf_Regs_560",
    "TFReceive_CAN_Frames",
    "TFTransmit_J1939_Frame_Atmel_580",
    "TFBootSer",
    "TFTransmit_CAN_Frames",
    "TFDefineDM1_J1939",
    "TFModbusReadRequest_DM1_J1939",
    "TFBoot",
    "Check_Create_GSD",
    "Create_EDS",
};

// Change_Language: after the main window's own Set_Lang, these windows' in this order. The CAN
// frame tables stand where their creation puts them among the others. TFBoot takes its texts
// each time it is shown, TFBootSer and TFConf_Regs_560 only when they are created, and the about
// box has none to translate.
inline constexpr std::array<std::string_view, 29> kLanguageChangeOrder = {
    "TFNew_Project",
    "TFOpenConf",
    "TFParGen",
    "TFBootCAN",
    "TFBootTCP",
    "TFSoftOptions",
    "TFReceiveJ1939",
    "TFTransmitJ1939",
    "TFDefineRecJ1939",
    "TFDefineTransJ1939",
    "TFModbusWriteRequest",
    "TFModbusReadRequest",
    "TFReceive_J1939_530",
    "TFTransmit_J1939_530",
    "TFModbusReadReq_560",
    "TFModbusWriteReq_560",
    "TFDefine_Client_SDO",
    "TFDefine_NodeGuard",
    "TFDefine_RPDO",
    "TFDefine_Server_SDO_Read",
    "TFDefine_Server_SDO_Write",
    "TFDefine_TPDO",
    "TFReceive_J1939_Frame_550",
    "TFTransmit_J1939_Frame_550",
    "TFReceive_CAN_Frames",
    "TFTransmit_J1939_Frame_Atmel_580",
    "TFTransmit_CAN_Frames",
    "TFDefineDM1_J1939",
    "TFModbusReadRequest_DM1_J1939",
};

}  // namespace weaver
