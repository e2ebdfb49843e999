/*
 * Compiles small projects for variants 3 and 9 and compares the image bytes with expected
 * literals. A test writes XML documents with the fixture's helpers, compiles, and checks words or
 * slices at set offsets. One variant 9 compile gives two files: a shared image with the same
 * 2048-byte header size as variant 3, and a packed one without that header. compileVariant9
 * returns the first and leaves the second in compact_. It also leaves variant_ at 9, so a test
 * that goes back to variant 3 must set variant_ again before it calls compile().
 */
#include <gtest/gtest.h>

#include "configurator/compiler/compile_error.h"
#include "tests/configurator/compiler/project_fixture.h"

namespace weaver::testing {
namespace {

class EthernetImage : public ProjectFixture {
protected:
    EthernetImage() { variant_ = 3; }

    // Variant 9: compiles, then gives its "bank_k.bin"; compact_ holds its "bank.bin".
    std::vector<std::uint8_t> compileVariant9() {
        variant_ = 9;
        // The compile has to come before the read below, because it is what writes bank_k.bin.
        // When it throws, the assignment never happens and compact_ still holds the packed image
        // of the previous compile.
        compact_ = compile();
        const std::string bytes = readFile(projectDir() / "bin" / "bank_k.bin");
        return {bytes.begin(), bytes.end()};
    }
    void expectStop(const std::string& document, const std::string& message) {
        try {
            compileVariant9();
            ADD_FAILURE() << "the project was compiled";
        } catch (const CompileError& error) {
            EXPECT_EQ(error.document(), document);
            EXPECT_EQ(std::string(error.what()), message);
        }
    }
    // The range must lie inside the image: offset + count may not exceed its size. An ASSERT_EQ on
    // the size before slicing ends the test before a short image is read past its end.
    static std::vector<std::uint8_t> slice(const std::vector<std::uint8_t>& image,
                                           std::size_t offset, std::size_t count) {
        return {image.begin() + static_cast<std::ptrdiff_t>(offset),
                image.begin() + static_cast<std::ptrdiff_t>(offset + count)};
    }
    // Every setting the packed image needs, each 1 unless given in `replaced`.
    void writeBoardSettings(const std::string& replaced = "") {
        std::string elements = replaced;
        for (const char* name :
             {"BaudRateCAN", "TimeOut_Data", "Peer_to_Peer", "Filter_FECA", "TimeOut_FECA", "IP1",
              "IP2", "IP3", "IP4", "SN1", "SN2", "SN3", "SN4", "PORT", "Protocol"}) {
            // The search includes the angle brackets, so a name matches as a whole opening tag.
            // With "<PORT>502</PORT>" in `replaced`, PORT keeps 502 and no second PORT element
            // with 1 is added.
            const std::string open = "<" + std::string(name) + ">";
            if (replaced.find(open) == std::string::npos) {
                elements += open + "1</" + std::string(name) + ">";
            }
        }
        writeSettings(elements);
    }

