#include "usb_updater/automatic_sequence.h"

#include <algorithm>
#include <filesystem>

#include "bootloader/device_memory.h"
#include "bootloader/read_back_files.h"
#include "common/file_compare.h"
#include "common/status_lines.h"

namespace weaver::usb {

namespace {

constexpr std::uint32_t kMessageIntervalMs = 10;
constexpr std::uint32_t kPortOpenWaitMs = 1200;
constexpr std::uint32_t kProtectionReadWaitMs = 50;
constexpr std::uint32_t kAfterInitMs = 500;
constexpr std::uint32_t kBeforeFirmwareRecordMs = 200;
constexpr std::uint32_t kAfterFirmwareRecordMs = 300;
constexpr std::uint32_t kAfterFirmwareMs = 500;
constexpr std::uint32_t kAfterProjectWriteMs = 500;
constexpr std::uint32_t kBeforeResetMs = 500;

bool isFile(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

}  // namespace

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

SequenceResult AutomaticSequence::run() {
    init_ = kInitWaiting;
    firmware_ = request_.PFirm ? kWaiting : kNotUsed;
    project_ = request_.PProj ? kWaiting : kNotUsed;
    show();
    const auto result = [this] {
        const bool succeeded = init_ == kInitOk && (!request_.PFirm || firmware_ == kOk) &&
                               (!request_.PProj || project_ == kOk);
        return SequenceResult{init_, firmware_, project_, succeeded};
    };

    if (!Create_Start_Thread()) {
        init_ = kInitDeviceNotFound;
        show();
        return result();
    }
    worker_.Go_To_Boot(find_Com_, [this] { view_.processMessages(); });
    if (worker_.res_connessione() <= 0) {
        init_ = kInitDeviceNotFound;
        show();
        return result();
    }
    Read_Protection();
    if (worker_.Protection() != expectedProtectionCode_) {
        init_ = kInitProtection;
        firmware_ = kFirmwareProtection;
        project_ = kProjectProtection;
        show();
        return result();
    }
    Protection_OK_ = true;
    init_ = kInitOk;
    show();
    pause(kAfterInitMs);

    if (request_.PFirm) updateFirmware();
    pause(kAfterFirmwareMs);
    if (firmware_ != kOk && firmware_ != kNotUsed) return result();

    if (request_.PProj) updateProject();
    // A device whose project failed stays in its boot loader, where it can be written again.
    if (project_ == kOk || project_ == kNotUsed) {
        pause(kBeforeResetMs);
        worker_.reset_scheda();
        waitWhileBusy();
    }
    return result();
}

bool AutomaticSequence::Create_Start_Thread() {
    worker_.Com_Port = request_.Com_Port;
    worker_.Start();
    pause(kPortOpenWaitMs);
    return worker_.res_connessione() > 0;
}

void AutomaticSequence::Read_Protection() {
    worker_.read_protection();
    pause(kProtectionReadWaitMs);
    waitWhileBusy();
}

void AutomaticSequence::updateFirmware() {
    const auto showFirmware = [this](int code) {
        firmware_ = code;
        show();
    };
    if (!isFile(request_.Firm_File)) {
        showFirmware(kFileNotFound);
        return;
    }
    int size = 0;
    if (writeFile(request_.Firm_File, boot::kFirmwareSection, size, showFirmware) != kOk) return;
    pause(kBeforeFirmwareRecordMs);
    // The record declares the image whole to the boot loader, so it follows only an image whose
    // every block was acknowledged.
    if (worker_.write_CRC_FW() != Tarm_SER::kStarted) {
        showFirmware(kError);
        return;
    }
    pause(kAfterFirmwareRecordMs);
    waitWhileBusy();
    if (worker_.LastOperationFailed()) {
        showFirmware(kError);
        return;
    }
    if (!request_.PRFirm) {
        showFirmware(kOk);
        return;
    }
    view_.resetProgress();
    showFirmware(readBackAndCompare(
        request_.Firm_File,
        boot::automaticFirmwareReadBack(request_.Firm_File, timeStamp_()).string(), 0, size,
        showFirmware));
}

void AutomaticSequence::updateProject() {
    const auto showProject = [this](int code) {
        project_ = code;
        show();
    };
    view_.resetProgress();
    if (!isFile(request_.Proj_File)) {
        showProject(kFileNotFound);
        return;
    }
    int size = 0;
    if (writeFile(request_.Proj_File, boot::kProjectSection, size, showProject) != kOk) return;
    pause(kAfterProjectWriteMs);
    if (!request_.PRProj) {
        showProject(kOk);
        return;
    }
    view_.resetProgress();
    showProject(
        readBackAndCompare(request_.Proj_File,
                           boot::automaticProjectReadBack(request_.Proj_File, timeStamp_(),
                                                          boot::ProjectReadBackName::BankBinParGen)
                               .string(),
                           1, size, showProject));
}

int AutomaticSequence::writeFile(const std::string& file, std::uint8_t section, int& size,
                                 const std::function<void(int)>& showCode) {
    worker_.filename = file;
    if (worker_.write_mem_prg(section, size) != Tarm_SER::kStarted) {
        showCode(kError);
        return kError;
    }
    showCode(kWriteInProgress);
    view_.startProgress();
    waitWhileBusy();
    if (worker_.LastOperationFailed()) {
        showCode(kError);
        return kError;
    }
    return kOk;
}

int AutomaticSequence::readBackAndCompare(const std::string& file, const std::string& readBack,
                                          std::uint8_t section, int size,
                                          const std::function<void(int)>& showCode) {
    worker_.filename = readBack;
    if (worker_.read_mem_prg(section, size) != Tarm_SER::kStarted) return kError;
    showCode(kReadInProgress);
    view_.startProgress();
    waitWhileBusy();
    if (worker_.LastOperationFailed()) {
        std::error_code ignored;
        std::filesystem::remove(readBack, ignored);
        return kError;
    }
    return readBackMatches(file, readBack) ? kOk : kErrorAfterRead;
}

void AutomaticSequence::pause(std::uint32_t milliseconds) {
    while (milliseconds > 0) {
        const std::uint32_t step = std::min(milliseconds, kMessageIntervalMs);
        clock_.sleepMs(step);
        view_.processMessages();
        milliseconds -= step;
    }
}

void AutomaticSequence::waitWhileBusy() {
    while (worker_.stato() != Tarm_SER::kIdle) {
        clock_.sleepMs(kMessageIntervalMs);
        view_.processMessages();
    }
}

}  // namespace weaver::usb
