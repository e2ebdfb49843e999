/*
 * Feeds the USB device model with chunks of text and checks the answer each call returns, the mode
 * it is in afterwards and the bytes left in memory. The fixture keeps both memories and the boot
 * loader for the whole test, while start() puts a new fault injector and device on top of them. A
 * second start() in the same test therefore still finds what the first device wrote. Injector and
 * device write their messages into one shared log.
 */
#include "devsim/usb_device_model.h"

#include <gtest/gtest.h>

#include <vector>

#include "devsim/boot_command.h"
#include "devsim/hex_digits.h"

namespace weaver::devsim {
namespace {

// 00 008000 02 0080, 128 data bytes 00..7F, their XOR (00), CR: 273 bytes.
std::string blockWrite(std::uint32_t address, std::uint8_t first = 0) {
    BootCommand command{0, address, kWriteMemory, 128, {}};
    // The cast wraps past FF: a first byte of F0 gives F0..FF and then 00..6F.
    for (int i = 0; i < 128; ++i) command.data.push_back(static_cast<std::uint8_t>(first + i));
    return commandText(command) + "\r";
}

// In the layout above: 00, address 078000, command 03, count 0080, then CR at once, as a read
// carries no data and no XOR.
const std::string kReadProtection = "00078000030080\r";
const std::string kEnterBoot = "GO_TO_BOOTO\r";

// XOR of the data digits of a read answer against its last two digits.
bool readAnswerChecks(const std::string& answer) {
    std::uint32_t check = 0;
    // Stops before the last pair, which is the check itself: of 258 digits, 128 pairs are summed.
    // The answer needs at least two characters, or the substr below throws.
    for (std::size_t i = 0; i + 2 < answer.size(); i += 2)
        check ^= *parseUpperHex(answer.substr(i, 2));
    return parseUpperHex(answer.substr(answer.size() - 2)) == check;
}

class UsbDevice : public ::testing::Test {
protected:
    // A read at 078000 then begins with the digits 00040510, which shows a test that the boot
    // loader answered.
    UsbDevice() { storeProtectionCode(program, 0x00040510); }

    UsbDeviceModel& start(FaultOptions options = {}, bool inBoot = false) {
        // The injector has to exist before the device, whose constructor takes it.
        faults.emplace(options, [this](const std::string& line) { log.push_back(line); });
        device.emplace(
            bootLoader, *faults, [this](const std::string& line) { log.push_back(line); }, inBoot);
        return *device;
    }

