#pragma once

#include <optional>

#include "configurator/editors/table_description.h"
#include "configurator/variants/variant_record.h"

namespace weaver {

// The table that the step window `window` edits in the product of `record`, as that window
// describes it; nothing for a window that is not a table editor (a mapping, a form, a file
// writer).
std::optional<TableDescription> stepTable(WindowId window, const VariantRecord& record);

}  // namespace weaver
