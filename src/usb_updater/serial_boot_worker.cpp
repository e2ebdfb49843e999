/*
 * Carries boot loader commands over the serial link and runs them as operations on the transfer
 * worker's thread. The start functions hand the worker either a callback or a file transfer, and
 * writeBlock and readBlock do the single exchanges: send one line, then collect its answer under a
 * limit of silent waits. The port name must be set before Start, which opens the port on the
 * worker's thread. Go_To_Boot closes and reopens the same link on the caller's thread, so the
 * worker must be idle then.
 */
#include "usb_updater/serial_boot_worker.h"

#include <algorithm>
#include <array>

namespace weaver::usb {

namespace {

using boot::kExternalMemory;
using boot::kProgramMemory;
using boot::TransferWorker;

constexpr std::uint32_t kPollMs = 10;
// In waits of kPollMs, this allows about 11 s of silence for an acknowledgement; the 50 below
// allow half a second for a read answer.
constexpr int kAcknowledgementPolls = 1100;
constexpr int kReadAnswerPolls = 50;
constexpr std::uint32_t kEraseSettleMs = 30;

constexpr int kBootSettleWaits = 10;
constexpr std::uint32_t kBootWaitMs = 50;
// Together with the 10 settling waits this makes at most 51 waits of 50 ms, about 2.55 s, before
// the port is reopened.
constexpr int kBootPortPolls = 41;

// A view of the same bytes, not a copy, so it must not outlive the buffer.
std::string_view textOf(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Used for the first open and for the reopen in Go_To_Boot, so both run with the same line
// settings.
SerialSettings portSettings() {
    SerialSettings settings;
    settings.baudRate = Tarm_SER::kSerialBitRate;
    settings.dataBits = 8;
    settings.parity = Parity::None;
    settings.stopBits = 1;
    settings.raiseDtr = true;
    settings.writeTimeoutMs = 1000;
    return settings;
}

}  // namespace

Tarm_SER::Tarm_SER(SerialLink& link, Clock& clock)
    : link_(link),
      clock_(clock),
      worker_(*this, clock, {.blockSize = kBlockSize, .attemptsPerBlock = kMaxAttemptsPerCommand}) {
}

Tarm_SER::~Tarm_SER() {
    // The worker stops first because its thread may still be using the link; closing earlier would
    // take the port away in the middle of a command.
    worker_.stop();
    link_.close();
}

void Tarm_SER::Start() {
    worker_.start([this] { init_SER(); });
    worker_.waitUntilStarted();
}

void Tarm_SER::init_SER() {
    // The release store pairs with the acquire load in res_connessione(), so a thread that sees
    // the new value also sees what open() wrote before it.
    res_connessione_.store(link_.open(Com_Port, portSettings()) ? 1 : 0, std::memory_order_release);
}

bool Tarm_SER::sendCommand(const std::string& line) {
    // Late bytes of an earlier answer must go first, or they would be read as the start of the
    // next one.
    link_.discardQueues();
    return link_.write(line);
}

std::size_t Tarm_SER::takeAnswer(std::span<std::uint8_t> answer, AnswerComplete complete,
                                 int idleLimit, bool endsWhenSettled) {
    std::size_t taken = 0;
    int idleWaits = 0;
    while (taken < answer.size()) {
        // Only the free rest of the buffer is offered to the read, so an answer cannot overrun it.
        const std::size_t got = link_.waitForInput(kPollMs, clock_)
                                    ? link_.read(answer.data() + taken, answer.size() - taken)
                                    : 0;
        if (got == 0) {
            // `idleWaits` is not reset when input arrives, so the limit counts the silent waits of
            // the whole answer, not those in a row. A read that returns nothing after input was
            // signalled counts as silent too.
            if ((endsWhenSettled && taken > 0) || ++idleWaits >= idleLimit) break;
            continue;
        }
        taken += got;
        // The whole text so far is tested each time, because an answer can arrive in several
        // pieces.
        if (complete(textOf(answer.first(taken)))) break;
    }
    return taken;
}

// What was queued when the answer was taken, and no more: a line that never falls silent must
// not hold the worker here either.
void Tarm_SER::discardQueuedInput() {
    std::array<std::uint8_t, 64> rest;
    for (std::size_t left = link_.queuedInput(); left > 0;) {
        const std::size_t got = link_.read(rest.data(), std::min(left, rest.size()));
        if (got == 0) break;
        // The min keeps the unsigned count from wrapping below zero.
        left -= std::min(left, got);
    }
}

// Ends at "O.K." and its line end; any other text is taken once the line falls silent for one
// wait, and nothing at all within 1,100 waits of 10 ms is no answer.
bool Tarm_SER::waitAcknowledgement() {
    std::array<std::uint8_t, kAcknowledgementCapacity> answer;
    const std::size_t taken =
        takeAnswer(answer, acknowledgementComplete, kAcknowledgementPolls, true);
    return isAcknowledgement(textOf(std::span(answer).first(taken)));
}

bool Tarm_SER::writeBlock(std::uint8_t memoryType, std::uint32_t address, BootCommandCode code,
                          std::span<const std::uint8_t> data) {
    // A line that could not be sent fails at once, without waiting for an acknowledgement that
    // cannot come.
    return sendCommand(dataCommand(memoryType, address, code, data)) && waitAcknowledgement();
}

// Sends a read and takes the answer as soon as its digits and XOR are there; an answer that is
// still not whole after 50 silent waits of 10 ms is no answer.
std::optional<std::size_t> Tarm_SER::readBlock(std::uint8_t memoryType, std::uint32_t address,
                                               std::size_t count, std::span<std::uint8_t> target) {
    if (!sendCommand(headerCommand(memoryType, address, BootCommandCode::ReadMemory,
                                   static_cast<std::uint16_t>(count)))) {
        return std::nullopt;
    }
    std::array<std::uint8_t, kReadAnswerCapacity> answer;
    const std::size_t taken = takeAnswer(answer, readAnswerComplete, kReadAnswerPolls, false);
    discardQueuedInput();
    const std::string_view text = textOf(std::span(answer).first(taken));
    // takeAnswer also returns on silence or a full buffer, so completeness is tested again before
    // parsing.
    if (!readAnswerComplete(text)) return std::nullopt;
    const ReadAnswer parsed = parseReadAnswer(text);
    if (!parsed.valid) return std::nullopt;
    // Stores no more than the target holds and returns the number stored, which can be less than
    // `count`.
    const std::size_t stored = std::min(parsed.count, target.size());
    std::copy_n(parsed.data.begin(), stored, target.begin());
    return stored;
}

int Tarm_SER::read_protection() {
    const auto command = [this] {
        // Replaces the previous result while the read runs, so an old code cannot be taken for the
        // new one.
        Protection_.store(0xFFFFFFFF, std::memory_order_relaxed);
        std::array<std::uint8_t, kBlockSize> block{};
        const bool read =
            readBlock(kProgramMemory, boot::kProtectionCodeAddress, kBlockSize, block).has_value();
        // A failed read leaves the cleared buffer: the code reads as 0.
        Protection_.store(boot::readBigEndian32(block.data()), std::memory_order_relaxed);
        return read;
    };
    return worker_.startCommand(
        kReadProtection, command, TransferWorker::OnFailure::Finish,
        TransferWorker::Range{boot::kProtectionCodeAddress, boot::kProtectionCodeAddress});
}

int Tarm_SER::startFileWrite(std::optional<boot::MemoryArea> area, int& Dim, bool firmwareRecord) {
    // An unknown section is refused here, before the worker is asked, so the result is kFileError
    // even while it is busy.
    if (!area) return kFileError;
    return worker_.startFileWrite(*area, filename, Dim, firmwareRecord);
}

int Tarm_SER::startFileRead(std::optional<boot::MemoryArea> area, int Dim) {
    if (!area) return kFileError;
    return worker_.startFileRead(*area, filename, Dim);
}

int Tarm_SER::write_mem_prg(std::uint8_t section, int& Dim) {
    // Only the firmware section asks the worker for a record, the one write_CRC_FW sends later.
    return startFileWrite(boot::programSection(section), Dim, section == boot::kFirmwareSection);
}

int Tarm_SER::read_mem_prg(std::uint8_t section, int Dim) {
    return startFileRead(boot::programSection(section), Dim);
}

int Tarm_SER::write_mem_ext(std::uint8_t section, int& Dim) {
    return startFileWrite(boot::externalSection(section), Dim, false);
}

int Tarm_SER::read_mem_ext(std::uint8_t section, int Dim) {
    return startFileRead(boot::externalSection(section), Dim);
}

int Tarm_SER::del_mem_ext() {
    const auto command = [this] {
        const bool acknowledged =
            sendCommand(
                headerCommand(kExternalMemory, 0, BootCommandCode::EraseExternalMemory, 0)) &&
            waitAcknowledgement();
        // The pause follows a failed erase as well, and runs on the worker's thread as part of the
        // command.
        clock_.sleepMs(kEraseSettleMs);
        return acknowledged;
    };
    return worker_.startCommand(kEraseExternal, command, TransferWorker::OnFailure::Finish,
                                TransferWorker::Range{0, 0});
}

// The record and the reset leave the progress fields as the last memory operation left them.
int Tarm_SER::write_CRC_FW() {
    // The record is fetched when the command runs, so the firmware write it describes must come
    // first.
    const auto command = [this] {
        const auto record = worker_.record().bytes();
        return writeBlock(kProgramMemory, kFirmwareRecordAddress,
                          BootCommandCode::WriteInternalData, record);
    };
    return worker_.startCommand(kWriteFirmwareRecord, command, TransferWorker::OnFailure::Repeat);
}

int Tarm_SER::reset_scheda() {
    const auto command = [this] {
        sendCommand(headerCommand(kProgramMemory, 0, BootCommandCode::GoToApplication, 0));
        return true;  // no answer is awaited
    };
    return worker_.startCommand(kReset, command, TransferWorker::OnFailure::Finish);
}

void Tarm_SER::Go_To_Boot(const PortLookup& find_Com,
                          const std::function<void()>& processMessages) {
    link_.discardQueues();
    link_.write(std::string(kEnterBootCommand));
    link_.close();
    // The port is expected to go away and return, so the connection reads as 0 until the reopen
    // has been tried.
    res_connessione_.store(0, std::memory_order_release);
    const auto wait = [&] {
        clock_.sleepMs(kBootWaitMs);
        if (processMessages) processMessages();
    };
    // These waits pass without a lookup, so a port that has not vanished yet is not mistaken for
    // one that is back.
    for (int i = 0; i < kBootSettleWaits; ++i) wait();
    // The lookup comes before each wait, so a port already present costs no further delay. When
    // the polls run out, the open is tried all the same and res_connessione() shows how it went.
    for (int poll = 0; poll < kBootPortPolls && !find_Com(Com_Port); ++poll) wait();
    res_connessione_.store(link_.open(Com_Port, portSettings()) ? 1 : 0, std::memory_order_release);
}

}  // namespace weaver::usb
