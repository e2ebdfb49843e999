/*
 * Drives TUSB_CAN directly against a simulated adapter and device. Starting an operation only
 * accepts or refuses it; the traffic happens in later calls of runPass, until busy() turns false
 * and the result flags can be read. Most tests make those passes on their own thread, while the
 * last one lets the worker's thread do it. The search for the device and the jump to the
 * application are different: they finish within the call. Expected values are checked in the
 * command texts, in device memory and on the fake clock.
 */
#include "can_updater/can_boot_worker.h"

#include <gtest/gtest.h>

#include <numeric>

#include "tests/can_updater/fake_can_device.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_serial_link.h"
#include "tests/support/temp_dir.h"

namespace weaver::can {
namespace {

using weaver::testing::FakeCanDevice;
using weaver::testing::FakeClock;
using weaver::testing::FakeSerialLink;
using weaver::testing::TempDir;

class WorkerTest : public ::testing::Test {
protected:
    // Each test starts with an open port and an idle worker. The port name must be there before
    // init_USB uses it.
    WorkerTest() {
        worker.Com_Port = "ttyUSB0";
        worker.init_USB();
    }

    // A device already in its boot loader with the adapter at the boot loader's rate.
    void deviceInBoot() {
        device.inBoot = true;
        // This is the rate that Search_Slave would set with BAUDRATE_CAN=000F4240; tests that skip
        // the search have to put it in place themselves.
        device.adapterBitRate = 1000000;
    }

    // Runs the worker's passes on this thread until it is idle again.
    void runToIdle() {
        // The limit turns an endless operation into a failure. A fatal assertion leaves only this
        // helper, so the calling test goes on with its next statement.
        for (int pass = 0; worker.busy(); ++pass) {
            ASSERT_LT(pass, 100000) << "the worker never became idle";
            worker.runPass();
        }
    }

    std::string image(std::size_t size) {
        std::string bytes(size, '\0');
        // The step 13 is odd, so no value repeats within 256 bytes and a misplaced block shows up.
        // The pattern starts at 0x80 to include bytes that are negative where char is signed.
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(0x80 + i * 13);
        return bytes;
    }

    // The cast matters where char is signed: byte 0x80 would otherwise add -128 and not 128, and
    // the sum would not match the device's record.
    std::uint32_t byteSum(const std::string& bytes) {
        return std::accumulate(bytes.begin(), bytes.end(), 0u, [](std::uint32_t sum, char c) {
            return sum + static_cast<std::uint8_t>(c);
        });
    }

    // Characters 8 and 9 of a command text are its code: 02 for a block write, 03 for a read, 0B
    // for the firmware record. The order of sending is kept.
    std::vector<std::string> commandsWithCode(const char* code) {
        std::vector<std::string> found;
        for (const auto& command : device.commands) {
            if (command.substr(8, 2) == code) found.push_back(command);
        }
        return found;
    }

    // The worker and the device refer to the link, and the worker to the clock, so these two must
    // be built first and destroyed last.
    FakeSerialLink link;
    FakeClock clock;
    FakeCanDevice device{link};
    TUSB_CAN worker{link, clock};
    TempDir folder;
};

TEST_F(WorkerTest, OpensThePortAtTheAdapterRate) {
    EXPECT_EQ(worker.res_connessione, 1);
    ASSERT_EQ(link.openedPorts.size(), 1u);
    EXPECT_EQ(link.openedPorts[0], "ttyUSB0");
    EXPECT_EQ(link.settings().baudRate, 3000000u);
    EXPECT_EQ(link.settings().writeTimeoutMs, 2000u);
    // Only the fixture's constructor has used the clock so far, so these 200 ms belong to opening
    // the port.
    EXPECT_GE(clock.totalSlept(), 200u);
}

TEST_F(WorkerTest, APortThatCannotBeOpenedIsReportedAndNothingIsSent) {
    // The fixture's own link is already open, so the refusal needs a second link and a second
    // worker.
    FakeSerialLink refusing;
    refusing.refuseOpen = true;
    TUSB_CAN other(refusing, clock);
    other.Com_Port = "ttyUSB9";
    other.init_USB();
    EXPECT_EQ(other.res_connessione, 0);
    EXPECT_EQ(other.Search_Slave(8), -1);
    other.GO_TO_APP();
    EXPECT_TRUE(refusing.written.empty());
}

TEST_F(WorkerTest, HundredByteImageIsTwoBlocksAndItsRecord) {
    const std::string bytes = image(100);
    weaver::testing::writeFile(folder / "raz40510.ova", bytes);
    deviceInBoot();
    worker.filename = (folder / "raz40510.ova").string();
    int size = 0;
    // The first argument selects the area, 0 for the firmware at 0x8000. The size comes back as
    // the file's true length, not the padded one.
    ASSERT_EQ(worker.write_mem_prg(0, size), TUSB_CAN::kStarted);
    EXPECT_EQ(size, 100);
    runToIdle();
    EXPECT_FALSE(worker.fOperationFailed());

    const auto writes = commandsWithCode("02");
    // 100 bytes make one full block and one with 36 bytes; the remaining 28, from 0x8064 to
    // 0x807F, go out as zeros because each block is sent whole.
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].substr(0, 14), "00008000020040");
    EXPECT_EQ(writes[1].substr(0, 14), "00008040020040");
    EXPECT_EQ(std::string(device.memory.begin() + 0x8000, device.memory.begin() + 0x8064), bytes);
    EXPECT_EQ(
        std::vector<std::uint8_t>(device.memory.begin() + 0x8064, device.memory.begin() + 0x8080),
        std::vector<std::uint8_t>(28, 0));

