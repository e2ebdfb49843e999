/*
 * Supplies the constant description of variant 0: its names, main window steps, documents,
 * settings form, image layout and updaters. It is data for other code to read, and code of the
 * variant is reached through entries such as settingsForm and image. The document ids have to
 * agree across the record: those a step names also stand in documents and compileDocuments.
 */
#include "configurator/compiler/image_description.h"
#include "configurator/compiler/variant0_image.h"
#include "configurator/compiler/variant_images.h"
#include "configurator/documents/document_relations.h"
#include "configurator/editors/par_gen_form.h"
#include "configurator/variants/shared_parts.h"
#include "configurator/variants/variants.h"

namespace weaver {

// J1939 / Modbus Slave: the variant of this build, and the only one whose windows all exist.
const VariantRecord& variant0() {
    using B = StepButton;
    using enum DocumentId;
    // Built on the first call and then kept, so the returned reference stays valid for later
    // callers. The initializers must keep the order of the fields in VariantRecord, and fields
    // left out take their defaults. Two rows of steps, at 200 and 244, put updateTop at 200 + 2 *
    // 44 = 288 and lastStepLabel at 3 + 2 = 5; a new row has to move both.
    static const VariantRecord record{
        .variant = 0,
        .identity = {"DA40510", "J1939 / Modbus Slave - Converter",
                     "Velnor - Configurator DA40510 - J1939 / Modbus Slave "},
        .about = {"DA40510", "1.101", "MN40510"},
        .versionService = {"DA40510", "1.101"},
        .lastStepLabel = 5,
        .steps = {{B::Receive_J1939, {80, 200}, WindowId::TFReceiveJ1939, {J1939Receive}},
                  {B::Define_Receive_J1939,
                   {258, 200},
                   WindowId::TFDefineRecJ1939,
                   {J1939Receive, DefineJ1939Rec}},
                  {B::Transmit_J1939, {80, 244}, WindowId::TFTransmitJ1939, {J1939Transmit}},
                  {B::Define_Transmit_J1939,
                   {258, 244},
                   WindowId::TFDefineTransJ1939,
                   {J1939Transmit, DefineJ1939Tra}}},
        .updateTop = 288,
        .updateUsb = Placement{258, 288},
        .settingsForm = &j1939ModbusSlaveForm,
        .documents = j1939Documents(),
        .compileDocuments = {ParGen, J1939Receive, DefineJ1939Rec, J1939Transmit, DefineJ1939Tra},
        .relations = {relations::ReceiveRegisterMap, relations::TransmitRegisterMap},
        .image = []() -> const VariantImageLayout& {
            // Static because the function returns a reference; a plain local would be gone by the
            // time the caller used it.
            static const VariantImageLayout layout{
                {{"bank.bin", kGrowingImage, false, DescribeVariant0Image, kVariant0DeviceLimit}},
                buildBank<BuildVariant0Image>};
            return layout;
        },
        .update = {.updateDevice = Launcher::Can,
                   .updateDeviceUsb = Launcher::Usb,
                   .can = UpdaterTarget{"raz40510.ova", false, "CAN_40510_Update"},
                   .usb = UpdaterTarget{"raz40510.ova", false, "USB_40510_Update"}},
    };
    return record;
}

}  // namespace weaver
