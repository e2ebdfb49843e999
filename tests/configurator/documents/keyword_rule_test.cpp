/*
 * Pins down how a text is matched to a keyword under each rule: as it stands, with its ends
 * trimmed, in upper case, or both. Blanks inside the text are never collapsed, and only ASCII
 * letters change case.
 */
#include "configurator/documents/keyword_rule.h"

#include <gtest/gtest.h>

namespace weaver {
namespace {

struct KeywordCase {
    KeywordRule rule;
    const char* text;
    const char* keyword;
    bool reads;
};

TEST(KeywordRule, EachRuleAcceptsExactlyItsOwnVariations) {
    const KeywordCase cases[] = {
        {KeywordRule::Exact, "Y", "Y", true},
        {KeywordRule::Exact, "y", "Y", false},
        {KeywordRule::Exact, " Y", "Y", false},
        {KeywordRule::Exact, "1", "1", true},
        {KeywordRule::Exact, "01", "1", false},
        {KeywordRule::Trimmed, "\t2.0A (11bits) \r\n", "2.0A (11bits)", true},
        {KeywordRule::Trimmed, "2.0a (11bits)", "2.0A (11bits)", false},
        {KeywordRule::UpperCase, "y", "Y", true},
        {KeywordRule::UpperCase, "y ", "Y", false},
        {KeywordRule::TrimmedUpperCase, " y\t", "Y", true},
        {KeywordRule::TrimmedUpperCase, "  on data change ", "ON DATA CHANGE", true},
        {KeywordRule::TrimmedUpperCase, "on  data change", "ON DATA CHANGE", false},
        {KeywordRule::TrimmedUpperCase, "", "", true},
    };
    for (const KeywordCase& c : cases) {
        EXPECT_EQ(readsAs(c.rule, c.text, c.keyword), c.reads)
            << "rule " << static_cast<int>(c.rule) << " text \"" << c.text << "\"";
    }
}

TEST(KeywordRule, UpperCaseChangesOnlyTheLettersAToZ) {
    EXPECT_EQ(keywordForm(KeywordRule::UpperCase, "\xE9t\xE9 a-z"), "\xE9T\xE9 A-Z");
    // Trimming takes the control character 0x01 and the blank after it from the front. At the end
    // it stops at once at DEL, so the blank before DEL stays too.
    EXPECT_EQ(trimmedUpper("\x01 ab \x7F"), "AB \x7F") << "DEL is not a blank";
}

TEST(KeywordRule, BlankMeansNothingButBlanksAndControlCharacters) {
    // An empty text is blank as well, while a single visible character such as the 0 below is
    // enough to make a text not blank.
    EXPECT_TRUE(isBlank(""));
    EXPECT_TRUE(isBlank(" \t\r\n"));
    EXPECT_FALSE(isBlank(" 0 "));
}

}  // namespace
}  // namespace weaver
