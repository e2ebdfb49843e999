#pragma once

#include <string_view>

#include "configurator/editors/table_description.h"

namespace weaver {

// The table that the step window `window` edits in `variant`, as that window describes it; null
// for a window that is not a table editor (a mapping, a form, a file writer).
const TableDescription* stepTable(std::string_view window, int variant);

}  // namespace weaver
