#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <thread>

#include "bootloader/boot_command.h"
#include "bootloader/device_memory.h"
#include "common/clock.h"
#include "common/firmware_record.h"
#include "common/writer_lock.h"

namespace weaver::boot {

// One block command and its answer as a link carries them: the serial line's text and CR, or
// the adapter's frames. Called on the worker's thread only; every wait inside is bounded.
class BlockTransport {
public:
    virtual ~BlockTransport() = default;
    // Sends a write of `data` at `address` and waits for its acknowledgement.
    virtual bool writeBlock(std::uint8_t memoryType, std::uint32_t address, BootCommandCode code,
                            std::span<const std::uint8_t> data) = 0;
    // Sends a read of `count` bytes at `address` and takes the answer into `target`; the number
    // of bytes taken, or nothing when no valid answer came.
    virtual std::optional<std::size_t> readBlock(std::uint8_t memoryType, std::uint32_t address,
                                                 std::size_t count,
                                                 std::span<std::uint8_t> target) = 0;
};

// Where the two boot loaders' workers differ.
struct TransferPolicy {
    std::size_t blockSize;  // bytes of one block command of a file operation (at most 128)
    int attemptsPerBlock;   // sends of one block, or of a repeated command, before giving up
};

// The skeleton of both updaters' workers: a thread that performs memory operations block by
// block, with `stato` as the one point of hand-over.
//
// Threads: the owner (the window's thread) calls the start functions, requestStop and
// blocca_operazioni; the worker thread runs passes. A start function writes every request field
// and then stores `stato` (release); the worker stores 0 (release) after its last result. The
// owner reads results only after it has loaded `stato` 0 (acquire). Tests may leave the thread
// out and call runPass themselves.
//
// A block or repeated command that gets no valid answer is sent again in the next pass, at most
// `attemptsPerBlock` times in a row; then the operation ends as failed. A cancel is honoured
// between blocks, never inside one.
class TransferWorker {
public:
    static constexpr int kIdle = 0;
    static constexpr int kReadBlocks = 5;
    static constexpr int kWriteBlocks = 6;

    static constexpr int kStarted = 1;
    static constexpr int kBusy = -1;
    static constexpr int kFileError = -2;
    static constexpr int kDoesNotFit = -3;  // the file would run into the next memory area
    static constexpr int kEmptyFile = -4;

    // Why an operation did not do all of its work.
    enum class Failure {
        None,
        NoValidAnswer,  // a block or command used up its attempts
        FileFault,      // its file could not be read or written
        Stopped,        // a cancel, or the worker ended
    };
    struct FailureReport {
        Failure kind = Failure::None;
        std::uint32_t address = 0;  // of the block on the line when it ended
        int attempts = 0;           // sends of that block or command
    };

    // One command of a single-command operation, run on the worker's thread; true on success.
    using Command = std::function<bool()>;
    enum class OnFailure { Finish, Repeat };

    TransferWorker(BlockTransport& transport, Clock& clock, TransferPolicy policy);
    ~TransferWorker();  // stop()
    TransferWorker(const TransferWorker&) = delete;
    TransferWorker& operator=(const TransferWorker&) = delete;

    // Starts the thread; `firstStep` (opening the port) runs on it before the first pass.
    void start(std::function<void()> firstStep);
    // Returns once the first step of a started thread has ended.
    void waitUntilStarted();
    // Ends the thread after its current pass; an operation still running ends as failed.
    void stop();

    // Writes `file` into `area` (state 6); `Dim` receives the file size. The file is read once,
    // whole, before the first block, and only those bytes are sent (writtenImage), so a file that
    // changes during the run cannot pass for what the device holds. With `buildsRecord` the
    // firmware record of the file is built on the way. A file that checkFileForArea refuses, or
    // whose bytes read then are empty or too many, gives kFileError, kEmptyFile or kDoesNotFit
    // and nothing is sent.
    int startFileWrite(const MemoryArea& area, const std::string& file, int& Dim,
                       bool buildsRecord);
    // Reads `Dim` bytes of `area`, whole blocks, into a new `file` (state 5). The file holds the
    // worker's WriterLock until its next file operation or its end, so that the caller can
    // compare or rename it before another updater's clean-up may take it for a leftover.
    int startFileRead(const MemoryArea& area, const std::string& file, int Dim);
    // A one-command operation in `state`; `progress` is shown as its range when given.
    struct Range {
        std::uint32_t start;
        std::uint32_t end;
    };
    int startCommand(int state, Command command, OnFailure onFailure,
                     std::optional<Range> progress = std::nullopt);

