/*
 * Produces the texts that describe byte mappings and tells how many byte fields a choice enables.
 * List items and byte lists share the same two helpers, so a byte is worded alike in both, either
 * with fixed English words or from LangStrings. The functions keep no state.
 */
#include "configurator/editors/definition_schema.h"

#include <algorithm>

namespace weaver {

namespace {

std::string noneText(const MappingTexts& texts, const LangStrings& lang) {
    return texts.fixedByteTexts ? "None" : lang.get(texts.none);
}

std::string byteText(const MappingTexts& texts, const LangStrings& lang) {
    return texts.fixedByteTexts ? "Byte " : lang.get(texts.byte);
}

}  // namespace

std::string definitionItemText(const GreenValues& values, const ListItemFormat& format,
                               const MappingTexts& texts, const LangStrings& lang) {
    std::string item;
    for (const ListItemPart& part : format.parts) {
        item += part.prefix;
        if (part.kind == GreenFieldKind::Text) {
            item += values.texts.at(part.slot);
        } else {
            // Byte 0 stands for no byte: with fixed texts, 0 gives "None" and 5 gives "Byte 5".
            const int byte = values.numbers.at(part.slot);
            item +=
                byte == 0 ? noneText(texts, lang) : byteText(texts, lang) + std::to_string(byte);
        }
    }
    return item + format.end;
}

std::vector<std::string> byteListItems(int byteCount, const MappingTexts& texts,
                                       const LangStrings& lang) {
    std::vector<std::string> items{noneText(texts, lang)};
    // An item's index equals its byte number, with the none entry at 0. A count of 0 leaves only
    // that entry.
    for (int byte = 1; byte <= std::min(byteCount, kMaxFrameBytes); ++byte) {
        items.push_back(byteText(texts, lang) + std::to_string(byte));
    }
    return items;
}

std::size_t enabledByteCount(const ByteEnabling& enabling, int position) {
    // A position outside the table, such as -1, enables all fields.
    if (position < 0 || static_cast<std::size_t>(position) >= enabling.enabledBytes.size()) {
        return enabling.byteFields.size();
    }
    return enabling.enabledBytes[static_cast<std::size_t>(position)];
}

}  // namespace weaver
