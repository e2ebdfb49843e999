/*
 * Pins down, byte by byte, the Modbus slave image of variants 1 and 7, built from small projects
 * that each test writes to disk. compile() goes through the base fixture for variant 1, while
 * buildVariant7() calls the variant 7 builder directly; both read projectDir(), so documents must
 * be written before either call. The two images share one layout: receive frames, transmit frames,
 * receive mappings, transmit mappings, then a 2048-byte header with settings, counts and a closing
 * byte sum. Tests cut slices out of the image and compare them with hex text.
 */
#include "configurator/compiler/modbus_slave_image.h"

#include <gtest/gtest.h>

#include <numeric>

#include "configurator/compiler/compile_error.h"
#include "tests/configurator/compiler/project_fixture.h"

namespace weaver::testing {
namespace {

// Start offsets of the areas; the receive frames begin at 0. Frame slots are 32 bytes and mapping
// records 8, so the distances give the capacities: 8192 / 32 = 256 frames each way and (49152 -
// 16384) / 8 = 4096 records per mapping table. TablesBeyondTheDeviceStop relies on these limits.
constexpr std::size_t kTransmitSlots = 8192;
constexpr std::size_t kReceiveMappings = 16384;
constexpr std::size_t kTransmitMappings = 49152;
constexpr std::size_t kHeader = 81920;

class ModbusSlaveImage : public ProjectFixture {
protected:
    ModbusSlaveImage() { variant_ = 1; }

    // Variant 7's "bank.bin" alone, without the packed images built before it.
    std::vector<std::uint8_t> buildVariant7() {
        ImageBuffer image(kSlaveImageLength, kSlaveImageFirstAddress);
        BuildVariant7SlaveImage(projectDir(), image);
        // The bytes are copied out because image ends with this function. begin and end come from
        // two separate calls, so allBytes() must give a view or reference to the same storage, not
        // a fresh copy.
        return {image.allBytes().begin(), image.allBytes().end()};
    }

