// A language file is whatever the user dropped into LANGUAGE: any bytes, any encoding.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "configurator/shell/lang_strings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::u32string> lines =
        weaver::decodeLanguageFile(std::string(reinterpret_cast<const char*>(data), size));
    for (const std::u32string& line : lines) {
        for (const char32_t code : line) {
            // Only Unicode scalar values reach the texts.
            if (code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) std::abort();
        }
    }
    weaver::LangStrings strings;
    weaver::applyLanguageLines(lines, strings);
    if (strings.size() != 822) std::abort();
    return 0;
}
