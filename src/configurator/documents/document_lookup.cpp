/*
 * Finds the entries of a folder whose name equals a given one apart from ASCII letter case.
 */
#include "configurator/documents/document_lookup.h"

#include <algorithm>
#include <system_error>

namespace weaver {

namespace {

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The sizes must be compared first, because std::equal is given no end for `b`.
bool equalButForCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return lowerAscii(x) == lowerAscii(y);
           });
}

}  // namespace

std::vector<std::filesystem::path> filesNamedButForCase(const std::filesystem::path& folder,
                                                        std::string_view name) {
    std::vector<std::filesystem::path> matches;
    std::error_code error;
    // With the error code, a folder that cannot be opened yields an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (equalButForCase(entry.path().filename().string(), name)) {
            matches.push_back(entry.path());
        }
    }
    // Directory order is unspecified; sorting makes the result repeatable when several names
    // match.
    std::sort(matches.begin(), matches.end());
    return matches;
}

}  // namespace weaver
