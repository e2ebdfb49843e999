/*
 * Brings keyword text into the form a rule compares. Trimming narrows a view before anything is
 * copied, upper-casing works on the copy, and readsAs puts text and keyword through the same rule.
 */
#include "configurator/documents/keyword_rule.h"

#include <algorithm>

namespace weaver {

namespace {

// Without the cast, a UTF-8 byte such as 0xC3 would be -61 where char is signed and count as
// blank; as 195 it is kept.
bool isBlankChar(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

std::string_view withoutBlankEnds(std::string_view text) {
    while (!text.empty() && isBlankChar(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlankChar(text.back())) text.remove_suffix(1);
    return text;
}

std::string upperCase(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return result;
}

}  // namespace

std::string trimmed(std::string_view text) {
    return std::string(withoutBlankEnds(text));
}

std::string trimmedUpper(std::string_view text) {
    return upperCase(withoutBlankEnds(text));
}

bool isBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), isBlankChar);
}

std::string keywordForm(KeywordRule rule, std::string_view text) {
    switch (rule) {
        case KeywordRule::Exact: return std::string(text);
        case KeywordRule::Trimmed: return trimmed(text);
        case KeywordRule::UpperCase: return upperCase(text);
        case KeywordRule::TrimmedUpperCase: return trimmedUpper(text);
    }
    // Reached only by a value outside the enumerators, which is then treated like Exact.
    return std::string(text);
}

bool readsAs(KeywordRule rule, std::string_view text, std::string_view keyword) {
    return keywordForm(rule, text) == keywordForm(rule, keyword);
}

}  // namespace weaver
