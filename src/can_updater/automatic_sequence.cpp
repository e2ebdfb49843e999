#include "can_updater/automatic_sequence.h"

#include <filesystem>

#include "bootloader/device_memory.h"
#include "bootloader/read_back_files.h"
#include "common/file_compare.h"
#include "common/status_lines.h"

namespace weaver::can {

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kStepPauseMs = 500;
constexpr std::uint32_t kRecordSettleStepMs = 100;
constexpr int kRecordSettleSteps = 11;
constexpr std::uint32_t kProtectionWaitMs = 300;

using boot::kFirmwareSection;
using boot::kProjectSection;

class Sequence {
public:
    Sequence(const boot::UpdateRequest& request, SequenceHost& host, std::uint32_t expected)
        : request_(request), host_(host), expected_(expected) {
        result_.firmware = request.PFirm ? kWaiting : kNotUsed;
        result_.project = request.PProj ? kWaiting : kNotUsed;
    }

    SequenceResult run() {
        show(kInitWaiting);
        TUSB_CAN* worker = host_.connectAdapter(request_.Com_Port);
        if (!worker) return finish(kInitPortNotOpen);
        if (worker->Search_Slave(request_.CAN_Baud) < 1) return finish(kInitDeviceNotFound);
        const ProtectionRead protection = readProtection(*worker, host_, kProtectionWaitMs);
        if (!protection.ok || !protectionAccepted(protection.code, expected_)) {
            result_.firmware = kFirmwareProtection;
            result_.project = kProjectProtection;
            return finish(kInitProtection);
        }
        show(kInitOk);
        host_.pause(kStepPauseMs);

        if (request_.PFirm) firmware(*worker);
        host_.pause(kStepPauseMs);
        // A firmware that was not written and verified leaves the project alone.
        const int f = result_.firmware;
        if (f == kError || f == kErrorAfterRead || f == kFileNotFound) {
            host_.pause(kStepPauseMs);
            worker->GO_TO_APP();
            return finish(kInitOk);
        }
        if (request_.PProj) project(*worker);
        if (result_.project == kOk || result_.project == kFileNotFound) {
            host_.pause(kStepPauseMs);
            worker->GO_TO_APP();
        }
        return finish(kInitOk);
    }

private:
    void show(int init) {
        result_.init = init;
        host_.showStatus(result_.init, result_.firmware, result_.project);
    }

    SequenceResult finish(int init) {
        show(init);
        result_.allOk = init == kInitOk && (!request_.PFirm || result_.firmware == kOk) &&
                        (!request_.PProj || result_.project == kOk);
        return result_;
    }

    // Writes `file` into `section`; kWriteInProgress when every block was acknowledged, else
    // kError.
    int write(TUSB_CAN& worker, const fs::path& file, std::uint8_t section, int& size, int& line) {
        worker.filename = file.string();
        const bool started = worker.write_mem_prg(section, size) == TUSB_CAN::kStarted;
        line = started ? kWriteInProgress : kError;
        if (started) host_.progressStarted();
        show(result_.init);
        host_.waitForWorker(worker);
        host_.pause(kStepPauseMs);
        if (started && worker.fOperationFailed()) line = kError;
        return line;
    }

    // Reads `size` bytes of `section` back and compares them with `file`.
    void verify(TUSB_CAN& worker, const fs::path& file, const fs::path& readBack,
                std::uint8_t section, int size, int& line) {
        worker.filename = readBack.string();
        const bool started = worker.read_mem_prg(section, size) == TUSB_CAN::kStarted;
        line = started ? kReadInProgress : kError;
        if (started) host_.progressStarted();
        show(result_.init);
        host_.waitForWorker(worker);
        if (!started) return;
        if (worker.fOperationFailed()) {
            std::error_code ignored;
            fs::remove(readBack, ignored);
            line = kError;
        } else {
            line = readBackMatches(file, readBack) ? kOk : kErrorAfterRead;
        }
    }

    void firmware(TUSB_CAN& worker) {
        const fs::path file = request_.Firm_File;
        if (!fs::exists(file)) {
            result_.firmware = kFileNotFound;
            show(result_.init);
            return;
        }
        int size = 0;
        if (write(worker, file, kFirmwareSection, size, result_.firmware) != kWriteInProgress) {
            show(result_.init);
            return;
        }
        if (worker.Write_Internal_Data(12, 0, 2) != TUSB_CAN::kStarted) {
            result_.firmware = kError;
            show(result_.init);
            return;
        }
        for (int step = 0; step < kRecordSettleSteps; ++step) host_.pause(kRecordSettleStepMs);
        host_.waitForWorker(worker);
        if (worker.fErrorLastCommand()) {
            // Without its record the boot loader would not take the new firmware.
            result_.firmware = kError;
            show(result_.init);
            return;
        }
        if (request_.PRFirm) {
            verify(worker, file, boot::automaticFirmwareReadBack(file, host_.readBackStamp()),
                   kFirmwareSection, size, result_.firmware);
        } else {
            result_.firmware = kOk;
        }
        show(result_.init);
    }

    void project(TUSB_CAN& worker) {
        host_.progressStarted();
        const fs::path file = request_.Proj_File;
        if (!fs::exists(file)) {
            result_.project = kFileNotFound;
            show(result_.init);
            return;
        }
        int size = 0;
        if (write(worker, file, kProjectSection, size, result_.project) != kWriteInProgress) {
            show(result_.init);
            return;
        }
        if (request_.PRProj) {
            verify(worker, file,
                   boot::automaticProjectReadBack(file, host_.readBackStamp(),
                                                  boot::ProjectReadBackName::ParGen),
                   kProjectSection, size, result_.project);
        } else {
            result_.project = kOk;
        }
        show(result_.init);
    }

    const boot::UpdateRequest& request_;
    SequenceHost& host_;
    std::uint32_t expected_;
    SequenceResult result_;
};

}  // namespace

bool protectionAccepted(std::uint32_t code, std::uint32_t expected) {
    return code == 0 || code == expected;
}

ProtectionRead readProtection(TUSB_CAN& worker, SequenceHost& host, std::uint32_t minimumWaitMs) {
    if (worker.read_protection() != TUSB_CAN::kStarted) return {};
    host.pause(minimumWaitMs);
    host.waitForWorker(worker);
    if (worker.fErrorLastCommand()) return {};
    return {true, worker.Protection};
}

SequenceResult runAutomaticSequence(const boot::UpdateRequest& request, SequenceHost& host,
                                    std::uint32_t expectedProtectionCode) {
    return Sequence(request, host, expectedProtectionCode).run();
}

}  // namespace weaver::can
