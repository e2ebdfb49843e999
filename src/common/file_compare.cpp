/*
 * Checks the read-back file in pieces of up to 200 bytes, so it is never held in memory whole, and
 * deletes it only after compare has returned and closed its stream.
 */
#include "common/file_compare.h"

#include <algorithm>
#include <fstream>

namespace weaver {

namespace {

bool compare(std::string_view sent, const std::filesystem::path& readBack) {
    std::ifstream returned(readBack, std::ios::binary);
    if (!returned) return false;
    char actual[200];
    for (std::size_t at = 0; at < sent.size();) {
        const std::size_t count = std::min(sent.size() - at, sizeof actual);
        returned.read(actual, static_cast<std::streamsize>(count));
        // A short count means the file ended early: 450 bytes sent are asked for as 200, 200 and
        // 50.
        if (static_cast<std::size_t>(returned.gcount()) != count) return false;
        if (sent.substr(at, count) != std::string_view(actual, count)) return false;
        at += count;
    }
    return true;
}

}  // namespace

bool readBackMatches(std::string_view sent, const std::filesystem::path& readBack) {
    const bool equal = compare(sent, readBack);
    std::error_code ignored;
    // With an error_code the removal does not throw, and a failed one leaves the result unchanged.
    std::filesystem::remove(readBack, ignored);
    return equal;
}

}  // namespace weaver
