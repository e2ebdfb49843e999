#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "configurator/documents/document_schema.h"
#include "configurator/documents/keyword_rule.h"
#include "configurator/shell/lang_strings.h"

namespace weaver {

// The green fields of a definition as the window moves them: the texts of its edits and the
// positions of its lists, each at the slot the definition schema gives it.
struct GreenValues {
    std::vector<std::string> texts;
    std::vector<int> numbers;  // a byte list's -1: the list shows no byte
};

// No frame carries more data bytes than a transport-protocol message holds.
inline constexpr int kMaxFrameBytes = 1785;

// How a frame's byte count follows from its row.
enum class FrameBytes {
    FromTransportProtocol,  // 8, or "NumBytes" when "TransportProtocol" is "Y"
    AlwaysEight,
};

// The LangStrings rows a mapping window shows whatever its definitions are.
struct MappingTexts {
    std::size_t caption, description;
    std::size_t frameListLabel, frameListHeader, definitionListLabel, definitionListLabel2;
    std::size_t greenTitle;
    std::size_t create, modify, remove, copy, paste, ok, cancel;
    // The byte list items; fixed English texts when `fixedByteTexts`.
    std::size_t none = 0, byte = 0;
    bool fixedByteTexts = false;
};

enum class GreenFieldKind {
    Text,       // an edit; its text is kept as typed
    FrameByte,  // "None" or a data byte of the selected frame; the position is the byte number
    Choice,     // a fixed list; the position is the value
};

struct GreenLabel {
    const char* name;
    std::size_t row;  // LangStrings
    int top;
};

// One green field: the control, the labels above it and the definition value it edits.
struct GreenField {
    GreenFieldKind kind;
    std::size_t slot;  // in GreenValues::texts for Text, in GreenValues::numbers otherwise
    const char* controlName;
    int top;
    std::vector<GreenLabel> labels;
    // Choice: the items from LangStrings rows, or else these fixed texts.
    std::vector<std::size_t> itemRows = {};
    std::vector<std::string> items = {};
};

// Where the value of a document attribute comes from.
enum class AttributeSource {
    FrameNumber,    // the frame's position plus the document's first frame number
    Text,           // a text slot, as typed
    Number,         // a number slot, decimal; integer text when read, 0 when invalid
    PackedNumbers,  // number slot × factor + number lowSlot; read back modulo factor
};

struct DefinitionAttribute {
    const char* name;
    AttributeSource source;
    std::size_t slot = 0;
    std::size_t lowSlot = 0;
    std::int32_t factor = 0;
    // A row without it reads as 0 rather than being unreadable.
    bool mayBeMissing = false;
};

// A text slot that Create and Modify accept only as integer text from `min` to `max`.
struct RangeRule {
    std::size_t textSlot;
    std::int32_t min, max;
    std::size_t message;  // LangStrings
};

// A list field whose position enables only the first of the byte fields; those it disables show
// "None".
struct ByteEnabling {
    std::size_t choiceField;                // in MappingDescription::greenFields
    std::vector<std::size_t> byteFields;    // in MappingDescription::greenFields
    std::vector<std::size_t> enabledBytes;  // by the choice's position
};

// One piece of a definition list item: `prefix`, then a text slot as typed or a number slot as a
// byte item ("None", "Byte 3").
struct ListItemPart {
    const char* prefix;
    GreenFieldKind kind;  // Text or FrameByte
    std::size_t slot;
};

struct ListItemFormat {
    std::vector<ListItemPart> parts;
    const char* end = ";";
};

// Where the window's controls lie beyond those every mapping window shares.
struct MappingWindowLayout {
    int height;
    int listHeight;  // of the frame list and the definition list
    const char* definitionListName;
    int buttonsTop;  // of Create and Modify; Delete, then Copy and Paste, one row each below
};

// Everything that tells one mapping window from another: its documents, its definitions' green
// fields and attributes, their checks and how the lists show them.
struct MappingDescription {
    std::string windowName;
    DocumentId frameDocument;
    DocumentId mappingDocument;         // its root comes from the document schema
    std::int32_t firstFrameNumber = 0;  // what the mapping document calls the first frame
    // In the order they are written; the frame number is read first.
    std::vector<DefinitionAttribute> attributes;
    std::vector<std::string> frameFields;  // attributes shown in the frame list, in order
    FrameBytes frameBytes;
    // FromTransportProtocol: the frame attributes and how a ticked box is compared.
    const char* transportProtocol = nullptr;
    const char* dataBytes = nullptr;
    KeywordRule tickedRule = KeywordRule::TrimmedUpperCase;

    MappingTexts texts;
    int frameListTabStop;  // in quarters of the average character width, as list boxes count
    MappingWindowLayout layout;
    std::vector<GreenField> greenFields;
    std::optional<ByteEnabling> byteEnabling;
    ListItemFormat listItem;

    // Create and Modify: the range rules in order, then no other definition of this mapping may
    // have the same key (its text slots compared by value).
    std::vector<RangeRule> rangeRules;
    std::vector<std::size_t> keySlots;
    std::size_t keyInUse;  // LangStrings
    // The key may also not be a register that the communication settings use.
    bool keyAvoidsSettingRegisters = false;

    // How messages name one definition and several ("register", "registers").
    const char* definitionName;
    const char* definitionsName;
};

// The outcome of Create or Modify.
struct DefinitionVerdict {
    enum Kind {
        Stored,
        NoSelection,     // nothing happens
        OutOfRange,      // the range rule `which` refused it
        KeyInUse,        // another definition of this mapping has the same key
        KeyInSettings,   // the communication settings use a register of the key's value
        ByteNotInFrame,  // green field `which` names no byte of the selected frame
    };
    Kind kind;
    std::size_t which = 0;

    bool operator==(const DefinitionVerdict&) const = default;
};

// The definition list item of `values`.
std::string definitionItemText(const GreenValues& values, const ListItemFormat& format,
                               const MappingTexts& texts, const LangStrings& lang);
// Byte list items: "None", then "Byte 1" to "Byte " + byteCount.
std::vector<std::string> byteListItems(int byteCount, const MappingTexts& texts,
                                       const LangStrings& lang);
// How many byte fields the byte-enabling choice's `position` leaves enabled; all of them for a
// position that the list does not have.
std::size_t enabledByteCount(const ByteEnabling& enabling, int position);

}  // namespace weaver
