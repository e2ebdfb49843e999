#include "configurator/editors/frame_tables.h"

#include "configurator/editors/table_rules.h"

namespace weaver {

namespace {

constexpr const char* kVersionComment = "SW_VERSION = 1.101";
// The largest transport-protocol message: 255 packets of 7 bytes.
constexpr std::int32_t kMaxTransportBytes = 1785;

TableDescription makeReceiveTable() {
    using namespace receive_column;
    TableDescription table;
    table.windowName = "TFReceiveJ1939";
    table.document = &ProjectFiles::j1939Receive;
    table.mappingDocument = &ProjectFiles::defineJ1939Rec;
    table.rootElement = "ReceiveJ1939";
    table.comment = kVersionComment;
    table.captionRow = 72;
    table.descriptionRow = 73;
    table.okRow = 83;
    table.cancelRow = 84;
    table.deleteRowRow = 85;
    table.deleteQuestionRow = 86;
    table.errorPrefixRow = 87;
    table.numberHeaderRow = 74;
    table.columns = {
        {75, CellEditor::List, {"0", "1"}, "DataPage", 65, kIdentityCyan},
        {76, CellEditor::Text, {}, "PGN", 75, kIdentityCyan},
        {77, CellEditor::Text, {}, "SourceAddress", 95, kIdentityCyan},
        {78, CellEditor::CheckBox, {}, "TransportProtocol", 115, kDataYellow},
        {79, CellEditor::Text, {}, "StartByte", 65, kDataYellow},
        {80, CellEditor::Text, {}, "NumBytes", 70, kDataYellow},
        {81, CellEditor::CheckBox, {}, "CancelData", 75, kActionGreen},
        {82, CellEditor::Text, {}, "Mnemonic", 140, kFreeWhite},
    };
    table.keyColumn = PGN;
    table.clientWidth = 774;
    table.clientHeight = 337;
    const auto usesTransportProtocol = [](const RowCells& row) {
        return trimmedUpper(row[TransportProtocol]) == "Y";
    };
    table.rules = {
        outsideRange(DataPage, 0, 1, 88),
        outsideRange(PGN, 0, 65535, 89),
        outsideRange(SourceAddress, 0, 255, 90),
        onlyWhen(usesTransportProtocol, outsideRange(StartByte, 1, kMaxTransportBytes, 91)),
        onlyWhen(usesTransportProtocol,
                 failsWhen(
                     [](const RowCells& row) {
                         const std::int64_t start = cellNumber(row, StartByte);
                         const std::int64_t count = cellNumber(row, NumBytes);
                         return count < 1 || start + count > kMaxTransportBytes;
                     },
                     92, NumBytes)),
    };
    return table;
}

TableDescription makeTransmitTable() {
    using namespace transmit_column;
    TableDescription table;
    table.windowName = "TFTransmitJ1939";
    table.document = &ProjectFiles::j1939Transmit;
    table.mappingDocument = &ProjectFiles::defineJ1939Tra;
    table.rootElement = "TransmitJ1939";
    table.comment = kVersionComment;
    table.captionRow = 93;
    table.descriptionRow = 94;
    table.okRow = 103;
    table.cancelRow = 104;
    table.deleteRowRow = 105;
    table.deleteQuestionRow = 106;
    table.errorPrefixRow = 107;
    table.numberHeaderRow = 95;
    table.columns = {
        {96, CellEditor::Text, {}, "Priority", 65, kIdentityCyan},
        {97, CellEditor::List, {"0", "1"}, "DataPage", 65, kIdentityCyan},
        {98, CellEditor::Text, {}, "PGN", 75, kIdentityCyan},
        {99, CellEditor::Text, {}, "SourceAddress", 95, kIdentityCyan},
        {100,
         CellEditor::List,
         {"On Data Change", "On Timer"},
         "TransmitionType",
         110,
         kDataYellow},
        {101, CellEditor::Text, {}, "SendTimer", 75, kDataYellow},
        {102, CellEditor::Text, {}, "Mnemonic", 220, kFreeWhite},
    };
    table.keyColumn = PGN;
    table.clientWidth = 774;
    table.clientHeight = 337;
    table.rules = {
        outsideRange(Priority, 0, 7, 108),
        outsideRange(DataPage, 0, 1, 109),
        outsideRange(PGN, 0, 65535, 110),
        outsideRange(SourceAddress, 0, 239, 111),
        failsWhen(
            [](const RowCells& row) {
                const std::string type = trimmedUpper(row[TransmitionType]);
                return type != "ON DATA CHANGE" && type != "ON TIMER";
            },
            112, TransmitionType),
        onlyWhen(
            [](const RowCells& row) { return trimmedUpper(row[TransmitionType]) == "ON TIMER"; },
            outsideRange(SendTimer, 1, 65535, 113)),
    };
    return table;
}

}  // namespace

const TableDescription& receiveJ1939Table() {
    static const TableDescription table = makeReceiveTable();
    return table;
}

const TableDescription& transmitJ1939Table() {
    static const TableDescription table = makeTransmitTable();
    return table;
}

}  // namespace weaver
