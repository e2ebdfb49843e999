#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace weaver {

// Replaces `target` with `content` so that a failed or interrupted write, a crash or a power
// loss never leaves a partial file: the bytes go to a temporary file ".NAME.tmp<digits>" created
// exclusively in the same folder, are synced to the disk, and the file is renamed over the target;
// then the folder is synced, so that the rename itself survives. The replaced file's permission
// bits are kept. Temporary files of the same target that an interrupted save left behind are
// removed first. Returns an empty text on success, otherwise the reason (for a person to read); on
// failure the previous file is untouched.
std::string writeFileAtomically(const std::filesystem::path& target, std::string_view content);

}  // namespace weaver
