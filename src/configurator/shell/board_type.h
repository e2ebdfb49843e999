#pragma once

#include <filesystem>

namespace weaver {

// Select_Type_580: the board type of the variants that have two (7 and 9), as the project's
// "ParGen.xml" gives it in the root's child "Device_Type" (integer text); 0 when the document or
// the element is missing or not a number, and for every other variant.
int Select_Type_580(int variant, const std::filesystem::path& projectDir);

}  // namespace weaver
