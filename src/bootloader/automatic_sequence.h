#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "bootloader/read_back_files.h"
#include "bootloader/transfer_worker.h"
#include "bootloader/updater_command_line.h"
#include "common/status_lines.h"

namespace weaver::boot {

// What the automatic sequence needs from the window around it. Every wait keeps the window
// handling its messages.
class SequenceWindow {
public:
    virtual ~SequenceWindow() = default;
    // Codes of the INIT, FIRMWARE and PROJECT lines (common/status_lines.h).
    virtual void showStatus(int init, int firmware, int project) = 0;
    // Why `line` ended in an error: on standard error beside the status lines, and in the window.
    virtual void showCause(StatusLine line, const std::string& text) = 0;
    // Empties the progress bar.
    virtual void resetProgress() = 0;
    // Empties the progress bar and paints the worker's progress until it is idle (`T_Auto`).
    virtual void startProgress() = 0;
    virtual void pause(std::uint32_t milliseconds) = 0;
    // The time stamp of read-back file names.
    virtual std::string readBackStamp() = 0;
};

// What the sequence does through an updater's worker and link, on the window's thread. Each
// start returns TransferWorker::kStarted or why it did not start.
class SequenceDevice {
public:
    virtual ~SequenceDevice() = default;
    // Opens the port and brings the device into its boot loader.
    struct Reach {
        int init;           // kInitOk, or the INIT code that ends the sequence
        std::string cause;  // why it ends, when it does
    };
    virtual Reach reach() = 0;
    virtual int startProtectionRead() = 0;
    // The code the last protection read gave; nothing when no valid answer came. Read while idle.
    virtual std::optional<std::uint32_t> protectionCode() const = 0;
    virtual int startFileWrite(std::uint8_t section, const std::string& file, int& size) = 0;
    // The bytes the last file write sent, as read once before its first block. Read while idle.
    virtual const std::string& writtenImage() const = 0;
    virtual int startFileRead(std::uint8_t section, const std::string& file, int size) = 0;
    // The firmware record of the image just written.
    virtual int startFirmwareRecord() = 0;
    virtual void waitUntilIdle() = 0;
    // How the last operation failed (kind None when it did all of its work). Read while idle.
    virtual TransferWorker::FailureReport lastFailure() const = 0;
    // Sends the device back to its application.
    virtual void leaveBootLoader() = 0;
};

// Where the two updaters' sequences differ, each as its window always behaved.
struct SequencePolicy {
    // Before the worker is watched after a protection read has started.
    std::uint32_t protectionReadMs;
    // A device code of 0 (one that carries none) is accepted too.
    bool acceptsProtectionZero;
    // After a firmware image has been written (before its record), after its record has
    // started, and after a project image has been written.
    std::uint32_t afterFirmwareWriteMs;
    std::uint32_t afterFirmwareRecordMs;
    std::uint32_t afterProjectWriteMs;
    // The pause after a write is kept when the write did not succeed.
    bool pausesAfterFailedWrite;
    // A missing firmware or project file (the device's old contents untouched) sends the device
    // back to its application. Any other error leaves it in its boot loader, where it can be
    // written again and runs no image that was not verified; after a firmware written and
    // verified with no project step, or a project written and verified, it always goes back.
    bool leavesWhenFirmwareFileMissing;
    bool leavesWhenProjectFileMissing;
    ProjectReadBackName projectReadBackName;
};

struct SequenceResult {
    int init = 0;
    int firmware = 0;
    int project = 0;
    // Every requested operation ended "OK".
    bool allOk = false;
};

// The automatic run of both updaters: reach the device in its boot loader, check its protection
// code, write (and read back and compare) the firmware and the project, and send the device back
// to its application. A device that gives no valid answer to the protection read is not found;
// "PROTECTION" is for a code that was read and refused. A file that is unreadable, empty or too
// large for its area is refused before any of its blocks is sent and ends as a failed write. Runs
// on the window's thread and blocks it; the memory operations run on the worker's thread.
SequenceResult runAutomaticSequence(const UpdateRequest& request, SequenceDevice& device,
                                    SequenceWindow& window, const SequencePolicy& policy,
                                    std::uint32_t expectedProtectionCode);

// The device's protection code is accepted when it is the expected one (or 0, when allowed).
bool protectionAccepted(std::uint32_t code, std::uint32_t expected, bool acceptsZero);

}  // namespace weaver::boot
