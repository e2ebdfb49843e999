#include "configurator/compiler/compact_image.h"
#include "configurator/compiler/ethernet_image.h"
#include "configurator/compiler/variant_images.h"
#include "configurator/editors/network_forms.h"
#include "configurator/variants/variants.h"

namespace weaver {

namespace {

// The packed "bank.bin" reads its documents strictly, so it is built first and a project it
// refuses stops before the lenient image.
void buildImages(const std::filesystem::path& projectDir, ImageFiles& files) {
    BuildVariant9CompactImage(projectDir, files[1].image);
    BuildVariant9EthernetImage(projectDir, files[0].image);
}

}  // namespace

// J1939 / Ethernet with two board types: the project's board type picks the receive window and
// the launcher (serial, or Ethernet for board type 1). Two image files.
const VariantRecord& variant9() {
    using B = StepButton;
    using enum DocumentId;
    static const VariantRecord record{
        .variant = 9,
        .identity = {"SW40600", "J1939 / Ethernet - Converter",
                     "Velnor - Configurator SW40600 - J1939 / Ethernet "},
        .about = {"SW40600", "2.000", "MN40600"},
        .versionService = {"SW40600", "2.000"},
        .lastStepLabel = 4,
        .steps = {{B::Receive_J1939,
                   {80, 200},
                   WindowId::TFReceiveJ1939,
                   {RCobDef},
                   WindowId::TFReceive_J1939_Frame_550}},
        .updateTop = 244,
        .settingsForm = &ethernetTwoBoardForm,
        .documents = {ParGen, RCobDef, RInfoCob, TCobDef, TInfoCob},
        .compileDocuments = {ParGen, RCobDef},
        .image = []() -> const VariantImageLayout& {
            static const VariantImageLayout layout{
                {{"bank_k.bin", kGrowingImage, false, DescribeEthernetImage},
                 {"bank.bin", kGrowingImage, false, DescribeCompactImage}},
                buildImages};
            return layout;
        },
        .update = {.updateDevice = Launcher::Serial,
                   .updateDeviceUsb = Launcher::Serial,
                   .boardType1 = Launcher::Tcp,
                   .serial = UpdaterTarget{"sim40600.sim", true, "Ser_40600_Update"},
                   .tcp = UpdaterTarget{"Sim40540.sim", false, "TCP_40600K_Update", "bank_k.bin"},
                   .tcpDeviceName = "HD40600"},
    };
    return record;
}

}  // namespace weaver
