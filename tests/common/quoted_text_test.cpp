#include "common/quoted_text.h"

#include <gtest/gtest.h>

namespace weaver {
namespace {

std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

TEST(QuotedShort, CutsLongValuesAndNeverHalfACharacter) {
    const std::string forty(40, 'x');
    const std::pair<std::string, std::string> cases[] = {
        {"", "\"\""},
        {forty, "\"" + forty + "\""},
        {forty + "y", "\"" + forty + "...\""},
        {std::string(50 * 1024 * 1024, 'z'), "\"" + std::string(40, 'z') + "...\""},
        // "é" is two bytes; the one at bytes 39 and 40 is left out whole.
        {std::string(39, 'x') + "\xC3\xA9" + "tail", "\"" + std::string(39, 'x') + "...\""},
        {std::string(60, '\x80'), "\"" + repeated("\\x80", 37) + "...\""},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(quotedShort(text), expected) << text.size() << " bytes";
    }
}

// What a value from a document may hold that would recolour or retitle a terminal, or break a
// message over lines, is shown as an escape; printable text, "é" and "€" among it, is kept.
TEST(QuotedShort, EscapesControlCharactersAndBytesThatAreNotUtf8) {
    const std::pair<std::string, std::string> cases[] = {
        {"\x1B]0;owned\x07\x1B[31mred", "\"\\x1B]0;owned\\x07\\x1B[31mred\""},
        {"a\nb\rc\td", "\"a\\nb\\rc\\td\""},
        {std::string("nul\0del\x7F", 8), "\"nul\\x00del\\x7F\""},
        {"csi \xC2\x9B"
         "2J, nbsp \xC2\xA0",
         "\"csi \\u009B2J, nbsp \xC2\xA0\""},
        {"\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "\"\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\""},
        // a lone continuation byte, a cut sequence, an overlong "/", a surrogate
        {"\x80 \xC3 \xC0\xAF \xED\xA0\x80", "\"\\x80 \\xC3 \\xC0\\xAF \\xED\\xA0\\x80\""},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(quotedShort(text), expected);
    // Cut first, escaped after: an escape is never cut in two.
    EXPECT_EQ(quotedShort(std::string(39, 'x') + "\x1B[31m"),
              "\"" + std::string(39, 'x') + "\\x1B...\"");
}

}  // namespace
}  // namespace weaver
