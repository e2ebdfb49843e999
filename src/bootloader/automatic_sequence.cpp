#include "bootloader/automatic_sequence.h"

#include <filesystem>

#include "bootloader/device_memory.h"
#include "bootloader/transfer_worker.h"
#include "common/file_compare.h"
#include "common/status_lines.h"

namespace weaver::boot {

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kStepPauseMs = 500;

// A path that names something unreadable is not missing: its write fails to start instead.
bool exists(const std::string& path) {
    std::error_code error;
    return !path.empty() && fs::exists(path, error);
}

class Sequence {
public:
    Sequence(const UpdateRequest& request, SequenceDevice& device, SequenceWindow& window,
             const SequencePolicy& policy, std::uint32_t expected)
        : request_(request),
          device_(device),
          window_(window),
          policy_(policy),
          expected_(expected) {
        result_.firmware = request.PFirm ? kWaiting : kNotUsed;
        result_.project = request.PProj ? kWaiting : kNotUsed;
    }

    SequenceResult run() {
        show(kInitWaiting);
        if (const int reached = device_.reach(); reached != kInitOk) return finish(reached);
        if (!protectionOk()) {
            result_.firmware = kFirmwareProtection;
            result_.project = kProjectProtection;
            return finish(kInitProtection);
        }
        show(kInitOk);
        window_.pause(kStepPauseMs);

        if (request_.PFirm) firmware();
        window_.pause(kStepPauseMs);
        const int f = result_.firmware;
        if (f == kError || f == kErrorAfterRead || f == kFileNotFound) {
            // A firmware that was not written and verified leaves the project alone.
            if (policy_.leavesAfterFirmwareError) leaveBootLoader();
            return finish(kInitOk);
        }
        if (request_.PProj) project();
        const int p = result_.project;
        // A device whose project failed stays in its boot loader, where it can be written again.
        if (p == kOk || (p == kNotUsed && policy_.leavesWithoutProject) ||
            (p == kFileNotFound && policy_.leavesWhenProjectFileMissing)) {
            leaveBootLoader();
        }
        return finish(kInitOk);
    }

private:
    void show(int init) {
        result_.init = init;
        window_.showStatus(result_.init, result_.firmware, result_.project);
    }
    void show(int& line, int code) {
        line = code;
        show(result_.init);
    }

    // A sequence that ran to its end already shows INIT "OK".
    SequenceResult finish(int init) {
        if (init != kInitOk) show(init);
        result_.allOk = init == kInitOk && (!request_.PFirm || result_.firmware == kOk) &&
                        (!request_.PProj || result_.project == kOk);
        return result_;
    }

    bool protectionOk() {
        if (device_.startProtectionRead() != TransferWorker::kStarted) return false;
        window_.pause(policy_.protectionReadMs);
        device_.waitUntilIdle();
        const std::optional<std::uint32_t> code = device_.protectionCode();
        return code && protectionAccepted(*code, expected_, policy_.acceptsProtectionZero);
    }

    void leaveBootLoader() {
        window_.pause(kStepPauseMs);
        device_.leaveBootLoader();
    }

    // Writes `file` into `section`; true when every block was acknowledged, else the line shows
    // "Error".
    bool write(const std::string& file, std::uint8_t section, int& size, std::uint32_t afterMs,
               int& line) {
        const bool started =
            device_.startFileWrite(section, file, size) == TransferWorker::kStarted;
        show(line, started ? kWriteInProgress : kError);
        if (started) {
            window_.startProgress();
            device_.waitUntilIdle();
        }
        const bool written = started && !device_.lastOperationFailed();
        if (written || policy_.pausesAfterFailedWrite) window_.pause(afterMs);
        if (!written) show(line, kError);
        return written;
    }

    // Reads `size` bytes of `section` back into `readBack` and compares them with `file`. The
    // read-back file is deleted.
    void verify(const std::string& file, const fs::path& readBack, std::uint8_t section, int size,
                int& line) {
        window_.resetProgress();
        if (device_.startFileRead(section, readBack.string(), size) != TransferWorker::kStarted) {
            show(line, kError);
            return;
        }
        show(line, kReadInProgress);
        window_.startProgress();
        device_.waitUntilIdle();
        if (device_.lastOperationFailed()) {
            std::error_code ignored;
            fs::remove(readBack, ignored);
            show(line, kError);
            return;
        }
        show(line, readBackMatches(file, readBack) ? kOk : kErrorAfterRead);
    }

    void firmware() {
        int& line = result_.firmware;
        const std::string& file = request_.Firm_File;
        if (!exists(file)) {
            show(line, kFileNotFound);
            return;
        }
        int size = 0;
        if (!write(file, kFirmwareSection, size, policy_.afterFirmwareWriteMs, line)) return;
        // The record declares the image whole to the boot loader, so it follows only an image
        // whose every block was acknowledged.
        if (device_.startFirmwareRecord() != TransferWorker::kStarted) {
            show(line, kError);
            return;
        }
        window_.pause(policy_.afterFirmwareRecordMs);
        device_.waitUntilIdle();
        if (device_.lastOperationFailed()) {
            show(line, kError);
            return;
        }
        if (!request_.PRFirm) {
            show(line, kOk);
            return;
        }
        verify(file, automaticFirmwareReadBack(file, window_.readBackStamp()), kFirmwareSection,
               size, line);
    }

    void project() {
        int& line = result_.project;
        const std::string& file = request_.Proj_File;
        window_.startProgress();
        if (!exists(file)) {
            show(line, kFileNotFound);
            return;
        }
        int size = 0;
        if (!write(file, kProjectSection, size, policy_.afterProjectWriteMs, line)) return;
        if (!request_.PRProj) {
            show(line, kOk);
            return;
        }
        verify(file,
               automaticProjectReadBack(file, window_.readBackStamp(), policy_.projectReadBackName),
               kProjectSection, size, line);
    }

    const UpdateRequest& request_;
    SequenceDevice& device_;
    SequenceWindow& window_;
    const SequencePolicy& policy_;
    std::uint32_t expected_;
    SequenceResult result_;
};

}  // namespace

SequenceResult runAutomaticSequence(const UpdateRequest& request, SequenceDevice& device,
                                    SequenceWindow& window, const SequencePolicy& policy,
                                    std::uint32_t expectedProtectionCode) {
    return Sequence(request, device, window, policy, expectedProtectionCode).run();
}

bool protectionAccepted(std::uint32_t code, std::uint32_t expected, bool acceptsZero) {
    return code == expected || (acceptsZero && code == 0);
}

}  // namespace weaver::boot
