/*
 * Describes variant 8 as one constant record with three steps and a single image file, built on
 * the first call. The GSD_File step does more than place a button: offersGsdFile() searches the
 * steps for it, so removing the step also changes that answer.
 */
#include "configurator/compiler/variant8_image.h"
#include "configurator/compiler/variant_images.h"
#include "configurator/editors/par_gen_gateway_forms.h"
#include "configurator/variants/shared_parts.h"
#include "configurator/variants/variants.h"

namespace weaver {

// J1939 / PROFIBUS Slave, with a GSD file writer.
const VariantRecord& variant8() {
    using B = StepButton;
    using enum DocumentId;
    // Relations are left out and stay empty. With lastStepLabel 6 the last label sits at 128 + 44
    // * 5 = 348, and updateTop 332 puts the line at 332 + 51 = 383.
    static const VariantRecord record{
        .variant = 8,
        .identity = {"SW40590", "J1939 / PROFIBUS Slave - Converter",
                     "Velnor - Configurator SW40590 - J1939 / PROFIBUS Slave "},
        .about = {"SW40590", "1.000", "MN40590"},
        .versionService = {"SW40590", "1.000"},
        .lastStepLabel = 6,
        .steps =
            {{B::Receive_J1939, {80, 200}, WindowId::TFReceive_J1939_Frame_550, {J1939Receive}},
             {B::Transmit_J1939, {80, 244}, WindowId::TFTransmit_J1939_Frame_550, {J1939Transmit}},
             {B::GSD_File, {80, 288}, WindowId::Check_Create_GSD, {ParGen}}},
        .updateTop = 332,
        .settingsForm = &j1939ProfibusSlaveForm,
        .editors = {.frameRows = 30, .smallReceiveArea = 244},
        .documents = j1939Documents(),
        .compileDocuments = {ParGen, J1939Receive, J1939Transmit},
        .image = []() -> const VariantImageLayout& {
            // Built on the first request for the image and kept, since callers receive a reference
            // to it.
            static const VariantImageLayout layout{
                {{"bank.bin", kVariant8ImageLength, true, DescribeVariant8Image}},
                buildBank<BuildVariant8Image>};
            return layout;
        },
        .update = {.updateDevice = Launcher::Can,
                   .updateDeviceUsb = Launcher::Usb,
                   .can = UpdaterTarget{"sim40590.sim", false, "CAN_40590_Update"}},
    };
    return record;
}

}  // namespace weaver
