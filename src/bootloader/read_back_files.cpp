/*
 * Names the files that receive data read back from the device, finds the master folder and works
 * out progress. The automatic names lie beside their source file, the manual one in a folder the
 * caller passes. The stamp is handed in as text, so one stamp can serve several names. Nothing
 * here creates a file or folder.
 */
#include "bootloader/read_back_files.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>

namespace weaver::boot {

std::string readBackTimeStamp(const LocalTimeParts& time) {
    std::string stamp;
    for (int part :
         {time.year, time.month, time.day, time.hour, time.minute, time.second, time.millisecond}) {
        stamp += std::to_string(part);
    }
    return stamp;
}

LocalTimeParts localTimeNow() {
    using namespace std::chrono;
    // One clock reading supplies both the seconds and the milliseconds, so they belong to the same
    // instant.
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto millisecond =
        static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
            local.tm_min,         local.tm_sec,     millisecond};
}

std::string currentTimeStamp() {
    return readBackTimeStamp(localTimeNow());
}

std::filesystem::path automaticFirmwareReadBack(const std::filesystem::path& firmwareFile,
                                                const std::string& stamp) {
    return firmwareFile.parent_path() / ("USB" + stamp + ".b79");
}

std::filesystem::path automaticProjectReadBack(const std::filesystem::path& projectFile,
                                               const std::string& stamp,
                                               ProjectReadBackName naming) {
    const char* infix = naming == ProjectReadBackName::BankBinParGen ? "bank.bin" : "";
    // The project file's extension stays inside the new name: "a.bin" with stamp "1" gives
    // "a.binParGen_1.b79" or "a.binbank.binParGen_1.b79".
    return std::filesystem::path(projectFile.string() + infix + "ParGen_" + stamp + ".b79");
}

std::filesystem::path manualFirmwareReadBack(const std::filesystem::path& masterFolder,
                                             const std::filesystem::path& firmwareFile,
                                             const std::string& stamp) {
    return masterFolder / (firmwareFile.stem().string() + stamp + ".b79");
}

std::filesystem::path masterFolder(const std::filesystem::path& applicationFolder) {
    auto lower = [](std::string text) {
        // tolower is undefined for negative values other than EOF, hence the unsigned char.
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    };
    std::error_code error;
    // The exact spelling wins; the listing below has no defined order.
    if (std::filesystem::is_directory(applicationFolder / "master", error)) {
        return applicationFolder / "master";
    }
    // If the folder cannot be listed, the iterator equals the end, the loop is skipped and the
    // default path is returned.
    for (const auto& entry : std::filesystem::directory_iterator(applicationFolder, error)) {
        if (entry.is_directory(error) && lower(entry.path().filename().string()) == "master") {
            return entry.path();
        }
    }
    return applicationFolder / "master";
}

int progressPercent(std::uint32_t current, std::uint32_t start, std::uint32_t end) {
    // Also keeps the unsigned subtractions below from wrapping and the division from a zero
    // divisor.
    if (current <= start || end <= start) return 0;
    // Widened before multiplying, as 32 bits would overflow from 42949673 bytes on. 256 of 768
    // bytes gives 33.
    const std::uint64_t percent = std::uint64_t{current - start} * 100 / (end - start);
    return static_cast<int>(std::min<std::uint64_t>(percent, 100));
}

}  // namespace weaver::boot
