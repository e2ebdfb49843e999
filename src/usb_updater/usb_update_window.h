#pragma once

#include <QPointer>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "bootloader/close_when_done.h"
#include "bootloader/updater_command_line.h"
#include "common/clock.h"
#include "common/serial_link.h"
#include "usb_updater/automatic_sequence.h"
#include "usb_updater/serial_boot_worker.h"

class QAction;
class QTimer;

namespace weaver {
struct VariantImageLayout;
}

namespace weaver::boot {
class AutomaticPanel;
}

namespace weaver::usb {

// What the window takes from the composition root (real ones in main.cpp, fakes in tests).
struct UpdaterServices {
    SerialLink& link;
    Clock& workerClock;  // used on the worker's thread only
    Clock& windowClock;  // used on the window's thread only
    PortLookup find_Com;
    std::function<std::string()> timeStamp;
    std::ostream& statusOutput;  // each status line change, as "INIT: OK"
    std::uint32_t expectedProtectionCode;
    // For the service mode: the ports to offer, and a file to save into (`forSaving`) or to
    // compare, or nothing when the user cancels.
    std::function<std::vector<std::string>()> listPorts;
    std::function<std::optional<std::filesystem::path>(QWidget* parent, const QString& caption,
                                                       bool forSaving)>
        chooseFile;
    // For "Compare with Project...": a project folder, or nothing when the user cancels, and the
    // image layout the project is compiled by (this build's variant).
    std::function<std::optional<std::filesystem::path>(QWidget* parent, const QString& caption)>
        chooseFolder = {};
    const VariantImageLayout* projectLayout = nullptr;
};

// The updater's one window, "DA40510 USB Update". With a command line asking for an update it
// runs the automatic sequence once, 300 ms after it is created (`T_Avvio_Auto`), and then stays
// open; emits sequenceEnded when the sequence is over. Without arguments it shows the empty
// maintenance panel and does nothing.
class TFUpdate final : public QWidget, private SequenceView {
    Q_OBJECT

public:
    TFUpdate(const boot::UpdateRequest& request, UpdaterServices& services,
             QWidget* parent = nullptr);
    ~TFUpdate() override;

    const std::optional<SequenceResult>& result() const { return result_; }

    // The window's context menu entry "Service Mode...": opens the service window on the
    // command line's port (or the first listed one); not offered while the sequence runs.
    void openServiceMode();

signals:
    void sequenceEnded(bool succeeded);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void T_Avvio_AutoTimer();
    void T_AutoTimer();
    void buildAutomaticPanel();
    void buildMaintenancePanel();

    // SequenceView
    void showStatus(int init, int firmware, int project) override;
    void showCause(StatusLine line, const std::string& text) override;
    void resetProgress() override;
    void startProgress() override;
    void processMessages() override;

    boot::UpdateRequest request_;
    UpdaterServices& services_;
    std::unique_ptr<Tarm_SER> worker_;
    boot::AutomaticPanel* P_Auto_ = nullptr;
    QTimer* T_Avvio_Auto_ = nullptr;
    QTimer* T_Auto_ = nullptr;
    boot::CloseWhenDone closeGuard_;
    QAction* A_ServiceMode_ = nullptr;
    QPointer<QWidget> service_;
    std::optional<SequenceResult> result_;
};

}  // namespace weaver::usb
