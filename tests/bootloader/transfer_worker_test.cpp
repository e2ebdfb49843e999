/*
 * Drives the transfer worker against a memory held in a vector and checks what it sends, stores
 * and reports. Each operation is started with a start call and then advanced by runPass until the
 * state is idle; only then are the outcome, the last failure and the record read. Most tests make
 * the passes on their own thread with a fake clock, so they are repeatable, and one runs the
 * worker's real thread. The transport's two hooks steer a test: one refuses chosen addresses, the
 * other acts while a block is on the line.
 */
#include "bootloader/transfer_worker.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/support/fake_clock.h"
#include "tests/support/temp_dir.h"

namespace weaver::boot {
namespace {

using weaver::testing::FakeClock;
using weaver::testing::readFile;
using weaver::testing::TempDir;
using weaver::testing::writeFile;

// A device memory behind a transport that records every block command and can refuse some.
class RecordingTransport final : public BlockTransport {
public:
    struct Sent {
        std::uint32_t address;
        std::string data;  // empty for a read
    };

    // The command is recorded before the hook and the refusal are consulted, so refused attempts
    // appear in `sent` too and the hook sees its own command counted. A refused write leaves the
    // memory as it was.
    bool writeBlock(std::uint8_t, std::uint32_t address, BootCommandCode,
                    std::span<const std::uint8_t> data) override {
        sent.push_back({address, std::string(data.begin(), data.end())});
        if (onCommand) onCommand();
        if (refuse && refuse(address)) return false;
        // Nothing checks the range here: address - kBase plus the data must stay within the 256
        // bytes of `memory`.
        std::copy(data.begin(), data.end(), memory.begin() + (address - kBase));
        return true;
    }
    std::optional<std::size_t> readBlock(std::uint8_t, std::uint32_t address, std::size_t count,
                                         std::span<std::uint8_t> target) override {
        sent.push_back({address, {}});
        if (onCommand) onCommand();
        if (refuse && refuse(address)) return std::nullopt;
        std::copy_n(memory.begin() + (address - kBase), count, target.begin());
        return count;
    }

    static constexpr std::uint32_t kBase = 0x8000;
    // Filled with 0xEE, not zero, so that zeros padded onto a last block can be told from bytes
    // that were never written.
    std::vector<std::uint8_t> memory = std::vector<std::uint8_t>(256, 0xEE);
    std::vector<Sent> sent;
    std::function<bool(std::uint32_t)> refuse;
    std::function<void()> onCommand;
};

// 0x40 is 64 bytes, so the largest file that may be written is 63 bytes long. The files in these
// tests stay below that unless a refusal is wanted.
constexpr MemoryArea kArea{kProgramMemory, RecordingTransport::kBase, 0x40};

class TransferWorkerTest : public ::testing::Test {
protected:
    // Makes passes on the calling thread, so it must not be used once worker.start has given the
    // worker its own. The bound of 1000 turns an endless retry into a failed test instead of a
    // hang.
    void runToIdle() {
        for (int pass = 0; worker.stato() != TransferWorker::kIdle; ++pass) {
            ASSERT_LT(pass, 1000) << "the worker never became idle";
            worker.runPass();
        }
    }
    std::vector<std::uint32_t> addresses() const {
        std::vector<std::uint32_t> sent;
        for (const auto& command : transport.sent) sent.push_back(command.address);
        return sent;
    }

