#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "bootloader/device_memory.h"
#include "bootloader/transfer_worker.h"
#include "common/clock.h"
#include "common/firmware_record.h"
#include "common/serial_link.h"
#include "usb_updater/serial_framing.h"

namespace weaver::usb {

// Tells whether a port (by its device name) is present right now; see common/port_listing.h.
using PortLookup = std::function<bool(const std::string& deviceName)>;

// The USB updater's worker: the boot loader's memory operations block by block over the
// device's serial line, on the transfer worker's thread (bootloader/transfer_worker.h, which
// states the threads and the hand-over through `stato`).
//
// Time: every wait goes through the injected link and Clock. An answer is taken as soon as it is
// whole (see serial_framing.h); a broken one ends by silence: an acknowledgement after 1,100
// waits of 10 ms without input, or one such wait after its text; a read answer after 50 waits
// without input. No answer takes more than its buffer, so a line that never falls silent ends
// the wait too. A block or record that gets no valid answer is sent again, at most
// kMaxAttemptsPerCommand times in a row; then the operation ends as failed.
class Tarm_SER final : private boot::BlockTransport {
public:
    // worker states (`stato`)
    static constexpr int kIdle = boot::TransferWorker::kIdle;
    static constexpr int kEraseExternal = 4;
    static constexpr int kReadBlocks = boot::TransferWorker::kReadBlocks;
    static constexpr int kWriteBlocks = boot::TransferWorker::kWriteBlocks;
    static constexpr int kReset = 7;
    static constexpr int kReadProtection = 10;
    static constexpr int kWriteFirmwareRecord = 26;

    static constexpr int kMaxAttemptsPerCommand = 5;
    static constexpr std::uint32_t kSerialBitRate = 115200;

    // start function results
    static constexpr int kStarted = boot::TransferWorker::kStarted;
    static constexpr int kBusy = boot::TransferWorker::kBusy;
    static constexpr int kFileError = boot::TransferWorker::kFileError;
    static constexpr int kDoesNotFit = boot::TransferWorker::kDoesNotFit;
    static constexpr int kEmptyFile = boot::TransferWorker::kEmptyFile;

    Tarm_SER(SerialLink& link, Clock& clock);
    ~Tarm_SER() override;  // finishes the current command, closes the file and the port
    Tarm_SER(const Tarm_SER&) = delete;
    Tarm_SER& operator=(const Tarm_SER&) = delete;

    // Port device name (a name in /dev or an absolute path); set before Start.
    std::string Com_Port;
    // File of the next file operation; set while idle.
    std::string filename;

    // Starts the worker thread, whose first step opens the port. Returns once that open attempt
    // has ended, so res_connessione() is meaningful right after.
    void Start();

    int res_connessione() const { return res_connessione_.load(std::memory_order_acquire); }
    // Why the port did not open, as the link said it; read once res_connessione() is 0.
    std::string portError() const { return link_.lastError(); }
    int stato() const { return worker_.stato(); }
    bool ErrorLastCommand() const { return worker_.ErrorLastCommand(); }
    bool LastOperationFailed() const { return worker_.LastOperationFailed(); }
    const boot::TransferWorker::FailureReport& LastFailure() const { return worker_.LastFailure(); }
    std::uint32_t Protection() const { return Protection_.load(std::memory_order_acquire); }

    // Progress, readable from the owner's thread at any time.
    std::uint32_t indice_memoria() const { return worker_.indice_memoria(); }
    std::uint32_t indice_memoria_start() const { return worker_.indice_memoria_start(); }
    std::uint32_t indice_memoria_end() const { return worker_.indice_memoria_end(); }
    int nciclo() const { return worker_.nciclo(); }
    // The bytes of the last file write (boot::TransferWorker::writtenImage).
    const std::string& WrittenImage() const { return worker_.writtenImage(); }
    // The record of the last firmware write (section 0).
    FirmwareRecord CRC_FW() const { return worker_.record(); }

    // Start functions: kStarted, or kBusy at once when `stato` is not 0.
    int read_protection();
    // Writes `filename` into program section `section`; `Dim` receives the file size.
    // kFileError when the file cannot be read, kEmptyFile when it is empty, kDoesNotFit when
    // the section cannot take it.
    int write_mem_prg(std::uint8_t section, int& Dim);
    // Reads `Dim` bytes (whole blocks) of program section `section` into a new file `filename`.
    int read_mem_prg(std::uint8_t section, int Dim);
    int write_mem_ext(std::uint8_t section, int& Dim);
    int read_mem_ext(std::uint8_t section, int Dim);
    int del_mem_ext();
    // Writes the record of the last firmware write at 0x078100.
    int write_CRC_FW();
    // Sends the device back to its application; no answer is awaited.
    int reset_scheda();

    // Ends the current operation: the worker finishes the command it is sending, closes the file
    // and goes idle; this returns when it has (within one answer wait).
    void blocca_operazioni() { worker_.blocca_operazioni(); }
    // Asks for the same and returns at once; any thread.
    void requestStop() { worker_.requestStop(); }

    // Owner's thread, while idle: sends the enter-boot command, closes the port, waits 500 ms,
    // then polls `find_Com` every 50 ms (at most 41 times) until the port is back, and reopens
    // it. `processMessages` is called during the waits to keep a window responsive.
    void Go_To_Boot(const PortLookup& find_Com, const std::function<void()>& processMessages);

private:
    // BlockTransport: one command line and its answer.
    bool writeBlock(std::uint8_t memoryType, std::uint32_t address, BootCommandCode code,
                    std::span<const std::uint8_t> data) override;
    std::optional<std::size_t> readBlock(std::uint8_t memoryType, std::uint32_t address,
                                         std::size_t count,
                                         std::span<std::uint8_t> target) override;

    void init_SER();
    int startFileWrite(std::optional<boot::MemoryArea> area, int& Dim, bool firmwareRecord);
    int startFileRead(std::optional<boot::MemoryArea> area, int Dim);
    bool sendCommand(const std::string& line);
    bool waitAcknowledgement();
    void discardQueuedInput();
    // Reads the answer to the command just sent into `answer` until `complete` holds or it is
    // full. Without input it waits in 10 ms steps, at most `idleLimit` of them; with
    // `endsWhenSettled` the first step without input after some text ends it. The count taken.
    using AnswerComplete = bool (*)(std::string_view);
    std::size_t takeAnswer(std::span<std::uint8_t> answer, AnswerComplete complete, int idleLimit,
                           bool endsWhenSettled);

    SerialLink& link_;
    Clock& clock_;
    std::atomic<int> res_connessione_{0};
    std::atomic<std::uint32_t> Protection_{0};
    boot::TransferWorker worker_;
};

}  // namespace weaver::usb
