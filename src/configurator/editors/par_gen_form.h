#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace weaver {

// A text the window shows: a LangStrings row, or a fixed text that no language file changes.
struct UiText {
    int row = -1;
    std::string fixed;

    static UiText lang(int row) { return {row, {}}; }
    static UiText literal(std::string text) { return {-1, std::move(text)}; }
    bool operator==(const UiText&) const = default;
};

// The values of the communication settings, keyed by document element, each in the form the
// document stores it: a list as its item index in decimal ("-1" for no item), a check box as
// "1" or "0", an edit as its text exactly as typed.
using ParGenValues = std::map<std::string, std::string>;

// Constant: a node written with a fixed value that no control holds and no reading changes.
enum class FieldKind { List, Check, Edit, Constant };

// Where a control sits inside its group box, in pixels.
struct FieldPlace {
    int left = 0;
    int top = 0;
    int width = 0;
};

// One control of the communication settings window and the document element it fills.
struct ParGenField {
    std::string control;  // object name, e.g. "CB_Baud_J1939"
    std::string node;     // element of "ParGen.xml", e.g. "J1939_BAUDRATE"
    FieldKind kind;
    UiText label;                       // a check box carries it as its caption
    std::optional<FieldPlace> labelAt;  // lists and edits; none for an edit beside another
    FieldPlace controlAt;
    std::vector<UiText> items;  // lists: their items by index
    std::string defaultValue;   // in document form, used when the file or the element is missing
    // Shown disabled and always holding its default: the element is written, never read back.
    bool locked = false;
    // Shown only while the form's board type is this one; always shown when none.
    std::optional<int> boardType = std::nullopt;
    // An address octet edit: "." moves on to the next octet edit of its group instead of being
    // typed.
    bool octet = false;
};

// A group box and the fields it holds, top to bottom.
struct ParGenGroup {
    std::string name;  // object name, e.g. "GB_J1939"
    UiText caption;
    int expandedHeight = 0;  // 0: the bottom of its last shown field plus 15
    std::vector<ParGenField> fields;
    // Board type -> expanded height, where a board type gives the box a height of its own.
    std::map<int, int> expandedHeightOnBoard = {};
};

// Controllo_Dati's rules: the message of the first failing check, or nothing when all pass. It
// sees only the fields shown for the board type, so a hidden field is never checked.
using ParGenCheck = std::function<std::optional<UiText>(const ParGenValues&)>;

// What the window shows, stores and checks for one product variant. The document lists the
// fields in the order of the groups and of the fields within each.
struct ParGenForm {
    std::vector<ParGenGroup> groups;
    ParGenCheck check;
    // The list whose item index is the board type; empty when the product has one board type.
    std::string boardTypeNode = {};
    // Written after the root, never read: the variant's version, which its record gives.
    std::string comment = {};

    std::vector<const ParGenField*> fields() const;
};

// The board type that the list `boardNode` selects: 1 for its second item, otherwise 0, so that a
// list without a choice lays out and checks as the first board.
int boardTypeIn(const ParGenValues& values, const std::string& boardNode);
// The board type of the values of `form`; 0 when the product has one board type.
int boardTypeOf(const ParGenForm& form, const ParGenValues& values);

// Whether `field` has a control shown for `boardType` (its box expanded).
bool shownOnBoard(const ParGenField& field, int boardType);

// The values of the fields shown for the board type the values select.
ParGenValues shownValues(const ParGenForm& form, const ParGenValues& values);

// Controllo_Dati without the window: the form's checks over the shown fields.
std::optional<UiText> checkParGen(const ParGenForm& form, const ParGenValues& values);

// The form of the J1939 / Modbus slave converter: its J1939 and Modbus slave groups. The variant
// records say which variant shows which form.
ParGenForm j1939ModbusSlaveForm();

// Height of a group box whose caption line alone shows.
inline constexpr int kCollapsedGroupHeight = 26;
// Height of an edit or a list; the row pitch inside a group box.
inline constexpr int kFieldHeight = 21;

// Where the controls of an expanded group box go for one board type. A row whose fields are all
// hidden closes up: the rows below move up by its pitch.
struct PlacedField {
    bool shown = false;
    std::optional<FieldPlace> labelAt;
    FieldPlace controlAt;
};
struct GroupLayout {
    std::vector<PlacedField> fields;  // in the order of the group's fields
    int expandedHeight = 0;
};
GroupLayout layOutGroup(const ParGenGroup& group, int boardType);

}  // namespace weaver