    std::vector<std::uint8_t> compact_;
};

TEST_F(EthernetImage, Variant3EmptyProjectByteForByte) {
    std::filesystem::create_directories(projectDir());
    const auto image = compile();
    std::vector<std::uint8_t> expected(2048, 0);
    const auto put = [&expected](std::size_t offset, const std::string& bytes) {
        const auto values = hexBytes(bytes);
        std::copy(values.begin(), values.end(),
                  expected.begin() + static_cast<std::ptrdiff_t>(offset));
    };
    put(0, "90 D0 03 00  90 D0 03 00  80 25 00 00");
    put(20, "01 00 00 00");
    put(28, "E8 03 00 00");
    // Three addresses of four bytes, then three 16-bit numbers, low byte first: 10 27 is 10000 and
    // 11 27 is 10001. These are the values for a project without ParGen.xml.
    put(40, "C0 A8 00 0A  FF FF FF 00  FF FF FF FF  10 27 11 27 11 27");
    put(60, "80 25 00 00");
    put(408, "00 88 06 00");
    put(424, "01 00 00 00");
    // The last word is the sum of the bytes before it, so a changed default above changes this
    // number too. For example, each 90 D0 03 00 adds 144 + 208 + 3 = 355.
    put(2044, "9D 0E 00 00");  // 3741
    EXPECT_EQ(image, expected);
}

TEST_F(EthernetImage, EachVariantReadsItsOwnSettingNames) {
    // The first case has a ParGen.xml without settings, which is not the same as having no file:
    // the port is then 502 instead of 10001 and the timeout 5000 instead of 0. In the second,
    // 0x1FF keeps its low byte FF, and the gateway parts not given come from 192.168.0.1. In the
    // third, GAT4 sets the last gateway byte to 4 and GA4 has no effect. It spells out the 15
    // settings the packed image needs, since that compile would stop without them.
    const struct {
        int variant;
        const char* settings;
        std::uint32_t bitRate, peerToPeer, timeout, deviceId, port;
        const char* addresses;
    } cases[] = {
        {3, "", 250000, 0, 5000, 1, 502, "C0 A8 00 0A  FF FF FF 00  FF FF FF FF"},
        {3,
         "<J1939_BAUDRATE>6</J1939_BAUDRATE><J1939_PEER_TO_PEER>1</J1939_PEER_TO_PEER>"
         "<J1939_TIMEOUT>2</J1939_TIMEOUT><J1939_Device_ID>9</J1939_Device_ID>"
         "<ETHERNET_IP4>0x1FF</ETHERNET_IP4><ETHERNET_EN_GAT>1</ETHERNET_EN_GAT>"
         "<ETHERNET_GAT1>10</ETHERNET_GAT1><ETHERNET_Port>8000</ETHERNET_Port><PORT>7</PORT>",
         500000, 1, 2000, 9, 8000, "C0 A8 00 FF  FF FF FF 00  0A A8 00 01"},
        {9,
         "<BaudRateCAN>0</BaudRateCAN><Peer_to_Peer>2</Peer_to_Peer><TimeOut_Data>1"
         "</TimeOut_Data><SN2>0</SN2><Enable_GAT>1</Enable_GAT><GAT4>4</GAT4><GA4>5</GA4>"
         "<PORT>7</PORT><Protocol>0</Protocol><IP1>1</IP1><IP2>1</IP2><IP3>1</IP3><IP4>1</IP4>"
         "<SN1>1</SN1><SN3>1</SN3><SN4>1</SN4><Filter_FECA>0</Filter_FECA>"
         "<TimeOut_FECA>0</TimeOut_FECA>",
         10000, 0, 1000, 1, 7, "01 01 01 01  01 00 01 01  C0 A8 00 04"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        writeSettings(c.settings);
        variant_ = c.variant;
        const auto image = c.variant == 9 ? compileVariant9() : compile();
        ASSERT_EQ(image.size(), 2048u);
        EXPECT_EQ(word(image, 0), c.bitRate);
        EXPECT_EQ(word(image, 4), c.bitRate);
        // The word is not a plain copy of the setting: 1 gives 1, but 2 gives 0.
        EXPECT_EQ(word(image, 416), c.peerToPeer);
        // The setting is multiplied by 1000, so 2 becomes 2000.
        EXPECT_EQ(word(image, 420), c.timeout);
        EXPECT_EQ(word(image, 424), c.deviceId);
        // This word spans two 16-bit ports, at offsets 54 and 56, which both take the one setting:
        // 502 gives 0x01F601F6.
        EXPECT_EQ(word(image, 54), c.port | c.port << 16);
        EXPECT_EQ(slice(image, 40, 12), hexBytes(c.addresses));
    }
}

TEST_F(EthernetImage, Variant3AppendsAFrameRecordPerReceiveRow) {
    writeTable("J1939_Receive.xml",
               {R"(DataPage="1" PGN="65265" SourceAddress="3" TransportProtocol="Y" StartByte="2")"
                R"( NumBytes="20" CancelData="y" OnRequest="Y" OnReq_Time="100")",
                R"(DataPage="x" PGN="61444" TransportProtocol="N" StartByte="5")"});
    const auto image = compile();
    ASSERT_EQ(image.size(), 2048u + 64);
    EXPECT_EQ(word(image, 404), 2u);
    // The data lengths added up: 20 for the first row and 8 for the second, which uses no
    // transport protocol.
    EXPECT_EQ(word(image, 412), 28u);
    // The first four bytes are the identifier, low byte first: source address 3, PGN 65265
    // (0xFEF1), data page 1. The three flags make 07, and 64 is the request time of 100.
    std::vector<std::uint8_t> records =
        hexBytes("03 F1 FE 01  07 00 02 00 14 00 00 00 64 00 00 00");
    records.resize(32, 0);
    // The unreadable data page and the missing source address become 0. Without transport protocol
    // the start byte 5 is stored as 0 and the length is 8. The 14 is the data offset, 20, just
    // past the first row's data.
    const auto second = hexBytes("00 04 F0 00  00 00 00 00 08 00 14 00");
    records.insert(records.end(), second.begin(), second.end());
    records.resize(64, 0);
    EXPECT_EQ(slice(image, 2048, 64), records);
}

TEST_F(EthernetImage, Variant9WritesBothImagesFromTheBoardDocuments) {
    writeTable("RCobDef.xml",
               {R"(DataPage="0" PGN="65265" ID_DEV="3" MultiFrame="Y" StartByte="1" NByte="20")"
                R"( Delete="y")",
                R"(DataPage="0" PGN="61444" ID_DEV="0" MultiFrame="N" StartByte="" NByte="x")",
                R"(DataPage="0" PGN="61444" ID_DEV="0x1F7" StartByte="0" NByte="9" Delete="Y")"});
    const auto shared = compileVariant9();
    ASSERT_EQ(shared.size(), 2048u + 96);
    // Start byte 1 is stored one less in the shared image, as written in the packed one.
    EXPECT_EQ(slice(shared, 2048, 12), hexBytes("03 F1 FE 00  03 00 00 00 14 00 00 00"));
    // 20 + 8 + 8: a row that is not multi-frame counts 8, whatever its NByte says.
    EXPECT_EQ(word(shared, 412), 36u);

    // Without "ParGen.xml" the packed image ends after the frame records.
    const std::vector<std::uint8_t> frames = hexBytes(
        "08 00 00 00  29 00 00 00"
        "  00 F1 FE 03  01 01 00 14 00 00 00"
        "  00 04 F0 00  00 00 00 00 00 14 00"
        "  00 04 F0 F7  00 00 00 00 00 1C 00");
    // The two leading words are offsets: 8 for the frame records and 41 (0x29) for what follows
    // them, 8 + 3 * 11. The records end with data offsets 0, 20 and 28. Rows without
    // MultiFrame="Y" store start and length as 0, which is why the empty StartByte and the NByte
    // "x" do not stop the compile.
    EXPECT_EQ(compact_, frames);

    writeBoardSettings(
        "<BaudRateCAN>4</BaudRateCAN><TimeOut_FECA>300</TimeOut_FECA>"
        "<PORT>502</PORT><Peer_to_Peer>0</Peer_to_Peer>");
    compileVariant9();
    ASSERT_EQ(compact_.size(), 8u + 11 * 3 + 21 + 32 + 4 * 3);
    EXPECT_EQ(slice(compact_, 0, frames.size()), frames);
    // BaudRateCAN 4 is stored as 05, TimeOut_FECA 300 as 2C 01 and PORT 502 as F6 01. The block
    // ends with the frame count, 3, and the data total, 36.
    EXPECT_EQ(slice(compact_, 41, 21),
              hexBytes("05 01 00 01 2C 01  01 01 01 01  01 01 01 01  F6 01  01  03 00  24 00"));
    std::vector<std::uint8_t> mask(32, 0);
    // One bit per row in document order, set for Delete: rows 0 and 2 give 0b101. Counted in the
    // sorted order of the identifiers below, it would be 0b110.
    mask[0] = 0b101;
    EXPECT_EQ(slice(compact_, 62, 32), mask);
    EXPECT_EQ(slice(compact_, 94, 12), hexBytes("00 04 F0 00  F7 04 F0 00  03 F1 FE 00"));
}

TEST_F(EthernetImage, Variant9IdentifiersAreSortedAfterPeerToPeerClearsTheirLowByte) {
    writeTable("RCobDef.xml",
               {R"(DataPage="0" PGN="65265" ID_DEV="3")", R"(DataPage="0" PGN="65265" ID_DEV="1")",
                R"(DataPage="1" PGN="0" ID_DEV="0")", R"(DataPage="0" PGN="61444" ID_DEV="200")"});
    writeBoardSettings("<Peer_to_Peer>1</Peer_to_Peer>");
    compileVariant9();
    // The order is by the number, not by the stored bytes: 0x01000000 comes last although its
    // first bytes are 00. Device numbers 3 and 1 both become 0, and the two equal identifiers are
    // both kept.
    EXPECT_EQ(slice(compact_, compact_.size() - 16, 16),
              hexBytes("00 04 F0 00  00 F1 FE 00  00 F1 FE 00  00 00 00 01"));
}

TEST_F(EthernetImage, Variant9PackedImageReadsStrictly) {
    writeBoardSettings();
    writeTable("RCobDef.xml", {R"(DataPage="0" PGN="1")"});
    expectStop("RCobDef.xml", "Error in RCobDef.xml, row 1: the attribute \"ID_DEV\" is missing.");
    writeTable("RCobDef.xml", {R"(DataPage="0" PGN="1" ID_DEV="0" MultiFrame="Y" StartByte="1")"
                               R"( NByte="a")"});
    expectStop("RCobDef.xml",
               "Error in RCobDef.xml, row 1: the attribute \"NByte\" is not an integer (\"a\").");

    // The table is made valid before the settings are broken, so that the stop can come from
    // ParGen.xml alone.
    writeTable("RCobDef.xml", {R"(DataPage="0" PGN="1" ID_DEV="0")"});
    writeBoardSettings("<Protocol>tcp</Protocol>");
    expectStop("ParGen.xml", "Error in ParGen.xml: the setting \"Protocol\" is not an integer.");
    writeSettings("");
    expectStop("ParGen.xml", "Error in ParGen.xml: the setting \"BaudRateCAN\" is missing.");
    // No compile in this test has succeeded so far, so even the shared image must not have been
    // written.
    EXPECT_FALSE(std::filesystem::exists(projectDir() / "bin" / "bank_k.bin"));

    writeTable("RCobDef.xml", std::vector<std::string>(251, R"(DataPage="0" PGN="1" ID_DEV="0")"));
    writeBoardSettings();
    expectStop("RCobDef.xml", "RCobDef.xml holds 251 frames; the device takes at most 250.");
}

TEST_F(EthernetImage, Variant3StopsBeyondTheDeviceSlots) {
    writeTable("J1939_Receive.xml", std::vector<std::string>(256, R"(PGN="1")"));
    // 256 rows are the last count that fits, at 32 bytes each; one more must stop the compile.
    EXPECT_EQ(compile().size(), 2048u + 256 * 32);
    writeTable("J1939_Receive.xml", std::vector<std::string>(257, R"(PGN="1")"));
    EXPECT_THROW(compile(), CompileError);
}

}  // namespace
}  // namespace weaver::testing
