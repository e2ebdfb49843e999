#pragma once

#include <QDialog>
#include <memory>
#include <utility>
#include <vector>

#include "common/ui/prompter.h"
#include "configurator/editors/frame_mapping.h"
#include "configurator/shell/lang_text.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace weaver {

// The window of a mapping editor: the frame list, the definition list of the selected frame and
// the green fields that create or modify a definition, all as the description lays them out.
// Each showing rebuilds everything from the two documents; OK rewrites the mapping document
// whole; Cancel, Escape and the close button discard, asking first when a definition was
// created, modified or deleted.
class MappingEditorWindow : public QDialog, public LanguageAware {
    Q_OBJECT
public:
    MappingEditorWindow(const MappingDescription& description,
                        std::unique_ptr<DefinitionEditing> mapping, ConfiguratorState& state,
                        Prompter& prompter, QWidget* parent = nullptr);

    void Set_Lang() override;
    const MappingDescription& description() const { return description_; }

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Aggiorna_Lista_Frame();
    void Aggiorna_Lista_ModReg();
    void Aggiorna_Green_Fields();
    void Aggiorna_Lista_Byte();
    void frameClicked();
    void registerClicked();
    void Add_Mod_Reg();
    void Modify_Mod_Reg();
    void Delete_Mod_Reg();
    void Copy_Mod_Reg();
    void Paste_Mod_Reg();
    void Btn_OKClick();

    void showInGreenFields(const GreenValues& values);
    GreenValues greenFields() const;
    // Enables the byte lists that the byte-enabling choice allows; the others show "None".
    void enableBytes();
    // Shows the outcome of Create or Modify; true when the definition was stored.
    bool report(DefinitionVerdict verdict);
    // The current row of the list when it is also selected, otherwise -1.
    static int selectedRow(QListWidget* list);
    QLabel* addLabel(const char* name, std::size_t row, int left, int top);
    QPushButton* addButton(const char* name, std::size_t row, QRect geometry);
    void fillChoice(const GreenField& field, QComboBox* list);

    const MappingDescription& description_;
    ConfiguratorState& state_;
    Prompter& prompter_;
    std::unique_ptr<DefinitionEditing> mapping_;

    QLabel* lSwDesc_;
    std::vector<std::pair<QLabel*, std::size_t>> labels_;
    std::vector<std::pair<QPushButton*, std::size_t>> buttons_;
    QListWidget* frames_;
    QListWidget* registers_;
    // The green fields in the description's order: an edit or a list each.
    std::vector<QLineEdit*> edits_;
    std::vector<QComboBox*> lists_;
    // A definition was created, modified or deleted since the showing.
    bool changed_ = false;
};

}  // namespace weaver
