#include "configurator/editors/mapping_editor_window.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QStyledItemDelegate>

#include "common/xml_document.h"
#include "configurator/documents/keyword_rule.h"
#include "configurator/editors/discard_question.h"
#include "configurator/editors/table_description.h"
#include "configurator/shell/window_style.h"
#include "configurator/variants/variant_registry.h"

namespace weaver {

namespace {

QColor colour(CellColour c) {
    return QColor(c.red, c.green, c.blue);
}

void setBackground(QWidget* widget, CellColour c) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, colour(c));
    palette.setColor(QPalette::Button, colour(c));
    widget->setPalette(palette);
}

// Draws an item's tab-separated parts at the next tab stop, as a list box with tab stops does.
// Tab stops count in quarters of the font's average character width, as list boxes count them,
// so the items line up under the column header label in any font.
class TabStopDelegate : public QStyledItemDelegate {
public:
    TabStopDelegate(int tabStop, QObject* parent)
        : QStyledItemDelegate(parent), tabStop_(tabStop) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QStringList parts = item.text.split('\t');
        item.text.clear();
        const QWidget* widget = option.widget;
        widget->style()->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
        painter->save();
        painter->setPen(item.palette.color(
            option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        const QFontMetrics metrics(item.font);
        const int stop = std::max(1, tabStop_ * metrics.averageCharWidth() / 4);
        int x = 0;
        for (const QString& part : parts) {
            const QRect area = option.rect.adjusted(x + 3, 0, 0, 0);
            painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter, part);
            x = (x + metrics.horizontalAdvance(part)) / stop * stop + stop;
        }
        painter->restore();
    }

private:
    int tabStop_;
};

QComboBox* addGreenList(QWidget* window, const char* name, int top) {
    auto* list = new QComboBox(window);
    list->setObjectName(name);
    list->setGeometry(407, top, 210, 22);
    list->setMaxVisibleItems(9);
    // Styles that open a list as a menu show every item however many there are; as a list it
    // keeps to nine lines and scrolls.
    list->setStyleSheet("QComboBox { combobox-popup: 0; }");
    setBackground(list, kActionGreen);
    return list;
}

void fillList(QComboBox* list, const std::vector<std::string>& items) {
    list->clear();
    for (const std::string& item : items) list->addItem(qt(item));
    list->setCurrentIndex(0);
}

// Selects `position`, or nothing when the list has no such item: a byte that the selected frame
// does not have is never shown as another byte.
void selectPosition(QComboBox* list, int position) {
    list->setCurrentIndex(position >= 0 && position < list->count() ? position : -1);
}

}  // namespace

