#pragma once

#include <cstdint>
#include <string>

#include "bootloader/automatic_sequence.h"
#include "bootloader/updater_command_line.h"
#include "can_updater/can_boot_worker.h"

namespace weaver::can {

// What the automatic sequence needs from the window around it. The waits keep the window
// handling its messages; none of them touches the port.
class SequenceHost {
public:
    virtual ~SequenceHost() = default;
    // The three status lines (codes of the automatic panel).
    virtual void showStatus(int init, int firmware, int project) = 0;
    // Why a line ended in an error (bootloader/automatic_sequence.h).
    virtual void showCause(StatusLine line, const std::string& text) = 0;
    // Connects the adapter as "Connect COMPort" does; the worker, or null when the port
    // could not be opened.
    virtual TUSB_CAN* connectAdapter(const std::string& port) = 0;
    // A pause of `milliseconds`.
    virtual void pause(std::uint32_t milliseconds) = 0;
    // Returns when the worker is idle again.
    virtual void waitForWorker(TUSB_CAN& worker) = 0;
    // Empties the progress bar.
    virtual void resetProgress() = 0;
    // A memory operation has started: reset the progress bar and watch the worker.
    virtual void progressStarted() = 0;
    // The time stamp of read-back file names.
    virtual std::string readBackStamp() = 0;
};

// How the CAN updater's window has always run the automatic sequence.
extern const boot::SequencePolicy kSequencePolicy;

// The code a protection read gives the device: accepted when it is 0 or the expected code.
bool protectionAccepted(std::uint32_t code, std::uint32_t expected);

// Reads the device's protection code with the worker (at least `minimumWaitMs`); nothing when
// the read failed.
struct ProtectionRead {
    bool ok = false;
    std::uint32_t code = 0;
};
ProtectionRead readProtection(TUSB_CAN& worker, SequenceHost& host, std::uint32_t minimumWaitMs);

using boot::SequenceResult;

// The CAN updater's run of the automatic sequence (bootloader/automatic_sequence.h): the device
// is reached by connecting the adapter and searching the device at the command line's bit-rate
// index. Runs on the window's thread and blocks it (the host's waits keep the window alive).
SequenceResult runAutomaticSequence(const boot::UpdateRequest& request, SequenceHost& host,
                                    std::uint32_t expectedProtectionCode);

}  // namespace weaver::can
