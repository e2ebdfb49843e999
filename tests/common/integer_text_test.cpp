/*
 * Fixes which texts count as integers and what value they give, for a signed 32-bit reader, its
 * variant with a fallback and an unsigned 32-bit reader. The two readers without a fallback return
 * an empty optional on refusal, so the tests assert has_value() before they dereference.
 */
#include "common/integer_text.h"

#include <gtest/gtest.h>

namespace weaver {
namespace {

TEST(IntegerText, AcceptsDecimalAndEveryHexadecimalPrefix) {
    // A sign stands before the prefix, as in "-0x10", and the values reach both ends of the signed
    // range.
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
    // Leading spaces pass but a leading tab or a trailing space does not, nor does a sign or
    // prefix without digits.
    for (const char* text : {"", " ", "abc", "1 ", "1e3", "1.0", "0x", "$", "+", "- 1", "12a",
                             "2147483648", "-2147483649", "0x80000000", "true", "\t1", "0x1G"}) {
        EXPECT_FALSE(IntegerText(text).has_value()) << '"' << text << '"';
    }
    EXPECT_EQ(IntegerTextOr("x", -1), -1);
    EXPECT_EQ(IntegerTextOr("12", -1), 12);
}

// A word read from a device (an erased board identifier) must be writable as it was shown.
TEST(Unsigned32Text, ReachesTheWholeWordAndRefusesWhatIntegerTextRefuses) {
    // Negative texts wrap modulo 2^32: -1 gives 0xFFFFFFFF and -2147483648 gives 0x80000000. One
    // step past either end, 4294967296 or -2147483649, is refused below.
    const std::pair<const char*, std::uint32_t> cases[] = {
        {"0xFFFFFFFF", 0xFFFFFFFFu}, {"4294967295", 0xFFFFFFFFu},
        {"$80000000", 0x80000000u},  {"0x55", 0x55u},
        {"-1", 0xFFFFFFFFu},         {"-2147483648", 0x80000000u},
    };
    for (const auto& [text, value] : cases) {
        ASSERT_TRUE(Unsigned32Text(text).has_value()) << text;
        EXPECT_EQ(*Unsigned32Text(text), value) << text;
    }
    for (const char* text : {"", "0x100000000", "4294967296", "-2147483649", "0xFFFFFFFFF", "1 "}) {
        EXPECT_FALSE(Unsigned32Text(text).has_value()) << '"' << text << '"';
    }
}

}  // namespace
}  // namespace weaver
