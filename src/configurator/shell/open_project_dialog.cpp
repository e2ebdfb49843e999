/*
 * Lists the project folders and keeps the chosen name for the caller to read after the dialog is
 * accepted. Each showing reads the folders afresh and preselects the current project; later
 * selection changes reach nameConf_ through the list's signal.
 */
#include "configurator/shell/open_project_dialog.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "configurator/shell/window_style.h"

namespace weaver {

TFOpenConf::TFOpenConf(ConfiguratorState& state, QWidget* parent) : QDialog(parent), state_(state) {
    setObjectName("TFOpenConf");
    applyWindowStyle(this);
    resize(377, 351);
    setMinimumSize(300, 220);
    lSwDesc_ = addTitleStrip(this, qt(state.identity.productCode)).L_SW_Desc;
    label1_ = new QLabel(this);
    label1_->setObjectName("Label1");
    label1_->move(16, 68);
    listBox1_ = new QListWidget(this);
    listBox1_->setObjectName("ListBox1");
    btnOk_ = new QPushButton(this);
    btnOk_->setObjectName("Btn_OK");
    btnOk_->setDefault(true);
    btnCancel_ = new QPushButton(this);
    btnCancel_->setObjectName("Btn_Cancel");
    btnCancel_->setAutoDefault(false);
    // An empty text means that no row is current; the last name is kept then, and only showEvent
    // clears it.
    connect(listBox1_, &QListWidget::currentTextChanged, this, [this](const QString& line) {
        if (!line.isEmpty()) nameConf_ = line;
    });
    connect(listBox1_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(btnOk_, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
    Set_Lang();
}

void TFOpenConf::Set_Lang() {
    setWindowTitle(langText(state_, 32));
    lSwDesc_->setText(langText(state_, 33));
    lSwDesc_->adjustSize();
    label1_->setText(langText(state_, 34));
    label1_->adjustSize();
    btnOk_->setText(langText(state_, 35));
    btnCancel_->setText(langText(state_, 36));
}

void TFOpenConf::resizeEvent(QResizeEvent* event) {
    const int buttonsTop = height() - 42;
    // At the initial height of 351 buttonsTop is 309, so the list is 213 high and ends at 299, ten
    // pixels above the buttons.
    listBox1_->setGeometry(16, 86, width() - 32, buttonsTop - 96);
    btnOk_->setGeometry(width() / 2 - 110, buttonsTop, 100, 30);
    btnCancel_->setGeometry(width() / 2 + 10, buttonsTop, 100, 30);
    QDialog::resizeEvent(event);
}

void TFOpenConf::showEvent(QShowEvent* event) {
    sl_.clear();
    for (const std::string& name : listProjectFolders(state_.workspace.projectsDir)) {
        sl_ << qt(name);
    }
    const QString active = state_.hasProject() ? qt(state_.settings.projectName) : QString();
    const std::string wanted = foldAsciiUpper(fromQt(active));
    // The first row is the fallback when no project is open or its folder is not listed; -1 marks
    // an empty list.
    int selected = sl_.isEmpty() ? -1 : 0;
    for (int i = 0; i < sl_.size(); ++i) {
        // Letter case is ignored, as in createProjectFolder, so a stored name in another case
        // still finds its folder.
        if (foldAsciiUpper(fromQt(sl_[i])) == wanted) {
            selected = i;
            break;
        }
    }
    // Keeps the refill from reaching the handler that writes nameConf_; the name is set directly
    // below instead.
    listBox1_->blockSignals(true);
    listBox1_->clear();
    listBox1_->addItems(sl_);
    listBox1_->blockSignals(false);
    if (selected >= 0) {
        listBox1_->setCurrentRow(selected);
        nameConf_ = sl_[selected];
    } else {
        // Nothing listed, nothing to open: a name from an earlier showing may be long gone.
        nameConf_.clear();
    }
    QDialog::showEvent(event);
}

}  // namespace weaver