MappingEditorWindow::MappingEditorWindow(const MappingDescription& description,
                                         ConfiguratorState& state, Prompter& prompter,
                                         QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      description_(description),
      state_(state),
      prompter_(prompter),
      mapping_(description) {
    setObjectName(qt(description.windowName));
    applyWindowStyle(this);
    setFixedSize(629, 496);
    lSwDesc_ = addTitleStrip(this, qt(state.identity.productCode)).L_SW_Desc;
    const MappingTexts& texts = description.texts;

    addLabel("L_List_Frames", texts.frameListLabel, 8, 74);
    addLabel("L_Frames_Header", texts.frameListHeader, 8, 90);
    frames_ = new QListWidget(this);
    frames_->setObjectName("LB_J1939_Frames");
    frames_->setGeometry(8, 108, 201, 342);
    frames_->setItemDelegate(new TabStopDelegate(description.frameListTabStop, frames_));
    // The items are drawn at their tab stops, not as their raw text is measured.
    frames_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    addLabel("L_List_Regs", texts.registerListLabel, 215, 74);
    addLabel("L_Regs_Relative", texts.registerListLabel2, 215, 90);
    registers_ = new QListWidget(this);
    registers_->setObjectName("LB_Modbus_Regs");
    registers_->setGeometry(215, 108, 178, 342);
    setBackground(registers_, kIdentityCyan);

    QLabel* greenTitle = addLabel("L_Create_Modify", texts.greenTitle, 407, 74);
    QFont bold = greenTitle->font();
    bold.setBold(true);
    greenTitle->setFont(bold);
    addLabel("L_Index", texts.indexLabel, 407, 90);
    index_ = new QLineEdit(this);
    index_->setObjectName("E_Index_Modbus");
    index_->setGeometry(407, 108, 210, 22);
    setBackground(index_, kActionGreen);
    addLabel("L_High_1", texts.highLabel, 407, 149);
    addLabel("L_High_2", texts.highLabel2, 407, 165);
    highByte_ = addGreenList(this, "CB_Byte_High_Part", 183);
    addLabel("L_Low_1", texts.lowLabel, 407, 224);
    addLabel("L_Low_2", texts.lowLabel2, 407, 240);
    lowByte_ = addGreenList(this, "CB_Byte_Low_Part", 258);
    if (description.hasSendOnWrite) {
        addLabel("L_Send_on_Write", texts.sendOnWriteLabel, 407, 295);
        sendOnWrite_ = addGreenList(this, "CB_SendJ1939_OnModWrite", 314);
    }

    QPushButton* create = addButton("Btn_Create", texts.create, {407, 351, 102, 28});
    QPushButton* modify = addButton("Btn_Modify", texts.modify, {515, 351, 102, 28});
    QPushButton* remove = addButton("Btn_Delete", texts.remove, {407, 385, 102, 28});
    QPushButton* copy = addButton("Btn_Copy", texts.copy, {407, 419, 102, 28});
    QPushButton* paste = addButton("Btn_Paste", texts.paste, {515, 419, 102, 28});
    QPushButton* ok = addButton("Btn_OK", texts.ok, {16, 462, 110, 28});
    QPushButton* cancel = addButton("Btn_Cancel", texts.cancel, {134, 462, 110, 28});

    connect(frames_, &QListWidget::currentRowChanged, this, &MappingEditorWindow::frameClicked);
    connect(frames_, &QListWidget::itemClicked, this, &MappingEditorWindow::frameClicked);
    // A frame that is current but not selected (the list entered with the keyboard) is no
    // frame: the register list, the byte lists, Create and Modify follow the selection only.
    connect(frames_, &QListWidget::itemSelectionChanged, this, &MappingEditorWindow::frameClicked);
    connect(registers_, &QListWidget::currentRowChanged, this,
            &MappingEditorWindow::registerClicked);
    connect(registers_, &QListWidget::itemClicked, this, &MappingEditorWindow::registerClicked);
    connect(create, &QPushButton::clicked, this, &MappingEditorWindow::Add_Mod_Reg);
    connect(modify, &QPushButton::clicked, this, &MappingEditorWindow::Modify_Mod_Reg);
    connect(remove, &QPushButton::clicked, this, &MappingEditorWindow::Delete_Mod_Reg);
    connect(copy, &QPushButton::clicked, this, &MappingEditorWindow::Copy_Mod_Reg);
    connect(paste, &QPushButton::clicked, this, &MappingEditorWindow::Paste_Mod_Reg);
    connect(ok, &QPushButton::clicked, this, &MappingEditorWindow::Btn_OKClick);
    connect(cancel, &QPushButton::clicked, this, &MappingEditorWindow::reject);
    Set_Lang();
    Aggiorna_Lista_Byte();
}

QLabel* MappingEditorWindow::addLabel(const char* name, std::size_t row, int left, int top) {
    auto* label = new QLabel(this);
    label->setObjectName(name);
    label->move(left, top);
    labels_.emplace_back(label, row);
    return label;
}

QPushButton* MappingEditorWindow::addButton(const char* name, std::size_t row, QRect geometry) {
    auto* button = new QPushButton(this);
    button->setObjectName(name);
    button->setGeometry(geometry);
    button->setAutoDefault(false);
    buttons_.emplace_back(button, row);
    return button;
}

void MappingEditorWindow::Set_Lang() {
    const MappingTexts& texts = description_.texts;
    setWindowTitle(langText(state_, texts.caption));
    lSwDesc_->setText(langText(state_, texts.description));
    lSwDesc_->adjustSize();
    for (auto& [label, row] : labels_) {
        label->setText(langText(state_, row));
        label->adjustSize();
    }
    for (auto& [button, row] : buttons_) button->setText(langText(state_, row));
    if (sendOnWrite_) {
        fillList(sendOnWrite_, {state_.text(texts.sendFalse), state_.text(texts.sendTrue)});
    }
}

void MappingEditorWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    const std::string error = mapping_.load(state_.files());
    changed_ = false;
    Aggiorna_Lista_Frame();
    Aggiorna_Lista_ModReg();
    Aggiorna_Green_Fields();
    Aggiorna_Lista_Byte();
    if (!error.empty()) prompter_.error(this, qt(error));
    if (!mapping_.notice().empty()) prompter_.information(this, qt(mapping_.notice()));
}

