#pragma once

#include <cstdint>
#include <functional>
#include <string>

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
    // Empties the progress bar.
    virtual void resetProgress() = 0;
    // Empties the progress bar and paints the worker's progress until it is idle (`T_Auto`).
    virtual void startProgress() = 0;
    // Handles pending window events; called at least every 10 ms while the sequence waits.
    virtual void processMessages() = 0;
};

struct SequenceResult {
    int init = 0;
    int firmware = 0;
    int project = 0;
    // Every requested operation ended in "OK".
    bool succeeded = false;
};

// The updater's automatic run: open the port, enter the boot loader, check the protection code,
// write (and read back and compare) the firmware and the project, reset the device.
// Runs on the window's thread; the memory operations run on `worker`'s thread. `clock` times
// the window-side pauses.
class AutomaticSequence {
public:
    // The device must carry exactly `expectedProtectionCode` (0 is refused).
    AutomaticSequence(const boot::UpdateRequest& request, Tarm_SER& worker, Clock& clock,
                      SequenceView& view, PortLookup find_Com,
                      std::function<std::string()> timeStamp, std::uint32_t expectedProtectionCode);

    SequenceResult run();
    bool Protection_OK() const { return Protection_OK_; }

private:
    bool Create_Start_Thread();
    void Read_Protection();
    void updateFirmware();
    void updateProject();
    // Writes `file` into program section `section`, showing its codes through `showCode`;
    // kOk when every block was acknowledged, else kError (already shown).
    int writeFile(const std::string& file, std::uint8_t section, int& size,
                  const std::function<void(int)>& showCode);
    // Reads `size` bytes of the section back into `readBack` and compares: kOk, kErrorAfterRead,
    // or kError when the read did not complete. The read-back file is deleted.
    int readBackAndCompare(const std::string& file, const std::string& readBack,
                           std::uint8_t section, int size,
                           const std::function<void(int)>& showCode);
    void pause(std::uint32_t milliseconds);
    void waitWhileBusy();
    void show() { view_.showStatus(init_, firmware_, project_); }

    const boot::UpdateRequest& request_;
    Tarm_SER& worker_;
    Clock& clock_;
    SequenceView& view_;
    PortLookup find_Com_;
    std::function<std::string()> timeStamp_;
    std::uint32_t expectedProtectionCode_;
    bool Protection_OK_ = false;
    int init_ = 0;
    int firmware_ = 0;
    int project_ = 0;
};

}  // namespace weaver::usb
