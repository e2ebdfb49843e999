#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

// Where an updater puts the copy it reads back from the device, and how far an operation is.
namespace weaver::boot {

// Local date and time as year, month, day, hour, minute, second and millisecond, each decimal
// without leading zeros, one after the other (7 March 2024 09:05:02.041 gives "20243795241").
struct LocalTimeParts {
    int year, month, day, hour, minute, second, millisecond;
};
std::string readBackTimeStamp(const LocalTimeParts& time);
LocalTimeParts localTimeNow();
std::string currentTimeStamp();

// Beside the firmware file: its folder + "USB" + stamp + ".b79" (both updaters).
std::filesystem::path automaticFirmwareReadBack(const std::filesystem::path& firmwareFile,
                                                const std::string& stamp);

// How a project read-back file is named after the project file.
enum class ProjectReadBackName {
    ParGen,         // project file + "ParGen_" + stamp + ".b79" (CAN updater)
    BankBinParGen,  // project file + "bank.bin" + "ParGen_" + stamp + ".b79" (USB updater)
};
std::filesystem::path automaticProjectReadBack(const std::filesystem::path& projectFile,
                                               const std::string& stamp,
                                               ProjectReadBackName naming);

// In the master folder: the firmware file's name without extension + stamp + ".b79".
std::filesystem::path manualFirmwareReadBack(const std::filesystem::path& masterFolder,
                                             const std::filesystem::path& firmwareFile,
                                             const std::string& stamp);

// The "master" folder in `applicationFolder`, found without regard to letter case (the
// configurator creates "MASTER"); "master" inside it when there is none.
std::filesystem::path masterFolder(const std::filesystem::path& applicationFolder);

// The progress bar's value for an operation at `current` between `start` and `end`: the
// truncated percentage; 0 at or before the start and for an empty range; at most 100 (the last
// block of a file runs past its end).
int progressPercent(std::uint32_t current, std::uint32_t start, std::uint32_t end);

}  // namespace weaver::boot