void MappingEditorWindow::Aggiorna_Lista_Frame() {
    const QSignalBlocker blocker(frames_);
    frames_->clear();
    for (const TJ1939_Frame& frame : mapping_.frames()) {
        QStringList fields;
        for (const std::string& field : frame.fields) fields << qt(field);
        frames_->addItem(fields.join('\t'));
    }
    frames_->setCurrentRow(-1);
}

void MappingEditorWindow::Aggiorna_Lista_ModReg() {
    const QSignalBlocker blocker(registers_);
    registers_->clear();
    const int frame = selectedRow(frames_);
    if (frame >= 0) {
        for (const TMod_Reg& definition :
             mapping_.frames()[static_cast<std::size_t>(frame)].Lista_Mod_Reg) {
            registers_->addItem(qt(registerItemText(definition, description_.texts, state_.lang)));
        }
    }
    registers_->setCurrentRow(-1);
}

void MappingEditorWindow::Aggiorna_Green_Fields() {
    const int frame = selectedRow(frames_);
    const int reg = selectedRow(registers_);
    if (frame >= 0 && reg >= 0) {
        showInGreenFields(mapping_.frames()[static_cast<std::size_t>(frame)]
                              .Lista_Mod_Reg[static_cast<std::size_t>(reg)]);
    } else {
        index_->clear();
    }
}

void MappingEditorWindow::Aggiorna_Lista_Byte() {
    const int frame = selectedRow(frames_);
    const int bytes = frame >= 0 ? mapping_.frames()[static_cast<std::size_t>(frame)].Num_Byte : 0;
    const std::vector<std::string> items = byteListItems(bytes, description_.texts, state_.lang);
    fillList(highByte_, items);
    fillList(lowByte_, items);
}

void MappingEditorWindow::frameClicked() {
    Aggiorna_Lista_ModReg();
    Aggiorna_Green_Fields();
    Aggiorna_Lista_Byte();
    if (sendOnWrite_) sendOnWrite_->setCurrentIndex(0);
}

void MappingEditorWindow::registerClicked() {
    if (selectedRow(registers_) >= 0) Aggiorna_Green_Fields();
}

void MappingEditorWindow::showInGreenFields(const TMod_Reg& definition) {
    index_->setText(qt(definition.Ind_Mod));
    selectPosition(highByte_, definition.HiPart);
    selectPosition(lowByte_, definition.LoPart);
    if (sendOnWrite_) selectPosition(sendOnWrite_, definition.Write);
}

TMod_Reg MappingEditorWindow::greenFields() const {
    return {fromQt(index_->text()), highByte_->currentIndex(), lowByte_->currentIndex(),
            sendOnWrite_ && sendOnWrite_->currentIndex() == 1 ? 1 : 0};
}

