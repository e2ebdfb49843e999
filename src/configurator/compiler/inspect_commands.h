#pragma once

#include <filesystem>
#include <ostream>

#include "configurator/compiler/variant_images.h"
#include "configurator/variants/variant_record.h"

namespace weaver {

// weaver-compile --check: every problem of the project in `projectDir` on a line of its own (as
// JSON objects, one a line, when `json`), then each image file's use of its device area. Writes
// nothing. Returns the exit status: 0 no problem, 1 problems, 2 no such folder.
int checkCommand(const VariantRecord& record, const std::filesystem::path& projectDir, bool json,
                 std::ostream& out, std::ostream& err);

// weaver-compile --diff: the field-level differences of `a` and `b`, each an image file, a project
// folder (compiled in memory) or a saved device area; "equal" when there are none. Returns the exit
// status: 0 equal, 1 different, 2 a side could not be read, compiled or decoded (the reason on
// `err`).
int diffCommand(const VariantImageLayout& layout, const std::filesystem::path& a,
                const std::filesystem::path& b, std::ostream& out, std::ostream& err);

}  // namespace weaver
