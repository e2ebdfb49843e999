#include "configurator/update/update_command_line.h"

#include "bootloader/updater_command_line.h"

namespace weaver {

namespace {

struct VariantTarget {
    int variant;
    UpdaterTarget target;
};

constexpr VariantTarget kCanTargets[] = {
    {0, {"raz40510.ova", false, "CAN_40510_Update"}},
    {1, {"sim40520.sim", false, "CAN_40520_Update"}},
    {4, {"sim40550.sim", false, "CAN_40550_Update"}},
    {5, {"sim40560.sim", true, "CAN_40560_Update"}},
    {6, {"sim40570.sim", false, "CAN_40570_Update"}},
    {8, {"sim40590.sim", false, "CAN_40590_Update"}},
    {1006, {"simQRT001.sim", false, "CAN_QRT001_Update"}},
};

constexpr VariantTarget kUsbTargets[] = {
    {0, {"raz40510.ova", false, "USB_40510_Update"}},
    {4, {"sim40550.sim", false, "USB_40550_Update"}},
    {5, {"sim40560.sim", true, "USB_40560_Update"}},
    {6, {"sim40570.sim", false, "USB_40570_Update"}},
};

template <std::size_t N>
std::optional<UpdaterTarget> find(const VariantTarget (&table)[N], int variant) {
    for (const VariantTarget& row : table) {
        if (row.variant == variant) return row.target;
    }
    return std::nullopt;
}

}  // namespace

std::optional<UpdaterTarget> canUpdaterTarget(int variant) {
    return find(kCanTargets, variant);
}
std::optional<UpdaterTarget> usbUpdaterTarget(int variant) {
    return find(kUsbTargets, variant);
}

std::filesystem::path firmwarePath(const UpdaterTarget& target,
                                   const std::filesystem::path& masterDir) {
    return masterDir / target.firmwareFile;
}

std::string imageArgument(const UpdaterTarget& target, const std::filesystem::path& projectDir) {
    if (target.imageIsFolder) return (projectDir / "bin" / "").string();
    return (projectDir / "bin" / "bank.bin").string();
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
        case FirmwareOnly:
            return boot::UpdateOperations{true, readBack, false, false};
        case ConfigurationOnly:
            return boot::UpdateOperations{false, false, true, readBack};
        default:
            return std::nullopt;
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
    switch (variant) {
        case 0:
        case 4:
        case 5:
        case 6:
        case 8:
        case 1006:
            return typeBoard == 1 ? Launcher::Usb : Launcher::Can;
        case 7:
        case 9:
            return boardType580 == 1 ? Launcher::Tcp : Launcher::Serial;
        case 10:
            return Launcher::Ethernet;
        case 1:
        case 2:
        case 3:
            return Launcher::Tcp;
        default:
            return Launcher::None;
    }
}

}  // namespace weaver
