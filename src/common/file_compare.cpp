#include "common/file_compare.h"

#include <fstream>
#include <iterator>
#include <string>

namespace weaver {

namespace {

bool compare(const std::filesystem::path& source, const std::filesystem::path& readBack) {
    std::ifstream original(source, std::ios::binary);
    std::ifstream returned(readBack, std::ios::binary);
    if (!original || !returned) return false;
    char expected[200];
    char actual[200];
    while (true) {
        original.read(expected, sizeof expected);
        const std::streamsize count = original.gcount();
        if (count == 0) return true;
        returned.read(actual, count);
        if (returned.gcount() != count) return false;
        if (!std::equal(expected, expected + count, actual)) return false;
    }
}

}  // namespace

bool readBackMatches(const std::filesystem::path& source, const std::filesystem::path& readBack) {
    const bool equal = compare(source, readBack);
    std::error_code ignored;
    std::filesystem::remove(readBack, ignored);
    return equal;
}

}  // namespace weaver
