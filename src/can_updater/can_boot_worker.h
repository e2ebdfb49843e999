#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

#include "bootloader/transfer_worker.h"
#include "can_updater/adapter_port.h"
#include "can_updater/boot_protocol.h"
#include "common/clock.h"
#include "common/firmware_record.h"
#include "common/serial_link.h"

namespace weaver::can {

// The CAN updater's worker: it talks to the device's boot loader through the adapter.
//
// Threads: the device search (Search_Slave) and GO_TO_APP run on the caller's thread and block
// it, only while `stato` is 0. Memory operations are only started by the caller (each start
// function returns at once) and run block by block on the transfer worker's thread
// (bootloader/transfer_worker.h, which states the hand-over through `stato`). Results are read
// after `stato` is 0 again.
class TUSB_CAN final : private boot::BlockTransport {
public:
    // Worker states.
    static constexpr int kIdle = boot::TransferWorker::kIdle;
    static constexpr int kReadFile = boot::TransferWorker::kReadBlocks;
    static constexpr int kWriteFile = boot::TransferWorker::kWriteBlocks;
    static constexpr int kReadSixteen = 10;
    static constexpr int kWriteInternal = 11;

    static constexpr std::uint32_t kBlockBytes = 64;
    // A block that gets no valid answer is sent again at most this many times; then the whole
    // operation ends as failed (fOperationFailed) instead of repeating forever.
    static constexpr int kMaxBlockRepetitions = 5;

    // Start results.
    static constexpr int kStarted = boot::TransferWorker::kStarted;
    static constexpr int kBusy = boot::TransferWorker::kBusy;
    static constexpr int kFileError = boot::TransferWorker::kFileError;
    static constexpr int kDoesNotFit = boot::TransferWorker::kDoesNotFit;
    static constexpr int kEmptyFile = boot::TransferWorker::kEmptyFile;
    static constexpr int kBadRequest = 0;

    TUSB_CAN(SerialLink& link, Clock& clock);
    ~TUSB_CAN() override;
    TUSB_CAN(const TUSB_CAN&) = delete;
    TUSB_CAN& operator=(const TUSB_CAN&) = delete;

    // Starts the worker thread: it opens `Com_Port` (init_USB) and then runs the state loop
    // until the worker is destroyed or deinit_USB is called.
    void Start();
    // Opens the port (200 ms after the call) and sets res_connessione. Start() calls it on the
    // worker thread; tests may call it directly and then drive runPass() themselves.
    void init_USB();
    // Stops the worker thread and closes the port.
    void deinit_USB();

    // Blocking, on the caller's thread. `baud` is the bit-rate index (0 = search all); returns
    // the index at which the device answered, or -1.
    int Search_Slave(int baud);
    void GO_TO_APP();

    // Operation starts; each returns kBusy at once when the worker is not idle.
    int write_mem_prg(std::uint8_t section, int& Dim);
    int read_mem_prg(std::uint8_t section, int Dim);
    int read_protection();
    int Read_Project();
    // Writes the first NByte (1..64) bytes of Write_Data; Type_data 0 = protection area (0x0B),
    // 1 = project area (0x02), 2 = firmware record built from the last file write (0x0B).
    int Write_Internal_Data(int NByte, int offset, int Type_data);

    // Ends the current operation after the block on the line; returns at once, any thread.
    void requestStop() { worker_.requestStop(); }
    // The same, returning once the worker is idle.
    void blocca_operazioni() { worker_.blocca_operazioni(); }

    // One pass of the current state; the worker thread calls it in its loop.
    void runPass() { worker_.runPass(); }

    int state() const { return worker_.stato(); }
    bool busy() const { return state() != kIdle; }
    // The last command of the operation got no valid answer.
    bool fErrorLastCommand() const { return worker_.ErrorLastCommand(); }
    // The last operation ended without doing all it was asked (bounded repetitions ran out,
    // the file could not be read or written, the link failed, or it was stopped).
    bool fOperationFailed() const { return worker_.LastOperationFailed(); }
    // The bytes of the last file write (boot::TransferWorker::writtenImage).
    const std::string& writtenImage() const { return worker_.writtenImage(); }
    // How it failed; read while idle.
    const boot::TransferWorker::FailureReport& lastFailure() const { return worker_.LastFailure(); }

    // Progress, read by the window's timer while an operation runs.
    std::uint32_t indice_memoria() const { return worker_.indice_memoria(); }
    std::uint32_t indice_memoria_start() const { return worker_.indice_memoria_start(); }
    std::uint32_t indice_memoria_end() const { return worker_.indice_memoria_end(); }
    int nciclo() const { return worker_.nciclo(); }
    // The firmware record of the last file write (start, stop = start + size, byte sum).
    const FirmwareRecord& firmwareRecord() const { return worker_.record(); }

    std::string Com_Port;
    // -1 until init_USB has finished, then 1 (port open) or 0 (open failed).
    std::atomic<int> res_connessione{-1};
    std::string filename;
    // Set when a single-command operation (read 16 bytes, internal write) has finished.
    bool fReceiveAnswer = false;
    std::array<std::uint8_t, 4096> Write_Data{};
    int Type_request = 0;
    int N_PP = 0;
    std::uint32_t Protection = 0xFFFFFFFF;
    std::array<std::uint8_t, 16> Read_Dati{};

private:
    // BlockTransport: a command text in frames and the boot loader's answer frames.
    bool writeBlock(std::uint8_t memoryType, std::uint32_t address, BootCommandCode code,
                    std::span<const std::uint8_t> data) override;
    std::optional<std::size_t> readBlock(std::uint8_t memoryType, std::uint32_t address,
                                         std::size_t count,
                                         std::span<std::uint8_t> target) override;

    int readSixteen(std::uint32_t address);
    // Preamble, enter-boot request at the current rate, switch to the boot loader's rate, then
    // the is-in-boot query; true when the device answered from its boot loader.
    bool enterBootAndCheck(std::uint32_t enterBootPauseMs);
    void sendSetup(std::uint32_t bitsPerSecond);

    AdapterPort port_;
    boot::TransferWorker worker_;
};

}  // namespace weaver::can
