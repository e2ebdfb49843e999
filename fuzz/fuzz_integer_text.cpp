// IntegerText reads every number typed into a table or a settings document.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "common/integer_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::int32_t> value = weaver::IntegerText(text);
    // A value read from decimal digits is the one strtoll finds in the same text.
    if (value && text.find_first_of("$xX") == std::string_view::npos) {
        const std::string terminated(text);
        if (std::strtoll(terminated.c_str(), nullptr, 10) != *value) std::abort();
    }
    if (weaver::IntegerTextOr(text, -7) != value.value_or(-7)) std::abort();
    return 0;
}
