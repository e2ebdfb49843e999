/*
 * Describes the tables of the Modbus TCP master: read requests, write requests, DM1 read requests
 * and DM1 alarms. One builder makes the three request tables, with the kind choosing texts, types
 * and limits, and the number of usable data positions passed in. The read and write tables also
 * carry a function that rebuilds them for a project directory, after looking up whether the
 * project sends DM1. The address check and the DM1 lookup at the end serve these tables and are
 * also open to other callers.
 */
#include "configurator/editors/modbus_request_tables.h"

#include <string>
#include <vector>

#include "common/integer_text.h"
#include "common/xml_document.h"
#include "configurator/documents/keyword_rule.h"
#include "configurator/documents/modbus_master_documents.h"
#include "configurator/editors/table_rules.h"

namespace weaver {

namespace {

// With DM1 sending on, 2000 - 100 = 1900 positions are left to the requests.
constexpr std::int32_t kDataArea = 2000;
constexpr std::int32_t kDm1Area = 100;
constexpr std::int32_t kMaxTime = 100000000;

// The TCP request tables' columns in document order; the kinds differ in texts and limits.
struct RequestTexts {
    // The two tables of numbers below fill these members by position, twelve column headers and
    // then eight messages. A member added here needs a number at the same place in both, or the
    // later texts shift.
    std::size_t numberHeader, slaveId, type, address, nPoint, pollTime, onChange, maxError,
        position, startBit, swap, mnemonic;
    std::size_t ipMessage, slaveIdMessage, typeMessage, addressMessage, nPointMessage,
        pollTimeMessage, maxErrorMessage, bitMessage;
};
// The 0 stands at onChange: the read tables have no such column, so that entry is not used.
constexpr RequestTexts kReadTexts{278, 279, 280, 281, 282, 283, 0,   284, 285, 286,
                                  712, 287, 319, 294, 295, 296, 297, 298, 299, 301};
constexpr RequestTexts kWriteTexts{251, 252, 253, 254, 255, 256, 257, 258, 259, 260,
                                   711, 261, 322, 268, 269, 270, 271, 272, 273, 275};

// The last number is included: 7 gives the eight items "0" to "7". A negative number gives an
// empty list.
std::vector<std::string> numbersUpTo(std::int32_t last) {
    std::vector<std::string> items;
    for (std::int32_t n = 0; n <= last; ++n) items.push_back(std::to_string(n));
    return items;
}

// The type is brought to one form before it is compared, so "Coil Status" from the list matches
// the constants whatever its letter case.
std::string typeOf(const RowCells& row, std::size_t column) {
    return trimmedUpper(row[column]);
}

// The largest quantity one Modbus request may carry, by type.
std::int32_t maxPoints(const std::string& type, bool write) {
    using namespace modbus_request;
    // Every type other than coils gets the register limit, and that includes a blank cell. The
    // missing type is reported by a rule of its own.
    if (write) return type == CoilStatus ? 1968 : 123;
    return type == CoilStatus || type == InputStatus ? 2000 : 125;
}

bool usesStartBit(const std::string& type, bool write) {
    using namespace modbus_request;
    // Coils and input status are single bits, so a request for them must say at which bit of the
    // position its data starts. Registers fill whole bytes. Input status counts only for reading,
    // as Modbus inputs cannot be written.
    return type == CoilStatus || (!write && type == InputStatus);
}

// Dm1Read shares the texts, types and limits of Read; it differs in the window, document, row
// count and number of positions.
enum class RequestKind { Read, Write, Dm1Read };

// `positions`: the data positions a request may use, from 0.
TableDescription makeRequestTable(RequestKind kind, std::int32_t positions) {
    namespace attribute = modbus_request;
    const bool write = kind == RequestKind::Write;
    const RequestTexts& texts = write ? kWriteTexts : kReadTexts;
    // The write table's columns from OnChange on lie one to the right of the read table's.
    const std::size_t shift = write ? 1 : 0;
    // These indexes are compile-time constants, so the rule lambdas can use them without a
    // capture. The shifted ones below depend on the kind and have to be captured by value.
    constexpr std::size_t ip = tcp_request_column::IpAddress;
    constexpr std::size_t port = tcp_request_column::Port;
    constexpr std::size_t slaveId = tcp_request_column::SlaveId;
    constexpr std::size_t type = tcp_request_column::Type;
    constexpr std::size_t address = tcp_request_column::Address;
    constexpr std::size_t nPoint = tcp_request_column::NPoint;
    constexpr std::size_t pollTime = tcp_request_column::PollTime;
    // In the write table OnChange takes index 7, which moves MaxError from 7 to 8, Position from 8
    // to 9 and StartBit from 9 to 10.
    const std::size_t maxError = tcp_request_column::MaxError + shift;
    const std::size_t position = tcp_request_column::Position + shift;
    const std::size_t startBit = tcp_request_column::StartBit + shift;

    TableDescription table;
    switch (kind) {
        case RequestKind::Read:
            table.windowName = "TFModbusReadRequest";
            table.document = DocumentId::ModbusReadReq;
            table.rootElement = "ModbusReadRequest";
            table.captionRow = 276;
            table.descriptionRow = 277;
            table.clientWidth = 833;
            break;
        case RequestKind::Write:
            table.windowName = "TFModbusWriteRequest";
            table.document = DocumentId::ModbusWriteReq;
            table.rootElement = "ModbusWriteRequest";
            table.captionRow = 249;
            table.descriptionRow = 250;
            table.clientWidth = 884;
            break;
        case RequestKind::Dm1Read:
            table.windowName = "TFModbusReadRequest_DM1_J1939";
            table.document = DocumentId::ModbusReadReqDm1;
            table.rootElement = "ModbusReadRequest_DM1";
            table.captionRow = 721;
            table.descriptionRow = 722;
            table.clientWidth = 834;
            break;
    }
    table.okRow = write ? 262 : 288;
    table.cancelRow = write ? 263 : 289;
    table.deleteRowRow = write ? 264 : 290;
    table.deleteQuestionRow = write ? 265 : 291;
    table.deleteQuestionEndRow = write ? 266 : 292;
    table.errorPrefixRow = write ? 267 : 293;
    table.numberHeaderRow = texts.numberHeader;
    // A write request offers only the two types that Modbus lets a master write.
    const std::vector<std::string> types =
        write ? std::vector<std::string>{"Coil Status", "Holding Register"}
              : std::vector<std::string>{"Coil Status", "Input Status", "Holding Register",
                                         "Input Register"};
    table.columns = {
        {324, CellEditor::Text, {}, attribute::IpAddress, 110, kIdentityCyan},
        {325, CellEditor::Text, {}, attribute::Port, 50, kIdentityCyan},
        {texts.slaveId, CellEditor::Text, {}, attribute::SlaveId, 55, kIdentityCyan},
        {texts.type, CellEditor::List, types, attribute::Type, 110, kIdentityCyan},
        {texts.address, CellEditor::Text, {}, attribute::Address, 55, kIdentityCyan},
        {texts.nPoint, CellEditor::Text, {}, attribute::NPoint, 50, kIdentityCyan},
        {texts.pollTime, CellEditor::Text, {}, attribute::PollTime, 60, kActionGreen},
    };
    // The column has to go in exactly here, after PollTime and before MaxError, because the
    // shifted indexes above count on it.
    if (write) {
        table.columns.push_back(
            {texts.onChange, CellEditor::CheckBox, {}, attribute::OnChange, 65, kActionGreen});
    }
    // The position list ends at positions - 1: 1999 for the whole data area, 1899 when DM1 takes
    // its share and 99 for the DM1 requests.
    table.columns.insert(
        table.columns.end(),
        {
            {texts.maxError, CellEditor::Text, {}, attribute::MaxError, 60, kActionGreen},
            {texts.position, CellEditor::List, numbersUpTo(positions - 1), attribute::Position, 55,
             kDataAreaPink},
            {texts.startBit, CellEditor::List, numbersUpTo(7), attribute::StartBit, 55,
             kDataAreaPink},
            {texts.swap, CellEditor::CheckBox, {}, attribute::Swap, 45, kDataYellow},
            {texts.mnemonic, CellEditor::Text, {}, attribute::Mnemonic, 100, kFreeWhite},
        });
    table.keyColumn = ip;
    table.extent = TableExtent::NonBlankKeyRows;
    // The DM1 request table has 100 rows, the others 480.
    table.rowCount = kind == RequestKind::Dm1Read ? kDm1Area : 480;
    table.rowHeight = 22;
    table.clientHeight = 337;

    const auto typeText = [](const RowCells& row) { return typeOf(row, type); };
    // The limit depends on the type in the row being checked, so it is worked out at each check
    // and not when the table is built.
    const auto maximum = [typeText, write](const RowCells& row) {
        return maxPoints(typeText(row), write);
    };
    // The write table once admitted positions up to 4999, past the data area; its bound is said
    // in English whatever the language, as no language file holds the right one.
    const TableRule writePosition = [position, positions](
                                        const RowCells& row, std::span<const RowCells>,
                                        const LangStrings&) -> std::optional<RuleFailure> {
        const std::int32_t value = cellNumber(row, position);
        if (value >= 0 && value < positions) return std::nullopt;
        // For 1900 positions the message ends in "between 0 and 1899".
        return RuleFailure{"!! Position must be between 0 and " + std::to_string(positions - 1),
                           position};
    };
    // The kinds share these checks but not all bounds: a poll time of 0 passes in a write request,
    // while a read request needs at least 1.
    table.rules = {
        failsWhen([](const RowCells& row) { return !Check_IP_Address(row[ip]); }, texts.ipMessage,
                  ip),
        outsideRange(port, 1, 65535, 323),
        outsideRange(slaveId, 1, 247, texts.slaveIdMessage),
        failsWhen([](const RowCells& row) { return isBlank(row[type]); }, texts.typeMessage, type),
        outsideRange(address, 0, 65535, texts.addressMessage),
        withSuffix(failsWhen(
                       [maximum](const RowCells& row) {
                           // The same function supplies the limit and the number appended to the
                           // message, so the two cannot differ. Writing 124 holding registers is
                           // refused with 123 at the end of the text.
                           const std::int32_t value = cellNumber(row, nPoint);
                           return value < 1 || value > maximum(row);
                       },
                       texts.nPointMessage, nPoint),
                   [maximum](const RowCells& row) { return std::to_string(maximum(row)); }),
        outsideRange(pollTime, write ? 0 : 1, kMaxTime, texts.pollTimeMessage),
        outsideRange(maxError, 0, kMaxTime, texts.maxErrorMessage),
        write ? writePosition
              : withSuffix(outsideRange(position, 0, positions - 1, 300),
                           [positions](const RowCells&) { return std::to_string(positions); }),
        failsWhen(
            [typeText, startBit, write](const RowCells& row) {
                // Only the types that work in bits need a start bit; a register request may leave
                // the cell blank.
                return usesStartBit(typeText(row), write) && isBlank(row[startBit]);
            },
            texts.bitMessage, startBit),
    };
    return table;
}

// The positions of the data area a request table offers in the project in `projectDir`.
std::int32_t dataPositions(const std::filesystem::path& projectDir) {
    return sendsDm1(projectDir) ? kDataArea - kDm1Area : kDataArea;
}

// Adds to a request table the means to fit itself to a project. The function stored in it calls
// this one again with that project's position count, so the new table can in turn be refitted to
// another project. The nested call runs only when the stored function is called, so building a
// table does not recurse.
TableDescription followingTheProject(RequestKind kind, std::int32_t positions) {
    TableDescription table = makeRequestTable(kind, positions);
    table.forProject = [kind](const std::filesystem::path& projectDir) {
        return followingTheProject(kind, dataPositions(projectDir));
    };
    return table;
}

TableDescription makeAlarmTable() {
    using namespace dm1_alarm_column;
    namespace attribute = dm1_alarm;
    TableDescription table;
    table.windowName = "TFDefineDM1_J1939";
    table.document = DocumentId::DefineAlarmsDm1;
    table.rootElement = "Define_Alarms_DM1";
    table.captionRow = 723;
    table.descriptionRow = 724;
    table.okRow = 725;
    table.cancelRow = 726;
    table.deleteRowRow = 727;
    // The table has no question of its own; it asks the DM1 request table's.
    table.deleteQuestionRow = 291;
    table.deleteQuestionEndRow = 292;
    table.errorPrefixRow = 744;
    table.numberHeaderRow = 728;
    // The order must follow dm1_alarm_column, whose last entry, Mil, is the index of the first
    // lamp column.
    table.columns = {
        {729, CellEditor::Text, {}, attribute::Position, 60, kDataAreaPink},
        {730, CellEditor::List, numbersUpTo(7), attribute::Bit, 45, kDataAreaPink},
        {731, CellEditor::Text, {}, attribute::Spn, 65, kIdentityCyan},
        {732, CellEditor::Text, {}, attribute::Fmi, 45, kIdentityCyan},
        {733, CellEditor::List, {"0", "1"}, attribute::ConversionMethod, 65, kIdentityCyan},
        {734,
         CellEditor::List,
         {"1", "2", "3", "4"},
         attribute::ConversionVersion,
         60,
         kIdentityCyan},
    };
    // The eight lamps take columns 6 to 13 and header rows 735 to 742, which leaves row 743 and
    // column 14 to Mnemonic. The order of attribute::Lamps must agree with those header rows.
    for (std::size_t lamp = 0; lamp < 8; ++lamp) {
        table.columns.push_back(
            {735 + lamp, CellEditor::Text, {}, attribute::Lamps[lamp], 45, kActionGreen});
    }
    table.columns.push_back({743, CellEditor::Text, {}, attribute::Mnemonic, 140, kFreeWhite});
    table.keyColumn = Position;
    table.extent = TableExtent::NonBlankKeyRows;
    table.rowCount = 100;
    table.rowHeight = 22;
    table.clientWidth = 995;
    table.clientHeight = 337;
    // Positions here count from 0 to 99 within the DM1 area. The SPN and FMI bounds are the
    // largest values of the 19-bit and 5-bit fields J1939 gives them.
    table.rules = {
        withSuffix(outsideRange(Position, 0, kDm1Area - 1, 745),
                   [](const RowCells&) { return std::to_string(kDm1Area - 1); }),
        outsideRange(Spn, 0, 524287, 746),
        outsideRange(Fmi, 0, 31, 747),
        outsideRange(Cm, 0, 1, 748),
        outsideRange(VersionCm, 1, 4, 749),
        failsWhen(
            [](const RowCells& row) {
                // Together with the next rule this ties the version to the conversion method:
                // method 1 goes with versions 1 to 3, method 0 with version 4 only. Both failures
                // point at the version cell.
                return cellNumber(row, Cm) == 1 && cellNumber(row, VersionCm) == 4;
            },
            751, VersionCm),
        failsWhen(
            [](const RowCells& row) {
                return cellNumber(row, Cm) == 0 && cellNumber(row, VersionCm) != 4;
            },
            750, VersionCm),
    };
    for (std::size_t lamp = 0; lamp < 8; ++lamp) {
        // Lamp 0 checks column Mil with message 752, lamp 7 the column seven further on with
        // message 759.
        table.rules.push_back(outsideRange(Mil + lamp, 0, 3, 752 + lamp));
    }
    return table;
}

}  // namespace

const TableDescription& tcpReadRequestTable() {
    // The shared table starts with the full data area; the limit for a given project comes from
    // calling its forProject.
    static const TableDescription table = followingTheProject(RequestKind::Read, kDataArea);
    return table;
}

const TableDescription& tcpWriteRequestTable() {
    static const TableDescription table = followingTheProject(RequestKind::Write, kDataArea);
    return table;
}

const TableDescription& dm1ReadRequestTable() {
    // Its 100 positions do not depend on the project, so it is built without a forProject
    // function.
    static const TableDescription table = makeRequestTable(RequestKind::Dm1Read, kDm1Area);
    return table;
}

const TableDescription& dm1AlarmTable() {
    static const TableDescription table = makeAlarmTable();
    return table;
}

bool Check_IP_Address(std::string_view address) {
    std::size_t from = 0;
    for (int part = 0; part < 4; ++part) {
        // The fourth part runs to the end of the text, so "1.2.3.4.5" hands "4.5" to the number
        // check as one piece. Fewer than three dots, as in an empty text, fail on the next line.
        const std::size_t dot = part < 3 ? address.find('.', from) : address.size();
        if (dot == std::string_view::npos) return false;
        // Each of the first three dots lies inside the text, so from is at most address.size()
        // here and substr cannot throw. After a trailing third dot the last part is simply empty.
        const std::optional<std::int32_t> value = IntegerText(address.substr(from, dot - from));
        if (!value || *value < 0 || *value > 255) return false;
        from = dot + 1;
    }
    return true;
}

bool sendsDm1(const std::filesystem::path& projectDir) {
    // The settings file is read anew on each call, so a change saved between two calls takes
    // effect.
    const LoadedXml settings = loadXmlFile(documentPath(projectDir, DocumentId::ParGen));
    return rootChildText(settings.document, master_par_gen::SendDm1) == std::string(kFlagOn);
}

}  // namespace weaver
