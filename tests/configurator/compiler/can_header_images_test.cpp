#include <gtest/gtest.h>

#include <numeric>

#include "configurator/compiler/compile_error.h"
#include "tests/configurator/compiler/project_fixture.h"

namespace weaver::testing {
namespace {

constexpr std::size_t kHeader = 16384;  // the variant-6 header block

void putWord(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The 2048-byte header block holding the shared header's defaults, then `words` over them,
// closed by its checksum.
std::vector<std::uint8_t> headerBlock(
    std::initializer_list<std::pair<std::size_t, std::uint32_t>> words) {
    std::vector<std::uint8_t> block(2048, 0);
    putWord(block, 0, 250000);
    putWord(block, 16, 10);
    putWord(block, 20, 250);
    for (std::size_t offset = 44; offset <= 92; offset += 8) putWord(block, offset, 2048);
    for (std::uint32_t n = 1; n <= 5; ++n) {
        putWord(block, 92 + 4 * n, 0x101 * n);
        putWord(block, 112 + 4 * n, 0x101 * n);
    }
    putWord(block, 140, 0x64000);
    putWord(block, 148, 0x66000);
    const std::uint32_t custom[] = {0x5A2, 0x4A0, 0xCFFC400, 0xCFFB9C6, 0x18FFC7C6, 1000, 1000};
    for (std::size_t i = 0; i < 7; ++i) putWord(block, 152 + 4 * i, custom[i]);
    for (const auto& [offset, value] : words) putWord(block, offset, value);
    putWord(block, 2044, std::accumulate(block.begin(), block.begin() + 2044, 0u));
    return block;
}

std::vector<std::uint8_t> slice(const std::vector<std::uint8_t>& image, std::size_t offset,
                                std::size_t count) {
    return {image.begin() + static_cast<std::ptrdiff_t>(offset),
            image.begin() + static_cast<std::ptrdiff_t>(offset + count)};
}

class Variant6Image : public ProjectFixture {
protected:
    Variant6Image() { variant_ = 6; }
};

TEST_F(Variant6Image, EmptyProjectHasUnusedSlotsAndTheSharedDefaults) {
    const auto image = compile();
    ASSERT_EQ(image.size(), 18432u);
    for (std::size_t slot = 0; slot < 512; ++slot) {
        std::vector<std::uint8_t> expected(16, 0x00);
        expected.resize(32, 0xFF);
        ASSERT_EQ(slice(image, slot * 32, 32), expected) << "slot " << slot;
    }
    // Only the two J1939 tables get the device base; the other table addresses stay 2048.
    EXPECT_EQ(slice(image, kHeader, 2048), headerBlock({{44, 0x68800}, {52, 0x68800}}));
}

TEST_F(Variant6Image, CompilesFramesByteForByte) {
    writeTable("CAN_Define_Receive.xml",
               {R"-(Cob-ID="0x123" Type="2.0A (11bits)" Dimension="3" Byte1="10" Byte2="11" )-"
                R"(Byte3="1999" Byte4="abc" TimeOut="500")"});
    writeTable("CAN_Define_Transmit.xml",
               {R"-(Cob-ID="0x18FF0001" Type="2.0B (29bits)" Dimension="1" Byte1="7" )-"
                R"(DataChange="y" Time="Y" Time_ms="100")",
                R"-(Cob-ID="5" Type="2.0A (11bits)" Dimension="0" DataChange="N" Time=" Y")-"});
    writeTable("J1939_Receive.xml",
               {R"(DataPage="0" PGN="65265" SourceAddress="3" TransportProtocol="N" )"
                R"(CancelData="y" OnRequest="Y")",
                R"(DataPage="1" PGN="65226" SourceAddress="0" TransportProtocol="Y" StartByte="1" )"
                R"(NumBytes="20" CancelData="N" OnRequest="N" OnReq_Time="1000")",
                R"(DataPage="0" PGN="256" SourceAddress="0" TransportProtocol="N")"});
    // PGN 0x10000 with Data Page 1 carries into the priority, as the device computes it.
    writeTable("J1939_Transmit.xml",
               {R"(Priority="6" DataPage="1" PGN="0x10000" SourceAddress="128" NumByte="8" )"
                R"(OnRequest="N" DataChange="Y" OnTimer="Y" OnTimer_Time="250")",
                R"(Priority="3" DataPage="0" PGN="61444" SourceAddress="0")"});
    writeSettings(
        "<J1939_BAUDRATE>9</J1939_BAUDRATE><J1939_TIMEOUT>2</J1939_TIMEOUT>"
        "<J1939_PEER_TO_PEER>1</J1939_PEER_TO_PEER><J1939_Device_ID>7</J1939_Device_ID>"
        "<CAN_Baudrate>3</CAN_Baudrate>");
    const auto image = compile();
    ASSERT_EQ(image.size(), 18432u + 3 * 16 + 2 * 12);

    EXPECT_EQ(slice(image, 0, 32), hexBytes("23 01 00 00  00 00 00 00  F4 01 00 00  00 00 03 00 "
                                            "0A 00 0B 00 CF 07 FF FF FF FF FF FF FF FF FF FF"));
    EXPECT_EQ(slice(image, 8192, 64), hexBytes("01 00 FF 98  64 00 00 00  00 00 00 00  00 06 01 00 "
                                               "07 00 FF FF FF FF FF FF FF FF FF FF FF FF FF FF "
                                               "05 00 00 00  00 00 00 00  00 00 00 00  00 00 00 00 "
                                               "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF"));
    EXPECT_EQ(slice(image, 18432, 48),
              hexBytes("03 F1 FE 00  06 00 00 00  08 00 00 00  00 00 00 00 "
                       "00 CA FE 01  01 00 01 00  14 00 08 00  E8 03 00 00 "
                       "00 00 01 00  00 00 00 00  08 00 1C 00  00 00 00 00"));
    EXPECT_EQ(slice(image, 18480, 24), hexBytes("80 00 00 1A  06 00 00 00  FA 00 00 00 "
                                                "00 04 F0 0C  00 00 08 00  00 00 00 00"));
    EXPECT_EQ(slice(image, kHeader, 2048), headerBlock({{0, 667000},
                                                        {4, 2000},
                                                        {8, 1},
                                                        {12, 7},
                                                        {20, 62500},
                                                        {40, 3},
                                                        {44, 0x68800},
                                                        {48, 2},
                                                        {52, 0x68830},
                                                        {136, 1},
                                                        {144, 2}}));
}

TEST_F(Variant6Image, BitRatesFollowTheirOwnTables) {
    const struct {
        const char* settings;
        std::uint32_t j1939;
        std::uint32_t can;
    } cases[] = {
        {"", 250000, 1000000},
        {"<J1939_BAUDRATE>10</J1939_BAUDRATE><CAN_Baudrate>0</CAN_Baudrate>", 750000, 10000},
        {"<J1939_BAUDRATE>11</J1939_BAUDRATE><CAN_Baudrate>10</CAN_Baudrate>", 250000, 250000},
        {"<J1939_BAUDRATE>x</J1939_BAUDRATE><CAN_Baudrate>-1</CAN_Baudrate>", 250000, 250000},
    };
    for (const auto& c : cases) {
        writeSettings(c.settings);
        const auto image = compile();
        EXPECT_EQ(word(image, kHeader), c.j1939) << c.settings;
        EXPECT_EQ(word(image, kHeader + 20), c.can) << c.settings;
    }
}

// The CAN documents are strict where the slot needs a number; the J1939 ones never stop.
TEST_F(Variant6Image, OnlyTheCanDocumentsStopOnABadInteger) {
    const struct {
        const char* document;
        const char* row;
        const char* message;  // empty: compiles
    } cases[] = {
        {"CAN_Define_Receive.xml",
         R"-(Cob-ID="1z" Type="2.0A (11bits)" Dimension="0" TimeOut="0")-",
         "Error in CAN_Define_Receive.xml, row 1: the attribute \"Cob-ID\" is not an integer "
         "(\"1z\")."},
        {"CAN_Define_Receive.xml", R"-(Cob-ID="1" Type="2.0A (11bits)" Dimension="1" Byte1="2")-",
         "Error in CAN_Define_Receive.xml, row 1: the attribute \"TimeOut\" is missing."},
        {"CAN_Define_Transmit.xml", R"-(Cob-ID="1" Type="2.0A (11bits)" Dimension="2" Byte1="2")-",
         "Error in CAN_Define_Transmit.xml, row 1: the attribute \"Byte2\" is missing."},
        {"CAN_Define_Transmit.xml", R"-(Cob-ID="1" Type="2.0A (11bits)" Byte1="2")-",
         "Error in CAN_Define_Transmit.xml, row 1: the attribute \"Dimension\" is missing."},
        {"CAN_Define_Transmit.xml",
         R"-(Cob-ID="1" Type="2.0A (11bits)" Dimension="1" Byte1="2" Byte2="abc" Time_ms="?")-",
         ""},
        {"J1939_Receive.xml", R"(DataPage="?" PGN="abc" TransportProtocol="Y" NumBytes="")", ""},
        {"J1939_Transmit.xml", R"(Priority="" PGN="0x" OnTimer_Time="soon")", ""},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(projectDir());
        writeTable(c.document, {c.row});
        try {
            compile();
            EXPECT_STREQ(c.message, "") << c.row;
        } catch (const CompileError& error) {
            EXPECT_EQ(std::string(error.what()), c.message) << c.row;
        }
    }
}

TEST_F(Variant6Image, MoreThan256CanFramesStopBeforeAnythingIsWritten) {
    const std::string row = R"-(Cob-ID="1" Type="2.0A (11bits)" Dimension="0" TimeOut="0")-";
    writeTable("CAN_Define_Receive.xml", std::vector<std::string>(256, row));
    EXPECT_EQ(compile().size(), 18432u);
    std::filesystem::remove(imageFile());
    writeTable("CAN_Define_Transmit.xml", std::vector<std::string>(257, row));
    try {
        compile();
        FAIL() << "257 transmit frames compiled";
    } catch (const CompileError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "CAN_Define_Transmit.xml holds 257 frames; the device takes at most 256.");
    }
    EXPECT_FALSE(std::filesystem::exists(imageFile()));
}

TEST_F(Variant6Image, ExtendedIdentifierOnlyForTheExactListItem) {
    const std::pair<const char*, std::uint32_t> cases[] = {
        {"2.0B (29bits)", 0x80000005},
        {"2.0b (29bits)", 5},
        {"2.0B (29bits) ", 5},
        {"2.0A (11bits)", 5},
    };
    for (const auto& [type, identifier] : cases) {
        writeTable("CAN_Define_Receive.xml", {std::string("Cob-ID=\"5\" Type=\"") + type +
                                              "\" Dimension=\"0\" TimeOut=\"0\""});
        EXPECT_EQ(word(compile(), 0), identifier) << type;
    }
}

// The image is written from 0x64000 and may not reach the protection code at 0x78000.
TEST_F(Variant6Image, ImagePastTheDeviceAreaStops) {
    writeTable("J1939_Receive.xml", std::vector<std::string>(3966, R"(PGN="1")"));
    EXPECT_EQ(compile().size(), 81888u);
    writeTable("J1939_Transmit.xml", std::vector<std::string>(3, R"(PGN="1")"));
    try {
        compile();
        FAIL() << "an image past the device area compiled";
    } catch (const CompileError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "The configuration is too large: the image bank.bin would be 81924 bytes, and "
                  "the device holds at most 81919. Remove frames or mapping rows.");
    }
}

class Variant1006Image : public ProjectFixture {
protected:
    Variant1006Image() { variant_ = 1006; }
};

TEST_F(Variant1006Image, IdentifiersGetBit31OnlyWithTheSettingsDocument) {
    EXPECT_EQ(compile(), headerBlock({}));

    writeSettings("");
    EXPECT_EQ(
        compile(),
        headerBlock({{20, 1000000}, {160, 0x8CFFC400}, {164, 0x8CFFB9C6}, {168, 0x98FFC7C6}}));

    writeSettings(
        "<CUSTOM_J1939_RX>0xCFFC400</CUSTOM_J1939_RX><CUSTOM_CAN_RX>0x123</CUSTOM_CAN_RX>"
        "<CUSTOM_CAN_TIMEOUT>abc</CUSTOM_CAN_TIMEOUT>"
        "<CUSTOM_J1939_TIMEOUT>50</CUSTOM_J1939_TIMEOUT>"
        "<J1939_BAUDRATE>9</J1939_BAUDRATE><CAN_Baudrate>6</CAN_Baudrate>");
    const auto image = compile();
    ASSERT_EQ(image.size(), 2048u);
    EXPECT_EQ(slice(image, 160, 4), hexBytes("00 C4 FF 8C"));
    EXPECT_EQ(image, headerBlock({{20, 250000},
                                  {152, 0x123},
                                  {160, 0x8CFFC400},
                                  {164, 0x8CFFB9C6},
                                  {168, 0x98FFC7C6},
                                  {176, 50}}));
}

}  // namespace
}  // namespace weaver::testing
