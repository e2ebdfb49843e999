#pragma once

#include <QWidget>
#include <string>

#include "bootloader/close_when_done.h"
#include "usb_updater/service_session.h"
#include "usb_updater/usb_update_window.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace weaver::usb {

// The service mode's window, "DA40510 USB Update - Service": a button for each operation of the
// service session, the port they use, the area a save or a compare works on, and a line saying
// how the last one ended. While an operation runs only Cancel (of a save or a compare) is
// offered, and a close waits for its end.
class ServiceWindow final : public QWidget {
    Q_OBJECT

public:
    ServiceWindow(UpdaterServices& services, const std::string& port, QWidget* parent = nullptr);
    ~ServiceWindow() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Opens the chosen port and runs `operation`, with the controls off meanwhile.
    void run(const std::function<ServiceReport()>& operation, bool cancellable);
    void saveArea();
    void compareFile();
    void compareWithProject();
    ServiceArea chosenArea() const;

    UpdaterServices& services_;
    ServiceSession session_;
    boot::CloseWhenDone closeGuard_;
    QComboBox* CB_Port = nullptr;
    QComboBox* CB_Area = nullptr;
    QWidget* P_Operations = nullptr;
    QPushButton* Btn_Cancel = nullptr;
    QLabel* L_Result = nullptr;
    QProgressBar* PB_Service = nullptr;
    QTimer* T_Progress = nullptr;
};

}  // namespace weaver::usb
