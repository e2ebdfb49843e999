#include "configurator/editors/master_frame_tables.h"

#include <map>
#include <stdexcept>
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
constexpr int kMasterVariants[] = {2, 5};

[[noreturn]] void refuseVariant(int variant) {
    throw std::invalid_argument("product variant " + std::to_string(variant) +
                                " has no Modbus master frame tables");
}

const char* versionComment(int variant) {
    if (variant == 2) return "SW_VERSION = 1.201";
    if (variant == 5) return "SW_VERSION = 1.300";
    refuseVariant(variant);
}

std::function<bool(const RowCells&)> blank(std::size_t column) {
    return [column](const RowCells& row) { return isBlank(row[column]); };
}

TableDescription makeReceiveTable(int variant) {
    using namespace receive_column;
    TableDescription table = receiveJ1939Table();
    table.windowName = "TFReceive_J1939_530";
    table.comment = versionComment(variant);
    // No mapping document refers to these frames: the requests name data positions.
    table.mappingDocument = std::nullopt;
    const auto usesTransportProtocol = [](const RowCells& row) {
        return readsAs(KeywordRule::TrimmedUpperCase, row[TransportProtocol], kTicked);
    };
    const auto singleFrame = [usesTransportProtocol](const RowCells& row) {
        return !usesTransportProtocol(row);
    };
    table.rules = {
        failsWhen(blank(DataPage), 88, DataPage),
        outsideRange(PGN, 0, 65535, 89),
        // Its text names 255; the bound is the last address a device may claim.
        outsideRange(SourceAddress, 0, 239, 90),
        // An empty start byte is the frame's first byte, empty bytes the whole frame.
        onlyWhen(singleFrame, outsideRange(StartByte, 0, 7, 326, 0)),
        onlyWhen(singleFrame, failsWhen(
                                  [](const RowCells& row) {
                                      const std::int64_t count = cellNumber(row, NumBytes, 8);
                                      return count < 1 || cellNumber(row, StartByte, 0) + count > 8;
                                  },
                                  327, NumBytes)),
        onlyWhen(usesTransportProtocol, outsideRange(StartByte, 0, kMaxTransportBytes, 91)),
        onlyWhen(usesTransportProtocol,
                 failsWhen(
                     [](const RowCells& row) {
                         const std::int64_t count = cellNumber(row, NumBytes);
                         return count < 1 ||
                                cellNumber(row, StartByte) + count > kMaxTransportBytes;
                     },
                     92, NumBytes)),
    };
    return table;
}

TableDescription makeTransmitTable(int variant) {
    using namespace master_transmit_column;
    namespace attribute = master_transmit_frame;
    const bool defaultValuesShown = variant == 5;
    TableDescription table;
    table.windowName = "TFTransmit_J1939_530";
    table.document = DocumentId::J1939Transmit;
    table.comment = versionComment(variant);
    table.captionRow = 93;
    table.descriptionRow = 94;
    table.okRow = 103;
    table.cancelRow = 104;
    table.deleteRowRow = 105;
    table.deleteQuestionRow = 106;
    table.errorPrefixRow = 107;
    table.numberHeaderRow = 95;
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
                return readsAs(KeywordRule::UpperCase, row[OnTimer], kTicked);
            },
            outsideRange(SendTimer, 1, 65535, 113)),
    };
    if (defaultValuesShown) {
        const auto result = [](const RowCells& row) {
            if (isBlank(row[DefaultValues])) return DefaultValuesCheck::Result::Accepted;
            return Check_Default_Values(trimmed(row[DefaultValues]), cellNumber(row, NumByte))
                .result;
        };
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

template <TableDescription (*Make)(int)>
const TableDescription& describedFor(int variant) {
    static const std::map<int, TableDescription> tables = [] {
        std::map<int, TableDescription> byVariant;
        for (int v : kMasterVariants) byVariant.emplace(v, Make(v));
        return byVariant;
    }();
    const auto table = tables.find(variant);
    if (table == tables.end()) refuseVariant(variant);
    return table->second;
}

}  // namespace

bool hasMasterFrameTables(int variant) {
    return variant == 2 || variant == 5;
}

const TableDescription& masterReceiveJ1939Table(int variant) {
    return describedFor<makeReceiveTable>(variant);
}

const TableDescription& masterTransmitJ1939Table(int variant) {
    return describedFor<makeTransmitTable>(variant);
}

}  // namespace weaver
