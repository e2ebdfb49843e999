/*
 * Makes arbitrary bytes fit to show in a message: control characters and bytes that are not
 * well-formed UTF-8 become escapes, and other text passes unchanged. The scan steps over one ASCII
 * byte, one bad byte or one whole sequence at a time. The short form cuts the raw text first and
 * escapes afterwards, so an escape is never split.
 */
#include "common/quoted_text.h"

#include <cstdio>

namespace weaver {

namespace {

// Counts bytes of the raw text; escapes can make the result longer.
constexpr std::size_t kQuotedLength = 40;

bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::string hexEscape(const char* prefix, unsigned value, int digits) {
    char text[12];
    // The buffer holds the longest escape used here, a two-character prefix with four digits, and
    // its terminator.
    std::snprintf(text, sizeof text, "%s%0*X", prefix, digits, value);
    return text;
}

// Length of the well-formed UTF-8 sequence at the start of `text`, 0 when there is none.
// Overlong forms, surrogates and values past U+10FFFF are not well-formed.
std::size_t sequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // Reads the first byte unchecked, so the text must not be empty.
    const unsigned lead = byte(0);
    std::size_t length = 0;
    unsigned low = 0x80;
    unsigned high = 0xBF;
    // C0 and C1 are left out because they could only begin overlong forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // The second byte's range narrows for some leads: after E0, less than A0 would be
        // overlong; after ED, more than 9F would be a surrogate. F0 and F4 below are limited
        // likewise.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // The size is tested first, so a sequence cut off by the end of the text is refused without
    // reading past it.
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (!isContinuationByte(text[i])) return 0;
    }
    return length;
}

}  // namespace

std::string printableText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (c < 0x80) {
            if (c == '\n') {
                out += "\\n";
            } else if (c == '\r') {
                out += "\\r";
            } else if (c == '\t') {
                out += "\\t";
            } else if (c < 0x20 || c == 0x7F) {
                out += hexEscape("\\x", c, 2);
            } else {
                out += static_cast<char>(c);
            }
            ++at;
            continue;
        }
        const std::size_t length = sequenceLength(text.substr(at));
        if (length == 0) {
            out += hexEscape("\\x", c, 2);
            // Skips just the bad byte, so what follows is examined afresh: E2 followed by 'A'
            // gives \xE2 and then a plain A.
            ++at;
            continue;
        }
        const auto second = static_cast<unsigned char>(text[at + 1]);
        if (c == 0xC2 && second < 0xA0) {
            out += hexEscape("\\u", second, 4);  // U+0080 to U+009F
        } else {
            out.append(text.substr(at, length));
        }
        at += length;
    }
    return out;
}

std::string quotedShort(std::string_view text) {
    if (text.size() <= kQuotedLength) return "\"" + printableText(text) + "\"";
    // The cut moves back to the start of a character that straddles it: with E2 82 AC at bytes 38
    // to 40, it goes from 40 to 38 and the whole character is dropped.
    std::size_t cut = kQuotedLength;
    // A UTF-8 sequence has at most three continuation bytes; bytes that are no UTF-8 at all are
    // cut where they are.
    while (cut + 3 > kQuotedLength && isContinuationByte(text[cut])) --cut;
    return "\"" + printableText(text.substr(0, cut)) + "...\"";
}

}  // namespace weaver
