#include "configurator/variants/variants.h"

namespace weaver {

// J1939 / CAN with Ethernet settings, updated through the Ethernet form of the USB and Ethernet
// launcher.
const VariantRecord& variant10() {
    using B = StepButton;
    using enum DocumentId;
    static const VariantRecord record{
        .variant = 10,
        .identity = {"SW40610", "J1939 / CAN - Converter",
                     "Velnor - Configurator SW40610 - J1939 / CAN "},
        .about = {"SW40610", "1.000", "MN40610"},
        .versionService = {"SW40610", "1.000"},
        .mainWindowDownloadAnchor = {},
        .lastStepLabel = 7,
        .steps = {{B::Receive_J1939, {80, 200}, "TFReceive_J1939_Frame_550", {J1939Receive}},
                  {B::Transmit_J1939, {80, 244}, "TFTransmit_J1939_Frame_550", {J1939Transmit}},
                  {B::Receive_CAN, {80, 288}, "TFReceive_CAN_Frames", {CanDefineReceive}},
                  {B::Transmit_CAN, {80, 332}, "TFTransmit_CAN_Frames", {CanDefineTransmit}}},
        .updateTop = 376,
        .updateUsb = std::nullopt,
        .documents = {ParGen, J1939Receive, DefineJ1939Rec, J1939Transmit, DefineJ1939Tra,
                      CanDefineReceive, CanDefineTransmit},
        .compileDocuments = {},
        .imageFiles = {"bank.bin"},
        .update = {.updateDevice = Launcher::Ethernet,
                   .updateDeviceUsb = Launcher::Ethernet,
                   .ethernet = UpdaterTarget{"Sim40610.sim", false, "Ethernet_Update"},
                   .ethernetTitle = "Velnor - SW40610 Ethernet Update"},
    };
    return record;
}

}  // namespace weaver
