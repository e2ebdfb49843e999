/*
 * Describes the grid of guarded CANopen nodes as data, with its texts, columns, size and range
 * rules, built once on the first call and shared from then on.
 */
#include "configurator/editors/node_guard_table.h"

#include "configurator/documents/canopen_documents.h"
#include "configurator/editors/table_rules.h"

namespace weaver {

namespace {

constexpr int kGuardedNodes = 32;
constexpr std::int32_t kMaxNodeId = 127;
constexpr std::int32_t kMaxGuardTime = 65535;
constexpr std::int32_t kMaxLifeTimeFactor = 255;

TableDescription makeTable() {
    using namespace node_guard_column;
    namespace attribute = canopen_node_guard;
    // Two sets of the same names meet here: plain NodeId is a column index from node_guard_column,
    // attribute::NodeId the name used in the document.
    TableDescription table;
    table.windowName = "TFDefine_NodeGuard";
    table.document = DocumentId::CanopenNodeGuard;
    table.rootElement = attribute::Root;
    table.captionRow = 403;
    table.descriptionRow = 404;
    table.okRow = 417;
    table.cancelRow = 418;
    // The window has neither Delete Row nor Insert Row.
    table.deleteRowRow = 0;
    table.deleteQuestionRow = 0;
    table.errorPrefixRow = 419;
    table.numberHeaderRow = 406;
    // A row missing a value shows that cell empty, as a row never filled does.
    table.columns = {
        {407, CellEditor::Text, {}, attribute::NodeId, 90, kIdentityCyan, ""},
        {408, CellEditor::Text, {}, attribute::GuardTime, 110, kActionGreen, ""},
        {409, CellEditor::Text, {}, attribute::LifeTimeFactor, 110, kActionGreen, ""},
        {410, CellEditor::Text, {}, attribute::Mnemonic, 190, kFreeWhite, ""},
    };
    // The key and the rules name columns by index, so the column list has to keep the order of the
    // node_guard_column enum.
    table.keyColumn = NodeId;
    table.rowCount = kGuardedNodes;
    table.clientWidth = 635;
    table.clientHeight = 495;
    table.rules = {
        outsideRange(NodeId, 1, kMaxNodeId, 420),
        outsideRange(GuardTime, 1, kMaxGuardTime, 421),
        outsideRange(LifeTimeFactor, 1, kMaxLifeTimeFactor, 422),
    };
    return table;
}

}  // namespace

const TableDescription& nodeGuardTable() {
    // A function-local static is initialised on first use, also when threads race for it, and the
    // returned reference stays valid until program exit.
    static const TableDescription table = makeTable();
    return table;
}

}  // namespace weaver
