/*
 * Shows one dialog in two shapes and starts an external updater from it. The constructor creates
 * the panels of both shapes once; each showing then runs buildForm, which reads Form_Type, sets
 * the texts, hides the panel that is not needed and stacks the rest, so Form_Type has to be set
 * before the window is shown. The update button takes one of two paths. The USB path checks the
 * port and the firmware file and passes its choices as command line arguments, while the Ethernet
 * path pings the device first and passes a generated XML text.
 */
#include "configurator/update/boot_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "common/app_dir.h"
#include "common/build_settings.h"
#include "common/serial_link.h"
#include "configurator/shell/window_style.h"
#include "configurator/update/ethernet_update_document.h"
#include "configurator/update/launcher_pages.h"
#include "configurator/update/port_combo_box.h"
#include "configurator/update/update_command_line.h"

namespace weaver {

namespace {

constexpr int kWidth = 449;
constexpr int kTitleHeight = 69;
constexpr int kSerialHeight = 51;
constexpr int kIpAddressHeight = 49;
constexpr int kOptionsHeight = 72;
constexpr int kButtonHeight = 40;

// Sets only the size; buildForm gives each panel its position, because the offsets depend on which
// middle panel is shown.
QFrame* panel(QWidget* parent, const char* name, int height) {
    QFrame* frame = namedChild<QFrame>(parent, name);
    frame->resize(kWidth, height);
    return frame;
}

}  // namespace

// Keeps references to the state, prompter, launcher, pinger and clock, so these must outlive the
// window. Translated texts and panel positions are left to buildForm.
TFBoot::TFBoot(ConfiguratorState& state, Prompter& prompter, ProgramLauncher& launcher,
               PortLister enumPorts, Pinger& pinger, Clock& clock, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint),
      state_(state),
      prompter_(prompter),
      launcher_(launcher),
      enumPorts_(std::move(enumPorts)),
      pinger_(pinger),
      clock_(clock) {
    setObjectName("TFBoot");
    applyWindowStyle(this);

    pTitle_ = panel(this, "P_Title", kTitleHeight);
    lSwDesc_ = addTitleStrip(pTitle_, qt(state.identity.productCode)).L_SW_Desc;

    pSerial_ = panel(this, "P_Serial", kSerialHeight);
    lComPort_ = namedChild<QLabel>(pSerial_, "L_COM_Port");
    lComPort_->move(16, 4);
    const PortPicker ports = addPortPicker(pSerial_, "CB_COM_Port", QRect(36, 22, 200, 22));
    cbComPort_ = ports.list;
    btnComList_ = ports.refresh;

    pIpAddress_ = panel(this, "P_IP_Address", kIpAddressHeight);
    lIpAddress_ = namedChild<QLabel>(pIpAddress_, "L_IP_Address");
    lIpAddress_->move(16, 4);
    address_ = addAddressFields(pIpAddress_, 36, 22);
    // The filter lets eventFilter see each key before the field does, which is what keeps a "."
    // out of the text.
    for (QLineEdit* edit : address_.E_IP) edit->installEventFilter(this);

    pOptions_ = panel(this, "P_Options", kOptionsHeight);
    lUpdateOption_ = namedChild<QLabel>(pOptions_, "L_Update_Option");
    lUpdateOption_->move(16, 4);
    cbUpdateOptions_ = namedChild<QComboBox>(pOptions_, "CB_Update_Options");
    cbUpdateOptions_->setGeometry(36, 22, 200, 22);
    cbReadBack_ = namedChild<QCheckBox>(pOptions_, "CB_Update_Option_Read_Back");
    cbReadBack_->move(36, 48);

    pButton_ = panel(this, "P_Button", kButtonHeight);
    btnCancel_ = namedChild<QPushButton>(pButton_, "Btn_Cancel");
    btnCancel_->setGeometry(kWidth - 296, 7, 86, 26);
    // Without this, Cancel would become the default button while it has the focus, and Enter would
    // close the window instead of updating.
    btnCancel_->setAutoDefault(false);
    btnUpdate_ = namedChild<QPushButton>(pButton_, "Btn_Update");
    btnUpdate_->setGeometry(kWidth - 202, 7, 186, 26);
    // Enter anywhere in the window starts the update, as the button that does the work.
    btnUpdate_->setDefault(true);

    connect(btnComList_, &QToolButton::clicked, this, &TFBoot::update_ComPort);
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnUpdate_, &QPushButton::clicked, this, &TFBoot::Btn_UpdateClick);
}

// Refilling the option list loses the current selection and leaves the first entry selected, so a
// caller that wants to keep a choice must set it again afterwards, as buildForm does.
void TFBoot::Set_Lang() {
    const bool usb = Form_Type == kUsbForm;
    setWindowTitle(langText(state_, usb ? 784 : 782));
    lSwDesc_->setText(langText(state_, usb ? 785 : 783));
    lComPort_->setText(langText(state_, 806));
    lIpAddress_->setText(langText(state_, 786));
    lUpdateOption_->setText(langText(state_, 794));
    cbUpdateOptions_->clear();
    for (std::size_t row : {795, 796, 797}) cbUpdateOptions_->addItem(langText(state_, row));
    cbUpdateOptions_->setCurrentIndex(0);
    cbReadBack_->setText(langText(state_, 798));
    btnCancel_->setText(langText(state_, 799));
    btnUpdate_->setText(langText(state_, 800));
    // The tooltips sit in consecutive rows: field 0 takes row 801 and field 3 takes row 804.
    for (int field = 0; field < 4; ++field) {
        address_.E_IP[field]->setToolTip(langText(state_, 801 + static_cast<std::size_t>(field)));
    }
    btnComList_->setToolTip(langText(state_, 808));
    cbUpdateOptions_->setToolTip(langText(state_, 812));
    cbReadBack_->setToolTip(langText(state_, 813));
    btnCancel_->setToolTip(langText(state_, 814));
    btnUpdate_->setToolTip(langText(state_, 815));
    // Resized to the new text, since a longer translation would otherwise be cut off at the old
    // width.
    for (QWidget* widget : std::initializer_list<QWidget*>{lSwDesc_, lComPort_, lIpAddress_,
                                                           lUpdateOption_, cbReadBack_}) {
        widget->adjustSize();
    }
}

