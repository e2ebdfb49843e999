#include "common/integer_text.h"

#include <gtest/gtest.h>

namespace weaver {
namespace {

TEST(IntegerText, AcceptsDecimalAndEveryHexadecimalPrefix) {
    const std::pair<const char*, std::int32_t> cases[] = {
        {"16", 16},
        {"0x10", 16},
        {"0X10", 16},
        {"$10", 16},
        {"x10", 16},
        {"X1f", 31},
        {"  +7", 7},
        {"-5", -5},
        {"-0x10", -16},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"0x7FFFFFFF", 0x7FFFFFFF},
        {"007", 7},
    };
    for (const auto& [text, value] : cases) {
        ASSERT_TRUE(IntegerText(text).has_value()) << text;
        EXPECT_EQ(*IntegerText(text), value) << text;
    }
}

TEST(IntegerText, RefusesEverythingElse) {
    for (const char* text : {"", " ", "abc", "1 ", "1e3", "1.0", "0x", "$", "+", "- 1", "12a",
                             "2147483648", "-2147483649", "0x80000000", "true", "\t1", "0x1G"}) {
        EXPECT_FALSE(IntegerText(text).has_value()) << '"' << text << '"';
    }
    EXPECT_EQ(IntegerTextOr("x", -1), -1);
    EXPECT_EQ(IntegerTextOr("12", -1), 12);
}

}  // namespace
}  // namespace weaver
