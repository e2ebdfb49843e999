/*
 * Supplies the building blocks of the settings forms: pixel places for a row number, field
 * builders, item lists, two ready boxes and the helpers of the checks. The builders only fill in
 * data and create no widgets; each takes its place from labelPlace and controlPlace, so a change
 * to the constants moves the rows of all forms built with them. The check helpers read the same
 * document-form texts that the builders set as defaults.
 */
#include "configurator/editors/par_gen_rows.h"

#include "common/integer_text.h"
#include "configurator/documents/document_schema.h"
#include "configurator/documents/keyword_rule.h"

namespace weaver {

namespace {

// Labels sit a little lower than their control so that the texts line up.
constexpr int kFirstRowTop = 24;
constexpr int kRowPitch = 34;
constexpr int kLabelLeft = 16;
constexpr int kLabelDrop = 3;
constexpr int kControlLeft = 202;
constexpr int kControlWidth = 82;
constexpr int kCheckWidth = 260;
// A check box with an edit beside it ends where the control column starts.
constexpr int kCheckBesideEditWidth = kControlLeft - kLabelLeft - 4;

}  // namespace

// Row 0 starts at 24 and row 3 at 24 + 34 * 3 = 126, counted from the top of the box.
int rowTop(int row) {
    return kFirstRowTop + kRowPitch * row;
}

// The width is 202 - 16 - 4 = 182, so a label ends at 198, four pixels short of its control.
FieldPlace labelPlace(int row) {
    return {kLabelLeft, rowTop(row) + kLabelDrop, kControlLeft - kLabelLeft - 4};
}

FieldPlace controlPlace(int row) {
    return {kControlLeft, rowTop(row), kControlWidth};
}

ParGenField list(std::string control, std::string node, UiText label, int row,
                 std::vector<UiText> items, int defaultIndex) {
    // The default is stored as index text, so item 5 becomes "5", the form in which the document
    // holds a list.
    return {std::move(control), std::move(node),   FieldKind::List,  std::move(label),
            labelPlace(row),    controlPlace(row), std::move(items), std::to_string(defaultIndex)};
}

ParGenField list(std::string control, std::string node, int labelRow, int row,
                 std::vector<UiText> items, int defaultIndex) {
    return list(std::move(control), std::move(node), UiText::lang(labelRow), row, std::move(items),
                defaultIndex);
}

ParGenField edit(std::string control, std::string node, UiText label, int row,
                 std::string defaultText) {
    return {std::move(control),
            std::move(node),
            FieldKind::Edit,
            std::move(label),
            labelPlace(row),
            controlPlace(row),
            {},
            std::move(defaultText)};
}

ParGenField edit(std::string control, std::string node, int labelRow, int row,
                 std::string defaultText) {
    return edit(std::move(control), std::move(node), UiText::lang(labelRow), row,
                std::move(defaultText));
}

ParGenField check(std::string control, std::string node, UiText label, int row) {
    // There is no label place because the caption carries the text, and the default is always "0",
    // unticked.
    return {std::move(control),
            std::move(node),
            FieldKind::Check,
            std::move(label),
            std::nullopt,
            {kLabelLeft, rowTop(row), kCheckWidth},
            {},
            "0"};
}

ParGenField check(std::string control, std::string node, int labelRow, int row) {
    return check(std::move(control), std::move(node), UiText::lang(labelRow), row);
}

std::vector<ParGenField> checkWithEdit(std::string checkControl, std::string checkNode,
                                       UiText label, std::string editControl, std::string editNode,
                                       int row, std::string defaultText) {
    // The label is copied here because the edit below takes it by move; moving it here would leave
    // the edit an empty text.
    ParGenField box = check(std::move(checkControl), std::move(checkNode), label, row);
    box.controlAt.width = kCheckBesideEditWidth;
    ParGenField time = edit(std::move(editControl), std::move(editNode), std::move(label), row,
                            std::move(defaultText));
    // Without a place the edit gets no label widget, as the check box caption already names the
    // row.
    time.labelAt.reset();
    return {std::move(box), std::move(time)};
}

std::vector<UiText> literals(std::initializer_list<const char*> texts) {
    std::vector<UiText> items;
    for (const char* text : texts) items.push_back(UiText::literal(text));
    return items;
}

std::vector<UiText> j1939BitRates() {
    return literals({"10K", "20K", "50K", "100K", "125K", "250K", "500K", "800K", "1000K"});
}

std::vector<UiText> modbusBaudRates() {
    return literals({"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"});
}

// Height 0 leaves the height to the last shown field: the device ID in row 3 ends at 126 + 21 =
// 147, and 15 more make 162.
ParGenGroup j1939DeviceGroup() {
    return {"GB_J1939",
            UiText::lang(39),
            0,
            {list("CB_Baud_J1939", par_gen::J1939BitRate, 40, 0, j1939BitRates(), 5),
             edit("E_TO_J1939", par_gen::J1939Timeout, 41, 1, "0"),
             check("CB_En_Peer_J1939", par_gen::J1939PeerToPeer, 43, 2),
             edit("E_J1939_DevID", can_par_gen::J1939DeviceId, 226, 3, "1")}};
}

ParGenGroup canGroup() {
    return {"GB_CAN",
            UiText::lang(593),
            58,
            {list("CAN_Baud", can_par_gen::CanBitRate, 594, 0,
                  literals({"10K", "20K", "50K", "62.5K", "100K", "125K", "250K", "500K", "800K",
                            "1000K"}),
                  9)}};
}

// A typed "-1" gives the same result as a missing field, so a range that admits -1 would also let
// missing and unreadable values through.
std::int32_t number(const ParGenValues& values, const std::string& node) {
    const auto found = values.find(node);
    return found == values.end() ? -1 : IntegerTextOr(found->second, -1);
}

// Both bounds belong to the range: with 0 to 239, the value 239 is inside and 240 outside.
bool outside(std::int32_t value, std::int32_t low, std::int32_t high) {
    return value < low || value > high;
}

// A box that is missing from the values counts as not ticked.
bool ticked(const ParGenValues& values, const std::string& node) {
    const auto found = values.find(node);
    return found != values.end() && readsAs(KeywordRule::Exact, found->second, kFlagOn);
}

// A missing element reads as -1 and gives the message too, just like a number above 100000.
std::optional<UiText> checkDataTimeout(const ParGenValues& values, const std::string& node) {
    if (outside(number(values, node), 0, 100000)) return UiText::lang(58);
    return std::nullopt;
}

std::optional<UiText> checkDeviceId(const ParGenValues& values) {
    if (outside(number(values, can_par_gen::J1939DeviceId), 0, 239)) return UiText::lang(370);
    return std::nullopt;
}

}  // namespace weaver
