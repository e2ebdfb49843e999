#pragma once

#include <string>

#include "configurator/variants/variant_record.h"

namespace weaver {

// Throws std::invalid_argument for a value that names no product.
ProductIdentity productIdentity(int variant);

MainWindowLayout mainWindowLayout(int variant);

// The product page's query: "frompg=" + the product code.
std::string productPageQuery(int variant);

}  // namespace weaver
