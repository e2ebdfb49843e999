/*
 * Drives the serial worker through whole operations against a simulated device and checks both the
 * lines sent and the memory or file that results. Each test sets worker.filename where a file is
 * involved, starts an operation that hands back a status while the work goes on elsewhere, and
 * waits in becameIdle or blocca_operazioni before it looks at the results. write_CRC_FW has to
 * follow write_mem_prg, because its record describes the image written before it. The
 * device.dropAnswer hook sees a command before its answer goes out, which lets tests lose answers,
 * hold the worker busy or stop it at a chosen block.
 */
#include "usb_updater/serial_boot_worker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "common/firmware_record.h"
#include "tests/usb_updater/worker_fixture.h"

namespace weaver::usb {
namespace {

using testing::becameIdle;
using testing::WorkerFixture;
using weaver::testing::readFile;
using weaver::testing::writeFile;

// Byte i is (i * 7 + 3) mod 256, so the image starts 3, 10, 17. The pattern repeats after 256
// bytes, so neighbouring 128-byte blocks differ and a swapped or repeated neighbour shows up in
// the memory comparison.
std::string imageOf(std::size_t size) {
    std::string image(size, '\0');
    for (std::size_t i = 0; i < size; ++i) image[i] = static_cast<char>((i * 7 + 3) & 0xFF);
    return image;
}

// The cast keeps a byte such as 0xFF at 255; where char is signed it would otherwise count as -1.
// The result is a plain 32-bit sum of bytes, the value expected in the record's last field.
std::uint32_t sumOf(const std::string& bytes) {
    std::uint32_t sum = 0;
    for (char c : bytes) sum += static_cast<std::uint8_t>(c);
    return sum;
}

// The range is not checked: address + size must stay within memory. The result is a copy, so later
// device writes do not change it.
std::string memoryAt(const std::vector<std::uint8_t>& memory, std::uint32_t address,
                     std::size_t size) {
    return {memory.begin() + address, memory.begin() + address + size};
}

using TarmSer = WorkerFixture;

// Blocks run while their address does not exceed start + size: a file of an exact multiple of
// 128 bytes gets one more block of zeros, and the record covers the file's bytes only.
TEST_F(TarmSer, WritesAFirmwareInBlocksAndItsRecord) {
    // A header is memory type (2 digits), address (6), command code (2) and byte count (4), all in
    // hex: 00 008080 02 0080 writes 128 bytes at 0x8080. With 256 bytes the end is 0x8100, which
    // the third block's address does not exceed; with 300 it is 0x812C, and 0x8180 would exceed
    // it.
    struct Case {
        std::size_t size;
        std::vector<std::string> blockHeaders;
    } cases[] = {
        {300, {"00008000020080", "00008080020080", "00008100020080"}},
        {256, {"00008000020080", "00008080020080", "00008100020080"}},
        {1, {"00008000020080"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        device.commands.clear();
        // The cases share one device. Filling with 0xFF wipes the case before and makes untouched
        // bytes differ from the zeros that pad the last block.
        std::fill(device.programMemory.begin(), device.programMemory.end(), 0xFF);
        const std::string image = imageOf(c.size);
        writeFile(folder / "raz40510.ova", image);
        worker.filename = (folder / "raz40510.ova").string();
        // Starts at a value no file can have, so the check below proves that the call itself set
        // the size.
        int size = -1;
        ASSERT_EQ(worker.write_mem_prg(0, size), Tarm_SER::kStarted);
        EXPECT_EQ(size, static_cast<int>(c.size));
        ASSERT_TRUE(becameIdle(worker));
        EXPECT_FALSE(worker.LastOperationFailed());
        EXPECT_EQ(worker.nciclo(), static_cast<int>(c.blockHeaders.size()));

        ASSERT_EQ(device.commands.size(), c.blockHeaders.size());
        for (std::size_t i = 0; i < c.blockHeaders.size(); ++i) {
            EXPECT_EQ(device.commands[i].substr(0, 14), c.blockHeaders[i]);
            // link.written keeps growing over the cases while device.commands is cleared, hence
            // the index counted from the end. A block line is 14 header characters, 256 data
            // digits, 2 checksum digits and a carriage return: 273.
            EXPECT_EQ(link.written[link.written.size() - c.blockHeaders.size() + i].size(), 273u);
        }
        const std::size_t written = 128 * c.blockHeaders.size();
        EXPECT_EQ(memoryAt(device.programMemory, 0x8000, written),
                  image + std::string(written - c.size, '\0'));
        // The first byte after the last block must still hold the fill value. For 300 bytes that
        // is 0x8180, since three blocks cover 384 bytes.
        EXPECT_EQ(device.programMemory[0x8000 + written], 0xFF);

        ASSERT_EQ(worker.write_CRC_FW(), Tarm_SER::kStarted);
        ASSERT_TRUE(becameIdle(worker));
        EXPECT_FALSE(worker.LastOperationFailed());
        ASSERT_EQ(device.commandsWithCode("0B").size(), 1u);
        EXPECT_EQ(device.commandsWithCode("0B")[0].substr(0, 14), "000781000B000C");
        const std::string record = memoryAt(device.programMemory, 0x078100, 12);
        // The record is three little-endian 32-bit words: start address, end address (exclusive)
        // and byte sum. For 300 bytes the end is 0x812C, without the padding.
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(record.data());
        EXPECT_EQ(readLittleEndian32(bytes), 0x00008000u);
        EXPECT_EQ(readLittleEndian32(bytes + 4), 0x00008000u + c.size);
        EXPECT_EQ(readLittleEndian32(bytes + 8), sumOf(image));
    }
}

TEST_F(TarmSer, ResendsAnUnansweredBlockWithoutReadingTheFileAgain) {
    const std::string image = imageOf(300);
    writeFile(folder / "raz40510.ova", image);
    int dropped = 0;
    device.dropAnswer = [&](const std::string& command) {
        // The && stops before dropped++ for other blocks, so the counter moves for this block
        // alone: two answers are lost and the third attempt gets through. That gives 1 + 3 + 1 = 5
        // commands.
        return command.starts_with("00008080") && dropped++ < 2;
    };
    worker.filename = (folder / "raz40510.ova").string();
    int size = 0;
    ASSERT_EQ(worker.write_mem_prg(0, size), Tarm_SER::kStarted);
    ASSERT_TRUE(becameIdle(worker));

    EXPECT_FALSE(worker.LastOperationFailed());
    // The flag stays set although the last block was answered at once: it tells that some attempt
    // failed, while LastOperationFailed tells whether the operation as a whole did.
    EXPECT_TRUE(worker.ErrorLastCommand());
    ASSERT_EQ(device.commands.size(), 5u);
    EXPECT_EQ(device.commands[1], device.commands[2]);
    EXPECT_EQ(device.commands[2], device.commands[3]);
    EXPECT_EQ(memoryAt(device.programMemory, 0x8000, 300), image);
    // The block went out three times but its bytes are summed once. Adding to the sum on each
    // attempt would make the record disagree with the memory.
    EXPECT_EQ(worker.CRC_FW().sum, sumOf(image));
    EXPECT_EQ(worker.CRC_FW().stop, 0x812Cu);
}

TEST_F(TarmSer, GivesUpABlockOrRecordAfterItsAttempts) {
    writeFile(folder / "image.bin", imageOf(300));
    device.dropAnswer = [](const std::string&) { return true; };

    worker.filename = (folder / "image.bin").string();
    int size = 0;
    ASSERT_EQ(worker.write_mem_prg(1, size), Tarm_SER::kStarted);
    ASSERT_TRUE(becameIdle(worker));
    EXPECT_TRUE(worker.LastOperationFailed());
    // The attempts all go to the first block. Once they are used up the operation ends, and no
    // later block is tried.
    EXPECT_EQ(device.commands.size(), std::size_t{Tarm_SER::kMaxAttemptsPerCommand});
    EXPECT_EQ(worker.nciclo(), 0);
    // each attempt waits out its acknowledgement, and no longer
    EXPECT_LE(clock.totalSlept(), std::uint64_t{Tarm_SER::kMaxAttemptsPerCommand} * 11'000);

    device.commands.clear();
    // A failed write does not keep the record from being started, so a caller that must not record
    // a partial image has to check LastOperationFailed first.
    ASSERT_EQ(worker.write_CRC_FW(), Tarm_SER::kStarted);
    ASSERT_TRUE(becameIdle(worker));
    EXPECT_TRUE(worker.LastOperationFailed());
    EXPECT_EQ(device.commands.size(), std::size_t{Tarm_SER::kMaxAttemptsPerCommand});

    device.commands.clear();
    worker.filename = (folder / "back.b79").string();
    ASSERT_EQ(worker.read_mem_prg(1, 300), Tarm_SER::kStarted);
    ASSERT_TRUE(becameIdle(worker));
    EXPECT_TRUE(worker.LastOperationFailed());
    EXPECT_EQ(device.commands.size(), std::size_t{Tarm_SER::kMaxAttemptsPerCommand});
    EXPECT_EQ(readFile(folder / "back.b79"), "");
}

TEST_F(TarmSer, ReadsWholeBlocksIntoAFileAndRetriesARefusedAnswer) {
    const std::string image = imageOf(300);
    std::copy(image.begin(), image.end(), device.programMemory.begin() + 0x068000);
    int refused = 0;
    // the first answer to the second block is lost on the line
    device.dropAnswer = [&](const std::string& command) {
        // Only the comparison with 0 is true, so the first answer is lost and the repeated read
        // succeeds. The address must therefore appear twice in the command list below.
        return command.starts_with("00068080") && refused++ == 0;
    };
    worker.filename = (folder / "back.b79").string();
    ASSERT_EQ(worker.read_mem_prg(1, 300), Tarm_SER::kStarted);
    ASSERT_TRUE(becameIdle(worker));

    EXPECT_FALSE(worker.LastOperationFailed());
    EXPECT_EQ(device.commands, (std::vector<std::string>{"00068000030080", "00068080030080",
                                                         "00068080030080", "00068100030080"}));
    // 300 bytes take three blocks, and the file keeps all 384 bytes read: the end is not cut to
    // the requested size.
    EXPECT_EQ(readFile(folder / "back.b79"), memoryAt(device.programMemory, 0x068000, 384));
}

TEST_F(TarmSer, ReadsTheProtectionCodeMostSignificantByteFirst) {
    // The code lies at 0x078000 and is fetched with an ordinary 128-byte block read, although it
    // fills just four bytes.
    device.setProtectionCode(0x00040510);
    ASSERT_EQ(worker.read_protection(), Tarm_SER::kStarted);
    ASSERT_TRUE(becameIdle(worker));
    EXPECT_EQ(worker.Protection(), 0x00040510u);
    EXPECT_FALSE(worker.ErrorLastCommand());
    EXPECT_EQ(device.commands, std::vector<std::string>{"00078000030080"});

    device.dropAnswer = [](const std::string&) { return true; };
    ASSERT_EQ(worker.read_protection(), Tarm_SER::kStarted);
    ASSERT_TRUE(becameIdle(worker));
    // A failed read must not leave the code of the earlier successful read in place, or a caller
    // could accept a device that never answered.
    EXPECT_EQ(worker.Protection(), 0u);
    EXPECT_TRUE(worker.ErrorLastCommand());
    EXPECT_EQ(device.commands.size(), 2u);  // read once, not repeated
}

TEST_F(TarmSer, SendsResetAndEraseAsHeaderOnlyCommands) {
    ASSERT_EQ(worker.del_mem_ext(), Tarm_SER::kStarted);
    ASSERT_TRUE(becameIdle(worker));
    EXPECT_FALSE(worker.LastOperationFailed());
    ASSERT_EQ(worker.reset_scheda(), Tarm_SER::kStarted);
    ASSERT_TRUE(becameIdle(worker));
    // Without data there is no checksum either: 14 header characters and the carriage return.
    // link.written holds the line end, which device.commands leaves out.
    EXPECT_EQ(link.written, (std::vector<std::string>{"01000000040000\r", "00000000410000\r"}));
    EXPECT_EQ(device.resets, 1);
}

TEST_F(TarmSer, RefusesToStartWhenBusyOrWhenTheFileIsUnusable) {
    int size = 0;
    worker.filename = (folder / "missing.bin").string();
    EXPECT_EQ(worker.write_mem_prg(0, size), Tarm_SER::kFileError);
    worker.filename = (folder / "no-folder" / "back.b79").string();
    EXPECT_EQ(worker.read_mem_prg(0, 300), Tarm_SER::kFileError);
    // section 1 ends where the protection code lies: 64 KiB would overwrite it
    writeFile(folder / "big.bin", std::string(0x10000, 'x'));
    worker.filename = (folder / "big.bin").string();
    EXPECT_EQ(worker.write_mem_prg(1, size), Tarm_SER::kDoesNotFit);
    // One byte less fits: the end is 0x068000 + 0xFFFF = 0x077FFF, so the last block starts at
    // 0x077F80 and stops just short of 0x078000.
    writeFile(folder / "fits.bin", std::string(0x10000 - 1, 'x'));
    worker.filename = (folder / "fits.bin").string();
    EXPECT_TRUE(link.written.empty());

    // Busy: the device holds the first write's answer back until the test has tried the rest.
    std::atomic<bool> answerHeld{true};
    // Atomic because the hook runs on the worker's side while the test thread goes on and waits
    // for it.
    std::atomic<bool> writeSeen{false};
    device.dropAnswer = [&](const std::string&) {
        writeSeen = true;
        while (answerHeld) std::this_thread::yield();
        return false;
    };
    ASSERT_EQ(worker.write_mem_prg(1, size), Tarm_SER::kStarted);
    while (!writeSeen) std::this_thread::yield();
    EXPECT_EQ(worker.read_protection(), Tarm_SER::kBusy);
    EXPECT_EQ(worker.write_CRC_FW(), Tarm_SER::kBusy);
    EXPECT_EQ(worker.reset_scheda(), Tarm_SER::kBusy);
    EXPECT_EQ(worker.del_mem_ext(), Tarm_SER::kBusy);
    EXPECT_EQ(worker.read_mem_prg(0, 10), Tarm_SER::kBusy);
    // The answer must be released before blocca_operazioni, which waits for the worker to idle; in
    // the other order both would wait for ever.
    answerHeld = false;
    worker.blocca_operazioni();
    EXPECT_EQ(worker.stato(), Tarm_SER::kIdle);
    EXPECT_TRUE(worker.LastOperationFailed());
}

// A stop lets the command on the line end; then the worker closes the file and idles.
TEST_F(TarmSer, StopsBetweenCommandsWhenTold) {
    writeFile(folder / "image.bin", imageOf(0x8000));
    int blocks = 0;
    device.dropAnswer = [&](const std::string&) {
        // requestStop returns without waiting, so the hook may call it. blocca_operazioni here
        // would wait for the very worker that is running the hook.
        if (++blocks == 3) worker.requestStop();  // while the third block is on the line
        return false;
    };
    worker.filename = (folder / "image.bin").string();
    int size = 0;
    ASSERT_EQ(worker.write_mem_prg(1, size), Tarm_SER::kStarted);
    ASSERT_TRUE(becameIdle(worker));
    EXPECT_TRUE(worker.LastOperationFailed());
    ASSERT_EQ(device.commands.size(), 3u);
    EXPECT_EQ(link.written[2].substr(0, 14), "00068100020080");
    EXPECT_EQ(link.written[2].size(), 273u);

    // blocca_operazioni returns only once the worker is idle again
    std::atomic<bool> onLine{false};
    std::atomic<bool> stopping{false};
    device.dropAnswer = [&](const std::string& command) {
        if (command.starts_with("00068100")) {
            onLine = true;
            while (!stopping) std::this_thread::yield();
        }
        return false;
    };
    device.commands.clear();
    ASSERT_EQ(worker.write_mem_prg(1, size), Tarm_SER::kStarted);
    while (!onLine) std::this_thread::yield();
    // Released before the blocking call for the same reason as above. The worker may send some
    // more blocks before the stop reaches it, so the count below is checked against a bound and
    // not an exact number.
    stopping = true;
    worker.blocca_operazioni();
    EXPECT_EQ(worker.stato(), Tarm_SER::kIdle);
    EXPECT_TRUE(worker.LastOperationFailed());
    EXPECT_LT(device.commands.size(), 0x8000u / 128);

    device.dropAnswer = nullptr;
    device.commands.clear();
    // A stop ends with the operation it hit: the next one starts and runs as usual.
    ASSERT_EQ(worker.read_protection(), Tarm_SER::kStarted);
    ASSERT_TRUE(becameIdle(worker));
    EXPECT_EQ(device.commands, std::vector<std::string>{"00078000030080"});
}

}  // namespace
}  // namespace weaver::usb
