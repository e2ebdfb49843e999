/*
 * Ties each point of a request to positions in the J1939 data area and returns the result as map
 * text. edit() stores the request, loads the frames and fills the table before the modal loop
 * starts; on acceptance rows() reads the cells back for mapText. The choices live in the cell
 * texts alone, so the lists, the import button and the double click all work on the table.
 * registerType_ decides whether the last column holds a position or a bit, so it must be set
 * before rows, delegates and captions are made.
 */
#include "configurator/editors/point_map_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/integer_text.h"
#include "configurator/documents/point_map.h"
#include "configurator/editors/serial_request_tables.h"
#include "configurator/shell/window_style.h"

namespace weaver {

namespace {

// Text numbers in the order Set_Lang fills lRequest_: slave, address, type, number of points.
constexpr std::size_t kRequestLabels[4] = {576, 577, 578, 579};

// A cell chosen from kNoPosition and the numbers 1 to `last`.
class PositionDelegate : public QStyledItemDelegate {
public:
    // With kNoPosition at index 0, the number n sits at index n.
    PositionDelegate(std::int32_t last, QObject* parent) : QStyledItemDelegate(parent) {
        items_ << kNoPosition;
        for (std::int32_t n = 1; n <= last; ++n) items_ << QString::number(n);
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override {
        auto* list = new QComboBox(parent);
        list->addItems(items_);
        return list;
    }
    // A text that is not in the list, such as "9" in a bit column, gives index -1, which is raised
    // to 0 and so shows kNoPosition.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        static_cast<QComboBox*>(editor)->setCurrentIndex(
            std::max<qsizetype>(items_.indexOf(index.data().toString()), 0));
    }
    // The entry's text is stored, not its index, because rows() and selectFrameOfCell read the
    // cells as text.
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        model->setData(index, static_cast<QComboBox*>(editor)->currentText());
    }

private:
    QStringList items_;
};

}  // namespace

