#include "configurator/update/boot_tcp_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/app_dir.h"
#include "common/build_settings.h"
#include "configurator/shell/window_style.h"
#include "configurator/update/ethernet_update_document.h"
#include "configurator/update/update_command_line.h"

namespace weaver {

namespace {

const QColor kFound(0, 128, 0);
const QColor kNotFound(255, 0, 0);

}  // namespace

TFBootTCP::TFBootTCP(ConfiguratorState& state, Prompter& prompter, ProgramLauncher& launcher,
                     Pinger& pinger, Clock& clock, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint),
      state_(state),
      prompter_(prompter),
      launcher_(launcher),
      pinger_(pinger),
      clock_(clock) {
    setObjectName("TFBootTCP");
    applyWindowStyle(this);
    QLabel* description = addTitleStrip(this, qt(state.identity.productCode)).L_SW_Desc;
    description->setText("Update Device from Ethernet (UDP)");
    description->adjustSize();

    lIpAddress_ = namedChild<QLabel>(this, "L_IP_Address");
    lIpAddress_->move(16, 75);
    address_ = addAddressFields(this, 35, 97);
    for (int field = 0; field < 3; ++field) address_.E_IP[field]->installEventFilter(this);
    lPing_ = namedChild<QLabel>(this, "L_Ping");
    lPing_->move(16, 136);
    btnPing_ = namedChild<QPushButton>(this, "Btn_Ping");
    btnPing_->setGeometry(35, 155, 100, 26);
    btnPing_->setAutoDefault(false);
    lPingResult_ = namedChild<QLabel>(this, "LPing");
    lPingResult_->move(151, 163);
    pages_ = addLauncherPages(this);

    connect(btnPing_, &QPushButton::clicked, this, &TFBootTCP::Btn_PingClick);
    connect(pages_.Btn_Next, &QPushButton::clicked, this, &TFBootTCP::Btn_NextClick);
    connect(pages_.Btn_Update, &QPushButton::clicked, this, &TFBootTCP::Btn_UpdateClick);
    Set_Lang();
    showPage(1);
}

void TFBootTCP::Set_Lang() {
    setWindowTitle(langText(state_, 302));
    lPing_->setText(langText(state_, 304));
    lPing_->adjustSize();
    btnPing_->setText(langText(state_, 305));
    pages_.setTexts(state_, 306, 307, 308, 313);
}

void TFBootTCP::showEvent(QShowEvent* event) {
    showPage(1);
    lPingResult_->clear();
    address_.fillFrom(state_.settings.ipaddress);
    lIpAddress_->setText(langText(state_, 303) + qt(state_.record.update.tcpDeviceName));
    lIpAddress_->adjustSize();
    pingSucceeded_ = false;
    address_.E_IP[0]->setFocus();
    QDialog::showEvent(event);
}

bool TFBootTCP::eventFilter(QObject* watched, QEvent* event) {
    // "." moves on from the first three fields and is not typed there; the fourth field takes
    // every key as typed.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->text() == ".") {
        for (int field = 0; field < 3; ++field) {
            if (watched == address_.E_IP[field]) {
                address_.E_IP[field + 1]->setFocus();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFBootTCP::showPage(int page) {
    std::vector<QWidget*> firstPage{lIpAddress_, lPing_, btnPing_, lPingResult_};
    firstPage.insert(firstPage.end(), address_.E_IP.begin(), address_.E_IP.end());
    pages_.showPage(page, firstPage);
}

void TFBootTCP::showPingResult(std::size_t row, const QColor& colour) {
    QPalette palette = lPingResult_->palette();
    palette.setColor(QPalette::WindowText, colour);
    lPingResult_->setPalette(palette);
    lPingResult_->setText(langText(state_, row));
    lPingResult_->adjustSize();
}

void TFBootTCP::Btn_PingClick() {
    pingSucceeded_ = false;
    // The ping keeps the window responsive; a second press must not start a second ping.
    btnPing_->setEnabled(false);
    const PingResult ping = Send_Ping(pinger_, address_.joined(), kTcpLauncherPingTotalMs, clock_,
                                      [] { QApplication::processEvents(); });
    btnPing_->setEnabled(true);
    if (!isVisible()) return;  // closed while the ping ran
    switch (ping) {
        case PingResult::Answered: pingSucceeded_ = true; return showPingResult(314, kFound);
        case PingResult::NotAnswered: return showPingResult(315, kNotFound);
        case PingResult::Failed: return showPingResult(316, kNotFound);
    }
}

void TFBootTCP::Btn_NextClick() {
    if (!pingSucceeded_) {
        prompter_.error(this, langText(state_, 317));
        return;
    }
    showPage(2);
    state_.settings.ipaddress = address_.joined();
}

void TFBootTCP::Btn_UpdateClick() {
    const std::optional<UpdaterTarget> target = state_.record.update.tcp;
    if (!target) return;
    const boot::UpdateOperations operations = pages_.operations();
    const std::filesystem::path firmware = firmwarePath(*target, state_.workspace.masterDir);
    if (operations.writeFirmware && !firmwareAvailable(prompter_, this, firmware)) return;
    if (std::string_view(target->program) == kEthernetUpdaterProgram) {
        TcpEthernetUpdateRequest request;
        request.deviceAddress = address_.joined();
        request.operations = operations;
        request.firmware = firmware;
        request.projectDir = state_.projectDir();
        request.protectionCodes = {build::kExpectedProtectionCode, build::kExpectedProtectionCode2};
        launchEthernetUpdater(launcher_, prompter_, this, state_.workspace.appDir,
                              Compile_XML_Parameter(request));
        return;
    }
    launchUpdater(launcher_, prompter_, this, programPath(state_.workspace.appDir, target->program),
                  tcpUpdateArguments(address_.joined(), operations, firmware,
                                     imageArgument(*target, state_.projectDir())));
}

}  // namespace weaver
