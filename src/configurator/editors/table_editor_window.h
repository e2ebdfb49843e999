#pragma once

#include <QDialog>

#include "common/ui/prompter.h"
#include "configurator/editors/table_document.h"
#include "configurator/shell/lang_text.h"

class QLabel;
class QPushButton;

namespace weaver {

class TableGrid;

// The window of every table editor, made from its description: a title strip, the grid and a
// button strip. Each showing reloads the document; OK checks the table and rewrites the document
// whole; Cancel, Escape and the close button discard the edits, asking first when there are any.
class TableEditorWindow : public QDialog, public LanguageAware {
    Q_OBJECT
public:
    TableEditorWindow(const TableDescription& table, ConfiguratorState& state, Prompter& prompter,
                      QWidget* parent = nullptr);
    ~TableEditorWindow() override;

    void Set_Lang() override;
    TableGrid* grid() { return sga_; }
    const TableDescription& description() const { return table_; }

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    // A further button at the right end of the button strip.
    QPushButton* addStripButton(const char* name);

private:
    void loadDocument();
    void Btn_OKClick();
    // Writes one document; reports a failure and answers false.
    bool save(const pugi::xml_document& document, const std::filesystem::path& path);
    void Btn_DelRowClick();
    void Btn_InsRowClick();

    // The window's own copy: a table that follows the project is remade at each showing.
    TableDescription table_;
    ConfiguratorState& state_;
    Prompter& prompter_;
    QLabel* lSwDesc_;
    TableGrid* sga_;
    QPushButton* btnOk_;
    QPushButton* btnCancel_;
    QPushButton* btnDelRow_;
    QPushButton* btnInsRow_ = nullptr;
    QWidget* buttonStrip_;
    int nextButtonLeft_ = 16;
    // The table as the last showing loaded it, to tell whether anything was edited.
    TableContent shown_;
    // Asked before OK writes when the last showing could not hold all of the stored document.
    std::string lossQuestion_;
    // The attributes of the stored rows that the table does not show, kept for the rows that
    // hold those rows when OK writes.
    std::vector<RowAttributes> otherAttributes_;
};

}  // namespace weaver
