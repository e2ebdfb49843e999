/*
 * Builds the descriptions of the receive and transmit J1939 frame tables: their columns, language
 * rows, sizes and row checks. The receive description starts from another table's and replaces its
 * window name, mapping document and rules, then is kept for the whole run. The transmit
 * description is built anew on each call, because its default data column and two of its rules
 * depend on the editor parts passed in. Rules find cells by column index, so the column enums and
 * the column lists must stay in the same order.
 */
#include "configurator/editors/master_frame_tables.h"

#include <string>

#include "configurator/documents/default_values.h"
#include "configurator/documents/keyword_rule.h"
#include "configurator/documents/modbus_master_documents.h"
#include "configurator/editors/frame_tables.h"
#include "configurator/editors/table_rules.h"

namespace weaver {

namespace {

// The largest transport-protocol message: 255 packets of 7 bytes.
constexpr std::int32_t kMaxTransportBytes = 1785;
// The column is captured by value, so the returned condition stays usable after this call ends.
std::function<bool(const RowCells&)> blank(std::size_t column) {
    return [column](const RowCells& row) { return isBlank(row[column]); };
}

TableDescription makeReceiveTable() {
    using namespace receive_column;
    // This is a separate object, so the changes below do not reach the description it is taken
    // from.
    TableDescription table = receiveJ1939Table();
    table.windowName = "TFReceive_J1939_530";
    // No mapping document refers to these frames: the requests name data positions.
    table.mappingDocument = std::nullopt;
    const auto usesTransportProtocol = [](const RowCells& row) {
        return readsAs(KeywordRule::TrimmedUpperCase, row[TransportProtocol], kTicked);
    };
    const auto singleFrame = [usesTransportProtocol](const RowCells& row) {
        return !usesTransportProtocol(row);
    };
    // The assignment drops the rules that came with the source table. The transport protocol tick
    // then picks one of two pairs of start and count checks, so a row is measured against 8 bytes
    // or against 1785, not both.
    table.rules = {
        failsWhen(blank(DataPage), 88, DataPage),
        outsideRange(PGN, 0, 65535, 89),
        // Its text names 255; the bound is the last address a device may claim.
        outsideRange(SourceAddress, 0, 239, 90),
        // An empty start byte is the frame's first byte, empty bytes the whole frame.
        onlyWhen(singleFrame, outsideRange(StartByte, 0, 7, 326, 0)),
        onlyWhen(singleFrame, failsWhen(
                                  [](const RowCells& row) {
                                      // With both cells empty the sum is 0 + 8, which fits. Start
                                      // 3 with 5 bytes also ends at 8 and passes, while 6 bytes
                                      // give 9 and fail. A start above 0 therefore needs its count
                                      // written out, as the default of 8 would overrun.
                                      const std::int64_t count = cellNumber(row, NumBytes, 8);
                                      return count < 1 || cellNumber(row, StartByte, 0) + count > 8;
                                  },
                                  327, NumBytes)),
        onlyWhen(usesTransportProtocol, outsideRange(StartByte, 0, kMaxTransportBytes, 91)),
        onlyWhen(usesTransportProtocol,
                 failsWhen(
                     [](const RowCells& row) {
                         // No defaults are passed here, unlike for a single frame. Start 1780 with
                         // 5 bytes reaches 1785 and passes, and 6 bytes fail. The 64-bit count
                         // makes the sum 64 bits wide too, so large entries cannot overflow it.
                         const std::int64_t count = cellNumber(row, NumBytes);
                         return count < 1 ||
                                cellNumber(row, StartByte) + count > kMaxTransportBytes;
                     },
                     92, NumBytes)),
    };
    return table;
}

}  // namespace

const TableDescription& masterReceiveJ1939Table() {
    // Built on the first call; the returned reference stays valid until the program ends.
    static const TableDescription table = makeReceiveTable();
    return table;
}

TableDescription masterTransmitJ1939Table(const EditorParts& parts) {
    using namespace master_transmit_column;
    namespace attribute = master_transmit_frame;
    const bool defaultValuesShown = parts.defaultValuesShown;
    TableDescription table;
    table.windowName = "TFTransmit_J1939_530";
    table.document = DocumentId::J1939Transmit;
    table.captionRow = 93;
    table.descriptionRow = 94;
    table.okRow = 103;
    table.cancelRow = 104;
    table.deleteRowRow = 105;
    table.deleteQuestionRow = 106;
    table.errorPrefixRow = 107;
    table.numberHeaderRow = 95;
    // The order must match master_transmit_column, since the rules index the cells by it. The
    // default data column stays in the list even when it is not shown, which keeps Mnemonic at the
    // same index for both variants.
    table.columns = {
        {96, CellEditor::Text, {}, attribute::Priority, 65, kIdentityCyan},
        {97, CellEditor::List, {"0", "1"}, attribute::DataPage, 65, kIdentityCyan},
        {98, CellEditor::Text, {}, attribute::Pgn, 75, kIdentityCyan},
        {99, CellEditor::Text, {}, attribute::SourceAddress, 95, kIdentityCyan},
        {329, CellEditor::Text, {}, attribute::NumByte, 65, kDataYellow},
        {330, CellEditor::CheckBox, {}, attribute::Request, 60, kActionGreen},
        {331, CellEditor::CheckBox, {}, attribute::DataChange, 75, kActionGreen},
        {332, CellEditor::CheckBox, {}, attribute::OnTimer, 65, kActionGreen},
        {333, CellEditor::Text, {}, attribute::SendTimer, 70, kActionGreen},
        {819,
         CellEditor::Text,
         {},
         attribute::DefaultValues,
         180,
         kDataYellow,
         "",
         std::nullopt,
         !defaultValuesShown},
        {102, CellEditor::Text, {}, attribute::Mnemonic, 140, kFreeWhite},
    };
    table.keyColumn = PGN;
    // The difference, 954 - 774 = 180, is the width of the default data column.
    table.clientWidth = defaultValuesShown ? 954 : 774;
    table.clientHeight = 337;
    table.rules = {
        outsideRange(Priority, 0, 7, 108),
        failsWhen(blank(DataPage), 109, DataPage),
        outsideRange(PGN, 0, 65535, 110),
        outsideRange(SourceAddress, 0, 239, 111),
        outsideRange(NumByte, 1, kMaxTransportBytes, 328),
        onlyWhen(
            [](const RowCells& row) {
                // The send time is checked only while the timer box is ticked, so a row sent by
                // other conditions may leave it unset.
                return readsAs(KeywordRule::UpperCase, row[OnTimer], kTicked);
            },
            outsideRange(SendTimer, 1, 65535, 113)),
    };
    // The checks are added only along with the visible column, so a user is not refused over a
    // cell that cannot be seen.
    if (defaultValuesShown) {
        const auto result = [](const RowCells& row) {
            // Default data is optional: an empty cell passes without being compared with the
            // frame's byte count.
            if (isBlank(row[DefaultValues])) return DefaultValuesCheck::Result::Accepted;
            return Check_Default_Values(trimmed(row[DefaultValues]), cellNumber(row, NumByte))
                .result;
        };
        // One check has two ways to fail, and each needs its own message, so two rules run the
        // same function and look for different results.
        table.rules.push_back(failsWhen(
            [result](const RowCells& row) {
                return result(row) == DefaultValuesCheck::Result::BadValue;
            },
            820, DefaultValues));
        table.rules.push_back(failsWhen(
            [result](const RowCells& row) {
                return result(row) == DefaultValuesCheck::Result::WrongCount;
            },
            821, DefaultValues));
    }
    return table;
}

}  // namespace weaver