    RecordingTransport transport;
    FakeClock clock;
    // Blocks of 4 bytes keep the expected addresses short, and 3 attempts is the bound that the
    // retry tests count up to.
    TransferWorker worker{transport, clock, {.blockSize = 4, .attemptsPerBlock = 3}};
    TempDir folder;
};

// Blocks run while their address does not exceed start + size: a file of whole blocks is followed
// by one block of zeros.
TEST_F(TransferWorkerTest, WritesAFileInBlocksAndBuildsItsRecord) {
    // Ten bytes need three blocks, since 0x8008 <= 0x800A. Eight bytes need three as well, since
    // 0x8008 <= 0x8008, and the third is all padding.
    for (const std::string& content : {std::string("ABCDEFGHIJ"), std::string("ABCDEFGH")}) {
        transport.sent.clear();
        writeFile(folder / "image.bin", content);
        int size = 0;
        ASSERT_EQ(worker.startFileWrite(kArea, (folder / "image.bin").string(), size, true),
                  TransferWorker::kStarted);
        EXPECT_EQ(size, static_cast<int>(content.size()));
        runToIdle();
        EXPECT_FALSE(worker.LastOperationFailed());
        EXPECT_EQ(addresses(), (std::vector<std::uint32_t>{0x8000, 0x8004, 0x8008}));
        std::string padded = content;
        padded.resize(12, '\0');
        EXPECT_EQ(std::string(transport.memory.begin(), transport.memory.begin() + 12), padded);
        EXPECT_TRUE(worker.recordComplete());
        EXPECT_EQ(worker.record().start, 0x8000u);
        // The record covers the file's own bytes, not the padding: stop is 0x800A for ten bytes
        // although the last block reaches 0x800B.
        EXPECT_EQ(worker.record().stop, 0x8000u + content.size());
        std::uint32_t sum = 0;
        for (char c : content) sum += static_cast<std::uint8_t>(c);
        EXPECT_EQ(worker.record().sum, sum);
    }
}

// The file is read once before the first block: a file truncated or rewritten in place during
// the write changes nothing that is sent, and the read-back is compared with what was sent.
TEST_F(TransferWorkerTest, SendsTheFileAsItWasReadBeforeTheFirstBlock) {
    const auto file = folder / "image.bin";
    // One replacement is shorter than the original and one is longer, so both a premature end and
    // extra blocks would show.
    for (const std::string& changed : {std::string("AB"), std::string("abcdefghijklmnop")}) {
        transport.sent.clear();
        writeFile(file, "ABCDEFGHIJ");
        transport.onCommand = [&] {
            // The file is changed while the first block is on the line. Clearing `sent` at the top
            // of each round lets this condition hold again.
            if (transport.sent.size() == 1) writeFile(file, changed);
        };
        int size = 0;
        ASSERT_EQ(worker.startFileWrite(kArea, file.string(), size, true),
                  TransferWorker::kStarted);
        runToIdle();
        EXPECT_FALSE(worker.LastOperationFailed());
        // The length of 12 is given because the literal holds zero bytes, at which a plain C
        // string would end.
        EXPECT_EQ(std::string(transport.memory.begin(), transport.memory.begin() + 12),
                  std::string("ABCDEFGHIJ\0\0", 12));
        EXPECT_EQ(worker.writtenImage(), "ABCDEFGHIJ");
        EXPECT_EQ(worker.record().stop, 0x8000u + 10);
    }
}

TEST_F(TransferWorkerTest, AFailedBlockGoesAgainUnchangedAndTheAttemptsAreBounded) {
    writeFile(folder / "image.bin", "ABCDEFGHIJ");
    int refusals = 1;
    // The counter is touched only at 0x8004, because && stops early at other addresses. The first
    // attempt there is refused (1 > 0) and the second passes (0 > 0 is false).
    transport.refuse = [&](std::uint32_t address) { return address == 0x8004 && refusals-- > 0; };
    int size = 0;
    worker.startFileWrite(kArea, (folder / "image.bin").string(), size, true);
    runToIdle();
    EXPECT_FALSE(worker.LastOperationFailed());
    // The error flag stays set although the repeat and the next block succeeded, so it tells that
    // some attempt failed; LastOperationFailed tells the outcome.
    EXPECT_TRUE(worker.ErrorLastCommand());
    EXPECT_EQ(addresses(), (std::vector<std::uint32_t>{0x8000, 0x8004, 0x8004, 0x8008}));
    EXPECT_EQ(transport.sent[1].data, "EFGH");
    EXPECT_EQ(transport.sent[2].data, "EFGH");
    // The ten letters add up to 695. Counting EFGH twice would add 282 and give 977.
    EXPECT_EQ(worker.record().sum, 'A' + 'B' + 'C' + 'D' + 'E' + 'F' + 'G' + 'H' + 'I' + 'J')
        << "a block sent again is counted once";

    transport.sent.clear();
    transport.refuse = [](std::uint32_t address) { return address == 0x8004; };
    worker.startFileWrite(kArea, (folder / "image.bin").string(), size, true);
    runToIdle();
    EXPECT_TRUE(worker.LastOperationFailed());
    EXPECT_FALSE(worker.recordComplete()) << "no record for an image not written whole";
    // Three attempts at 0x8004 use up the bound, and 0x8008 is never sent because a later block
    // must not follow a gap.
    EXPECT_EQ(addresses(), (std::vector<std::uint32_t>{0x8000, 0x8004, 0x8004, 0x8004}));
    EXPECT_EQ(worker.LastFailure().kind, TransferWorker::Failure::NoValidAnswer);
    EXPECT_EQ(worker.LastFailure().address, 0x8004u);
    EXPECT_EQ(worker.LastFailure().attempts, 3);
}

TEST_F(TransferWorkerTest, ReadsWholeBlocksIntoAFileAndWaitsBeforeARepeatedRead) {
    for (std::size_t i = 0; i < 16; ++i) transport.memory[i] = static_cast<std::uint8_t>('a' + i);
    int refusals = 1;
    transport.refuse = [&](std::uint32_t address) { return address == 0x8004 && refusals-- > 0; };
    // Six bytes are asked for but blocks are read whole: 0x8004 <= 0x8006 gives a second block,
    // 0x8008 does not give a third, so the file holds eight bytes.
    ASSERT_EQ(worker.startFileRead(kArea, (folder / "back.b79").string(), 6),
              TransferWorker::kStarted);
    runToIdle();
    EXPECT_FALSE(worker.LastOperationFailed());
    EXPECT_EQ(addresses(), (std::vector<std::uint32_t>{0x8000, 0x8004, 0x8004}));
    EXPECT_EQ(readFile(folder / "back.b79"), "abcdefgh");
    // One repeated read costs one wait of 10 ms; the reads that succeed at once add none.
    EXPECT_EQ(clock.totalSlept(), 10u);
}

TEST_F(TransferWorkerTest, RefusesWhatCannotBeDone) {
    int size = 0;
    EXPECT_EQ(worker.startFileWrite(kArea, (folder / "missing.bin").string(), size, false),
              TransferWorker::kFileError);
    // A file as long as the area, 64 bytes, is already one byte too long.
    writeFile(folder / "large.bin", std::string(kArea.length, 'x'));
    EXPECT_EQ(worker.startFileWrite(kArea, (folder / "large.bin").string(), size, false),
              TransferWorker::kDoesNotFit);
    writeFile(folder / "empty.bin", "");
    EXPECT_EQ(worker.startFileWrite(kArea, (folder / "empty.bin").string(), size, false),
              TransferWorker::kEmptyFile);
    EXPECT_EQ(worker.startFileWrite(kArea, folder.path().string(), size, false),
              TransferWorker::kFileError);
    EXPECT_EQ(worker.startFileRead(kArea, (folder / "no" / "such" / "x.b79").string(), 4),
              TransferWorker::kFileError);
    // Each refusal above comes from the start call itself, before any command reaches the device.
    EXPECT_TRUE(transport.sent.empty());

    writeFile(folder / "image.bin", "ABCDEFGHIJ");
    // No pass is made after this start, so the operation stays pending and both later starts must
    // be turned away.
    ASSERT_EQ(worker.startFileWrite(kArea, (folder / "image.bin").string(), size, false),
              TransferWorker::kStarted);
    EXPECT_EQ(worker.startFileRead(kArea, (folder / "back.b79").string(), 4),
              TransferWorker::kBusy);
    EXPECT_EQ(worker.startCommand(
                  20, [] { return true; }, TransferWorker::OnFailure::Finish),
              TransferWorker::kBusy);
}

// A cancel takes effect between blocks: the block on the line is finished, no further one goes.
TEST_F(TransferWorkerTest, ACancelEndsTheOperationBetweenBlocks) {
    writeFile(folder / "image.bin", std::string(40, 'x'));
    transport.onCommand = [&] {
        // The stop is requested from inside the second command, so that command still completes
        // and is acknowledged.
        if (transport.sent.size() == 2) worker.requestStop();
    };
    int size = 0;
    worker.startFileWrite(kArea, (folder / "image.bin").string(), size, true);
    runToIdle();
    EXPECT_TRUE(worker.LastOperationFailed());
    EXPECT_EQ(worker.LastFailure().kind, TransferWorker::Failure::Stopped);
    EXPECT_EQ(addresses(), (std::vector<std::uint32_t>{0x8000, 0x8004}));
    // The index has moved past the acknowledged block to the address that would have come next.
    EXPECT_EQ(worker.indice_memoria(), 0x8008u) << "the second block was acknowledged";
    EXPECT_FALSE(worker.recordComplete());

    // The hook has to go before `sent` is cleared, or the second command of the read would request
    // a stop again.
    transport.onCommand = nullptr;
    transport.sent.clear();
    ASSERT_EQ(worker.startFileRead(kArea, (folder / "back.b79").string(), 8),
              TransferWorker::kStarted)
        << "the next operation starts afresh";
    runToIdle();
    EXPECT_FALSE(worker.LastOperationFailed());
    // Reading 8 bytes gives 12, because the block at 0x8008 = start + size is still read.
    EXPECT_EQ(readFile(folder / "back.b79").size(), 12u);
}

TEST_F(TransferWorkerTest, OnTheWorkersThreadBloccaOperazioniReturnsOnceIdle) {
    writeFile(folder / "image.bin", std::string(60, 'x'));
    // Atomics are used because the hook runs on the worker's thread. The test must not look at
    // transport.sent while that thread may be adding to it.
    std::atomic<int> commands = 0;
    std::atomic<bool> release = false;
    transport.onCommand = [&] {
        if (++commands == 3) release.wait(false);  // hold the third block on the line
    };
    worker.start(nullptr);
    worker.waitUntilStarted();
    int size = 0;
    ASSERT_EQ(worker.startFileWrite(kArea, (folder / "image.bin").string(), size, false),
              TransferWorker::kStarted);
    while (commands.load() < 3) std::this_thread::yield();
    // The order matters: the stop is requested while the third block is held, and only then is the
    // block released. Released first, the worker could send a fourth block; waiting for idle
    // before the release would never return.
    worker.requestStop();
    release = true;
    release.notify_all();
    worker.blocca_operazioni();
    EXPECT_EQ(worker.stato(), TransferWorker::kIdle);
    EXPECT_TRUE(worker.LastOperationFailed());
    // Sixty bytes would take 16 blocks, so a count of 3 shows that the stop cut the write short.
    EXPECT_EQ(commands.load(), 3);
    // The thread has to end before the locals captured by the hook go out of scope.
    worker.stop();
}

TEST_F(TransferWorkerTest, ACommandIsRepeatedOnlyWhenAskedAndWithinTheBound) {
    int calls = 0;
    const auto failing = [&] {
        ++calls;
        return false;
    };
    worker.startCommand(26, failing, TransferWorker::OnFailure::Repeat);
    // The state takes the caller's number as soon as the command is started, before any pass has
    // run it.
    EXPECT_EQ(worker.stato(), 26);
    runToIdle();
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(worker.LastOperationFailed());
    EXPECT_TRUE(worker.ErrorLastCommand());

    calls = 0;
    // A command may carry an address range, whose start is then what indice_memoria_start returns
    // even if the command fails.
    worker.startCommand(10, failing, TransferWorker::OnFailure::Finish,
                        TransferWorker::Range{0x078000, 0x078000});
    runToIdle();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(worker.indice_memoria_start(), 0x078000u);
    EXPECT_EQ(worker.LastFailure().kind, TransferWorker::Failure::NoValidAnswer);
    EXPECT_EQ(worker.LastFailure().attempts, 1);

    // A successful command clears the failure and the error flag left by the one before it.
    worker.startCommand(
        11, [] { return true; }, TransferWorker::OnFailure::Finish);
    runToIdle();
    EXPECT_FALSE(worker.LastOperationFailed());
    EXPECT_FALSE(worker.ErrorLastCommand());
    EXPECT_EQ(worker.LastFailure().kind, TransferWorker::Failure::None);
}

}  // namespace
}  // namespace weaver::boot
