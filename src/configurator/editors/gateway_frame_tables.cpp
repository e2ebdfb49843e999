/*
 * Builds the J1939 receive and transmit tables that have request and timer columns, shaped by the
 * variant record. For each table setForm first takes the document, root element and row count from
 * the record; the builder then adds texts, columns and rules. Columns must stay in the order of
 * the enums in the header, through which the rules read the cells. Nothing is cached: each call
 * makes a new table, since two records can differ in attribute names, limits and rules.
 */
#include "configurator/editors/gateway_frame_tables.h"

#include <functional>
#include <string>

#include "configurator/editors/frame_tables.h"
#include "configurator/editors/table_rules.h"

namespace weaver {

namespace {

// The largest transport-protocol message: 255 packets of 7 bytes.
constexpr std::int32_t kMaxTransportBytes = 1785;
constexpr std::int32_t kMaxTime = 10000000;
constexpr std::int32_t kDataAreaBytes = 2000;
// 131071, seventeen bits and so one more than the receive table allows. That extra bit is why the
// transmit rules test PGN and data page together.
constexpr std::int32_t kMaxTransmitPgn = 0x1FFFF;
// PGNs from here on carry into the bit above the data page of a transmit identifier.
constexpr std::int32_t kFirstCarryingPgn = 0x10000;

void setForm(TableDescription& table, const VariantRecord& record, DocumentId document,
             DocumentId boardTypeDocument) {
    // Document, root element and the flag for other attributes all hang on the same test and must
    // change together, because the board type documents have a root element of their own.
    table.document = record.hasBoardTypes() ? boardTypeDocument : document;
    table.rootElement = record.hasBoardTypes() ? board_frame::Root : kGatewayFrameRoot;
    // The frame windows of board type 0 write these documents too.
    table.carriesOtherAttributes = record.hasBoardTypes();
    table.rowCount = record.editors.frameRows;
}

// The rows' data bytes against the converter's data area; the PROFIBUS slave says its smaller
// area in English whatever the language.
TableRule dataAreaRule(const EditorParts& parts,
                       const std::function<std::int64_t(const RowCells&)>& dataBytes) {
    using gateway_receive_column::NumBytes;
    // Without a small area the limit is 2000 bytes and the message is text 545. With one, its size
    // serves as the limit and is also written into the fixed English message, so the two cannot
    // drift apart: for an area of 500, rows that take 501 bytes together are over it.
    if (!parts.smallReceiveArea) return totalAbove(dataBytes, kDataAreaBytes, 545, NumBytes);
    const int area = *parts.smallReceiveArea;
    return withFixedTexts(totalAbove(dataBytes, area, 545, NumBytes), "Error in row ",
                          "!! The Configuration use more of " + std::to_string(area) + " bytes");
}

}  // namespace

TableDescription gatewayReceiveJ1939Table(const VariantRecord& record) {
    using namespace gateway_receive_column;
    namespace attribute = gateway_receive_frame;
    const bool boardTypes = record.hasBoardTypes();
    TableDescription table;
    table.windowName = "TFReceive_J1939_Frame_550";
    setForm(table, record, DocumentId::J1939Receive, DocumentId::RCobDef);
    table.captionRow = 522;
    table.descriptionRow = 523;
    table.okRow = 524;
    table.cancelRow = 525;
    table.deleteRowRow = 526;
    table.insertRowRow = 527;
    table.deleteQuestionRow = 547;
    table.errorPrefixRow = 539;
    table.numberHeaderRow = 528;
    // The order follows gateway_receive_column. Four columns change their attribute name with
    // board types: source address, transport protocol, byte count and cancel data. The others are
    // stored under one name in both documents.
    table.columns = {
        {529, CellEditor::List, {"0", "1"}, attribute::DataPage, 65, kIdentityCyan},
        {530, CellEditor::Text, {}, attribute::Pgn, 75, kIdentityCyan},
        {531,
         CellEditor::Text,
         {},
         boardTypes ? "ID_DEV" : attribute::SourceAddress,
         95,
         kIdentityCyan},
        {532,
         CellEditor::CheckBox,
         {},
         boardTypes ? "MultiFrame" : attribute::TransportProtocol,
         115,
         kDataYellow},
        {533, CellEditor::Text, {}, attribute::StartByte, 65, kDataYellow},
        {534, CellEditor::Text, {}, boardTypes ? "NByte" : attribute::NumBytes, 70, kDataYellow},
        {535,
         CellEditor::CheckBox,
         {},
         boardTypes ? "Delete" : attribute::CancelData,
         75,
         kActionGreen},
        {536, CellEditor::CheckBox, {}, attribute::OnRequest, 75, kActionGreen, "N"},
        {537, CellEditor::Text, {}, attribute::OnRequestTime, 65, kActionGreen, "1000"},
        {538, CellEditor::Text, {}, attribute::Mnemonic, 140, kFreeWhite},
    };
    table.keyColumn = PGN;
    table.clientWidth = 876;
    table.clientHeight = 337;
    const auto transportProtocol = ticked(TransportProtocol);
    // The data bytes a row takes in the converter's data area.
    const auto dataBytes = [transportProtocol](const RowCells& row) -> std::int64_t {
        // A row without the transport protocol counts as 8 bytes, the most a classic CAN frame
        // holds, whatever its byte count cell says. One ticked row of 100 bytes and two unticked
        // rows make 116.
        return transportProtocol(row) ? cellNumber(row, NumBytes) : 8;
    };
    // The products with board types count start bytes from 1 as well, so that no multi-frame row
    // reaches its device with start byte 0.
    const bool startsAtOne = boardTypes;
    // The lower bound of the start byte and its message switch together: 0 passes for a gateway
    // variant, but fails with text 779 in a product with board types. The data area rule adds up
    // bytes over the rows, while the others judge a row by its own cells. The request time matters
    // only where OnRequest is ticked.
    table.rules = {
        outsideRange(DataPage, 0, 1, 540),
        outsideRange(PGN, 0, 65535, 541),
        outsideRange(SourceAddress, 0, 255, 542),
        onlyWhen(transportProtocol, outsideRange(StartByte, startsAtOne ? 1 : 0, kMaxTransportBytes,
                                                 startsAtOne ? 779 : 543)),
        onlyWhen(transportProtocol, failsWhen(
                                        [](const RowCells& row) {
                                            // A gateway row that starts at 0 may take all 1785
                                            // bytes, while start 100 with 1686 bytes gives 1786
                                            // and fails. A count below 1 always fails.
                                            const std::int64_t start = cellNumber(row, StartByte);
                                            const std::int64_t count = cellNumber(row, NumBytes);
                                            return count < 1 || start + count > kMaxTransportBytes;
                                        },
                                        544, NumBytes)),
        dataAreaRule(record.editors, dataBytes),
        onlyWhen(ticked(OnRequest), outsideRange(RequestTime, 2, kMaxTime, 546)),
    };
    return table;
}

TableDescription gatewayTransmitJ1939Table(const VariantRecord& record) {
    using namespace gateway_transmit_column;
    namespace attribute = gateway_transmit_frame;
    const bool boardTypes = record.hasBoardTypes();
    const bool numByteShown = record.editors.transmitByteCountShown;
    TableDescription table;
    table.windowName = "TFTransmit_J1939_Frame_550";
    setForm(table, record, DocumentId::J1939Transmit, DocumentId::TCobDef);
    table.captionRow = 548;
    table.descriptionRow = 549;
    table.okRow = 550;
    table.cancelRow = 551;
    table.deleteRowRow = 552;
    table.insertRowRow = 553;
    table.deleteQuestionRow = 570;
    table.errorPrefixRow = 564;
    table.numberHeaderRow = 554;
    // The order follows gateway_transmit_column. The NumByte column is in the list even when the
    // product does not show it, so the indexes after it stay valid; its last field then holds "8"
    // and is empty otherwise.
    table.columns = {
        {555, CellEditor::Text, {}, attribute::Priority, 65, kIdentityCyan},
        {556,
         CellEditor::List,
         {"0", "1"},
         boardTypes ? "DP" : attribute::DataPage,
         65,
         kIdentityCyan},
        {557, CellEditor::Text, {}, attribute::Pgn, 75, kIdentityCyan},
        {558,
         CellEditor::Text,
         {},
         boardTypes ? "ID_DEV" : attribute::SourceAddress,
         95,
         kIdentityCyan},
        {707,
         CellEditor::Text,
         {},
         attribute::NumByte,
         70,
         kDataYellow,
         "8",
         numByteShown ? std::nullopt : std::optional<std::string>("8")},
        {559, CellEditor::CheckBox, {}, attribute::OnRequest, 75, kActionGreen, "N"},
        {560, CellEditor::CheckBox, {}, attribute::DataChange, 80, kActionGreen, "N"},
        {561, CellEditor::CheckBox, {}, attribute::OnTimer, 70, kActionGreen, "N"},
        {562, CellEditor::Text, {}, attribute::OnTimerTime, 65, kActionGreen, "1000"},
        {563, CellEditor::Text, {}, attribute::Mnemonic, 140, kFreeWhite},
    };
    table.keyColumn = Priority;
    table.clientWidth = 784;
    table.clientHeight = 337;
    table.rules = {
        outsideRange(Priority, 0, 7, 565),
        outsideRange(DataPage, 0, 1, 566),
        outsideRange(PGN, 0, kMaxTransmitPgn, 567),
        // With data page 1 such a PGN would carry into the priority bits of the identifier.
        failsWhen(
            [](const RowCells& row) {
                // Data page 1 with PGN 65536 fails, while PGN 65535 with data page 1, or 65536
                // with data page 0, passes. It shares text 567 with the range rule, so both cases
                // read as a PGN error.
                return cellNumber(row, DataPage) == 1 && cellNumber(row, PGN) >= kFirstCarryingPgn;
            },
            567, PGN),
        outsideRange(SourceAddress, 0, 255, 568),
    };
    // Depends on the same flag as the last field of the NumByte column, so a hidden column gets no
    // range rule.
    if (numByteShown) table.rules.push_back(outsideRange(NumByte, 0, 8, 708));
    // OnRequest, DataChange and OnTimer are separate boxes and a row may tick several. The timer
    // is checked whenever OnTimer is ticked, whatever the other two hold.
    table.rules.push_back(onlyWhen(ticked(OnTimer), outsideRange(TimerTime, 1, kMaxTime, 569)));
    return table;
}

}  // namespace weaver
