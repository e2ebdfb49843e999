/*
 * Answers questions about a product variant from its record; every function here ends in
 * variantRecord, so an unknown number fails alike.
 */
#include "configurator/shell/product_variant.h"

#include "configurator/variants/variant_registry.h"

namespace weaver {

ProductIdentity productIdentity(int variant) {
    return variantRecord(variant).identity;
}

MainWindowLayout mainWindowLayout(int variant) {
    return variantRecord(variant).layout();
}

std::string productPageQuery(int variant) {
    return "frompg=" + productIdentity(variant).productCode;
}

}  // namespace weaver
