/*
 * Runs the updater window, in which a person works the buttons or the command line starts the
 * automatic sequence. The window owns the worker and is also the SequenceHost of the sequence, so
 * both modes share connectPort, the waits and the progress bar. Manual actions build on each
 * other: connecting sets doInit_, an accepted protection code sets protectionOk_, and the project,
 * firmware and go-to-application actions need both. Actions run on the window's thread; the waits
 * handle events in short steps, while BusyScope disables the button groups so that no second
 * action starts in between.
 */
#include "can_updater/can_update_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

#include "bootloader/automatic_panel.h"
#include "bootloader/read_back_files.h"
#include "can_updater/adapter_codec.h"
#include "can_updater/boot_protocol.h"
#include "common/file_compare.h"
#include "common/integer_text.h"

namespace weaver::can {

namespace {

constexpr int kManualWidth = 378;
constexpr int kManualHeight = 592;
constexpr int kManualHeightWithProtection = 681;
constexpr int kAutomaticWidth = 402;
constexpr int kAutomaticHeight = 162;
// The worker opens the port 200 ms after its start, so the first look at the result comes well
// after that.
constexpr std::uint32_t kConnectWaitMs = 700;
constexpr std::uint32_t kProtectionWaitMs = 300;
constexpr std::uint32_t kProjectWaitMs = 100;
constexpr std::uint32_t kFirmwareRecordWaitMs = 1000;
constexpr std::uint32_t kPollMs = 10;

// In the search list these follow an extra first entry, so position 7 here, "250000", is bit-rate
// index 8. The two project lists have no extra entry, and there the position is the list index
// itself.
const QStringList kRates = {"5000",   "10000",  "20000",  "50000",  "62500",  "100000",
                            "125000", "250000", "500000", "800000", "1000000"};

const QString kNeedsInit = "Error! Connect ComPort and Search the device before";
const QString kNeedsProtection = "Error! Protection isn't correct";
const QString kProtectionNotRead = "Error! The protection code could not be read";
const QString kWriteProjectOverwritesImage =
    "Not offered in this product: the project record would overwrite the header of the "
    "configuration image at 0x068000";

QString firmwareQuestion(const std::filesystem::path& file) {
    return QString("Do you really want to update the firmware with \"%1\"?")
        .arg(QString::fromStdString(file.string()));
}

// Created without a parent; the layout it is added to hands it to the group box, which then owns
// it. The same holds for label().
QPushButton* flatButton(const QString& text, const char* name) {
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    button->setFlat(true);
    // Makes Qt repaint the button when the mouse enters or leaves it.
    button->setAttribute(Qt::WA_Hover);
    return button;
}

QLabel* label(const QString& text, const char* name = nullptr) {
    auto* created = new QLabel(text);
    if (name) created->setObjectName(name);
    return created;
}

QString hexText(std::uint32_t value, int digits) {
    // Pads but never cuts: 0x1A2B with 8 digits gives "00001A2B".
    return QString::number(value, 16).toUpper().rightJustified(digits, '0');
}

QString codeText(std::uint32_t code) {
    return "0x" + hexText(code, 8);
}

// Names what is overwritten and, when the new code is one that an updater refuses, says so: a
// device with such a code can no longer be updated.
QString protectionQuestion(std::uint32_t current, std::uint32_t wanted, std::uint32_t expected) {
    QString question = QString("Do you really want to change the protection code from %1 to %2?")
                           .arg(codeText(current), codeText(wanted));
    // The last argument is false here, while kSequencePolicy passes true: a wanted code of 0
    // therefore gets the warning, although this updater itself accepts it.
    if (!boot::protectionAccepted(wanted, expected, false)) {
        question += QString("\nThe updaters accept only %1: they will refuse this device.")
                        .arg(codeText(expected));
    }
    return question;
}

}  // namespace

// Keeps every button group disabled while a blocking action runs, and the window open.
class TFMain::BusyScope {
public:
    BusyScope(TFMain& window, std::initializer_list<QWidget*> groups)
        : working_(window.closeGuard_) {
        for (QWidget* group : groups) {
            // The earlier state is kept because scopes nest: searchDevice calls
            // readProtectionButton, whose own scope finds the groups disabled and must leave them
            // so for the outer one.
            saved_.emplace_back(group, group->isEnabled());
            group->setEnabled(false);
        }
    }
    ~BusyScope() {
        for (auto [group, enabled] : saved_) group->setEnabled(enabled);
    }

private:
    // Outlives the destructor's body, so the groups have their state back before the window is
    // allowed to close.
    boot::CloseWhenDone::Scope working_;
    std::vector<std::pair<QWidget*, bool>> saved_;
};

// The controls and both timers have to exist before a layout is chosen, since layOutAutomatic
// starts T_Avvio_Auto and both layouts change the controls. The window is centred last, once its
// size is fixed.
TFMain::TFMain(const std::vector<std::string>& arguments, TFMainSetup setup, QWidget* parent)
    : QWidget(parent),
      setup_(std::move(setup)),
      request_(boot::parseUpdaterArguments(boot::UpdaterLink::Can, arguments)),
      closeGuard_(*this) {
    setObjectName("TFMain");
    setWindowTitle("DA40510 CAN Update");
    boot::applyUpdaterWindowLook(*this);

    buildControls();

    T_Avvio_Auto = new QTimer(this);
    T_Avvio_Auto->setObjectName("T_Avvio_Auto");
    T_Avvio_Auto->setSingleShot(true);
    // The delay lets the constructor return and the window appear before the sequence takes over
    // the thread.
    T_Avvio_Auto->setInterval(300);
    QObject::connect(T_Avvio_Auto, &QTimer::timeout, this, [this] {
        T_Avvio_Auto->stop();
        // Holds the window open for the whole sequence, which handles events while it waits and
        // could otherwise be closed in the middle.
        boot::CloseWhenDone::Scope working(closeGuard_);
        const SequenceResult result = Download_Auto();
        emit automaticSequenceFinished(result.allOk);
    });
    T_Auto = new QTimer(this);
    T_Auto->setObjectName("T_Auto");
    // Twice a second is only for display; waitForWorker polls the worker itself at a shorter
    // interval.
    T_Auto->setInterval(500);
    QObject::connect(T_Auto, &QTimer::timeout, this, &TFMain::updateProgress);

    if (request_.manual()) {
        layOutManual();
    } else if (request_.automatic()) {
        layOutAutomatic();
    } else {
        // Arguments without "FW" or "PW": nothing starts and the designed layout stays.
        setFixedSize(kManualWidth, kManualHeightWithProtection + kAutomaticHeight);
    }
    boot::centreOnScreen(*this);
}

TFMain::~TFMain() = default;

// Builds the controls of both modes whatever the arguments say; the layout functions then hide
// what is not wanted. This lets connectAdapter use the port list even when its group is hidden.
void TFMain::buildControls() {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);

