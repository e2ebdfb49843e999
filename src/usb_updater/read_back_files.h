#pragma once

#include <string>

namespace weaver::usb {

// Year, month, day, hour, minute, second and millisecond, each in decimal without leading
// zeros, joined without separators: "20261215359597" for 2026-12-15 03:59:59.007.
std::string timeStampText(int year, int month, int day, int hour, int minute, int second,
                          int millisecond);
// The stamp of the current local time.
std::string currentTimeStamp();

// Beside the firmware file: its folder + "USB" + stamp + ".b79".
std::string firmwareReadBackPath(const std::string& Firm_File, const std::string& stamp);
// The project file's full name + "bank.bin" + "ParGen_" + stamp + ".b79", so in its folder.
std::string projectReadBackPath(const std::string& Proj_File, const std::string& stamp);

}  // namespace weaver::usb
