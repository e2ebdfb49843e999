#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bootloader/updater_command_line.h"
#include "configurator/variants/variant_record.h"

namespace weaver {

// The firmware file `name` in `masterDir`. When no file has exactly that name but exactly one
// differs from it only in letter case, that one: the product tables spell some names with a
// capital letter that the files in MASTER do not have. Otherwise the exact path, present or not.
std::filesystem::path findFirmware(const std::filesystem::path& masterDir, const std::string& name);
std::filesystem::path firmwarePath(const UpdaterTarget& target,
                                   const std::filesystem::path& masterDir);
std::string imageArgument(const UpdaterTarget& target, const std::filesystem::path& projectDir);

// The choices of the CAN launcher, in the order of its command line.
struct CanUpdateChoices {
    std::string port;      // as the port list shows it
    int bitRateIndex = 0;  // 0 = search, 1 to 11 the bit rates
    bool writeFirmware = true;
    bool readFirmware = true;
    bool writeConfiguration = true;
    bool readConfiguration = true;
};

// The eight arguments of the CAN updater: port, bit-rate index, FW/FR/PW/PR (each "NO" when not
// chosen, independently of the others), firmware path, image argument.
std::vector<std::string> canUpdateArguments(const CanUpdateChoices& choices,
                                            const std::filesystem::path& firmware,
                                            const std::string& image);

// The USB and Ethernet option list: what to write.
enum UpdateOption { FirmwareAndConfiguration = 0, FirmwareOnly = 1, ConfigurationOnly = 2 };

// Update_Options: the four operation words of an option index, with FR / PR only when read-back
// is chosen; no words for an index that names no option.
std::vector<std::string> Update_Options(int optionIndex, bool readBack);

// The seven arguments of the USB updater: the port's device path, the option words, firmware
// path, image argument.
std::vector<std::string> usbUpdateArguments(const std::string& portDevice, int optionIndex,
                                            bool readBack, const std::filesystem::path& firmware,
                                            const std::string& image);

// The port on which the TCP updaters reach the device's boot loader.
inline constexpr const char* kTcpBootPort = "2007";

// The arguments of a TCP updater: the device's address, the boot port, FW/FR/PW/PR (each "NO"
// when not chosen), firmware path, image argument.
std::vector<std::string> tcpUpdateArguments(const std::string& deviceAddress,
                                            const boot::UpdateOperations& operations,
                                            const std::filesystem::path& firmware,
                                            const std::string& image);

// The arguments of a serial updater: the port's device path, FW/FR/PW/PR, the variant's own
// words, firmware path, image argument.
std::vector<std::string> serialUpdateArguments(const std::string& portDevice,
                                               const boot::UpdateOperations& operations,
                                               const std::vector<std::string>& variantWords,
                                               const std::filesystem::path& firmware,
                                               const std::string& image);

// True for the variants that are updated over Ethernet (on every board or on one of them): their
// image carries the device's network address from the communication settings.
bool imageCarriesNetworkAddress(const VariantRecord& record);

// The launcher that Update_Device shows after the compile.
// `typeBoard` is 1 for "Update Device USB", 0 for "Update Device"; `boardType580` is what the
// project's board-type choice answers (only the variants with two board types ask it).
Launcher launcherFor(const VariantRecord& record, int typeBoard, int boardType580 = 0);

// The window of a launcher, by the name the variant records use.
const char* launcherWindowName(Launcher launcher);

}  // namespace weaver