    P_Auto = new boot::AutomaticPanel("Ver. 1.001", "PB_Auto", setup_.statusOutput);
    root->addWidget(P_Auto);

    GB_Update = new QGroupBox(" UPDATE ");
    GB_Update->setObjectName("GB_Update");
    auto* update = new QGridLayout(GB_Update);
    CB_COMPort_List = new QComboBox;
    CB_COMPort_List->setObjectName("CB_COMPort_List");
    auto* refresh = flatButton("...", "Btn_RefreshPorts");
    refresh->setToolTip("Search COM Port Avaiable");
    auto* connectButton = flatButton("Connect COMPort", "Btn_Connect");
    auto* disconnectButton = flatButton("Disconnect COMPort", "Btn_Disconnect");
    LStatusCOMPort = label("", "LStatusCOMPort");
    CB_CAN_Search = new QComboBox;
    CB_CAN_Search->setObjectName("CB_CAN_Search");
    // Being the first entry, it gives the list the same numbering as the bit-rate index, with 0
    // for a search. searchDevice passes the list position on unchanged.
    CB_CAN_Search->addItem("Search Baudrate");
    CB_CAN_Search->addItems(kRates);
    CB_CAN_Search->setCurrentIndex(0);
    auto* search = flatButton("Search Device", "Btn_SearchDevice");
    L_SearchResult = label("", "L_SearchResult");
    auto* goToApp = flatButton("Go to Application", "Btn_GoToApplication");
    update->addWidget(label("Select COM Port "), 0, 0);
    update->addWidget(CB_COMPort_List, 0, 1);
    update->addWidget(refresh, 0, 2);
    update->addWidget(connectButton, 1, 0);
    update->addWidget(disconnectButton, 1, 1, 1, 2);
    update->addWidget(label("COM Port status : "), 2, 0);
    update->addWidget(LStatusCOMPort, 2, 1, 1, 2);
    update->addWidget(label("CAN Baudrate"), 3, 0);
    update->addWidget(CB_CAN_Search, 3, 1, 1, 2);
    update->addWidget(search, 4, 0);
    update->addWidget(label("Search Device: "), 5, 0);
    update->addWidget(L_SearchResult, 5, 1, 1, 2);
    update->addWidget(goToApp, 6, 0);
    root->addWidget(GB_Update);

