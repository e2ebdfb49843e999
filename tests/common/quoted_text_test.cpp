#include "common/quoted_text.h"

#include <gtest/gtest.h>

namespace weaver {
namespace {

TEST(QuotedShort, CutsLongValuesAndNeverHalfACharacter) {
    const std::string forty(40, 'x');
    const std::pair<std::string, std::string> cases[] = {
        {"", "\"\""},
        {forty, "\"" + forty + "\""},
        {forty + "y", "\"" + forty + "...\""},
        {std::string(50 * 1024 * 1024, 'z'), "\"" + std::string(40, 'z') + "...\""},
        // "é" is two bytes; the one at bytes 39 and 40 is left out whole.
        {std::string(39, 'x') + "\xC3\xA9" + "tail", "\"" + std::string(39, 'x') + "...\""},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(quotedShort(text), expected) << text.size() << " bytes";
    }
}

}  // namespace
}  // namespace weaver