    // Area 2 is the firmware record at 0x078100, written with its own code 0B. Its contents come
    // from the write just finished, so the call has to follow it. The twelve bytes are three
    // little-endian words: start address, end address (0x8000 + 100 = 0x8064) and the sum of the
    // file's bytes.
    ASSERT_EQ(worker.Write_Internal_Data(12, 0, 2), TUSB_CAN::kStarted);
    runToIdle();
    EXPECT_FALSE(worker.fErrorLastCommand());
    EXPECT_TRUE(worker.fReceiveAnswer);
    EXPECT_EQ(commandsWithCode("0B").at(0).substr(0, 14), "000781000B000C");
    EXPECT_EQ(device.get32LittleEndian(0x078100), 0x00008000u);
    EXPECT_EQ(device.get32LittleEndian(0x078104), 0x00008064u);
    EXPECT_EQ(device.get32LittleEndian(0x078108), byteSum(bytes));
}

TEST_F(WorkerTest, ImageOfWholeBlocksGetsOneMoreBlockOfZeros) {
    const std::string bytes = image(128);
    weaver::testing::writeFile(folder / "image.bin", bytes);
    deviceInBoot();
    worker.filename = (folder / "image.bin").string();
    int size = 0;
    ASSERT_EQ(worker.write_mem_prg(0, size), TUSB_CAN::kStarted);
    runToIdle();
    const auto writes = commandsWithCode("02");
    ASSERT_EQ(writes.size(), 3u);
    // After the 14 header characters come 128 zeros for the data and two more for the check, since
    // the XOR of zeros is 00.
    EXPECT_EQ(writes[2], "00008080020040" + std::string(130, '0'));
    ASSERT_EQ(worker.Write_Internal_Data(12, 0, 2), TUSB_CAN::kStarted);
    runToIdle();
    // The extra block counts no more than padding does: 0x8000 + 128 = 0x8080.
    EXPECT_EQ(device.get32LittleEndian(0x078104), 0x00008080u);
    EXPECT_EQ(device.get32LittleEndian(0x078108), byteSum(bytes));
}

TEST_F(WorkerTest, ReadBackOfAHundredBytesGivesWholeBlocks) {
    for (std::size_t i = 0; i < 256; ++i)
        device.memory[0x068000 + i] = static_cast<std::uint8_t>(i);
    deviceInBoot();
    // Mixes reports of another identifier into the read answers; the file must come out without a
    // trace of them.
    device.foreignReportInReads = true;
    worker.filename = (folder / "back.b79").string();
    ASSERT_EQ(worker.read_mem_prg(1, 100), TUSB_CAN::kStarted);
    runToIdle();
    EXPECT_FALSE(worker.fOperationFailed());
    const std::string back = weaver::testing::readFile(folder / "back.b79");
    // 100 bytes are rounded up to two blocks, so the file is longer than asked for, and a
    // comparison must use only the length of the original.
    ASSERT_EQ(back.size(), 128u);
    for (std::size_t i = 0; i < back.size(); ++i) {
        ASSERT_EQ(static_cast<std::uint8_t>(back[i]), i) << i;
    }
    EXPECT_EQ(commandsWithCode("03"),
              (std::vector<std::string>{"00068000030040", "00068040030040"}));
}

