#include "configurator/documents/document_relations.h"
#include "configurator/editors/network_forms.h"
#include "configurator/variants/variants.h"

namespace weaver {

// J1939 / Modbus TCP Slave with two board types: the project's board type picks the frame
// windows and the launcher (serial, or Ethernet for board type 1). Three image files.
const VariantRecord& variant7() {
    using B = StepButton;
    using enum DocumentId;
    static const VariantRecord record{
        .variant = 7,
        .identity = {"SW40580", "J1939 / Modbus TCP Slave - Converter",
                     "Velnor - Configurator SW40580 - J1939 / Modbus TCP Slave "},
        .about = {"SW40580", "3.106", "MN40580"},
        .versionService = {"SW40580", "3.106"},
        .lastStepLabel = 5,
        .steps =
            {{B::Receive_J1939,
              {80, 200},
              "TFReceiveJ1939",
              {RCobDef},
              "TFReceive_J1939_Frame_550"},
             {B::Define_Receive_J1939, {258, 200}, "TFDefineRecJ1939", {RCobDef, RInfoCob}},
             {B::Transmit_J1939,
              {80, 244},
              "TFTransmit_J1939_Frame_Atmel_580",
              {TCobDef},
              "TFTransmit_J1939_Frame_550"},
             {B::Define_Transmit_J1939, {258, 244}, "TFDefineTransJ1939", {TCobDef, TInfoCob}}},
        .updateTop = 288,
        .settingsForm = &modbusTcpSlaveTwoBoardForm,
        .editors = {.transmitByteCountShown = true,
                    .startByteTextFromOne = true,
                    .tickedInUpperCase = true},
        .documents = {ParGen, RCobDef, RInfoCob, TCobDef, TInfoCob},
        .compileDocuments = {ParGen, RCobDef, RInfoCob, TCobDef, TInfoCob},
        .relations = {relations::BoardReceiveMap, relations::BoardTransmitMap},
        .update = {.updateDevice = Launcher::Serial,
                   .updateDeviceUsb = Launcher::Serial,
                   .boardType1 = Launcher::Tcp,
                   .serial = UpdaterTarget{"sim40580.sim", true, "Ser_40580_Update"},
                   .tcp = UpdaterTarget{"sim40580K.sim", false, "TCP_40580_Update"},
                   .serialWords = {"PG", "LP"},
                   .tcpDeviceName = "HD40520"},
    };
    return record;
}

}  // namespace weaver
