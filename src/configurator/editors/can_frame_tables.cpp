/*
 * Builds the descriptions of the two grids in which plain CAN frames are edited: window texts,
 * columns and validation rules. makeTable serves both directions and numbers headers and messages
 * with running counters, so columns and rules must stay in the order of their LangStrings rows.
 * Each public function builds its table at the first call and returns a reference to that same
 * object from then on.
 */
#include "configurator/editors/can_frame_tables.h"

#include <functional>
#include <string>

#include "configurator/documents/keyword_rule.h"
#include "configurator/editors/table_rules.h"

namespace weaver {

namespace {

// The largest 11-bit identifier; extended identifiers have 29 bits.
constexpr std::int32_t kMaxStandardId = 2047;
constexpr std::int32_t kMaxExtendedId = 0x1FFFFFFF;
constexpr std::int32_t kLastDataAreaByte = 1999;
constexpr std::int32_t kMaxTime = 100000000;

enum class Direction { Receive, Transmit };

// The LangStrings rows of one direction's table.
struct Texts {
    std::size_t caption;       // then the description, OK, Cancel, Delete Row, Insert Row
    std::size_t numberHeader;  // then one header per data column
    std::size_t errorPrefix;   // then the messages, in the order of the rules
    std::size_t deleteQuestion;
};
// The blocks follow each other without a gap. For receive, the 13 columns take rows 602 to 614
// after the number header 601, and the 13 messages take 616 to 628 after the prefix 615, just
// before the delete question.
constexpr Texts kReceiveTexts{595, 601, 615, 629};
constexpr Texts kTransmitTexts{630, 636, 652, 666};

TableDescription makeTable(Direction direction) {
    using namespace can_column;
    const bool receive = direction == Direction::Receive;
    const Texts& texts = receive ? kReceiveTexts : kTransmitTexts;
    TableDescription table;
    table.windowName = receive ? "TFReceive_CAN_Frames" : "TFTransmit_CAN_Frames";
    table.document = receive ? DocumentId::CanDefineReceive : DocumentId::CanDefineTransmit;
    table.captionRow = texts.caption;
    table.descriptionRow = texts.caption + 1;
    table.okRow = texts.caption + 2;
    table.cancelRow = texts.caption + 3;
    table.deleteRowRow = texts.caption + 4;
    table.insertRowRow = texts.caption + 5;
    table.deleteQuestionRow = texts.deleteQuestion;
    table.errorPrefixRow = texts.errorPrefix;
    table.numberHeaderRow = texts.numberHeader;

    // Holds the row last used, so it is incremented before each use. Elements in braces are
    // evaluated left to right, which keeps the numbers in column order.
    std::size_t header = texts.numberHeader;
    table.columns = {
        {++header, CellEditor::Text, {}, can_frame::CobId, 85, kIdentityCyan},
        {++header,
         CellEditor::List,
         {can_frame::Standard, can_frame::Extended},
         can_frame::Type,
         105,
         kIdentityCyan},
        {++header, CellEditor::Text, {}, can_frame::Dimension, 70, kDataYellow},
    };
    // The columns must land where can_column expects them: Byte1 is 3, so the eight bytes fill 3
    // to 10, and TimeOut or DataChange follows at 11.
    for (const char* byte : can_frame::Bytes) {
        table.columns.push_back({++header, CellEditor::Text, {}, byte, 45, kDataAreaPink});
    }
    if (receive) {
        table.columns.push_back(
            {++header, CellEditor::Text, {}, can_frame::TimeOut, 70, kActionGreen});
    } else {
        table.columns.push_back(
            {++header, CellEditor::CheckBox, {}, can_frame::DataChange, 80, kActionGreen});
        table.columns.push_back(
            {++header, CellEditor::CheckBox, {}, can_frame::Time, 45, kActionGreen});
        table.columns.push_back(
            {++header, CellEditor::Text, {}, can_frame::TimeMs, 65, kActionGreen});
    }
    table.columns.push_back({++header, CellEditor::Text, {}, can_frame::Mnemonic, 140, kFreeWhite});
    table.keyColumn = CobId;
    table.clientWidth = receive ? 800 : 913;
    table.clientHeight = 337;

    std::size_t message = texts.errorPrefix;
    // Whatever does not read as Standard, even an unknown text, is held to the extended limit by
    // the negated rule below.
    const auto standard = [](const RowCells& row) {
        return readsAs(KeywordRule::Trimmed, row[Type], can_frame::Standard);
    };
    const auto dimension = [](const RowCells& row) { return cellNumber(row, Dimension); };
    table.rules = {
        failsWhen([](const RowCells& row) { return isBlank(row[Type]); }, ++message, Type),
        onlyWhen(standard, outsideRange(CobId, 0, kMaxStandardId, ++message)),
        onlyWhen(std::not_fn(standard), outsideRange(CobId, 0, kMaxExtendedId, ++message)),
        outsideRange(Dimension, 1, 8, ++message),
    };
    // Bytes past the dimension are not part of the frame: any text there passes.
    for (std::size_t k = 1; k <= 8; ++k) {
        // With Dimension 3, the rules for `k` 1 to 3 check their bytes and the other five do
        // nothing. Each still uses up a message number, so the rule after the loop gets its own
        // row. The lambda copies `k` and `dimension` because the rules outlive this call.
        table.rules.push_back(onlyWhen(
            [dimension, k](const RowCells& row) { return dimension(row) >= std::int32_t(k); },
            outsideRange(Byte(k), 0, kLastDataAreaByte, ++message)));
    }
    if (receive) {
        table.rules.push_back(outsideRange(TimeOut, 0, kMaxTime, ++message));
    } else {
        // While Time is not ticked, TimeMs may hold any text.
        table.rules.push_back(onlyWhen(
            [](const RowCells& row) { return readsAs(KeywordRule::UpperCase, row[Time], kTicked); },
            outsideRange(TimeMs, 0, kMaxTime, ++message)));
    }
    return table;
}

}  // namespace

const TableDescription& receiveCanTable() {
    static const TableDescription table = makeTable(Direction::Receive);
    return table;
}

const TableDescription& transmitCanTable() {
    static const TableDescription table = makeTable(Direction::Transmit);
    return table;
}

}  // namespace weaver
