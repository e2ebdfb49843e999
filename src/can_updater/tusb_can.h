#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <fstream>
#include <string>
#include <thread>

#include "can_updater/adapter_port.h"
#include "can_updater/boot_protocol.h"
#include "common/clock.h"
#include "common/firmware_record.h"
#include "common/serial_link.h"

namespace weaver::can {

// The worker that talks to the device's boot loader through the adapter.
//
// Threads: the device search (Search_Slave) and GO_TO_APP run on the caller's thread and block
// it. Memory operations are only started by the caller (each start function returns at once) and
// run block by block on the worker thread. `stato` is the one hand-over point: a start function
// writes every request field and then stores `stato` with release ordering; the worker stores
// `stato` = 0 with release ordering after its last result field. The caller reads results only
// after loading `stato` == 0 with acquire ordering. The port is used by one thread at a time:
// the caller searches or sends go-to-application only while `stato` is 0.
class TUSB_CAN {
public:
    // Worker states.
    static constexpr int kIdle = 0;
    static constexpr int kReadFile = 5;
    static constexpr int kWriteFile = 6;
    static constexpr int kReadSixteen = 10;
    static constexpr int kWriteInternal = 11;

    static constexpr std::uint32_t kBlockBytes = 64;
    // A block that gets no valid answer is sent again at most this many times; then the whole
    // operation ends as failed (fOperationFailed) instead of repeating forever.
    static constexpr int kMaxBlockRepetitions = 5;

    // Start results.
    static constexpr int kStarted = 1;
    static constexpr int kBusy = -1;
    static constexpr int kFileError = -2;
    static constexpr int kBadRequest = 0;

    TUSB_CAN(SerialLink& link, Clock& clock);
    ~TUSB_CAN();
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

    // One pass of the current state; the worker thread calls it in its loop.
    void runPass();

    int state() const { return stato.load(std::memory_order_acquire); }
    bool busy() const { return state() != kIdle; }

    std::string Com_Port;
    // -1 until init_USB has finished, then 1 (port open) or 0 (open failed).
    std::atomic<int> res_connessione{-1};
    std::atomic<int> stato{kIdle};
    int tipo_memoria = 0;
    // Progress, read by the window's timer while an operation runs.
    std::atomic<std::uint32_t> indice_memoria{0};
    std::atomic<std::uint32_t> indice_memoria_start{0};
    std::atomic<std::uint32_t> indice_memoria_end{0};
    int nciclo = 0;
    std::string filename;
    bool fErrorLastCommand = false;
    bool fReceiveAnswer = false;
    // Set when an operation ended without doing all it was asked (bounded repetitions ran out,
    // the file could not be read or written, or the link failed).
    bool fOperationFailed = false;
    std::array<std::uint8_t, 128> buf_rd{};
    std::uint8_t buf_count = 0;
    std::array<std::uint8_t, 4096> Write_Data{};
    int Type_request = 0;
    int N_PP = 0;
    std::uint32_t Protection = 0xFFFFFFFF;
    std::array<std::uint8_t, 16> Read_Dati{};
    // The firmware record of the last file write (start, stop = start + size, byte sum).
    FirmwareRecord firmwareRecord;

private:
    void readFileBlock();
    void writeFileBlock();
    void readSixteen();
    void writeInternal();
    bool readCommand(std::uint32_t address, std::uint32_t count);
    bool writeCommand(Command code, std::uint32_t address, std::size_t count);
    bool blockFailed();
    void finish(bool failed);
    // Preamble, enter-boot request at the current rate, switch to the boot loader's rate, then
    // the is-in-boot query; true when the device answered from its boot loader.
    bool enterBootAndCheck(std::uint32_t enterBootPauseMs);
    void sendSetup(std::uint32_t bitsPerSecond);

    AdapterPort port_;
    std::fstream file_;
    int repetitions_ = 0;
    bool recordReady_ = false;  // the last file write completed; its record may be written
    std::atomic<bool> terminate_{false};
    std::thread thread_;
};

// Percentage of an operation done: (current - start) / (end - start) x 100, truncated, at most
// 100 (the last block may run past the end); 0 at the start or for an empty range.
int progressPercent(std::uint32_t current, std::uint32_t start, std::uint32_t end);

}  // namespace weaver::can
