#pragma once

#include <filesystem>

namespace weaver {

// Compares a file written into a device with what was read back. The read-back file holds whole
// blocks and may be longer than the source; bytes past the source's length are not compared.
// A read-back file shorter than the source is different (the device did not return it all),
// and so is one that cannot be opened. The read-back file is deleted in every case.
bool readBackMatches(const std::filesystem::path& source, const std::filesystem::path& readBack);

}  // namespace weaver
