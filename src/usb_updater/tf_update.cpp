/*
 * Puts up the window of an automatic device update and drives the update from it. A single-shot
 * timer starts the sequence shortly after construction; the sequence runs on the window's thread,
 * while the Tarm_SER worker moves the memory blocks on its own. The window is handed to the
 * sequence as its display, and a second timer polls the worker's progress. That timer ticks only
 * while events are processed, so the bar depends on processMessages being called during the run.
 */
#include "usb_updater/tf_update.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace weaver::usb {

namespace {

constexpr int kAutomaticWidth = 402;
constexpr int kAutomaticHeight = 162;
constexpr int kMaintenanceWidth = 442;
constexpr int kMaintenanceHeight = 237;
constexpr int kStartDelayMs = 300;
constexpr int kProgressIntervalMs = 100;

// Expects 0xRRGGBB with red in the high byte: 0xFF8000 gives red 255, green 128, blue 0.
QColor rgbColor(std::uint32_t rgb) {
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

QLabel* boldLabel(const QString& text, const QString& objectName, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

}  // namespace

TFUpdate::TFUpdate(const UpdateRequest& request, UpdaterServices& services, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      request_(request),
      services_(services) {
    setObjectName("TFUpdate");
    setWindowTitle("DA40510 USB Update");
    setFont(QFont("Verdana", 8));
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(0xF8, 0xF8, 0xED));  // BGR 15595512
    setPalette(background);

    T_Avvio_Auto_ = new QTimer(this);
    T_Avvio_Auto_->setObjectName("T_Avvio_Auto");
    T_Avvio_Auto_->setSingleShot(true);
    T_Avvio_Auto_->setInterval(kStartDelayMs);
    connect(T_Avvio_Auto_, &QTimer::timeout, this, &TFUpdate::T_Avvio_AutoTimer);
    T_Auto_ = new QTimer(this);
    T_Auto_->setObjectName("T_Auto");
    T_Auto_->setInterval(kProgressIntervalMs);
    connect(T_Auto_, &QTimer::timeout, this, &TFUpdate::T_AutoTimer);

    // Every mode other than Automatic, NothingToDo included, takes the else branch: no progress
    // bar is built and the start timer is not armed.
    if (startModeOf(request_) == StartMode::Automatic) {
        buildAutomaticPanel();
        setFixedSize(kAutomaticWidth, kAutomaticHeight);
        GPB_->setValue(0);
        T_Avvio_Auto_->start();
    } else {
        buildMaintenancePanel();
        setFixedSize(kMaintenanceWidth, kMaintenanceHeight);
    }
    if (const QScreen* display = screen()) {
        move(display->availableGeometry().center() - rect().center());
    }
}

TFUpdate::~TFUpdate() = default;

void TFUpdate::buildAutomaticPanel() {
    auto* panel = new QFrame(this);
    panel->setObjectName("automaticPanel");
    auto* grid = new QGridLayout(panel);
    LInit_ = boldLabel("Waiting...", "LInit", panel);
    LFirm_ = boldLabel("Waiting...", "LFirm", panel);
    LProj_ = boldLabel("Waiting...", "LProj", panel);
    grid->addWidget(new QLabel("INIT :", panel), 0, 0, Qt::AlignRight);
    grid->addWidget(LInit_, 0, 1);
    grid->addWidget(new QLabel("FIRMWARE :", panel), 1, 0, Qt::AlignRight);
    grid->addWidget(LFirm_, 1, 1);
    grid->addWidget(new QLabel("PROJECT :", panel), 2, 0, Qt::AlignRight);
    grid->addWidget(LProj_, 2, 1);
    GPB_ = new QProgressBar(panel);
    GPB_->setObjectName("GPB");
    GPB_->setRange(0, 100);
    grid->addWidget(GPB_, 3, 0, 1, 2);
    auto* version = new QLabel("Ver. 1.200", panel);
    version->setObjectName("LVersion");
    grid->addWidget(version, 4, 1, Qt::AlignRight);
    grid->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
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
    // A further timeout does nothing while a sequence runs or once one has left its result.
    if (running_ || result_) return;
    running_ = true;
    // The worker is a member, unlike the sequence, because T_AutoTimer reads it on each tick and
    // once more after run() has returned.
    worker_ = std::make_unique<Tarm_SER>(services_.link, services_.workerClock);
    AutomaticSequence sequence(request_, *worker_, services_.windowClock, *this, services_.find_Com,
                               services_.timeStamp);
    result_ = sequence.run();
    running_ = false;
    // The last tick may be up to an interval old, so the bar is brought to the worker's final
    // position here.
    T_AutoTimer();
    emit sequenceEnded(result_->succeeded);
    // Carries out a close that closeEvent refused during the run; running_ is already false, so
    // this time the event is accepted.
    if (closeWhenDone_) close();
}

void TFUpdate::T_AutoTimer() {
    if (!worker_ || !GPB_) return;
    // The percentage is truncated: from 0 to 1,000, a current position of 255 shows 25.
    GPB_->setValue(progressPercent(worker_->indice_memoria(), worker_->indice_memoria_start(),
                                   worker_->indice_memoria_end()));
    // The timer stops itself when the worker is idle, so startProgress has to start it again for a
    // later operation.
    if (worker_->stato() == Tarm_SER::kIdle) T_Auto_->stop();
}

// Closing while the device is being written would leave it half-written: the window closes once
// the sequence (whose every wait is bounded) is over.
void TFUpdate::closeEvent(QCloseEvent* event) {
    if (running_) {
        closeWhenDone_ = true;
        event->ignore();
        return;
    }
    event->accept();
}

void TFUpdate::setLine(StatusLine line, QLabel* label, int code) {
    const StatusLook status = statusLook(line, code);
    const QString text =
        QString::fromUtf8(status.text.data(), static_cast<int>(status.text.size()));
    const QColor color = rgbColor(status.rgb);
    // The property marks a label that has been set before. Without it, a first status equal to the
    // label's initial text and colour would never reach statusOutput; with it, only real repeats
    // are dropped.
    if (label->property("statusShown").toBool() && label->text() == text &&
        label->palette().color(QPalette::WindowText) == color) {
        return;
    }
    label->setProperty("statusShown", true);
    label->setText(text);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    // Paints at once, since the running sequence holds the window's thread and a queued paint
    // would wait for the next event processing.
    label->repaint();
    services_.statusOutput << statusLineName(line) << ": " << status.text << std::endl;
}

void TFUpdate::showStatus(int init, int firmware, int project) {
    setLine(StatusLine::Init, LInit_, init);
    setLine(StatusLine::Firmware, LFirm_, firmware);
    setLine(StatusLine::Project, LProj_, project);
}

void TFUpdate::resetProgress() {
    GPB_->setValue(0);
}

void TFUpdate::startProgress() {
    GPB_->setValue(0);
    T_Auto_->start();
}

void TFUpdate::processMessages() {
    // Lets timer ticks, paints and close requests through while run() occupies this thread.
    QCoreApplication::processEvents();
}

}  // namespace weaver::usb