    static std::vector<std::uint8_t> slice(const std::vector<std::uint8_t>& image,
                                           std::size_t offset, std::size_t count) {
        // Iterator arithmetic has no bounds check, unlike the at() in half(): offset + count must
        // not pass the end of the image.
        return {image.begin() + static_cast<std::ptrdiff_t>(offset),
                image.begin() + static_cast<std::ptrdiff_t>(offset + count)};
    }
    // A record of `size` bytes: `bytes` from its start, zeros after.
    static std::vector<std::uint8_t> record(const std::string& bytes, std::size_t size) {
        std::vector<std::uint8_t> values = hexBytes(bytes);
        // resize also cuts: a text longer than size would lose its tail silently and weaken the
        // comparison.
        values.resize(size, 0);
        return values;
    }
    static std::uint32_t half(const std::vector<std::uint8_t>& image, std::size_t offset) {
        return image.at(offset) | image.at(offset + 1) << 8;
    }
};

TEST_F(ModbusSlaveImage, EmptyProjectIsZeroButTheHeaderInBothVariants) {
    std::filesystem::create_directories(projectDir());
    std::vector<std::uint8_t> header(2048, 0);
    const auto put = [&header](std::size_t offset, const std::string& bytes) {
        const auto values = hexBytes(bytes);
        std::copy(values.begin(), values.end(),
                  header.begin() + static_cast<std::ptrdiff_t>(offset));
    };
    put(0, "90 D0 03 00");
    put(12, "80 25 00 00  08 00");
    put(52, "10 27");
    put(60, "80 25 00 00  08 00");
    // These four words differ exactly as the area offsets do: 0x54000 for the receive frames, then
    // 0x54000 + 8192 = 0x56000, + 16384 = 0x58000 and + 49152 = 0x60000.
    put(204, "00 40 05 00  00 60 05 00");
    put(268, "00 80 05 00  00 00 06 00");
    put(2044, "29 04 00 00");
    // Checks the expected header itself: the last word, 0x0429 = 1065, is the sum of the 2044
    // bytes before it and leaves itself out.
    EXPECT_EQ(std::accumulate(header.begin(), header.begin() + 2044, 0u), 1065u);

    for (const auto& image : {compile(), buildVariant7()}) {
        // Must stop the test on a wrong size, since the slices below would read past the end.
        ASSERT_EQ(image.size(), 83968u);
        EXPECT_EQ(slice(image, 0, kHeader), std::vector<std::uint8_t>(kHeader, 0));
        EXPECT_EQ(slice(image, kHeader, 2048), header);
    }
}

TEST_F(ModbusSlaveImage, SettingsWithoutElementsTakeTheElementDefaults) {
    writeSettings("");
    const auto variant1 = compile();
    // The sum follows from the empty project's 1065: the addresses add 2155, port 502 (F6 01)
    // twice 247, the timeout 5000 (88 13) 155 and the word at 28 adds 1, which makes 3870. A
    // changed default therefore moves this number too.
    EXPECT_EQ(word(variant1, kHeader + 2044), 3870u);
    EXPECT_EQ(slice(variant1, kHeader + 40, 12), hexBytes("C0 A8 00 0A  FF FF FF 00  FF FF FF FF"));
    EXPECT_EQ(half(variant1, kHeader + 54), 502u);
    EXPECT_EQ(half(variant1, kHeader + 56), 502u);
    EXPECT_EQ(word(variant1, kHeader + 276), 5000u);
    EXPECT_EQ(word(variant1, kHeader + 28), 1u);
    EXPECT_EQ(word(variant1, kHeader + 256), 0u);

    const auto variant7 = buildVariant7();
    // Variant 7 differs by the 50 in the word at 256, so its sum is 3870 + 50.
    EXPECT_EQ(word(variant7, kHeader + 2044), 3920u);
    EXPECT_EQ(word(variant7, kHeader + 256), 50u);
}

TEST_F(ModbusSlaveImage, EachProductReadsItsOwnSettingNames) {
    // Bit rates are given as codes: 8 becomes 1000000 and 2 becomes 50000. The timeout is
    // multiplied by 1000, the register timeout is stored as written, and a port keeps its low 16
    // bits, so 70000 becomes 4464. In options, peer to peer sets 1 and the filter sets 2.
    const struct {
        bool variant7;
        const char* settings;
        std::uint32_t bitRate, options, timeout, registerTimeout, port;
        const char* addresses;
    } cases[] = {
        {false,
         "<J1939_BAUDRATE>8</J1939_BAUDRATE><J1939_TIMEOUT>2</J1939_TIMEOUT>"
         "<J1939_ModReg_TO>7</J1939_ModReg_TO><J1939_PEER_TO_PEER>1</J1939_PEER_TO_PEER>"
         "<MODBUS_TCP_SLAVE_IP1>0x10A</MODBUS_TCP_SLAVE_IP1><MODBUS_TCP_SLAVE_EN_GAT>1"
         "</MODBUS_TCP_SLAVE_EN_GAT><MODBUS_TCP_SLAVE_GAT4>9</MODBUS_TCP_SLAVE_GAT4>"
         "<MODBUS_TCP_SLAVE_Port>70000</MODBUS_TCP_SLAVE_Port><Filter_FECA>1</Filter_FECA>"
         "<IP1>1</IP1>",
         1000000, 1, 2000, 7, 70000 & 0xFFFF, "0A A8 00 0A  FF FF FF 00  C0 A8 00 09"},
        // The flags count only as exactly "1"; the other product's names are not read.
        {true,
         "<BaudRateCAN>2</BaudRateCAN><TimeOut_Data>3</TimeOut_Data><TO_ModReg>4</TO_ModReg>"
         "<Peer_to_Peer> 1</Peer_to_Peer><Filter_FECA>1</Filter_FECA><IP4>11</IP4>"
         "<SN1>x</SN1><Enable_GAT>1</Enable_GAT><GA1>10</GA1><PORT>503</PORT>"
         "<MODBUS_TCP_SLAVE_Port>9</MODBUS_TCP_SLAVE_Port>",
         50000, 2, 3000, 4, 503, "C0 A8 00 0B  FF FF FF 00  0A A8 00 01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        writeSettings(c.settings);
        const auto image = c.variant7 ? buildVariant7() : compile();
        EXPECT_EQ(word(image, kHeader), c.bitRate);
        EXPECT_EQ(word(image, kHeader + 152), c.options);
        EXPECT_EQ(word(image, kHeader + 276), c.timeout);
        EXPECT_EQ(word(image, kHeader + 252), c.registerTimeout);
        EXPECT_EQ(half(image, kHeader + 54), c.port);
        EXPECT_EQ(half(image, kHeader + 56), c.port);
        // Address, mask and gateway, four bytes each. 0x10A keeps its low byte 0A, and an
        // unreadable "x" leaves the default FF. Once the gateway is enabled, parts not given take
        // defaults instead of FF.
        EXPECT_EQ(slice(image, kHeader + 40, 12), hexBytes(c.addresses));
    }
}

TEST_F(ModbusSlaveImage, Variant1FramesAndMappingsByteForByte) {
    writeTable("J1939_Receive.xml",
               {R"(DataPage="1" PGN="65265" SourceAddress="3" TransportProtocol="y" StartByte="2")"
                R"( NumBytes="16" CancelData="Y" OnRequest="Y" OnReq_Time="500")",
                R"(DataPage="0" PGN="61444" SourceAddress="0" TransportProtocol="N" StartByte="x")"
                R"( NumBytes="x")"});
    writeTable("J1939_Transmit.xml",
               {R"(Priority="6" DataPage="0" PGN="65280" SourceAddress="1" OnTimer="Y")",
                // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one row's attributes, joined
                R"(Priority="3" DataPage="1" PGN="1" SourceAddress="2" NumByte="4" OnRequest="Y")"
                R"( DataChange="Y" OnTimer_Time="250")",
                R"(Priority="0" DataPage="0" PGN="0" SourceAddress="0")", "", ""});
    // Num_Frame counts from 0 here. Row 1 names the second receive frame, whose data begin at 16,
    // so bytes 2 and 3 land at 18 and 19 (12 and 13 in hex). The last row has no Mod_Index and
    // gets 100.
    writeTable("Define_J1939_Rec.xml",
               {R"(Num_Frame="1" Mod_Index="7" Byte_HiPart="2" Byte_LoPart="3")",
                R"(Num_Frame="2" Mod_Index="8" Byte_HiPart="1")",
                R"(Num_Frame="0" Byte_HiPart="0" Byte_LoPart="1")"});
    // Transmit frames take 8 data bytes each, so frame 4 begins at 32 and its byte 8 is 40, or 28
    // in hex. Its missing high byte stays 0 instead of becoming 32. Send_on_Write sets the top bit
    // of the frame number, 02 80, for "1" but not for "2".
    writeTable("Define_J1939_Tra.xml",
               {R"(Num_Frame="5" Mod_Index="1" Byte_HiPart="1" Byte_LoPart="2")",
                R"(Num_Frame="2" Mod_Index="2" Byte_HiPart="1" Byte_LoPart="2" Send_on_Write="1")",
                R"(Num_Frame="-1" Mod_Index="3")",
                R"(Num_Frame="4" Mod_Index="4" Byte_LoPart="8" Send_on_Write="2")"});
    const auto image = compile();

    EXPECT_EQ(slice(image, 0, 32), record("03 F1 FE 01  07 00 02 00 10 00 00 00 F4 01 00 00", 32));
    // An N frame ignores the unreadable StartByte and NumBytes and gets 0 and 8; its data offset
    // 16 is the length of the frame before it.
    EXPECT_EQ(slice(image, 32, 32), record("00 04 F0 00  00 00 00 00 08 00 10 00", 32));
    EXPECT_EQ(slice(image, 64, 32), record("", 32));
    EXPECT_EQ(slice(image, kTransmitSlots, 32),
              record("01 00 FF 18  04 00 00 00 08 00 00 00 00 00 00 00 E8 03 00 00", 32));
    // The top byte joins priority and data page: 3 * 4 + 1 = 0D. The frame sends 4 bytes but still
    // occupies 8, which is why the next one begins at 16.
    EXPECT_EQ(slice(image, kTransmitSlots + 32, 32),
              record("02 01 00 0D  03 00 00 00 04 00 08 00 00 00 00 00 FA 00 00 00", 32));
    EXPECT_EQ(slice(image, kTransmitSlots + 64, 32),
              record("00 00 00 00  00 00 00 00 08 00 10 00 00 00 00 00 E8 03 00 00", 32));

    // Frame 2 of 2 is no frame: the third receive row takes the second record.
    EXPECT_EQ(slice(image, kReceiveMappings, 24),
              record("07 00 01 00 12 00 13 00  64 00 00 00 00 00 01 00", 24));
    // Frame 5 of 5 and frame -1 are skipped.
    EXPECT_EQ(slice(image, kTransmitMappings, 24),
              record("02 00 02 80 11 00 12 00  04 00 04 00 00 00 28 00", 24));
    EXPECT_EQ(slice(image, kHeader + 144, 8), hexBytes("02 00 00 00  05 00 00 00"));
    EXPECT_EQ(slice(image, kHeader + 260, 8), hexBytes("02 00 00 00  02 00 00 00"));
}

TEST_F(ModbusSlaveImage, Variant7ReadsItsOwnNamesAndPackedPositions) {
    writeTable("RCobDef.xml",
               {R"(DataPage="0" PGN="65265" ID_DEV="3" MultiFrame="Y" StartByte="0" NByte="20")"
                R"( Delete="y")",
                R"(DataPage="0" PGN="61444" ID_DEV="0" MultiFrame="N" StartByte="0" NByte="0")",
                R"(DataPage="0" PGN="1" ID_DEV="0" MultiFrame="Y" StartByte="5" NByte="8")"});
    writeTable("TCobDef.xml", {R"(Priority="6" DP="1" PGN="256" ID_DEV="9" NumByte="8")"});
    // NrPdo counts from 1, and PosComp packs both byte positions: 131075 = 2 * 65536 + 3 here, but
    // 35 = 2 * 16 + 3 in the transmit table.
    writeTable("RInfoCob.xml", {R"(Index="40" NrPdo="2" PosComp="131075")",
                                R"(Index="41" PosComp="1")", R"(Index="42" NrPdo="0")"});
    writeTable("TInfoCob.xml", {R"(Index="50" NrPdo="1" PosComp="35" Write_J1939="1")",
                                R"(Index="51" NrPdo="1" PosComp="5")"});
    const auto image = buildVariant7();

    EXPECT_EQ(slice(image, 0, 16), record("03 F1 FE 00  03 00 FF FF 14 00 00 00", 16));
    EXPECT_EQ(slice(image, 32, 16), record("00 04 F0 00  00 00 00 00 08 00 14 00", 16));
    // This variant stores StartByte less one: 5 gives 4, and the 0 of the first row gives FF FF.
    EXPECT_EQ(slice(image, 64, 16), record("00 01 00 00  01 00 04 00 08 00 1C 00", 16));
    EXPECT_EQ(slice(image, kTransmitSlots, 8), hexBytes("09 00 01 19  00 00 00 00"));
    // High byte 2 and low byte 3 on the frame whose data begin at 20; rows naming no frame skipped.
    EXPECT_EQ(slice(image, kReceiveMappings, 16), record("28 00 01 00 16 00 17 00", 16));
    EXPECT_EQ(slice(image, kTransmitMappings, 16),
              record("32 00 00 80 02 00 03 00  33 00 00 00 00 00 05 00", 16));
    EXPECT_EQ(word(image, kHeader + 260), 1u);
    EXPECT_EQ(word(image, kHeader + 264), 2u);
}

TEST_F(ModbusSlaveImage, TablesBeyondTheDeviceStop) {
    writeTable("J1939_Receive.xml", std::vector<std::string>(257, R"(PGN="1")"));
    try {
        compile();
        FAIL() << "257 frames were accepted";
    } catch (const CompileError& error) {
        EXPECT_EQ(error.document(), "J1939_Receive.xml");
    }

    // Back to one frame, so that the build gets as far as the mapping table.
    writeTable("J1939_Receive.xml", {R"(PGN="1")"});
    // Rows that name no frame do not count towards the 4096 records.
    std::vector<std::string> rows(4096, R"(Num_Frame="0" Mod_Index="1")");
    // With one frame present, frame 1 does not exist: 4097 rows give 4096 records and still fit.
    // The row appended later is the 4097th record but row 4098, and the error counts rows from 1,
    // skipped ones included.
    rows.insert(rows.begin(), R"(Num_Frame="1")");
    writeTable("Define_J1939_Rec.xml", rows);
    EXPECT_EQ(word(compile(), kHeader + 260), 4096u);
    rows.emplace_back(R"(Num_Frame="0")");
    writeTable("Define_J1939_Rec.xml", rows);
    try {
        compile();
        FAIL() << "4097 mappings were accepted";
    } catch (const CompileError& error) {
        EXPECT_EQ(error.document(), "Define_J1939_Rec.xml");
        EXPECT_EQ(error.row(), 4098);
    }
}

}  // namespace
}  // namespace weaver::testing