bool MappingEditorWindow::report(MappingVerdict verdict) {
    const MappingTexts& texts = description_.texts;
    switch (verdict) {
        case MappingVerdict::Stored: return true;
        case MappingVerdict::NoSelection: return false;
        case MappingVerdict::IndexOutOfRange:
            prompter_.error(this, langText(state_, texts.indexOutOfRange));
            return false;
        case MappingVerdict::IndexInUse:
            prompter_.error(this, langText(state_, texts.indexInUse));
            return false;
        case MappingVerdict::IndexInSettings:
            prompter_.error(
                this, qt("Error!! Index of Modbus Register is already used by the "
                         "communication settings as \"" +
                         settingLabel(mapping_.settingUsing(fromQt(index_->text()))) + "\"."));
            return false;
        case MappingVerdict::HighByteNotInFrame:
            prompter_.error(this, qt("Error!! " + state_.text(texts.highLabel) + " " +
                                     state_.text(texts.highLabel2)));
            return false;
        case MappingVerdict::LowByteNotInFrame:
            prompter_.error(this, qt("Error!! " + state_.text(texts.lowLabel) + " " +
                                     state_.text(texts.lowLabel2)));
            return false;
    }
    return false;
}

std::string MappingEditorWindow::settingLabel(
    const std::optional<CommunicationRegister>& setting) const {
    if (!setting) return {};
    // The label the "Set Communication" window shows beside the field; the element name where
    // the form has no such field.
    if (const std::optional<ParGenForm> form = parGenForm(state_.variant)) {
        for (const ParGenField* field : form->fields()) {
            if (field->node == setting->element && field->label.row >= 0) {
                return trimmed(state_.text(static_cast<std::size_t>(field->label.row)));
            }
        }
    }
    return setting->element;
}

int MappingEditorWindow::selectedRow(QListWidget* list) {
    const QListWidgetItem* item = list->currentItem();
    return item && item->isSelected() ? list->currentRow() : -1;
}

void MappingEditorWindow::Add_Mod_Reg() {
    if (selectedRow(frames_) < 0) {
        prompter_.error(this, "Select the frame of the register in the list of frames first.");
        return;
    }
    if (report(mapping_.add(selectedRow(frames_), greenFields()))) {
        changed_ = true;
        Aggiorna_Lista_ModReg();
    }
}

void MappingEditorWindow::Modify_Mod_Reg() {
    if (selectedRow(frames_) < 0 || selectedRow(registers_) < 0) {
        prompter_.error(this, "Select the register to modify in the list of registers first.");
        return;
    }
    if (report(mapping_.modify(selectedRow(frames_), selectedRow(registers_), greenFields()))) {
        changed_ = true;
        Aggiorna_Lista_ModReg();
    }
}

void MappingEditorWindow::Delete_Mod_Reg() {
    if (selectedRow(frames_) < 0 || selectedRow(registers_) < 0) return;
    mapping_.remove(selectedRow(frames_), selectedRow(registers_));
    changed_ = true;
    Aggiorna_Lista_ModReg();
}

void MappingEditorWindow::reject() {
    if (mayDiscardChanges(changed_, state_, prompter_, this)) QDialog::reject();
}

void MappingEditorWindow::Copy_Mod_Reg() {
    mapping_.copy(selectedRow(frames_), selectedRow(registers_));
}

void MappingEditorWindow::Paste_Mod_Reg() {
    showInGreenFields(mapping_.clipboard());
}

void MappingEditorWindow::Btn_OKClick() {
    if (!mapping_.lossQuestion().empty() && !prompter_.confirm(this, qt(mapping_.lossQuestion()))) {
        return;
    }
    if (const std::string invalid = mapping_.registersNotInFrame(); !invalid.empty()) {
        // Yes removes them; No keeps them as they are stored.
        if (prompter_.confirm(this, qt("These registers name bytes that their frame does not "
                                       "have: " +
                                       invalid + ". Remove them? (No keeps them as they are.)"))) {
            mapping_.removeRegistersNotInFrame();
        }
    }
    pugi::xml_document document;
    mapping_.buildDocument(document);
    const std::filesystem::path path = state_.files().document(description_.mappingDocument);
    if (const std::string failure = saveXmlFile(document, path); !failure.empty()) {
        prompter_.error(this,
                        qt("Could not save \"" + path.filename().string() + "\": " + failure));
        return;
    }
    accept();
}

}  // namespace weaver
