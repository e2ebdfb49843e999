/*
 * Describes the read and write request tables of the serial Modbus master: their columns, texts,
 * sizes and the rules a row must meet. One builder makes both, with a flag for the differences,
 * and each finished table is kept for the run. The write table has one extra column in the middle,
 * so the columns behind it are addressed with a shift of one. The rules depend on one another's
 * cells: the request type decides the allowed number of points and how the point map is checked.
 */
#include "configurator/editors/serial_request_tables.h"

#include <string>
#include <vector>

#include "configurator/documents/keyword_rule.h"
#include "configurator/documents/modbus_master_documents.h"
#include "configurator/documents/point_map.h"
#include "configurator/editors/table_rules.h"

namespace weaver {

namespace {

// Upper bound for both the poll time and the maximum error.
constexpr std::int32_t kMaxTime = 100000000;

struct RequestTexts {
    std::size_t caption, description, ok, cancel, deleteRow, insertRow, question, questionEnd,
        errorPrefix, numberHeader, slaveId, type, address, nPoint, pollTime, onChange, maxError,
        statusMap, mnemonic;
    std::size_t slaveIdMessage, typeMessage, addressMessage, nPointMessage, pollTimeMessage,
        maxErrorMessage;
};
// The values are positional and must follow the member order of RequestTexts. The 0 is the
// onChange row, which makeTable does not read for the read table.
constexpr RequestTexts kReadTexts{276, 277, 288, 289, 290, 377, 291, 292, 293, 278, 279, 280, 281,
                                  282, 283, 0,   284, 710, 287, 294, 295, 296, 297, 298, 299};
constexpr RequestTexts kWriteTexts{249, 250, 262, 263, 264, 378, 265, 266, 267, 251, 252, 253, 254,
                                   255, 256, 257, 258, 709, 261, 268, 269, 270, 271, 272, 273};

// The limits are those of the Modbus protocol for one request. When writing, the type is compared
// as it stands, so the caller must pass the trimmed upper-case form; a type other than coils gets
// the register limit of 123.
std::int32_t maxPoints(const std::string& type, bool write) {
    if (write) return type == modbus_request::CoilStatus ? 1968 : 123;
    return isRegisterType(type) ? 125 : 2000;
}

// Check_Map's verdicts in words; the code stays, for whoever knows the numbers.
const char* mapFault(MapCheck check) {
    switch (check) {
        case MapCheck::SyntaxError: return "!! Registers / Status Map: syntax error (2)";
        case MapCheck::RangeError: return "!! Registers / Status Map: value out of range (3)";
        case MapCheck::CountError:
            return "!! Registers / Status Map: the number of points differs from NPoint (4)";
        case MapCheck::Valid: break;
    }
    return "";
}

TableDescription makeTable(bool write) {
    namespace attribute = modbus_request;
    using namespace serial_request_column;
    const RequestTexts& texts = write ? kWriteTexts : kReadTexts;
    // The write table's extra column sits at position 5, so MaxError moves from 5 to 6 and
    // StatusMap from 6 to 7. Columns up to PollTime keep their positions.
    const std::size_t shift = write ? 1 : 0;
    const std::size_t maxError = MaxError + shift;
    const std::size_t statusMap = StatusMap + shift;

    TableDescription table;
    table.windowName = write ? "TFModbusWriteReq_560" : "TFModbusReadReq_560";
    table.document = write ? DocumentId::ModbusWriteReq : DocumentId::ModbusReadReq;
    // Both documents have the write table's root.
    table.rootElement = "ModbusWriteRequest";
    table.captionRow = texts.caption;
    table.descriptionRow = texts.description;
    table.okRow = texts.ok;
    table.cancelRow = texts.cancel;
    table.deleteRowRow = texts.deleteRow;
    table.insertRowRow = texts.insertRow;
    table.deleteQuestionRow = texts.question;
    table.deleteQuestionEndRow = texts.questionEnd;
    table.errorPrefixRow = texts.errorPrefix;
    table.numberHeaderRow = texts.numberHeader;
    // Inputs are read-only in Modbus, so the write table offers just coils and holding registers.
    const std::vector<std::string> types =
        write ? std::vector<std::string>{"Coil Status", "Holding Register"}
              : std::vector<std::string>{"Coil Status", "Input Status", "Holding Register",
                                         "Input Register"};
    // The order must match serial_request_column, since the rules below pick cells by those
    // positions.
    table.columns = {
        {texts.slaveId, CellEditor::Text, {}, attribute::SlaveId, 55, kIdentityCyan},
        {texts.type, CellEditor::List, types, attribute::Type, 110, kIdentityCyan},
        {texts.address, CellEditor::Text, {}, attribute::Address, 55, kIdentityCyan},
        {texts.nPoint, CellEditor::Text, {}, attribute::NPoint, 50, kIdentityCyan},
        {texts.pollTime, CellEditor::Text, {}, attribute::PollTime, 60, kActionGreen},
    };
    // Has to be added before the remaining columns; otherwise the shifted positions would point at
    // the wrong cells.
    if (write) {
        table.columns.push_back(
            {texts.onChange, CellEditor::CheckBox, {}, attribute::OnChange, 65, kActionGreen});
    }
    table.columns.insert(
        table.columns.end(),
        {
            {texts.maxError, CellEditor::Text, {}, attribute::MaxError, 60, kActionGreen},
            {texts.statusMap, CellEditor::Text, {}, attribute::StatusMap, 160, kDataAreaPink},
            {texts.mnemonic, CellEditor::Text, {}, attribute::Mnemonic, 100, kFreeWhite},
        });
    table.keyColumn = SlaveId;
    table.extent = TableExtent::NonBlankKeyRows;
    table.rowCount = 480;
    table.clientWidth = write ? 825 : 750;
    table.clientHeight = 337;

    // These helpers are captured by value because the rules live on in the returned table, long
    // after this function's locals are gone.
    const auto type = [](const RowCells& row) { return trimmedUpper(row[Type]); };
    const auto maximum = [type, write](const RowCells& row) { return maxPoints(type(row), write); };
    const auto mapCheck = [type, statusMap](const RowCells& row) {
        return Check_Map(row[statusMap], cellNumber(row, NPoint), isRegisterType(type(row)));
    };
    const TableRule mapRule = [mapCheck, statusMap](
                                  const RowCells& row, std::span<const RowCells>,
                                  const LangStrings&) -> std::optional<RuleFailure> {
        // The map is checked against the row's own NPoint and type, so changing either can make an
        // untouched map fail. The failure brings its own English words and does not use the
        // LangStrings.
        const MapCheck check = mapCheck(row);
        if (check == MapCheck::Valid) return std::nullopt;
        return RuleFailure{mapFault(check), statusMap, "Error row "};
    };
    // A read request needs a poll time of at least 1, while a write request may have 0. The blank
    // type has its own rule because the point limit would not catch it: a blank type simply counts
    // as a register type.
    table.rules = {
        outsideRange(SlaveId, 1, 247, texts.slaveIdMessage),
        failsWhen([](const RowCells& row) { return isBlank(row[Type]); }, texts.typeMessage, Type),
        outsideRange(Address, 0, 65535, texts.addressMessage),
        withSuffix(failsWhen(
                       [maximum](const RowCells& row) {
                           // The limit follows the type: a read of holding registers with NPoint
                           // 126 fails, and the suffix adds 125 to the message, while the same 126
                           // passes for coils, whose limit is 2000.
                           const std::int32_t value = cellNumber(row, NPoint);
                           return value < 1 || value > maximum(row);
                       },
                       texts.nPointMessage, NPoint),
                   [maximum](const RowCells& row) { return std::to_string(maximum(row)); }),
        outsideRange(PollTime, write ? 0 : 1, kMaxTime, texts.pollTimeMessage),
        outsideRange(maxError, 0, kMaxTime, texts.maxErrorMessage),
        mapRule,
    };
    return table;
}

}  // namespace

// Tests for the two bit types and takes everything else as registers, including blank or unknown
// text. Case and outer blanks do not matter.
bool isRegisterType(const std::string& type) {
    const std::string form = trimmedUpper(type);
    return form != modbus_request::CoilStatus && form != modbus_request::InputStatus;
}

// Built on the first call; later calls return the same object, so the reference stays valid for
// the run.
const TableDescription& serialReadRequestTable() {
    static const TableDescription table = makeTable(false);
    return table;
}

const TableDescription& serialWriteRequestTable() {
    static const TableDescription table = makeTable(true);
    return table;
}

// Must agree with the shift in makeTable: 6 for the read table, 7 for the write table.
std::size_t statusMapColumn(bool write) {
    return serial_request_column::StatusMap + (write ? 1 : 0);
}

}  // namespace weaver
