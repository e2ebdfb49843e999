/*
 * Describes variant 10, largely from shared parts: the steps and the compile list come from
 * shared_parts.cpp and the relations from relations::canFrameBytes(). Its own are the names, the
 * settings form, the image layout and the Ethernet update.
 */
#include "configurator/compiler/variant10_image.h"
#include "configurator/compiler/variant_images.h"
#include "configurator/documents/document_relations.h"
#include "configurator/editors/network_forms.h"
#include "configurator/variants/shared_parts.h"
#include "configurator/variants/variants.h"

namespace weaver {

// J1939 / CAN with Ethernet settings, updated through the Ethernet form of the USB and Ethernet
// launcher.
const VariantRecord& variant10() {
    using enum DocumentId;
    // documents holds seven ids, the five usual ones plus the two for CAN frames, but the compile
    // list has five: it leaves out DefineJ1939Rec and DefineJ1939Tra, which no step here names.
    static const VariantRecord record{
        .variant = 10,
        .identity = {"SW40610", "J1939 / CAN - Converter",
                     "Velnor - Configurator SW40610 - J1939 / CAN "},
        .about = {"SW40610", "1.000", "MN40610"},
        .versionService = {"SW40610", "1.000"},
        .lastStepLabel = 7,
        .steps = j1939AndCanFrameSteps(),
        .updateTop = 376,
        .settingsForm = &canEthernetForm,
        .documents = j1939Documents({CanDefineReceive, CanDefineTransmit}),
        .compileDocuments = j1939AndCanFrameDocuments(),
        .relations = relations::canFrameBytes(),
        .image = []() -> const VariantImageLayout& {
            // The 0 before kVariant10FirstAddress holds the fifth place, where variant 0 gives its
            // device limit; without it the address would land in that field.
            static const VariantImageLayout layout{
                {{"bank.bin", kVariant10ImageLength, true, DescribeVariant10Image, 0,
                  kVariant10FirstAddress}},
                buildBank<BuildVariant10Image>};
            return layout;
        },
        .update = {.updateDevice = Launcher::Ethernet,
                   .updateDeviceUsb = Launcher::Ethernet,
                   .ethernet = UpdaterTarget{"Sim40610.sim", false, "Ethernet_Update"},
                   .ethernetTitle = "Velnor - SW40610 Ethernet Update"},
    };
    return record;
}

}  // namespace weaver
