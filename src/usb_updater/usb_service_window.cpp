/*
 * Lets a service user run single operations on the device: entering and leaving the boot loader,
 * reading the protection, saving an area and comparing it. Each button ends in run(), which opens
 * the port through the session, performs the operation on the window's thread and shows its
 * report. The session is given a callback that processes events, and the progress timer and the
 * Cancel button depend on events being handled while an operation is under way. The close guard is
 * held for the same span.
 */
#include "usb_updater/usb_service_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include "bootloader/automatic_panel.h"
#include "common/build_settings.h"
#include "usb_updater/project_compare.h"

namespace weaver::usb {

namespace {

constexpr int kProgressIntervalMs = 100;

// Created without a parent; the layout it is added to hands it to the widget that layout manages,
// which then deletes it.
QPushButton* button(const QString& text, const char* name) {
    auto* created = new QPushButton(text);
    created->setObjectName(name);
    return created;
}

}  // namespace

ServiceWindow::ServiceWindow(UpdaterServices& services, const std::string& port, QWidget* parent)
    : QWidget(parent, Qt::Dialog),
      services_(services),
      session_(
          services.link, services.workerClock, services.windowClock, services.find_Com,
          services.timeStamp, [] { QCoreApplication::processEvents(); },
          services.expectedProtectionCode),
      closeGuard_(*this) {
    setObjectName("ServiceWindow");
    setWindowTitle("DA40510 USB Update - Service");
    boot::applyUpdaterWindowLook(*this);

    CB_Port = new QComboBox;
    CB_Port->setObjectName("CB_Port");
    // Editable, so that a port missing from the list can be typed; the list stays empty when no
    // listPorts function is supplied.
    CB_Port->setEditable(true);
    if (services_.listPorts) {
        for (const std::string& listed : services_.listPorts())
            CB_Port->addItem(QString::fromStdString(listed));
    }
    // In an editable box this sets the text even when the port is not among the items.
    CB_Port->setCurrentText(QString::fromStdString(port));
    CB_Area = new QComboBox;
    CB_Area->setObjectName("CB_Area");
    // The order is tied to chosenArea(), which takes index 1 as the configuration area.
    CB_Area->addItems({"Firmware area (0x008000)", "Configuration area (0x068000)"});

    auto* enterBoot = button("Enter Boot Loader", "Btn_EnterBoot");
    auto* readProtection = button("Read Protection", "Btn_ReadProtection");
    auto* save = button("Save Area...", "Btn_SaveArea");
    auto* compare = button("Compare File...", "Btn_CompareFile");
    auto* compareProject = button("Compare with Project...", "Btn_CompareProject");
    auto* goToApplication = button("Go to Application", "Btn_GoToApplication");

    // The controls that start an operation share this parent, so run() can disable them together.
    // Cancel stays outside it and can remain usable.
    P_Operations = new QWidget;
    auto* grid = new QGridLayout(P_Operations);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel("Port"), 0, 0);
    grid->addWidget(CB_Port, 0, 1, 1, 2);
    grid->addWidget(enterBoot, 1, 0);
    grid->addWidget(readProtection, 1, 1);
    grid->addWidget(goToApplication, 1, 2);
    grid->addWidget(new QLabel("Area"), 2, 0);
    grid->addWidget(CB_Area, 2, 1, 1, 2);
    grid->addWidget(save, 3, 1);
    grid->addWidget(compare, 3, 2);
    grid->addWidget(compareProject, 4, 1, 1, 2);

    L_Result = new QLabel;
    L_Result->setObjectName("L_Result");
    L_Result->setWordWrap(true);
    PB_Service = new QProgressBar;
    PB_Service->setObjectName("PB_Service");
    PB_Service->setRange(0, 100);
    PB_Service->setValue(0);
    Btn_Cancel = button("Cancel", "Btn_Cancel");
    Btn_Cancel->setEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(P_Operations);
    layout->addWidget(PB_Service);
    layout->addWidget(Btn_Cancel, 0, Qt::AlignRight);
    layout->addWidget(L_Result);
    setFixedWidth(442);

    T_Progress = new QTimer(this);
    T_Progress->setObjectName("T_Progress");
    T_Progress->setInterval(kProgressIntervalMs);
    connect(T_Progress, &QTimer::timeout, this,
            [this] { PB_Service->setValue(session_.progress()); });

