/*
 * Describes variant 5, which compiles to two files and has updaters for CAN and USB. The two
 * updater targets share their first two values and differ only in the last. The flag between is
 * true here, while variant 2, which also has two files, gives false and names bank1.bin.
 */
#include "configurator/compiler/modbus_master_image.h"
#include "configurator/compiler/variant_images.h"
#include "configurator/documents/document_relations.h"
#include "configurator/editors/par_gen_gateway_forms.h"
#include "configurator/variants/shared_parts.h"
#include "configurator/variants/variants.h"

namespace weaver {

// J1939 / Modbus Master: Modbus requests with point maps; two image files, passed to the
// updaters as the "bin" folder.
const VariantRecord& variant5() {
    using B = StepButton;
    using enum DocumentId;
    // The step rows at 200 and 244 give updateTop 288, and updateUsb repeats that number; changing
    // one alone would put the two on different rows. documents holds seven ids, of which
    // DefineJ1939Rec and DefineJ1939Tra are not compile inputs.
    static const VariantRecord record{
        .variant = 5,
        .identity = {"SW40560", "J1939 / Modbus Master - Converter",
                     "Velnor - Configurator SW40560 - J1939 / Modbus Master "},
        .about = {"SW40560", "1.300", "MN40560"},
        .versionService = {"SW40560", "1.300"},
        .lastStepLabel = 5,
        .steps =
            {{B::Receive_J1939, {80, 200}, WindowId::TFReceive_J1939_530, {J1939Receive}},
             {B::Modbus_Write_Request,
              {258, 200},
              WindowId::TFModbusWriteReq_560,
              {ModbusWriteReq}},
             {B::Transmit_J1939, {80, 244}, WindowId::TFTransmit_J1939_530, {J1939Transmit}},
             {B::Modbus_Read_Request, {258, 244}, WindowId::TFModbusReadReq_560, {ModbusReadReq}}},
        .updateTop = 288,
        .updateUsb = Placement{258, 288},
        .settingsForm = &j1939ModbusMasterForm,
        .editors = {.defaultValuesShown = true},
        .documents = j1939Documents({ModbusWriteReq, ModbusReadReq}),
        .compileDocuments = {ParGen, J1939Receive, J1939Transmit, ModbusWriteReq, ModbusReadReq},
        .relations = {relations::SerialReadRequestBytes, relations::SerialWriteRequestBytes},
        .image = []() -> const VariantImageLayout& {
            // bank1.bin has a fixed length and its own describer. For bank2.bin the second value
            // is a capacity, so the flag is false, and the describer in the fourth field is null;
            // the last two fields name bank1.bin and DescribeVariant5Bank2 instead. Code that uses
            // the fourth field must therefore expect null.
            static const VariantImageLayout layout{
                {{"bank1.bin", kSerialMasterBank1Length, true, DescribeVariant5Bank1},
                 {"bank2.bin", kSerialMasterBank2Capacity, false, nullptr, 0,
                  kSerialMasterBank2Address, "bank1.bin", DescribeVariant5Bank2}},
                buildBanks<BuildVariant5Images>};
            return layout;
        },
        .update = {.updateDevice = Launcher::Can,
                   .updateDeviceUsb = Launcher::Usb,
                   .can = UpdaterTarget{"sim40560.sim", true, "CAN_40560_Update"},
                   .usb = UpdaterTarget{"sim40560.sim", true, "USB_40560_Update"}},
    };
    return record;
}

}  // namespace weaver
