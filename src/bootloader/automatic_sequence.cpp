/*
 * Runs one unattended update from reaching the device to leaving its boot loader, and reports each
 * stage to a window. The protection code has to be accepted before anything is written; firmware
 * then goes before project, and a firmware failure ends the run. Each of the two passes through
 * write and, if requested, verify, which start a transfer on the device, block until it is idle
 * and only then ask for its failure. All stages share one result, whose three codes go to the
 * window together.
 */
#include "bootloader/automatic_sequence.h"

#include <filesystem>

#include "bootloader/cause_text.h"
#include "bootloader/device_memory.h"
#include "bootloader/file_check.h"
#include "common/file_compare.h"

namespace weaver::boot {

namespace {

namespace fs = std::filesystem;

// Spaces the stages: after INIT turns OK, after the firmware stage and before the boot loader is
// left.
constexpr std::uint32_t kStepPauseMs = 500;

// NoAnswer is kept apart from Refused because run() reports the first as device not found and the
// second as a protection error on all three lines.
enum class Protection { Accepted, Refused, NoAnswer };

struct Step {
    StatusLine line;
    std::string_view role;  // of the file: "firmware" or "project"
};
constexpr Step kFirmwareStep{StatusLine::Firmware, "firmware"};
constexpr Step kProjectStep{StatusLine::Project, "project"};

// A path that names something unreadable is not missing: its write is refused instead.
bool exists(const std::string& path) {
    std::error_code error;
    return !path.empty() && fs::exists(path, error);
}

// Good for one run, since result_ gets its starting codes only in the constructor and is then
// altered. It keeps references to its arguments, which must outlive it.
class Sequence {
public:
    Sequence(const UpdateRequest& request, SequenceDevice& device, SequenceWindow& window,
             const SequencePolicy& policy, std::uint32_t expected)
        : request_(request),
          device_(device),
          window_(window),
          policy_(policy),
          expected_(expected) {
        // A part that was not requested starts as kNotUsed and keeps that code through a normal
        // run, which run() treats as no obstacle.
        result_.firmware = request.PFirm ? kWaiting : kNotUsed;
        result_.project = request.PProj ? kWaiting : kNotUsed;
    }

