/*
 * Describes variant 1006, which lists the five usual documents but names ParGen alone as input of
 * the compile.
 */
#include "configurator/compiler/can_header_images.h"
#include "configurator/compiler/variant_images.h"
#include "configurator/editors/par_gen_gateway_forms.h"
#include "configurator/variants/shared_parts.h"
#include "configurator/variants/variants.h"

namespace weaver {

// J1939 / CAN for one customer: no table steps of its own; it asks the version service as the
// J1939 / Modbus Slave converter does.
const VariantRecord& variant1006() {
    // With no rows of steps, updateTop is 200, where other variants put their first row, and
    // lastStepLabel is 3; one row would make them 244 and 4, as in variant 3. relations is left
    // out as well and keeps its default.
    static const VariantRecord record{
        .variant = 1006,
        .identity = {"SWQRT001", "J1939 / CAN - Converter",
                     "Velnor - Configurator QRT001 - J1939 / CAN "},
        .about = {"SWQRT001", "1.100", ""},
        .versionService = {"DA40510", "1.101"},
        .mainWindowDownloadAnchor = "QRT001",
        .lastStepLabel = 3,
        .updateTop = 200,
        .settingsForm = &j1939CustomCanForm,
        .documents = j1939Documents(),
        .compileDocuments = {DocumentId::ParGen},
        .image = []() -> const VariantImageLayout& {
            // Nothing follows the describer, so the limit and address fields keep their defaults.
            static const VariantImageLayout layout{
                {{"bank.bin", kCanHeaderBlockSize, true, DescribeVariant1006Image}},
                buildBank<BuildVariant1006Image>};
            return layout;
        },
        .update = {.updateDevice = Launcher::Can,
                   .updateDeviceUsb = Launcher::Usb,
                   .can = UpdaterTarget{"simQRT001.sim", false, "CAN_QRT001_Update"}},
    };
    return record;
}

}  // namespace weaver
