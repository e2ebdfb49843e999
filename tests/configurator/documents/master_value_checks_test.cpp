/*
 * Checks the two readers of typed value lists: point maps of bracketed number pairs, and
 * comma-separated default bytes. Both look at the values first and compare their number with the
 * expected count last, so a wrong value is reported even when the count is wrong too.
 */
#include <gtest/gtest.h>

#include "configurator/documents/default_values.h"
#include "configurator/documents/point_map.h"

namespace weaver {
namespace {

// With `registerType` true both numbers may run from 0 to 2000. With it false the second must lie
// from 1 to 8, so "[10,8]" passes while "[10,0]" and "[10,9]" do not. Text between two groups is
// skipped, but text after the last one is a syntax error.
TEST(CheckMap, FirstFaultInGroupOrderThenTheCount) {
    const struct {
        const char* map;
        std::int32_t nPoint;
        bool registerType;
        MapCheck result;
    } cases[] = {
        {"[1,2][3,4]", 2, true, MapCheck::Valid},
        {" [1, 2] skipped [ 3 ,4 ] ", 2, true, MapCheck::Valid},
        {"[0,0][2000,2000]", 2, true, MapCheck::Valid},
        {"[1,2]", 2, true, MapCheck::CountError},
        {"[1,2][3]", 2, true, MapCheck::SyntaxError},
        {"[1,2][3,2001]", 2, true, MapCheck::RangeError},
        {"[1,2][x,3]", 2, true, MapCheck::SyntaxError},
        {"[1,2]x", 1, true, MapCheck::SyntaxError},
        {"[-1,2]", 1, true, MapCheck::RangeError},
        // The first fault wins: a range error before a syntax error.
        {"[1,2001][3", 2, true, MapCheck::RangeError},
        {"[10,0]", 1, false, MapCheck::RangeError},
        {"[10,8]", 1, false, MapCheck::Valid},
        {"[10,9]", 1, false, MapCheck::RangeError},
        {"", 0, true, MapCheck::Valid},
        {"", 1, true, MapCheck::CountError},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Check_Map(c.map, c.nPoint, c.registerType), c.result) << c.map;
    }
}

TEST(ReadPointGroups, KeepsGroupsWithoutANumberAndSaysWhereTheTextBroke) {
    const PointGroups read = readPointGroups("[1,2][x,3][4,5][6");
    ASSERT_EQ(read.groups.size(), 3u);
    EXPECT_EQ(read.groups[0].first, 1);
    EXPECT_EQ(read.groups[0].second, 2);
    // The x leaves this number without a value, yet the group keeps its place, so [4,5] is still
    // the third. The unclosed "[6" adds no group and only clears `complete`.
    EXPECT_FALSE(read.groups[1].first);
    EXPECT_EQ(read.groups[2].second, 5);
    EXPECT_FALSE(read.complete);
}

TEST(CheckDefaultValues, BadValuesBeforeTheCount) {
    using R = DefaultValuesCheck::Result;
    const struct {
        const char* text;
        std::int32_t numByte;
        R result;
    } cases[] = {
        {"10,20,30,40", 4, R::Accepted},
        {"10,20,30", 4, R::WrongCount},
        {"10,20,30,256", 4, R::BadValue},
        {"1, 2,,3", 3, R::Accepted},
        {"x,1", 1, R::BadValue},
        {"-1", 1, R::BadValue},
        {"0x10, $FF", 2, R::Accepted},
        {"", 0, R::Accepted},
        {"1,2,3,4,5,6,7,300", 8, R::BadValue},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Check_Default_Values(c.text, c.numByte).result, c.result) << c.text;
    // The empty entry between the two commas is skipped, not read as 0, so three bytes result.
    EXPECT_EQ(Check_Default_Values(" 1, 2,,3 ", 3).bytes, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(Check_Default_Values("0x10, $FF", 2).bytes, (std::vector<std::uint8_t>{16, 255}));
}

}  // namespace
}  // namespace weaver
