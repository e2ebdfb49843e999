/*
 * Runs the real simulator program and talks to it through its pseudo-terminal, as an updater
 * would. Each test starts a DevsimProcess, opens the terminal by path or by link, exchanges bytes,
 * and compares the answers with the log lines and the memory file. Commands that get no answer are
 * followed through the log with waitForLine(), which also keeps the next step from running ahead
 * of the simulator. The tests close the port before they stop the process and check its exit
 * status.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "common/posix_serial_link.h"
#include "tests/devsim/devsim_process.h"
#include "tests/support/temp_dir.h"

namespace weaver::devsim {
namespace {

using testing::DevsimProcess;
using weaver::testing::readFile;
using weaver::testing::TempDir;

// 524288 bytes, the number the last test looks for in the error message.
constexpr std::size_t kMemorySize = 512 * 1024;

std::string hexByte(unsigned value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return {kDigits[value >> 4 & 0xF], kDigits[value & 0xF]};
}

// Writes `bytes` and collects what comes back until `expected` bytes are there (or 3 s passed).
std::string exchange(SerialLink& link, const std::string& bytes, std::size_t expected) {
    EXPECT_TRUE(link.write(bytes));
    std::string answer;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    // May return more than `expected`, because a read takes whatever has arrived, up to 1024
    // bytes. On a timeout the answer is simply shorter, and the caller's comparison fails.
    while (answer.size() < expected && std::chrono::steady_clock::now() < deadline) {
        std::uint8_t buffer[1024];
        const std::size_t received = link.read(buffer, sizeof buffer);
        // Zero bytes means nothing has come yet, so the loop pauses briefly instead of spinning.
        if (received == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        answer.append(reinterpret_cast<const char*>(buffer), received);
    }
    return answer;
}

SerialSettings usbPort() {
    return {};
}
SerialSettings adapterPort() {
    return {3000000};
}

// 00 008000 02 0080 + 128 bytes 00..7F + XOR 00 + CR, the first firmware block.
std::string firstFirmwareBlock() {
    // The XOR of 00 to 7F is 00 because every four consecutive values starting at a multiple of
    // four cancel out. The line is 14 + 256 + 2 + 1 = 273 characters.
    std::string line = "00008000020080";
    for (unsigned i = 0; i < 128; ++i) line += hexByte(i);
    return line + "00\r";
}

TEST(DevsimProgram, UsbBootLoaderWritesReadsAndRefusesThroughItsTerminal) {
    TempDir folder;
    const auto memory = folder / "memory.bin";
    // The "ports" directory does not exist yet; the simulator has to create it for the link.
    const auto link = folder / "ports" / "usb0";
    DevsimProcess devsim({"usb", "--memory", memory.string(), "--protection", "0x00040510",
                          "--link", link.string()});
    ASSERT_TRUE(devsim.terminalPath().starts_with("/dev/pts/")) << devsim.terminalPath();
    EXPECT_EQ(std::filesystem::read_symlink(link), devsim.terminalPath());

    PosixSerialLink port;
    ASSERT_TRUE(port.open(link.string(), usbPort())) << port.lastError();
    ASSERT_TRUE(port.write(std::string("GO_TO_BOOT\n\r")));  // logged on one line, the LF shown
    // CR alone ends a line on this port, so the LF becomes part of the text and the request no
    // longer matches.
    EXPECT_TRUE(devsim.waitForLine("application: ignored \"GO_TO_BOOT\\x0A\""));
    ASSERT_TRUE(port.write(std::string("GO_TO_BOOTO\r")));
    ASSERT_TRUE(devsim.waitForLine("restarting into the boot loader"));
    port.close();  // as the updater does while the device restarts
    // The link still leads to the same terminal after the restart, so the port can be opened again
    // under the same name.
    ASSERT_TRUE(port.open(link.string(), usbPort())) << port.lastError();

    // Length 0080 is 128 bytes: 256 digits and 2 for the XOR make 258, with no CR after them,
    // unlike the O.K. and ERROR answers.
    const std::string protection = exchange(port, "00078000030080\r", 258);
    EXPECT_EQ(protection,
              "00040510" + std::string(248, 'F') + "11");  // XOR 00^04^05^10^FF*124 = 11

    const std::string block = firstFirmwareBlock();
    ASSERT_EQ(block.size(), 273u);
    EXPECT_EQ(exchange(port, block, 5), "O.K.\r");
    // The file is read while the simulator is still running, so a write has to be in the file by
    // the time its O.K. arrives.
    std::string image = readFile(memory);
    ASSERT_EQ(image.size(), kMemorySize);
    for (unsigned i = 0; i < 128; ++i)
        ASSERT_EQ(static_cast<unsigned char>(image[0x008000 + i]), i);

    const std::string readBack = exchange(port, "00008000030080\r", 258);
    // Skips the 14 header characters and leaves off the CR.
    EXPECT_EQ(readBack, block.substr(14, 258));  // the same digits and the same XOR, nothing after

    std::string wrongXor = block;
    // The XOR covers the data bytes only, not the header. Changing the first byte from 00 to AA is
    // therefore what makes it wrong; moving the address to 008080 would not.
    wrongXor.replace(14, 2, "AA");  // data changed, XOR left as it was
    wrongXor.replace(2, 6, "008080");
    EXPECT_EQ(exchange(port, wrongXor, 6), "ERROR\r");
    // The block was aimed at bytes still unwritten, so data stored in spite of the ERROR would
    // show up among the FFs.
    EXPECT_EQ(readFile(memory).substr(0x008080, 128), std::string(128, '\xFF'));

    // Command 0B writes 000C = 12 bytes at 078100. Their XOR is 80^2C^81^E0^1F = D2.
    EXPECT_EQ(exchange(port,
                       "000781000B000C"
                       "008000002C810000E01F0000"
                       "D2"
                       "\r",
                       5),
              "O.K.\r");
    // The length is passed because the bytes contain zeros, at which a plain literal would end.
    EXPECT_EQ(readFile(memory).substr(0x078100, 12),
              std::string("\x00\x80\x00\x00\x2C\x81\x00\x00\xE0\x1F\x00\x00", 12));

    ASSERT_TRUE(port.write(std::string("00000000410000\r")));
    EXPECT_TRUE(devsim.waitForLine("back to the application"));
    // The same read that was answered earlier is now just an unknown line to the application.
    ASSERT_TRUE(port.write(std::string("00078000030080\r")));
    EXPECT_TRUE(devsim.waitForLine("application: ignored \"00078000030080\""));

    port.close();
    EXPECT_EQ(devsim.stop(), 0);
    // exists() on the path itself would follow the link and report a dangling one as missing;
    // symlink_status looks at the link.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link)));
}

TEST(DevsimProgram, CanAdapterCarriesTheIsInBootQueryReadsAndWrites) {
    TempDir folder;
    const auto memory = folder / "memory.bin";
    DevsimProcess devsim(
        {"can", "--memory", memory.string(), "--protection", "0x00040510", "--bitrate", "125000"});
    PosixSerialLink port;
    ASSERT_TRUE(port.open(devsim.terminalPath(), adapterPort())) << port.lastError();

    // 0001E848 is 125,000, the rate given with --bitrate, so the application hears the request.
    // 000F4240 is the boot loader's 1,000,000.
    const std::string setUp =
        "DISABLE BIN MODE\r\nDISABLE INFO MESSAGE\r\nBAUDRATE_CAN=0001E848\r\nENABLE CAN RXTX\r\n"
        "MAPPA29=01000000" +
        std::string(504, 'F') + "\r\nMAPPA11=" + std::string(512, '0') + "\r\n";
    const std::string preamble = "SEND_PACKET=2FFFFFFF000000000000000008\r\n";
    ASSERT_TRUE(port.write(setUp + preamble + preamble + preamble +
                           "SEND_PACKET=220559FF137B1E90919B5B9808\r\n" +
                           "BAUDRATE_CAN=000F4240\r\n"));
    // The set-up and the request produce no answer, so the log is the only sign that the restart
    // and the rate change are done before the query goes out.
    ASSERT_TRUE(devsim.waitForLine("restarting into the boot loader"));
    ASSERT_TRUE(devsim.waitForLine("BAUDRATE_CAN=000F4240"));

    const std::string query =
        "SEND_PACKET=22055000303030303030303008\r\n"
        "SEND_PACKET=22055008303030353030303008\r\n"
        "SEND_PACKET=220559FE303431303030303008\r\n";
    // Three lines of 40 characters each. The answer is two report lines of 30, and the second
    // begins right after the CR LF at position 28.
    ASSERT_EQ(query.size(), 120u);
    const std::string inBoot = exchange(port, query, 60);
    ASSERT_EQ(inBoot.size(), 60u) << inBoot;
    EXPECT_TRUE(inBoot.starts_with("PR=220559FF "));
    EXPECT_EQ(inBoot.substr(28, 14), "\r\nPR=220559FF ");
    EXPECT_TRUE(inBoot.ends_with("\r\n"));

    // Read 16 bytes at 0x078000: four frames; "00040510" travels as data field 3430303030313530.
    const std::string protection = exchange(port,
                                            "SEND_PACKET=22055000373030303030303808\r\n"
                                            "SEND_PACKET=22055008303033303030303108\r\n"
                                            "SEND_PACKET=220559FE303431303030303008\r\n",
                                            120);
    EXPECT_TRUE(protection.starts_with("PR=220559FF 3430303030313530\r\n")) << protection;
    EXPECT_EQ(protection.size(), 120u);

    // Write 4 bytes 01 02 03 04 at 0x068000: "00068000020004" "01020304" "04", 24 characters.
    const std::string ack = exchange(port,
                                     "SEND_PACKET=22055000363030303030303808\r\n"
                                     "SEND_PACKET=22055008303032303130343008\r\n"
                                     "SEND_PACKET=22055010333032303430343008\r\n"
                                     "SEND_PACKET=220559FE303432303030303008\r\n",
                                     30);
    EXPECT_TRUE(ack.starts_with("PR=220559FF 2E4B2E4F")) << ack;  // "O.K." first
    // The fifth byte still being FF shows that the write stopped after its four bytes.
    EXPECT_EQ(readFile(memory).substr(0x068000, 5), std::string("\x01\x02\x03\x04\xFF", 5));

    port.close();
    EXPECT_EQ(devsim.stop(), 0);
}

TEST(DevsimProgram, VanishingUsbDeviceClosesItsTerminalAndRemovesItsLink) {
    TempDir folder;
    const auto link = folder / "usb0";
    DevsimProcess devsim({"usb", "--in-boot", "--vanish-after", "1", "--link", link.string()});
    // Uses plain open() so that the hang-up can be seen directly in what read() returns. O_NOCTTY
    // keeps the terminal from becoming the test's controlling terminal.
    const int port = open(link.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(port, 0);
    const std::string block = firstFirmwareBlock();
    ASSERT_EQ(write(port, block.data(), block.size()), static_cast<ssize_t>(block.size()));
    char answer[16];
    pollfd waiting{port, POLLIN, 0};
    ASSERT_EQ(poll(&waiting, 1, 3000), 1);
    // Five bytes are "O.K." and CR: the one command allowed before vanishing is still carried out
    // and answered.
    EXPECT_EQ(read(port, answer, sizeof answer), 5);

    ASSERT_EQ(write(port, block.data(), block.size()), static_cast<ssize_t>(block.size()));
    ASSERT_TRUE(devsim.waitForLine("is gone"));
    // waitForLine() stops at the line it finds, so that line is the last one seen and the fault is
    // the one before it.
    EXPECT_TRUE(
        devsim.lines().end()[-2].starts_with("fault: the device vanished after 1 commands"));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link)));
    EXPECT_LE(read(port, answer, sizeof answer), 0);  // hung up: end of file or an error, no answer
    EXPECT_FALSE(std::filesystem::exists(devsim.terminalPath()));
    close(port);
    // Only the device is gone; the program stays up until it is told to stop.
    EXPECT_TRUE(devsim.running());
    EXPECT_EQ(devsim.stop(), 0);
}

TEST(DevsimProgram, DroppedAndNoisyAnswersAreLoggedAndKeepTheirOrder) {
    DevsimProcess devsim({"usb", "--in-boot", "--drop-every", "2", "--noise"});
    PosixSerialLink port;
    ASSERT_TRUE(port.open(devsim.terminalPath(), usbPort())) << port.lastError();
    // The length is given because the second byte is zero.
    const std::string noise("\xFF\x00#?~\r\n", 7);
    const std::string first = exchange(port, "00078000030080\r", 7 + 258);
    EXPECT_TRUE(first.starts_with(noise));
    EXPECT_EQ(first.size(), 7u + 258u);
    // The second answer is lost: what arrives after the third command is the third answer.
    const std::string third = exchange(port, "00078000030080\r00008000030080\r", 7 + 258);
    // The noise appears once, so the lost answer sent none either. 128 bytes of FF cancel in
    // pairs, which gives the XOR 00.
    EXPECT_EQ(third, noise + std::string(256, 'F') + "00");
    EXPECT_TRUE(devsim.waitForLine("fault: answer 2 left unsent"));
    port.close();
    EXPECT_EQ(devsim.stop(), 0);
}

TEST(DevsimProgram, RefusesABadCommandLineAndAMemoryFileOfTheWrongSize) {
    TempDir folder;
    std::string errors;
    // Status 2 stands for a command line that is refused, status 1 for a memory file that cannot
    // be used.
    EXPECT_EQ(testing::runDevsim({}, errors), 2);
    EXPECT_EQ(testing::runDevsim({"usb", "--bitrate", "250000"}, errors), 2);
    weaver::testing::writeFile(folder / "small.bin", "abc");
    // runDevsim() appends, so the text from the earlier runs has to go before the search below.
    errors.clear();
    EXPECT_EQ(testing::runDevsim({"usb", "--memory", (folder / "small.bin").string()}, errors), 1);
    EXPECT_NE(errors.find("524288"), std::string::npos) << errors;
    // A file of the wrong size is left as it was, neither extended nor overwritten.
    EXPECT_EQ(readFile(folder / "small.bin"), "abc");
}

}  // namespace
}  // namespace weaver::devsim
