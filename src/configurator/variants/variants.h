#pragma once

#include "configurator/variants/variant_record.h"

namespace weaver {

// One function per variant, each defined in its own file.
const VariantRecord& variant0();
const VariantRecord& variant1();
const VariantRecord& variant2();
const VariantRecord& variant3();
const VariantRecord& variant4();
const VariantRecord& variant5();
const VariantRecord& variant6();
const VariantRecord& variant7();
const VariantRecord& variant8();
const VariantRecord& variant9();
const VariantRecord& variant10();
const VariantRecord& variant1006();

}  // namespace weaver
