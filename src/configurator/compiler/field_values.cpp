/*
 * Looks up settings by element name and turns their text into numbers or flags, either falling
 * back to a default or stopping the compilation.
 */
#include "configurator/compiler/field_values.h"

#include "common/integer_text.h"
#include "configurator/compiler/compile_error.h"
#include "configurator/documents/keyword_rule.h"

namespace weaver {

std::int32_t SettingsReader::integer(const char* element, std::int32_t fallback) const {
    return IntegerTextOr(document_.settingText(element).value_or(""), fallback);
}

std::int32_t SettingsReader::required(const char* element) const {
    const std::optional<std::string> text = document_.settingText(element);
    // The optional is kept so that the message can tell a missing element from a text that is not
    // an integer.
    if (const std::optional<std::int32_t> number = IntegerText(text.value_or(""))) return *number;
    // Row 0, because a setting belongs to no table row.
    throw CompileError("Error in " + document_.name() + ": the setting \"" + element + "\" is " +
                           (text ? "not an integer." : "missing."),
                       document_.name(), 0, element);
}

bool SettingsReader::flag(const char* element) const {
    return readsAs(KeywordRule::Exact, document_.settingText(element).value_or(""), kFlagOn);
}

}  // namespace weaver
