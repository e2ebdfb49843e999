#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <ostream>
#include <string_view>

namespace weaver {

// Every window (or file writer) of the configurator, in the order it creates them: the main
// window first, because the others read the product identity, the texts and the workspace from
// it as they are created. A variant creates only the windows it uses. Records bind steps to
// these keys, so a step cannot name a window that does not exist.
enum class WindowId {
    TFWeaverFirmWare,
    TFNew_Project,
    TFOpenConf,
    TFAbout,
    TFSoftOptions,
    TFParGen,
    TFReceiveJ1939,
    TFTransmitJ1939,
    TFDefineRecJ1939,
    TFDefineTransJ1939,
    TFBootCAN,
    TFModbusWriteRequest,
    TFModbusReadRequest,
    TFBootTCP,
    TFReceive_J1939_530,
    TFTransmit_J1939_530,
    TFDefine_TPDO,
    TFDefine_RPDO,
    TFModbusReadReq_560,
    TFModbusWriteReq_560,
    TFDefine_Server_SDO_Read,
    TFDefine_Server_SDO_Write,
    TFDefine_Client_SDO,
    TFDefine_NodeGuard,
    TFReceive_J1939_Frame_550,
    TFTransmit_J1939_Frame_550,
    TFConf_Regs_560,
    TFReceive_CAN_Frames,
    TFTransmit_J1939_Frame_Atmel_580,
    TFBootSer,
    TFTransmit_CAN_Frames,
    TFDefineDM1_J1939,
    TFModbusReadRequest_DM1_J1939,
    TFBoot,
    Check_Create_GSD,
    Create_EDS,
};

inline constexpr std::size_t kWindowCount = static_cast<std::size_t>(WindowId::Create_EDS) + 1;

// The windows' object names, by key.
inline constexpr std::array<std::string_view, kWindowCount> kWindowNames = {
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

constexpr std::string_view windowName(WindowId window) {
    return kWindowNames[static_cast<std::size_t>(window)];
}

// The key of the window whose object name is `name`.
constexpr std::optional<WindowId> windowNamed(std::string_view name) {
    for (std::size_t at = 0; at < kWindowCount; ++at) {
        if (kWindowNames[at] == name) return static_cast<WindowId>(at);
    }
    return std::nullopt;
}

inline std::ostream& operator<<(std::ostream& out, WindowId window) {
    return out << windowName(window);
}

}  // namespace weaver
