#include "common/quoted_text.h"

namespace weaver {

namespace {

constexpr std::size_t kQuotedLength = 40;

bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

std::string quotedShort(std::string_view text) {
    if (text.size() <= kQuotedLength) return "\"" + std::string(text) + "\"";
    std::size_t cut = kQuotedLength;
    while (cut > 0 && isContinuationByte(text[cut])) --cut;
    return "\"" + std::string(text.substr(0, cut)) + "...\"";
}

}  // namespace weaver
