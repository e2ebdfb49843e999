/*
 * Runs the boot loader's serial commands on a thread of its own. A public call returns busy unless
 * the state is idle; otherwise it opens the file if there is one, sets the range and publishes a
 * new state. Execute then wakes and runs one command per pass until finish closes the file,
 * records the outcome and returns to idle. The state is stored with release order and loaded with
 * acquire order, which hands the plain fields from one thread to the other, so callers may change
 * them only while the state is idle.
 */
#include "usb_updater/tarm_ser.h"

#include <algorithm>
#include <filesystem>

#include "usb_updater/device_memory.h"

namespace weaver::usb {

namespace {

constexpr std::uint32_t kPollMs = 10;
// 1,100 polls of 10 ms make 11 seconds, shared between waiting for the first byte and waiting for
// the line to fall silent.
constexpr int kAcknowledgementPolls = 1100;
constexpr int kReadAnswerPolls = 50;
constexpr std::uint32_t kEraseSettleMs = 30;

// Ten waits of 50 ms let half a second pass before the port is first looked up.
constexpr int kBootSettleWaits = 10;
constexpr std::uint32_t kBootWaitMs = 50;
// At most 41 lookups, each miss followed by 50 ms, which adds up to about 2 seconds.
constexpr int kBootPortPolls = 41;

SerialSettings portSettings() {
    SerialSettings settings;
    settings.baudRate = Tarm_SER::kSerialBitRate;
    settings.dataBits = 8;
    settings.parity = Parity::None;
    settings.stopBits = 1;
    settings.raiseDtr = true;
    return settings;
}

std::uint32_t readBigEndian32(const std::uint8_t* source) {
    // Each byte is widened before its shift, so a top byte of 0x80 or more does not land in the
    // sign bit of an int. The bytes 00 00 01 02 give 258.
    return static_cast<std::uint32_t>(source[0]) << 24 |
           static_cast<std::uint32_t>(source[1]) << 16 |
           static_cast<std::uint32_t>(source[2]) << 8 | static_cast<std::uint32_t>(source[3]);
}

}  // namespace

Tarm_SER::Tarm_SER(SerialLink& link, Clock& clock) : link_(link), clock_(clock) {}

Tarm_SER::~Tarm_SER() {
    if (thread_.joinable()) {
        // The flag is set before the counter moves, so a thread woken by the counter finds it. The
        // join comes before the file and the link are closed, because the thread may still be
        // using both for its current command.
        terminated_.store(true, std::memory_order_release);
        wakeups_.fetch_add(1, std::memory_order_release);
        wakeups_.notify_all();
        thread_.join();
    }
    if (FileHandle_.is_open()) FileHandle_.close();
    link_.close();
}

void Tarm_SER::Start() {
    if (thread_.joinable()) return;
    thread_ = std::thread([this] { Execute(); });
    // Holds the caller until the thread has tried to open the port, so res_connessione_ is settled
    // on return.
    initDone_.wait(false, std::memory_order_acquire);
}

void Tarm_SER::init_SER() {
    res_connessione_.store(link_.open(Com_Port, portSettings()) ? 1 : 0, std::memory_order_release);
}

void Tarm_SER::Execute() {
    init_SER();
    initDone_.store(true, std::memory_order_release);
    initDone_.notify_all();
    while (!terminated_.load(std::memory_order_acquire)) {
        // The counter is read before the state, while beginCommand stores the state before it
        // raises the counter. A command begun between these two loads therefore changes the
        // counter, and the wait below returns at once instead of sleeping through it.
        const unsigned seen = wakeups_.load(std::memory_order_acquire);
        const int state = stato_.load(std::memory_order_acquire);
        if (state == kIdle) {
            wakeups_.wait(seen, std::memory_order_acquire);
            continue;
        }
        runState(state);
        // A cancel is honoured between commands, never inside one.
        if (cancelRequested_.exchange(false, std::memory_order_acq_rel) &&
            stato_.load(std::memory_order_relaxed) != kIdle) {
            // Reached only if the pass left work to do, so an operation that has just ended by
            // itself keeps its own result. The exchange has already used up the request.
            finish(true);
        }
        std::this_thread::yield();  // a pass is one command; let the window's thread run between
    }
    // An operation cut short by the destructor is recorded as failed, and anyone waiting for idle
    // is woken.
    if (stato_.load(std::memory_order_relaxed) != kIdle) finish(true);
}

void Tarm_SER::runState(int state) {
    switch (state) {
        case kReadBlocks:
            readBlockPass();
            break;
        case kEraseExternal:
            erasePass();
            break;
        case kWriteBlocks:
            writeBlockPass();
            break;
        case kWriteFirmwareRecord:
            firmwareRecordPass();
            break;
        case kReset:
            sendCommand(headerCommand(kProgramMemory, 0, CommandCode::ResetBoard, 0));
            finish(false);
            break;
        case kReadProtection:
            protectionPass();
            break;
        default:
            finish(true);
            break;
    }
}

// The file is closed and the outcome stored before the state becomes idle. Whoever sees idle may
// therefore rename or read the file and trust the flag.
void Tarm_SER::finish(bool failed) {
    if (FileHandle_.is_open()) {
        FileHandle_.clear();  // reading up to the end of a file is no fault
        FileHandle_.close();
        if (FileHandle_.fail()) failed = true;  // buffered bytes could not be written
    }
    operationFailed_.store(failed, std::memory_order_relaxed);
    stato_.store(kIdle, std::memory_order_release);
    stato_.notify_all();
}

// A block or record without a valid answer is sent again in the next pass, up to the bound.
void Tarm_SER::commandFailed() {
    // A later good attempt does not clear this flag; only the next beginCommand does. It tells
    // that some attempt failed, while operationFailed_ tells how the whole operation ended.
    fErrorLastCommand_.store(true, std::memory_order_relaxed);
    // The count starts again at 0 after each good block, so the bound holds for one block and not
    // for the whole file.
    if (++attempts_ >= kMaxAttemptsPerCommand) finish(true);
}

void Tarm_SER::writeBlockPass() {
    // After a failed attempt the buffer still holds the unsent block. Reading again would skip
    // that block in the file and add the next one to the record too early.
    if (!Prev_Write_Error_) {
        // Zeros pad a short last block: the third block of a 300-byte file holds 44 file bytes and
        // 84 zeros.
        buf_rd_.fill(0);
        FileHandle_.read(reinterpret_cast<char*>(buf_rd_.data()), kBlockSize);
        const auto taken = static_cast<std::size_t>(FileHandle_.gcount());
        // Only bad() counts, because a short read at the end of the file also sets the fail bit.
        if (FileHandle_.bad()) {
            finish(true);
            return;
        }
        // Only bytes that came from the file enter the record, without the padding.
        if (CRC_FW_Enable_) CRC_FW_.add(std::span(buf_rd_.data(), taken));
    }
    Prev_Write_Error_ = false;
    const std::uint32_t address = indice_memoria_.load(std::memory_order_relaxed);
    if (sendCommand(dataCommand(tipo_memoria_, address, CommandCode::WriteMemory, buf_rd_)) &&
        waitAcknowledgement()) {
        attempts_ = 0;
        nciclo_.fetch_add(1, std::memory_order_relaxed);
        indice_memoria_.store(address + kBlockSize, std::memory_order_relaxed);
        // With start 0 and 300 bytes the address goes 128, 256, 384, and 384 > 300 ends the run
        // after three blocks. A file of 256 bytes takes three as well, the last one all zeros,
        // because 256 does not exceed 256.
        if (address + kBlockSize > indice_memoria_end_) finish(false);
        return;
    }
    Prev_Write_Error_ = true;
    commandFailed();
}

void Tarm_SER::readBlockPass() {
    const std::uint32_t address = indice_memoria_.load(std::memory_order_relaxed);
    if (!readBlock(tipo_memoria_, address)) {
        clock_.sleepMs(kPollMs);
        commandFailed();
        return;
    }
    attempts_ = 0;
    FileHandle_.write(reinterpret_cast<const char*>(buf_rd_.data()),
                      static_cast<std::streamsize>(buf_count_));
    // A file that cannot be written ends the run at once, since asking the device again would not
    // help.
    if (!FileHandle_) {
        finish(true);
        return;
    }
    nciclo_.fetch_add(1, std::memory_order_relaxed);
    indice_memoria_.store(address + kBlockSize, std::memory_order_relaxed);
    if (address + kBlockSize > indice_memoria_end_) finish(false);
}

void Tarm_SER::firmwareRecordPass() {
    // The record was gathered while section 0 was written. beginCommand leaves it alone, so each
    // retry sends the same bytes.
    const auto record = CRC_FW_.bytes();
    std::copy(record.begin(), record.end(), buf_rd_.begin());
    if (sendCommand(dataCommand(kProgramMemory, kFirmwareRecordAddress,
                                CommandCode::WriteInternalData, record)) &&
        waitAcknowledgement()) {
        finish(false);
        return;
    }
    commandFailed();
}

void Tarm_SER::protectionPass() {
    // All ones stand for a read still under way and 0 for a failed one. There is a single attempt,
    // as this pass finishes either way.
    Protection_.store(0xFFFFFFFF, std::memory_order_relaxed);
    const bool read = readBlock(tipo_memoria_, indice_memoria_.load(std::memory_order_relaxed));
    if (!read) fErrorLastCommand_.store(true, std::memory_order_relaxed);
    Protection_.store(read ? readBigEndian32(buf_rd_.data()) : 0, std::memory_order_relaxed);
    finish(!read);
}

void Tarm_SER::erasePass() {
    const bool acknowledged =
        sendCommand(headerCommand(kExternalMemory, indice_memoria_.load(std::memory_order_relaxed),
                                  CommandCode::EraseExternalMemory, 0)) &&
        waitAcknowledgement();
    if (!acknowledged) fErrorLastCommand_.store(true, std::memory_order_relaxed);
    // The pause follows a failed erase too, and idle is reported only after it.
    clock_.sleepMs(kEraseSettleMs);
    finish(!acknowledged);
}

bool Tarm_SER::sendCommand(const std::string& line) {
    // Anything still queued is dropped first, so late bytes of an earlier answer are not taken for
    // the answer to this command.
    link_.discardQueues();
    return link_.write(line);
}

// Polls every 10 ms until the queued count stops changing, then takes the answer. Ends after
// 1,100 polls in all, so a line that never falls silent cannot hold the worker.
bool Tarm_SER::waitAcknowledgement() {
    std::size_t lastSeen = 0;
    for (int poll = 0; poll < kAcknowledgementPolls; ++poll) {
        const std::size_t queued = link_.queuedInput();
        // Queued counts of 0, 3, 6, 6 end the wait at the fourth poll: two equal counts above 0,
        // one sleep apart, mean that the line has gone quiet.
        if (queued == 0 || queued != lastSeen) {
            lastSeen = queued;
            clock_.sleepMs(kPollMs);
            continue;
        }
        std::array<std::uint8_t, kAcknowledgementCapacity> answer;
        const std::size_t taken = link_.read(answer.data(), std::min(queued, answer.size()));
        // The answer is judged once. Any other text returns false at once, without using the
        // remaining polls.
        return isAcknowledgement(
            std::string_view(reinterpret_cast<const char*>(answer.data()), taken));
    }
    return false;
}

// Sends a 128-byte read and waits up to 50 polls of 10 ms for the whole answer.
bool Tarm_SER::readBlock(std::uint8_t memoryType, std::uint32_t address) {
    // Cleared up front, so every failed return leaves zeros and a count of 0 instead of the
    // previous block.
    buf_rd_.fill(0);
    buf_count_ = 0;
    if (!sendCommand(headerCommand(memoryType, address, CommandCode::ReadMemory, kBlockSize))) {
        return false;
    }
    std::array<std::uint8_t, kReadAnswerCapacity> answer;
    std::size_t taken = 0;
    for (int poll = 0; poll < kReadAnswerPolls && taken == 0; ++poll) {
        const std::size_t queued = link_.queuedInput();
        // A whole answer has 258 digits; fewer characters than that cannot hold one, so nothing is
        // taken from the queue yet.
        if (queued < kReadAnswerLength) {
            clock_.sleepMs(kPollMs);
            continue;
        }
        taken = link_.read(answer.data(), std::min(queued, answer.size()));
    }
    if (taken == 0) return false;
    std::array<std::uint8_t, 64> rest;
    // Empties what did not fit into the answer. The loop also stops when a read delivers nothing,
    // so a queue that keeps reporting bytes cannot hold it.
    while (link_.queuedInput() > 0 && link_.read(rest.data(), rest.size()) > 0) {
    }
    const ReadAnswer parsed =
        parseReadAnswer(std::string_view(reinterpret_cast<const char*>(answer.data()), taken));
    if (!parsed.valid) return false;
    buf_rd_ = parsed.data;
    buf_count_ = parsed.count;
    return true;
}

void Tarm_SER::begin(std::uint8_t memoryType, std::uint32_t start, std::uint32_t end, int state) {
    // These plain fields must be set before beginCommand publishes the state, because the worker
    // may start on them right after. Callers check for idle first.
    tipo_memoria_ = memoryType;
    indice_memoria_start_ = start;
    indice_memoria_.store(start, std::memory_order_relaxed);
    indice_memoria_end_ = end;
    nciclo_.store(0, std::memory_order_relaxed);
    Prev_Write_Error_ = false;
    beginCommand(state);
}

// The record and the reset leave the progress fields as the last memory operation left them.
void Tarm_SER::beginCommand(int state) {
    fErrorLastCommand_.store(false, std::memory_order_relaxed);
    operationFailed_.store(false, std::memory_order_relaxed);
    // Drops a stop request left from before, which would otherwise end the new operation after its
    // first pass.
    cancelRequested_.store(false, std::memory_order_relaxed);
    attempts_ = 0;
    stato_.store(state, std::memory_order_release);
    wakeups_.fetch_add(1, std::memory_order_release);
    wakeups_.notify_all();
}

int Tarm_SER::read_protection() {
    if (stato() != kIdle) return kBusy;
    // Start and end are equal because the pass reads a single block and does not advance.
    begin(kProgramMemory, kProtectionCodeAddress, kProtectionCodeAddress, kReadProtection);
    return kStarted;
}

int Tarm_SER::startFileWrite(const MemoryArea& area, int& Dim, bool firmwareRecord) {
    // Checked before the file is touched, since a running operation is using FileHandle_.
    if (stato() != kIdle) return kBusy;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(filename, error);
    if (error) return kFileError;
    // Blocks run while their address does not exceed start + size, so a file of the area's
    // length or more would write into the next area.
    if (size >= area.length) return kDoesNotFit;
    FileHandle_.open(filename, std::ios::in | std::ios::binary);
    if (!FileHandle_.is_open()) return kFileError;
    // Dim is an output, set only when the write really starts.
    Dim = static_cast<int>(size);
    CRC_FW_Enable_ = firmwareRecord;
    // Starts the record afresh, so bytes of an earlier firmware write do not count in this one.
    if (firmwareRecord) CRC_FW_ = FirmwareRecord{area.start, area.start, 0};
    begin(area.memoryType, area.start, area.start + static_cast<std::uint32_t>(size), kWriteBlocks);
    return kStarted;
}

int Tarm_SER::startFileRead(const MemoryArea& area, int Dim) {
    if (stato() != kIdle) return kBusy;
    // A negative size would turn into a huge end address in the cast below.
    if (Dim < 0) return kFileError;
    // An existing file of this name is emptied here, even if the device then never answers, so
    // callers who want to keep it must read into another name.
    FileHandle_.open(filename, std::ios::out | std::ios::binary | std::ios::trunc);
    if (!FileHandle_.is_open()) return kFileError;
    begin(area.memoryType, area.start, area.start + static_cast<std::uint32_t>(Dim), kReadBlocks);
    return kStarted;
}

int Tarm_SER::write_mem_prg(std::uint8_t section, int& Dim) {
    const auto area = programSection(section);
    if (!area) return kFileError;
    // Section 0 alone gathers the record that write_CRC_FW sends later.
    return startFileWrite(*area, Dim, section == 0);
}

int Tarm_SER::read_mem_prg(std::uint8_t section, int Dim) {
    const auto area = programSection(section);
    if (!area) return kFileError;
    return startFileRead(*area, Dim);
}

int Tarm_SER::write_mem_ext(std::uint8_t section, int& Dim) {
    const auto area = externalSection(section);
    if (!area) return kFileError;
    return startFileWrite(*area, Dim, false);
}

int Tarm_SER::read_mem_ext(std::uint8_t section, int Dim) {
    const auto area = externalSection(section);
    if (!area) return kFileError;
    return startFileRead(*area, Dim);
}

int Tarm_SER::del_mem_ext() {
    if (stato() != kIdle) return kBusy;
    begin(kExternalMemory, 0, 0, kEraseExternal);
    return kStarted;
}

int Tarm_SER::write_CRC_FW() {
    if (stato() != kIdle) return kBusy;
    // Call this after write_mem_prg for section 0 has ended, since the pass sends whatever record
    // CRC_FW_ holds.
    beginCommand(kWriteFirmwareRecord);
    return kStarted;
}

int Tarm_SER::reset_scheda() {
    if (stato() != kIdle) return kBusy;
    beginCommand(kReset);
    return kStarted;
}

void Tarm_SER::blocca_operazioni() {
    if (!thread_.joinable()) {
        // Without a thread nobody else would bring the state back to idle, so it is done here.
        if (stato() != kIdle) finish(true);
        return;
    }
    requestStop();
    // Returns only at idle, which can take as long as the command in progress, up to 11 seconds
    // for an acknowledgement.
    for (int state = stato(); state != kIdle; state = stato()) {
        stato_.wait(state, std::memory_order_acquire);
    }
}

void Tarm_SER::Go_To_Boot(const PortLookup& find_Com,
                          const std::function<void()>& processMessages) {
    // This runs on the caller's thread and uses the link directly, so the worker must be idle.
    link_.discardQueues();
    link_.write(std::string(kEnterBootCommand));
    link_.close();
    // While the port is closed the connection reads as 0, also for code that processMessages
    // calls.
    res_connessione_.store(0, std::memory_order_release);
    const auto wait = [&] {
        clock_.sleepMs(kBootWaitMs);
        if (processMessages) processMessages();
    };
    for (int i = 0; i < kBootSettleWaits; ++i) wait();
    // If the port is not found in time the loop just ends. The open below is tried all the same,
    // and its result is what the caller sees.
    for (int poll = 0; poll < kBootPortPolls && !find_Com(Com_Port); ++poll) wait();
    res_connessione_.store(link_.open(Com_Port, portSettings()) ? 1 : 0, std::memory_order_release);
}

int progressPercent(std::uint32_t current, std::uint32_t start, std::uint32_t end) {
    // Equal bounds return here, before the division by their difference.
    if (current <= start || end <= start) return 0;
    // The product is taken in 64 bits, as 32 would overflow above about 42.9 million bytes. For a
    // range of 300, the address 128 gives 42 and 256 gives 85; the final 384 gives 128, which the
    // cap turns into 100.
    const std::uint64_t percent = std::uint64_t{current - start} * 100 / (end - start);
    return static_cast<int>(std::min<std::uint64_t>(percent, 100));
}

}  // namespace weaver::usb
