/*
 * Runs the communication settings window from a ParGenForm: the constructor turns its groups and
 * fields into widgets, and showing the window loads the document into them. Values travel as a
 * ParGenValues map, read from the widgets by entries() and put back by showEntries(); the layout,
 * the checks and the save start from that map. Group and Field records point into form_, so form_
 * must stay unchanged while the window lives. OK checks, asks and saves, while Cancel and Escape
 * go through reject(), which may ask about unsaved changes.
 */
#include "configurator/editors/par_gen_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>
#include <iterator>

#include "configurator/editors/discard_question.h"
#include "configurator/editors/par_gen_document.h"
#include "configurator/shell/window_style.h"

namespace weaver {

namespace {

constexpr int kGroupLeft = 8;
constexpr int kFirstGroupTop = 70;
constexpr int kGroupWidth = 296;
constexpr int kGroupGap = 6;
constexpr int kButtonsGap = 13;
constexpr int kButtonWidth = 90;
constexpr int kButtonHeight = 28;
// Leaves the same margin on both sides of the boxes: 8 + 296 + 8 = 312.
constexpr int kClientWidth = 312;
// The buttons start 13 below the last box and are 28 high, so 54 - 41 = 13 pixels stay free under
// them.
constexpr int kClientBelowLastGroup = 54;
constexpr int kToggleLeft = 280;
constexpr int kToggleTop = 10;
constexpr int kToggleSize = 11;
constexpr int kLabelHeight = 15;

// The "-" and "+" buttons of a box get the same geometry and lie on top of each other, so only one
// of them may be visible at a time.
QToolButton* toggleButton(QGroupBox* box, const QString& name, const QString& glyph) {
    auto* button = new QToolButton(box);
    button->setObjectName(name);
    button->setText(glyph);
    button->setGeometry(kToggleLeft, kToggleTop, kToggleSize, kToggleSize);
    // Keeps the button out of the Tab order and lets a click leave the focus in the field being
    // edited.
    button->setFocusPolicy(Qt::NoFocus);
    QFont font = button->font();
    font.setPointSize(7);
    font.setBold(true);
    button->setFont(font);
    return button;
}

}  // namespace

TFParGen::TFParGen(ConfiguratorState& state, Prompter& prompter, ParGenForm form, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      state_(state),
      prompter_(prompter),
      form_(std::move(form)) {
    setObjectName("TFParGen");
    applyWindowStyle(this);
    lSwDesc_ = addTitleStrip(this, qt(state.identity.productCode)).L_SW_Desc;
    groups_.reserve(form_.groups.size());
    for (const ParGenGroup& group : form_.groups) addGroup(group);

    btnOk_ = new QPushButton(this);
    btnOk_->setObjectName("Btn_OK");
    btnCancel_ = new QPushButton(this);
    btnCancel_->setObjectName("Btn_Cancel");
    for (QPushButton* button : {btnOk_, btnCancel_}) {
        // In a dialog, push buttons are auto-default unless told otherwise, and Enter in an edit
        // would then press one.
        button->setAutoDefault(false);
        button->resize(kButtonWidth, kButtonHeight);
    }
    connect(btnOk_, &QPushButton::clicked, this, &TFParGen::Btn_OKClick);
    connect(btnCancel_, &QPushButton::clicked, this, &TFParGen::Btn_CancelClick);
    for (const Group& group : groups_) {
        for (const Field& field : group.fields) {
            // A new board type can show other rows and change box heights, so this list also
            // triggers a new layout. All groups exist by now, which the handler needs because it
            // walks through them.
            if (field.list && field.form->node == form_.boardTypeNode) {
                connect(field.list, &QComboBox::currentIndexChanged, this,
                        &TFParGen::Move_GroupBoxs);
            }
        }
    }

    // The defaults go in before the layout, because the layout reads the board type back from the
    // list.
    showEntries(parGenDefaults(form_));
    Move_GroupBoxs();
    Set_Lang();
    isChange_ = false;
}

void TFParGen::addGroup(const ParGenGroup& groupForm) {
    auto* box = new QGroupBox(this);
    box->setObjectName(qt(groupForm.name));
    // The caption sits on the frame's top line, so that a collapsed box is its caption line.
    box->setStyleSheet(
        "QGroupBox { border: 1px solid #b8b4a4; border-radius: 3px; margin-top: 7px; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 8px; top: 0px; }");
    // The handlers keep the index, not an address: the local group is moved into groups_ at the
    // end, so a reference to it would dangle. The index is right because the group is appended at
    // exactly this position.
    const std::size_t index = groups_.size();
    Group group{&groupForm,
                box,
                toggleButton(box, "Btn_GB_Collapse", "-"),
                toggleButton(box, "Btn_GB_Expande", "+"),
                true,
                {}};
    // The group starts expanded, so "+" is hidden here; later setExpanded() swaps the two buttons.
    group.expand->hide();
    connect(group.collapse, &QToolButton::clicked, this,
            [this, index] { setExpanded(groups_[index], false); });
    connect(group.expand, &QToolButton::clicked, this,
            [this, index] { setExpanded(groups_[index], true); });
    for (const ParGenField& field : groupForm.fields) group.fields.push_back(addField(box, field));
    groups_.push_back(std::move(group));
}

TFParGen::Field TFParGen::addField(QGroupBox* box, const ParGenField& fieldForm) {
    Field field{&fieldForm};
    const auto markChange = [this] { isChange_ = true; };
    switch (fieldForm.kind) {
        case FieldKind::List:
            field.list = new QComboBox(box);
            field.list->setEditable(false);
            // The items are added blank so that their indexes exist for showEntries(); Set_Lang()
            // writes the texts.
            for (std::size_t i = 0; i < fieldForm.items.size(); ++i) field.list->addItem(QString());
            connect(field.list, &QComboBox::currentIndexChanged, this, markChange);
            break;
        case FieldKind::Check:
            field.check = new QCheckBox(box);
            connect(field.check, &QCheckBox::toggled, this, markChange);
            break;
        case FieldKind::Edit:
            field.edit = new QLineEdit(box);
            connect(field.edit, &QLineEdit::textChanged, this, markChange);
            if (fieldForm.octet) field.edit->installEventFilter(this);
            break;
        // A constant has no widget, so it leaves before the code that names the control and gives
        // it a label.
        case FieldKind::Constant: return field;
    }
    QWidget* control = field.control();
    control->setObjectName(qt(fieldForm.control));
    if (fieldForm.labelAt) {
        field.label = new QLabel(box);
        field.label->setObjectName(QString("L_") + qt(fieldForm.control));
        field.label->setBuddy(control);
    }
    return field;
}

// Gives null for a constant field, since none of its three pointers is set; callers have to test
// for that.
QWidget* TFParGen::Field::control() const {
    if (list) return list;
    if (check) return check;
    return edit;
}

// Row 0 is a language row as well; only a negative row selects the fixed text.
QString TFParGen::text(const UiText& text) const {
    return text.row >= 0 ? langText(state_, static_cast<std::size_t>(text.row)) : qt(text.fixed);
}

void TFParGen::Set_Lang() {
    setWindowTitle(langText(state_, 37));
    lSwDesc_->setText(langText(state_, 38));
    // The strip label has to be resized to its new text, whose length changes with the language.
    lSwDesc_->adjustSize();
    for (Group& group : groups_) {
        group.box->setTitle(text(group.form->caption));
        group.collapse->setToolTip(langText(state_, 703));
        group.expand->setToolTip(langText(state_, 704));
        for (Field& field : group.fields) {
            if (field.label) field.label->setText(text(field.form->label));
            if (field.check) field.check->setText(text(field.form->label));
            if (field.list) {
                // Relabelling keeps the selection; the next showing reloads it from the file.
                for (std::size_t i = 0; i < field.form->items.size(); ++i) {
                    field.list->setItemText(static_cast<int>(i), text(field.form->items[i]));
                }
            }
        }
    }
    btnOk_->setText(langText(state_, 55));
    btnCancel_->setText(langText(state_, 56));
}

void TFParGen::setExpanded(Group& group, bool expanded) {
    group.expanded = expanded;
    group.collapse->setVisible(expanded);
    group.expand->setVisible(!expanded);
    Move_GroupBoxs();
}

// Stacks the boxes from the top down and fits the window to them. With two collapsed boxes the
// first covers 70 to 96 and the second 102 to 128; the buttons then start at 141 and the window is
// 182 high. The board type comes from the controls, not the file, so the layout follows a choice
// that is not saved yet.
void TFParGen::Move_GroupBoxs() {
    const int boardType = boardTypeOf(form_, entries());
    int top = kFirstGroupTop;
    int bottom = kFirstGroupTop;
    for (Group& group : groups_) {
        const GroupLayout layout = layOutGroup(*group.form, boardType);
        // A collapsed box hides all its fields, not only the first row that its caption line
        // would leave half visible, so that the keyboard cannot reach a control that cannot be
        // seen.
        for (std::size_t i = 0; i < group.fields.size(); ++i) {
            placeField(group.fields[i], layout.fields[i], group.expanded && layout.fields[i].shown);
        }
        const int height = group.expanded ? layout.expandedHeight : kCollapsedGroupHeight;
        group.box->setGeometry(kGroupLeft, top, kGroupWidth, height);
        bottom = top + height;
        top = bottom + kGroupGap;
    }
    const int buttonsTop = bottom + kButtonsGap;
    // The buttons stand 8 pixels either side of the middle, 156: OK covers 58 to 148 and Cancel
    // 164 to 254, leaving 58 free at both edges.
    btnOk_->move(kClientWidth / 2 - kButtonWidth - 8, buttonsTop);
    btnCancel_->move(kClientWidth / 2 + 8, buttonsTop);
    setFixedSize(kClientWidth, bottom + kClientBelowLastGroup);
}

void TFParGen::placeField(Field& field, const PlacedField& placed, bool shown) {
    if (QWidget* control = field.control()) {
        control->setGeometry(placed.controlAt.left, placed.controlAt.top, placed.controlAt.width,
                             kFieldHeight);
        control->setVisible(shown);
    }
    if (field.label && placed.labelAt) {
        field.label->setGeometry(placed.labelAt->left, placed.labelAt->top, placed.labelAt->width,
                                 kLabelHeight);
        field.label->setVisible(shown);
    }
}

// Includes hidden and collapsed fields. The check drops those that the board type hides, but a
// field in a collapsed box is still checked.
ParGenValues TFParGen::entries() const {
    ParGenValues values;
    for (const Group& group : groups_) {
        for (const Field& field : group.fields) values[field.form->node] = entry(field);
    }
    return values;
}

// A list without a choice gives "-1", and a constant, which has no widget, gives its default.
std::string TFParGen::entry(const Field& field) {
    if (field.list) return std::to_string(field.list->currentIndex());
    if (field.check) return std::string(field.check->isChecked() ? "1" : "0");
    if (field.edit) return fromQt(field.edit->text());
    return field.form->defaultValue;
}

// The map needs an entry for each field of the form, constants included, because at() throws on a
// missing key. List values must be decimal text, or stoi() throws; -1 clears the selection.
void TFParGen::showEntries(const ParGenValues& values) {
    for (Group& group : groups_) {
        for (Field& field : group.fields) {
            const std::string& value = values.at(field.form->node);
            if (field.list) field.list->setCurrentIndex(std::stoi(value));
            if (field.check) field.check->setChecked(value == "1");
            if (field.edit) field.edit->setText(qt(value));
        }
    }
}

void TFParGen::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. Loading on those would overwrite what the user has typed.
    if (!event->spontaneous()) FormShow();
}

void TFParGen::FormShow() {
    const std::filesystem::path file = state_.files().document(DocumentId::ParGen);
    const LoadedParGen loaded = loadParGen(form_, file);
    unreadable_ = !loaded.parseError.empty();
    // An unreadable file shows the defaults, never what an earlier showing (perhaps of another
    // project) left in the fields; the file stays as it is until OK replaces it.
    showEntries(unreadable_ ? parGenDefaults(form_) : loaded.values);
    // Lay out for the board type just loaded, also when the list kept its index.
    Move_GroupBoxs();
    if (unreadable_) {
        prompter_.error(this,
                        QString("Cannot read %1: %2").arg(qtPath(file), qt(loaded.parseError)));
    }
    // Comes last because filling the controls fires their change signals; otherwise an untouched
    // window would count as changed.
    isChange_ = false;
}

bool TFParGen::Controllo_Dati() {
    if (const std::optional<UiText> failure = checkParGen(form_, entries())) {
        prompter_.error(this, text(*failure));
        return false;
    }
    return true;
}

// Checks first, then asks, then writes. A failed check, a refused question or a write error
// returns early, so the window stays open with its entries.
void TFParGen::Btn_OKClick() {
    if (!Controllo_Dati()) return;
    const std::filesystem::path file = state_.files().document(DocumentId::ParGen);
    QStringList blankLists;
    for (const Group& group : groups_) {
        for (const Field& field : group.fields) {
            // No choice means index -1, for example when the loaded value was "-1". The names are
            // collected first so that one question covers all such lists.
            if (field.list && field.list->currentIndex() < 0) {
                // The board-type list has no label: its box caption names it.
                blankLists << (text(group.form->caption).trimmed() + " " +
                               text(field.form->label).trimmed())
                                  .trimmed();
            }
        }
    }
    if (!blankLists.isEmpty() &&
        !prompter_.confirm(this, "These lists show no choice and would be saved as -1: " +
                                     blankLists.join(", ") + ". Save anyway?")) {
        return;
    }
    if (unreadable_ &&
        !prompter_.confirm(this, QString("%1 could not be read. Saving replaces it with the "
                                         "settings shown. Save anyway?")
                                     .arg(qtPath(file.filename())))) {
        return;
    }
    // An empty text means the save succeeded; only then does the window close as accepted.
    if (const std::string error = saveParGen(form_, entries(), file); !error.empty()) {
        prompter_.error(this, QString("Cannot write %1: %2").arg(qtPath(file), qt(error)));
        return;
    }
    accept();
}

void TFParGen::Btn_CancelClick() {
    reject();
}

// QDialog also calls reject() when its title bar's close button is used, so the question belongs
// here rather than in the Cancel handler. A refusal leaves the window open.
void TFParGen::reject() {
    if (mayDiscardChanges(isChange_, state_, prompter_, this)) QDialog::reject();
}

void TFParGen::keyPressEvent(QKeyEvent* event) {
    // Escape means Cancel, with its question after a change; Enter does not press OK.
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
    QDialog::keyPressEvent(event);
}

bool TFParGen::eventFilter(QObject* watched, QEvent* event) {
    // A dot is swallowed only when the watched edit is an octet; other keys take the normal path.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->text() == "." &&
        focusNextOctet(watched)) {
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// The result says whether `from` is an octet edit, not whether the focus moved. In the last octet,
// or when the next one is hidden or disabled, the focus stays put but the dot is still kept out of
// the text.
bool TFParGen::focusNextOctet(const QObject* from) {
    for (Group& group : groups_) {
        const auto isFrom = [from](const Field& field) {
            return field.edit == from && field.form->octet;
        };
        const auto found = std::find_if(group.fields.begin(), group.fields.end(), isFrom);
        if (found == group.fields.end()) continue;
        // The search starts after the current edit and stays in its group, so the focus never
        // jumps to an address in another box.
        const auto next = std::find_if(std::next(found), group.fields.end(),
                                       [](const Field& field) { return field.form->octet; });
        if (next != group.fields.end() && next->edit->isVisible() && next->edit->isEnabled()) {
            // As Tab would: the next octet is selected, so typing replaces it.
            next->edit->setFocus(Qt::TabFocusReason);
        }
        return true;
    }
    return false;
}

void TFParGen::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // When the window becomes active with its top above the screen's zero line, it is moved down
    // to 0 so that the title bar can be reached; the horizontal position stays.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && y() < 0) move(x(), 0);
}

}  // namespace weaver
