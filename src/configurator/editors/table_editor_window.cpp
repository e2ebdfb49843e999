/*
 * Builds a dialog around a grid from a table description and runs its cycle of loading, editing
 * and saving. A showing reads the document into the grid and keeps a copy, which closing without
 * OK compares with the grid to see whether edits would be lost. OK checks the rules, asks about
 * each kind of loss, and only then writes the table and, if one refers to it, the renumbered
 * mapping. The loss question and the attributes not shown are remembered from the load until that
 * save.
 */
#include "configurator/editors/table_editor_window.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "common/xml_document.h"
#include "configurator/editors/discard_question.h"
#include "configurator/editors/table_grid.h"
#include "configurator/shell/window_style.h"

namespace weaver {

namespace {
constexpr int kTitleHeight = 69;
constexpr int kButtonStripHeight = 40;
}  // namespace

// The button strip must exist before addStripButton, which parents the buttons to it, and Set_Lang
// comes after all widgets because it sets their texts. The document is not read here but at the
// showing.
TableEditorWindow::TableEditorWindow(const TableDescription& table, ConfiguratorState& state,
                                     Prompter& prompter, QWidget* parent)
    : QDialog(parent), table_(table), state_(state), prompter_(prompter), shown_(table) {
    setObjectName(qt(table.windowName));
    applyWindowStyle(this);

    auto* title = new QWidget(this);
    title->setObjectName("P_Title");
    title->setFixedHeight(kTitleHeight);
    lSwDesc_ = addTitleStrip(title, qt(state.identity.productCode)).L_SW_Desc;

    sga_ = new TableGrid(table_, prompter, this);

    auto* buttons = new QWidget(this);
    buttons->setObjectName("P_Button");
    buttons->setFixedHeight(kButtonStripHeight);
    buttonStrip_ = buttons;
    btnOk_ = addStripButton("Btn_OK");
    btnCancel_ = addStripButton("Btn_Cancel");
    btnDelRow_ = addStripButton("Btn_DelRow");
    if (table.insertRowRow) btnInsRow_ = addStripButton("Btn_InsRow");

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(title);
    layout->addWidget(sga_, 1);
    layout->addWidget(buttons);

    connect(btnOk_, &QPushButton::clicked, this, &TableEditorWindow::Btn_OKClick);
    connect(btnCancel_, &QPushButton::clicked, this, &TableEditorWindow::reject);
    connect(btnDelRow_, &QPushButton::clicked, this, &TableEditorWindow::Btn_DelRowClick);
    if (btnInsRow_) {
        connect(btnInsRow_, &QPushButton::clicked, this, &TableEditorWindow::Btn_InsRowClick);
    }
    Set_Lang();
    // The described width is a minimum; a grid that needs more room widens the window.
    resize(std::max(table.clientWidth, sga_->fullWidth()), table.clientHeight);
}

TableEditorWindow::~TableEditorWindow() = default;

QPushButton* TableEditorWindow::addStripButton(const char* name) {
    auto* button = new QPushButton(buttonStrip_);
    button->setObjectName(name);
    // Buttons are placed by hand, 110 wide with a gap of 8: left edges at 16, 134, 252 and 370.
    // The top of 6 and height of 28 centre them in the strip's 40 pixels.
    button->setGeometry(nextButtonLeft_, 6, 110, 28);
    nextButtonLeft_ += 118;
    // Enter belongs to the grid: no button may take it.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

void TableEditorWindow::Set_Lang() {
    setWindowTitle(langText(state_, table_.captionRow));
    lSwDesc_->setText(langText(state_, table_.descriptionRow));
    lSwDesc_->adjustSize();
    sga_->setHeaders(state_.lang);
    btnOk_->setText(langText(state_, table_.okRow));
    btnCancel_->setText(langText(state_, table_.cancelRow));
    btnDelRow_->setText(langText(state_, table_.deleteRowRow));
    // The button exists only when insertRowRow is set, so this test also guards the dereference.
    if (btnInsRow_) btnInsRow_->setText(langText(state_, *table_.insertRowRow));
}

void TableEditorWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Loading then would overwrite the user's edits.
    if (!event->spontaneous()) loadDocument();
}

void TableEditorWindow::loadDocument() {
    // The description is remade before the load because the load passes the columns' list items to
    // their transforms. The grid's list editors are installed again to follow the new items.
    if (table_.forProject) {
        table_ = table_.forProject(state_.files().projectDir);
        sga_->installListEditors();
    }
    const TableLoad load = loadTable(table_, state_.files().document(table_.document));
    sga_->load(load.content, load.storedRows);
    shown_ = load.content;
    sga_->clearSelection();
    sga_->setCurrentCell(0, 1);
    sga_->scrollToTop();
    sga_->setFocus();
    lossQuestion_ = load.lossQuestion;
    otherAttributes_ = load.otherAttributes;
    if (!load.error.empty()) prompter_.error(this, qt(load.error));
    if (!load.notice.empty()) prompter_.information(this, qt(load.notice));
}

void TableEditorWindow::Btn_OKClick() {
    const TableContent content = sga_->content();
    // The first fault stops the save and the grid goes to the cell to correct, so the questions
    // below are asked only about a table that passes its rules.
    if (const std::optional<TableFault> fault = firstFault(table_, content, state_.lang)) {
        prompter_.error(this, qt(fault->message));
        sga_->showCell(fault->row, fault->column);
        return;
    }
    if (const std::string question = droppedRowsQuestion(table_, content, state_.lang);
        !question.empty() && !prompter_.confirm(this, qt(question))) {
        return;
    }
    if (!lossQuestion_.empty() && !prompter_.confirm(this, qt(lossQuestion_))) return;
    const std::vector<std::size_t> savedRows = tableRows(table_, content);
    // Tells for each stored row which saved row now holds it, if any. Both the mapping and the
    // carried attributes are renumbered from this one list, so they agree.
    const std::vector<std::optional<std::size_t>> newNumbers =
        sga_->origins().newNumbers(savedRows);
    // The mapping names frames by position: it follows the rows that moved, in the same save.
    std::optional<RenumberedMapping> mapping;
    if (table_.mappingDocument) {
        const std::filesystem::path mappingPath = state_.files().document(*table_.mappingDocument);
        mapping = renumberMapping(mappingPath, newNumbers, state_.record.versionComment());
        // Asked before anything is written, like the questions above, so a refusal leaves both
        // documents as they were.
        if (mapping && mapping->removedRegisters > 0 &&
            !prompter_.confirm(this, qt(std::to_string(mapping->removedRegisters) +
                                        " registers of \"" + mappingPath.filename().string() +
                                        "\" belong to frames that are no longer in the table; "
                                        "saving removes them. Save anyway?"))) {
            return;
        }
    }
    pugi::xml_document document;
    buildTableDocument(table_, content, document, state_.record.versionComment(),
                       carriedAttributes(otherAttributes_, newNumbers, savedRows.size()));
    // A failed write leaves the window open with its edits, and the mapping is not touched.
    if (!save(document, state_.files().document(table_.document))) return;
    if (mapping && mapping->changed &&
        !save(mapping->document, state_.files().document(*table_.mappingDocument))) {
        return;
    }
    lossQuestion_.clear();
    // Closes through accept, so the question about discarding edits in reject is not asked after a
    // save.
    accept();
}

bool TableEditorWindow::save(const pugi::xml_document& document,
                             const std::filesystem::path& path) {
    const std::string failure = saveXmlFile(document, path);
    if (failure.empty()) return true;
    prompter_.error(this, qt("Could not save \"" + path.filename().string() + "\": " + failure));
    return false;
}

void TableEditorWindow::reject() {
    // Done before the comparison, so that a cell still being edited counts as a change.
    sga_->commitEditor();
    if (mayDiscardChanges(sga_->content() != shown_, state_, prompter_, this)) QDialog::reject();
}

void TableEditorWindow::Btn_DelRowClick() {
    const std::size_t row = sga_->currentDataRow();
    // Rows are counted from 0 in the code but from 1 in the question: data row 4 is asked about as
    // 5.
    std::string question = state_.text(table_.deleteQuestionRow) + std::to_string(row + 1);
    if (table_.deleteQuestionEndRow) question += state_.text(*table_.deleteQuestionEndRow);
    if (!prompter_.confirm(this, qt(question))) return;
    sga_->deleteRow(row);
}

void TableEditorWindow::Btn_InsRowClick() {
    sga_->insertRow(sga_->currentDataRow());
}

}  // namespace weaver
