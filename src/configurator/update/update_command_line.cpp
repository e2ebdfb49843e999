/*
 * Turns the choices made in a launcher into the argument list of an updater, and a variant record
 * into the launcher to show. The updaters' arguments are positional, so order and count matter.
 * The CAN and USB lines are built by boot::updaterArguments, the TCP and serial ones by
 * operationsLine. The path from findFirmware and the text from imageArgument are meant for the
 * last two places of those lines.
 */
#include "configurator/update/update_command_line.h"

#include "configurator/shell/workspace.h"
#include "configurator/variants/variant_registry.h"

namespace weaver {

// If "Main.hex" is wanted and only "main.hex" is there, the path of "main.hex" is returned. With
// "MAIN.hex" beside it the choice is ambiguous, and the result is the path ending in "Main.hex",
// which does not exist. A caller must therefore still check that the file is present.
std::filesystem::path findFirmware(const std::filesystem::path& masterDir,
                                   const std::string& name) {
    std::filesystem::path exact = masterDir / name;
    std::error_code error;
    if (std::filesystem::exists(exact, error)) return exact;
    const std::string wanted = foldAsciiUpper(name);
    std::filesystem::path match;
    // A folder that cannot be opened gives an empty range, and the exact path is returned.
    for (const auto& entry : std::filesystem::directory_iterator(masterDir, error)) {
        if (foldAsciiUpper(entry.path().filename().string()) != wanted) continue;
        // Two candidates: neither is more right than the other.
        if (!match.empty()) return exact;
        match = entry.path();
    }
    return match.empty() ? exact : match;
}

std::filesystem::path firmwarePath(const UpdaterTarget& target,
                                   const std::filesystem::path& masterDir) {
    return findFirmware(masterDir, target.firmwareFile);
}

std::string imageArgument(const UpdaterTarget& target, const std::filesystem::path& projectDir) {
    // Appending an empty part adds a trailing separator: the project folder /p gives "/p/bin/".
    if (target.imageIsFolder) return (projectDir / "bin" / "").string();
    return (projectDir / "bin" / target.imageFile).string();
}

std::vector<std::string> canUpdateArguments(const CanUpdateChoices& choices,
                                            const std::filesystem::path& firmware,
                                            const std::string& image) {
    // The four flags are positional: write then read back for the firmware, then the same for the
    // configuration. Unlike in the option list, a read-back can be chosen here without its write.
    return boot::updaterArguments(boot::UpdaterLink::Can, choices.port, choices.bitRateIndex,
                                  {choices.writeFirmware, choices.readFirmware,
                                   choices.writeConfiguration, choices.readConfiguration},
                                  firmware.string(), image);
}

namespace {

// The operations of an option index, with the read-backs only when chosen.
std::optional<boot::UpdateOperations> optionOperations(int optionIndex, bool readBack) {
    // A read-back applies only to what is written: ConfigurationOnly with readBack gives {false,
    // false, true, true}. An index outside the list, such as -1, gives no operations at all, which
    // callers must tell apart from four false flags.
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
    // The empty list differs from a valid option, which gives a word for each operation even when
    // it is not chosen.
    if (!operations) return {};
    return boot::operationWords(*operations);
}

std::vector<std::string> usbUpdateArguments(const std::string& portDevice, int optionIndex,
                                            bool readBack, const std::filesystem::path& firmware,
                                            const std::string& image) {
    const auto operations = optionOperations(optionIndex, readBack);
    // This line has three arguments instead of the usual seven.
    if (!operations) {
        // An index that names no option gives no words, as Update_Options does.
        return {portDevice, firmware.string(), image};
    }
    // The 0 only fills the bit-rate parameter, for which the seven USB arguments have no place.
    return boot::updaterArguments(boot::UpdaterLink::Usb, portDevice, 0, *operations,
                                  firmware.string(), image);
}

namespace {

// `leading`, the four operation words, `trailing`, then the firmware and the image.
std::vector<std::string> operationsLine(std::vector<std::string> leading,
                                        const boot::UpdateOperations& operations,
                                        const std::vector<std::string>& trailing,
                                        const std::filesystem::path& firmware,
                                        const std::string& image) {
    // The words belong to a temporary list that lives until the loop ends, so they can be moved
    // out instead of copied.
    for (std::string& word : boot::operationWords(operations)) leading.push_back(std::move(word));
    leading.insert(leading.end(), trailing.begin(), trailing.end());
    leading.push_back(firmware.string());
    leading.push_back(image);
    return leading;
}

}  // namespace

std::vector<std::string> tcpUpdateArguments(const std::string& deviceAddress,
                                            const boot::UpdateOperations& operations,
                                            const std::filesystem::path& firmware,
                                            const std::string& image) {
    // Address and port come first, then four words, firmware and image, which makes eight
    // arguments. Nothing goes between the words and the firmware.
    return operationsLine({deviceAddress, kTcpBootPort}, operations, {}, firmware, image);
}

std::vector<std::string> serialUpdateArguments(const std::string& portDevice,
                                               const boot::UpdateOperations& operations,
                                               const std::vector<std::string>& variantWords,
                                               const std::filesystem::path& firmware,
                                               const std::string& image) {
    // The variant's words shift the firmware and image back: two of them make nine arguments, none
    // makes seven.
    return operationsLine({portDevice}, operations, variantWords, firmware, image);
}

bool imageCarriesNetworkAddress(const VariantRecord& record) {
    // One of the two routes is enough, also for a variant that has other routes besides.
    return record.update.tcp || record.update.ethernet;
}

// The board type is looked at first: with 1 and a route for it, that launcher is used even when
// typeBoard asks for USB. A variant whose boardType1 is None falls through to the usual pair,
// where any typeBoard other than 1 counts as "Update Device".
Launcher launcherFor(const VariantRecord& record, int typeBoard, int boardType580) {
    const UpdateRoutes& routes = record.update;
    if (boardType580 == 1 && routes.boardType1 != Launcher::None) return routes.boardType1;
    return typeBoard == 1 ? routes.updateDeviceUsb : routes.updateDevice;
}

// A launcher without a window gives an empty string, not a null pointer, so the result can be used
// as text unchecked. The caller must not free it.
const char* launcherWindowName(Launcher launcher) {
    const std::optional<WindowId> window = launcherWindow(launcher);
    // The names are literals, so their views end in a null.
    return window ? windowName(*window).data() : "";
}

}  // namespace weaver
