/*
 * Builds time stamps and the read-back file names that contain them. Stamp and path are made
 * separately, so a given stamp leads to a predictable name; nothing here touches the disk.
 */
#include "usb_updater/read_back_files.h"

#include <chrono>
#include <ctime>
#include <filesystem>

namespace weaver::usb {

std::string timeStampText(int year, int month, int day, int hour, int minute, int second,
                          int millisecond) {
    std::string stamp;
    // Parts are not padded, so a stamp cannot be split up again: 1, 11 and 11, 1 both give "111".
    for (int part : {year, month, day, hour, minute, second, millisecond}) {
        stamp += std::to_string(part);
    }
    return stamp;
}

std::string currentTimeStamp() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // Taken from the same `now` as the seconds, so the two cannot disagree.
    const auto millisecond =
        static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    // tm_year counts from 1900 and tm_mon from 0.
    return timeStampText(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                         local.tm_min, local.tm_sec, millisecond);
}

std::string firmwareReadBackPath(const std::string& Firm_File, const std::string& stamp) {
    return (std::filesystem::path(Firm_File).parent_path() / ("USB" + stamp + ".b79")).string();
}

std::string projectReadBackPath(const std::string& Proj_File, const std::string& stamp) {
    return Proj_File + "bank.bin" + "ParGen_" + stamp + ".b79";
}

}  // namespace weaver::usb
