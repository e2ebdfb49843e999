/*
 * Describes variant 6 as one constant record, built on the first call and returned by reference
 * after that. The steps, documents and relations come from helper functions, while the identity,
 * button positions, image file and updaters are set here.
 */
#include "configurator/compiler/can_header_images.h"
#include "configurator/compiler/variant_images.h"
#include "configurator/documents/document_relations.h"
#include "configurator/editors/par_gen_gateway_forms.h"
#include "configurator/variants/shared_parts.h"
#include "configurator/variants/variants.h"

namespace weaver {

// J1939 / CAN: J1939 and plain CAN frame tables.
const VariantRecord& variant6() {
    using enum DocumentId;
    // Designated initializers must keep the member order of VariantRecord. Members left out keep
    // their defaults: with boardType1 still Launcher::None, hasBoardTypes() is false.
    static const VariantRecord record{
        .variant = 6,
        .identity = {"SW40570", "J1939 / CAN - Converter",
                     "Velnor - Configurator SW40570 - J1939 / CAN "},
        .about = {"SW40570", "1.101", "MN40570"},
        .versionService = {"SW40570", "1.101"},
        .lastStepLabel = 7,
        .steps = j1939AndCanFrameSteps(),
        .updateTop = 376,
        .updateUsb = Placement{258, 376},
        .settingsForm = &j1939CanForm,
        .documents = j1939Documents({CanDefineReceive, CanDefineTransmit}),
        .compileDocuments = j1939AndCanFrameDocuments(),
        .relations = relations::canFrameBytes(),
        .image = []() -> const VariantImageLayout& {
            // A static of its own, so the layout is built when an image is first asked for and the
            // returned reference outlives the lambda's call.
            static const VariantImageLayout layout{
                {{"bank.bin", kGrowingImage, false, DescribeVariant6Image, kVariant6DeviceLimit,
                  kVariant6FirstAddress}},
                buildBank<BuildVariant6Image>};
            return layout;
        },
        .update = {.updateDevice = Launcher::Can,
                   .updateDeviceUsb = Launcher::Usb,
                   .can = UpdaterTarget{"sim40570.sim", false, "CAN_40570_Update"},
                   .usb = UpdaterTarget{"sim40570.sim", false, "USB_40570_Update"}},
    };
    return record;
}

}  // namespace weaver
