/*
 * Describes variant 1 through one constant record. The file layout comes from slaveBank while the
 * builder is this variant's own, so a change to the shared layout reaches this record too. Both
 * update entries name the TCP launcher, and no updateUsb placement is given, so that field keeps
 * its default.
 */
#include "configurator/compiler/modbus_slave_image.h"
#include "configurator/compiler/variant_images.h"
#include "configurator/documents/document_relations.h"
#include "configurator/editors/network_forms.h"
#include "configurator/variants/shared_parts.h"
#include "configurator/variants/variants.h"

namespace weaver {

// J1939 / Modbus TCP Slave, updated over Ethernet.
const VariantRecord& variant1() {
    using B = StepButton;
    using enum DocumentId;
    // documents and compileDocuments both come from j1939Documents(), so an id added to that
    // helper's fixed list joins both here. The step rows at 200 and 244 leave 244 + 44 = 288 for
    // updateTop.
    static const VariantRecord record{
        .variant = 1,
        .identity = {"SW40520", "J1939 / Modbus TCP Slave - Converter",
                     "Velnor - Configurator SW40520 - J1939 / Modbus TCP Slave "},
        .about = {"SW40520", "1.001", "MN40520"},
        .versionService = {"SW40520", "1.001"},
        .lastStepLabel = 5,
        .steps =
            {{B::Receive_J1939, {80, 200}, WindowId::TFReceive_J1939_Frame_550, {J1939Receive}},
             {B::Define_Receive_J1939,
              {258, 200},
              WindowId::TFDefineRecJ1939,
              {J1939Receive, DefineJ1939Rec}},
             {B::Transmit_J1939, {80, 244}, WindowId::TFTransmit_J1939_Frame_550, {J1939Transmit}},
             {B::Define_Transmit_J1939,
              {258, 244},
              WindowId::TFDefineTransJ1939,
              {J1939Transmit, DefineJ1939Tra}}},
        .updateTop = 288,
        .settingsForm = &modbusTcpSlaveForm,
        .editors = {.tickedInUpperCase = true},
        .documents = j1939Documents(),
        .compileDocuments = j1939Documents(),
        .relations = {relations::ReceiveRegisterMap, relations::TransmitRegisterMap},
        .image = []() -> const VariantImageLayout& {
            // Created when the layout is first asked for, not together with the record, and shared
            // by later calls.
            static const VariantImageLayout layout{{slaveBank()}, buildBank<BuildVariant1Image>};
            return layout;
        },
        .update = {.updateDevice = Launcher::Tcp,
                   .updateDeviceUsb = Launcher::Tcp,
                   .can = UpdaterTarget{"sim40520.sim", false, "CAN_40520_Update"},
                   .tcp = UpdaterTarget{"sim40520.sim", false, "TCP_40520_Update"},
                   .tcpDeviceName = "HD40520"},
    };
    return record;
}

}  // namespace weaver