    GB_Project = new QGroupBox(" PROJECT ");
    GB_Project->setObjectName("GB_Project");
    auto* projectGrid = new QGridLayout(GB_Project);
    CB_BR_C0 = new QComboBox;
    CB_BR_C0->setObjectName("CB_BR_C0");
    CB_BR_C1 = new QComboBox;
    CB_BR_C1->setObjectName("CB_BR_C1");
    for (QComboBox* rates : {CB_BR_C0, CB_BR_C1}) {
        rates->addItems(kRates);
        rates->setCurrentText("250000");
    }
    E_ID_Board = new QLineEdit("0x55");
    E_ID_Board->setObjectName("E_ID_Board");
    auto* writeProjectButton = flatButton("Write Project", "Btn_WriteProject");
    if (projectRecordOverwritesImage(setup_.configurationImageStart)) {
        // The button itself is disabled, not its group. BusyScope switches only groups, so
        // enabling the group again after an action leaves this button disabled.
        writeProjectButton->setEnabled(false);
        writeProjectButton->setToolTip(kWriteProjectOverwritesImage);
    }
    auto* readProjectButton = flatButton("Read Project", "Btn_ReadProject");
    L_ProjectResult = label("", "L_ProjectResult");
    projectGrid->addWidget(label("Baudrate CAN 0 "), 0, 0);
    projectGrid->addWidget(CB_BR_C0, 0, 1);
    projectGrid->addWidget(label("Baudrate CAN 1"), 1, 0);
    projectGrid->addWidget(CB_BR_C1, 1, 1);
    projectGrid->addWidget(label("ID Board"), 2, 0);
    projectGrid->addWidget(E_ID_Board, 2, 1);
    projectGrid->addWidget(writeProjectButton, 3, 0);
    projectGrid->addWidget(readProjectButton, 3, 1);
    projectGrid->addWidget(L_ProjectResult, 4, 0, 1, 2);
    root->addWidget(GB_Project);

    GB_Firmware = new QGroupBox(" FIRMWARE ");
    GB_Firmware->setObjectName("GB_Firmware");
    auto* firmwareGrid = new QGridLayout(GB_Firmware);
    auto* writeFirmwareButton = flatButton("Write Firmware", "Btn_WriteFirmware");
    CB_ReadAfterWrite = new QCheckBox("Read after write");
    CB_ReadAfterWrite->setObjectName("CB_ReadAfterWrite");
    CB_ReadAfterWrite->setChecked(true);
    L_FirmwareResult = label("", "L_FirmwareResult");
    GPB = new QProgressBar;
    GPB->setObjectName("GPB");
    firmwareGrid->addWidget(writeFirmwareButton, 0, 0);
    firmwareGrid->addWidget(CB_ReadAfterWrite, 0, 1);
    firmwareGrid->addWidget(label("Progress : "), 1, 0);
    firmwareGrid->addWidget(L_FirmwareResult, 1, 1);
    firmwareGrid->addWidget(GPB, 2, 0, 1, 2);
    root->addWidget(GB_Firmware);

