/*
 * Checks the text layer of the boot protocol on its own, without a worker or a port. One half
 * builds commands: a command text, its split into CAN frames, and the line handed to the adapter
 * for a frame. The other half feeds report lines, mostly made by FakeCanDevice::report, to the
 * functions that judge answers to reads, writes and the boot check.
 */
#include "can_updater/boot_protocol.h"

#include <gtest/gtest.h>

#include "tests/can_updater/fake_can_device.h"

namespace weaver::can {
namespace {

using weaver::testing::FakeCanDevice;

// A text without data has 14 characters: eight address digits, two for the code and four for the
// length, so 16 bytes at 0x078000 give 00078000 03 0010.
TEST(BootProtocol, CommandTextsWithoutData) {
    EXPECT_EQ(commandText(BootCommandCode::IsInBoot, 0, 0), "00000000500000");
    EXPECT_EQ(commandText(BootCommandCode::GoToApplication, 0, 0), "00000000410000");
    EXPECT_EQ(commandText(BootCommandCode::ReadMemory, 0x078000, 16), "00078000030010");
}

// A full block gives 14 header characters, 128 for the 64 data bytes and 2 for the check, 144 in
// all.
TEST(BootProtocol, LargestWriteEndsWithItsLengthOneFourFour) {
    std::vector<std::uint8_t> data(64);
    // Multiplying by 7 keeps all 64 values different, so a swapped or shifted byte would change
    // the text.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7 + 1);
    const std::string text = writeCommandText(BootCommandCode::WriteMemory, 0x008040, data);
    ASSERT_EQ(text.size(), 144u);
    EXPECT_EQ(text.substr(0, 16), "0000804002004001");
    // The check is the XOR of the data bytes alone; the header is not part of it.
    std::uint8_t check = 0;
    for (std::uint8_t byte : data) check ^= byte;
    char expectedCheck[3];
    std::snprintf(expectedCheck, sizeof expectedCheck, "%02X", check);
    EXPECT_EQ(text.substr(142), expectedCheck);

    // Eighteen frames carry eight characters each (18 * 8 = 144), with identifiers rising by 8.
    // The nineteenth has its own identifier and carries the length: its bytes spell 04410000, with
    // the digits of 144 last digit first.
    const std::vector<Frame> frames = commandFrames(text);
    ASSERT_EQ(frames.size(), 19u);
    EXPECT_EQ(frames[17].identifier, 0x22055000u + 8 * 17);
    EXPECT_EQ(frames.back().identifier, 0x220559FEu);
    EXPECT_EQ(frameLine(frames.back().identifier, frames.back().payload),
              "SEND_PACKET=220559FE303434313030303008\r\n");
}

TEST(BootProtocol, BitRateTable) {
    // Index 0 stands outside the rising order of the rates that follow it.
    EXPECT_EQ(bitRateOfIndex(0), 250000u);
    EXPECT_EQ(bitRateOfIndex(1), 5000u);
    EXPECT_EQ(bitRateOfIndex(5), 62500u);
    EXPECT_EQ(bitRateOfIndex(11), 1000000u);
    EXPECT_FALSE(bitRateOfIndex(-1));
    EXPECT_FALSE(bitRateOfIndex(12));
    EXPECT_STREQ(bitRateText(1), "5 Kbit/s");
    EXPECT_STREQ(bitRateText(5), "62.5 Kbit/s");
    EXPECT_STREQ(bitRateText(11), "1 Mbit/s");
}

// The eight characters of a report are hex digits for four data bytes, so 16 bytes need four
// frames and 64 need sixteen.
std::string dataReports(int frames, const char* characters = "0A1B2C3D") {
    std::string text;
    for (int i = 0; i < frames; ++i) text += FakeCanDevice::report(kBootServiceId, characters);
    return text;
}

TEST(BootProtocol, ReadAnswerTakesFourBytesPerBootLoaderFrame) {
    const auto data = readAnswer("junk" + dataReports(4), 16);
    ASSERT_TRUE(data);
    ASSERT_EQ(data->size(), 16u);
    EXPECT_EQ((*data)[0], 0x0A);
    EXPECT_EQ((*data)[3], 0x3D);

    // One frame of another identifier among them is skipped; 16 boot frames still follow.
    const std::string interrupted =
        dataReports(5) + FakeCanDevice::report(0x18FEF100, "FFFFFFFF") + dataReports(11);
    const auto block = readAnswer(interrupted, 64);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->size(), 64u);

    EXPECT_FALSE(readAnswer(dataReports(15), 64)) << "too few frames";
    EXPECT_FALSE(readAnswer("", 16));
    EXPECT_FALSE(readAnswer(dataReports(4, "0A1B2C3G"), 16)) << "a pair that is not hex";
    // A boot loader frame with a short payload spoils the whole answer even though four good ones
    // follow, whereas a frame of another identifier is merely skipped.
    EXPECT_FALSE(readAnswer("PR=220559FF 30303030\r\n" + dataReports(4), 16)) << "short payload";
}

// The mark O.K. may stand anywhere in the payload, but the report must carry the boot loader's
// identifier.
TEST(BootProtocol, WriteAcknowledgementNeedsOKWithPoints) {
    EXPECT_TRUE(writeAcknowledged(FakeCanDevice::report(kBootServiceId, "O.K.WXYZ")));
    EXPECT_TRUE(writeAcknowledged(FakeCanDevice::report(0x18FEF100, "nothing!") +
                                  FakeCanDevice::report(kBootServiceId, "xxO.K.yy")));
    EXPECT_FALSE(writeAcknowledged(FakeCanDevice::report(kBootServiceId, "OK000000")));
    EXPECT_FALSE(writeAcknowledged(FakeCanDevice::report(0x18FEF100, "O.K.WXYZ")));
    EXPECT_FALSE(writeAcknowledged(""));
}

TEST(BootProtocol, BootCheckLooksAtTheSecondReportLine) {
    const std::string boot = FakeCanDevice::report(kBootServiceId, "BOOT0000");
    // Carries the same text as the boot report, so only the identifier can make the difference.
    const std::string other = FakeCanDevice::report(0x18FEF100, "BOOT0000");
    EXPECT_TRUE(isInBootAnswer("x" + other + boot));
    EXPECT_TRUE(isInBootAnswer(boot + boot));
    EXPECT_FALSE(isInBootAnswer(boot + other));
    EXPECT_FALSE(isInBootAnswer(boot));
    EXPECT_FALSE(isInBootAnswer(boot + "PR= 220559FF 4F4B000000000000"))
        << "the second line must begin directly with the identifier";

    // Its verdict is fixed once the second line's identifier is in, whatever it says.
    EXPECT_TRUE(isInBootAnswerComplete(boot + other));
    // All eight identifier digits are needed: with seven the verdict is still open, and reading
    // must go on.
    EXPECT_TRUE(isInBootAnswerComplete(boot + "PR=220559FF"));
    EXPECT_FALSE(isInBootAnswerComplete(boot + "PR=220559F"));
    EXPECT_FALSE(isInBootAnswerComplete(boot));
}

}  // namespace
}  // namespace weaver::can