    DeviceMemory program{kProgramMemorySize};
    DeviceMemory external{kExternalMemorySize};
    // Declared after the two memories: members are built in this order and the constructor takes
    // both.
    BootLoader bootLoader{BootLink::Usb, program, external};
    std::optional<FaultInjector> faults;
    std::optional<UsbDeviceModel> device;
    std::vector<std::string> log;
};

TEST_F(UsbDevice, ApplicationAnswersNothingAndEntersBootOnlyOnGoToBootoWithCarriageReturn) {
    UsbDeviceModel& usb = start();
    // The LF line joins the next one: "GO_TO_BOOTO\nGO_TO_BOOTO " is not the command either.
    for (const std::string& almost : std::vector<std::string>{
             "GO_TO_BOOT\r", "go_to_booto\r", "GO_TO_BOOTO\n", "GO_TO_BOOTO \r", kReadProtection}) {
        // One device gets all the entries in turn. The last is a good boot loader command, which
        // the application must ignore, and its CR leaves no half line before the real command
        // below.
        EXPECT_EQ(usb.receive(almost), "");
        EXPECT_FALSE(usb.inBootLoader()) << almost;
    }
    // The device restarts: what came with the command is lost.
    EXPECT_EQ(usb.receive(kEnterBoot + kReadProtection), "");
    EXPECT_TRUE(usb.inBootLoader());
    EXPECT_EQ(usb.receive(kReadProtection).substr(0, 8), "00040510");
}

TEST_F(UsbDevice, AcknowledgesA273ByteWriteInAnyChunkingAndKeepsTheData) {
    UsbDeviceModel& usb = start({}, true);
    const std::string command = blockWrite(0x008000);
    // 14 header digits, 256 data digits, 2 XOR digits and the CR.
    ASSERT_EQ(command.size(), 273u);
    EXPECT_EQ(usb.receive(command), "O.K.\r");
    std::string answer;
    // Joining the answers of all 273 calls would reveal one given too early or twice.
    for (char byte : blockWrite(0x008080, 0x80)) answer += usb.receive(std::string(1, byte));
    EXPECT_EQ(answer, "O.K.\r");
    const std::vector<std::uint8_t> written = program.read(0x008000, 256);
    // The first block holds 00..7F and the second, 128 bytes further on, 80..FF, so each byte
    // equals its offset.
    for (int i = 0; i < 256; ++i) ASSERT_EQ(written[static_cast<std::size_t>(i)], i);
}

TEST_F(UsbDevice, ReadAnswerIs256DigitsAndTheirXorWithNothingAfter) {
    UsbDeviceModel& usb = start({}, true);
    usb.receive(blockWrite(0x068000, 0x31));
    const std::string answer = usb.receive("00068000030080\r");
    // 128 bytes make 256 digits, and the XOR adds 2; a CR at the end would make it 259.
    ASSERT_EQ(answer.size(), 258u);
    EXPECT_EQ(answer.substr(0, 8), "31323334");
    EXPECT_TRUE(readAnswerChecks(answer));
    EXPECT_EQ(answer.find_first_not_of("0123456789ABCDEF"), std::string::npos);
}

TEST_F(UsbDevice, RefusesMalformedLinesWithErrorAndChangesNothing) {
    UsbDeviceModel& usb = start({}, true);
    std::string wrongXor = blockWrite(0x008000, 1);
    // The CR is the last character, so this is the last XOR digit: the data 01..80 have the XOR
    // 80, which becomes 81.
    wrongXor[wrongXor.size() - 2] = wrongXor[wrongXor.size() - 2] == '0' ? '1' : '0';
    std::string lowerCase = blockWrite(0x008000, 0xA0);
    // Character 14 is the first data digit, right after the header. Its value stays the same, so
    // only the letter case can be the reason for the refusal.
    lowerCase[14] = 'a';
    const std::string refused[] = {
        wrongXor,
        lowerCase,
        blockWrite(0x008000).substr(0, 200) + "\r",         // fewer bytes than counted
        "\n" + blockWrite(0x008000),                        // the LF of a CR LF line end
        std::string(400, '0') + "\r",                       // beyond the 324-byte line
        "00008000020040" + std::string(128, '0') + "00\r",  // a 64-byte block
    };
    // The same device gets every line, so each refusal must also leave it ready for the next one.
    for (const std::string& line : refused) {
        EXPECT_EQ(usb.receive(line), "ERROR\r") << line.size();
    }
    // FF is what the block holds before any write.
    EXPECT_EQ(program.read(0x008000, 128), std::vector<std::uint8_t>(128, 0xFF));
}

TEST_F(UsbDevice, FirmwareRecordLandsAt078100AndResetReturnsToTheApplication) {
    UsbDeviceModel& usb = start({}, true);
    const std::vector<std::uint8_t> record = {0x00, 0x80, 0x00, 0x00, 0x2C, 0x81,
                                              0x00, 0x00, 0xAA, 0xBB, 0x00, 0x00};
    EXPECT_EQ(usb.receive(commandText({0, 0x078100, kWriteInternalData, 12, record}) + "\r"),
              "O.K.\r");
    EXPECT_EQ(program.read(0x078100, 12), record);
    // The read arrives in the same chunk as the reset, command 41, and gets no answer.
    EXPECT_EQ(usb.receive("00000000410000\r" + kReadProtection), "");
    EXPECT_FALSE(usb.inBootLoader());
    EXPECT_EQ(usb.receive(kReadProtection), "");
}

TEST_F(UsbDevice, ExternalMemoryIsErasedByCommand04) {
    UsbDeviceModel& usb = start({}, true);
    // The leading 1 selects the external memory. Zeros are written because an erased block reads
    // as FF, so the erase is sure to show.
    BootCommand zeros{1, 0x010000, kWriteMemory, 128, std::vector<std::uint8_t>(128, 0)};
    EXPECT_EQ(usb.receive(commandText(zeros) + "\r"), "O.K.\r");
    EXPECT_EQ(usb.receive("01010000030080\r").substr(0, 256), std::string(256, '0'));
    // The erase names address 000000, yet the block at 010000 must be cleared too.
    EXPECT_EQ(usb.receive("01000000040000\r"), "O.K.\r");
    EXPECT_EQ(usb.receive("01010000030080\r").substr(0, 256), std::string(256, 'F'));
}

TEST_F(UsbDevice, DroppedAnswersStillCarryOutTheirCommand) {
    UsbDeviceModel& usb = start({.dropEvery = 2}, true);
    EXPECT_EQ(usb.receive(blockWrite(0x008000)), "O.K.\r");
    EXPECT_EQ(usb.receive(blockWrite(0x008080, 0x80)), "");
    EXPECT_EQ(usb.receive(kReadProtection).size(), 258u);
    // 80 is the first byte of the second write, the one whose answer was dropped.
    EXPECT_EQ(program.read(0x008080, 1), std::vector<std::uint8_t>{0x80});
    EXPECT_EQ(std::count(log.begin(), log.end(), "fault: answer 2 left unsent"), 1);
}

TEST_F(UsbDevice, CorruptedAnswersNeverPassForGoodOnes) {
    UsbDeviceModel& usb = start({.corruptEvery = 1}, true);
    for (std::uint8_t first :
         {0x00, 0xA0, 0xF0}) {  // first digits 0, A, F: each turns into another digit
        // The answer to this write is corrupted as well and is ignored here; only the read is
        // checked.
        usb.receive(blockWrite(0x068000, first));
        const std::string answer = usb.receive("00068000030080\r");
        ASSERT_EQ(answer.size(), 258u);
        EXPECT_EQ(answer.find_first_not_of("0123456789ABCDEF"), std::string::npos);
        EXPECT_FALSE(readAnswerChecks(answer));
    }
    // The damage to a write's answer must fall within its first four characters.
    EXPECT_NE(usb.receive(blockWrite(0x008000)).substr(0, 4), "O.K.");
}

TEST_F(UsbDevice, NoiseComesBeforeEachAnswerAndSilenceLeavesAllUnsent) {
    UsbDeviceModel& noisy = start({.noise = true}, true);
    EXPECT_EQ(noisy.receive(blockWrite(0x008000)), FaultInjector::kNoise + "O.K.\r");
    // With no hex digit in the noise, the first one received is the start of a read answer.
    EXPECT_EQ(FaultInjector::kNoise.find_first_of("0123456789ABCDEF"), std::string::npos);

    // The new device takes the place of the old one, so `noisy` must not be used from here on.
    UsbDeviceModel& silent = start({.silent = true}, true);
    EXPECT_EQ(silent.receive(blockWrite(0x008080, 0x80)), "");
    EXPECT_EQ(silent.receive(kReadProtection), "");
    EXPECT_EQ(program.read(0x008080, 1), std::vector<std::uint8_t>{0x80});
}

TEST_F(UsbDevice, VanishesWhenACommandArrivesAfterTheLastAllowedOne) {
    // Entering the boot loader counts as the first command and the first write as the second, so
    // the next write makes the port vanish.
    UsbDeviceModel& usb = start({.vanishAfter = 2});
    EXPECT_EQ(usb.receive(kEnterBoot), "");
    EXPECT_EQ(usb.receive(blockWrite(0x008000)), "O.K.\r");
    EXPECT_FALSE(usb.portGone());
    EXPECT_EQ(usb.receive(blockWrite(0x008080, 0x80)), "");
    EXPECT_TRUE(usb.portGone());
    // Still FF: unlike a dropped answer, the command that makes the device vanish is not carried
    // out.
    EXPECT_EQ(program.read(0x008080, 1), std::vector<std::uint8_t>{0xFF});
    EXPECT_EQ(usb.receive(kReadProtection), "");
}

}  // namespace
}  // namespace weaver::devsim