TEST_F(WorkerTest, AFailedBlockIsSentAgainUnchanged) {
    weaver::testing::writeFile(folder / "image.bin", image(40));
    deviceInBoot();
    // One block is sent three times: two refusals and the attempt that is accepted.
    device.refuseNextWrites = 2;
    worker.filename = (folder / "image.bin").string();
    int size = 0;
    ASSERT_EQ(worker.write_mem_prg(0, size), TUSB_CAN::kStarted);
    runToIdle();
    EXPECT_FALSE(worker.fOperationFailed());
    const auto writes = commandsWithCode("02");
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[0], writes[2]);
    ASSERT_EQ(worker.Write_Internal_Data(12, 0, 2), TUSB_CAN::kStarted);
    runToIdle();
    // Adding the bytes at each attempt would give three times the sum here.
    EXPECT_EQ(device.get32LittleEndian(0x078108), byteSum(image(40))) << "sum counted once";
}

TEST_F(WorkerTest, RepetitionsAreBoundedAndLeaveNoRecord) {
    weaver::testing::writeFile(folder / "image.bin", image(100));
    deviceInBoot();
    device.refuseNextWrites = 1000;
    worker.filename = (folder / "image.bin").string();
    int size = 0;
    ASSERT_EQ(worker.write_mem_prg(0, size), TUSB_CAN::kStarted);
    runToIdle();
    EXPECT_TRUE(worker.fOperationFailed());
    // The first attempt and its repetitions; the second block is never tried.
    EXPECT_EQ(commandsWithCode("02").size(), 1u + TUSB_CAN::kMaxBlockRepetitions);
    // The record would mark an incomplete image as present, so the worker refuses it after a
    // failed write and stays idle.
    EXPECT_EQ(worker.Write_Internal_Data(12, 0, 2), TUSB_CAN::kBadRequest);
    EXPECT_FALSE(worker.busy());
    EXPECT_TRUE(commandsWithCode("0B").empty());

    // A silent device: each attempt waits its bounded time and the read ends as failed too.
    device.silent = true;
    worker.filename = (folder / "back.b79").string();
    const std::uint64_t before = clock.now();
    ASSERT_EQ(worker.read_mem_prg(0, 64), TUSB_CAN::kStarted);
    runToIdle();
    EXPECT_TRUE(worker.fOperationFailed());
    // Time is taken from the fake clock. The bound allows less than 12000 for each attempt, so a
    // wait without an end would be noticed.
    EXPECT_LT(clock.now() - before, (1u + TUSB_CAN::kMaxBlockRepetitions) * 12000u);
}

TEST_F(WorkerTest, ACancelStopsTheWriteBetweenBlocks) {
    weaver::testing::writeFile(folder / "image.bin", image(640));
    deviceInBoot();
    worker.filename = (folder / "image.bin").string();
    int size = 0;
    ASSERT_EQ(worker.write_mem_prg(0, size), TUSB_CAN::kStarted);
    // Each pass sends one block, so three of the image's blocks are out when the stop is
    // requested.
    for (int block = 0; block < 3; ++block) worker.runPass();
    // This only leaves a request; the operation ends in the passes that follow, and it ends as
    // failed.
    worker.requestStop();
    runToIdle();
    EXPECT_TRUE(worker.fOperationFailed());
    EXPECT_EQ(commandsWithCode("02").size(), 3u) << "no block after the cancel";
    EXPECT_EQ(worker.Write_Internal_Data(12, 0, 2), TUSB_CAN::kBadRequest)
        << "no record for a cancelled image";

    worker.blocca_operazioni();  // idle already: nothing to stop
    EXPECT_FALSE(worker.busy());
    worker.filename = (folder / "back.b79").string();
    // The earlier stop request must not carry over into a new operation.
    ASSERT_EQ(worker.read_mem_prg(0, 64), TUSB_CAN::kStarted) << "the next operation starts";
    // Unlike requestStop, this returns with the worker already idle. No pass was run for the read,
    // so no read command went out.
    worker.blocca_operazioni();
    EXPECT_FALSE(worker.busy());
    EXPECT_TRUE(worker.fOperationFailed());
    EXPECT_TRUE(commandsWithCode("03").empty());
}