    // Ends the current operation after the block on the line; returns at once, any thread.
    void requestStop() { cancelRequested_.store(true, std::memory_order_release); }
    // The same, returning once the worker is idle (within one answer wait).
    void blocca_operazioni();

    // One pass of the current state: one block or one command.
    void runPass();

    int stato() const { return stato_.load(std::memory_order_acquire); }
    // A command of the last operation got no valid answer.
    bool ErrorLastCommand() const { return fErrorLastCommand_.load(std::memory_order_acquire); }
    // The last operation ended without doing all of its work (no valid answer within the
    // attempts, a file error, or a cancel).
    bool LastOperationFailed() const { return operationFailed_.load(std::memory_order_acquire); }
    // How the last operation failed; read while idle.
    const FailureReport& LastFailure() const { return failure_; }

    // Progress, readable from the owner's thread at any time.
    std::uint32_t indice_memoria() const { return indice_memoria_.load(std::memory_order_relaxed); }
    std::uint32_t indice_memoria_start() const {
        return indice_memoria_start_.load(std::memory_order_relaxed);
    }
    std::uint32_t indice_memoria_end() const {
        return indice_memoria_end_.load(std::memory_order_relaxed);
    }
    int nciclo() const { return nciclo_.load(std::memory_order_relaxed); }
    // Steps the progress of a command by `bytes` (a command that covers a range).
    void advance(std::uint32_t bytes);

    // The firmware record of the last file write that built one, and whether that write ended
    // with every block acknowledged. Read while idle.
    const FirmwareRecord& record() const { return record_; }
    // The bytes of the last file write, as they were read before its first block; compare a
    // read-back with these, never with the file again. Read while idle.
    const std::string& writtenImage() const { return image_; }
    bool recordComplete() const { return recordComplete_; }

private:
    void loop(const std::function<void()>& firstStep);
    void begin(std::uint8_t memoryType, std::uint32_t start, std::uint32_t end, int state);
    void hand(int state);
    void writeBlockPass();
    void readBlockPass();
    void commandPass();
    void blockFailed();
    void finish(Failure failure);

    BlockTransport& transport_;
    Clock& clock_;
    const TransferPolicy policy_;
    std::thread thread_;

    std::atomic<int> stato_{kIdle};
    std::atomic<bool> fErrorLastCommand_{false};
    std::atomic<bool> operationFailed_{false};
    std::atomic<std::uint32_t> indice_memoria_{0};
    std::atomic<std::uint32_t> indice_memoria_start_{0};
    std::atomic<std::uint32_t> indice_memoria_end_{0};
    std::atomic<int> nciclo_{0};
    // Wakes the idle worker: bumped after every change it must see (a new state, a stop).
    std::atomic<unsigned> wakeups_{0};
    std::atomic<bool> started_{false};
    std::atomic<bool> cancelRequested_{false};
    std::atomic<bool> terminated_{false};

    // Request fields: written by the owner before `stato`, then used by the worker.
    std::uint8_t tipo_memoria_ = kProgramMemory;
    std::fstream file_;  // the read-back file of a read
    WriterLock readBackLock_;
    std::string image_;  // what a write sends
    bool buildsRecord_ = false;
    FirmwareRecord record_;
    bool recordComplete_ = false;
    Command command_;
    OnFailure onFailure_ = OnFailure::Finish;
    // Written by the worker before it stores `stato` 0.
    FailureReport failure_;

    // The worker's own.
    bool Prev_Write_Error_ = false;  // the block in buf_rd_ goes again, the file is not read
    int attempts_ = 0;               // failed sends of the current block or command
    std::array<std::uint8_t, 128> buf_rd_{};
};

}  // namespace weaver::boot