    connect(enterBoot, &QPushButton::clicked, this,
            [this] { run([this] { return session_.enterBootLoader(); }, false); });
    connect(readProtection, &QPushButton::clicked, this,
            [this] { run([this] { return session_.readProtection(); }, false); });
    connect(goToApplication, &QPushButton::clicked, this,
            [this] { run([this] { return session_.leaveBootLoader(); }, false); });
    connect(save, &QPushButton::clicked, this, &ServiceWindow::saveArea);
    connect(compare, &QPushButton::clicked, this, &ServiceWindow::compareFile);
    connect(compareProject, &QPushButton::clicked, this, &ServiceWindow::compareWithProject);
    // The click arrives in the middle of run(), from event processing inside the operation, so it
    // can only ask the session to stop; run() itself then finishes as usual.
    connect(Btn_Cancel, &QPushButton::clicked, this, [this] { session_.cancel(); });

    adjustSize();
    boot::centreOnScreen(*this);
}

ServiceWindow::~ServiceWindow() = default;

void ServiceWindow::closeEvent(QCloseEvent* event) {
    closeGuard_.closeEvent(*event);
}

ServiceArea ServiceWindow::chosenArea() const {
    // Anything but index 1 counts as firmware, including -1 for no selection.
    return CB_Area->currentIndex() == 1 ? ServiceArea::Configuration : ServiceArea::Firmware;
}

void ServiceWindow::saveArea() {
    if (!services_.chooseFile) return;
    const auto file = services_.chooseFile(this, "Save " + CB_Area->currentText(), true);
    // A dismissed dialog ends here, before the port is opened, and leaves the last result on show.
    if (!file) return;
    run([this, file] { return session_.saveArea(chosenArea(), *file); }, true);
}

void ServiceWindow::compareFile() {
    if (!services_.chooseFile) return;
    const auto file =
        services_.chooseFile(this, "Compare a file with the " + CB_Area->currentText(), false);
    if (!file) return;
    run([this, file] { return session_.compare(chosenArea(), *file); }, true);
}

// The device's configuration area against a project folder, field by field; whatever area is
// chosen for the other operations.
void ServiceWindow::compareWithProject() {
    // The layout is checked up front because the operation below dereferences it.
    if (!services_.chooseFolder || !services_.projectLayout) return;
    const auto project =
        services_.chooseFolder(this, "Compare the configuration area with a project");
    if (!project) return;
    // Holds the area read from the device and is deleted with its contents when this method
    // returns. run() does not return before the operation has ended, so the file lives long enough
    // and the lambda may capture by reference.
    const QTemporaryDir scratch;
    if (!scratch.isValid()) {
        L_Result->setText("Error: no temporary folder for the area read from the device");
        return;
    }
    const std::filesystem::path area = scratch.filePath("configuration.bin").toStdString();
    run(
        [this, &project, &area] {
            // The usb:: qualifier is needed: the member function of the same name would hide the
            // free one.
            return usb::compareWithProject(session_, *services_.projectLayout, *project, area);
        },
        true);
}

// Blocks until the operation is over. When the port does not open, the operation is skipped and
// the report of the failed open is shown in its place.
void ServiceWindow::run(const std::function<ServiceReport()>& operation, bool cancellable) {
    boot::CloseWhenDone::Scope working(closeGuard_);
    // Events are processed during the operation, so without this a second click could start
    // another one inside the first.
    P_Operations->setEnabled(false);
    L_Result->clear();
    ServiceReport report = session_.open(CB_Port->currentText().toStdString());
    if (report.ok) {
        // Short operations leave the bar and the Cancel button untouched.
        if (cancellable) {
            L_Result->setText("Working...");
            PB_Service->setValue(0);
            Btn_Cancel->setEnabled(true);
            T_Progress->start();
        }
        report = operation();
        // Stopping a timer that was not started has no effect, so this needs no test of
        // cancellable.
        T_Progress->stop();
        // The timer's last tick may be 100 ms old; this shows where the operation really ended,
        // also after a cancel.
        if (cancellable) PB_Service->setValue(session_.progress());
        Btn_Cancel->setEnabled(false);
    }
    L_Result->setText(QString::fromStdString(report.text));
    QPalette palette = L_Result->palette();
    palette.setColor(QPalette::WindowText, report.ok ? QColor(0x00, 0x80, 0x00) : Qt::red);
    L_Result->setPalette(palette);
    P_Operations->setEnabled(true);
}

}  // namespace weaver::usb
