#pragma once

#include <optional>

#include "configurator/editors/par_gen_form.h"
#include "configurator/variants/variant_record.h"

namespace weaver {

// The communication settings form of a variant, with its version comment; nothing for a variant
// whose fields are not described yet, so that no window can rewrite such a variant's document
// with too few fields.
std::optional<ParGenForm> parGenForm(const VariantRecord& record);

}  // namespace weaver
