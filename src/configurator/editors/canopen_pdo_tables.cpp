#include "configurator/editors/canopen_pdo_tables.h"

#include <algorithm>

#include "common/integer_text.h"
#include "common/xml_document.h"
#include "configurator/documents/canopen_documents.h"
#include "configurator/editors/table_rules.h"

namespace weaver {

namespace {

constexpr std::size_t kRowCount = 10;
constexpr std::int32_t kMaxCobId = 0x7FF;
constexpr std::int32_t kMaxSendTimer = 1000000;
// A PDO carries at most 8 bytes, so its last byte is at most byte 8.
constexpr std::int32_t kLastByteLimit = 9;

enum class Direction { Transmit, Receive };

// The LangStrings rows of one direction's table.
struct Texts {
    std::size_t caption;  // then the description
    std::size_t numberHeader;
    std::size_t cobIdHeader;  // then Dimension, Start Byte and J1939 Frame
    std::size_t ok;           // then Cancel, Delete Row, Insert Row, the error prefix and the
                              // messages in the order of the rules
    std::size_t deleteQuestion;
};
constexpr Texts kTransmitTexts{500, 502, 503, 511, 521};
constexpr Texts kReceiveTexts{433, 435, 436, 441, 450};

// Which J1939 frames a PDO of the direction refers to: the converter fills a transmit PDO from a
// received frame and sends a transmitted frame from a received PDO.
DocumentId frameDocument(Direction direction) {
    return direction == Direction::Transmit ? DocumentId::J1939Receive : DocumentId::J1939Transmit;
}

// The cell shows the frame's list item, the document keeps its number; a row without a frame
// keeps no number at all.
CellTransform frameByNumber() {
    return {
        [](const std::string& stored, const std::vector<std::string>& items) -> std::string {
            const std::int32_t n = IntegerTextOr(stored, 0);
            if (n < 1 || static_cast<std::size_t>(n) > items.size()) return {};
            return items[static_cast<std::size_t>(n) - 1];
        },
        [](const std::string& cell) -> std::optional<std::string> {
            const std::int32_t n = chosenFrame(cell);
            if (n <= 0) return std::nullopt;
            return std::to_string(n);
        },
    };
}

TableDescription makeTable(Direction direction, std::vector<std::string> frames) {
    const bool transmit = direction == Direction::Transmit;
    const Texts& texts = transmit ? kTransmitTexts : kReceiveTexts;
    namespace attribute = canopen_pdo;
    TableDescription table;
    table.windowName = transmit ? "TFDefine_TPDO" : "TFDefine_RPDO";
    table.document = transmit ? DocumentId::CanopenTpdo : DocumentId::CanopenRpdo;
    table.rootElement = transmit ? attribute::TransmitRoot : attribute::ReceiveRoot;
    table.captionRow = texts.caption;
    table.descriptionRow = texts.caption + 1;
    table.okRow = texts.ok;
    table.cancelRow = texts.ok + 1;
    table.deleteRowRow = texts.ok + 2;
    table.insertRowRow = texts.ok + 3;
    table.deleteQuestionRow = texts.deleteQuestion;
    table.errorPrefixRow = texts.ok + 4;
    table.numberHeaderRow = texts.numberHeader;

    std::size_t header = texts.cobIdHeader;
    table.columns = {
        {header++, CellEditor::Text, {}, attribute::CobId, transmit ? 60 : 80, kIdentityCyan},
        {header++, CellEditor::Text, {}, attribute::Dimension, transmit ? 65 : 80, kDataYellow},
        {header++, CellEditor::Text, {}, attribute::StartByte, transmit ? 65 : 80, kDataYellow},
        // Rows saved without a frame lack the attribute: they read back with an empty cell.
        {header++, CellEditor::List, std::move(frames), attribute::Frame, transmit ? 110 : 150,
         kDataAreaPink, "", std::nullopt, false, frameByNumber()},
    };
    if (transmit) {
        table.columns.push_back(
            {header++, CellEditor::CheckBox, {}, attribute::DataChange, 75, kActionGreen});
        // Documents written before the converter could send on CAN lack "OnCAN".
        table.columns.push_back(
            {571, CellEditor::CheckBox, {}, attribute::OnCan, 55, kActionGreen, "N"});
        table.columns.push_back(
            {header++, CellEditor::CheckBox, {}, attribute::OnTimer, 60, kActionGreen});
        table.columns.push_back(
            {header++, CellEditor::Text, {}, attribute::SendTimer, 65, kActionGreen});
    }
    table.columns.push_back(
        {header, CellEditor::Text, {}, attribute::Mnemonic, transmit ? 80 : 230, kFreeWhite});
    // The column numbers are the same in both directions up to the frame.
    using namespace tpdo_column;
    table.keyColumn = CobId;
    table.rowCount = kRowCount;
    table.clientWidth = 700;
    table.clientHeight = 337;

    std::size_t message = table.errorPrefixRow;
    table.rules = {
        outsideRange(CobId, 0, kMaxCobId, ++message),
        outsideRange(Dimension, 1, 8, ++message),
        outsideRange(StartByte, 1, 8, ++message),
        failsWhen(
            [](const RowCells& row) {
                return cellNumber(row, Dimension) + cellNumber(row, StartByte) > kLastByteLimit;
            },
            ++message, StartByte),
    };
    if (transmit) {
        table.rules.push_back(
            onlyWhen(ticked(OnTimer), outsideRange(SendTimer, 1, kMaxSendTimer, ++message)));
    }
    // A PDO without a frame could be saved but neither compiled nor read back as the row it was.
    table.rules.push_back(withFixedTexts(
        failsWhen([](const RowCells& row) { return chosenFrame(row[Frame]) <= 0; }, 0, Frame),
        "Error in row ", "!! No J1939 Frame is chosen"));
    return table;
}

TableDescription followingTheFrames(Direction direction, std::vector<std::string> frames) {
    TableDescription table = makeTable(direction, std::move(frames));
    table.forProject = [direction](const std::filesystem::path& projectDir) {
        return followingTheFrames(
            direction, j1939FrameItems(documentPath(projectDir, frameDocument(direction))));
    };
    return table;
}

}  // namespace

std::vector<std::string> j1939FrameItems(const std::filesystem::path& frameDocument) {
    const LoadedXml loaded = loadXmlFile(frameDocument);
    std::vector<std::string> items;
    if (!loaded.ok()) return items;
    // Both frame documents name the PGN and the source address alike.
    for (const pugi::xml_node row : documentRows(loaded.document)) {
        items.push_back(std::to_string(items.size() + 1) + ";" +
                        row.attribute(gateway_receive_frame::Pgn).value() + ";" +
                        row.attribute(gateway_receive_frame::SourceAddress).value() + ";");
    }
    return items;
}

std::int32_t chosenFrame(std::string_view cell) {
    return std::max(IntegerTextOr(cell.substr(0, cell.find(';')), 0), 0);
}

const TableDescription& transmitPdoTable() {
    static const TableDescription table = followingTheFrames(Direction::Transmit, {});
    return table;
}

const TableDescription& receivePdoTable() {
    static const TableDescription table = followingTheFrames(Direction::Receive, {});
    return table;
}

}  // namespace weaver
