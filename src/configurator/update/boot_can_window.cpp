#include "configurator/update/boot_can_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include "common/app_dir.h"
#include "configurator/shell/window_style.h"
#include "configurator/update/port_combo_box.h"
#include "configurator/update/update_command_line.h"

namespace weaver {

namespace {

constexpr int kWidth = 350;
constexpr int kHeight = 233;
constexpr int kBottomBar = 40;
constexpr std::size_t kFirstBitRateRow = 168;
constexpr std::size_t kLastBitRateRow = 179;

template <typename Widget>
Widget* named(QWidget* parent, const char* name) {
    auto* widget = new Widget(parent);
    widget->setObjectName(name);
    return widget;
}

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
    setFixedSize(kWidth, kHeight);
    lSwDesc_ = addTitleStrip(this, qt(state.identity.productCode)).L_SW_Desc;

    lComList_ = named<QLabel>(this, "L_COM_List");
    lComList_->move(16, 75);
    cbCom_ = named<PortComboBox>(this, "CB_Com");
    cbCom_->setGeometry(36, 97, 145, 22);
    btnComList_ = named<QToolButton>(this, "Btn_COM_List");
    btnComList_->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    btnComList_->setGeometry(191, 94, 28, 28);
    btnComList_->setFocusPolicy(Qt::NoFocus);
    lBaud_ = named<QLabel>(this, "L_Baud");
    lBaud_->move(16, 136);
    cbCanSearch_ = named<QComboBox>(this, "CB_CAN_Search");
    cbCanSearch_->setGeometry(36, 158, 145, 22);

    const int barTop = kHeight - kBottomBar + 7;
    btnCancel_ = named<QPushButton>(this, "Btn_Cancel");
    btnCancel_->setGeometry(kWidth - 196, barTop, 86, 26);
    btnNext_ = named<QPushButton>(this, "Btn_Next");
    btnNext_->setGeometry(kWidth - 102, barTop, 86, 26);
    btnNext_->setDefault(true);

    lOptions_ = named<QLabel>(this, "L_Options");
    lOptions_->move(16, 75);
    cbFirmware_ = named<QCheckBox>(this, "CB_Firmware");
    cbFirmware_->move(36, 96);
    cbReadFirm_ = named<QCheckBox>(this, "CB_Read_Firm");
    cbReadFirm_->move(56, 119);
    cbConf_ = named<QCheckBox>(this, "CB_Conf");
    cbConf_->move(36, 142);
    cbReadConf_ = named<QCheckBox>(this, "CB_Read_Conf");
    cbReadConf_->move(56, 165);
    btnUpdate_ = named<QPushButton>(this, "Btn_Update");
    btnUpdate_->setGeometry(16, barTop, 200, 26);
    // Ticked once; afterwards they keep the user's last choice for the run.
    for (QCheckBox* box : {cbFirmware_, cbReadFirm_, cbConf_, cbReadConf_}) box->setChecked(true);

    connect(btnComList_, &QToolButton::clicked, this, &TFBootCAN::update_ComPort);
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnNext_, &QPushButton::clicked, this, &TFBootCAN::Btn_NextClick);
    connect(btnUpdate_, &QPushButton::clicked, this, &TFBootCAN::Btn_UpdateClick);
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
    btnCancel_->setText(langText(state_, 185));
    btnNext_->setText(langText(state_, 186));
    lOptions_->setText(langText(state_, 180));
    cbFirmware_->setText(langText(state_, 181));
    cbReadFirm_->setText(langText(state_, 182));
    cbConf_->setText(langText(state_, 183));
    cbReadConf_->setText(langText(state_, 184));
    btnUpdate_->setText(langText(state_, 187));
    for (QWidget* widget :
         std::initializer_list<QWidget*>{lSwDesc_, lComList_, lBaud_, lOptions_, cbFirmware_,
                                         cbReadFirm_, cbConf_, cbReadConf_}) {
        widget->adjustSize();
    }
}

void TFBootCAN::update_ComPort() {
    cbCom_->clear();
    for (const std::string& port : enumPorts_()) cbCom_->addItem(qt(port));
    cbCom_->setCurrentIndex(cbCom_->count() > 0 ? 0 : -1);
}

void TFBootCAN::showEvent(QShowEvent* event) {
    update_ComPort();
    showPage(1);
    QDialog::showEvent(event);
}

void TFBootCAN::showPage(int page) {
    for (QWidget* widget : std::initializer_list<QWidget*>{lComList_, cbCom_, btnComList_, lBaud_,
                                                           cbCanSearch_, btnCancel_, btnNext_}) {
        widget->setVisible(page == 1);
    }
    for (QWidget* widget : std::initializer_list<QWidget*>{lOptions_, cbFirmware_, cbReadFirm_,
                                                           cbConf_, cbReadConf_, btnUpdate_}) {
        widget->setVisible(page == 2);
    }
}

void TFBootCAN::Btn_NextClick() {
    if (cbCom_->currentText().isEmpty()) {
        prompter_.error(this, langText(state_, 188));
        return;
    }
    showPage(2);
}

void TFBootCAN::Btn_UpdateClick() {
    const std::optional<UpdaterTarget> target = canUpdaterTarget(state_.variant);
    if (!target) return;
    CanUpdateChoices choices;
    choices.port = fromQt(cbCom_->currentText());
    choices.bitRateIndex = cbCanSearch_->currentIndex();
    choices.writeFirmware = cbFirmware_->isChecked();
    choices.readFirmware = cbReadFirm_->isChecked();
    choices.writeConfiguration = cbConf_->isChecked();
    choices.readConfiguration = cbReadConf_->isChecked();
    const std::filesystem::path firmware = firmwarePath(*target, state_.workspace.masterDir);
    if (choices.writeFirmware && !firmwareAvailable(prompter_, this, firmware)) return;
    const auto arguments =
        canUpdateArguments(choices, firmware, imageArgument(*target, state_.projectDir()));
    launchUpdater(launcher_, prompter_, this, programPath(state_.workspace.appDir, target->program),
                  arguments);
}

}  // namespace weaver
