#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace weaver {

// Outside files are read whole only after their size is known to be sane, so that a huge file,
// a device such as /dev/zero or a pipe in their place is refused before any memory is taken.
struct BoundedRead {
    bool exists = false;  // false: nothing at that path (callers decide whether that is an error)
    std::string error;    // non-empty when it exists but was not read, e.g. "not a regular file
                          // (a folder)" or "20000000 bytes, more than the limit of 16777216"
    std::string content;  // the whole file, when exists and error is empty
};

// Reads `path` when it is a regular file of at most `limit` bytes. A file that grows past the
// limit while it is read is refused as well.
BoundedRead readBoundedFile(const std::filesystem::path& path, std::uintmax_t limit);

}  // namespace weaver
