/*
 * Asks for a project name and creates its folder. The constructor builds the controls and Set_Lang
 * fills in their captions, so the texts can be replaced later without rebuilding anything. OK
 * passes the typed text to createProjectFolder, and the dialog is accepted only when that answers
 * Created.
 */
#include "configurator/shell/new_project_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "configurator/shell/window_style.h"

namespace weaver {

TFNew_Project::TFNew_Project(ConfiguratorState& state, Prompter& prompter, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      state_(state),
      prompter_(prompter) {
    setObjectName("TFNew_Project");
    applyWindowStyle(this);
    setFixedSize(331, 162);
    lSwDesc_ = addTitleStrip(this, qt(state.identity.productCode)).L_SW_Desc;
    label1_ = new QLabel(this);
    label1_->setObjectName("Label1");
    label1_->move(16, 68);
    eNewProj_ = new QLineEdit(this);
    eNewProj_->setObjectName("E_New_Proj");
    eNewProj_->setGeometry(16, 86, 299, 24);
    btnOk_ = new QPushButton(this);
    btnOk_->setObjectName("Btn_OK");
    btnOk_->setGeometry(60, 120, 100, 30);
    // Enter in the name field presses OK, and only OK: the dialog passes it to the default button.
    btnOk_->setDefault(true);
    btnCancel_ = new QPushButton(this);
    btnCancel_->setObjectName("Btn_Cancel");
    btnCancel_->setGeometry(172, 120, 100, 30);
    btnCancel_->setAutoDefault(false);
    connect(btnOk_, &QPushButton::clicked, this, &TFNew_Project::Btn_OKClick);
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
    // Comes last because it writes to widgets that must exist by then.
    Set_Lang();
}

void TFNew_Project::Set_Lang() {
    setWindowTitle(langText(state_, 24));
    lSwDesc_->setText(langText(state_, 25));
    lSwDesc_->adjustSize();
    label1_->setText(langText(state_, 26));
    label1_->adjustSize();
    btnOk_->setText(langText(state_, 27));
    btnCancel_->setText(langText(state_, 28));
}

void TFNew_Project::showEvent(QShowEvent* event) {
    // The field outlives a closed dialog, so a name typed at an earlier showing would otherwise
    // reappear.
    eNewProj_->clear();
    eNewProj_->setFocus();
    QDialog::showEvent(event);
}

void TFNew_Project::Btn_OKClick() {
    const std::string name = fromQt(eNewProj_->text());
    const NewProjectVerdict verdict = createProjectFolder(state_.workspace.projectsDir, name);
    if (verdict != NewProjectVerdict::Created) {
        // The verdict's value is also the row of its message: Empty is 31 and shows row 31. The
        // dialog stays open with the text kept.
        prompter_.error(this, langText(state_, static_cast<std::size_t>(verdict)));
        return;
    }
    // Reached only once the folder exists, so a refused name never becomes the current project.
    state_.setProject(name);
    accept();
}

}  // namespace weaver