    GB_Protection = new QGroupBox(" PROTECTION ");
    GB_Protection->setObjectName("GB_Protection");
    auto* protectionGrid = new QGridLayout(GB_Protection);
    auto* readProtectionButton = flatButton("Read Protection", "Btn_ReadProtection");
    auto* writeProtectionButton = flatButton("Write Protection", "Btn_WriteProtection");
    L_ProtectionResult = label("Protection", "L_ProtectionResult");
    E_Protection = new QLineEdit(setup_.protectionDefaultText);
    E_Protection->setObjectName("E_Protection");
    protectionGrid->addWidget(readProtectionButton, 0, 0);
    protectionGrid->addWidget(writeProtectionButton, 0, 1);
    protectionGrid->addWidget(L_ProtectionResult, 1, 0);
    protectionGrid->addWidget(E_Protection, 1, 1);
    root->addWidget(GB_Protection);
    // Takes up the spare height, so the groups keep their own size at the top of the window.
    root->addStretch();

    QObject::connect(refresh, &QPushButton::clicked, this, &TFMain::fillPortList);
    QObject::connect(connectButton, &QPushButton::clicked, this, &TFMain::connectPort);
    QObject::connect(disconnectButton, &QPushButton::clicked, this, &TFMain::disconnectPort);
    QObject::connect(search, &QPushButton::clicked, this, &TFMain::searchDevice);
    QObject::connect(goToApp, &QPushButton::clicked, this, &TFMain::goToApplication);
    QObject::connect(writeProjectButton, &QPushButton::clicked, this, &TFMain::writeProject);
    QObject::connect(readProjectButton, &QPushButton::clicked, this, &TFMain::readProject);
    QObject::connect(writeFirmwareButton, &QPushButton::clicked, this, &TFMain::writeFirmware);
    QObject::connect(readProtectionButton, &QPushButton::clicked, this,
                     &TFMain::readProtectionButton);
    QObject::connect(writeProtectionButton, &QPushButton::clicked, this, &TFMain::writeProtection);
}

void TFMain::layOutManual() {
    P_Auto->hide();
    LStatusCOMPort->setText("Disconnect");
    // With the automatic check searchDevice reads the code by itself, so the group is hidden and
    // the window is 89 pixels lower.
    GB_Protection->setVisible(!setup_.protectionAutoCheck);
    setFixedSize(kManualWidth,
                 setup_.protectionAutoCheck ? kManualHeight : kManualHeightWithProtection);
    fillPortList();
}

void TFMain::layOutAutomatic() {
    // From here on the progress functions use the panel's bar, and a failed connection is also
    // reported on stderr.
    PB_Auto = true;
    for (QWidget* group : {GB_Update, GB_Project, GB_Firmware, GB_Protection}) group->hide();
    P_Auto->show();
    setFixedSize(kAutomaticWidth, kAutomaticHeight);
    P_Auto->bar()->setValue(0);
    T_Avvio_Auto->start();
}

void TFMain::fillPortList() {
    CB_COMPort_List->clear();
    for (const std::string& port : setup_.enumPorts()) {
        CB_COMPort_List->addItem(QString::fromStdString(port));
    }
    // An index of -1 selects nothing, so the current text is empty when no port was found.
    CB_COMPort_List->setCurrentIndex(CB_COMPort_List->count() > 0 ? 0 : -1);
}

