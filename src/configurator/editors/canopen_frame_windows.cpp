/*
 * Runs the dialogs that edit five J1939 frames, in one case together with a grid of guarded nodes.
 * The base window loads the frames at each showing, and on OK checks everything, saves the
 * additional values, then the frames, and closes. A derived window joins in through the
 * loadOthers, checkOthers, saveOthers and othersChanged hooks, and its constructor has to place
 * the panel and call Set_Lang. Both levels keep a copy of what was last loaded, and leaving
 * without saving compares the current values with it.
 */
#include "configurator/editors/canopen_frame_windows.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "common/xml_document.h"
#include "configurator/documents/canopen_documents.h"
#include "configurator/editors/discard_question.h"
#include "configurator/editors/node_guard_table.h"
#include "configurator/editors/table_grid.h"
#include "configurator/shell/window_style.h"

namespace weaver {

namespace {
constexpr int kTitleHeight = 69;
constexpr int kButtonStripHeight = 40;
constexpr int kButtonWidth = 110;
constexpr int kButtonHeight = 28;

// The five frames of the SDO client: only the answers, which the converter sends, have a
// priority.
constexpr FramePanelLook kClientSdoLook{
    386, 381, {nullptr, "CB_Pri_Res_Read", nullptr, nullptr, "CB_Pri_Res_Write"}};
constexpr FramePanelLook kNodeGuardLook{
    412, std::nullopt, {"CB_Pri_1", "CB_Pri_2", "CB_Pri_3", "CB_Pri_4", "CB_Pri_5"}};
}  // namespace

// Builds the common parts but leaves the panel outside any layout and the texts unset. The derived
// constructor adds panel() to body() and calls Set_Lang, since a virtual call made from here would
// not reach an override.
FramePanelWindow::FramePanelWindow(const FramePanelDocument& frames, const Texts& texts,
                                   const FramePanelLook& look, ConfiguratorState& state,
                                   Prompter& prompter, QWidget* parent)
    : QDialog(parent), state_(state), prompter_(prompter), texts_(texts), frames_(frames) {
    setObjectName(frames.window);
    applyWindowStyle(this);

    auto* title = new QWidget(this);
    title->setObjectName("P_Title");
    title->setFixedHeight(kTitleHeight);
    lSwDesc_ = addTitleStrip(title, qt(state.identity.productCode)).L_SW_Desc;

    panel_ = new J1939FramePanelWidget(look, this);

    auto* buttons = new QWidget(this);
    buttons->setObjectName("P_Button");
    buttons->setFixedHeight(kButtonStripHeight);
    btnOk_ = new QPushButton(buttons);
    btnOk_->setObjectName("Btn_OK");
    btnCancel_ = new QPushButton(buttons);
    btnCancel_->setObjectName("Btn_Cancel");
    int left = 16;
    for (QPushButton* button : {btnOk_, btnCancel_}) {
        button->setGeometry(left, 6, kButtonWidth, kButtonHeight);
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a field
        // would then press one.
        button->setAutoDefault(false);
        left += kButtonWidth + 8;
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(title);
    body_ = new QVBoxLayout;
    body_->setContentsMargins(8, 0, 8, 0);
    // The body alone takes extra height; title and button strip are fixed.
    layout->addLayout(body_, 1);
    layout->addWidget(buttons);

    connect(btnOk_, &QPushButton::clicked, this, &FramePanelWindow::Btn_OKClick);
    connect(btnCancel_, &QPushButton::clicked, this, &FramePanelWindow::reject);
}

void FramePanelWindow::Set_Lang() {
    setWindowTitle(langText(state_, texts_.caption));
    lSwDesc_->setText(langText(state_, texts_.description));
    lSwDesc_->adjustSize();
    panel_->setTexts(state_);
    btnOk_->setText(langText(state_, texts_.ok));
    btnCancel_->setText(langText(state_, texts_.ok + 1));
}

void FramePanelWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimized window is
    // restored. Reloading then would throw away the edits.
    if (event->spontaneous()) return;
    loadOthers();
    const FramePanelLoad load = loadFramePanel(state_.files().document(frames_.document));
    panel_->setFrames(load.frames);
    // Read back from the panel instead of copied from `load.frames`, so that a value the panel
    // holds differently from the document does not count as an edit.
    shown_ = panel_->frames();
    if (!load.error.empty()) prompter_.error(this, qt(load.error));
}

bool FramePanelWindow::Controlla_Dati() {
    if (!checkOthers()) return false;
    const std::optional<FramePanelFault> fault =
        framePanelFault(panel_->frames(), frames_.firstFrameMessage, state_.lang);
    if (!fault) return true;
    prompter_.error(this, qt(fault->message));
    panel_->focusField(fault->frame, fault->field);
    return false;
}

// Any step that answers false leaves the window open with its edits. Both checks come before the
// first write, so a bad frame also keeps the node document from being written. accept() does not
// pass through reject(), so no discard question follows a save.
void FramePanelWindow::Btn_OKClick() {
    if (!Controlla_Dati() || !saveOthers()) return;
    pugi::xml_document document;
    buildFramePanelDocument(panel_->frames(), frames_.root, state_.record.versionComment(),
                            document);
    if (!save(document, frames_.document)) return;
    accept();
}

bool FramePanelWindow::save(const pugi::xml_document& document, DocumentId id) {
    const std::filesystem::path path = state_.files().document(id);
    // An empty result means success; otherwise it is the reason shown to the user.
    const std::string failure = saveXmlFile(document, path);
    if (failure.empty()) return true;
    prompter_.error(this, qt("Could not save \"" + path.filename().string() + "\": " + failure));
    return false;
}

void FramePanelWindow::reject() {
    // othersChanged() stands first so that it runs every time: in the node window it also commits
    // the cell being edited.
    const bool changed = othersChanged() || panel_->frames() != shown_;
    if (mayDiscardChanges(changed, state_, prompter_, this)) QDialog::reject();
}

TFDefine_Client_SDO::TFDefine_Client_SDO(ConfiguratorState& state, Prompter& prompter,
                                         QWidget* parent)
    : FramePanelWindow(kClientSdoFrames, {379, 380, 391}, kClientSdoLook, state, prompter, parent) {
    body()->addWidget(panel());
    // The stretch takes the spare height and keeps the panel at the top.
    body()->addStretch(1);
    Set_Lang();
    resize(760, 300);
}

TFDefine_NodeGuard::TFDefine_NodeGuard(ConfiguratorState& state, Prompter& prompter,
                                       QWidget* parent)
    : FramePanelWindow(kNodeGuardFrames, {403, 404, 417}, kNodeGuardLook, state, prompter, parent),
      shown_(nodeGuardTable()) {
    nodesBox_ = new QGroupBox(this);
    nodesBox_->setObjectName("GB_NodeGuard");
    sga_ = new TableGrid(nodeGuardTable(), prompter, nodesBox_);
    auto* nodes = new QVBoxLayout(nodesBox_);
    nodes->addWidget(sga_);
    framesBox_ = new QGroupBox(this);
    framesBox_->setObjectName("GB_NG_J1939_Frames");
    auto* frames = new QVBoxLayout(framesBox_);
    frames->setContentsMargins(0, 0, 0, 0);
    frames->addWidget(panel());
    // Only the grid grows with the window; the frames keep their height.
    body()->addWidget(nodesBox_, 1);
    body()->addWidget(framesBox_);
    Set_Lang();
    resize(nodeGuardTable().clientWidth, nodeGuardTable().clientHeight);
}

void TFDefine_NodeGuard::Set_Lang() {
    FramePanelWindow::Set_Lang();
    nodesBox_->setTitle(langText(state_, 405));
    framesBox_->setTitle(langText(state_, 411));
    sga_->setHeaders(state_.lang);
}

void TFDefine_NodeGuard::loadOthers() {
    const TableDescription& table = nodeGuardTable();
    const TableLoad load = loadTable(table, state_.files().document(table.document));
    sga_->load(load.content, load.storedRows);
    // This `shown_` belongs to the node grid. The base class has a private member of the same name
    // for the frames.
    shown_ = load.content;
    sga_->setCurrentCell(0, 1);
    sga_->scrollToTop();
    // Replaced at every showing, so a question from an earlier load does not linger.
    lossQuestion_ = load.lossQuestion;
    if (!load.error.empty()) prompter_.error(this, qt(load.error));
    if (!load.notice.empty()) prompter_.information(this, qt(load.notice));
}

bool TFDefine_NodeGuard::checkOthers() {
    // Takes over the text still in an open cell editor, so that it is checked too. OK always
    // passes here before saveOthers, which therefore reads the content without committing again.
    sga_->commitEditor();
    const std::optional<TableFault> fault =
        firstFault(nodeGuardTable(), sga_->content(), state_.lang);
    if (!fault) return true;
    prompter_.error(this, qt(fault->message));
    sga_->showCell(fault->row, fault->column);
    return false;
}

bool TFDefine_NodeGuard::saveOthers() {
    const TableDescription& table = nodeGuardTable();
    const TableContent content = sga_->content();
    // An empty question means there is nothing to ask. Refusing this question or the next one
    // returns before anything is written.
    if (const std::string question = droppedRowsQuestion(table, content, state_.lang);
        !question.empty() && !prompter_.confirm(this, qt(question))) {
        return false;
    }
    if (!lossQuestion_.empty() && !prompter_.confirm(this, qt(lossQuestion_))) return false;
    pugi::xml_document document;
    buildTableDocument(table, content, document, state_.record.versionComment());
    if (!save(document, table.document)) return false;
    // The file now holds what the grid shows. If saving the frames fails afterwards and the user
    // presses OK again, the question is not repeated.
    lossQuestion_.clear();
    return true;
}

bool TFDefine_NodeGuard::othersChanged() {
    // Without this, text typed into a cell that is still open would be missed and discarded
    // unasked.
    sga_->commitEditor();
    return sga_->content() != shown_;
}

}  // namespace weaver
