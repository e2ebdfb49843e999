#include "configurator/editors/frame_tables.h"

#include "configurator/documents/keyword_rule.h"
#include "configurator/editors/table_rules.h"

namespace weaver {

namespace {

// The largest transport-protocol message: 255 packets of 7 bytes.
constexpr std::int32_t kMaxTransportBytes = 1785;

TableDescription makeReceiveTable() {
    using namespace receive_column;
    TableDescription table;
    table.windowName = "TFReceiveJ1939";
    table.document = DocumentId::J1939Receive;
    table.captionRow = 72;
    table.descriptionRow = 73;
    table.okRow = 83;
    table.cancelRow = 84;
    table.deleteRowRow = 85;
    table.deleteQuestionRow = 86;
    table.errorPrefixRow = 87;
    table.numberHeaderRow = 74;
    table.columns = {
        {75, CellEditor::List, {"0", "1"}, receive_frame::DataPage, 65, kIdentityCyan},
        {76, CellEditor::Text, {}, receive_frame::Pgn, 75, kIdentityCyan},
        {77, CellEditor::Text, {}, receive_frame::SourceAddress, 95, kIdentityCyan},
        {78, CellEditor::CheckBox, {}, receive_frame::TransportProtocol, 115, kDataYellow},
        {79, CellEditor::Text, {}, receive_frame::StartByte, 65, kDataYellow},
        {80, CellEditor::Text, {}, receive_frame::NumBytes, 70, kDataYellow},
        {81, CellEditor::CheckBox, {}, receive_frame::CancelData, 75, kActionGreen},
        {82, CellEditor::Text, {}, receive_frame::Mnemonic, 140, kFreeWhite},
    };
    table.keyColumn = PGN;
    table.clientWidth = 774;
    table.clientHeight = 337;
    const auto usesTransportProtocol = [](const RowCells& row) {
        return readsAs(KeywordRule::Exact, row[TransportProtocol], kTicked);
    };
    table.rules = {
        emptyCell(DataPage, 88),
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
                     92)),
    };
    return table;
}

TableDescription makeTransmitTable() {
    using namespace transmit_column;
    TableDescription table;
    table.windowName = "TFTransmitJ1939";
    table.document = DocumentId::J1939Transmit;
    table.captionRow = 93;
    table.descriptionRow = 94;
    table.okRow = 103;
    table.cancelRow = 104;
    table.deleteRowRow = 105;
    table.deleteQuestionRow = 106;
    table.errorPrefixRow = 107;
    table.numberHeaderRow = 95;
    table.columns = {
        {96, CellEditor::Text, {}, transmit_frame::Priority, 65, kIdentityCyan},
        {97, CellEditor::List, {"0", "1"}, transmit_frame::DataPage, 65, kIdentityCyan},
        {98, CellEditor::Text, {}, transmit_frame::Pgn, 75, kIdentityCyan},
        {99, CellEditor::Text, {}, transmit_frame::SourceAddress, 95, kIdentityCyan},
        {100,
         CellEditor::List,
         {transmit_frame::OnDataChange, transmit_frame::OnTimer},
         transmit_frame::TransmitionType,
         110,
         kDataYellow},
        {101, CellEditor::Text, {}, transmit_frame::SendTimer, 75, kDataYellow},
        {102, CellEditor::Text, {}, transmit_frame::Mnemonic, 220, kFreeWhite},
    };
    table.keyColumn = PGN;
    table.clientWidth = 774;
    table.clientHeight = 337;
    table.rules = {
        outsideRange(Priority, 0, 7, 108),
        emptyCell(DataPage, 109),
        outsideRange(PGN, 0, 65535, 110),
        outsideRange(SourceAddress, 0, 239, 111),
        failsWhen(
            [](const RowCells& row) {
                const std::string& type = row[TransmitionType];
                return !readsAs(KeywordRule::TrimmedUpperCase, type,
                                transmit_frame::OnDataChange) &&
                       !readsAs(KeywordRule::TrimmedUpperCase, type, transmit_frame::OnTimer);
            },
            112),
        onlyWhen(
            [](const RowCells& row) {
                return readsAs(KeywordRule::TrimmedUpperCase, row[TransmitionType],
                               transmit_frame::OnTimer);
            },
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
