/*
 * Gathers, orders and searches lists of port names. Simulator ports are found by testing each
 * entry of a folder, while device names come from the caller; both are sorted with portNameLess
 * before they are joined. The search works on entries in the form portListEntry writes, so the two
 * must agree on the separator.
 */
#include "common/port_listing.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>

#include "common/serial_link.h"

namespace weaver {

namespace {

// Written by portListEntry and looked for by listHasPort.
constexpr std::string_view kSeparator = ": = ";

std::string upper(std::string_view text) {
    std::string result(text);
    // The lambda takes unsigned char because toupper is undefined for negative char values.
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return result;
}

}  // namespace

std::filesystem::path simulatorPortFolder() {
    // A variable that is set but empty counts as unset.
    if (const char* folder = std::getenv("WEAVER_DEVSIM_DIR"); folder && *folder) return folder;
    return "/tmp/weaver-devsim";
}

std::vector<std::string> simulatorPorts(const std::filesystem::path& folder) {
    std::vector<std::string> ports;
    std::error_code error;
    // When the folder cannot be opened, the error_code form gives an end iterator instead of
    // throwing, so the loop does not run.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (isUsableCharacterDevice(entry.path())) {
            // Normalising is purely lexical: a link keeps its own name and is not replaced by the
            // terminal it points to.
            ports.push_back(std::filesystem::absolute(entry.path()).lexically_normal().string());
        }
    }
    std::sort(ports.begin(), ports.end(), portNameLess);
    return ports;
}

bool isUsableCharacterDevice(const std::filesystem::path& path) {
    struct stat status {};
    // stat follows links, so a link is judged by its target and a dangling one fails here.
    return ::stat(path.c_str(), &status) == 0 && S_ISCHR(status.st_mode) &&
           ::access(path.c_str(), R_OK | W_OK) == 0;
}

// Walks both names together, taking a run of digits as one unit wherever both have one and single
// characters elsewhere. It must stay a strict ordering, since std::sort relies on it.
bool portNameLess(const std::string& left, const std::string& right) {
    std::size_t i = 0;
    std::size_t j = 0;
    const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    while (i < left.size() && j < right.size()) {
        if (digit(left[i]) && digit(right[j])) {
            std::size_t endI = i;
            std::size_t endJ = j;
            while (endI < left.size() && digit(left[endI])) ++endI;
            while (endJ < right.size() && digit(right[endJ])) ++endJ;
            // Compare by value: strip leading zeros, then the longer run is the larger number.
            std::size_t startI = i;
            std::size_t startJ = j;
            while (startI + 1 < endI && left[startI] == '0') ++startI;
            while (startJ + 1 < endJ && right[startJ] == '0') ++startJ;
            const std::string_view a(left.data() + startI, endI - startI);
            const std::string_view b(right.data() + startJ, endJ - startJ);
            // For ttyUSB2 and ttyUSB10 the runs are "2" and "10": one digit against two, so
            // ttyUSB2 comes first. Comparing lengths also avoids converting to a number, which a
            // long run could overflow.
            if (a.size() != b.size()) return a.size() < b.size();
            if (a != b) return a < b;
            i = endI;
            j = endJ;
        } else {
            if (left[i] != right[j]) return left[i] < right[j];
            ++i;
            ++j;
        }
    }
    // One name is used up here; the one with nothing left comes first, as ttyS before ttyS0.
    if (left.size() - i != right.size() - j) return left.size() - i < right.size() - j;
    // Reached when the names differ at most in leading zeros, such as tty01 and tty1. The plain
    // comparison keeps different names from counting as equal.
    return left < right;
}

std::vector<std::string> combinePortLists(std::vector<std::string> deviceNames,
                                          const std::vector<std::string>& simulator) {
    std::sort(deviceNames.begin(), deviceNames.end(), portNameLess);
    // The simulator's ports are appended in the order given, not merged into the sorted names.
    deviceNames.insert(deviceNames.end(), simulator.begin(), simulator.end());
    return deviceNames;
}

std::string portListEntry(const std::string& path, const std::string& friendlyName) {
    return path + std::string(kSeparator) + friendlyName;
}

bool listHasPort(const std::vector<std::string>& ports, const std::string& Com_Name) {
    const std::string wanted = upper(portDevicePath(Com_Name));
    return std::any_of(ports.begin(), ports.end(), [&](const std::string& entry) {
        const std::size_t separator = entry.find(kSeparator);
        // Only the part before the first separator is compared, so an entry without one never
        // matches.
        return separator != std::string::npos && upper(entry.substr(0, separator)) == wanted;
    });
}

}  // namespace weaver