    SequenceResult run() {
        show(kInitWaiting);
        if (const SequenceDevice::Reach reached = device_.reach(); reached.init != kInitOk) {
            finish(reached.init);
            if (!reached.cause.empty()) window_.showCause(StatusLine::Init, reached.cause);
            return result_;
        }
        switch (protection()) {
            case Protection::Accepted: break;
            case Protection::NoAnswer:
                finish(kInitDeviceNotFound);
                window_.showCause(StatusLine::Init, noAnswerText("the protection code read"));
                return result_;
            // Both codes are set before finish() so that its one showStatus call changes all three
            // lines together.
            case Protection::Refused:
                result_.firmware = kFirmwareProtection;
                result_.project = kProjectProtection;
                return finish(kInitProtection);
        }
        show(kInitOk);
        window_.pause(kStepPauseMs);

        if (request_.PFirm) firmware();
        // Runs even when no firmware was requested, so a project-only update waits 500 + 500 =
        // 1000 ms after INIT turns OK.
        window_.pause(kStepPauseMs);
        const int f = result_.firmware;
        if (f == kError || f == kErrorAfterRead || f == kFileNotFound) {
            // A firmware that was not written and verified leaves the project alone.
            if (f == kFileNotFound && policy_.leavesWhenFirmwareFileMissing) leaveBootLoader();
            return finish(kInitOk);
        }
        if (request_.PProj) project();
        // A project that failed to write or verify keeps the device in its boot loader; so does a
        // missing file unless the policy says otherwise.
        const int p = result_.project;
        if (p == kOk || p == kNotUsed ||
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
    // line must refer to a code inside result_, because the call below sends the codes from there.
    void show(int& line, int code) {
        line = code;
        show(result_.init);
    }

    // A sequence that ran to its end already shows INIT "OK".
    SequenceResult finish(int init) {
        if (init != kInitOk) show(init);
        // Parts not requested do not count against success, but a requested one must have reached
        // kOk; a part still kWaiting after an early end makes this false.
        result_.allOk = init == kInitOk && (!request_.PFirm || result_.firmware == kOk) &&
                        (!request_.PProj || result_.project == kOk);
        return result_;
    }

    Protection protection() {
        if (device_.startProtectionRead() != TransferWorker::kStarted) return Protection::NoAnswer;
        // The fixed pause comes first and the wait for idle covers a slower read, so the code is
        // fetched only when the transfer is over.
        window_.pause(policy_.protectionReadMs);
        device_.waitUntilIdle();
        const std::optional<std::uint32_t> code = device_.protectionCode();
        if (!code) return Protection::NoAnswer;
        return protectionAccepted(*code, expected_, policy_.acceptsProtectionZero)
                   ? Protection::Accepted
                   : Protection::Refused;
    }

    // Shows "Error" on the step's line with its reason.
    void fail(const Step& step, int& line, const std::string& cause) {
        show(line, kError);
        window_.showCause(step.line, cause);
    }

    void leaveBootLoader() {
        window_.pause(kStepPauseMs);
        device_.leaveBootLoader();
    }

    // Writes `file` into `section`; true when every block was acknowledged, else the line shows
    // "Error" and why. A file its area cannot take is refused before anything is sent.
    bool write(const Step& step, const std::string& file, std::uint8_t section, int& size,
               std::uint32_t afterMs, int& line) {
        // Dereferenced without a test, so section must be one that programSection knows; the
        // callers pass kFirmwareSection and kProjectSection.
        const MemoryArea area = *programSection(section);
        const FileCheck check = checkFileForArea(file, area);
        // An empty cause doubles as the success flag, so each failing branch has to give a
        // non-empty text.
        std::string cause;
        if (check.fault != FileFault::None) {
            cause = fileRefusedText(step.role, file, check, area);
        } else if (device_.startFileWrite(section, file, size) != TransferWorker::kStarted) {
            cause = writeNotStartedText(step.role, file);
        } else {
            show(line, kWriteInProgress);
            window_.startProgress();
            device_.waitUntilIdle();
            if (const auto failure = device_.lastFailure();
                failure.kind != TransferWorker::Failure::None) {
                cause = transferFailedText(step.role, file, false, failure);
            }
        }
        const bool written = cause.empty();
        if (written || policy_.pausesAfterFailedWrite) window_.pause(afterMs);
        if (!written) fail(step, line, cause);
        return written;
    }

    // Reads `size` bytes of `section` back into `readBack` and compares them with what the write
    // sent. The read-back file is deleted.
    void verify(const Step& step, const fs::path& readBack, std::uint8_t section, int size,
                int& line) {
        window_.resetProgress();
        if (device_.startFileRead(section, readBack.string(), size) != TransferWorker::kStarted) {
            fail(step, line, readBackNotCreatedText(readBack.string()));
            return;
        }
        show(line, kReadInProgress);
        window_.startProgress();
        device_.waitUntilIdle();
        if (const auto failure = device_.lastFailure();
            failure.kind != TransferWorker::Failure::None) {
            // A read that broke off may leave a partial file behind; failing to delete it must not
            // hide the transfer error.
            std::error_code ignored;
            fs::remove(readBack, ignored);
            fail(step, line, transferFailedText(step.role, readBack.string(), true, failure));
            return;
        }
        show(line, readBackMatches(device_.writtenImage(), readBack) ? kOk : kErrorAfterRead);
    }

    // The order is write, record, then the optional read-back; every failing return leaves line
    // with a code that makes run() stop before the project.
    void firmware() {
        int& line = result_.firmware;
        const std::string& file = request_.Firm_File;
        if (!exists(file)) {
            show(line, kFileNotFound);
            return;
        }
        int size = 0;
        if (!write(kFirmwareStep, file, kFirmwareSection, size, policy_.afterFirmwareWriteMs,
                   line)) {
            return;
        }
        // The record declares the image whole to the boot loader, so it follows only an image
        // whose every block was acknowledged.
        if (device_.startFirmwareRecord() != TransferWorker::kStarted) {
            show(line, kError);
            return;
        }
        window_.pause(policy_.afterFirmwareRecordMs);
        device_.waitUntilIdle();
        if (const auto failure = device_.lastFailure();
            failure.kind != TransferWorker::Failure::None) {
            fail(kFirmwareStep, line, firmwareRecordFailedText(failure));
            return;
        }
        // Without a requested read-back, acknowledged blocks and a record that went through are
        // enough for kOk.
        if (!request_.PRFirm) {
            show(line, kOk);
            return;
        }
        verify(kFirmwareStep, automaticFirmwareReadBack(file, window_.readBackStamp()),
               kFirmwareSection, size, line);
    }

    void project() {
        int& line = result_.project;
        const std::string& file = request_.Proj_File;
        window_.startProgress();
        if (!exists(file)) {
            show(line, kFileNotFound);
            return;
        }
        // The write and the read-back share this variable, so verify has to follow write.
        int size = 0;
        if (!write(kProjectStep, file, kProjectSection, size, policy_.afterProjectWriteMs, line)) {
            return;
        }
        if (!request_.PRProj) {
            show(line, kOk);
            return;
        }
        verify(kProjectStep,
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

// With expected 1234, code 0 passes only if acceptsZero is set, and 1235 never passes.
bool protectionAccepted(std::uint32_t code, std::uint32_t expected, bool acceptsZero) {
    return code == expected || (acceptsZero && code == 0);
}

}  // namespace weaver::boot
