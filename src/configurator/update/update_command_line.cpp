#include "configurator/update/update_command_line.h"

#include "bootloader/updater_command_line.h"
#include "configurator/variants/variant_registry.h"

namespace weaver {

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
    return boot::updaterArguments(boot::UpdaterLink::Can, choices.port, choices.bitRateIndex,
                                  {choices.writeFirmware, choices.readFirmware,
                                   choices.writeConfiguration, choices.readConfiguration},
                                  firmware.string(), image);
}

namespace {

// The operations of an option index, with the read-backs only when chosen.
std::optional<boot::UpdateOperations> optionOperations(int optionIndex, bool readBack) {
    switch (optionIndex) {
        case FirmwareAndConfiguration:
            return boot::UpdateOperations{true, readBack, true, readBack};
        case FirmwareOnly: return boot::UpdateOperations{true, readBack, false, false};
        case ConfigurationOnly: return boot::UpdateOperations{false, false, true, readBack};
        default: return std::nullopt;
    }
}

}  // namespace

std::vector<std::string> Update_Options(int optionIndex, bool readBack) {
    const auto operations = optionOperations(optionIndex, readBack);
    if (!operations) return {};
    return boot::operationWords(*operations);
}

std::vector<std::string> usbUpdateArguments(const std::string& portDevice, int optionIndex,
                                            bool readBack, const std::filesystem::path& firmware,
                                            const std::string& image) {
    const auto operations = optionOperations(optionIndex, readBack);
    if (!operations) {
        // An index that names no option gives no words, as Update_Options does.
        return {portDevice, firmware.string(), image};
    }
    return boot::updaterArguments(boot::UpdaterLink::Usb, portDevice, 0, *operations,
                                  firmware.string(), image);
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
