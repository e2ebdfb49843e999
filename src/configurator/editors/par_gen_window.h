#pragma once

#include <QDialog>
#include <vector>

#include "common/ui/prompter.h"
#include "configurator/editors/par_gen_form.h"
#include "configurator/shell/lang_text.h"

class QComboBox;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace weaver {

// TFParGen, "Set Communication": edits the active project's "ParGen.xml". It builds its group
// boxes and fields from a ParGenForm, so every variant's form is shown by the same code. Each
// showing reloads the file; OK checks the entries and rewrites the whole document.
class TFParGen : public QDialog, public LanguageAware {
    Q_OBJECT
public:
    TFParGen(ConfiguratorState& state, Prompter& prompter, ParGenForm form,
             QWidget* parent = nullptr);

    void Set_Lang() override;
    // Checks the entries in the form's order; shows the first failure and answers false.
    bool Controllo_Dati();
    // Set by any change of a field since the last showing, a change back included.
    bool Is_Change() const { return isChange_; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    // The "." key of the address octet edits.
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    // Cancel, Escape and the close button: asks first when a field changed.
    void reject() override;

private:
    struct Field {
        const ParGenField* form;
        QLabel* label = nullptr;
        QComboBox* list = nullptr;
        QCheckBox* check = nullptr;
        QLineEdit* edit = nullptr;
        // The list, check box or edit; none for a constant node.
        QWidget* control() const;
    };
    struct Group {
        const ParGenGroup* form;
        QGroupBox* box;
        QToolButton* collapse;
        QToolButton* expand;
        bool expanded = true;  // kept for the life of the program, not in the document
        std::vector<Field> fields;
    };

    void addGroup(const ParGenGroup& form);
    Field addField(QGroupBox* box, const ParGenField& form);
    QString text(const UiText& text) const;
    void FormShow();
    void Btn_OKClick();
    void Btn_CancelClick();
    void setExpanded(Group& group, bool expanded);
    // Lays the boxes out for the expanded flags and the board type, and sizes the window.
    void Move_GroupBoxs();
    static void placeField(Field& field, const PlacedField& placed, bool shown);
    // Moves the focus on from the octet edit `from` to the next one of its box, if that one can
    // take it; false when `from` is no octet edit.
    bool focusNextOctet(const QObject* from);
    ParGenValues entries() const;
    // A field's value in the form the document stores it.
    static std::string entry(const Field& field);
    void showEntries(const ParGenValues& values);

    ConfiguratorState& state_;
    Prompter& prompter_;
    const ParGenForm form_;
    QLabel* lSwDesc_;
    std::vector<Group> groups_;
    QPushButton* btnOk_;
    QPushButton* btnCancel_;
    bool isChange_ = false;
    // The last showing could not read the file: OK asks before replacing it.
    bool unreadable_ = false;
};

}  // namespace weaver
