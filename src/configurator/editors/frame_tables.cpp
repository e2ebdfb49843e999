/*
 * Builds the descriptions of the plain J1939 frame tables: the document and attributes behind
 * each, its texts, its columns and the rules its rows must pass. The rules read a row's cells
 * through the column enums of the header, so the order of the columns and of the enum must stay
 * the same. Tables that depend on nothing are built on first use and shared by reference, while
 * the receive table of the board type products is made anew for each call because one of its texts
 * depends on the product.
 */
#include "configurator/editors/frame_tables.h"

#include "configurator/documents/keyword_rule.h"
#include "configurator/editors/table_rules.h"

namespace weaver {

namespace {

// The largest transport-protocol message: 255 packets of 7 bytes.
constexpr std::int32_t kMaxTransportBytes = 1785;

// The receive table of variant 0, or of a product with board types, which keeps it in
// "RCobDef.xml" under names of its own.
TableDescription makeReceiveTable(bool boardTypes, bool startByteTextFromOne) {
    using namespace receive_column;
    // Picks between the two attribute names of a column. Only four columns need it; data page,
    // PGN, start byte and mnemonic have one name in both documents.
    const auto named = [boardTypes](const char* variant0, const char* boardType) {
        return boardTypes ? boardType : variant0;
    };
    TableDescription table;
    table.windowName = "TFReceiveJ1939";
    table.document = boardTypes ? DocumentId::RCobDef : DocumentId::J1939Receive;
    if (boardTypes) {
        table.rootElement = board_frame::Root;
        // The receive table of board type 1 writes this document too.
        table.carriesOtherAttributes = true;
    } else {
        // Only this branch names a mapping document; with board types the field keeps its default.
        table.mappingDocument = DocumentId::DefineJ1939Rec;
    }
    table.captionRow = 72;
    table.descriptionRow = 73;
    table.okRow = 83;
    table.cancelRow = 84;
    table.deleteRowRow = 85;
    table.deleteQuestionRow = 86;
    table.errorPrefixRow = 87;
    table.numberHeaderRow = 74;
    // The entries follow receive_column. A column added or moved here without the same change in
    // the enum would make the rules test the wrong cell: SourceAddress is index 2, so it has to be
    // the third entry.
    table.columns = {
        {75, CellEditor::List, {"0", "1"}, receive_frame::DataPage, 65, kIdentityCyan},
        {76, CellEditor::Text, {}, receive_frame::Pgn, 75, kIdentityCyan},
        {77,
         CellEditor::Text,
         {},
         named(receive_frame::SourceAddress, board_frame::SourceAddress),
         95,
         kIdentityCyan},
        {78,
         CellEditor::CheckBox,
         {},
         named(receive_frame::TransportProtocol, board_frame::MultiFrame),
         115,
         kDataYellow},
        {79, CellEditor::Text, {}, receive_frame::StartByte, 65, kDataYellow},
        {80,
         CellEditor::Text,
         {},
         named(receive_frame::NumBytes, board_frame::DataBytes),
         70,
         kDataYellow},
        {81,
         CellEditor::CheckBox,
         {},
         named(receive_frame::CancelData, board_frame::Delete),
         75,
         kActionGreen},
        {82, CellEditor::Text, {}, receive_frame::Mnemonic, 140, kFreeWhite},
    };
    table.keyColumn = PGN;
    table.clientWidth = 774;
    table.clientHeight = 337;
    // The products with board types read a ticked box in upper case with its blanks kept.
    const KeywordRule tickedRule =
        boardTypes ? KeywordRule::UpperCase : KeywordRule::TrimmedUpperCase;
    // Captures the keyword rule by value, because the table's rules keep this function after
    // makeReceiveTable has returned.
    const auto usesTransportProtocol = [tickedRule](const RowCells& row) {
        return readsAs(tickedRule, row[TransportProtocol], kTicked);
    };
    // Start bytes count from 1 in every product, so that no multi-frame row reaches its device
    // with start byte 0; some say so in a text of their own.
    const std::size_t startByteMessage = startByteTextFromOne ? 779 : 91;
    // The PGN range ends at 65535, since the data page has a column of its own. Start byte and
    // byte count are checked only in rows with the transport protocol ticked, so whatever the two
    // cells hold in other rows passes these rules.
    table.rules = {
        outsideRange(DataPage, 0, 1, 88),
        outsideRange(PGN, 0, 65535, 89),
        outsideRange(SourceAddress, 0, 255, 90),
        onlyWhen(usesTransportProtocol,
                 outsideRange(StartByte, 1, kMaxTransportBytes, startByteMessage)),
        onlyWhen(usesTransportProtocol,
                 failsWhen(
                     [](const RowCells& row) {
                         // The two cells are also tested together, as each can be in range while
                         // the sum is not: start 1000 with 800 bytes gives 1800, above 1785, and
                         // fails. A count of 0 or less fails whatever the start is. The message is
                         // tied to the byte count column.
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
    table.document = DocumentId::J1939Transmit;
    table.mappingDocument = DocumentId::DefineJ1939Tra;
    table.captionRow = 93;
    table.descriptionRow = 94;
    table.okRow = 103;
    table.cancelRow = 104;
    table.deleteRowRow = 105;
    table.deleteQuestionRow = 106;
    table.errorPrefixRow = 107;
    table.numberHeaderRow = 95;
    // The order follows transmit_column, through which the rules below find their cells. The list
    // choices of the type column are the same two constants the rules compare with, so a changed
    // keyword stays in step.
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
    // The source address ends at 239 here but at 255 in the board type 0 table below, so the two
    // rule lists cannot simply be shared.
    table.rules = {
        outsideRange(Priority, 0, 7, 108),
        outsideRange(DataPage, 0, 1, 109),
        outsideRange(PGN, 0, 65535, 110),
        outsideRange(SourceAddress, 0, 239, 111),
        failsWhen(
            [](const RowCells& row) {
                // Fails only when the type matches neither keyword. Both comparisons go through
                // TrimmedUpperCase, as does the timer condition that follows, so a type accepted
                // here as OnTimer is also one whose send timer gets checked.
                const std::string& type = row[TransmitionType];
                return !readsAs(KeywordRule::TrimmedUpperCase, type,
                                transmit_frame::OnDataChange) &&
                       !readsAs(KeywordRule::TrimmedUpperCase, type, transmit_frame::OnTimer);
            },
            112, TransmitionType),
        onlyWhen(
            [](const RowCells& row) {
                // A row sent on data change may hold any send timer; for a timer row it must lie
                // from 1 to 65535.
                return readsAs(KeywordRule::TrimmedUpperCase, row[TransmitionType],
                               transmit_frame::OnTimer);
            },
            outsideRange(SendTimer, 1, 65535, 113)),
    };
    return table;
}

// The reduced transmit table of board type 0 of variant 7 ("TCobDef.xml"), which the transmit
// table of board type 1 writes with more attributes.
TableDescription makeBoardTransmitTable() {
    using namespace board_transmit_column;
    TableDescription table;
    table.windowName = "TFTransmit_J1939_Frame_Atmel_580";
    table.document = DocumentId::TCobDef;
    table.rootElement = board_frame::Root;
    table.carriesOtherAttributes = true;
    table.captionRow = 667;
    table.descriptionRow = 668;
    table.okRow = 669;
    table.cancelRow = 670;
    table.deleteRowRow = 671;
    // Of the three tables built in these functions, only this one sets a text row for inserting
    // rows.
    table.insertRowRow = 672;
    table.deleteQuestionRow = 684;
    table.errorPrefixRow = 679;
    table.numberHeaderRow = 673;
    // Attribute names come from two sets: data page and source address use the board_frame names,
    // the rest those of transmit_frame. There is no type or timer column, hence no rule about when
    // a frame is sent. Rules must use board_transmit_column, in which Mnemonic is index 4 and not
    // 6 as in transmit_column.
    table.columns = {
        {674, CellEditor::Text, {}, transmit_frame::Priority, 65, kIdentityCyan},
        {675, CellEditor::List, {"0", "1"}, board_frame::DataPage, 65, kIdentityCyan},
        {676, CellEditor::Text, {}, transmit_frame::Pgn, 75, kIdentityCyan},
        {677, CellEditor::Text, {}, board_frame::SourceAddress, 95, kIdentityCyan},
        {678, CellEditor::Text, {}, transmit_frame::Mnemonic, 220, kFreeWhite},
    };
    table.keyColumn = PGN;
    table.clientWidth = 774;
    table.clientHeight = 337;
    table.rules = {
        outsideRange(Priority, 0, 7, 680),
        outsideRange(DataPage, 0, 1, 681),
        outsideRange(PGN, 0, 65535, 682),
        outsideRange(SourceAddress, 0, 255, 683),
    };
    return table;
}

}  // namespace

const TableDescription& receiveJ1939Table() {
    // Built once, on the first call, and alive until the program ends, so callers may hold on to
    // the reference.
    static const TableDescription table = makeReceiveTable(false, false);
    return table;
}

TableDescription boardReceiveJ1939Table(const EditorParts& parts) {
    // Returned by value, as the start byte text follows `parts` and one shared table could not
    // serve two products.
    return makeReceiveTable(true, parts.startByteTextFromOne);
}

TableDescription receiveJ1939TableOf(const VariantRecord& record) {
    // Both branches yield a value, so a product without board types gets a copy of the shared
    // table, and changing that copy leaves the shared one alone.
    return record.hasBoardTypes() ? boardReceiveJ1939Table(record.editors) : receiveJ1939Table();
}

const TableDescription& transmitJ1939Table() {
    static const TableDescription table = makeTransmitTable();
    return table;
}

const TableDescription& boardTransmitJ1939Table() {
    static const TableDescription table = makeBoardTransmitTable();
    return table;
}

}  // namespace weaver
