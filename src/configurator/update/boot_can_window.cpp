#include "configurator/update/boot_can_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "common/app_dir.h"
#include "configurator/shell/window_style.h"
#include "configurator/update/port_combo_box.h"
#include "configurator/update/update_command_line.h"

namespace weaver {

namespace {

constexpr std::size_t kFirstBitRateRow = 168;
constexpr std::size_t kLastBitRateRow = 179;

}  // namespace

TFBootCAN::TFBootCAN(ConfiguratorState& state, Prompter& prompter, ProgramLauncher& launcher,
                     PortLister enumPorts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint),
      state_(state),
      prompter_(prompter),
      launcher_(launcher),
      enumPorts_(std::move(enumPorts)) {
    setObjectName("TFBootCAN");
    applyWindowStyle(this);
    lSwDesc_ = addTitleStrip(this, qt(state.identity.productCode)).L_SW_Desc;

    lComList_ = namedChild<QLabel>(this, "L_COM_List");
    lComList_->move(16, 75);
    const PortPicker ports = addPortPicker(this, "CB_Com", QRect(36, 97, 145, 22));
    cbCom_ = ports.list;
    btnComList_ = ports.refresh;
    lBaud_ = namedChild<QLabel>(this, "L_Baud");
    lBaud_->move(16, 136);
    cbCanSearch_ = namedChild<QComboBox>(this, "CB_CAN_Search");
    cbCanSearch_->setGeometry(36, 158, 145, 22);
    pages_ = addLauncherPages(this);

    connect(btnComList_, &QToolButton::clicked, this, &TFBootCAN::update_ComPort);
    connect(pages_.Btn_Next, &QPushButton::clicked, this, &TFBootCAN::Btn_NextClick);
    connect(pages_.Btn_Update, &QPushButton::clicked, this, &TFBootCAN::Btn_UpdateClick);
    Set_Lang();
    showPage(1);
}

void TFBootCAN::Set_Lang() {
    setWindowTitle(langText(state_, 163));
    lSwDesc_->setText(langText(state_, 164));
    lComList_->setText(langText(state_, 166));
    btnComList_->setToolTip(langText(state_, 165));
    lBaud_->setText(langText(state_, 167));
    cbCanSearch_->clear();
    for (std::size_t row = kFirstBitRateRow; row <= kLastBitRateRow; ++row) {
        cbCanSearch_->addItem(langText(state_, row));
    }
    cbCanSearch_->setCurrentIndex(0);
    pages_.setTexts(state_, 185, 186, 180, 187);
    for (QWidget* widget : std::initializer_list<QWidget*>{lSwDesc_, lComList_, lBaud_}) {
        widget->adjustSize();
    }
}

void TFBootCAN::update_ComPort() {
    cbCom_->setPorts(enumPorts_());
}

void TFBootCAN::showEvent(QShowEvent* event) {
    update_ComPort();
    showPage(1);
    QDialog::showEvent(event);
}

void TFBootCAN::showPage(int page) {
    pages_.showPage(page, {lComList_, cbCom_, btnComList_, lBaud_, cbCanSearch_});
}

void TFBootCAN::Btn_NextClick() {
    if (cbCom_->currentText().isEmpty()) {
        prompter_.error(this, langText(state_, 188));
        return;
    }
    showPage(2);
}

void TFBootCAN::Btn_UpdateClick() {
    const std::optional<UpdaterTarget> target = state_.record.update.can;
    if (!target) return;
    CanUpdateChoices choices;
    choices.port = fromQt(cbCom_->currentText());
    choices.bitRateIndex = cbCanSearch_->currentIndex();
    const boot::UpdateOperations operations = pages_.operations();
    choices.writeFirmware = operations.writeFirmware;
    choices.readFirmware = operations.readFirmware;
    choices.writeConfiguration = operations.writeProject;
    choices.readConfiguration = operations.readProject;
    const std::filesystem::path firmware = firmwarePath(*target, state_.workspace.masterDir);
    if (choices.writeFirmware && !firmwareAvailable(prompter_, this, firmware)) return;
    const auto arguments =
        canUpdateArguments(choices, firmware, imageArgument(*target, state_.projectDir()));
    launchUpdater(launcher_, prompter_, this, programPath(state_.workspace.appDir, target->program),
                  arguments);
}

}  // namespace weaver