TEST_F(WorkerTest, StartsAreRefusedWhileBusyOrWithoutAFile) {
    deviceInBoot();
    int size = 0;
    worker.filename = (folder / "missing.ova").string();
    EXPECT_EQ(worker.write_mem_prg(0, size), TUSB_CAN::kFileError);
    // The file for a read-back is opened at the start, so a missing folder is found before the
    // device is asked for anything.
    worker.filename = (folder / "no-such-folder" / "back.b79").string();
    EXPECT_EQ(worker.read_mem_prg(0, 64), TUSB_CAN::kFileError);
    EXPECT_TRUE(link.written.empty()) << "nothing is sent for a file that cannot be opened";

    // No pass follows, so the read stays pending. That keeps the worker busy for the refusals
    // below, and the link stays empty because starting sends nothing by itself.
    ASSERT_EQ(worker.read_protection(), TUSB_CAN::kStarted);
    EXPECT_EQ(worker.Read_Project(), TUSB_CAN::kBusy);
    EXPECT_EQ(worker.Write_Internal_Data(4, 0, 0), TUSB_CAN::kBusy);
    EXPECT_EQ(worker.Search_Slave(8), -1);
    EXPECT_TRUE(link.written.empty());
}

TEST_F(WorkerTest, ProtectionIsReadMostSignificantByteFirst) {
    deviceInBoot();
    device.memory[0x078000] = 0x00;
    device.memory[0x078001] = 0x04;
    device.memory[0x078002] = 0x05;
    device.memory[0x078003] = 0x10;
    // The command asks for 16 bytes, but only the first four form the code.
    ASSERT_EQ(worker.read_protection(), TUSB_CAN::kStarted);
    runToIdle();
    EXPECT_TRUE(worker.fReceiveAnswer);
    EXPECT_FALSE(worker.fErrorLastCommand());
    EXPECT_EQ(worker.Protection, 0x00040510u);
    EXPECT_EQ(commandsWithCode("03").at(0), "00078000030010");

    device.silent = true;
    ASSERT_EQ(worker.read_protection(), TUSB_CAN::kStarted);
    runToIdle();
    EXPECT_TRUE(worker.fErrorLastCommand());
    // One command from each of the two calls. Block reads are repeated after a failure, this one
    // is not.
    EXPECT_EQ(commandsWithCode("03").size(), 2u) << "a failed single read is not repeated";
}

TEST_F(WorkerTest, ProjectRecordIsWrittenAndReadInTheProjectArea) {
    deviceInBoot();
    // The rest of the buffer is FF, so sending more than the requested 16 bytes would show in the
    // command text.
    worker.Write_Data.fill(0xFF);
    // The words are little-endian: 90 D0 03 00 is 0x0003D090, which is 250000. The XOR runs 90,
    // 40, 43, 0B, E3, E2 and ends at B7 with the 55.
    const std::uint8_t record[16] = {0x90, 0xD0, 0x03, 0, 0x48, 0xE8, 0x01, 0,
                                     0x55, 0,    0,    0, 0,    0,    0,    0};
    std::copy(std::begin(record), std::end(record), worker.Write_Data.begin());
    // Area 1 is the project area. Its record goes out as an ordinary write with code 02, not as
    // 0B.
    ASSERT_EQ(worker.Write_Internal_Data(16, 0, 1), TUSB_CAN::kStarted);
    runToIdle();
    EXPECT_FALSE(worker.fErrorLastCommand());
    // 250000, 125000, board 0x55, zeros; the XOR of the sixteen bytes is B7.
    EXPECT_EQ(commandsWithCode("02").at(0),
              "00068000020010"
              "90D0030048E801005500000000000000"
              "B7");
    ASSERT_EQ(worker.Read_Project(), TUSB_CAN::kStarted);
    runToIdle();
    EXPECT_TRUE(std::equal(std::begin(record), std::end(record), worker.Read_Dati.begin()));
    // A write holds at most 64 bytes, and area 7 does not exist; both are refused before anything
    // starts.
    EXPECT_EQ(worker.Write_Internal_Data(65, 0, 1), TUSB_CAN::kBadRequest);
    EXPECT_EQ(worker.Write_Internal_Data(4, 0, 7), TUSB_CAN::kBadRequest);
}

