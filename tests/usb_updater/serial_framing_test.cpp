/*
 * Checks the text protocol of the boot loader without a link or a device: how command lines are
 * built, when an answer counts as whole, and how a read answer is turned back into bytes.
 * Completeness and validity are separate questions, answered by acknowledgementComplete and
 * readAnswerComplete on one side and isAcknowledgement and parseReadAnswer on the other. Expected
 * texts are built here with snprintf and an XOR loop, so the functions under test are not checked
 * against themselves.
 */
#include "usb_updater/serial_framing.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace weaver::usb {
namespace {

// Two digits of memory type, six of address, two of command code, four of count and the carriage
// return make 15. The count is in hex too: 128 becomes 0080.
TEST(BootCommand, HeaderOnlyLinesAreFifteenBytes) {
    struct Case {
        std::uint8_t memoryType;
        std::uint32_t address;
        BootCommandCode code;
        std::uint16_t count;
        std::string line;
    } cases[] = {
        {0x00, 0x008000, BootCommandCode::ReadMemory, 128, "00008000030080\r"},
        {0x00, 0x078000, BootCommandCode::ReadMemory, 128, "00078000030080\r"},
        {0x01, 0x000000, BootCommandCode::EraseExternalMemory, 0, "01000000040000\r"},
        {0x00, 0x000000, BootCommandCode::GoToApplication, 0, "00000000410000\r"},
        {0x01, 0x01FF80, BootCommandCode::ReadMemory, 128, "0101FF80030080\r"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(headerCommand(c.memoryType, c.address, c.code, c.count), c.line);
    }
}

TEST(BootCommand, WriteCarriesUpperCaseDataAndTheirXor) {
    std::vector<std::uint8_t> block(128);
    // The uint8_t counter wraps from FF to 00, so the block holds letter digits as well as small
    // values that need a leading zero.
    std::iota(block.begin(), block.end(), std::uint8_t{0xA0});  // A0 .. FF, 00 .. 1F
    std::string expected = "00068080020080";
    std::uint8_t checksum = 0;
    for (std::uint8_t byte : block) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02X", byte);
        expected += digits;
        // The XOR runs over the data bytes, not over their hex digits, and leaves the header out.
        checksum ^= byte;
    }
    char sum[3];
    std::snprintf(sum, sizeof sum, "%02X", checksum);
    expected += std::string(sum) + "\r";

    const std::string line = dataCommand(0x00, 0x068080, BootCommandCode::WriteMemory, block);
    EXPECT_EQ(line.size(), 273u);
    EXPECT_EQ(line, expected);

    // Laid out like a firmware record: 0x00008000, 0x0000812C and 0x00000CAB, low byte first. The
    // XOR is 80 ^ 2C ^ 81 ^ AB ^ 0C = 8A.
    const std::uint8_t record[12] = {0x00, 0x80, 0x00, 0x00, 0x2C, 0x81,
                                     0x00, 0x00, 0xAB, 0x0C, 0,    0};
    EXPECT_EQ(dataCommand(0x00, 0x078100, BootCommandCode::WriteInternalData, record),
              "000781000B000C"
              "008000002C810000AB0C0000"
              "8A\r");
}

TEST(BootCommand, AcknowledgementNeedsTheFourCharactersWithPoints) {
    EXPECT_TRUE(isAcknowledgement("O.K.\r"));
    // The line end is not needed to recognise an acknowledgement; acknowledgementComplete below
    // does insist on it.
    EXPECT_TRUE(isAcknowledgement("O.K."));
    EXPECT_FALSE(isAcknowledgement("OK\r"));
    EXPECT_FALSE(isAcknowledgement("O.K"));
    EXPECT_FALSE(isAcknowledgement("o.k.\r"));
    EXPECT_FALSE(isAcknowledgement(""));
}

// Builds an answer the way the device sends it: data digits and their XOR, with no header. The
// separator follows each data byte, so it also stands before the checksum but not after it.
std::string readAnswerFor(const std::vector<std::uint8_t>& data, const std::string& between = "") {
    std::string text;
    std::uint8_t checksum = 0;
    char digits[3];
    for (std::uint8_t byte : data) {
        std::snprintf(digits, sizeof digits, "%02X", byte);
        text += digits + between;
        checksum ^= byte;
    }
    std::snprintf(digits, sizeof digits, "%02X", checksum);
    return text + digits;
}

// An answer is whole by its own grammar; anything else is left to the silence rule.
TEST(BootCommand, AnswersAreWholeByTheirGrammar) {
    EXPECT_TRUE(acknowledgementComplete("O.K.\r"));
    EXPECT_TRUE(acknowledgementComplete("O.K.\n"));
    EXPECT_FALSE(acknowledgementComplete("O.K.")) << "its line end is still on the way";
    EXPECT_FALSE(acknowledgementComplete("OK\r"));
    // The length is given because the text contains a zero byte, at which a plain literal would
    // end. Noise before the acknowledgement keeps it from counting as whole.
    EXPECT_FALSE(acknowledgementComplete(std::string("\xFF\x00#?~\r\nO.K.\r", 12)));

    const std::string whole = readAnswerFor(std::vector<std::uint8_t>(128, 0x5A));
    EXPECT_TRUE(readAnswerComplete(whole));
    EXPECT_FALSE(readAnswerComplete(whole.substr(0, whole.size() - 1)));
    EXPECT_TRUE(readAnswerComplete(readAnswerFor(std::vector<std::uint8_t>(128, 0x5A), "\r\n")));
    // 127 bytes with line ends are 510 characters, more than the 258 of a whole answer, but just
    // 256 digits. Counting characters would accept it too early.
    EXPECT_FALSE(readAnswerComplete(readAnswerFor(std::vector<std::uint8_t>(127, 0x5A), "\r\n")))
        << "line ends are no digits";
}

TEST(BootCommand, ReadAnswerSkipsNoiseBetweenDigitsAndChecksTheXor) {
    std::vector<std::uint8_t> block(128);
    std::iota(block.begin(), block.end(), std::uint8_t{7});

    for (const std::string& between : {std::string(), std::string("\r\n"), std::string(" ")}) {
        const ReadAnswer answer = parseReadAnswer(readAnswerFor(block, between));
        ASSERT_TRUE(answer.valid) << "separator of " << between.size();
        EXPECT_EQ(answer.count, 128u);
        EXPECT_TRUE(std::equal(block.begin(), block.end(), answer.data.begin()));
    }

    std::string wrongSum = readAnswerFor(block);
    // Picks a digit that is sure to differ from the present one, so the checksum is wrong whatever
    // it was.
    wrongSum.back() = wrongSum.back() == '0' ? '1' : '0';
    EXPECT_FALSE(parseReadAnswer(wrongSum).valid);

    std::string sumNotHex = readAnswerFor(block);
    sumNotHex.back() = 'G';
    EXPECT_FALSE(parseReadAnswer(sumNotHex).valid);

    // lower-case letters are not digits on this link: "ab" is skipped and the XOR no longer fits
    std::string lowerCase = readAnswerFor({0xAB, 0x01});
    EXPECT_TRUE(parseReadAnswer(lowerCase).valid);
    // The answer was AB 01 with the sum AA. With the first pair skipped, the data is 01 alone,
    // whose XOR is 01 and not AA.
    lowerCase[0] = 'a';
    lowerCase[1] = 'b';
    EXPECT_FALSE(parseReadAnswer(lowerCase).valid);

    // more data than a block holds is never stored
    std::vector<std::uint8_t> tooLong(129, 0x11);
    // The XOR of 129 equal bytes 0x11 is 0x11, so the checksum is right and the length alone
    // causes the refusal.
    EXPECT_FALSE(parseReadAnswer(readAnswerFor(tooLong)).valid);
    EXPECT_FALSE(parseReadAnswer("A").valid);
}

}  // namespace
}  // namespace weaver::usb
