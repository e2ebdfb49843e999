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

enum class FieldKind { List, Check, Edit };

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
};

// A group box and the fields it holds, top to bottom.
struct ParGenGroup {
    std::string name;  // object name, e.g. "GB_J1939"
    UiText caption;
    int expandedHeight = 0;  // 0: the bottom of its last field plus 15
    std::vector<ParGenField> fields;
};

// Controllo_Dati's rules: the message of the first failing check, or nothing when all pass.
using ParGenCheck = std::function<std::optional<UiText>(const ParGenValues&)>;

// What the window shows, stores and checks for one product variant. The document lists the
// fields in the order of the groups and of the fields within each.
struct ParGenForm {
    std::string comment;  // written after the root, never read
    std::vector<ParGenGroup> groups;
    ParGenCheck check;

    std::vector<const ParGenField*> fields() const;
};

// The form of the J1939 / Modbus slave converter: its J1939 and Modbus slave groups. The variant
// records say which variant shows which form.
ParGenForm j1939ModbusSlaveForm();

// Height of a group box whose caption line alone shows.
inline constexpr int kCollapsedGroupHeight = 26;
// Height of an edit or a list; the row pitch inside a group box.
inline constexpr int kFieldHeight = 21;

// The height of `group` when expanded.
int expandedGroupHeight(const ParGenGroup& group);

}  // namespace weaver