void TFMain::repaintNow(QWidget* widget) {
    widget->repaint();
    // Shows the text before a call that blocks the thread. User input is left out so that a click
    // cannot start another action at this point.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// --- waits -----------------------------------------------------------------------------------

void TFMain::pause(std::uint32_t milliseconds) {
    // The loop body runs at least once, so even a pause of 0 handles events and sleeps one step of
    // 10 ms. The wait can overshoot by a step and by the time the events take.
    const std::uint64_t start = setup_.windowClock.tickMs();
    do {
        QCoreApplication::processEvents();
        setup_.windowClock.sleepMs(kPollMs);
    } while (setup_.windowClock.tickMs() - start < milliseconds);
}

void TFMain::waitForWorker(TUSB_CAN& worker) {
    // Events are handled between the looks, so the progress timer keeps firing and the window
    // keeps painting. There is no time limit here; the loop ends when the worker goes idle.
    while (worker.busy()) {
        QCoreApplication::processEvents();
        setup_.windowClock.sleepMs(kPollMs);
    }
    // The bar shows where the operation ended (full after success), not the timer's last look.
    if (T_Auto->isActive()) updateProgress();
}

void TFMain::waitAtLeast(std::uint32_t milliseconds) {
    pause(milliseconds);
    // worker_ is tested after the pause, because the pause handles events.
    if (worker_) waitForWorker(*worker_);
}

void TFMain::resetProgress() {
    (PB_Auto ? P_Auto->bar() : GPB)->setValue(0);
}

void TFMain::progressStarted() {
    (PB_Auto ? P_Auto->bar() : GPB)->setValue(0);
    // The timer starts only here, while resetProgress just empties the bar. It runs until
    // updateProgress finds the worker idle or gone.
    T_Auto->start();
}

void TFMain::updateProgress() {
    // The timer can outlive the worker, which connectPort and disconnectPort free, so a missing
    // worker ends the timer.
    if (!worker_) {
        T_Auto->stop();
        return;
    }
    const int percent = boot::progressPercent(
        worker_->indice_memoria(), worker_->indice_memoria_start(), worker_->indice_memoria_end());
    (PB_Auto ? P_Auto->bar() : GPB)->setValue(percent);
    if (!worker_->busy()) T_Auto->stop();
}

void TFMain::closeEvent(QCloseEvent* event) {
    closeGuard_.closeEvent(*event);
}

std::string TFMain::readBackStamp() {
    return setup_.readBackStamp();
}

// --- automatic mode --------------------------------------------------------------------------

void TFMain::showStatus(int init, int firmware, int project) {
    P_Auto->showStatus(init, firmware, project);
    // The sequence holds the window's thread, so the new status is shown at once, without letting
    // user input in.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFMain::showCause(StatusLine line, const std::string& text) {
    P_Auto->showCause(line, text);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

TUSB_CAN* TFMain::connectAdapter(const std::string& port) {
    CB_COMPort_List->clear();
    // connectPort takes the port from the list's current text. The first item added to an empty
    // list becomes the current one, so the port from the command line is used even if the system
    // did not list it.
    CB_COMPort_List->addItem(QString::fromStdString(port));
    connectPort();
    // The window still owns the worker. The pointer stays valid until the next connect or
    // disconnect.
    return doInit_ ? worker_.get() : nullptr;
}

SequenceResult TFMain::Download_Auto() {
    return runAutomaticSequence(request_, *this, setup_.expectedProtectionCode);
}

// --- manual buttons --------------------------------------------------------------------------

bool TFMain::needsInit() {
    if (doInit_ && worker_) return true;
    setup_.prompter.error(this, kNeedsInit);
    return false;
}

bool TFMain::needsProtection() {
    // needsInit shows its own message, so a missing connection gives one error and not two.
    if (!needsInit()) return false;
    if (protectionOk_) return true;
    setup_.prompter.error(this, kNeedsProtection);
    return false;
}

void TFMain::connectPort() {
    // Both flags describe the device on the old connection, so they are dropped before anything
    // else; a new connection has to read the protection code again.
    protectionOk_ = false;
    doInit_ = false;
    // A second connect frees the worker it replaces; it never keeps two on one port.
    worker_.reset();
    // The new worker uses the same link as the old one, whose destructor has already stopped its
    // thread and closed the port.
    worker_ = std::make_unique<TUSB_CAN>(setup_.link, setup_.protocolClock);
    // Has to be set before Start(), because init_USB reads it on the worker thread.
    worker_->Com_Port = CB_COMPort_List->currentText().toStdString();
    worker_->Start();
    pause(kConnectWaitMs);
    while (worker_->res_connessione.load(std::memory_order_acquire) < 0) pause(kPollMs);
    // The value has left -1 by now: 1 means the port is open, 0 that opening failed. After a
    // failure the worker object stays, and needsInit refuses it through doInit_.
    doInit_ = worker_->res_connessione.load(std::memory_order_acquire) == 1;
    LStatusCOMPort->setText(doInit_ ? "COM Port Connected" : "Error!!");
    if (!doInit_ && PB_Auto) {
        std::fprintf(stderr, "CAN_40510_Update: %s\n", setup_.link.lastError().c_str());
    }
}

void TFMain::disconnectPort() {
    // Freeing the worker is the disconnect: its destructor stops the thread and closes the port.
    worker_.reset();
    LStatusCOMPort->setText("Disconnect");
    doInit_ = false;
    protectionOk_ = false;
}

void TFMain::searchDevice() {
    if (!needsInit()) return;  // nothing is sent without a connected port
    BusyScope busy(*this, {GB_Update, GB_Project, GB_Firmware, GB_Protection});
    L_SearchResult->setText("Searching...");
    // Needed before the search, which blocks this thread without handling events; otherwise the
    // old text would stay on screen.
    repaintNow(L_SearchResult);
    const int found = worker_->Search_Slave(CB_CAN_Search->currentIndex());
    if (found < 1) {
        L_SearchResult->setText("Error! Device Not Found");
        return;
    }
    // Shows the rate that answered, not the list's choice: after a search from entry 0, found may
    // be 8 and the text reads "250 Kbit/s".
    L_SearchResult->setText(QString("Device Found (@ %1)").arg(bitRateText(found)));
    if (setup_.protectionAutoCheck) readProtectionButton();
}

void TFMain::readProtectionButton() {
    if (!needsInit()) return;
    BusyScope busy(*this, {GB_Update, GB_Project, GB_Firmware, GB_Protection});
    // Shares its steps with writeProtection: start the read, wait at least 300 ms, wait for the
    // worker to go idle, then take the code.
    const ProtectionRead read = readProtection(*worker_, *this, kProtectionWaitMs);
    if (!read.ok) return;
    protectionOk_ = protectionAccepted(read.code, setup_.expectedProtectionCode);
    // An accepted code is shown with eight digits, so a device holding 0 gives "OK 00000000".
    L_ProtectionResult->setText(protectionOk_ ? "OK " + hexText(read.code, 8) : "NO");
}

// The question names the code that is overwritten, so it is read first; what the device holds
// afterwards is read back and shown, and decides whether the device is accepted from then on.
void TFMain::writeProtection() {
    if (!needsInit()) return;
    const auto wanted = Unsigned32Text(E_Protection->text().toStdString());
    // Text that is not a number ends the action before anything is sent.
    if (!wanted) return;
    BusyScope busy(*this, {GB_Update, GB_Project, GB_Firmware, GB_Protection});
    const ProtectionRead current = readProtection(*worker_, *this, kProtectionWaitMs);
    if (!current.ok) {
        setup_.prompter.error(this, kProtectionNotRead);
        return;
    }
    if (!setup_.prompter.confirm(
            this, protectionQuestion(current.code, *wanted, setup_.expectedProtectionCode))) {
        return;
    }
    worker_->Write_Data.fill(0xFF);
    // The highest byte goes first, the order in which readSixteen puts the code together:
    // 0x12345678 is sent as 12 34 56 78.
    for (int i = 0; i < 4; ++i)
        worker_->Write_Data[i] = static_cast<std::uint8_t>(*wanted >> (24 - 8 * i));
    if (worker_->Write_Internal_Data(4, 0, 0) == TUSB_CAN::kStarted) waitForWorker(*worker_);
    // Read whether or not the write started, so the verdict rests on what the device holds and not
    // on the write's own result.
    const ProtectionRead written = readProtection(*worker_, *this, kProtectionWaitMs);
    if (!written.ok) {
        // The code is unknown after a failed read, so the device counts as not accepted and the
        // label goes back to its first text.
        protectionOk_ = false;
        L_ProtectionResult->setText("Protection");
        setup_.prompter.error(this, kProtectionNotRead);
        return;
    }
    protectionOk_ = protectionAccepted(written.code, setup_.expectedProtectionCode);
    L_ProtectionResult->setText((protectionOk_ ? "OK " : "NO ") + hexText(written.code, 8));
    // Separate from acceptance: a device that still holds its old, accepted code shows "OK" and
    // yet gets this error.
    if (written.code != *wanted) {
        setup_.prompter.error(this,
                              QString("Error! The device holds the protection code %1, not %2")
                                  .arg(codeText(written.code), codeText(*wanted)));
    }
}

void TFMain::writeProject() {
    if (!needsProtection()) return;
    L_ProjectResult->clear();
    const auto can0 = IntegerText(CB_BR_C0->currentText().toStdString());
    const auto can1 = IntegerText(CB_BR_C1->currentText().toStdString());
    // "Read Project" shows an erased identifier as 0xFFFFFFFF; it must go back as it came.
    const auto board = Unsigned32Text(E_ID_Board->text().toStdString());
    // All three values must be readable before Write_Data is touched, so no partly filled record
    // is sent.
    if (!can0 || !can1 || !board) return;
    BusyScope busy(*this, {GB_Update, GB_Project, GB_Firmware, GB_Protection});
    worker_->Write_Data.fill(0xFF);
    // The record is four little-endian words: the rate of CAN 0, the rate of CAN 1, the board
    // identifier and a zero. A rate of 250000 (0x0003D090) is stored as 90 D0 03 00. readProject
    // relies on the same offsets.
    putLittleEndian32(worker_->Write_Data.data(), static_cast<std::uint32_t>(*can0));
    putLittleEndian32(worker_->Write_Data.data() + 4, static_cast<std::uint32_t>(*can1));
    putLittleEndian32(worker_->Write_Data.data() + 8, *board);
    putLittleEndian32(worker_->Write_Data.data() + 12, 0);
    // The 16 bytes match the four words above, and type 1 selects the project area.
    if (worker_->Write_Internal_Data(16, 0, 1) == TUSB_CAN::kStarted) waitForWorker(*worker_);
}

void TFMain::readProject() {
    L_ProjectResult->clear();
    // Checked after the result text is cleared, so a refused read leaves no old result on screen.
    if (!needsProtection()) return;
    BusyScope busy(*this, {GB_Update, GB_Project, GB_Firmware, GB_Protection});
    L_ProjectResult->setText("Reading project...");
    repaintNow(L_ProjectResult);
    if (worker_->Read_Project() != TUSB_CAN::kStarted) return;
    // Read_Dati belongs to the worker thread until the worker is idle, so it is read only after
    // this wait.
    waitAtLeast(kProjectWaitMs);
    if (worker_->fErrorLastCommand()) {
        L_ProjectResult->setText("Error on Read Project data");
        return;
    }
    QString errors;
    const std::pair<QComboBox*, const char*> rates[] = {{CB_BR_C0, "Error Baud CAN 0 "},
                                                        {CB_BR_C1, "Error Baud CAN 1 "}};
    for (int i = 0; i < 2; ++i) {
        // Word 0 is at offset 0 and word 1 at offset 4, as writeProject stores them.
        const std::uint32_t rate = readLittleEndian32(worker_->Read_Dati.data() + 4 * i);
        // The rates are compared as text. One that is not in the list gives -1; its combo box then
        // keeps its choice and the error names the channel.
        const int position = kRates.indexOf(QString::number(rate));
        if (position >= 0)
            rates[i].first->setCurrentIndex(position);
        else
            errors += rates[i].second;
    }
    // At least two digits: 5 is shown as "0x05", while an erased identifier keeps all eight
    // digits.
    E_ID_Board->setText("0x" +
                        QString::number(readLittleEndian32(worker_->Read_Dati.data() + 8), 16)
                            .toUpper()
                            .rightJustified(2, '0'));
    L_ProjectResult->setText(errors.isEmpty() ? "Project readed correctly"
                                              : "Project error - " + errors);
}

void TFMain::writeFirmware() {
    if (!needsProtection()) return;
    const std::filesystem::path master = boot::masterFolder(setup_.applicationFolder);
    const std::filesystem::path file = master / kManualFirmwareName;
    // The question shows the full path, and a refusal ends the action before the worker is
    // touched.
    if (!setup_.prompter.confirm(this, firmwareQuestion(file))) return;
    BusyScope busy(*this, {GB_Update, GB_Project, GB_Firmware, GB_Protection});
    worker_->filename = file.string();
    // Filled by write_mem_prg and used again below as the number of bytes to read back.
    int size = 0;
    const bool started = worker_->write_mem_prg(0, size) == TUSB_CAN::kStarted;
    L_FirmwareResult->setText(started ? "Write Firmware" : "Error in Write Firmware");
    if (!started) return;
    // Comes after the successful start, because the timer stops itself as soon as it sees an idle
    // worker.
    progressStarted();
    waitForWorker(*worker_);
    // An image that was not written completely gets no record and no read-back.
    if (worker_->fOperationFailed() ||
        worker_->Write_Internal_Data(12, 0, 2) != TUSB_CAN::kStarted) {
        L_FirmwareResult->setText("Error in Write Firmware");
        return;
    }
    // The record is a single command that reports through fErrorLastCommand, so the image's own
    // result was checked before it started.
    waitAtLeast(kFirmwareRecordWaitMs);
    if (worker_->fErrorLastCommand()) {
        L_FirmwareResult->setText("Error in Write Firmware");
        return;
    }
    if (!CB_ReadAfterWrite->isChecked()) {
        L_FirmwareResult->setText("Update Done");
        return;
    }
    const std::filesystem::path readBack =
        boot::manualFirmwareReadBack(master, file, readBackStamp());
    // The worker uses one filename field for both directions. It is changed only now, when the
    // write has ended.
    worker_->filename = readBack.string();
    const bool reading = worker_->read_mem_prg(0, size) == TUSB_CAN::kStarted;
    L_FirmwareResult->setText(reading ? "Read Firmware" : "Error in Read Firmware");
    if (!reading) return;
    progressStarted();
    waitForWorker(*worker_);
    if (worker_->fOperationFailed()) {
        std::error_code ignored;
        // A read that broke off may leave a partial file, which is removed so that it is not taken
        // for a full read-back. The error_code form reports a failed removal without throwing.
        std::filesystem::remove(readBack, ignored);
        L_FirmwareResult->setText("Error in Read Firmware");
        return;
    }
    // Compares with the bytes the worker kept from the write, so a change to the firmware file on
    // disk in the meantime does not affect the result.
    L_FirmwareResult->setText(
        readBackMatches(worker_->writtenImage(), readBack) ? "Update Done" : "Error after read");
}

void TFMain::goToApplication() {
    if (!needsProtection()) return;
    BusyScope busy(*this, {GB_Update, GB_Project, GB_Firmware, GB_Protection});
    // Blocks this thread for the rate switch and the command. The device's reaction is not
    // checked, and the connection flags stay as they are.
    worker_->GO_TO_APP();
}

}  // namespace weaver::can
