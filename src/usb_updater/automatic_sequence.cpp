/*
 * Connects the common update sequence to the worker that talks to the USB port. run() hands this
 * object over as the sequence's device, and the sequence calls back into the methods here, which
 * pass the commands on to the worker. While time passes or the worker is busy, the waiting is cut
 * into short sleeps with the view's messages processed in between, so the window stays responsive.
 */
#include "usb_updater/automatic_sequence.h"

#include <algorithm>

#include "common/status_lines.h"

namespace weaver::usb {

namespace {

constexpr std::uint32_t kMessageIntervalMs = 10;
// The worker opens the port as its first step; the window gives it this long.
constexpr std::uint32_t kPortOpenWaitMs = 1200;

}  // namespace

// The pauses and choices that the common sequence follows for this updater; run() passes them
// along with the expected protection code.
const boot::SequencePolicy AutomaticSequence::kPolicy{
    .protectionReadMs = 50,
    .acceptsProtectionZero = false,
    .afterFirmwareWriteMs = 200,
    .afterFirmwareRecordMs = 300,
    .afterProjectWriteMs = 500,
    .pausesAfterFailedWrite = false,
    .leavesWhenFirmwareFileMissing = false,
    .leavesWhenProjectFileMissing = false,
    .projectReadBackName = boot::ProjectReadBackName::BankBinParGen,
};

AutomaticSequence::AutomaticSequence(const boot::UpdateRequest& request, Tarm_SER& worker,
                                     Clock& clock, SequenceView& view, PortLookup find_Com,
                                     std::function<std::string()> timeStamp,
                                     std::uint32_t expectedProtectionCode)
    : request_(request),
      worker_(worker),
      clock_(clock),
      view_(view),
      find_Com_(std::move(find_Com)),
      timeStamp_(std::move(timeStamp)),
      expectedProtectionCode_(expectedProtectionCode) {}

// This object is passed twice because it fills two separate roles for the sequence.
SequenceResult AutomaticSequence::run() {
    return boot::runAutomaticSequence(request_, *this, *this, kPolicy, expectedProtectionCode_);
}

// Create_Start_Thread, then Go_To_Boot: the device restarts into its boot loader and its port
// comes back.
boot::SequenceDevice::Reach AutomaticSequence::reach() {
    const std::string port = "port \"" + request_.Com_Port + "\"";
    // What the link said, as the CAN updater reports it.
    const auto notOpen = [&](const std::string& what) {
        const std::string why = worker_.portError();
        // The worker's own reason is added only when there is one, so the text does not end in a
        // bare colon.
        return Reach{kInitDeviceNotFound, port + " " + what + (why.empty() ? "" : ": " + why)};
    };
    worker_.Com_Port = request_.Com_Port;
    worker_.Start();
    // Start() does not report the outcome here, so the connection is tested only after the worker
    // has had its time to open the port.
    pause(kPortOpenWaitMs);
    if (worker_.res_connessione() <= 0) return notOpen("cannot be opened");
    worker_.Go_To_Boot(find_Com_, [this] { view_.processMessages(); });
    // Tested a second time because the restart takes the port away: the earlier success says
    // nothing about the port that came back.
    if (worker_.res_connessione() <= 0) {
        return notOpen("did not open again after the enter-boot command");
    }
    return {kInitOk, {}};
}

std::optional<std::uint32_t> AutomaticSequence::protectionCode() const {
    // After a failed command there is no code at all, rather than whatever value the worker holds.
    if (worker_.ErrorLastCommand()) return std::nullopt;
    return worker_.Protection();
}

int AutomaticSequence::startFileWrite(std::uint8_t section, const std::string& file, int& size) {
    // The worker takes the file from this field, so it has to be set before the command is given.
    worker_.filename = file;
    return worker_.write_mem_prg(section, size);
}

int AutomaticSequence::startFileRead(std::uint8_t section, const std::string& file, int size) {
    worker_.filename = file;
    return worker_.read_mem_prg(section, size);
}

void AutomaticSequence::leaveBootLoader() {
    worker_.reset_scheda();
    // Returns only once the worker has finished with the reset, so the caller can go on without
    // overlapping it.
    waitUntilIdle();
}

void AutomaticSequence::pause(std::uint32_t milliseconds) {
    while (milliseconds > 0) {
        // The last step is shortened to fit: 25 ms becomes 10, 10 and 5. This also keeps the
        // unsigned remainder from wrapping below zero.
        const std::uint32_t step = std::min(milliseconds, kMessageIntervalMs);
        clock_.sleepMs(step);
        view_.processMessages();
        milliseconds -= step;
    }
}

void AutomaticSequence::waitUntilIdle() {
    // There is no time limit here; the wait ends only when the worker reports idle.
    while (worker_.stato() != Tarm_SER::kIdle) {
        clock_.sleepMs(kMessageIntervalMs);
        view_.processMessages();
    }
}

}  // namespace weaver::usb
