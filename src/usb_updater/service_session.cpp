/*
 * Lets a window open a port, move the device into and out of its boot loader, and save or compare
 * one memory area. Each operation starts a command on the worker, pumps the window's messages
 * until the worker is idle again, then turns the worker's flags into a line of text. Both area
 * operations go through readInto, which has the worker fill a file that saveArea renames and
 * compare checks against a snapshot.
 */
#include "usb_updater/service_session.h"

#include <cstdio>

#include "bootloader/automatic_sequence.h"
#include "bootloader/device_memory.h"
#include "bootloader/file_check.h"
#include "bootloader/read_back_files.h"
#include "common/bounded_file.h"
#include "common/file_compare.h"
#include "common/read_back_leftovers.h"
#include "common/writer_lock.h"

namespace weaver::usb {

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kMessageIntervalMs = 10;
// Reads are boot-loader commands: a device in its application stays silent.
const std::string kNoAnswer = "The device does not answer: is it in its boot loader?";

std::uint8_t sectionOf(ServiceArea area) {
    return area == ServiceArea::Firmware ? boot::kFirmwareSection : boot::kProjectSection;
}

std::string nameOf(ServiceArea area) {
    return area == ServiceArea::Firmware ? "the firmware area" : "the configuration area";
}

// The width counts digits without the "0x", so 0x1F00 with 6 digits becomes "0x001F00". The buffer
// has room for the 8 digits of a full 32-bit value.
std::string hexWord(std::uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

}  // namespace

ServiceSession::ServiceSession(SerialLink& link, Clock& workerClock, Clock& waitClock,
                               PortLookup find_Com, std::function<std::string()> timeStamp,
                               std::function<void()> processMessages,
                               std::uint32_t expectedProtectionCode)
    : link_(link),
      workerClock_(workerClock),
      waitClock_(waitClock),
      find_Com_(std::move(find_Com)),
      timeStamp_(std::move(timeStamp)),
      processMessages_(std::move(processMessages)),
      expectedProtectionCode_(expectedProtectionCode) {}

ServiceSession::~ServiceSession() = default;

bool ServiceSession::isOpen() const {
    // A worker alone does not mean an open port: Go_To_Boot can leave the worker alive with its
    // connection at 0.
    return worker_ && worker_->res_connessione() == 1;
}

ServiceReport ServiceSession::open(const std::string& port) {
    if (isOpen() && worker_->Com_Port == port) return {true, "Port " + port + " open"};
    // The old worker goes first, because its destructor joins its thread and closes the link that
    // the new worker is about to open.
    worker_.reset();
    worker_ = std::make_unique<Tarm_SER>(link_, workerClock_);
    worker_->Com_Port = port;
    // Com_Port must be set before this, since the thread reads it at once. Start returns only
    // after the thread has tried the port, so the isOpen() below sees the final result.
    worker_->Start();
    if (isOpen()) return {true, "Port " + port + " open"};
    // Taken before the worker goes, since its destructor calls close() on the same link.
    const std::string why = link_.lastError();
    worker_.reset();
    return {false,
            "Error: the port " + port + " cannot be opened" + (why.empty() ? "" : ": " + why)};
}

ServiceReport ServiceSession::notOpen() const {
    return {false, "Error: no port is open"};
}

ServiceReport ServiceSession::enterBootLoader() {
    if (!isOpen()) return notOpen();
    worker_->Go_To_Boot(find_Com_, processMessages_);
    if (!isOpen()) return {false, "Error: the port did not come back after the device restarted"};
    ServiceReport protection = readProtection();
    if (!protection.ok) return protection;
    return {true, "In the boot loader. " + protection.text};
}

ServiceReport ServiceSession::readProtection() {
    if (!isOpen()) return notOpen();
    if (worker_->read_protection() != Tarm_SER::kStarted) return {false, kNoAnswer};
    waitUntilIdle();
    if (worker_->ErrorLastCommand()) return {false, kNoAnswer};
    const std::uint32_t code = worker_->Protection();
    const bool accepted = boot::protectionAccepted(code, expectedProtectionCode_, false);
    // The report is ok even for a refused code: ok means that the device answered, and the text
    // carries the verdict.
    return {true, "Protection code " + hexWord(code, 8) +
                      (accepted ? ", accepted by the updaters" : ", refused by the updaters")};
}

ServiceReport ServiceSession::saveArea(ServiceArea area, const fs::path& file) {
    if (!isOpen()) return notOpen();
    const boot::MemoryArea memory = *boot::programSection(sectionOf(area));
    fs::path part = file;
    part += ".part";
    // One left by a killed save goes; one that another service window is saving into stays.
    if (fs::exists(part)) {
        if (!writerIsGone(part)) {
            return {false, "Error: " + part.string() + " is being written by another program"};
        }
        std::error_code ignored;
        fs::remove(part, ignored);
    }
    // Blocks run while their address does not pass start + size, so length - 1 takes exactly
    // the area's whole blocks.
    if (auto failed = readInto(area, part, file, static_cast<int>(memory.length) - 1)) {
        std::error_code ignored;
        fs::remove(part, ignored);
        return *failed;
    }
    std::error_code error;
    // The worker closes its file before it reports idle, and a failed close counts as a failure,
    // so the part file is complete by the time it takes the final name.
    fs::rename(part, file, error);
    if (error) {
        fs::remove(part, error);
        return {false, "Error: " + file.string() + " cannot be written"};
    }
    return {true, "Saved " + nameOf(area) + " (" + std::to_string(memory.length) + " bytes) to " +
                      file.string()};
}

ServiceReport ServiceSession::compare(ServiceArea area, const fs::path& file) {
    if (!isOpen()) return notOpen();
    const boot::MemoryArea memory = *boot::programSection(sectionOf(area));
    const boot::FileCheck check = boot::checkFileForArea(file, memory);
    if (check.fault == boot::FileFault::Unreadable) {
        return {false, "Error: " + file.string() + " cannot be read"};
    }
    if (check.fault == boot::FileFault::Empty) {
        return {false, "Error: " + file.string() + " is empty"};
    }
    // Unlike a write, a compare reads only the file's own length, so a whole area may be compared.
    const std::uintmax_t size = check.size;
    if (size > memory.length) {
        return {false, "Error: " + file.string() + " (" + std::to_string(size) +
                           " bytes) is larger than " + nameOf(area) + " (" +
                           std::to_string(memory.length) + " bytes)"};
    }
    // Read once: a file that changes during the read-back is compared as it was at the start.
    const BoundedRead snapshot = readBoundedFile(file, memory.length);
    // The file was readable and not empty a moment ago, so an error or empty content here means
    // that it changed in between.
    if (!snapshot.error.empty() || snapshot.content.empty()) {
        return {false, "Error: " + file.string() + " changed while it was read"};
    }
    removeLeftoverReadBacks({boot::automaticFirmwareReadBack(file, "")});
    const fs::path readBack = boot::automaticFirmwareReadBack(file, timeStamp_());
    // The worker reads whole blocks until its address passes start + size, so the read-back is
    // longer than the snapshot: 300 bytes bring three blocks, 384 bytes.
    if (auto failed = readInto(area, readBack, file, static_cast<int>(snapshot.content.size()))) {
        std::error_code ignored;
        fs::remove(readBack, ignored);
        return *failed;
    }
    if (!readBackMatches(snapshot.content, readBack)) {
        return {false, "Different: " + file.string() + " does not match " + nameOf(area)};
    }
    return {true, "Equal: " + file.string() + " matches " + nameOf(area)};
}

ServiceReport ServiceSession::leaveBootLoader() {
    if (!isOpen()) return notOpen();
    // The worker's reset pass sends the command and goes idle without waiting for an answer, so
    // the report speaks of sending and not of a restart that was seen.
    worker_->reset_scheda();
    waitUntilIdle();
    return {true, "Sent the device back to its application"};
}

std::optional<ServiceReport> ServiceSession::readInto(ServiceArea area, const fs::path& target,
                                                      const fs::path& shownFile, int size) {
    // Cleared before the start, so a cancel of an earlier run cannot end this one.
    cancelled_ = false;
    worker_->filename = target.string();
    if (worker_->read_mem_prg(sectionOf(area), size) != Tarm_SER::kStarted) {
        return ServiceReport{false, "Error: cannot write beside " + shownFile.string()};
    }
    waitUntilIdle();
    // Tested before the failure flag, because a cancelled run also ends as failed and would
    // otherwise be reported as a missing answer.
    if (cancelled_) return ServiceReport{false, "Cancelled"};
    if (worker_->LastOperationFailed()) {
        // The address moves on only after a block was read and written to the file, so it still
        // names the block at which the run stopped.
        return ServiceReport{
            false, "Error: no answer for the block at " + hexWord(worker_->indice_memoria(), 6)};
    }
    return std::nullopt;
}

int ServiceSession::progress() const {
    if (!worker_) return 0;
    return boot::progressPercent(worker_->indice_memoria(), worker_->indice_memoria_start(),
                                 worker_->indice_memoria_end());
}

void ServiceSession::cancel() {
    // A cancel with nothing running is dropped.
    if (!worker_ || worker_->stato() == Tarm_SER::kIdle) return;
    // A plain bool is enough, since the worker's thread does not touch it. It tells readInto why
    // the run ended; the worker itself is only asked to stop and may still finish its current
    // command.
    cancelled_ = true;
    worker_->requestStop();
}

// While this loops, processMessages_ may call progress() or cancel(), but nothing that replaces
// worker_: the loop and the methods that called it go on using that worker.
void ServiceSession::waitUntilIdle() {
    while (worker_->stato() != Tarm_SER::kIdle) {
        waitClock_.sleepMs(kMessageIntervalMs);
        if (processMessages_) processMessages_();
    }
}

}  // namespace weaver::usb
