#pragma once

#include <array>

#include "configurator/variants/window_id.h"

namespace weaver {

// Change_Language: after the main window's own Set_Lang, these windows' in this order. The CAN
// frame tables stand where their creation puts them among the others. TFBoot takes its texts
// each time it is shown, TFBootSer and TFConf_Regs_560 only when they are created, and the about
// box has none to translate.
inline constexpr std::array<WindowId, 29> kLanguageChangeOrder = {
    WindowId::TFNew_Project,
    WindowId::TFOpenConf,
    WindowId::TFParGen,
    WindowId::TFBootCAN,
    WindowId::TFBootTCP,
    WindowId::TFSoftOptions,
    WindowId::TFReceiveJ1939,
    WindowId::TFTransmitJ1939,
    WindowId::TFDefineRecJ1939,
    WindowId::TFDefineTransJ1939,
    WindowId::TFModbusWriteRequest,
    WindowId::TFModbusReadRequest,
    WindowId::TFReceive_J1939_530,
    WindowId::TFTransmit_J1939_530,
    WindowId::TFModbusReadReq_560,
    WindowId::TFModbusWriteReq_560,
    WindowId::TFDefine_Client_SDO,
    WindowId::TFDefine_NodeGuard,
    WindowId::TFDefine_RPDO,
    WindowId::TFDefine_Server_SDO_Read,
    WindowId::TFDefine_Server_SDO_Write,
    WindowId::TFDefine_TPDO,
    WindowId::TFReceive_J1939_Frame_550,
    WindowId::TFTransmit_J1939_Frame_550,
    WindowId::TFReceive_CAN_Frames,
    WindowId::TFTransmit_J1939_Frame_Atmel_580,
    WindowId::TFTransmit_CAN_Frames,
    WindowId::TFDefineDM1_J1939,
    WindowId::TFModbusReadRequest_DM1_J1939,
};

}  // namespace weaver
