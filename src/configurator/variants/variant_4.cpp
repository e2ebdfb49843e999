#include "configurator/variants/document_names.h"
#include "configurator/variants/variants.h"

namespace weaver {

// J1939 / CANopen: PDO and SDO tables, node guarding and an EDS file writer.
const VariantRecord& variant4() {
    using B = StepButton;
    using namespace document;
    static const VariantRecord record{
        .variant = 4,
        .identity = {"SW40550", "J1939 / CANopen - Converter",
                     "Velnor - Configurator SW40550 - J1939 / CANopen "},
        .about = {"SW40550", "1.100", "MN40550"},
        .versionService = {"SW40550", "1.100"},
        .mainWindowDownloadAnchor = {},
        .lastStepLabel = 8,
        .steps = {{B::Receive_J1939, {80, 200}, "TFReceive_J1939_Frame_550", {kJ1939Receive}},
                  {B::Define_Receive_SDO,
                   {258, 200},
                   "TFDefine_Server_SDO_Read",
                   {kCanopenServerSdoRead}},
                  {B::Define_Receive_TPDO, {436, 200}, "TFDefine_TPDO", {kCanopenTpdo}},
                  {B::Transmit_J1939, {80, 244}, "TFTransmit_J1939_Frame_550", {kJ1939Transmit}},
                  {B::Define_Transmit_SDO,
                   {258, 244},
                   "TFDefine_Server_SDO_Write",
                   {kCanopenServerSdoWrite}},
                  {B::Define_Transmit_RPDO, {436, 244}, "TFDefine_RPDO", {kCanopenRpdo}},
                  {B::Set_SDO_Client, {80, 288}, "TFDefine_Client_SDO", {kCanopenClientSdo}},
                  {B::Set_NodeGuard,
                   {80, 332},
                   "TFDefine_NodeGuard",
                   {kCanopenNodeGuard, kCanopenNodeGuardFrames}},
                  {B::CANopen_EDSFile,
                   {80, 376},
                   "Create_EDS",
                   {kParGen, kCanopenTpdo, kCanopenRpdo, kCanopenServerSdoRead,
                    kCanopenServerSdoWrite}}},
        .updateTop = 420,
        .updateUsb = Placement{258, 420},
        .documents = {kParGen, kJ1939Receive, kDefineJ1939Rec, kJ1939Transmit, kDefineJ1939Tra,
                      kCanopenTpdo, kCanopenRpdo, kCanopenServerSdoRead, kCanopenServerSdoWrite,
                      kCanopenClientSdo, kCanopenNodeGuard, kCanopenNodeGuardFrames},
        .compileDocuments = {},
        .imageFiles = {"bank.bin"},
        .update = {.updateDevice = Launcher::Can,
                   .updateDeviceUsb = Launcher::Usb,
                   .can = UpdaterTarget{"sim40550.sim", false, "CAN_40550_Update"},
                   .usb = UpdaterTarget{"sim40550.sim", false, "USB_40550_Update"}},
    };
    return record;
}

}  // namespace weaver
