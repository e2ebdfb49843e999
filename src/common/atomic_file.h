#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace weaver {

// Replaces `target` with `content` so that a failed or interrupted write never leaves a partial
// file: the bytes go to a temporary file in the same folder, which is then renamed over the
// target. Returns an empty text on success, otherwise the reason (for a person to read); on
// failure the previous file is untouched.
std::string writeFileAtomically(const std::filesystem::path& target, std::string_view content);

}  // namespace weaver