// Asks enumPorts_ again at each call, so the refresh button can pick up a converter plugged in
// while the window is open.
void TFBoot::update_ComPort() {
    cbComPort_->setPorts(enumPorts_());
}

void TFBoot::showEvent(QShowEvent* event) {
    // QDialog may position the window from its size while handling this event, so the form needs
    // its final size first.
    buildForm();
    QDialog::showEvent(event);
}

void TFBoot::buildForm() {
    // Goes first because it resets the option list; rememberedOption_ is put back further down.
    Set_Lang();
    const bool usb = Form_Type == kUsbForm;
    QFrame* middle = usb ? pSerial_ : pIpAddress_;
    pSerial_->setVisible(usb);
    pIpAddress_->setVisible(!usb);
    pTitle_->move(0, 0);
    middle->move(0, kTitleHeight);
    pOptions_->move(0, kTitleHeight + middle->height());
    // The middle panels differ in height: USB gives 69 + 51 + 72 + 40 = 232 with the button bar at
    // 192, Ethernet gives 230 with the bar at 190.
    const int height = kTitleHeight + middle->height() + kOptionsHeight + kButtonHeight;
    pButton_->move(0, height - kButtonHeight);
    setFixedSize(kWidth, height);
    cbUpdateOptions_->setCurrentIndex(rememberedOption_);
    cbReadBack_->setChecked(rememberedReadBack_);
    if (usb) {
        update_ComPort();
        setTabOrder(cbComPort_, cbUpdateOptions_);
        cbComPort_->setFocus();
        return;
    }
    // Each showing starts from the address in the settings; updateEthernet uses what is typed
    // without writing it back there.
    address_.fillFrom(state_.settings.ipaddress);
    address_.E_IP[0]->setFocus();
}

bool TFBoot::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->text() == ".") {
        // "." moves on from the first three fields and is never typed into any of them.
        for (int field = 0; field < 3; ++field) {
            if (watched == address_.E_IP[field]) address_.E_IP[field + 1]->setFocus();
        }
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFBoot::Btn_UpdateClick() {
    if (Form_Type == kUsbForm)
        updateUsb();
    else if (Form_Type == kEthernetForm)
        updateEthernet();
}

void TFBoot::updateUsb() {
    // Stored before the checks below, so the choice is kept for the next showing even if this
    // attempt stops at a missing port or firmware file.
    rememberedOption_ = cbUpdateOptions_->currentIndex();
    rememberedReadBack_ = cbReadBack_->isChecked();
    const std::optional<UpdaterTarget> target = state_.record.update.usb;
    if (!target) return;
    if (cbComPort_->currentText().isEmpty()) {
        prompter_.error(this, langText(state_, 188));
        return;
    }
    const std::filesystem::path firmware = firmwarePath(*target, state_.workspace.masterDir);
    // ConfigurationOnly skips the file check, so a configuration can be written even when the
    // firmware file is absent.
    const bool writesFirmware =
        rememberedOption_ == FirmwareAndConfiguration || rememberedOption_ == FirmwareOnly;
    if (writesFirmware && !firmwareAvailable(prompter_, this, firmware)) return;
    const auto arguments = usbUpdateArguments(portDevicePath(fromQt(cbComPort_->currentText())),
                                              rememberedOption_, rememberedReadBack_, firmware,
                                              imageArgument(*target, state_.projectDir()));
    launchUpdater(launcher_, prompter_, this, programPath(state_.workspace.appDir, target->program),
                  arguments);
}

void TFBoot::updateEthernet() {
    // Read once, before the ping: the fields stay editable while events are processed, and the
    // address put in the request must be the one that was pinged.
    const std::string address = address_.joined();
    // The ping keeps the window responsive; a second press must not start a second ping.
    btnUpdate_->setEnabled(false);
    const PingResult ping = Send_Ping(pinger_, address, kEthernetFormPingTotalMs, clock_,
                                      [] { QApplication::processEvents(); });
    // Done ahead of the early returns, because the same button serves the next showing and
    // buildForm does not enable it.
    btnUpdate_->setEnabled(true);
    if (!isVisible()) return;  // closed while the ping ran: the user chose not to update
    if (ping == PingResult::NotAnswered) return prompter_.warning(this, langText(state_, 816));
    if (ping == PingResult::Failed) return prompter_.error(this, langText(state_, 817));

    EthernetUpdateRequest request;
    request.title = state_.record.update.ethernetTitle;
    request.deviceAddress = address;
    // Read after the ping, so a change made while it ran still counts. Unlike updateUsb, this path
    // does not remember the two choices.
    request.optionIndex = cbUpdateOptions_->currentIndex();
    request.readBack = cbReadBack_->isChecked();
    request.masterDir = state_.workspace.masterDir;
    request.projectDir = state_.projectDir();
    request.protectionCode = build::kExpectedProtectionCode;
    launchEthernetUpdater(launcher_, prompter_, this, state_.workspace.appDir,
                          Compile_XML_Parameter(request));
}

}  // namespace weaver
