/*
 * Turns a status line and its numeric code into a text and a colour by using the code as an index
 * into that line's table. INIT also has one code outside its table, which is tested before the
 * lookup.
 */
#include "common/status_lines.h"

#include <cstddef>

namespace weaver {

namespace {

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kGray = 0x808080;
constexpr std::uint32_t kLime = 0x00FF00;
constexpr std::uint32_t kGreen = 0x008000;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kYellow = 0xFFFF00;

constexpr StatusLook kUnknown{"Error", kGray};
constexpr StatusLook kPortNotOpen{"COM Port Error", kRed};

// The position in the table is the code: kInitDeviceNotFound is 2 and selects the third entry.
// Entries must stay in the order of the header's constants.
constexpr StatusLook kInitLooks[] = {
    {"Waiting...", kBlack},
    {"OK", kLime},
    {"Device Not Found", kRed},
    {"PROTECTION", kRed},
};

constexpr StatusLook kFirmwareLooks[] = {
    {"Not Used", kGray},
    {"Waiting...", kBlack},
    {"OK", kLime},
    {"Write in Progress...", kGreen},
    {"Read in Progress...", kBlue},
    {"Error", kRed},
    {"Error After Read", kRed},
    {"File Firmware not found", kRed},
    {"PROTECTION", kRed},
};

// Code 8 is "Erase Memory" here, which puts "PROTECTION" at 9; in the firmware table it is at 8.
constexpr StatusLook kProjectLooks[] = {
    {"Not Used", kGray},
    {"Waiting...", kBlack},
    {"OK", kLime},
    {"Write in Progress...", kGreen},
    {"Read in Progress...", kBlue},
    {"Error", kRed},
    {"Error After Read", kRed},
    {"File Project not found", kRed},
    {"Erase Memory", kYellow},
    {"PROTECTION", kRed},
};

// N is deduced from the array, so the bound follows a table that grows. With nine firmware
// entries, 8 is the last valid code; 9 and -1 both give kUnknown.
template <std::size_t N>
StatusLook pick(const StatusLook (&table)[N], int code) {
    return code >= 0 && static_cast<std::size_t>(code) < N ? table[code] : kUnknown;
}

}  // namespace

StatusLook statusLook(StatusLine line, int code) {
    switch (line) {
        case StatusLine::Init:
            return code == kInitPortNotOpen ? kPortNotOpen : pick(kInitLooks, code);
        case StatusLine::Firmware: return pick(kFirmwareLooks, code);
        case StatusLine::Project: return pick(kProjectLooks, code);
    }
    // Reached only by a value that is none of the enumerators.
    return kUnknown;
}

std::string_view statusLineName(StatusLine line) {
    switch (line) {
        case StatusLine::Init: return "INIT";
        case StatusLine::Firmware: return "FIRMWARE";
        case StatusLine::Project: return "PROJECT";
    }
    return "";
}

}  // namespace weaver
