/*
 * Fixes the adapter's line format in both directions. Outgoing, settings and frames become text
 * lines, and a boot command text is cut into frames whose data field reverses the bytes within
 * each group of four. Incoming, reports are picked out of mixed text by their PR= marker, and
 * their payload digits are turned back into bytes by undoing the same reversal.
 */
#include "can_updater/adapter_codec.h"

#include <gtest/gtest.h>

#include "can_updater/boot_protocol.h"

namespace weaver::can {
namespace {

TEST(AdapterCodec, IdentifierTablesAreFullLinesThatFitTheSendBuffer) {
    const std::string mappa29 = mappa29Line();
    // Eight characters of name and equals sign are followed by 512 digits; with the line end that
    // makes 522, within the 601 allowed.
    EXPECT_EQ(mappa29.size(), 520u);
    EXPECT_EQ(mappa29.substr(0, 16), "MAPPA29=01000000");
    EXPECT_EQ(mappa29.substr(16), std::string(504, 'F'));
    EXPECT_LE(commandLine(mappa29).size(), 601u);
    EXPECT_EQ(commandLine(mappa29).substr(520), "\r\n");

    const std::string mappa11 = mappa11Line();
    EXPECT_EQ(mappa11, "MAPPA11=" + std::string(512, '0'));
}

TEST(AdapterCodec, BitRateLinesHaveEightUpperCaseDigits) {
    const std::pair<std::uint32_t, const char*> cases[] = {
        {250000, "BAUDRATE_CAN=0003D090"},
        {1000000, "BAUDRATE_CAN=000F4240"},
        {20000, "BAUDRATE_CAN=00004E20"},
    };
    for (const auto& [rate, line] : cases) EXPECT_EQ(bitRateLine(rate), line) << rate;
}

TEST(AdapterCodec, SetupLinesComeInTheirOrder) {
    // 62500 is F424 in hex, filled up to eight digits in the third line.
    const std::vector<std::string> lines = setupLines(62500);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "DISABLE BIN MODE");
    EXPECT_EQ(lines[1], "DISABLE INFO MESSAGE");
    EXPECT_EQ(lines[2], "BAUDRATE_CAN=0000F424");
    EXPECT_EQ(lines[3], "ENABLE CAN RXTX");
    EXPECT_EQ(lines[4], mappa29Line());
    EXPECT_EQ(lines[5], mappa11Line());
}

// The is-in-boot query as its three frame lines, byte for byte.
TEST(AdapterCodec, IsInBootQueryFrameLines) {
    // The 14 characters do not fill two frames of eight: the second carries the last six,
    // "500000", filled up with '0' characters. The third is the closing frame under its own
    // identifier.
    const std::vector<Frame> frames = commandFrames("00000000500000");
    ASSERT_EQ(frames.size(), 3u);
    const char* expected[] = {
        "SEND_PACKET=22055000303030303030303008\r\n",
        "SEND_PACKET=22055008303030353030303008\r\n",
        "SEND_PACKET=220559FE303431303030303008\r\n",
    };
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const std::string line = frameLine(frames[i].identifier, frames[i].payload);
        EXPECT_EQ(line.size(), kFrameLineLength);
        EXPECT_EQ(line, expected[i]);
    }
}

TEST(AdapterCodec, DataFieldWritesEachGroupLastByteFirst) {
    EXPECT_EQ(dataField({0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08}), "0403020108070605");
    EXPECT_EQ(dataField(kEnterBootPayload), "137B1E90919B5B98");
}

TEST(AdapterCodec, ReportScanSkipsLeadingTextAndKeepsOrder) {
    // Covers text before a marker, blanks after the marker, and a last report without a line end;
    // the digits keep their letter case.
    const std::string text =
        "garbage\r\nOK\r\nPR=220559FF 0403020108070605 08\r\n"
        "noise PR=  18FEF100 3030303030303030\r\nPR=220559FF abcdef0123456789 08";
    const std::vector<Report> reports = scanReports(text);
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].identifier, "220559FF");
    EXPECT_EQ(reports[0].payload, "0403020108070605");
    EXPECT_EQ(reports[1].identifier, "18FEF100");
    EXPECT_EQ(reports[1].payload, "3030303030303030");
    EXPECT_EQ(reports[2].payload, "abcdef0123456789");

    const auto bytes = payloadBytes(reports[0].payload);
    ASSERT_TRUE(bytes);
    // The bytes come back in their original order, the inverse of the dataField example above.
    EXPECT_EQ(*bytes, (Payload{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_TRUE(scanReports("no marker at all").empty());
}

TEST(AdapterCodec, UnusablePayloadsHaveNoBytes) {
    EXPECT_FALSE(payloadBytes("040302010807060"));   // 15 digits
    EXPECT_FALSE(payloadBytes("04030201080706GG"));  // not hex
    EXPECT_FALSE(payloadBytes(""));
    // A report cut short by the next marker keeps only what it holds.
    const std::vector<Report> reports = scanReports("PR=220559FF 0403PR=220559FF 0403020108070605");
    // The shortened report stays in the list with its four digits; it is rejected only when its
    // bytes are asked for.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_FALSE(payloadBytes(reports[0].payload));
    EXPECT_TRUE(payloadBytes(reports[1].payload));
}

}  // namespace
}  // namespace weaver::can
