#pragma once

#include <QDialog>

#include "common/ui/prompter.h"
#include "configurator/shell/lang_text.h"

class QLineEdit;
class QLabel;
class QPushButton;

namespace weaver {

// TFNew_Project: asks for a name and creates the project folder with its "bin".
class TFNew_Project : public QDialog, public LanguageAware {
    Q_OBJECT
public:
    TFNew_Project(ConfiguratorState& state, Prompter& prompter, QWidget* parent = nullptr);
    void Set_Lang() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Btn_OKClick();

    ConfiguratorState& state_;
    Prompter& prompter_;
    QLabel* lSwDesc_;
    QLabel* label1_;
    QLineEdit* eNewProj_;
    QPushButton* btnOk_;
    QPushButton* btnCancel_;
};

}  // namespace weaver
