/*
 * Splits the typed list at commas, converts each item to a byte and compares the count last, so a
 * bad item is reported before a wrong count.
 */
#include "configurator/documents/default_values.h"

#include <algorithm>
#include <string>

#include "common/integer_text.h"
#include "configurator/documents/keyword_rule.h"

namespace weaver {

DefaultValuesCheck Check_Default_Values(std::string_view text, std::int32_t numByte) {
    DefaultValuesCheck values{DefaultValuesCheck::Result::Accepted, {}};
    // The bound includes text.size() so that empty text and a trailing comma end in an empty item,
    // which is skipped; the last item moves `from` past the end.
    for (std::size_t from = 0; from <= text.size();) {
        const std::size_t comma = std::min(text.find(',', from), text.size());
        const std::string item = trimmed(text.substr(from, comma - from));
        from = comma + 1;
        if (item.empty()) continue;
        const std::optional<std::int32_t> value = IntegerText(item);
        if (!value || *value < 0 || *value > 255) return {DefaultValuesCheck::Result::BadValue, {}};
        values.bytes.push_back(static_cast<std::uint8_t>(*value));
    }
    if (static_cast<std::int64_t>(values.bytes.size()) != numByte) {
        return {DefaultValuesCheck::Result::WrongCount, {}};
    }
    return values;
}

}  // namespace weaver
