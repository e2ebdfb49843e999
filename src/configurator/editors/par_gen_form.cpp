/*
 * Holds the J1939 / Modbus slave form and the logic shared by the forms: listing fields, finding
 * the board type, checking and laying out. The board type is read from the values themselves, and
 * shownOnBoard then decides which fields count. checkParGen and layOutGroup both rely on that one
 * test, so a field that is not shown is neither checked nor keeps a row open. Saving does not use
 * it.
 */
#include "configurator/editors/par_gen_form.h"

#include <algorithm>
#include <iterator>
#include <set>

#include "common/integer_text.h"
#include "configurator/documents/document_schema.h"
#include "configurator/editors/par_gen_board_rows.h"
#include "configurator/editors/par_gen_j1939_rows.h"
#include "configurator/editors/par_gen_rows.h"

namespace weaver {

namespace {

ParGenGroup j1939GroupVariant0() {
    std::vector<ParGenField> fields{j1939BitRateRow(par_gen::J1939BitRate),
                                    j1939TimeoutRow(par_gen::J1939Timeout),
                                    j1939TimeoutRegisterRow(par_gen::J1939TimeoutRegister),
                                    j1939PeerToPeerRow(par_gen::J1939PeerToPeer, 3)};
    append(fields,
           j1939RemoteRequestRows(
               {par_gen::J1939RemoteRequest, par_gen::J1939RtrPriorityDestination,
                par_gen::J1939RtrPgn1, par_gen::J1939RtrPgn2, par_gen::J1939RtrSourceAddress},
               4));
    return j1939Group(std::move(fields));
}

// The lists store an item's index, so adding an item anywhere but at the end changes what existing
// files mean.
ParGenGroup modbusSlaveGroup() {
    return {
        "GB_Modbus_Slave",
        UiText::lang(48),
        125,
        {list("CB_Baud_Modbus_Slave", par_gen::ModbusSlaveBaudRate, 49, 0, modbusBaudRates(), 7),
         list("CB_Par_Modbus_Slave", par_gen::ModbusSlaveParity, 50, 1,
              {UiText::lang(52), UiText::lang(53), UiText::lang(54)}, 0),
         edit("E_ID_Modbus_Slave", par_gen::ModbusSlaveDeviceId, 51, 2, "10")}};
}

std::optional<UiText> checkVariant0(const ParGenValues& values) {
    constexpr std::int32_t kLastRegister = 65535;
    if (outside(number(values, par_gen::J1939Timeout), 0, 100000)) return UiText::lang(58);
    const std::int32_t timeoutRegister = number(values, par_gen::J1939TimeoutRegister);
    if (outside(timeoutRegister, 0, kLastRegister)) return UiText::lang(59);
    // The five register numbers must differ from one another, which makes ten pairs: the four with
    // the time-out register share message 64, the other six have 65 to 70. For example, a time-out
    // register and pgn1 both at 10 give 64. With the box unticked none of this is tested.
    if (ticked(values, par_gen::J1939RemoteRequest)) {
        const std::int32_t priorityDestination =
            number(values, par_gen::J1939RtrPriorityDestination);
        const std::int32_t pgn1 = number(values, par_gen::J1939RtrPgn1);
        const std::int32_t pgn2 = number(values, par_gen::J1939RtrPgn2);
        const std::int32_t sourceAddress = number(values, par_gen::J1939RtrSourceAddress);
        if (outside(priorityDestination, 0, kLastRegister)) return UiText::lang(60);
        if (outside(pgn1, 0, kLastRegister)) return UiText::lang(61);
        if (outside(pgn2, 0, kLastRegister)) return UiText::lang(62);
        if (outside(sourceAddress, 0, kLastRegister)) return UiText::lang(63);
        if (timeoutRegister == priorityDestination || timeoutRegister == pgn1 ||
            timeoutRegister == pgn2 || timeoutRegister == sourceAddress) {
            return UiText::lang(64);
        }
        if (priorityDestination == pgn1) return UiText::lang(65);
        if (priorityDestination == pgn2) return UiText::lang(66);
        if (priorityDestination == sourceAddress) return UiText::lang(67);
        if (pgn1 == pgn2) return UiText::lang(68);
        if (sourceAddress == pgn1) return UiText::lang(69);
        if (sourceAddress == pgn2) return UiText::lang(70);
    }
    if (outside(number(values, par_gen::ModbusSlaveDeviceId), 1, 247)) return UiText::lang(71);
    return std::nullopt;
}

}  // namespace

// The pointers lead into this form's groups, so they are valid while the form lives and its groups
// are left unchanged. Group order, then field order, is also the order of elements in the file.
std::vector<const ParGenField*> ParGenForm::fields() const {
    std::vector<const ParGenField*> all;
    for (const ParGenGroup& group : groups) {
        for (const ParGenField& field : group.fields) all.push_back(&field);
    }
    return all;
}

ParGenForm j1939ModbusSlaveForm() {
    return ParGenForm{{j1939GroupVariant0(), modbusSlaveGroup()}, checkVariant0};
}

int boardTypeIn(const ParGenValues& values, const std::string& boardNode) {
    const auto found = values.find(boardNode);
    // A missing node, text that is not an integer, and numbers such as 2 all count as board type
    // 0.
    return found != values.end() && IntegerTextOr(found->second, 0) == 1 ? 1 : 0;
}

int boardTypeOf(const ParGenForm& form, const ParGenValues& values) {
    return form.boardTypeNode.empty() ? 0 : boardTypeIn(values, form.boardTypeNode);
}

bool shownOnBoard(const ParGenField& field, int boardType) {
    return field.kind != FieldKind::Constant && (!field.boardType || *field.boardType == boardType);
}

// The board type is taken from the full values, before any are dropped. A form's check therefore
// sees no node that is hidden or constant.
ParGenValues shownValues(const ParGenForm& form, const ParGenValues& values) {
    const int boardType = boardTypeOf(form, values);
    ParGenValues shown;
    for (const ParGenField* field : form.fields()) {
        const auto value = values.find(field->node);
        if (value != values.end() && shownOnBoard(*field, boardType)) shown.insert(*value);
    }
    return shown;
}

std::optional<UiText> checkParGen(const ParGenForm& form, const ParGenValues& values) {
    // A form without a check function passes whatever it holds.
    return form.check ? form.check(shownValues(form, values)) : std::nullopt;
}

GroupLayout layOutGroup(const ParGenGroup& group, int boardType) {
    // Each distinct control top is a row; a row with nothing shown gives its pitch (the distance
    // to the next row) to the rows below it.
    std::set<int> rows;
    std::set<int> shownRows;
    for (const ParGenField& field : group.fields) {
        if (field.kind == FieldKind::Constant) continue;
        rows.insert(field.controlAt.top);
        if (shownOnBoard(field, boardType)) shownRows.insert(field.controlAt.top);
    }
    std::map<int, int> rise;  // row top -> how far it moves up
    // With tops 20, 48, 76 and 104 and the middle two hidden, rise is 0, 0, 28 and 56, so the last
    // row lands at 48.
    int closed = 0;
    for (auto row = rows.begin(); row != rows.end(); ++row) {
        rise[*row] = closed;
        const auto next = std::next(row);
        // A hidden last row has no next one to measure to and nothing below it to move.
        if (!shownRows.contains(*row) && next != rows.end()) closed += *next - *row;
    }

    GroupLayout layout;
    int bottom = kCollapsedGroupHeight;
    for (const ParGenField& field : group.fields) {
        PlacedField placed{shownOnBoard(field, boardType), field.labelAt, field.controlAt};
        if (field.kind != FieldKind::Constant) {
            // at() finds the top, since the first loop entered it for each field that is not
            // constant.
            const int up = rise.at(field.controlAt.top);
            placed.controlAt.top -= up;
            if (placed.labelAt) placed.labelAt->top -= up;
        }
        if (placed.shown) bottom = std::max(bottom, placed.controlAt.top + kFieldHeight);
        // Hidden fields and constants get an entry as well, which keeps layout.fields in step with
        // group.fields by index.
        layout.fields.push_back(placed);
    }
    const auto boardHeight = group.expandedHeightOnBoard.find(boardType);
    // The board's own height comes first, then the group's if above 0, then the lowest shown field
    // plus 15. The TCP slave box of the two-board form gets 325 for type 0 and 224 for type 1.
    layout.expandedHeight = boardHeight != group.expandedHeightOnBoard.end() ? boardHeight->second
                            : group.expandedHeight > 0                       ? group.expandedHeight
                                                                             : bottom + 15;
    return layout;
}

}  // namespace weaver
