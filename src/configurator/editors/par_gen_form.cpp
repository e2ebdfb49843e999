#include "configurator/editors/par_gen_form.h"

#include <algorithm>

#include "common/integer_text.h"
#include "configurator/documents/document_schema.h"
#include "configurator/documents/keyword_rule.h"

namespace weaver {

namespace {

// Rows inside a group box start below the caption line and follow at a fixed pitch; labels sit
// a little lower than their control so that the texts line up.
constexpr int kFirstRowTop = 24;
constexpr int kRowPitch = 34;
constexpr int kLabelLeft = 16;
constexpr int kLabelDrop = 3;
constexpr int kControlLeft = 202;
constexpr int kControlWidth = 82;
constexpr int kCheckWidth = 260;

int rowTop(int row) {
    return kFirstRowTop + kRowPitch * row;
}

FieldPlace labelPlace(int row) {
    return {kLabelLeft, rowTop(row) + kLabelDrop, kControlLeft - kLabelLeft - 4};
}
FieldPlace controlPlace(int row) {
    return {kControlLeft, rowTop(row), kControlWidth};
}

ParGenField list(std::string control, std::string node, int labelRow, int row,
                 std::vector<UiText> items, int defaultIndex) {
    return {std::move(control), std::move(node),   FieldKind::List,  UiText::lang(labelRow),
            labelPlace(row),    controlPlace(row), std::move(items), std::to_string(defaultIndex)};
}

ParGenField edit(std::string control, std::string node, int labelRow, int row,
                 std::string defaultText) {
    return {std::move(control),
            std::move(node),
            FieldKind::Edit,
            UiText::lang(labelRow),
            labelPlace(row),
            controlPlace(row),
            {},
            std::move(defaultText)};
}

ParGenField check(std::string control, std::string node, int labelRow, int row) {
    return {std::move(control),
            std::move(node),
            FieldKind::Check,
            UiText::lang(labelRow),
            std::nullopt,
            {kLabelLeft, rowTop(row), kCheckWidth},
            {},
            "0"};
}

std::vector<UiText> literals(std::initializer_list<const char*> texts) {
    std::vector<UiText> items;
    for (const char* text : texts) items.push_back(UiText::literal(text));
    return items;
}

std::vector<UiText> j1939BitRates() {
    return literals({"10K", "20K", "50K", "100K", "125K", "250K", "500K", "800K", "1000K"});
}

ParGenGroup j1939GroupVariant0() {
    ParGenField pgn1 = edit("E_J1939_RTR_PGN1", par_gen::J1939RtrPgn1, 46, 6, "0");
    pgn1.controlAt.width = kControlWidth / 2 - 2;
    ParGenField pgn2 = edit("E_J1939_RTR_PGN2", par_gen::J1939RtrPgn2, 46, 6, "0");
    pgn2.labelAt.reset();
    pgn2.controlAt = {kControlLeft + kControlWidth / 2 + 2, rowTop(6), kControlWidth / 2 - 2};
    return {"GB_J1939",
            UiText::lang(39),
            0,
            {list("CB_Baud_J1939", par_gen::J1939BitRate, 40, 0, j1939BitRates(), 5),
             edit("E_TO_J1939", par_gen::J1939Timeout, 41, 1, "0"),
             edit("E_J1939_ModReg_TO", par_gen::J1939TimeoutRegister, 42, 2, "0"),
             check("CB_En_Peer_J1939", par_gen::J1939PeerToPeer, 43, 3),
             check("CB_En_Remote_Req_J1939", par_gen::J1939RemoteRequest, 44, 4),
             edit("E_J1939_RTR_Pri_Dest", par_gen::J1939RtrPriorityDestination, 45, 5, "0"),
             std::move(pgn1), std::move(pgn2),
             edit("E_J1939_RTR_SA", par_gen::J1939RtrSourceAddress, 47, 7, "0")}};
}

ParGenGroup modbusSlaveGroup() {
    return {
        "GB_Modbus_Slave",
        UiText::lang(48),
        125,
        {list("CB_Baud_Modbus_Slave", par_gen::ModbusSlaveBaudRate, 49, 0,
              literals({"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"}), 7),
         list("CB_Par_Modbus_Slave", par_gen::ModbusSlaveParity, 50, 1,
              {UiText::lang(52), UiText::lang(53), UiText::lang(54)}, 0),
         edit("E_ID_Modbus_Slave", par_gen::ModbusSlaveDeviceId, 51, 2, "10")}};
}

// A text that is not integer text counts as -1, which every range below refuses.
std::int32_t number(const ParGenValues& values, const std::string& node) {
    const auto found = values.find(node);
    return found == values.end() ? -1 : IntegerTextOr(found->second, -1);
}

bool outside(std::int32_t value, std::int32_t low, std::int32_t high) {
    return value < low || value > high;
}

std::optional<UiText> checkVariant0(const ParGenValues& values) {
    constexpr std::int32_t kLastRegister = 65535;
    if (outside(number(values, par_gen::J1939Timeout), 0, 100000)) return UiText::lang(58);
    const std::int32_t timeoutRegister = number(values, par_gen::J1939TimeoutRegister);
    if (outside(timeoutRegister, 0, kLastRegister)) return UiText::lang(59);
    const auto remoteRequest = values.find(par_gen::J1939RemoteRequest);
    if (remoteRequest != values.end() &&
        readsAs(KeywordRule::Exact, remoteRequest->second, kFlagOn)) {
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

std::vector<const ParGenField*> ParGenForm::fields() const {
    std::vector<const ParGenField*> all;
    for (const ParGenGroup& group : groups) {
        for (const ParGenField& field : group.fields) all.push_back(&field);
    }
    return all;
}

ParGenForm j1939ModbusSlaveForm() {
    return ParGenForm{documentSchema(DocumentId::ParGen).comment,
                      {j1939GroupVariant0(), modbusSlaveGroup()},
                      checkVariant0};
}

int expandedGroupHeight(const ParGenGroup& group) {
    if (group.expandedHeight > 0) return group.expandedHeight;
    int bottom = kCollapsedGroupHeight;
    for (const ParGenField& field : group.fields) {
        bottom = std::max(bottom, field.controlAt.top + kFieldHeight);
    }
    return bottom + 15;
}

}  // namespace weaver
