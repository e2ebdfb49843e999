#pragma once

#include <filesystem>
#include <string_view>

namespace weaver {

// Compares the bytes sent into a device (what was read of its file, once, before the first
// block) with what was read back. The read-back file holds whole blocks and may be longer than
// what was sent; bytes past its length are not compared. A read-back file shorter than what was
// sent is different (the device did not return it all), and so is one that cannot be opened.
// The read-back file is deleted in every case.
bool readBackMatches(std::string_view sent, const std::filesystem::path& readBack);

}  // namespace weaver
