/*
 * Runs one memory operation at a time on a thread of its own, one block or command per pass. A
 * start method fills in the operation while the state is idle, then hand stores the new state and
 * wakes loop; runPass works until finish records the outcome and stores idle again. The state is
 * thus the hand-over point in both directions: the plain fields belong to the starting thread
 * while it is idle, and to the worker's thread while an operation runs.
 */
#include "bootloader/transfer_worker.h"

#include <algorithm>
#include <filesystem>

#include "bootloader/file_check.h"
#include "common/bounded_file.h"

namespace weaver::boot {

namespace {

// A block read that got no valid answer waits this long before it is sent again.
constexpr std::uint32_t kReadRetryPauseMs = 10;

}  // namespace

TransferWorker::TransferWorker(BlockTransport& transport, Clock& clock, TransferPolicy policy)
    : transport_(transport), clock_(clock), policy_(policy) {}

TransferWorker::~TransferWorker() {
    // The thread uses the members, so it must have ended before the file is closed and they are
    // destroyed.
    stop();
    if (file_.is_open()) file_.close();
}

// Does nothing while a thread exists. firstStep runs on the new thread before started_ is set, so
// waitUntilStarted waits for it too.
void TransferWorker::start(std::function<void()> firstStep) {
    if (thread_.joinable()) return;
    terminated_.store(false, std::memory_order_release);
    started_.store(false, std::memory_order_release);
    thread_ = std::thread([this, firstStep = std::move(firstStep)] { loop(firstStep); });
}

void TransferWorker::waitUntilStarted() {
    if (thread_.joinable()) started_.wait(false, std::memory_order_acquire);
}

void TransferWorker::stop() {
    if (!thread_.joinable()) return;
    // Set before the count changes, so that the thread woken by the new count finds it.
    terminated_.store(true, std::memory_order_release);
    wakeups_.fetch_add(1, std::memory_order_release);
    wakeups_.notify_all();
    thread_.join();
}

void TransferWorker::loop(const std::function<void()>& firstStep) {
    if (firstStep) firstStep();
    started_.store(true, std::memory_order_release);
    started_.notify_all();
    while (!terminated_.load(std::memory_order_acquire)) {
        // The count is read before the state. A start that falls between the idle check and the
        // wait has then changed the count, and the wait returns at once instead of sleeping
        // through the operation.
        const unsigned seen = wakeups_.load(std::memory_order_acquire);
        if (stato() == kIdle) {
            wakeups_.wait(seen, std::memory_order_acquire);
            continue;
        }
        runPass();
        std::this_thread::yield();  // a pass is one command; let the window's thread run between
    }
    // An operation cut short by stop still gets its report, its file is closed, and threads
    // waiting for idle are released.
    if (stato_.load(std::memory_order_relaxed) != kIdle) finish(Failure::Stopped);
}

void TransferWorker::runPass() {
    // A cancel that came while no block was on the line ends the operation before the next one.
    if (cancelRequested_.exchange(false, std::memory_order_acq_rel)) {
        if (stato() != kIdle) finish(Failure::Stopped);
        return;
    }
    switch (stato()) {
        case kIdle: return;
        case kReadBlocks: readBlockPass(); break;
        case kWriteBlocks: writeBlockPass(); break;
        default: commandPass(); break;
    }
    // A cancel that came during the pass ends only an operation still running; one that has just
    // finished keeps its result.
    if (cancelRequested_.exchange(false, std::memory_order_acq_rel) &&
        stato_.load(std::memory_order_relaxed) != kIdle) {
        finish(Failure::Stopped);
    }
}

void TransferWorker::finish(Failure failure) {
    if (file_.is_open()) {
        file_.clear();  // reading up to the end of a file is no fault
        file_.close();
        // buffered bytes could not be written
        if (file_.fail() && failure == Failure::None) failure = Failure::FileFault;
    }
    // Stored before the state: whoever sees idle through an acquiring read also sees this report.
    failure_ = {failure, indice_memoria_.load(std::memory_order_relaxed), attempts_};
    operationFailed_.store(failure != Failure::None, std::memory_order_relaxed);
    stato_.store(kIdle, std::memory_order_release);
    stato_.notify_all();
}

// Leaves the state alone below the limit, so the next pass repeats the same block. A good block
// sets attempts_ back to 0; with a limit of 3, the third failure in a row ends the operation.
void TransferWorker::blockFailed() {
    fErrorLastCommand_.store(true, std::memory_order_relaxed);
    if (++attempts_ >= policy_.attemptsPerBlock) finish(Failure::NoValidAnswer);
}

void TransferWorker::writeBlockPass() {
    const std::size_t block = policy_.blockSize;
    const std::uint32_t address = indice_memoria_.load(std::memory_order_relaxed);
    // After a failed write the buffer still holds the block. The retry sends the same bytes and
    // does not add them to the record a second time.
    if (!Prev_Write_Error_) {
        buf_rd_.fill(0);
        const std::size_t offset = address - indice_memoria_start_.load(std::memory_order_relaxed);
        // For 600 bytes in blocks of 256, the offsets 0, 256 and 512 take 256, 256 and 88 bytes;
        // an offset at or past the end takes none.
        const std::size_t taken =
            offset < image_.size() ? std::min(block, image_.size() - offset) : 0;
        if (taken > 0) std::copy_n(image_.data() + offset, taken, buf_rd_.begin());
        // The record covers the file's bytes only, not the zeros that fill up the block.
        if (buildsRecord_) record_.add(std::span(buf_rd_.data(), taken));
    }
    Prev_Write_Error_ = false;
    if (!transport_.writeBlock(tipo_memoria_, address, BootCommandCode::WriteMemory,
                               std::span(buf_rd_.data(), block))) {
        Prev_Write_Error_ = true;
        blockFailed();
        return;
    }
    attempts_ = 0;
    nciclo_.fetch_add(1, std::memory_order_relaxed);
    indice_memoria_.store(address + static_cast<std::uint32_t>(block), std::memory_order_relaxed);
    // `address` is the block just sent. Because the test is "greater than", an image that exactly
    // fills its blocks is followed by one block of zeros: 512 bytes in blocks of 256 take three
    // blocks, as 600 bytes do.
    if (address + block > indice_memoria_end_.load(std::memory_order_relaxed)) {
        // Set only after the last block was accepted, so a stopped or failed write leaves the
        // record incomplete.
        if (buildsRecord_) recordComplete_ = true;
        finish(Failure::None);
    }
}

void TransferWorker::readBlockPass() {
    const std::size_t block = policy_.blockSize;
    const std::uint32_t address = indice_memoria_.load(std::memory_order_relaxed);
    buf_rd_.fill(0);
    const std::optional<std::size_t> taken =
        transport_.readBlock(tipo_memoria_, address, block, buf_rd_);
    if (!taken) {
        clock_.sleepMs(kReadRetryPauseMs);
        blockFailed();
        return;
    }
    attempts_ = 0;
    // Stores the bytes received, not the whole block, and never more than the buffer holds.
    file_.write(reinterpret_cast<const char*>(buf_rd_.data()),
                static_cast<std::streamsize>(std::min(*taken, buf_rd_.size())));
    if (!file_) {
        finish(Failure::FileFault);
        return;
    }
    nciclo_.fetch_add(1, std::memory_order_relaxed);
    indice_memoria_.store(address + static_cast<std::uint32_t>(block), std::memory_order_relaxed);
    // Same end test as in writeBlockPass, so the copy also covers the padding: 600 bytes read in
    // full blocks of 256 give a file of 768.
    if (address + block > indice_memoria_end_.load(std::memory_order_relaxed)) {
        finish(Failure::None);
    }
}

// An empty command counts as failed. With Repeat a failed command runs again on the next pass
// until the attempts are used up; otherwise the first failure ends the operation.
void TransferWorker::commandPass() {
    if (command_ && command_()) {
        finish(Failure::None);
        return;
    }
    if (onFailure_ == OnFailure::Repeat) {
        blockFailed();
        return;
    }
    fErrorLastCommand_.store(true, std::memory_order_relaxed);
    ++attempts_;
    finish(Failure::NoValidAnswer);
}

void TransferWorker::advance(std::uint32_t bytes) {
    nciclo_.fetch_add(1, std::memory_order_relaxed);
    indice_memoria_.fetch_add(bytes, std::memory_order_relaxed);
}

void TransferWorker::begin(std::uint8_t memoryType, std::uint32_t start, std::uint32_t end,
                           int state) {
    tipo_memoria_ = memoryType;
    indice_memoria_start_.store(start, std::memory_order_relaxed);
    indice_memoria_.store(start, std::memory_order_relaxed);
    indice_memoria_end_.store(end, std::memory_order_relaxed);
    nciclo_.store(0, std::memory_order_relaxed);
    // Comes last, since the worker may run its first pass as soon as the state is stored.
    hand(state);
}

void TransferWorker::hand(int state) {
    fErrorLastCommand_.store(false, std::memory_order_relaxed);
    operationFailed_.store(false, std::memory_order_relaxed);
    failure_ = {};
    // A cancel left over from an earlier operation must not end this one.
    cancelRequested_.store(false, std::memory_order_relaxed);
    Prev_Write_Error_ = false;
    attempts_ = 0;
    // The state goes before the count: a worker woken while the state still read idle would go
    // back to waiting.
    stato_.store(state, std::memory_order_release);
    wakeups_.fetch_add(1, std::memory_order_release);
    wakeups_.notify_all();
}

int TransferWorker::startFileWrite(const MemoryArea& area, const std::string& file, int& Dim,
                                   bool buildsRecord) {
    if (stato() != kIdle) return kBusy;
    // finish does not release the lock that startFileRead took, so it is given up here.
    readBackLock_.release();
    // Reset ahead of the file checks, so that a refused start does not leave an earlier image's
    // record marked complete.
    if (buildsRecord) {
        record_ = FirmwareRecord{area.start, area.start, 0};
        recordComplete_ = false;
    }
    const FileCheck check = checkFileForArea(file, area);
    switch (check.fault) {
        case FileFault::None: break;
        case FileFault::Unreadable: return kFileError;
        case FileFault::Empty: return kEmptyFile;
        case FileFault::TooLarge: return kDoesNotFit;
    }
    // The blocks are sent from this copy, so later changes to the file do not reach the device.
    // The file may have changed since the check above, hence the second look for errors and
    // emptiness.
    BoundedRead snapshot = readBoundedFile(file, largestFileFor(area));
    if (!snapshot.exists || !snapshot.error.empty()) return kFileError;
    if (snapshot.content.empty()) return kEmptyFile;
    image_ = std::move(snapshot.content);
    const std::uintmax_t size = image_.size();
    Dim = static_cast<int>(size);
    buildsRecord_ = buildsRecord;
    command_ = nullptr;
    begin(area.memoryType, area.start, area.start + static_cast<std::uint32_t>(size), kWriteBlocks);
    return kStarted;
}

int TransferWorker::startFileRead(const MemoryArea& area, const std::string& file, int Dim) {
    if (stato() != kIdle) return kBusy;
    if (Dim < 0) return kFileError;
    // Taken before the opening, because trunc empties an existing file.
    if (!readBackLock_.take(file)) return kFileError;
    file_.open(file, std::ios::out | std::ios::binary | std::ios::trunc);
    if (!file_.is_open()) return kFileError;
    buildsRecord_ = false;
    command_ = nullptr;
    begin(area.memoryType, area.start, area.start + static_cast<std::uint32_t>(Dim), kReadBlocks);
    return kStarted;
}

// Without a range, the addresses and the pass count of the previous operation stay as they are.
int TransferWorker::startCommand(int state, Command command, OnFailure onFailure,
                                 std::optional<Range> progress) {
    if (stato() != kIdle) return kBusy;
    command_ = std::move(command);
    onFailure_ = onFailure;
    if (progress) {
        begin(kProgramMemory, progress->start, progress->end, state);
    } else {
        hand(state);
    }
    return kStarted;
}

// Returns once the state is idle. With no thread to act on a request, it ends the operation
// itself. It must not be called on the worker's thread, which would then wait for itself.
void TransferWorker::blocca_operazioni() {
    if (!thread_.joinable()) {
        if (stato() != kIdle) finish(Failure::Stopped);
        return;
    }
    requestStop();
    for (int state = stato(); state != kIdle; state = stato()) {
        stato_.wait(state, std::memory_order_acquire);
    }
}

}  // namespace weaver::boot
