#include "configurator/compiler/field_values.h"

#include "common/integer_text.h"
#include "configurator/documents/keyword_rule.h"

namespace weaver {

std::int32_t SettingsReader::integer(const char* element, std::int32_t fallback) const {
    return IntegerTextOr(document_.settingText(element).value_or(""), fallback);
}

bool SettingsReader::flag(const char* element) const {
    return readsAs(KeywordRule::Exact, document_.settingText(element).value_or(""), kFlagOn);
}

}  // namespace weaver
