#pragma once

#include <string>
#include <string_view>

namespace weaver {

// How a document's keyword text (a check box's "Y", a settings flag's "1", a list item such as
// "On Timer") is brought into the form in which it is compared. Each reader names its rule, so
// that a "Y" with a trailing blank counts where the device's own reader lets it count and
// nowhere else.
enum class KeywordRule {
    Exact,             // the text as stored
    Trimmed,           // without leading and trailing blanks and control characters
    UpperCase,         // letters a to z in upper case, blanks kept
    TrimmedUpperCase,  // both
};

// The text without leading and trailing blanks and control characters.
std::string trimmed(std::string_view text);
// trimmed(text) with the letters a to z in upper case.
std::string trimmedUpper(std::string_view text);
// True when the text is empty or blanks and control characters only.
bool isBlank(std::string_view text);

// `text` in the form `rule` compares.
std::string keywordForm(KeywordRule rule, std::string_view text);
// True when `text` and `keyword` are equal in the form of `rule`, so a keyword can be given as
// the editor stores it ("On Timer") and still match what a lenient reader accepts ("ON TIMER ").
bool readsAs(KeywordRule rule, std::string_view text, std::string_view keyword);

}  // namespace weaver
