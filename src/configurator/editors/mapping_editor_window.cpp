/*
 * Runs a dialog that edits the definitions belonging to frames: the user picks a frame, then one
 * of its definitions, changes the values in the green fields and applies them with Create or
 * Modify. The description supplies the fields, texts and layout, so one class serves several
 * mappings. Changes go to mapping_ at once, the document is saved on OK, and changed_ tells Cancel
 * whether there is something to ask about. The Aggiorna methods rebuild the controls from mapping_
 * and the selections; they run from the frame list downward, because the later ones read the
 * selection that the earlier ones leave.
 */
#include "configurator/editors/mapping_editor_window.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <algorithm>

#include "common/xml_document.h"
#include "configurator/editors/discard_question.h"
#include "configurator/editors/mapping_refusal.h"
#include "configurator/editors/table_description.h"
#include "configurator/shell/window_style.h"

namespace weaver {

namespace {

QColor colour(CellColour c) {
    return QColor(c.red, c.green, c.blue);
}

void setBackground(QWidget* widget, CellColour c) {
    QPalette palette = widget->palette();
    // Both roles are set because the edits and lists paint their background from Base, while a
    // combo box may use Button, depending on the style.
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
        // With its text emptied, the item is drawn by the style as background, selection and focus
        // alone; the parts are then painted over it by hand.
        item.text.clear();
        const QWidget* widget = option.widget;
        widget->style()->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
        painter->save();
        painter->setPen(item.palette.color(
            option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        const QFontMetrics metrics(item.font);
        // A tab stop of 20 with an average width of 6 gives 30 pixels. The lower limit of 1 keeps
        // the division below from dividing by zero.
        const int stop = std::max(1, tabStop_ * metrics.averageCharWidth() / 4);
        int x = 0;
        for (const QString& part : parts) {
            // The margin of 3 pixels shifts the drawing but is not added to x, so it does not
            // build up from part to part.
            const QRect area = option.rect.adjusted(x + 3, 0, 0, 0);
            painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter, part);
            // Moves to the next stop after the end of the part: with stops every 30 pixels, a part
            // that ends at 42 puts the next one at 60. A part that ends exactly at 30 also moves
            // on to 60, so two parts never touch.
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
    // On an empty list this leaves nothing selected, since index 0 does not exist.
    list->setCurrentIndex(0);
}

// Selects `position`, or nothing when the list has no such item: a byte that the selected frame
// does not have is never shown as another byte.
void selectPosition(QComboBox* list, int position) {
    list->setCurrentIndex(position >= 0 && position < list->count() ? position : -1);
}

}  // namespace

MappingEditorWindow::MappingEditorWindow(const MappingDescription& description,
                                         std::unique_ptr<DefinitionEditing> mapping,
                                         ConfiguratorState& state, Prompter& prompter,
                                         QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      description_(description),
      state_(state),
      prompter_(prompter),
      mapping_(std::move(mapping)) {
    setObjectName(qt(description.windowName));
    applyWindowStyle(this);
    const MappingWindowLayout& layout = description.layout;
    setFixedSize(629, layout.height);
    lSwDesc_ = addTitleStrip(this, qt(state.identity.productCode)).L_SW_Desc;
    const MappingTexts& texts = description.texts;

    addLabel("L_List_Frames", texts.frameListLabel, 8, 74);
    addLabel("L_Frames_Header", texts.frameListHeader, 8, 90);
    frames_ = new QListWidget(this);
    frames_->setObjectName("LB_J1939_Frames");
    frames_->setGeometry(8, 108, 201, layout.listHeight);
    frames_->setItemDelegate(new TabStopDelegate(description.frameListTabStop, frames_));
    // The items are drawn at their tab stops, not as their raw text is measured.
    frames_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    addLabel("L_List_Regs", texts.definitionListLabel, 215, 74);
    addLabel("L_Regs_Relative", texts.definitionListLabel2, 215, 90);
    registers_ = new QListWidget(this);
    registers_->setObjectName(layout.definitionListName);
    registers_->setGeometry(215, 108, 178, layout.listHeight);
    setBackground(registers_, kIdentityCyan);

    QLabel* greenTitle = addLabel("L_Create_Modify", texts.greenTitle, 407, 74);
    QFont bold = greenTitle->font();
    bold.setBold(true);
    greenTitle->setFont(bold);
    for (const GreenField& field : description.greenFields) {
        for (const GreenLabel& label : field.labels)
            addLabel(label.name, label.row, 407, label.top);
        QLineEdit* edit = nullptr;
        QComboBox* list = nullptr;
        if (field.kind == GreenFieldKind::Text) {
            edit = new QLineEdit(this);
            edit->setObjectName(field.controlName);
            edit->setGeometry(407, field.top, 210, 22);
            setBackground(edit, kActionGreen);
        } else {
            list = addGreenList(this, field.controlName, field.top);
            // The other lists are filled at the end of the constructor: choices with translated
            // items by Set_Lang, byte lists by Aggiorna_Lista_Byte.
            if (field.kind == GreenFieldKind::Choice && field.itemRows.empty()) {
                fillList(list, field.items);
            }
        }
        // Both vectors get one entry per green field, one of them null, so that the index of a
        // field finds its control in either. Skipping the null entry would shift all later fields.
        edits_.push_back(edit);
        lists_.push_back(list);
    }
    // This has to follow the loop, because choiceField is an index into the finished lists_.
    if (const std::optional<ByteEnabling>& enabling = description.byteEnabling) {
        connect(lists_.at(enabling->choiceField), &QComboBox::currentIndexChanged, this,
                &MappingEditorWindow::enableBytes);
    }

    const int top = layout.buttonsTop;
    QPushButton* create = addButton("Btn_Create", texts.create, {407, top, 102, 28});
    QPushButton* modify = addButton("Btn_Modify", texts.modify, {515, top, 102, 28});
    QPushButton* remove = addButton("Btn_Delete", texts.remove, {407, top + 34, 102, 28});
    QPushButton* copy = addButton("Btn_Copy", texts.copy, {407, top + 68, 102, 28});
    QPushButton* paste = addButton("Btn_Paste", texts.paste, {515, top + 68, 102, 28});
    QPushButton* ok = addButton("Btn_OK", texts.ok, {16, layout.height - 34, 110, 28});
    QPushButton* cancel = addButton("Btn_Cancel", texts.cancel, {134, layout.height - 34, 110, 28});

    // One click can reach frameClicked through more than one of these signals. It rebuilds
    // everything from the selection, so running it again gives the same result. The click signal
    // is needed as well, because clicking the row that is already current does not change the
    // current row.
    connect(frames_, &QListWidget::currentRowChanged, this, &MappingEditorWindow::frameClicked);
    connect(frames_, &QListWidget::itemClicked, this, &MappingEditorWindow::frameClicked);
    // A frame that is current but not selected (the list entered with the keyboard) is no
    // frame: the definition list, the byte lists, Create and Modify follow the selection only.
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
    // QDialog also calls reject for the Escape key and the window's close button, so all three
    // ways out pass the question about unsaved changes.
    connect(cancel, &QPushButton::clicked, this, &MappingEditorWindow::reject);
    // The texts come first because they fill the translated choice lists, and the byte lists are
    // then enabled according to the choice that is selected.
    Set_Lang();
    Aggiorna_Lista_Byte();
}

QLabel* MappingEditorWindow::addLabel(const char* name, std::size_t row, int left, int top) {
    auto* label = new QLabel(this);
    label->setObjectName(name);
    label->move(left, top);
    // The label is still empty here. Set_Lang later gives it the text of this row, so a label
    // created without this entry would stay blank.
    labels_.emplace_back(label, row);
    return label;
}

QPushButton* MappingEditorWindow::addButton(const char* name, std::size_t row, QRect geometry) {
    auto* button = new QPushButton(this);
    button->setObjectName(name);
    button->setGeometry(geometry);
    // Push buttons in a dialog are auto-default, so Enter in one of the edits would otherwise
    // press a button.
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
        // Labels are placed by position alone, so their size has to follow the new text or a
        // longer translation would be cut off.
        label->adjustSize();
    }
    for (auto& [button, row] : buttons_) button->setText(langText(state_, row));
    for (std::size_t f = 0; f < description_.greenFields.size(); ++f) {
        const GreenField& field = description_.greenFields[f];
        // Choices with fixed items were filled in the constructor and do not depend on the
        // language.
        if (field.kind != GreenFieldKind::Choice || field.itemRows.empty()) continue;
        std::vector<std::string> items;
        for (std::size_t row : field.itemRows) items.push_back(state_.text(row));
        // Refilling puts the choice back to its first item, so a language change does not keep
        // what was selected in these lists.
        fillList(lists_[f], items);
    }
}

void MappingEditorWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The window system sends spontaneous show events, for example when a minimized window is
    // restored. Loading again at that point would throw away the user's edits.
    if (event->spontaneous()) return;
    const std::string error = mapping_->load(state_.files());
    changed_ = false;
    Aggiorna_Lista_Frame();
    Aggiorna_Lista_ModReg();
    Aggiorna_Green_Fields();
    Aggiorna_Lista_Byte();
    // The messages come after the lists are filled, so the window behind them already shows what
    // was loaded.
    if (!error.empty()) prompter_.error(this, qt(error));
    if (!mapping_->notice().empty()) prompter_.information(this, qt(mapping_->notice()));
}

void MappingEditorWindow::Aggiorna_Lista_Frame() {
    // Clearing and refilling would otherwise emit selection signals and run frameClicked on a
    // half-built list. The blocker also silences the final reset, which is why callers refresh the
    // dependent controls themselves.
    const QSignalBlocker blocker(frames_);
    frames_->clear();
    for (std::size_t f = 0; f < mapping_->frameCount(); ++f) {
        QStringList fields;
        for (const std::string& field : mapping_->frameTexts(f)) fields << qt(field);
        frames_->addItem(fields.join('\t'));
    }
    frames_->setCurrentRow(-1);
}

void MappingEditorWindow::Aggiorna_Lista_ModReg() {
    // With the signals blocked, rebuilding does not reach registerClicked. The green fields
    // therefore keep their values after Create, Modify or Delete and can serve for the next
    // definition.
    const QSignalBlocker blocker(registers_);
    registers_->clear();
    const int frame = selectedRow(frames_);
    if (frame >= 0) {
        const auto f = static_cast<std::size_t>(frame);
        for (std::size_t d = 0; d < mapping_->definitionCount(f); ++d) {
            registers_->addItem(
                qt(definitionItemText(mapping_->definitionValues(f, d), description_.listItem,
                                      description_.texts, state_.lang)));
        }
    }
    // No definition is selected after a rebuild, so Modify and Delete need a new selection before
    // they act again.
    registers_->setCurrentRow(-1);
}

void MappingEditorWindow::Aggiorna_Green_Fields() {
    const int frame = selectedRow(frames_);
    const int definition = selectedRow(registers_);
    if (frame >= 0 && definition >= 0) {
        showInGreenFields(mapping_->definitionValues(static_cast<std::size_t>(frame),
                                                     static_cast<std::size_t>(definition)));
    } else {
        // Just the edits are emptied here. The byte lists are refilled by Aggiorna_Lista_Byte, and
        // frameClicked resets the choices.
        for (QLineEdit* edit : edits_) {
            if (edit) edit->clear();
        }
    }
}

void MappingEditorWindow::Aggiorna_Lista_Byte() {
    const int frame = selectedRow(frames_);
    // Without a selected frame the byte lists are built for 0 bytes.
    const int bytes = frame >= 0 ? mapping_->byteCount(static_cast<std::size_t>(frame)) : 0;
    const std::vector<std::string> items = byteListItems(bytes, description_.texts, state_.lang);
    for (std::size_t f = 0; f < description_.greenFields.size(); ++f) {
        if (description_.greenFields[f].kind == GreenFieldKind::FrameByte) {
            fillList(lists_[f], items);
        }
    }
    // Refilling changes the selected items but not which lists are enabled, so the choice is
    // applied again.
    enableBytes();
}

void MappingEditorWindow::enableBytes() {
    const std::optional<ByteEnabling>& enabling = description_.byteEnabling;
    if (!enabling) return;
    const std::size_t enabled =
        enabledByteCount(*enabling, lists_.at(enabling->choiceField)->currentIndex());
    for (std::size_t b = 0; b < enabling->byteFields.size(); ++b) {
        QComboBox* list = lists_.at(enabling->byteFields[b]);
        // The first `enabled` byte lists are usable, counted in the order of byteFields: with 2 of
        // 4, positions 0 and 1 are enabled. The others are disabled and set back to their first
        // item, so a byte from an earlier choice is not stored with this one.
        list->setEnabled(b < enabled);
        if (b >= enabled) list->setCurrentIndex(0);
    }
}

void MappingEditorWindow::frameClicked() {
    // This goes first because it deselects the definition; Aggiorna_Green_Fields then finds none
    // and empties the edits.
    Aggiorna_Lista_ModReg();
    Aggiorna_Green_Fields();
    Aggiorna_Lista_Byte();
    for (std::size_t f = 0; f < description_.greenFields.size(); ++f) {
        if (description_.greenFields[f].kind == GreenFieldKind::Choice) {
            lists_[f]->setCurrentIndex(0);
        }
    }
}

void MappingEditorWindow::registerClicked() {
    // Without a selected definition the green fields stay as they are, so values being typed are
    // not wiped.
    if (selectedRow(registers_) >= 0) Aggiorna_Green_Fields();
}

void MappingEditorWindow::showInGreenFields(const GreenValues& values) {
    for (std::size_t f = 0; f < description_.greenFields.size(); ++f) {
        const GreenField& field = description_.greenFields[f];
        if (field.kind == GreenFieldKind::Text) {
            // A slot counts within its own kind: texts and numbers are separate arrays, so a text
            // field and a list may both have slot 0. A slot that the values lack throws
            // std::out_of_range.
            edits_[f]->setText(qt(values.texts.at(field.slot)));
        } else {
            selectPosition(lists_[f], values.numbers.at(field.slot));
        }
    }
    // Selecting the choice may already have run enableBytes, but byte lists later in the loop
    // receive their value even when disabled. This last run sets those back.
    enableBytes();
}

GreenValues MappingEditorWindow::greenFields() const {
    GreenValues values;
    for (std::size_t f = 0; f < description_.greenFields.size(); ++f) {
        const GreenField& field = description_.greenFields[f];
        if (field.kind == GreenFieldKind::Text) {
            // The fields need not come in slot order, so the array grows as far as each slot
            // requires: slot 2 arriving first makes three entries, and the first two are filled
            // when their fields come.
            if (values.texts.size() <= field.slot) values.texts.resize(field.slot + 1);
            values.texts[field.slot] = fromQt(edits_[f]->text());
        } else {
            if (values.numbers.size() <= field.slot) values.numbers.resize(field.slot + 1);
            // A choice that shows nothing stores its first item; a byte list that shows nothing
            // is refused as naming no byte of the frame.
            const int position = lists_[f]->currentIndex();
            values.numbers[field.slot] =
                field.kind == GreenFieldKind::Choice ? std::max(position, 0) : position;
        }
    }
    return values;
}

bool MappingEditorWindow::report(DefinitionVerdict verdict) {
    if (verdict.kind == DefinitionVerdict::Stored) return true;
    std::optional<CommunicationRegister> setting;
    if (verdict.kind == DefinitionVerdict::KeyInSettings) {
        // The refused key is read from the green fields, which still show what the user tried to
        // store, to find the setting that already uses it.
        setting = mapping_->settingUsing(greenFields().texts.at(description_.keySlots.at(0)));
    }
    const std::string message =
        refusalMessage(description_, verdict, state_.record, setting, state_.lang);
    // A refusal without a message stays silent but still returns false, so the caller changes
    // nothing on screen.
    if (!message.empty()) prompter_.error(this, qt(message));
    return false;
}

int MappingEditorWindow::selectedRow(QListWidget* list) {
    const QListWidgetItem* item = list->currentItem();
    // An item can be current without being selected, for instance after entering the list by
    // keyboard, so the current row alone is not enough. The result -1 also covers a list with no
    // current item.
    return item && item->isSelected() ? list->currentRow() : -1;
}

void MappingEditorWindow::Add_Mod_Reg() {
    if (selectedRow(frames_) < 0) {
        prompter_.error(this, qt(std::string("Select the frame of the ") +
                                 description_.definitionName + " in the list of frames first."));
        return;
    }
    // The list is rebuilt and the change noted after an accepted definition alone; a refused one
    // leaves both untouched, so Cancel does not ask about it.
    if (report(mapping_->addValues(selectedRow(frames_), greenFields()))) {
        changed_ = true;
        Aggiorna_Lista_ModReg();
    }
}

void MappingEditorWindow::Modify_Mod_Reg() {
    if (selectedRow(frames_) < 0 || selectedRow(registers_) < 0) {
        prompter_.error(
            this, qt(std::string("Select the ") + description_.definitionName +
                     " to modify in the list of " + description_.definitionsName + " first."));
        return;
    }
    if (report(
            mapping_->modifyValues(selectedRow(frames_), selectedRow(registers_), greenFields()))) {
        changed_ = true;
        Aggiorna_Lista_ModReg();
    }
}

void MappingEditorWindow::Delete_Mod_Reg() {
    // Unlike Create and Modify, this ignores a missing selection without a message.
    if (selectedRow(frames_) < 0 || selectedRow(registers_) < 0) return;
    mapping_->removeDefinition(selectedRow(frames_), selectedRow(registers_));
    changed_ = true;
    Aggiorna_Lista_ModReg();
}

void MappingEditorWindow::reject() {
    // The qualified call closes the dialog; an unqualified one would enter this override again.
    if (mayDiscardChanges(changed_, state_, prompter_, this)) QDialog::reject();
}

void MappingEditorWindow::Copy_Mod_Reg() {
    mapping_->copyDefinition(selectedRow(frames_), selectedRow(registers_));
}

void MappingEditorWindow::Paste_Mod_Reg() {
    // Pasting fills the green fields and stores nothing, so changed_ stays as it is until Create
    // or Modify succeeds. A byte that the selected frame lacks appears as an empty list.
    showInGreenFields(mapping_->clipboardValues());
}

void MappingEditorWindow::Btn_OKClick() {
    // Declining this question stops OK before anything is altered or written, and the window stays
    // open.
    if (!mapping_->lossQuestion().empty() &&
        !prompter_.confirm(this, qt(mapping_->lossQuestion()))) {
        return;
    }
    // Either answer to this question goes on to saving. The removal has to come before
    // buildDocument, or the removed definitions would still be written.
    if (const std::string invalid = mapping_->definitionsNotInFrame(); !invalid.empty()) {
        // Yes removes them; No keeps them as they are stored.
        if (prompter_.confirm(this, qt(std::string("These ") + description_.definitionsName +
                                       " name bytes that their frame does not have: " + invalid +
                                       ". Remove them? (No keeps them as they are.)"))) {
            mapping_->removeDefinitionsNotInFrame();
        }
    }
    pugi::xml_document document;
    mapping_->buildDocument(document, state_.record.versionComment());
    const std::filesystem::path path = state_.files().document(description_.mappingDocument);
    // After a failed save the dialog stays open and changed_ keeps its value, so the user can try
    // again and Cancel still asks about unsaved changes.
    if (const std::string failure = saveXmlFile(document, path); !failure.empty()) {
        prompter_.error(this,
                        qt("Could not save \"" + path.filename().string() + "\": " + failure));
        return;
    }
    // Closing through accept does not pass through reject, so no question about discarding appears
    // after a successful save.
    accept();
}

}  // namespace weaver
