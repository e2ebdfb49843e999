/*
 * Checks the image of product variant 8, which is 3968 bytes long: a 2048-byte header, 30 receive
 * slots from 2048 and 30 transmit slots from 3008, at 32 bytes a slot. The tests write settings
 * and J1939 tables through the fixture, compile, and read the returned image as bytes or 32-bit
 * words. The header also carries values that follow from the tables, such as frame counts and
 * summed data sizes, and ends in a checksum that checksumOf() works out again. One test passes the
 * image to DescribeVariant8Image() and looks for the decoded frames in its text.
 */
#include "configurator/compiler/variant8_image.h"

#include <gtest/gtest.h>

#include <numeric>

#include "tests/configurator/compiler/project_fixture.h"

namespace weaver::testing {
namespace {

constexpr std::size_t kReceiveSlots = 2048;
constexpr std::size_t kTransmitSlots = 3008;

class Variant8Image : public ProjectFixture {
protected:
    Variant8Image() { variant_ = 8; }

    static std::vector<std::uint8_t> slice(const std::vector<std::uint8_t>& image,
                                           std::size_t offset, std::size_t count) {
        return {image.begin() + static_cast<std::ptrdiff_t>(offset),
                image.begin() + static_cast<std::ptrdiff_t>(offset + count)};
    }
    static std::vector<std::string> rows(std::size_t count, const std::string& row) {
        return std::vector<std::string>(count, row);
    }
    static std::uint32_t checksumOf(const std::vector<std::uint8_t>& image) {
        // Adds up the header bytes in front of the checksum word at 2044; the slots are not
        // covered. std::accumulate sums in the type of its start value, so 0u gives an unsigned
        // sum like the word it is compared with.
        return std::accumulate(image.begin(), image.begin() + 2044, 0u);
    }
};

const std::string kReceiveRow = R"(DataPage="0" PGN="65265" SourceAddress="0")";
const std::string kTransmitRow = R"(Priority="6" DataPage="0" PGN="65280" SourceAddress="1")";

TEST_F(Variant8Image, EmptyProjectByteForByte) {
    const auto image = compile();
    ASSERT_EQ(image.size(), 3968u);
    std::vector<std::uint8_t> header(2048, 0);
    const auto put = [&header](std::size_t offset, const std::string& bytes) {
        const auto values = hexBytes(bytes);
        std::copy(values.begin(), values.end(),
                  header.begin() + static_cast<std::ptrdiff_t>(offset));
    };
    put(0, "90 D0 03 00  90 D0 03 00  80 25 00 00");
    put(28, "E8 03 00 00  64 00 00 00");
    put(164, "88 13 00 00  00 00 00 00  01 00 00 00  64 00 00 00");
    // The addresses of the two slot tables. They lie 0x3C0 = 960 bytes apart, 30 slots of 32, just
    // as the tables do in the image.
    put(188, "00 88 06 00  C0 8B 06 00");
    // 0x799 is 1945, the sum of the bytes put above.
    put(2044, "99 07 00 00");
    EXPECT_EQ(slice(image, 0, 2048), header);
    EXPECT_EQ(slice(image, kReceiveSlots, 1920), std::vector<std::uint8_t>(1920, 0));
}

TEST_F(Variant8Image, SettingsDocumentReplacesTheDefaults) {
    const struct {
        const char* settings;
        std::uint32_t bitRate, stationAddress, modulePerFrame, timeout, options, deviceId, feca;
    } cases[] = {
        // Without the element the station address is the settings window's default.
        {"", 250000, 10, 0, 5000, 0, 1, 100},
        {"<Can_Baud>8</Can_Baud><Profi_ID>3</Profi_ID><Profi_Module>1</Profi_Module>"
         "<Can_TimeOut>2</Can_TimeOut><Can_Peer>1</Can_Peer><Filter_FECA>1</Filter_FECA>"
         "<J1939_Device_ID>7</J1939_Device_ID><TimeOut_FECA>50</TimeOut_FECA>",
         1000000, 3, 1, 2000, 3, 7, 50},
        {"<Can_Baud>9</Can_Baud><Profi_ID>x</Profi_ID><Profi_Module> 1</Profi_Module>"
         "<Filter_FECA>1</Filter_FECA><TimeOut_FECA>y</TimeOut_FECA>",
         250000, 10, 0, 5000, 2, 1, 100},
    };
    // Can_TimeOut 2 gives 2000, and the options word is 1 for Can_Peer plus 2 for Filter_FECA.
    // Can_Baud 9 ends up at 250000 like an absent value, and " 1" with its leading space does not
    // switch Profi_Module on.
    for (const auto& c : cases) {
        writeSettings(c.settings);
        const auto image = compile();
        EXPECT_EQ(word(image, 0), c.bitRate) << c.settings;
        EXPECT_EQ(word(image, 4), c.bitRate) << c.settings;
        EXPECT_EQ(word(image, 40), c.stationAddress) << c.settings;
        EXPECT_EQ(word(image, 156), c.modulePerFrame) << c.settings;
        EXPECT_EQ(word(image, 164), c.timeout) << c.settings;
        EXPECT_EQ(word(image, 168), c.options) << c.settings;
        EXPECT_EQ(word(image, 172), c.deviceId) << c.settings;
        EXPECT_EQ(word(image, 176), c.feca) << c.settings;
        EXPECT_EQ(word(image, 2044), checksumOf(image)) << c.settings;
    }
}

TEST_F(Variant8Image, SlotsByteForByte) {
    writeTable("J1939_Receive.xml",
               {R"(DataPage="1" PGN="65226" SourceAddress="3" TransportProtocol="y" StartByte="5" )"
                R"(NumBytes="20" CancelData="Y" OnRequest="Y" OnReq_Time="100")",
                kReceiveRow});
    writeTable("J1939_Transmit.xml",
               {R"(Priority="6" DataPage="0" PGN="65280" SourceAddress="128" NumByte="8" )"
                R"(DataChange="Y" OnTimer="Y" OnTimer_Time="100")",
                R"(Priority="3" DataPage="0" PGN="61444" SourceAddress="0" OnRequest="y")"});
    const auto image = compile();
    // PGN 65226 is 0xFECA, so the first identifier is 0x01FECA03. Its three switches add up to
    // flags 7, and a small y counts like a capital one. The second row names no size and gets 8
    // data bytes at offset 20, behind the first frame's 20, which makes the input total 28.
    EXPECT_EQ(slice(image, kReceiveSlots, 64),
              hexBytes("03 CA FE 01  07 00 05 00  14 00 00 00  64 00 00 00 "
                       "00 00 00 00  00 00 00 00  00 00 00 00  00 00 00 00 "
                       "00 F1 FE 00  00 00 00 00  08 00 14 00  00 00 00 00 "
                       "00 00 00 00  00 00 00 00  00 00 00 00  00 00 00 00"));
    // DataChange and OnTimer give flags 6, OnRequest alone gives 1. The second row has no timer
    // attributes and still carries the default time 1000 (E8 03).
    EXPECT_EQ(slice(image, kTransmitSlots, 64),
              hexBytes("80 00 FF 18  06 00 00 00  08 00 00 00  00 00 00 00 "
                       "64 00 00 00  00 00 00 00  00 00 00 00  00 00 00 00 "
                       "00 04 F0 0C  01 00 00 00  08 00 08 00  00 00 00 00 "
                       "E8 03 00 00  00 00 00 00  00 00 00 00  00 00 00 00"));
    EXPECT_EQ(word(image, 44), 28u);
    EXPECT_EQ(word(image, 48), 16u);
    EXPECT_EQ(word(image, 180), 2u);
    EXPECT_EQ(word(image, 184), 2u);
    EXPECT_EQ(word(image, 2044), checksumOf(image));

    const std::string described = DescribeVariant8Image(image);
    EXPECT_NE(
        described.find("J1939 receive frames (2):\n  0: id 0x01FECA03, flags 7, start byte 5, "
                       "data bytes 20, data offset 0, request time 100\n"),
        std::string::npos)
        << described;
    EXPECT_NE(described.find("J1939 transmit frames (2):\n  0: id 0x18FF0080, flags 6, data bytes "
                             "8, data offset 0, timer 100\n  1: id 0x0CF00400, flags 1, data bytes "
                             "8, data offset 8, timer 1000\n"),
              std::string::npos)
        << described;
}

TEST_F(Variant8Image, RowsPastThe30thAreIgnored) {
    std::vector<std::string> receive = rows(30, kReceiveRow);
    // Differs from the 30 rows before it, so a slot that took this row would show.
    receive.emplace_back(R"(DataPage="0" PGN="1" SourceAddress="9")");
    writeTable("J1939_Receive.xml", receive);
    writeTable("J1939_Transmit.xml", rows(31, kTransmitRow));
    const auto image = compile();
    ASSERT_EQ(image.size(), 3968u);
    EXPECT_EQ(word(image, 180), 30u);
    EXPECT_EQ(word(image, 184), 30u);
    EXPECT_EQ(word(image, 44), 240u);
    EXPECT_EQ(word(image, 48), 240u);
    // The last receive slot holds the 30th row, not the 31st.
    EXPECT_EQ(word(image, kReceiveSlots + 29 * 32), 0x00FEF100u);
    // This word holds the data bytes in its low half and the data offset in its high half; the
    // mask keeps the offset. The 29 frames before it take 8 bytes each, 232 in all.
    EXPECT_EQ(word(image, kTransmitSlots + 29 * 32 + 8) & 0xFFFF0000u, 232u << 16);
}

TEST_F(Variant8Image, StatusBytesOfTheTransmittedFramesNeedTheSettings) {
    writeTable("J1939_Receive.xml", rows(3, kReceiveRow));
    writeTable("J1939_Transmit.xml", rows(9, kTransmitRow));
    const struct {
        const char* settings;  // nullptr: no "ParGen.xml"
        std::uint32_t input, output, sendJ1939;
    } cases[] = {
        {nullptr, 24, 72, 0},
        {"<Profi_Send_J1939>0</Profi_Send_J1939>", 24, 72, 0},
        {"<Profi_Send_J1939>1</Profi_Send_J1939>", 26, 74, 1},
        {"<Profi_Send_J1939>01</Profi_Send_J1939>", 24, 72, 0},
    };
    for (const auto& c : cases) {
        // Removed before each case, because an absent document and one without the element are
        // different inputs: the station address is 0 for the first and 10 for the second. Where
        // Profi_Send_J1939 is exactly "1", both totals grow by two, 3 * 8 + 2 and 9 * 8 + 2, which
        // fits one status bit for each of the nine transmit frames, rounded up to whole bytes.
        std::filesystem::remove(projectDir() / "ParGen.xml");
        if (c.settings) writeSettings(c.settings);
        const auto image = compile();
        const std::string name = c.settings ? c.settings : "no settings";
        EXPECT_EQ(word(image, 44), c.input) << name;
        EXPECT_EQ(word(image, 48), c.output) << name;
        EXPECT_EQ(word(image, 160), c.sendJ1939) << name;
        EXPECT_EQ(word(image, 40), c.settings ? 10u : 0u) << name;
    }
}

}  // namespace
}  // namespace weaver::testing
