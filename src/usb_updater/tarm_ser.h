#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "usb_updater/boot_command.h"
#include "common/clock.h"
#include "usb_updater/device_memory.h"
#include "common/firmware_record.h"
#include "common/serial_link.h"

namespace weaver::usb {

// Tells whether a port (by its device name) is present right now; see port_listing.h.
using PortLookup = std::function<bool(const std::string& deviceName)>;

// The worker that performs the boot loader's memory operations block by block on its own thread.
//
// Threads: the owner (the window's thread) calls the start functions, Go_To_Boot and
// blocca_operazioni; the worker thread runs the current operation. `stato` is the hand-over: the
// owner writes the request fields and then `stato` (release); the worker reads `stato` (acquire),
// works, and stores 0 (release) last. The owner reads results only after it has seen `stato` 0.
// The link is used by the worker while `stato` is not 0 and by Go_To_Boot only while it is 0.
//
// Time: every wait goes through the injected Clock. Answer waits are bounded: an
// acknowledgement within 1,100 polls of 10 ms, a read answer within 50 polls, even while
// characters keep arriving. A block or record that gets no valid answer is sent again, at most
// kMaxAttemptsPerCommand times in a row; then the operation ends as failed.
class Tarm_SER {
public:
    // worker states (`stato`)
    static constexpr int kIdle = 0;
    static constexpr int kEraseExternal = 4;
    static constexpr int kReadBlocks = 5;
    static constexpr int kWriteBlocks = 6;
    static constexpr int kReset = 7;
    static constexpr int kReadProtection = 10;
    static constexpr int kWriteFirmwareRecord = 26;

    static constexpr int kMaxAttemptsPerCommand = 5;
    static constexpr std::uint32_t kSerialBitRate = 115200;

    // start function results
    static constexpr int kStarted = 1;
    static constexpr int kBusy = -1;
    static constexpr int kFileError = -2;
    static constexpr int kDoesNotFit = -3;  // the file would run into the next memory area

    Tarm_SER(SerialLink& link, Clock& clock);
    ~Tarm_SER();  // finishes the current command, closes the file and the port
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
    int stato() const { return stato_.load(std::memory_order_acquire); }
    bool ErrorLastCommand() const { return fErrorLastCommand_.load(std::memory_order_acquire); }
    // The last operation ended without doing all of its work (no valid answer within the
    // attempts, a file error, or blocca_operazioni).
    bool LastOperationFailed() const { return operationFailed_.load(std::memory_order_acquire); }
    std::uint32_t Protection() const { return Protection_.load(std::memory_order_acquire); }

    // Progress, readable from the owner's thread at any time.
    std::uint32_t indice_memoria() const { return indice_memoria_.load(std::memory_order_relaxed); }
    std::uint32_t indice_memoria_start() const { return indice_memoria_start_; }
    std::uint32_t indice_memoria_end() const { return indice_memoria_end_; }
    int nciclo() const { return nciclo_.load(std::memory_order_relaxed); }
    // The record of the last firmware write (section 0).
    FirmwareRecord CRC_FW() const { return CRC_FW_; }

    // Start functions: kStarted, or kBusy at once when `stato` is not 0.
    int read_protection();
    // Writes `filename` into program section `section`; `Dim` receives the file size.
    // kFileError when the file cannot be opened, kDoesNotFit when it is larger than the section.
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
    void blocca_operazioni();
    // Asks for the same and returns at once; any thread.
    void requestStop() { cancelRequested_.store(true, std::memory_order_release); }

    // Owner's thread, while idle: sends the enter-boot command, closes the port, waits 500 ms,
    // then polls `find_Com` every 50 ms (at most 41 times) until the port is back, and reopens
    // it. `processMessages` is called during the waits to keep a window responsive.
    void Go_To_Boot(const PortLookup& find_Com, const std::function<void()>& processMessages);

private:
    void Execute();
    void init_SER();
    int startFileWrite(const MemoryArea& area, int& Dim, bool firmwareRecord);
    int startFileRead(const MemoryArea& area, int Dim);
    void begin(std::uint8_t memoryType, std::uint32_t start, std::uint32_t end, int state);
    void beginCommand(int state);
    void runState(int state);
    void writeBlockPass();
    void readBlockPass();
    void firmwareRecordPass();
    void protectionPass();
    void erasePass();
    void finish(bool failed);
    void commandFailed();

    bool sendCommand(const std::string& line);
    bool waitAcknowledgement();
    bool readBlock(std::uint8_t memoryType, std::uint32_t address);

    SerialLink& link_;
    Clock& clock_;
    std::thread thread_;

    std::atomic<int> stato_{kIdle};
    std::atomic<int> res_connessione_{0};
    std::atomic<bool> fErrorLastCommand_{false};
    std::atomic<bool> operationFailed_{false};
    std::atomic<std::uint32_t> Protection_{0};
    std::atomic<std::uint32_t> indice_memoria_{0};
    std::atomic<int> nciclo_{0};
    // Wakes the idle worker: bumped after every change it must see (a new state, cancel, end).
    std::atomic<unsigned> wakeups_{0};
    std::atomic<bool> initDone_{false};
    std::atomic<bool> cancelRequested_{false};
    std::atomic<bool> terminated_{false};

    // Request fields: written by the owner before `stato`, then used by the worker.
    std::uint8_t tipo_memoria_ = kProgramMemory;
    std::uint32_t indice_memoria_start_ = 0;
    std::uint32_t indice_memoria_end_ = 0;
    std::fstream FileHandle_;
    FirmwareRecord CRC_FW_;
    bool CRC_FW_Enable_ = false;

    // Worker's own.
    bool Prev_Write_Error_ = false;
    int attempts_ = 0;  // failed tries of the current block or record
    std::array<std::uint8_t, kBlockSize> buf_rd_{};
    std::size_t buf_count_ = 0;
};

// The progress bar's value for an operation at `current` between `start` and `end`: the
// truncated percentage, 0 at the start or for an empty range, at most 100 (the last block of
// a file runs past its end).
int progressPercent(std::uint32_t current, std::uint32_t start, std::uint32_t end);

}  // namespace weaver::usb
