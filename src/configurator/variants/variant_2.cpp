/*
 * Describes variant 2, whose compile writes two files instead of one. Its steps put a Modbus
 * request in the second column beside each J1939 or DM1 window, and the relations cover the
 * requests rather than register maps. The layout names the files, and the tcp target repeats the
 * name of the first one as text, so renaming bank1.bin means changing both places.
 */
#include "configurator/compiler/modbus_tcp_master_image.h"
#include "configurator/compiler/variant_images.h"
#include "configurator/documents/document_relations.h"
#include "configurator/editors/network_forms.h"
#include "configurator/variants/shared_parts.h"
#include "configurator/variants/variants.h"

namespace weaver {

// J1939 / Modbus TCP Master, with DM1 alarms; two image files, updated over Ethernet through the
// Ethernet updater's document.
const VariantRecord& variant2() {
    using B = StepButton;
    using enum DocumentId;
    // Three rows of steps, at 200, 244 and 288, give updateTop 200 + 3 * 44 = 332 and
    // lastStepLabel 3 + 3 = 6. documents holds nine ids and compileDocuments seven: DefineJ1939Rec
    // and DefineJ1939Tra come with j1939Documents but have no step here and are not compile
    // inputs.
    static const VariantRecord record{
        .variant = 2,
        .identity = {"SW40530", "J1939 / Modbus TCP Master - Converter",
                     "Velnor - Configurator SW40530 - J1939 / Modbus TCP Master "},
        .about = {"SW40530", "1.201", "MN40530"},
        .versionService = {"SW40530", "1.201"},
        .lastStepLabel = 6,
        .steps =
            {{B::Receive_J1939, {80, 200}, WindowId::TFReceive_J1939_530, {J1939Receive}},
             {B::Modbus_Write_Request,
              {258, 200},
              WindowId::TFModbusWriteRequest,
              {ModbusWriteReq}},
             {B::Transmit_J1939, {80, 244}, WindowId::TFTransmit_J1939_530, {J1939Transmit}},
             {B::Modbus_Read_Request, {258, 244}, WindowId::TFModbusReadRequest, {ModbusReadReq}},
             {B::Define_Alarms_DM1, {80, 288}, WindowId::TFDefineDM1_J1939, {DefineAlarmsDm1}},
             {B::Modbus_Read_DM1,
              {258, 288},
              WindowId::TFModbusReadRequest_DM1_J1939,
              {ModbusReadReqDm1}}},
        .updateTop = 332,
        .settingsForm = &modbusTcpMasterForm,
        .documents =
            j1939Documents({ModbusWriteReq, ModbusReadReq, ModbusReadReqDm1, DefineAlarmsDm1}),
        .compileDocuments = {ParGen, ModbusReadReq, ModbusReadReqDm1, ModbusWriteReq, J1939Receive,
                             J1939Transmit, DefineAlarmsDm1},
        .relations = {relations::TcpReadRequestBytes, relations::TcpWriteRequestBytes},
        .image = []() -> const VariantImageLayout& {
            // One builder serves both files, hence buildBanks and not buildBank. Only bank2.bin is
            // given an address, in the sixth field with 0 holding the fifth; bank1.bin leaves both
            // at their defaults.
            static const VariantImageLayout layout{
                {{"bank1.bin", kTcpMasterBank1Length, true, DescribeVariant2Bank1},
                 {"bank2.bin", kTcpMasterBank2Length, true, DescribeVariant2Bank2, 0,
                  kTcpMasterBank2Address}},
                buildBanks<BuildVariant2Images>};
            return layout;
        },
        .update = {.updateDevice = Launcher::Tcp,
                   .updateDeviceUsb = Launcher::Tcp,
                   // The Ethernet updater reads its files from "Ethernet_Update.xml".
                   .tcp = UpdaterTarget{"sim40530.sim", false, "Ethernet_Update", "bank1.bin"},
                   .tcpDeviceName = "HD40530"},
    };
    return record;
}

}  // namespace weaver
