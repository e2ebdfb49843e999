#include "configurator/update/boot_ser_window.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "common/app_dir.h"
#include "common/serial_link.h"
#include "configurator/shell/window_style.h"
#include "configurator/update/port_combo_box.h"
#include "configurator/update/update_command_line.h"

namespace weaver {

namespace {

struct StepLabel {
    const char* name;
    int left;
    int top;
    std::size_t row;
};

// The dip-switch instructions; the port list sits between the third and the fourth step.
constexpr StepLabel kSteps[] = {{"L_Steps1", 16, 75, 688},
                                {"L_Steps2", 36, 93, 689},
                                {"L_Steps3", 36, 112, 690},
                                {"L_Steps4", 36, 131, 691},
                                {"L_Steps5", 36, 176, 692}};

}  // namespace

TFBootSer::TFBootSer(ConfiguratorState& state, Prompter& prompter, ProgramLauncher& launcher,
                     PortLister enumPorts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint),
      state_(state),
      prompter_(prompter),
      launcher_(launcher),
      enumPorts_(std::move(enumPorts)) {
    setObjectName("TFBootSer");
    applyWindowStyle(this);
    lSwDesc_ = addTitleStrip(this, qt(state.identity.productCode)).L_SW_Desc;
    for (const StepLabel& step : kSteps) {
        QLabel* label = namedChild<QLabel>(this, step.name);
        label->move(step.left, step.top);
        steps_.push_back(label);
    }
    const PortPicker ports = addPortPicker(this, "CB_Com", QRect(54, 151, 145, 22));
    cbCom_ = ports.list;
    btnComList_ = ports.refresh;
    pages_ = addLauncherPages(this);

    connect(btnComList_, &QToolButton::clicked, this, &TFBootSer::update_ComPort);
    connect(pages_.Btn_Next, &QPushButton::clicked, this, &TFBootSer::Btn_NextClick);
    connect(pages_.Btn_Update, &QPushButton::clicked, this, &TFBootSer::Btn_UpdateClick);
    setTexts();
    showPage(1);
}

void TFBootSer::setTexts() {
    setWindowTitle(langText(state_, 686));
    lSwDesc_->setText(langText(state_, 687));
    lSwDesc_->adjustSize();
    for (std::size_t step = 0; step < steps_.size(); ++step) {
        steps_[step]->setText(langText(state_, kSteps[step].row));
        steps_[step]->adjustSize();
    }
    btnComList_->setToolTip(langText(state_, 693));
    pages_.setTexts(state_, 699, 700, 694, 701);
}

void TFBootSer::update_ComPort() {
    cbCom_->setPorts(enumPorts_());
}

void TFBootSer::showEvent(QShowEvent* event) {
    update_ComPort();
    showPage(1);
    QDialog::showEvent(event);
}

void TFBootSer::showPage(int page) {
    std::vector<QWidget*> firstPage(steps_.begin(), steps_.end());
    firstPage.push_back(cbCom_);
    firstPage.push_back(btnComList_);
    pages_.showPage(page, firstPage);
}

void TFBootSer::Btn_NextClick() {
    if (cbCom_->currentText().isEmpty()) {
        prompter_.error(this, langText(state_, 702));
        return;
    }
    showPage(2);
}

void TFBootSer::Btn_UpdateClick() {
    const std::optional<UpdaterTarget> target = state_.record.update.serial;
    if (!target) return;
    const boot::UpdateOperations operations = pages_.operations();
    const std::filesystem::path firmware = firmwarePath(*target, state_.workspace.masterDir);
    if (operations.writeFirmware && !firmwareAvailable(prompter_, this, firmware)) return;
    launchUpdater(launcher_, prompter_, this, programPath(state_.workspace.appDir, target->program),
                  serialUpdateArguments(portDevicePath(fromQt(cbCom_->currentText())), operations,
                                        state_.record.update.serialWords, firmware,
                                        imageArgument(*target, state_.projectDir())));
}

}  // namespace weaver
