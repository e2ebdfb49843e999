#include "configurator/variants/variants.h"

namespace weaver {

// J1939 / CAN: J1939 and plain CAN frame tables.
const VariantRecord& variant6() {
    using B = StepButton;
    using enum DocumentId;
    static const VariantRecord record{
        .variant = 6,
        .identity = {"SW40570", "J1939 / CAN - Converter",
                     "Velnor - Configurator SW40570 - J1939 / CAN "},
        .about = {"SW40570", "1.101", "MN40570"},
        .versionService = {"SW40570", "1.101"},
        .mainWindowDownloadAnchor = {},
        .lastStepLabel = 7,
        .steps = {{B::Receive_J1939, {80, 200}, "TFReceive_J1939_Frame_550", {J1939Receive}},
                  {B::Transmit_J1939, {80, 244}, "TFTransmit_J1939_Frame_550", {J1939Transmit}},
                  {B::Receive_CAN, {80, 288}, "TFReceive_CAN_Frames", {CanDefineReceive}},
                  {B::Transmit_CAN, {80, 332}, "TFTransmit_CAN_Frames", {CanDefineTransmit}}},
        .updateTop = 376,
        .updateUsb = Placement{258, 376},
        .documents = {ParGen, J1939Receive, DefineJ1939Rec, J1939Transmit, DefineJ1939Tra,
                      CanDefineReceive, CanDefineTransmit},
        .compileDocuments = {},
        .imageFiles = {"bank.bin"},
        .update = {.updateDevice = Launcher::Can,
                   .updateDeviceUsb = Launcher::Usb,
                   .can = UpdaterTarget{"sim40570.sim", false, "CAN_40570_Update"},
                   .usb = UpdaterTarget{"sim40570.sim", false, "USB_40570_Update"}},
    };
    return record;
}

}  // namespace weaver
