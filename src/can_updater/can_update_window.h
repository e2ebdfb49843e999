#pragma once

#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "bootloader/close_when_done.h"
#include "bootloader/device_memory.h"
#include "bootloader/updater_command_line.h"
#include "can_updater/automatic_sequence.h"
#include "can_updater/can_boot_worker.h"
#include "common/clock.h"
#include "common/serial_link.h"
#include "common/ui/prompter.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace weaver::boot {
class AutomaticPanel;
}

namespace weaver::can {

// The firmware file that the manual "Write Firmware" sends, in the master folder.
inline constexpr const char* kManualFirmwareName = "Sim40xxx.sim";

// What the window is given from outside, so tests can put a fake adapter and clocks behind it.
struct TFMainSetup {
    SerialLink& link;
    Clock& protocolClock;  // the worker's and the device search's time
    Clock& windowClock;    // the window's own pauses (never used while another thread uses it)
    Prompter& prompter;
    std::function<std::vector<std::string>()> enumPorts;
    std::filesystem::path applicationFolder;
    std::function<std::string()> readBackStamp;
    std::uint32_t expectedProtectionCode;
    QString protectionDefaultText;
    std::ostream& statusOutput;  // each status line change, as "INIT: OK"
    bool protectionAutoCheck = true;
    // Where this product's configuration image starts; "Write Project" is offered only where
    // its 16-byte record does not land on the image.
    std::uint32_t configurationImageStart = boot::kProgramSections[boot::kProjectSection].start;
};

// The 16-byte record of "Write Project" goes to the project record address; where the
// configuration image starts there too, it would overwrite the image's header.
inline bool projectRecordOverwritesImage(std::uint32_t configurationImageStart) {
    return configurationImageStart == boot::kProjectRecordAddress;
}

// The CAN updater's window: a manual tool, or the automatic sequence when started with a
// command line. All protocol work is the worker's; this only moves texts and shows results.
// Blocking actions run on the window's thread and keep handling its messages; the buttons are
// disabled meanwhile so that no second action starts inside the first.
class TFMain final : public QWidget, private SequenceHost {
    Q_OBJECT
public:
    TFMain(const std::vector<std::string>& arguments, TFMainSetup setup, QWidget* parent = nullptr);
    ~TFMain() override;

    const boot::UpdateRequest& request() const { return request_; }
    bool Do_init() const { return doInit_; }
    bool Protection_OK() const { return protectionOk_; }

    // The automatic sequence (the one-shot timer calls it).
    SequenceResult Download_Auto();

signals:
    // The automatic sequence has ended; `allOk` when every requested operation ended "OK".
    void automaticSequenceFinished(bool allOk);

protected:
    // Refused while the device is being worked on; the window closes when that has ended.
    void closeEvent(QCloseEvent* event) override;

private:
    class BusyScope;

    void buildControls();
    void layOutManual();
    void layOutAutomatic();
    void fillPortList();

    void connectPort();
    void disconnectPort();
    void searchDevice();
    void readProtectionButton();
    void writeProtection();
    void writeProject();
    void readProject();
    void writeFirmware();
    void goToApplication();

    bool needsInit();
    bool needsProtection();
    void waitAtLeast(std::uint32_t milliseconds);
    void updateProgress();
    void repaintNow(QWidget* widget);

    // SequenceHost
    void showStatus(int init, int firmware, int project) override;
    void showCause(StatusLine line, const std::string& text) override;
    TUSB_CAN* connectAdapter(const std::string& port) override;
    void pause(std::uint32_t milliseconds) override;
    void waitForWorker(TUSB_CAN& worker) override;
    void resetProgress() override;
    void progressStarted() override;
    std::string readBackStamp() override;

    TFMainSetup setup_;
    boot::UpdateRequest request_;
    std::unique_ptr<TUSB_CAN> worker_;
    bool doInit_ = false;
    bool protectionOk_ = false;
    bool PB_Auto = false;
    boot::CloseWhenDone closeGuard_;

    QGroupBox* GB_Update = nullptr;
    QGroupBox* GB_Project = nullptr;
    QGroupBox* GB_Firmware = nullptr;
    QGroupBox* GB_Protection = nullptr;
    boot::AutomaticPanel* P_Auto = nullptr;
    QComboBox* CB_COMPort_List = nullptr;
    QComboBox* CB_CAN_Search = nullptr;
    QComboBox* CB_BR_C0 = nullptr;
    QComboBox* CB_BR_C1 = nullptr;
    QLineEdit* E_ID_Board = nullptr;
    QLineEdit* E_Protection = nullptr;
    QCheckBox* CB_ReadAfterWrite = nullptr;
    QLabel* LStatusCOMPort = nullptr;
    QLabel* L_SearchResult = nullptr;
    QLabel* L_ProjectResult = nullptr;
    QLabel* L_FirmwareResult = nullptr;
    QLabel* L_ProtectionResult = nullptr;
    QProgressBar* GPB = nullptr;
    QTimer* T_Avvio_Auto = nullptr;
    QTimer* T_Auto = nullptr;
};

}  // namespace weaver::can