TEST_F(WorkerTest, SearchAtIndexOneSendsTheRequestAtFiveKilobits) {
    const std::uint64_t before = clock.totalSlept();
    device.applicationBitRate = 5000;
    ASSERT_EQ(worker.Search_Slave(1), 1);
    EXPECT_STREQ(bitRateText(1), "5 Kbit/s");
    ASSERT_GE(device.lines.size(), 6u);
    EXPECT_EQ(device.lines[0], "DISABLE BIN MODE");
    // 0x1388 is 5000, the rate of index 1, set before the enter-boot request goes out.
    EXPECT_EQ(device.lines[2], "BAUDRATE_CAN=00001388");
    EXPECT_EQ(device.enterBootRates, std::vector<std::uint32_t>{5000});
    // After the six set-up lines: the preambles and the request at the device's application rate,
    // then the switch to 1000000, where the boot loader answers.
    const std::vector<std::string> tail(device.lines.begin() + 6, device.lines.begin() + 11);
    EXPECT_EQ(tail, (std::vector<std::string>{
                        "SEND_PACKET=2FFFFFFF000000000000000008",
                        "SEND_PACKET=2FFFFFFF000000000000000008",
                        "SEND_PACKET=2FFFFFFF000000000000000008",
                        "SEND_PACKET=220559FF137B1E90919B5B9808",
                        "BAUDRATE_CAN=000F4240",
                    }));
    EXPECT_EQ(device.commands, std::vector<std::string>{"00000000500000"});
    // Six set-up lines, three preambles, the request and its pauses, the switch and the query.
    const std::uint64_t pauses = 6 * 10 + 3 * 10 + 10 + 1000 + 100 + 3000 + 3 * 10;
    EXPECT_GE(clock.totalSlept() - before, pauses);
    EXPECT_LT(clock.totalSlept() - before, pauses + 100);
}

TEST_F(WorkerTest, SearchOfAllRatesStartsAtTwentyKilobits) {
    device.applicationBitRate = 125000;
    // Index 0 tries one rate after another until the device answers, and the result is the index
    // of the rate that worked.
    EXPECT_EQ(worker.Search_Slave(0), 7);
    // 0x3D090 is 250000: the adapter is set up at index 0's own rate, although the requests then
    // begin at 20000.
    EXPECT_EQ(device.lines[2], "BAUDRATE_CAN=0003D090");
    EXPECT_EQ(device.enterBootRates,
              (std::vector<std::uint32_t>{20000, 50000, 62500, 100000, 125000}));
}

TEST_F(WorkerTest, NoDeviceOrABadIndexIsNotFound) {
    device.applicationBitRate = 500000;
    const std::uint64_t before = clock.totalSlept();
    EXPECT_EQ(worker.Search_Slave(8), -1);
    // 4300 covers the fixed pauses of one rate, 4230 by the sum in the five-kilobit test; the rest
    // limits the wait for an answer that never comes.
    EXPECT_LT(clock.totalSlept() - before, 4300u + 11100u);

    // Drops what the first search sent, so the final check speaks only for the two bad indexes.
    link.written.clear();
    EXPECT_EQ(worker.Search_Slave(12), -1);
    EXPECT_EQ(worker.Search_Slave(-1), -1);
    EXPECT_TRUE(link.written.empty());
}

TEST_F(WorkerTest, GoToApplicationSwitchesToTheBootRateFirst) {
    deviceInBoot();
    // The adapter is left at a rate the boot loader does not use, so the jump can only arrive if
    // the switch is sent before it.
    device.adapterBitRate = 250000;
    worker.GO_TO_APP();
    EXPECT_EQ(device.lines.front(), "BAUDRATE_CAN=000F4240");
    EXPECT_EQ(device.commands, std::vector<std::string>{"00000000410000"});
    EXPECT_FALSE(device.inBoot);
}

TEST_F(WorkerTest, WorkerThreadRunsOperationsAndStopsWhenFreed) {
    // The thread gets its own link, device and clock, so it shares nothing with the fixture's
    // worker. The device's memory is filled before Start, while no other thread can touch it.
    FakeSerialLink threadLink;
    FakeCanDevice threadDevice(threadLink);
    threadDevice.inBoot = true;
    threadDevice.adapterBitRate = 1000000;
    threadDevice.memory[0x078003] = 0x42;
    threadDevice.memory[0x078000] = threadDevice.memory[0x078001] = threadDevice.memory[0x078002] =
        0;
    FakeClock threadClock;
    auto threaded = std::make_unique<TUSB_CAN>(threadLink, threadClock);
    threaded->Com_Port = "ttyUSB1";
    // The port is opened on the worker's thread. The connection result stays negative until that
    // is decided, so the test waits for it before it starts an operation.
    threaded->Start();
    while (threaded->res_connessione.load() < 0) std::this_thread::yield();
    ASSERT_EQ(threaded->res_connessione.load(), 1);
    ASSERT_EQ(threaded->read_protection(), TUSB_CAN::kStarted);
    while (threaded->busy()) std::this_thread::yield();
    EXPECT_EQ(threaded->Protection, 0x42u);
    // Must end the thread's use of the link and close the port while both objects still exist.
    threaded->deinit_USB();
    EXPECT_FALSE(threadLink.isOpen());
}

}  // namespace
}  // namespace weaver::can
