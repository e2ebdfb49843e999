/*
 * Checks the image compiled for variant 10, whose length stays at 34816 bytes: tables of 32-byte
 * slots fill the first 32768 and a 2048-byte header comes last. Tests fill the project folder,
 * compile, and compare slices at fixed offsets. Rows change slot contents and header counts but
 * not the length, so the filling of unused slots is checked as well.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "configurator/compiler/compile_error.h"
#include "tests/configurator/compiler/project_fixture.h"

namespace weaver::testing {
namespace {

// Image offsets. A table of 256 slots of 32 bytes takes 8192, the distance from the receive slots
// to the transmit slots and from there to the header.
constexpr std::size_t kJ1939ReceiveSlots = 16384;
constexpr std::size_t kJ1939TransmitSlots = 24576;
constexpr std::size_t kHeader = 32768;

class Variant10Image : public ProjectFixture {
protected:
    // Set in the constructor, so it is in place before a test body compiles.
    Variant10Image() { variant_ = 10; }

    static std::vector<std::uint8_t> slice(const std::vector<std::uint8_t>& image,
                                           std::size_t offset, std::size_t count) {
        return {image.begin() + static_cast<std::ptrdiff_t>(offset),
                image.begin() + static_cast<std::ptrdiff_t>(offset + count)};
    }
    // Own IP address, subnet mask and gateway, as the header holds them.
    static std::vector<std::uint8_t> addresses(const std::vector<std::uint8_t>& image) {
        return slice(image, kHeader + 40, 12);
    }
};

TEST_F(Variant10Image, EmptyProjectByteForByte) {
    const auto image = compile();
    ASSERT_EQ(image.size(), 34816u);
    // Unused CAN slots are half zeros and half 0xFF, while unused J1939 slots are zero throughout,
    // hence the two separate checks. 512 slots of 32 bytes end at 16384.
    for (std::size_t slot = 0; slot < 512; ++slot) {
        std::vector<std::uint8_t> unused(16, 0x00);
        unused.resize(32, 0xFF);
        ASSERT_EQ(slice(image, slot * 32, 32), unused) << "CAN slot " << slot;
    }
    EXPECT_EQ(slice(image, kJ1939ReceiveSlots, 16384), std::vector<std::uint8_t>(16384, 0));

    std::vector<std::uint8_t> header(2048, 0);
    const auto put = [&header](std::size_t offset, const std::string& bytes) {
        const auto values = hexBytes(bytes);
        std::copy(values.begin(), values.end(),
                  header.begin() + static_cast<std::ptrdiff_t>(offset));
    };
    put(0, "90 D0 03 00  90 D0 03 00");  // both bit rates 250000
    put(12, "80 25 00 00");
    put(20, "01 00 00 00");
    put(40, "C0 A8 02 CD  FF FF FF 00  FF FF FF FF");
    put(52, "10 27 11 27 11 27");
    put(60, "80 25 00 00");
    // Table addresses are 0x60000 plus the image offset. The pair at 344 shows it for J1939: 16384
    // gives 0x64000 and 24576 gives 0x66000.
    put(272, "00 00 06 00  00 20 06 00");
    put(344, "00 40 06 00  00 60 06 00");
    put(356, "88 13 00 00");
    put(2044, "5B 0F 00 00");
    EXPECT_EQ(slice(image, kHeader, 2048), header);
    // Tests the expected header itself: its bytes must add up to the stored 5B 0F = 0x0F5B = 3931,
    // so a slip in the lists above shows here.
    EXPECT_EQ(std::accumulate(header.begin(), header.begin() + 2044, 0u), 3931u);
}

// An empty settings document has other defaults than an absent one: timeout 0 instead of 5000,
// second bit rate 1000000 instead of 250000. The gateway stays FF unless ETHERNET_EN_GAT is
// exactly 1, so a leading space leaves it off. J1939_TIMEOUT 3 is stored as 3000, 0x1FE is cut to
// FE, and CAN_Baudrate 10 gives 250000, not the rate of a missing element.
TEST_F(Variant10Image, SettingsDocumentReplacesTheDefaults) {
    const struct {
        const char* settings;
        std::uint32_t j1939;
        std::uint32_t can;
        std::uint32_t timeout;
        const char* addresses;
    } cases[] = {
        {"", 250000, 1000000, 0, "C0 A8 00 0A  FF FF FF 00  FF FF FF FF"},
        {"<ETHERNET_EN_GAT>1</ETHERNET_EN_GAT>", 250000, 1000000, 0,
         "C0 A8 00 0A  FF FF FF 00  C0 A8 00 01"},
        {"<ETHERNET_EN_GAT>1</ETHERNET_EN_GAT><ETHERNET_GAT4>0x1FE</ETHERNET_GAT4>"
         "<ETHERNET_IP1>10</ETHERNET_IP1><ETHERNET_SM4>x</ETHERNET_SM4>"
         "<J1939_BAUDRATE>8</J1939_BAUDRATE><CAN_Baudrate>3</CAN_Baudrate>"
         "<J1939_TIMEOUT>3</J1939_TIMEOUT>",
         1000000, 62500, 3000, "0A A8 00 0A  FF FF FF 00  C0 A8 00 FE"},
        {"<ETHERNET_EN_GAT> 1</ETHERNET_EN_GAT><J1939_BAUDRATE>9</J1939_BAUDRATE>"
         "<CAN_Baudrate>10</CAN_Baudrate>",
         250000, 250000, 0, "C0 A8 00 0A  FF FF FF 00  FF FF FF FF"},
    };
    for (const auto& c : cases) {
        writeSettings(c.settings);
        const auto image = compile();
        EXPECT_EQ(word(image, kHeader), c.j1939) << c.settings;
        EXPECT_EQ(word(image, kHeader + 4), c.can) << c.settings;
        EXPECT_EQ(word(image, kHeader + 356), c.timeout) << c.settings;
        EXPECT_EQ(addresses(image), hexBytes(c.addresses)) << c.settings;
    }
}

TEST_F(Variant10Image, J1939SlotsCarryTheirDataOffsets) {
    writeTable("J1939_Receive.xml",
               {R"(DataPage="0" PGN="65226" SourceAddress="3" TransportProtocol="y" StartByte="5" )"
                R"(NumBytes="20" OnRequest="Y" OnReq_Time="100")",
                R"(DataPage="0" PGN="65265" SourceAddress="0" TransportProtocol="N")"});
    writeTable("J1939_Transmit.xml",
               {R"(Priority="6" DataPage="0" PGN="65280" SourceAddress="128" OnTimer="Y" )"
                R"(OnTimer_Time="100")",
                R"(Priority="3" DataPage="0" PGN="61444" SourceAddress="0" OnRequest="y")"});
    const auto image = compile();
    std::vector<std::uint8_t> zeros(16, 0);
    EXPECT_EQ(slice(image, kJ1939ReceiveSlots, 16),
              hexBytes("03 CA FE 00  05 00 05 00  14 00 00 00  64 00 00 00"));
    // Bytes 10 and 11 hold the data offset: 0x14 here, because the first frame takes 20 bytes.
    EXPECT_EQ(slice(image, kJ1939ReceiveSlots + 32, 16),
              hexBytes("00 F1 FE 00  00 00 00 00  08 00 14 00  00 00 00 00"));
    // Identifier 0x18FF0080 has no top bit set, unlike the same frame in variant 0. Flag 4 goes
    // with OnTimer and 1 with OnRequest; the second slot's data offset is 8.
    EXPECT_EQ(slice(image, kJ1939TransmitSlots, 16),
              hexBytes("80 00 FF 18  04 00 00 00  00 00 00 00  64 00 00 00"));
    EXPECT_EQ(slice(image, kJ1939TransmitSlots + 32, 16),
              hexBytes("00 04 F0 0C  01 00 00 00  00 00 08 00  00 00 00 00"));
    for (std::size_t slot : {kJ1939ReceiveSlots, kJ1939TransmitSlots}) {
        EXPECT_EQ(slice(image, slot + 16, 16), zeros);
        EXPECT_EQ(slice(image, slot + 64, 32), std::vector<std::uint8_t>(32, 0));
    }
    EXPECT_EQ(word(image, kHeader + 144), 2u);
    EXPECT_EQ(word(image, kHeader + 148), 2u);
}

TEST_F(Variant10Image, OverFullTablesStopTheCompile) {
    // The raw string needs the extra dash in its delimiter, because the text itself contains a
    // closing parenthesis followed by a quote.
    const std::string can = R"-(Cob-ID="1" Type="2.0A (11bits)" Dimension="0" TimeOut="0")-";
    const std::pair<const char*, std::string> cases[] = {
        {"J1939_Receive.xml", R"(DataPage="0" PGN="1")"},
        {"J1939_Transmit.xml", R"(Priority="6" PGN="1")"},
        {"CAN_Define_Receive.xml", can},
    };
    for (const auto& [document, row] : cases) {
        std::filesystem::remove_all(projectDir());
        writeTable(document, std::vector<std::string>(256, row));
        EXPECT_EQ(compile().size(), 34816u) << document;
        // Removes the image of the 256-row compile, so the last check proves that the refused
        // compile wrote none.
        std::filesystem::remove_all(projectDir() / "bin");
        writeTable(document, std::vector<std::string>(257, row));
        EXPECT_THROW(compile(), CompileError) << document;
        EXPECT_FALSE(std::filesystem::exists(imageFile())) << document;
    }
}

}  // namespace
}  // namespace weaver::testing
