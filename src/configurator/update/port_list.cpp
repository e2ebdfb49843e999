/*
 * Gathers the names a launcher offers as ports. simulatorPortDir picks a folder, simulatorPorts
 * reads it, and combinePortLists appends that result to the device names. Both lists are sorted by
 * portNameLess, which therefore has to stay a strict ordering.
 */
#include "configurator/update/port_list.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace weaver {

std::filesystem::path simulatorPortDir() {
    // A variable that is set but empty counts as unset.
    if (const char* folder = std::getenv("WEAVER_DEVSIM_DIR"); folder && *folder) return folder;
    return "/tmp/weaver-devsim";
}

std::vector<std::string> simulatorPorts(const std::filesystem::path& folder) {
    std::vector<std::string> ports;
    std::error_code error;
    // With the error code, a folder that cannot be opened yields an empty range instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::error_code statusError;
        // Follows a link: a link whose pseudo-terminal has gone is left out.
        if (entry.is_character_file(statusError)) {
            // The path is made absolute by text alone, so a link keeps its own name and is not
            // replaced by its target.
            ports.push_back(std::filesystem::absolute(entry.path()).lexically_normal().string());
        }
    }
    std::sort(ports.begin(), ports.end(), portNameLess);
    return ports;
}

// For ttyUSB2 and ttyUSB10 the letters match, then the runs "2" and "10" are compared: one digit
// against two, so ttyUSB2 is less.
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
            // At least one digit is left, so "000" becomes "0". Comparing text instead of
            // converting it means that no run can overflow an integer.
            const std::string_view a(left.data() + startI, endI - startI);
            const std::string_view b(right.data() + startJ, endJ - startJ);
            if (a.size() != b.size()) return a.size() < b.size();
            if (a != b) return a < b;
            // Runs of equal value can differ in length, as "01" and "1" do, so each position moves
            // on by its own run.
            i = endI;
            j = endJ;
        } else {
            if (left[i] != right[j]) return left[i] < right[j];
            ++i;
            ++j;
        }
    }
    if (left.size() - i != right.size() - j) return left.size() - i < right.size() - j;
    // Breaks the tie between names equal by value: "tty01" goes before "tty1". Without it the sort
    // would treat two different names as equivalent.
    return left < right;
}

std::vector<std::string> combinePortLists(std::vector<std::string> deviceNames,
                                          const std::vector<std::string>& simulator) {
    std::sort(deviceNames.begin(), deviceNames.end(), portNameLess);
    deviceNames.insert(deviceNames.end(), simulator.begin(), simulator.end());
    return deviceNames;
}

}  // namespace weaver
