/*
 * Carries out the device operations of the CAN updater over the adapter port. Search_Slave and
 * GO_TO_APP send on the caller's thread, while reads and writes are handed to the transfer worker,
 * which calls back into readBlock and writeBlock on its own thread. Both paths share one port, so
 * the blocking calls refuse to run while an operation is busy, and the start functions return
 * kBusy. A caller starts an operation, waits until the worker is idle and then reads the results
 * from the public fields.
 */
#include "can_updater/can_boot_worker.h"

#include <algorithm>

#include "bootloader/device_memory.h"

namespace weaver::can {

namespace {

constexpr std::uint32_t kLinePauseMs = 10;
constexpr std::uint32_t kBitRateSwitchPauseMs = 100;
constexpr std::uint32_t kEnterBootSettleMs = 3000;
constexpr std::uint32_t kEnterBootPauseGivenRateMs = 1000;
constexpr std::uint32_t kEnterBootPauseSearchMs = 500;
constexpr int kPreambleFrames = 3;

}  // namespace

using boot::TransferWorker;

// The object hands itself to worker_ as its block transport. With five repetitions allowed, a
// block is sent at most six times.
TUSB_CAN::TUSB_CAN(SerialLink& link, Clock& clock)
    : port_(link, clock),
      worker_(*this, clock,
              {.blockSize = kBlockBytes, .attemptsPerBlock = 1 + kMaxBlockRepetitions}) {}

TUSB_CAN::~TUSB_CAN() {
    deinit_USB();
}

void TUSB_CAN::Start() {
    worker_.start([this] { init_USB(); });
}

void TUSB_CAN::init_USB() {
    // The release store pairs with the acquire load in the window's connectPort, which polls this
    // value while the worker thread opens the port.
    res_connessione.store(port_.open(Com_Port) ? 1 : 0, std::memory_order_release);
}

void TUSB_CAN::deinit_USB() {
    // The thread uses the port, so it has to be stopped before the port is closed.
    worker_.stop();
    port_.close();
}

void TUSB_CAN::sendSetup(std::uint32_t bitsPerSecond) {
    for (const std::string& line : setupLines(bitsPerSecond)) {
        port_.sendCommandLine(line);
        port_.clock().sleepMs(kLinePauseMs);
    }
}

// With a given rate the fixed pauses add up to 4140 ms: 30 for the preamble, 10 and 1000 after the
// request, 100 after the rate switch and 3000 to settle. In a search the 1000 becomes 500, so 3640
// ms.
bool TUSB_CAN::enterBootAndCheck(std::uint32_t enterBootPauseMs) {
    Clock& clock = port_.clock();
    for (int i = 0; i < kPreambleFrames; ++i) {
        port_.sendCommandLine(frameText(kPreambleId, kPreamblePayload));
        clock.sleepMs(kLinePauseMs);
    }
    port_.sendCommandLine(frameText(kBootServiceId, kEnterBootPayload));
    clock.sleepMs(kLinePauseMs);
    clock.sleepMs(enterBootPauseMs);
    // The request above has to leave at the application's rate; only then is the adapter switched
    // to the boot loader's rate, at which the query is sent.
    port_.sendCommandLine(bitRateLine(kBootLoaderBitRate));
    clock.sleepMs(kBitRateSwitchPauseMs);
    clock.sleepMs(kEnterBootSettleMs);
    if (!port_.sendCommandText(commandText(BootCommandCode::IsInBoot, 0, 0))) return false;
    // isInBootAnswerComplete tells the collection when the text can be judged, and isInBootAnswer
    // then gives the verdict.
    return isInBootAnswer(port_.settleCollection(isInBootAnswerComplete));
}

int TUSB_CAN::Search_Slave(int baud) {
    const auto setupRate = bitRateOfIndex(baud);
    // Refuses an index outside 0 to 11, a closed port and a busy worker, whose thread would be
    // using the same port.
    if (!setupRate || !port_.isOpen() || busy()) return -1;
    sendSetup(*setupRate);
    if (baud > 0) return enterBootAndCheck(kEnterBootPauseGivenRateMs) ? baud : -1;
    for (int index = kFirstSearchedIndex; index < kBitRateCount; ++index) {
        // Set again on each round, because enterBootAndCheck leaves the adapter at the boot
        // loader's rate. Nine rates are tried, indexes 3 to 11, so a search without an answer
        // blocks the caller for more than 33 seconds.
        port_.sendCommandLine(bitRateLine(*bitRateOfIndex(index)));
        port_.clock().sleepMs(kBitRateSwitchPauseMs);
        if (enterBootAndCheck(kEnterBootPauseSearchMs)) return index;
    }
    return -1;
}

void TUSB_CAN::GO_TO_APP() {
    if (!port_.isOpen() || busy()) return;
    // The adapter may be at another rate by now, so the boot loader's rate is set before the
    // command. No answer is collected afterwards.
    port_.sendCommandLine(bitRateLine(kBootLoaderBitRate));
    port_.clock().sleepMs(kBitRateSwitchPauseMs);
    port_.sendCommandText(commandText(BootCommandCode::GoToApplication, 0, 0));
}

int TUSB_CAN::write_mem_prg(std::uint8_t section, int& Dim) {
    if (busy()) return kBusy;
    const auto area = boot::programSection(section);
    if (!area) return kBadRequest;
    // The start call gives the file's size back through Dim; the caller passes that size to
    // read_mem_prg to read back the same amount.
    return worker_.startFileWrite(*area, filename, Dim, true);
}

int TUSB_CAN::read_mem_prg(std::uint8_t section, int Dim) {
    if (busy()) return kBusy;
    const auto area = boot::programSection(section);
    if (!area || Dim < 0) return kBadRequest;
    return worker_.startFileRead(*area, filename, Dim);
}

int TUSB_CAN::readSixteen(std::uint32_t address) {
    fReceiveAnswer = false;
    // Runs later on the worker thread, so the address is captured by value. The address decides
    // which field gets the data, and a failed read leaves both fields as they were.
    const auto command = [this, address] {
        std::array<std::uint8_t, 16> data{};
        const bool ok = readBlock(boot::kProgramMemory, address, data.size(), data).has_value();
        if (ok && address == boot::kProtectionCodeAddress)
            Protection = boot::readBigEndian32(data.data());
        if (ok && address == boot::kProjectRecordAddress) Read_Dati = data;
        fReceiveAnswer = true;
        return ok;
    };
    return worker_.startCommand(kReadSixteen, command, TransferWorker::OnFailure::Finish,
                                TransferWorker::Range{address, address});
}

int TUSB_CAN::read_protection() {
    if (busy()) return kBusy;
    // Preset after the busy check, so that a failed read does not leave the code of an earlier one
    // behind.
    Protection = 0xFFFFFFFF;
    return readSixteen(boot::kProtectionCodeAddress);
}

int TUSB_CAN::Read_Project() {
    if (busy()) return kBusy;
    return readSixteen(boot::kProjectRecordAddress);
}

int TUSB_CAN::Write_Internal_Data(int NByte, int offset, int Type_data) {
    if (busy()) return kBusy;
    // One block is the limit because the bytes go out in a single write command; it also keeps the
    // span inside Write_Data.
    if (NByte < 1 || NByte > static_cast<int>(kBlockBytes) || offset < 0) return kBadRequest;
    std::uint32_t area = 0;
    switch (Type_data) {
        case 0: area = boot::kProtectionCodeAddress; break;
        case 1: area = boot::kProjectRecordAddress; break;
        case 2: {
            // Never a record for an image that was not written completely.
            if (!worker_.recordComplete()) return kBadRequest;
            const auto record = worker_.record().bytes();
            // The record replaces whatever the caller had put at the start of Write_Data.
            std::copy(record.begin(), record.end(), Write_Data.begin());
            area = kFirmwareRecordAddress;
            break;
        }
        default: return kBadRequest;
    }
    fReceiveAnswer = false;
    // The lambda reads Type_request and N_PP on the worker thread, so both are set before
    // startCommand.
    Type_request = Type_data == 1 ? 1 : 0;
    N_PP = NByte;
    const std::uint32_t start = area + static_cast<std::uint32_t>(offset);
    // One command: the byte counts of internal writes never exceed one block.
    const auto command = [this, start] {
        // The project area is written with the ordinary memory command; the protection code and
        // the firmware record need the internal one.
        const BootCommandCode code =
            Type_request == 1 ? BootCommandCode::WriteMemory : BootCommandCode::WriteInternalData;
        const bool ok = writeBlock(
            boot::kProgramMemory, start, code,
            std::span<const std::uint8_t>(Write_Data.data(), static_cast<std::size_t>(N_PP)));
        fReceiveAnswer = true;
        worker_.advance(kBlockBytes);
        return ok;
    };
    return worker_.startCommand(
        kWriteInternal, command, TransferWorker::OnFailure::Finish,
        TransferWorker::Range{start, start + static_cast<std::uint32_t>(NByte)});
}

// On this bus the memory type is always 0: the command text carries "00".
std::optional<std::size_t> TUSB_CAN::readBlock(std::uint8_t, std::uint32_t address,
                                               std::size_t count, std::span<std::uint8_t> target) {
    if (!port_.sendCommandText(
            commandText(BootCommandCode::ReadMemory, address, static_cast<std::uint16_t>(count)))) {
        return std::nullopt;
    }
    // The same judgement ends the collection and decodes the result. A read of 16 bytes is whole
    // after four good reports from the boot loader.
    const auto data = readAnswer(port_.quietCollection([count](std::string_view text) {
        return readAnswer(text, count).has_value();
    }),
                                 count);
    if (!data) return std::nullopt;
    // Never copies past the caller's buffer, even if it is smaller than count.
    const std::size_t stored = std::min(data->size(), target.size());
    std::copy_n(data->begin(), stored, target.begin());
    return stored;
}

bool TUSB_CAN::writeBlock(std::uint8_t, std::uint32_t address, BootCommandCode code,
                          std::span<const std::uint8_t> data) {
    if (!port_.sendCommandText(writeCommandText(code, address, data))) return false;
    return writeAcknowledged(port_.quietCollection(writeAcknowledged));
}

}  // namespace weaver::can
