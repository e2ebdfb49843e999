#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "bootloader/automatic_sequence.h"
#include "bootloader/updater_command_line.h"
#include "common/clock.h"
#include "usb_updater/serial_boot_worker.h"

namespace weaver::usb {

// What the automatic sequence shows; the window implements it.
class SequenceView {
public:
    virtual ~SequenceView() = default;
    // Codes of the INIT, FIRMWARE and PROJECT lines (status_lines.h).
    virtual void showStatus(int init, int firmware, int project) = 0;
    // Why a line ended in an error (bootloader/automatic_sequence.h).
    virtual void showCause(StatusLine line, const std::string& text) = 0;
    // Empties the progress bar.
    virtual void resetProgress() = 0;
    // Empties the progress bar and paints the worker's progress until it is idle (`T_Auto`).
    virtual void startProgress() = 0;
    // Handles pending window events; called at least every 10 ms while the sequence waits.
    virtual void processMessages() = 0;
};

using boot::SequenceResult;

// The USB updater's run of the automatic sequence (bootloader/automatic_sequence.h): the device
// is reached by opening its port, sending it into its boot loader and opening the port again
// once it is back; it must carry exactly the expected protection code (0 is refused).
// Runs on the window's thread; the memory operations run on `worker`'s thread. `clock` times
// the window-side pauses.
class AutomaticSequence final : private boot::SequenceDevice, private boot::SequenceWindow {
public:
    AutomaticSequence(const boot::UpdateRequest& request, Tarm_SER& worker, Clock& clock,
                      SequenceView& view, PortLookup find_Com,
                      std::function<std::string()> timeStamp, std::uint32_t expectedProtectionCode);

    SequenceResult run();

    // How the USB updater's window has always run the sequence.
    static const boot::SequencePolicy kPolicy;

private:
    // boot::SequenceDevice
    Reach reach() override;
    int startProtectionRead() override { return worker_.read_protection(); }
    std::optional<std::uint32_t> protectionCode() const override;
    int startFileWrite(std::uint8_t section, const std::string& file, int& size) override;
    const std::string& writtenImage() const override { return worker_.WrittenImage(); }
    int startFileRead(std::uint8_t section, const std::string& file, int size) override;
    int startFirmwareRecord() override { return worker_.write_CRC_FW(); }
    void waitUntilIdle() override;
    boot::TransferWorker::FailureReport lastFailure() const override {
        return worker_.LastFailure();
    }
    void leaveBootLoader() override;

    // boot::SequenceWindow
    void showStatus(int init, int firmware, int project) override {
        view_.showStatus(init, firmware, project);
    }
    void showCause(StatusLine line, const std::string& text) override {
        view_.showCause(line, text);
    }
    void resetProgress() override { view_.resetProgress(); }
    void startProgress() override { view_.startProgress(); }
    void pause(std::uint32_t milliseconds) override;
    std::string readBackStamp() override { return timeStamp_(); }

    const boot::UpdateRequest& request_;
    Tarm_SER& worker_;
    Clock& clock_;
    SequenceView& view_;
    PortLookup find_Com_;
    std::function<std::string()> timeStamp_;
    std::uint32_t expectedProtectionCode_;
};

}  // namespace weaver::usb
