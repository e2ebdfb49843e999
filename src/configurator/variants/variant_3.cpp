/*
 * Describes variant 3, which has a single step and compiles just the settings and the received
 * frames. The record still lists the five usual documents, so three of them belong to the project
 * without being compile inputs.
 */
#include "configurator/compiler/ethernet_image.h"
#include "configurator/compiler/variant_images.h"
#include "configurator/editors/network_forms.h"
#include "configurator/variants/shared_parts.h"
#include "configurator/variants/variants.h"

namespace weaver {

// J1939 / Ethernet: receives J1939 only, updated over Ethernet.
const VariantRecord& variant3() {
    using B = StepButton;
    using enum DocumentId;
    // One row of steps gives updateTop 200 + 44 = 244 and lastStepLabel 3 + 1 = 4. No relations
    // are listed, so that field keeps its default.
    static const VariantRecord record{
        .variant = 3,
        .identity = {"SW40540", "J1939 / Ethernet - Converter",
                     "Velnor - Configurator SW40540 - J1939 / Ethernet "},
        .about = {"SW40540", "1.100", "MN40540"},
        .versionService = {"SW40540", "1.100"},
        .lastStepLabel = 4,
        .steps =
            {{B::Receive_J1939, {80, 200}, WindowId::TFReceive_J1939_Frame_550, {J1939Receive}}},
        .updateTop = 244,
        .settingsForm = &ethernetForm,
        .documents = j1939Documents(),
        .compileDocuments = {ParGen, J1939Receive},
        .image = []() -> const VariantImageLayout& {
            // The length entry is kGrowingImage, as in variant 0, but no fifth value follows, so
            // that field's default applies instead of kVariant0DeviceLimit.
            static const VariantImageLayout layout{
                {{"bank.bin", kGrowingImage, false, DescribeEthernetImage}},
                buildBank<BuildVariant3Image>};
            return layout;
        },
        .update = {.updateDevice = Launcher::Tcp,
                   .updateDeviceUsb = Launcher::Tcp,
                   .tcp = UpdaterTarget{"sim40540.sim", false, "TCP_40540_Update"},
                   .tcpDeviceName = "HD40540"},
    };
    return record;
}

}  // namespace weaver
