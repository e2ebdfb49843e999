#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace weaver::can {

// Local date and time as year, month, day, hour, minute, second and millisecond, each decimal
// without leading zeros, one after the other (7 March 2024 09:05:02.041 gives "20243795241").
struct LocalTimeParts {
    int year, month, day, hour, minute, second, millisecond;
};
std::string readBackTimeStamp(const LocalTimeParts& time);
LocalTimeParts localTimeNow();

// Where the read-back copies go; the comparison deletes them.
std::filesystem::path automaticFirmwareReadBack(const std::filesystem::path& firmwareFile,
                                                const std::string& stamp);
std::filesystem::path automaticProjectReadBack(const std::filesystem::path& projectFile,
                                               const std::string& stamp);
std::filesystem::path manualFirmwareReadBack(const std::filesystem::path& masterFolder,
                                             const std::filesystem::path& firmwareFile,
                                             const std::string& stamp);

// The "master" folder in `applicationFolder`, found without regard to letter case (the
// configurator creates "MASTER"); "master" inside it when there is none.
std::filesystem::path masterFolder(const std::filesystem::path& applicationFolder);

// The firmware file that the manual "Write Firmware" sends.
inline constexpr const char* kManualFirmwareName = "Sim40xxx.sim";

}  // namespace weaver::can
