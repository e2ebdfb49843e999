#include "configurator/update/update_command_line.h"

#include "configurator/variants/variant_registry.h"

namespace weaver {

namespace {

const char* word(bool chosen, const char* yes) {
    return chosen ? yes : "NO";
}

}  // namespace

std::optional<UpdaterTarget> canUpdaterTarget(int variant) {
    const VariantRecord* record = findVariant(variant);
    return record ? record->update.can : std::nullopt;
}
std::optional<UpdaterTarget> usbUpdaterTarget(int variant) {
    const VariantRecord* record = findVariant(variant);
    return record ? record->update.usb : std::nullopt;
}

std::filesystem::path firmwarePath(const UpdaterTarget& target,
                                   const std::filesystem::path& masterDir) {
    return masterDir / target.firmwareFile;
}

std::string imageArgument(const UpdaterTarget& target, const std::filesystem::path& projectDir) {
    if (target.imageIsFolder) return (projectDir / "bin" / "").string();
    return (projectDir / "bin" / target.imageFile).string();
}

std::vector<std::string> canUpdateArguments(const CanUpdateChoices& choices,
                                            const std::filesystem::path& firmware,
                                            const std::string& image) {
    return {choices.port,
            std::to_string(choices.bitRateIndex),
            word(choices.writeFirmware, "FW"),
            word(choices.readFirmware, "FR"),
            word(choices.writeConfiguration, "PW"),
            word(choices.readConfiguration, "PR"),
            firmware.string(),
            image};
}

std::vector<std::string> Update_Options(int optionIndex, bool readBack) {
    switch (optionIndex) {
        case FirmwareAndConfiguration:
            return {"FW", word(readBack, "FR"), "PW", word(readBack, "PR")};
        case FirmwareOnly:
            return {"FW", word(readBack, "FR"), "NO", "NO"};
        case ConfigurationOnly:
            return {"NO", "NO", "PW", word(readBack, "PR")};
        default:
            return {};
    }
}

std::vector<std::string> usbUpdateArguments(const std::string& portDevice, int optionIndex,
                                            bool readBack, const std::filesystem::path& firmware,
                                            const std::string& image) {
    std::vector<std::string> arguments{portDevice};
    for (std::string& option : Update_Options(optionIndex, readBack)) {
        arguments.push_back(std::move(option));
    }
    arguments.push_back(firmware.string());
    arguments.push_back(image);
    return arguments;
}

Launcher launcherFor(int variant, int typeBoard, int boardType580) {
    const VariantRecord* record = findVariant(variant);
    if (!record) return Launcher::None;
    const UpdateRoutes& routes = record->update;
    if (boardType580 == 1 && routes.boardType1 != Launcher::None) return routes.boardType1;
    return typeBoard == 1 ? routes.updateDeviceUsb : routes.updateDevice;
}

const char* launcherWindowName(Launcher launcher) {
    switch (launcher) {
        case Launcher::Can: return "TFBootCAN";
        case Launcher::Usb:
        case Launcher::Ethernet: return "TFBoot";
        case Launcher::Serial: return "TFBootSer";
        case Launcher::Tcp: return "TFBootTCP";
        case Launcher::None: break;
    }
    return "";
}

}  // namespace weaver
