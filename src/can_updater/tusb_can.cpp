/*
 * Runs boot-loader operations over the adapter as a small state machine. A start method checks its
 * arguments, fills the request fields and sets `stato`; the worker's loop then calls runPass,
 * which sends at most one command per pass and returns to idle through finish. File transfers move
 * one block per pass between file_ and the device by way of buf_rd, with indice_memoria as the
 * cursor, while 16-byte reads and internal writes take a single pass. Search_Slave and GO_TO_APP
 * use the port directly, so they refuse while an operation runs.
 */
#include "can_updater/tusb_can.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace weaver::can {

namespace {

constexpr std::uint32_t kLinePauseMs = 10;
constexpr std::uint32_t kBitRateSwitchPauseMs = 100;
constexpr std::uint32_t kEnterBootSettleMs = 3000;
constexpr std::uint32_t kEnterBootPauseGivenRateMs = 1000;
constexpr std::uint32_t kEnterBootPauseSearchMs = 500;
constexpr std::uint32_t kReadRetryPauseMs = 10;
constexpr int kPreambleFrames = 3;

}  // namespace

TUSB_CAN::TUSB_CAN(SerialLink& link, Clock& clock) : port_(link, clock) {}

TUSB_CAN::~TUSB_CAN() {
    deinit_USB();
}

