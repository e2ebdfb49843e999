/*
 * Adapts the CAN worker and the updater window to the shared automatic sequence in
 * boot::runAutomaticSequence. A CanSequence object plays both roles that sequence asks for: as the
 * device it forwards to the TUSB_CAN worker, as the window it forwards to the SequenceHost. The
 * worker pointer is set by reach(), so the other device calls need a reach() that got past
 * connecting the adapter. The same policy object supplies the rule for accepting a protection code
 * to the sequence and to the window's manual buttons.
 */
#include "can_updater/automatic_sequence.h"

#include "can_updater/boot_protocol.h"
#include "common/status_lines.h"

namespace weaver::can {

namespace {

// Why the search found no device at the bit-rate index `index`.
std::string searchFailedText(int index) {
    // Must come first: bitRateText gives an empty text for an index outside the table, so the
    // messages below would name no rate.
    if (!bitRateOfIndex(index)) {
        return "the bit-rate index " + std::to_string(index) + " is not one of 0 to 11";
    }
    // Index 0 stands for a search over several rates, so the text names the range tried: 20 Kbit/s
    // (index 3) to 1 Mbit/s (index 11).
    if (index == 0) {
        return "no answer from the device's boot loader at any bit rate from " +
               std::string(bitRateText(kFirstSearchedIndex)) + " to " +
               bitRateText(kBitRateCount - 1);
    }
    return "no answer from the device's boot loader after the enter-boot request at " +
           std::string(bitRateText(index));
}

// The worker of the adapter the host connected, and the host's window.
class CanSequence final : public boot::SequenceDevice, public boot::SequenceWindow {
public:
    CanSequence(const boot::UpdateRequest& request, SequenceHost& host)
        : request_(request), host_(host) {}

    // boot::SequenceDevice
    // The window itself says why a port cannot be opened.
    Reach reach() override {
        // The host keeps ownership; this class only borrows the pointer and never deletes it.
        worker_ = host_.connectAdapter(request_.Com_Port);
        if (!worker_) return {kInitPortNotOpen, {}};
        // Search_Slave returns the index that answered, which is 1 or more, or -1. A search with
        // index 0 never returns 0, so anything below 1 is a failure.
        if (worker_->Search_Slave(request_.CAN_Baud) < 1) {
            return {kInitDeviceNotFound, searchFailedText(request_.CAN_Baud)};
        }
        return {kInitOk, {}};
    }
    int startProtectionRead() override { return worker_->read_protection(); }
    std::optional<std::uint32_t> protectionCode() const override {
        // After a failed read Protection still holds the preset 0xFFFFFFFF, which must not be
        // taken for a code from the device.
        if (worker_->fErrorLastCommand()) return std::nullopt;
        return worker_->Protection;
    }
    int startFileWrite(std::uint8_t section, const std::string& file, int& size) override {
        // The worker takes the path from its filename field, so the field is set before the start
        // call, here and in startFileRead.
        worker_->filename = file;
        return worker_->write_mem_prg(section, size);
    }
    const std::string& writtenImage() const override { return worker_->writtenImage(); }
    int startFileRead(std::uint8_t section, const std::string& file, int size) override {
        worker_->filename = file;
        return worker_->read_mem_prg(section, size);
    }
    int startFirmwareRecord() override { return worker_->Write_Internal_Data(12, 0, 2); }
    void waitUntilIdle() override { host_.waitForWorker(*worker_); }
    boot::TransferWorker::FailureReport lastFailure() const override {
        return worker_->lastFailure();
    }
    void leaveBootLoader() override { worker_->GO_TO_APP(); }

    // boot::SequenceWindow
    void showStatus(int init, int firmware, int project) override {
        host_.showStatus(init, firmware, project);
    }
    void showCause(StatusLine line, const std::string& text) override {
        host_.showCause(line, text);
    }
    void resetProgress() override { host_.resetProgress(); }
    void startProgress() override { host_.progressStarted(); }
    void pause(std::uint32_t milliseconds) override { host_.pause(milliseconds); }
    std::string readBackStamp() override { return host_.readBackStamp(); }

private:
    const boot::UpdateRequest& request_;
    SequenceHost& host_;
    TUSB_CAN* worker_ = nullptr;
};

}  // namespace

const boot::SequencePolicy kSequencePolicy{
    .protectionReadMs = 300,
    .acceptsProtectionZero = true,
    .afterFirmwareWriteMs = 500,
    .afterFirmwareRecordMs = 1100,  // 11 times 100 ms
    .afterProjectWriteMs = 500,
    .pausesAfterFailedWrite = true,
    .leavesWhenFirmwareFileMissing = true,
    .leavesWhenProjectFileMissing = true,
    .projectReadBackName = boot::ProjectReadBackName::ParGen,
};

bool protectionAccepted(std::uint32_t code, std::uint32_t expected) {
    return boot::protectionAccepted(code, expected, kSequencePolicy.acceptsProtectionZero);
}

ProtectionRead readProtection(TUSB_CAN& worker, SequenceHost& host, std::uint32_t minimumWaitMs) {
    // A failed start returns ok = false. Callers must test ok before code, because the default
    // code 0 is also a value that protectionAccepted takes.
    if (worker.read_protection() != TUSB_CAN::kStarted) return {};
    host.pause(minimumWaitMs);
    host.waitForWorker(worker);
    if (worker.fErrorLastCommand()) return {};
    return {true, worker.Protection};
}

SequenceResult runAutomaticSequence(const boot::UpdateRequest& request, SequenceHost& host,
                                    std::uint32_t expectedProtectionCode) {
    // One object is passed as both device and window. It holds references to request and host,
    // which is enough because the call below blocks until the sequence has ended.
    CanSequence sequence(request, host);
    return boot::runAutomaticSequence(request, sequence, sequence, kSequencePolicy,
                                      expectedProtectionCode);
}

}  // namespace weaver::can
