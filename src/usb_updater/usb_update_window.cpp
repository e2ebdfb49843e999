/*
 * Runs the automatic update in a small window and offers the service window from its context menu.
 * A delayed timer starts the sequence on the window's thread; the sequence reports back through
 * this object, and a second timer polls the worker for the bar. Both modes use the same serial
 * link, so the close guard and the state of worker_ decide which may run: service mode is refused
 * during a sequence, and opening it cancels one that is still pending.
 */
#include "usb_updater/usb_update_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

#include "bootloader/automatic_panel.h"
#include "bootloader/read_back_files.h"
#include "usb_updater/start_mode.h"
#include "usb_updater/usb_service_window.h"

namespace weaver::usb {

namespace {

constexpr int kAutomaticWidth = 402;
constexpr int kAutomaticHeight = 162;
constexpr int kMaintenanceWidth = 442;
constexpr int kMaintenanceHeight = 237;
constexpr int kStartDelayMs = 300;
constexpr int kProgressIntervalMs = 100;

}  // namespace

TFUpdate::TFUpdate(const boot::UpdateRequest& request, UpdaterServices& services, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      request_(request),
      services_(services),
      closeGuard_(*this) {
    setObjectName("TFUpdate");
    setWindowTitle("DA40510 USB Update");
    boot::applyUpdaterWindowLook(*this);

    T_Avvio_Auto_ = new QTimer(this);
    T_Avvio_Auto_->setObjectName("T_Avvio_Auto");
    T_Avvio_Auto_->setSingleShot(true);
    T_Avvio_Auto_->setInterval(kStartDelayMs);
    connect(T_Avvio_Auto_, &QTimer::timeout, this, &TFUpdate::T_Avvio_AutoTimer);
    T_Auto_ = new QTimer(this);
    T_Auto_->setObjectName("T_Auto");
    T_Auto_->setInterval(kProgressIntervalMs);
    connect(T_Auto_, &QTimer::timeout, this, &TFUpdate::T_AutoTimer);

    if (startModeOf(request_) == StartMode::Automatic) {
        buildAutomaticPanel();
        setFixedSize(kAutomaticWidth, kAutomaticHeight);
        P_Auto_->bar()->setValue(0);
        // The delay lets the constructor finish first: the timeout can only be delivered once
        // events are processed.
        T_Avvio_Auto_->start();
    } else {
        buildMaintenancePanel();
        setFixedSize(kMaintenanceWidth, kMaintenanceHeight);
    }
    boot::centreOnScreen(*this);

    A_ServiceMode_ = new QAction("Service Mode...", this);
    A_ServiceMode_->setObjectName("A_ServiceMode");
    connect(A_ServiceMode_, &QAction::triggered, this, &TFUpdate::openServiceMode);
    addAction(A_ServiceMode_);
    // With this policy a right click lists the window's own actions, so the one added above needs
    // no menu code.
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

TFUpdate::~TFUpdate() = default;

void TFUpdate::buildAutomaticPanel() {
    P_Auto_ = new boot::AutomaticPanel("Ver. 1.200", "GPB", services_.statusOutput, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(P_Auto_);
}

// The maintenance tools are not offered in this build: the panel is there, empty.
void TFUpdate::buildMaintenancePanel() {
    auto* panel = new QFrame(this);
    panel->setObjectName("maintenancePanel");
    panel->setAutoFillBackground(true);
    QPalette yellow = panel->palette();
    yellow.setColor(QPalette::Window, Qt::yellow);
    panel->setPalette(yellow);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
}

void TFUpdate::T_Avvio_AutoTimer() {
    T_Avvio_Auto_->stop();
    // Skips the run when one is in progress or has already left a result.
    if (closeGuard_.working() || result_) return;
    // Held to the end of the method, so it is released only after sequenceEnded has been emitted.
    boot::CloseWhenDone::Scope working(closeGuard_);
    // Events are processed during the run, so the menu entry would otherwise stay selectable;
    // openServiceMode checks the guard as well.
    A_ServiceMode_->setEnabled(false);
    worker_ = std::make_unique<Tarm_SER>(services_.link, services_.workerClock);
    AutomaticSequence sequence(request_, *worker_, services_.windowClock, *this, services_.find_Com,
                               services_.timeStamp, services_.expectedProtectionCode);
    result_ = sequence.run();
    // Brings the bar to the worker's final position and stops the timer if the worker is idle,
    // without waiting for another tick.
    T_AutoTimer();
    A_ServiceMode_->setEnabled(true);
    emit sequenceEnded(result_->allOk);
}

// The service window takes the port over; the automatic sequence, when it has not run yet, is
// not run any more, so that the two never share the port.
void TFUpdate::openServiceMode() {
    if (closeGuard_.working()) return;
    if (!service_) {
        T_Avvio_Auto_->stop();
        // Destroying the worker closes the port, which must happen before the service window opens
        // it through the same link. From here on T_AutoTimer returns early.
        worker_.reset();
        service_ = new ServiceWindow(services_, request_.Com_Port, this);
        // A closed service window is deleted, not just hidden, and its session goes with it.
        service_->setAttribute(Qt::WA_DeleteOnClose);
    }
    service_->show();
    service_->raise();
}

void TFUpdate::T_AutoTimer() {
    // The worker is absent before the sequence starts and after service mode has taken over; the
    // panel is absent in maintenance mode.
    if (!worker_ || !P_Auto_) return;
    P_Auto_->bar()->setValue(boot::progressPercent(
        worker_->indice_memoria(), worker_->indice_memoria_start(), worker_->indice_memoria_end()));
    if (worker_->stato() == Tarm_SER::kIdle) T_Auto_->stop();
}

// The window closes once the sequence (whose every wait is bounded) is over.
void TFUpdate::closeEvent(QCloseEvent* event) {
    closeGuard_.closeEvent(*event);
}

void TFUpdate::showStatus(int init, int firmware, int project) {
    P_Auto_->showStatus(init, firmware, project);
}

void TFUpdate::showCause(StatusLine line, const std::string& text) {
    P_Auto_->showCause(line, text);
}

void TFUpdate::resetProgress() {
    P_Auto_->bar()->setValue(0);
}

void TFUpdate::startProgress() {
    P_Auto_->bar()->setValue(0);
    // T_AutoTimer stops this timer whenever it finds the worker idle, so it is started anew for
    // each operation.
    T_Auto_->start();
}

void TFUpdate::processMessages() {
    QCoreApplication::processEvents();
}

}  // namespace weaver::usb
