#include "configurator/editors/table_editor_window.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "configurator/editors/table_grid.h"
#include "configurator/shell/window_style.h"
#include "common/xml_document.h"

namespace weaver {

namespace {
constexpr int kTitleHeight = 69;
constexpr int kButtonStripHeight = 40;
}  // namespace

TableEditorWindow::TableEditorWindow(const TableDescription& table, ConfiguratorState& state,
                                     Prompter& prompter, QWidget* parent)
    : QDialog(parent), table_(table), state_(state), prompter_(prompter) {
    setObjectName(qt(table.windowName));
    applyWindowStyle(this);

    auto* title = new QWidget(this);
    title->setObjectName("P_Title");
    title->setFixedHeight(kTitleHeight);
    lSwDesc_ = addTitleStrip(title, qt(state.identity.productCode)).L_SW_Desc;

    sga_ = new TableGrid(table, this);

    auto* buttons = new QWidget(this);
    buttons->setObjectName("P_Button");
    buttons->setFixedHeight(kButtonStripHeight);
    btnOk_ = addButton(buttons, "Btn_OK", 16);
    btnCancel_ = addButton(buttons, "Btn_Cancel", 134);
    btnDelRow_ = addButton(buttons, "Btn_DelRow", 252);
    if (table.insertRowRow) btnInsRow_ = addButton(buttons, "Btn_InsRow", 370);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(title);
    layout->addWidget(sga_, 1);
    layout->addWidget(buttons);

    connect(btnOk_, &QPushButton::clicked, this, &TableEditorWindow::Btn_OKClick);
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnDelRow_, &QPushButton::clicked, this, &TableEditorWindow::Btn_DelRowClick);
    if (btnInsRow_) {
        connect(btnInsRow_, &QPushButton::clicked, this, &TableEditorWindow::Btn_InsRowClick);
    }
    Set_Lang();
    resize(std::max(table.clientWidth, sga_->fullWidth()), table.clientHeight);
}

TableEditorWindow::~TableEditorWindow() = default;

QPushButton* TableEditorWindow::addButton(QWidget* strip, const char* name, int left) {
    auto* button = new QPushButton(strip);
    button->setObjectName(name);
    button->setGeometry(left, 6, 110, 28);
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
    if (btnInsRow_) btnInsRow_->setText(langText(state_, *table_.insertRowRow));
}

void TableEditorWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) loadDocument();
}

void TableEditorWindow::loadDocument() {
    const TableLoad load = loadTable(table_, state_.files().document(table_.document));
    sga_->setContent(load.content);
    sga_->clearSelection();
    sga_->setCurrentCell(0, 1);
    sga_->scrollToTop();
    sga_->setFocus();
    lossQuestion_ = load.lossQuestion;
    if (!load.error.empty()) prompter_.error(this, qt(load.error));
    if (!load.notice.empty()) prompter_.information(this, qt(load.notice));
}

void TableEditorWindow::Btn_OKClick() {
    const TableContent content = sga_->content();
    if (const std::optional<std::string> failure = Controllo_dati(table_, content, state_.lang)) {
        prompter_.error(this, qt(*failure));
        return;
    }
    if (!lossQuestion_.empty() && !prompter_.confirm(this, qt(lossQuestion_))) return;
    pugi::xml_document document;
    buildTableDocument(table_, content, document);
    const std::filesystem::path path = state_.files().document(table_.document);
    if (const std::string failure = saveXmlFile(document, path); !failure.empty()) {
        prompter_.error(this,
                        qt("Could not save \"" + path.filename().string() + "\": " + failure));
        return;
    }
    lossQuestion_.clear();
    accept();
}

void TableEditorWindow::Btn_DelRowClick() {
    const std::size_t row = sga_->currentDataRow();
    std::string question = state_.text(table_.deleteQuestionRow) + std::to_string(row + 1);
    if (table_.deleteQuestionEndRow) question += state_.text(*table_.deleteQuestionEndRow);
    if (!prompter_.confirm(this, qt(question))) return;
    TableContent content = sga_->content();
    content.Delete_Row(row);
    sga_->setContent(content);
}

void TableEditorWindow::Btn_InsRowClick() {
    TableContent content = sga_->content();
    content.insertRow(sga_->currentDataRow());
    sga_->setContent(content);
}

}  // namespace weaver
