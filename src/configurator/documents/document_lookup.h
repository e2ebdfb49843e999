#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

namespace weaver {

// The entries of `folder` whose names equal `name` but for the letter case of ASCII letters, in
// name order; the exact spelling counts too. A project copied from a case-insensitive file
// system may name its documents in any case, and documentPath finds them through this: a single
// match is the document, and two or more leave the document undecidable (ProjectDocument refuses
// it, naming them).
std::vector<std::filesystem::path> filesNamedButForCase(const std::filesystem::path& folder,
                                                        std::string_view name);

}  // namespace weaver