TFConf_Regs_560::TFConf_Regs_560(ConfiguratorState& state, QWidget* parent)
    : QDialog(parent), state_(state) {
    setObjectName("TFConf_Regs_560");
    applyWindowStyle(this);
    auto* title = new QWidget(this);
    title->setFixedHeight(69);
    lSwDesc_ = addTitleStrip(title, qt(state.identity.productCode)).L_SW_Desc;

    auto* request = new QWidget(this);
    auto* requestLayout = new QGridLayout(request);
    const char* names[4] = {"L_SlaveID", "L_Address", "L_Type", "L_NumPoint"};
    for (int i = 0; i < 4; ++i) {
        lRequest_[i] = new QLabel(request);
        lRequest_[i]->setObjectName(names[i]);
        // Two labels per line: index 2, the type, lands in row 1, column 0.
        requestLayout->addWidget(lRequest_[i], i / 2, i % 2);
    }

    sgRegs_ = new QTableWidget(0, 3, this);
    sgRegs_->setObjectName("sgRegs");
    sgRegs_->verticalHeader()->hide();
    sgRegs_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    sgRegs_->verticalHeader()->setDefaultSectionSize(21);
    sgRegs_->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double click chooses the cell's frame and byte below; the lists open on a second click.
    sgRegs_->setEditTriggers(QAbstractItemView::SelectedClicked |
                             QAbstractItemView::EditKeyPressed);
    // Set_Lang writes through these header items, and a table has none until they are set.
    for (int c = 0; c < 3; ++c) sgRegs_->setHorizontalHeaderItem(c, new QTableWidgetItem);

    auto* choice = new QWidget(this);
    auto* choiceLayout = new QGridLayout(choice);
    lFrame_ = new QLabel(choice);
    lByte_ = new QLabel(choice);
    cbFrame_ = new QComboBox(choice);
    cbFrame_->setObjectName("CB_Frame");
    cbByte_ = new QComboBox(choice);
    cbByte_->setObjectName("CB_Byte");
    btnImport_ = new QPushButton(choice);
    btnImport_->setObjectName("Btn_Import");
    choiceLayout->addWidget(lFrame_, 0, 0);
    choiceLayout->addWidget(cbFrame_, 1, 0);
    choiceLayout->addWidget(lByte_, 0, 1);
    choiceLayout->addWidget(cbByte_, 1, 1);
    choiceLayout->addWidget(btnImport_, 1, 2);
    choiceLayout->setColumnStretch(0, 1);

    auto* buttons = new QWidget(this);
    auto* buttonLayout = new QHBoxLayout(buttons);
    btnOk_ = new QPushButton(buttons);
    btnOk_->setObjectName("Btn_OK");
    btnCancel_ = new QPushButton(buttons);
    btnCancel_->setObjectName("Btn_Cancel");
    // Push buttons in a QDialog are auto-default, so Enter pressed while working in the table
    // could otherwise click one of them.
    for (QPushButton* button : {btnImport_, btnOk_, btnCancel_}) button->setAutoDefault(false);
    buttonLayout->addWidget(btnOk_);
    buttonLayout->addWidget(btnCancel_);
    buttonLayout->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(title);
    layout->addWidget(request);
    layout->addWidget(sgRegs_, 1);
    layout->addWidget(choice);
    layout->addWidget(buttons);

    // This also fires when code changes the index, and showRequest and selectFrameOfCell rely on
    // that to have the byte list refilled.
    connect(cbFrame_, &QComboBox::currentIndexChanged, this, &TFConf_Regs_560::chooseFrame);
    connect(btnImport_, &QPushButton::clicked, this, &TFConf_Regs_560::Btn_ImportClick);
    connect(sgRegs_, &QTableWidget::cellDoubleClicked, this, &TFConf_Regs_560::selectFrameOfCell);
    connect(btnOk_, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
    resize(520, 480);
    // Must come last, as it writes to nearly every widget made above. The request is still empty
    // here, so showRequest calls it again.
    Set_Lang();
}

// The frames must be loaded before showRequest, which lists them. A request without points gives
// an empty text on OK, which differs from the nullopt of Cancel.
std::optional<std::string> TFConf_Regs_560::edit(const PointRequest& request) {
    request_ = request;
    registerType_ = isRegisterType(request.type);
    frames_ = mapFrames(state_.files().projectDir, request.readRequest);
    showRequest();
    if (exec() != QDialog::Accepted) return std::nullopt;
    return mapText(rows());
}

void TFConf_Regs_560::showRequest() {
    const std::vector<PointCells> cells = pointCells(request_.map, request_.nPoint, registerType_);
    sgRegs_->setRowCount(static_cast<int>(cells.size()));
    // The rows are numbered by the slave's addresses, from the request's on.
    const std::int32_t first = IntegerTextOr(request_.address, 0);
    for (std::size_t r = 0; r < cells.size(); ++r) {
        const int row = static_cast<int>(r);
        // For the address "100" the rows read 100, 101, 102; an address that is no number counts
        // from 0.
        auto* number = new QTableWidgetItem(QString::number(first + row));
        // Without the editable flag the address cannot be changed in the table.
        number->setFlags(Qt::ItemIsEnabled);
        sgRegs_->setItem(row, 0, number);
        sgRegs_->setItem(row, 1, new QTableWidgetItem(qt(cells[r].first)));
        sgRegs_->setItem(row, 2, new QTableWidgetItem(qt(cells[r].second)));
    }
    for (int c = 1; c <= 2; ++c) {
        const bool bit = c == 2 && !registerType_;
        // The view does not own its delegates, so the one from an earlier showing is deleted here;
        // on the first showing the pointer is null and nothing happens. A new one is needed
        // because the range of column 2 depends on the request's type.
        delete sgRegs_->itemDelegateForColumn(c);
        sgRegs_->setItemDelegateForColumn(
            c, new PositionDelegate(bit ? 8 : kMaxPointPosition, sgRegs_));
    }
    // frames_ already holds the new request's frames, so each index change caused by refilling the
    // list lets chooseFrame read the right ones.
    cbFrame_->clear();
    for (const MapFrame& frame : frames_) cbFrame_->addItem(qt(frame.description));
    cbFrame_->setCurrentIndex(frames_.empty() ? -1 : 0);
    // Starting on the first point's first cell lets an import work without a click in the table.
    if (!cells.empty()) sgRegs_->setCurrentCell(0, 1);
    Set_Lang();
}

// Fills the byte list so that index i stands for byte i + 1. With no frame chosen, or a frame
// without bytes, the list stays empty and Btn_ImportClick does nothing.
void TFConf_Regs_560::chooseFrame(int frame) {
    cbByte_->clear();
    if (frame < 0 || static_cast<std::size_t>(frame) >= frames_.size()) return;
    for (std::int32_t byte = 1; byte <= frames_[static_cast<std::size_t>(frame)].bytes; ++byte) {
        cbByte_->addItem(QString::number(byte));
    }
}

void TFConf_Regs_560::Btn_ImportClick() {
    const int frame = cbFrame_->currentIndex();
    const int row = sgRegs_->currentRow();
    const int column = sgRegs_->currentColumn();
    // The bit of a status point is no data position.
    if (frame < 0 || cbByte_->currentIndex() < 0 || row < 0 || column < 1 ||
        (column == 2 && !registerType_)) {
        return;
    }
    // The list index counts from 0 and dataPosition from 1: index 2 in a frame whose offset is 8
    // gives byte 3 and position 11.
    const std::int32_t position =
        dataPosition(frames_[static_cast<std::size_t>(frame)], cbByte_->currentIndex() + 1);
    sgRegs_->item(row, column)->setText(QString::number(position));
}

// The reverse of the import: position 11 with two frames of 8 bytes chooses the second frame and
// its byte 3. Cells holding kNoPosition, or a position outside the frames, leave both lists as
// they are.
void TFConf_Regs_560::selectFrameOfCell(int row, int column) {
    if (column < 1 || (column == 2 && !registerType_)) return;
    const auto position = IntegerText(fromQt(sgRegs_->item(row, column)->text()));
    if (!position) return;
    if (const std::optional<FrameByte> found = frameByteOf(frames_, *position)) {
        // The frame must be set first, since changing it makes chooseFrame refill the byte list
        // and would discard a byte chosen earlier.
        cbFrame_->setCurrentIndex(static_cast<int>(found->frame));
        cbByte_->setCurrentIndex(found->byte - 1);
    }
}

// Takes every row in table order, unset ones included, because a group's place in the map text
// tells which point it belongs to. showRequest puts an item in each cell, so item() is not null
// here.
std::vector<PointCells> TFConf_Regs_560::rows() const {
    std::vector<PointCells> cells;
    cells.reserve(static_cast<std::size_t>(sgRegs_->rowCount()));
    for (int r = 0; r < sgRegs_->rowCount(); ++r) {
        cells.push_back({fromQt(sgRegs_->item(r, 1)->text()), fromQt(sgRegs_->item(r, 2)->text())});
    }
    return cells;
}

// Runs from the constructor and from each showRequest, because the captions depend on
// registerType_ as well as on the language.
void TFConf_Regs_560::Set_Lang() {
    setWindowTitle(langText(state_, registerType_ ? 572 : 573));
    lSwDesc_->setText(langText(state_, registerType_ ? 574 : 575));
    // The captions differ in length, so the label is fitted to its new text.
    lSwDesc_->adjustSize();
    const std::string values[4] = {request_.slaveId, request_.address, request_.type,
                                   std::to_string(request_.nPoint)};
    for (int i = 0; i < 4; ++i) {
        lRequest_[i]->setText(langText(state_, kRequestLabels[i]) + " : " + qt(values[i]));
    }
    sgRegs_->horizontalHeaderItem(0)->setText(langText(state_, registerType_ ? 580 : 581));
    sgRegs_->horizontalHeaderItem(1)->setText(langText(state_, registerType_ ? 582 : 584));
    sgRegs_->horizontalHeaderItem(2)->setText(langText(state_, registerType_ ? 583 : 585));
    lFrame_->setText(langText(state_, 586));
    lByte_->setText(langText(state_, 587));
    btnImport_->setText(langText(state_, 588));
    btnOk_->setText(langText(state_, 589));
    btnCancel_->setText(langText(state_, 590));
}

}  // namespace weaver