void TUSB_CAN::Start() {
    // A second call while the worker exists does nothing. After deinit_USB has joined it, Start
    // may be called again, so terminate_ has to be cleared before the new thread reads it.
    if (thread_.joinable()) return;
    terminate_ = false;
    thread_ = std::thread([this] {
        init_USB();
        while (!terminate_.load(std::memory_order_acquire)) {
            if (state() == kIdle) {
                // Idle: rest the processor instead of spinning; this is not protocol time.
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            runPass();
            std::this_thread::yield();
        }
    });
}

void TUSB_CAN::init_USB() {
    res_connessione.store(port_.open(Com_Port) ? 1 : 0, std::memory_order_release);
}

void TUSB_CAN::deinit_USB() {
    terminate_.store(true, std::memory_order_release);
    // Join before closing: until the thread has ended it may still be using file_ and port_. The
    // worker tests terminate_ between passes, so a command in progress runs to its end first.
    if (thread_.joinable()) thread_.join();
    if (file_.is_open()) file_.close();
    port_.close();
}

void TUSB_CAN::sendSetup(std::uint32_t bitsPerSecond) {
    for (const std::string& line : setupLines(bitsPerSecond)) {
        port_.sendCommandLine(line);
        port_.clock().sleepMs(kLinePauseMs);
    }
}

// The pauses add up to time the caller is blocked: three preamble frames and the enter-boot frame
// at 10 ms each, then enterBootPauseMs, 100 ms for the rate switch and 3000 ms to settle. With 500
// ms that is 3640 ms, not counting the query and its answer. The adapter is left at the boot
// loader's rate whether or not the device answered.
bool TUSB_CAN::enterBootAndCheck(std::uint32_t enterBootPauseMs) {
    Clock& clock = port_.clock();
    for (int i = 0; i < kPreambleFrames; ++i) {
        port_.sendCommandLine(frameText(kPreambleId, kPreamblePayload));
        clock.sleepMs(kLinePauseMs);
    }
    port_.sendCommandLine(frameText(kBootServiceId, kEnterBootPayload));
    clock.sleepMs(kLinePauseMs);
    clock.sleepMs(enterBootPauseMs);
    port_.sendCommandLine(bitRateLine(kBootLoaderBitRate));
    clock.sleepMs(kBitRateSwitchPauseMs);
    clock.sleepMs(kEnterBootSettleMs);
    if (!port_.sendCommandText(commandText(Command::IsInBoot, 0, 0))) return false;
    return isInBootAnswer(port_.settleCollection());
}

int TUSB_CAN::Search_Slave(int baud) {
    const auto setupRate = bitRateOfIndex(baud);
    if (!setupRate || !port_.isOpen() || busy()) return -1;
    sendSetup(*setupRate);
    if (baud > 0) return enterBootAndCheck(kEnterBootPauseGivenRateMs) ? baud : -1;
    for (int index = kFirstSearchedIndex; index < kBitRateCount; ++index) {
        // The attempt before this one left the adapter at the boot loader's rate, so the rate
        // under test has to be set again each time.
        port_.sendCommandLine(bitRateLine(*bitRateOfIndex(index)));
        port_.clock().sleepMs(kBitRateSwitchPauseMs);
        if (enterBootAndCheck(kEnterBootPauseSearchMs)) return index;
    }
    return -1;
}

void TUSB_CAN::GO_TO_APP() {
    if (!port_.isOpen() || busy()) return;
    // The command is meant for the boot loader, so the adapter must be at its rate. No answer is
    // collected, so the caller does not learn whether the device obeyed.
    port_.sendCommandLine(bitRateLine(kBootLoaderBitRate));
    port_.clock().sleepMs(kBitRateSwitchPauseMs);
    port_.sendCommandText(commandText(Command::GoToApplication, 0, 0));
}

int TUSB_CAN::write_mem_prg(std::uint8_t section, int& Dim) {
    if (busy()) return kBusy;
    if (section >= std::size(kSectionAddress)) return kBadRequest;
    fErrorLastCommand = false;
    fOperationFailed = false;
    tipo_memoria = 0;
    // Cleared before the file is opened, so even a start that ends in kFileError withdraws the
    // previous image's record; Write_Internal_Data then refuses type 2 until a file write
    // completes.
    recordReady_ = false;
    const std::uint32_t start = kSectionAddress[section];
    firmwareRecord = FirmwareRecord{start, start, 0};
    file_ = std::fstream(filename, std::ios::in | std::ios::binary);
    std::error_code error;
    const auto size = std::filesystem::file_size(filename, error);
    if (!file_.is_open() || error) {
        file_.close();
        return kFileError;
    }
    Dim = static_cast<int>(size);
    indice_memoria_start.store(start, std::memory_order_relaxed);
    indice_memoria_end.store(start + static_cast<std::uint32_t>(size), std::memory_order_relaxed);
    indice_memoria.store(start, std::memory_order_relaxed);
    nciclo = 0;
    repetitions_ = 0;
    stato.store(kWriteFile, std::memory_order_release);
    return kStarted;
}

int TUSB_CAN::read_mem_prg(std::uint8_t section, int Dim) {
    if (busy()) return kBusy;
    // Checked before the open, which truncates: a bad request leaves an existing file as it was.
    if (section >= std::size(kSectionAddress) || Dim < 0) return kBadRequest;
    fErrorLastCommand = false;
    fOperationFailed = false;
    tipo_memoria = 0;
    const std::uint32_t start = kSectionAddress[section];
    file_ = std::fstream(filename, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!file_.is_open()) return kFileError;
    indice_memoria_start.store(start, std::memory_order_relaxed);
    indice_memoria_end.store(start + static_cast<std::uint32_t>(Dim), std::memory_order_relaxed);
    indice_memoria.store(start, std::memory_order_relaxed);
    nciclo = 0;
    repetitions_ = 0;
    stato.store(kReadFile, std::memory_order_release);
    return kStarted;
}

int TUSB_CAN::read_protection() {
    if (busy()) return kBusy;
    fErrorLastCommand = false;
    fOperationFailed = false;
    fReceiveAnswer = false;
    tipo_memoria = 0;
    Protection = 0xFFFFFFFF;
    indice_memoria.store(kProtectionAddress, std::memory_order_relaxed);
    stato.store(kReadSixteen, std::memory_order_release);
    return kStarted;
}

int TUSB_CAN::Read_Project() {
    if (busy()) return kBusy;
    fErrorLastCommand = false;
    fOperationFailed = false;
    fReceiveAnswer = false;
    tipo_memoria = 0;
    indice_memoria.store(kProjectRecordAddress, std::memory_order_relaxed);
    stato.store(kReadSixteen, std::memory_order_release);
    return kStarted;
}

int TUSB_CAN::Write_Internal_Data(int NByte, int offset, int Type_data) {
    if (busy()) return kBusy;
    if (NByte < 1 || NByte > static_cast<int>(kBlockBytes) || offset < 0) return kBadRequest;
    std::uint32_t area = 0;
    switch (Type_data) {
        case 0:
            area = kProtectionAddress;
            break;
        case 1:
            area = kProjectRecordAddress;
            break;
        case 2: {
            // Never a record for an image that was not written completely.
            if (!recordReady_) return kBadRequest;
            const auto record = firmwareRecord.bytes();
            std::copy(record.begin(), record.end(), Write_Data.begin());
            area = kFirmwareRecordAddress;
            break;
        }
        default:
            return kBadRequest;
    }
    fErrorLastCommand = false;
    fOperationFailed = false;
    fReceiveAnswer = false;
    tipo_memoria = 0;
    Type_request = Type_data == 1 ? 1 : 0;
    N_PP = NByte;
    // The offset moves only the device address, not the source: type 0 with offset 16 and NByte 8
    // sends Write_Data[0] to Write_Data[7] to kProtectionAddress + 16.
    const std::uint32_t start = area + static_cast<std::uint32_t>(offset);
    indice_memoria_start.store(start, std::memory_order_relaxed);
    indice_memoria_end.store(start + static_cast<std::uint32_t>(NByte), std::memory_order_relaxed);
    indice_memoria.store(start, std::memory_order_relaxed);
    nciclo = 0;
    stato.store(kWriteInternal, std::memory_order_release);
    return kStarted;
}

void TUSB_CAN::runPass() {
    switch (state()) {
        case kReadFile:
            readFileBlock();
            break;
        case kWriteFile:
            writeFileBlock();
            break;
        case kReadSixteen:
            readSixteen();
            break;
        case kWriteInternal:
            writeInternal();
            break;
        default:
            break;
    }
}

bool TUSB_CAN::readCommand(std::uint32_t address, std::uint32_t count) {
    if (!port_.sendCommandText(
            commandText(Command::ReadMemory, address, static_cast<std::uint16_t>(count)))) {
        return false;
    }
    const auto data = readAnswer(port_.quietCollection(), count);
    if (!data) return false;
    std::copy(data->begin(), data->end(), buf_rd.begin());
    buf_count = static_cast<std::uint8_t>(data->size());
    return true;
}

// Sends the first `count` bytes of buf_rd, so the caller has to fill it first. Nothing here alters
// the buffer, which lets a failed block go out again unchanged.
bool TUSB_CAN::writeCommand(Command code, std::uint32_t address, std::size_t count) {
    const std::string text =
        writeCommandText(code, address, std::span<const std::uint8_t>(buf_rd.data(), count));
    if (!port_.sendCommandText(text)) return false;
    return writeAcknowledged(port_.quietCollection());
}

bool TUSB_CAN::blockFailed() {
    fErrorLastCommand = true;
    // With a maximum of 5, the sixth failure in a row ends the operation: one first send and five
    // repeats. A block that succeeds sets the count back to 0, so the limit is per block.
    if (++repetitions_ > kMaxBlockRepetitions) {
        finish(true);
        return true;
    }
    return false;
}

void TUSB_CAN::finish(bool failed) {
    if (file_.is_open()) file_.close();
    fOperationFailed = failed;
    // Stored last, because once the caller sees kIdle it may start another operation, which
    // reopens file_ and resets the flags.
    stato.store(kIdle, std::memory_order_release);
}

void TUSB_CAN::readFileBlock() {
    const std::uint32_t address = indice_memoria.load(std::memory_order_relaxed);
    if (!readCommand(address, kBlockBytes)) {
        port_.clock().sleepMs(kReadRetryPauseMs);
        blockFailed();
        return;
    }
    fErrorLastCommand = false;
    repetitions_ = 0;
    file_.write(reinterpret_cast<const char*>(buf_rd.data()), buf_count);
    if (!file_) {
        finish(true);
        return;
    }
    ++nciclo;
    indice_memoria.store(address + kBlockBytes, std::memory_order_relaxed);
    // With Dim 100 the first pass goes on, as start + 64 is not past start + 100; the second
    // reaches start + 128 and ends the read.
    if (address + kBlockBytes > indice_memoria_end.load(std::memory_order_relaxed)) finish(false);
}

void TUSB_CAN::writeFileBlock() {
    // Relies on write_mem_prg having cleared the flag: if it were still set, the first pass would
    // send stale bytes from buf_rd without reading the file.
    if (fErrorLastCommand) {
        fErrorLastCommand = false;  // the same block goes again; the file is not read again
    } else {
        buf_rd.fill(0);
        file_.read(reinterpret_cast<char*>(buf_rd.data()), kBlockBytes);
        const auto got = static_cast<std::size_t>(file_.gcount());
        if (file_.bad()) {
            finish(true);
            return;
        }
        // A short last read sets eofbit and failbit, which is no error here: the rest of the block
        // stays zero. For a 100-byte image the second read gets 36 bytes; all 64 are sent, but
        // only the 36 go into the record.
        file_.clear();
        firmwareRecord.add(std::span<const std::uint8_t>(buf_rd.data(), got));
    }
    const std::uint32_t address = indice_memoria.load(std::memory_order_relaxed);
    if (!writeCommand(Command::WriteProgram, address, kBlockBytes)) {
        blockFailed();
        return;
    }
    repetitions_ = 0;
    ++nciclo;
    indice_memoria.store(address + kBlockBytes, std::memory_order_relaxed);
    if (address + kBlockBytes > indice_memoria_end.load(std::memory_order_relaxed)) {
        recordReady_ = true;
        finish(false);
    }
}

void TUSB_CAN::readSixteen() {
    const std::uint32_t address = indice_memoria.load(std::memory_order_relaxed);
    const bool ok = readCommand(address, 16);
    fErrorLastCommand = !ok;
    if (ok && address == kProtectionAddress) {
        Protection = static_cast<std::uint32_t>(buf_rd[0]) << 24 |
                     static_cast<std::uint32_t>(buf_rd[1]) << 16 |
                     static_cast<std::uint32_t>(buf_rd[2]) << 8 | buf_rd[3];
    }
    if (ok && address == kProjectRecordAddress) {
        std::copy_n(buf_rd.begin(), Read_Dati.size(), Read_Dati.begin());
    }
    // Set after a failure too: it says that the attempt is over, while fOperationFailed says how
    // it went.
    fReceiveAnswer = true;
    finish(!ok);
}

// One command: the byte counts of internal writes never exceed one block.
void TUSB_CAN::writeInternal() {
    const std::uint32_t address = indice_memoria.load(std::memory_order_relaxed);
    std::copy_n(Write_Data.begin(), kBlockBytes, buf_rd.begin());
    const Command code = Type_request == 1 ? Command::WriteProgram : Command::WriteInternal;
    const bool ok = writeCommand(code, address, static_cast<std::size_t>(N_PP));
    fErrorLastCommand = !ok;
    fReceiveAnswer = true;
    ++nciclo;
    indice_memoria.store(address + kBlockBytes, std::memory_order_relaxed);
    finish(!ok);
}

int progressPercent(std::uint32_t current, std::uint32_t start, std::uint32_t end) {
    if (current == start || end == start) return 0;
    // Computed in 64 bits, because the product would overflow 32 bits from about 43 MB on. An
    // internal write of 8 bytes still moves the cursor by 64, which gives 800 and is cut to 100.
    const std::uint64_t percent = static_cast<std::uint64_t>(current - start) * 100 / (end - start);
    return static_cast<int>(std::min<std::uint64_t>(percent, 100));
}

}  // namespace weaver::can
