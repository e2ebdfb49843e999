#pragma once

#include <filesystem>

#include "configurator/variants/variant_record.h"

namespace weaver {

// Select_Type_580: the board type of the variants that have two, as the project's "ParGen.xml"
// gives it in the root's child "Device_Type" (integer text); 0 when the document or the element
// is missing or not a number, and for every other variant.
int Select_Type_580(const VariantRecord& record, const std::filesystem::path& projectDir);

}  // namespace weaver
