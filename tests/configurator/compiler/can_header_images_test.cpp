/*
 * Builds small XML projects, compiles them for variants 6, 1006 and 4, and compares the binary
 * image with expected bytes. Each fixture sets `variant_` in its constructor, a test writes its
 * documents, and `compile()` returns the image or throws a `CompileError`. The expected header
 * comes from `headerBlock`, so a test lists just the words that differ from the defaults, while
 * table rows are spelled out as bytes. Documents stay in the project between compilations inside
 * one test, so a loop either overwrites them or deletes the project directory first.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "configurator/compiler/compile_error.h"
#include "tests/configurator/compiler/project_fixture.h"

namespace weaver::testing {
namespace {

// The header follows 512 slots of 32 bytes, 256 for receive frames and 256 for transmit frames:
// 512 * 32 = 16384.
constexpr std::size_t kHeader = 16384;  // the variant-6 header block

// Stores `value` least significant byte first, so 0x64000 becomes 00 40 06 00. The vector is not
// grown: `offset + 4` must lie within it.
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
    // Seven table addresses at 44, 52, ... 92. The word before each address (40, 48, ... 88) is
    // that table's row count and stays 0 here.
    for (std::size_t offset = 44; offset <= 92; offset += 8) putWord(block, offset, 2048);
    // Two runs of five identifiers, at 96 to 112 and at 116 to 132, each run holding 0x101, 0x202,
    // 0x303, 0x404 and 0x505.
    for (std::uint32_t n = 1; n <= 5; ++n) {
        putWord(block, 92 + 4 * n, 0x101 * n);
        putWord(block, 112 + 4 * n, 0x101 * n);
    }
    // Device addresses of the two CAN slot tables. They are 8192 bytes apart, which is 256 slots
    // of 32 bytes. The defaults hold them even for variants whose image has no slots. Their row
    // counts are the words at 136 and 144.
    putWord(block, 140, 0x64000);
    putWord(block, 148, 0x66000);
    // Seven words at 152 to 176: five identifiers, then two timeouts.
    const std::uint32_t custom[] = {0x5A2, 0x4A0, 0xCFFC400, 0xCFFB9C6, 0x18FFC7C6, 1000, 1000};
    for (std::size_t i = 0; i < 7; ++i) putWord(block, 152 + 4 * i, custom[i]);
    // The overrides must go in before the checksum is taken, because the sum covers them too.
    for (const auto& [offset, value] : words) putWord(block, offset, value);
    // The checksum is the plain sum of the first 2044 bytes, kept in the last word. The `0u` start
    // value makes the sum run in 32 bits instead of in the byte type of the elements.
    putWord(block, 2044, std::accumulate(block.begin(), block.begin() + 2044, 0u));
    return block;
}

// Copies `count` bytes from `offset` without a bounds check, so tests assert the image size before
// they slice.
std::vector<std::uint8_t> slice(const std::vector<std::uint8_t>& image, std::size_t offset,
                                std::size_t count) {
    return {image.begin() + static_cast<std::ptrdiff_t>(offset),
            image.begin() + static_cast<std::ptrdiff_t>(offset + count)};
}

// Shared by the variants whose frame documents have a row limit. `expectRowLimit` tries both sides
// of the limit, so a limit that is off by one in either direction fails.
class CanHeaderImage : public ProjectFixture {
protected:
    // `limit` rows of `row` in `document` compile to `size` bytes; one more stops the compilation
    // before anything is written.
    void expectRowLimit(const std::string& document, const std::string& row, std::size_t limit,
                        std::size_t size) {
        writeTable(document, std::vector<std::string>(limit, row));
        EXPECT_EQ(compile().size(), size);
        // The successful compilation above left its image behind. Without this removal the last
        // check could not tell that old image from one written by the failing compilation.
        std::filesystem::remove(imageFile());
        writeTable(document, std::vector<std::string>(limit + 1, row));
        try {
            compile();
            // Unlike FAIL(), this does not leave the function, so the check for a leftover image
            // still runs.
            ADD_FAILURE() << limit + 1 << " rows of " << document << " compiled";
        } catch (const CompileError& error) {
            EXPECT_EQ(std::string(error.what()), document + " holds " + std::to_string(limit + 1) +
                                                     " frames; the device takes at most " +
                                                     std::to_string(limit) + ".");
        }
        EXPECT_FALSE(std::filesystem::exists(imageFile()));
    }
};

class Variant6Image : public CanHeaderImage {
protected:
    Variant6Image() { variant_ = 6; }
};

TEST_F(Variant6Image, EmptyProjectHasUnusedSlotsAndTheSharedDefaults) {
    const auto image = compile();
    ASSERT_EQ(image.size(), 18432u);
    // An unused slot is 16 zero bytes followed by 16 bytes of 0xFF. The `resize` fills just the 16
    // bytes it adds, so the zeros in front stay.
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
    // The values are of different kinds: the baud rates are positions in a table (9 gives 667000,
    // 3 gives 62500), the timeout is multiplied by 1000 (2 gives 2000), and the other two are
    // stored as they are.
    writeSettings(
        "<J1939_BAUDRATE>9</J1939_BAUDRATE><J1939_TIMEOUT>2</J1939_TIMEOUT>"
        "<J1939_PEER_TO_PEER>1</J1939_PEER_TO_PEER><J1939_Device_ID>7</J1939_Device_ID>"
        "<CAN_Baudrate>3</CAN_Baudrate>");
    const auto image = compile();
    ASSERT_EQ(image.size(), 18432u + 3 * 16 + 2 * 12);

    // The identifier 0x123, the timeout 500 (F4 01), the dimension 3 at byte 14, then one 16-bit
    // value per data byte: 10, 11 and 1999 (CF 07). "Byte4" lies beyond the dimension, so its
    // "abc" is never read and the place keeps FF FF.
    EXPECT_EQ(slice(image, 0, 32), hexBytes("23 01 00 00  00 00 00 00  F4 01 00 00  00 00 03 00 "
                                            "0A 00 0B 00 CF 07 FF FF FF FF FF FF FF FF FF FF"));
    // Transmit slots start after the 256 receive slots, at 256 * 32 = 8192. The 29-bit identifier
    // 0x18FF0001 gets bit 31 and becomes 0x98FF0001. "y" and "Y" both count as set, giving the
    // flags 06 at byte 13, while " Y" with its leading space does not, so the second row has flags
    // 00. Its missing "Time_ms" is stored as 0.
    EXPECT_EQ(slice(image, 8192, 64), hexBytes("01 00 FF 98  64 00 00 00  00 00 00 00  00 06 01 00 "
                                               "07 00 FF FF FF FF FF FF FF FF FF FF FF FF FF FF "
                                               "05 00 00 00  00 00 00 00  00 00 00 00  00 00 00 00 "
                                               "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF"));
    // The J1939 tables follow the header, with 16 bytes for a receive row. The 16-bit value at
    // byte 10 is where the frame's data starts, the sum of the lengths before it: 0, then 8, then
    // 8 + 20 = 28 (1C). A row without transport protocol counts as 8 bytes long.
    EXPECT_EQ(slice(image, 18432, 48),
              hexBytes("03 F1 FE 00  06 00 00 00  08 00 00 00  00 00 00 00 "
                       "00 CA FE 01  01 00 01 00  14 00 08 00  E8 03 00 00 "
                       "00 00 01 00  00 00 00 00  08 00 1C 00  00 00 00 00"));
    // A transmit row takes 12 bytes. The parts of the identifier are added, not combined bit by
    // bit: 6 << 26 is 0x18000000, and Data Page 1 and PGN 0x10000 << 8 are 0x01000000 each, which
    // with the source address 0x80 gives 0x1A000080. A bitwise OR would give 0x19000080. The
    // second row's data starts at 8, behind the first frame's 8 bytes.
    EXPECT_EQ(slice(image, 18480, 24), hexBytes("80 00 00 1A  06 00 00 00  FA 00 00 00 "
                                                "00 04 F0 0C  00 00 08 00  00 00 00 00"));
    // The transmit table address is the receive table address plus three rows: 0x68800 + 3 * 16 =
    // 0x68830. The words at 136 and 144 count the CAN receive and transmit rows.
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
    // The CAN rate has two different fallbacks: a missing element gives 1000000, but a value
    // outside the table, such as 10 or -1, gives 250000. The J1939 rate falls back on 250000 in
    // both situations. The two tables also differ, since 10 is valid for J1939 (750000) and not
    // for CAN.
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
    // Data bytes are needed up to the dimension and ignored after it, so "Byte2" missing at
    // dimension 2 stops the compilation while "Byte2" holding "abc" at dimension 1 does not.
    // "TimeOut" is required in a receive row, whereas an unreadable "Time_ms" in a transmit row is
    // accepted.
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
        // The cases use different documents. A bad row left over from an earlier case would stop
        // the compilation with the wrong message.
        std::filesystem::remove_all(projectDir());
        writeTable(c.document, {c.row});
        try {
            compile();
            // Reached when the compilation succeeds, so it fails for a case that expects a
            // message. A case that should compile but throws fails in the handler below, where its
            // message is compared with the empty text.
            EXPECT_STREQ(c.message, "") << c.row;
        } catch (const CompileError& error) {
            EXPECT_EQ(std::string(error.what()), c.message) << c.row;
        }
    }
}

TEST_F(Variant6Image, MoreThan256CanFramesStopBeforeAnythingIsWritten) {
    // One row serves both documents. "TimeOut" is there because the receive document requires it.
    const std::string row = R"-(Cob-ID="1" Type="2.0A (11bits)" Dimension="0" TimeOut="0")-";
    // The receive table is filled to its own limit first, which shows that the 256 transmit rows
    // are counted separately. The image stays at 18432 bytes because CAN frames fill slots that
    // are already part of it.
    writeTable("CAN_Define_Receive.xml", std::vector<std::string>(256, row));
    expectRowLimit("CAN_Define_Transmit.xml", row, 256, 18432);
}

TEST_F(Variant6Image, ExtendedIdentifierOnlyForTheExactListItem) {
    // Bit 31 marks an extended identifier. The type is compared as an exact text, so a lower-case
    // "b" or a trailing space leaves the identifier at 5.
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
    // 18432 + 3966 * 16 = 81888 bytes still fit. The area is 0x78000 - 0x64000 = 81920 bytes, and
    // the image must stay below that.
    writeTable("J1939_Receive.xml", std::vector<std::string>(3966, R"(PGN="1")"));
    EXPECT_EQ(compile().size(), 81888u);
    // Three transmit rows are the fewest that go over: two would give 81912 bytes, three give
    // 81888 + 3 * 12 = 81924.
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

// The image of this variant is the 2048-byte header block alone, without slots or tables, so whole
// images can be compared with `headerBlock`.
class Variant1006Image : public ProjectFixture {
protected:
    Variant1006Image() { variant_ = 1006; }
};

TEST_F(Variant1006Image, IdentifiersGetBit31OnlyWithTheSettingsDocument) {
    // Without a settings document the header keeps its plain defaults, including 250 in the word
    // at 20.
    EXPECT_EQ(compile(), headerBlock({}));

    // An empty settings document is not the same as none: the CAN rate becomes 1000000, and the
    // three J1939 identifiers get bit 31, for example 0x0CFFC400 | 0x80000000 = 0x8CFFC400. The
    // two CAN identifiers at 152 and 156 stay as they are.
    writeSettings("");
    EXPECT_EQ(
        compile(),
        headerBlock({{20, 1000000}, {160, 0x8CFFC400}, {164, 0x8CFFB9C6}, {168, 0x98FFC7C6}}));

    // "abc" leaves the CAN timeout at its default of 1000. The J1939 rate setting has no effect in
    // this variant: 9 leaves the first word at 250000, where variant 6 turns it into 667000.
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

// The header is at offset 0 in this variant's images, with seven tables directly behind it: J1939
// receive and transmit, SDO read and write, TPDO, RPDO and guarded nodes.
class Variant4Image : public CanHeaderImage {
protected:
    Variant4Image() { variant_ = 4; }
    // Two receive frames of 8 and 20 bytes and two transmit frames. In both directions the second
    // frame's data starts at 8, the offset that SDO and PDO rows naming frame 2 must carry. The
    // four rows take 2 * 16 + 2 * 12 = 56 bytes.
    void writeFrames() {
        writeTable("J1939_Receive.xml",
                   {R"(DataPage="0" PGN="65265" SourceAddress="3" TransportProtocol="N")",
                    R"(DataPage="0" PGN="65226" SourceAddress="0" TransportProtocol="Y" )"
                    R"(StartByte="1" NumBytes="20")"});
        writeTable("J1939_Transmit.xml",
                   {R"(Priority="6" DataPage="0" PGN="61444" SourceAddress="0")",
                    R"(Priority="3" DataPage="0" PGN="65280" SourceAddress="1")"});
    }
};

TEST_F(Variant4Image, EmptyProjectIsTheHeaderWithEveryTableAtItsEnd) {
    // An empty table still gets an address, the place where its rows would start: 0x68000 + 2048 =
    // 0x68800 for all seven.
    const auto image = compile();
    ASSERT_EQ(image.size(), 2048u);
    EXPECT_EQ(image, headerBlock({{44, 0x68800},
                                  {52, 0x68800},
                                  {60, 0x68800},
                                  {68, 0x68800},
                                  {76, 0x68800},
                                  {84, 0x68800},
                                  {92, 0x68800}}));
}

TEST_F(Variant4Image, CompilesTheCanopenTablesByteForByte) {
    writeFrames();
    // Only the first row survives. Frame numbers 0 and 3 name neither of the two frames and "x" is
    // no number, so those rows are dropped without an error.
    writeTable(
        "CANopen_Define_Server_SDO_Read.xml",
        {R"(NrPdo="2" Index="0x2000" SubIndex="3" Dimension="1" B1="1" B2="2" B3="0" B4="0")",
         R"(NrPdo="0" Index="0x2001" SubIndex="0" Dimension="0")",
         R"(NrPdo="3" Index="0x2002" SubIndex="0" Dimension="0")",
         R"(NrPdo="x" Index="0x2003" SubIndex="0" Dimension="0")"});
    writeTable("CANopen_Define_Server_SDO_Write.xml",
               {R"(NrPdo="2" Index="0x2100" SubIndex="0" Dimension="0" B1="5" B2="6" B3="7" )"
                R"(B4="8" Send_SDO="1")",
                R"(NrPdo="1" Index="0x2101" SubIndex="255" Dimension="2" B1="8" Send_SDO="0")"});
    // Frame numbers count from 1: 0, a missing one and one past the frames name none.
    writeTable("CANopen_TPDO.xml",
               // Long rows are split across literals on purpose.
               // NOLINTNEXTLINE(bugprone-suspicious-missing-comma)
               {R"(COB-ID="0x181" Dimension="1" Offset="3" Frame_J1939="2" DataChange="Y" )"
                R"(OnCAN="y" OnTimer="N" SendTimer="100")",
                R"(COB-ID="0x183" Dimension="8" Offset="1" Frame_J1939="0" DataChange="Y")",
                R"(COB-ID="0x184" Dimension="8" Offset="1" DataChange="Y")",
                R"(COB-ID="0x185" Dimension="8" Offset="1" Frame_J1939="3")",
                R"(COB-ID="0x182" Dimension="8" Offset="1" Frame_J1939="1" OnTimer="Y" )"
                R"(SendTimer="1000")"});
    writeTable("CANopen_RPDO.xml", {R"(COB-ID="0x201" Dimension="4" Offset="5" Frame_J1939="2")",
                                    R"(COB-ID="0x202" Dimension="4" Offset="5" Frame_J1939="3")"});
    writeTable("CANopen_Define_NodeGuard.xml",
               {R"(NodeID="5" GuardTime="1000" LifeTimeFactor="3")",
                R"(NodeID="127" GuardTime="65535" LifeTimeFactor="255")"});
    // The delay is multiplied by 1000 like the J1939 timeout, so 2 gives 2000, while the two
    // CANopen times below it are stored unchanged.
    writeSettings(
        "<J1939_BAUDRATE>6</J1939_BAUDRATE><J1939_TIMEOUT>3</J1939_TIMEOUT>"
        "<J1939_PEER_TO_PEER>1</J1939_PEER_TO_PEER><J1939_Device_ID>9</J1939_Device_ID>"
        "<CANopen_ID>12</CANopen_ID><CANopen_Baud>4</CANopen_Baud>"
        "<CANopen_Set_Operational>1</CANopen_Set_Operational>"
        "<CANopen_Net_Operational>0</CANopen_Net_Operational>"
        "<CANopen_En_SDO_Client>1</CANopen_En_SDO_Client>"
        "<CANopen_En_NodeGuard>1</CANopen_En_NodeGuard>"
        "<CANopen_NG_Send_Frames>1</CANopen_NG_Send_Frames><CANopen_Delay>2</CANopen_Delay>"
        "<CANopen_SDO_Client_TimeOut>500</CANopen_SDO_Client_TimeOut>"
        "<CANopen_NG_Time_Send_Frames>250</CANopen_NG_Time_Send_Frames>");
    const auto image = compile();
    // 2048 for the header, 56 for the frames, 16 for one SDO read row, 2 * 20 for SDO write, 2 *
    // 16 for TPDO, 8 for one RPDO row and 2 * 4 for guarded nodes make 2208. Rows that were
    // dropped leave no gap.
    ASSERT_EQ(image.size(), 2208u);
    // The SDO in read points into the second receive frame, after the first one's 8 bytes; its
    // "Dimension" 1 is two bytes.
    EXPECT_EQ(slice(image, 2104, 16),
              hexBytes("01 00 08 00  00 20 03 02  01 00 02 00 00 00 00 00"));
    // The stored frame number counts from 0, so "NrPdo" 2 becomes 01 and 1 becomes 00. "Dimension"
    // is a code for the size: 0 gives 4 bytes and 2 gives 1 byte. Missing data bytes are stored as
    // 0.
    EXPECT_EQ(slice(image, 2120, 40), hexBytes("01 00 08 00  00 21 00 04  05 00 06 00 07 00 08 00 "
                                               "01 00 00 00 "
                                               "00 00 00 00  01 21 FF 01  08 00 00 00 00 00 00 00 "
                                               "00 00 00 00"));
    // A TPDO "Dimension" of 1 is stored as it is; a row without "OnCAN" has that flag clear.
    EXPECT_EQ(slice(image, 2160, 32),
              hexBytes("81 01 01 03  03 00 01 00  08 00 00 00  64 00 00 00 "
                       "82 01 08 04  01 00 00 00  00 00 00 00  E8 03 00 00"));
    // The identifier 0x201, the dimension 4, the offset 5 within the PDO, then 8, where the data
    // of frame 2 starts. The row naming frame 3 is dropped.
    EXPECT_EQ(slice(image, 2192, 8), hexBytes("01 02 04 00  05 00 08 00"));
    EXPECT_EQ(slice(image, 2200, 8), hexBytes("05 03 E8 03  7F FF FF FF"));
    // The word at 24 packs the five on/off settings: 29 = 1 + 4 + 8 + 16, where the clear bit of
    // value 2 belongs to the one setting given as 0. Each table address is the previous one plus
    // the previous table's size, for example 0x68820 + 2 * 12 = 0x68838.
    EXPECT_EQ(slice(image, 0, 2048),
              headerBlock(
                  {{0, 500000}, {4, 3000},     {8, 1},    {12, 9},       {16, 12}, {20, 125000},
                   {24, 29},    {28, 2000},    {32, 500}, {36, 250},     {40, 2},  {44, 0x68800},
                   {48, 2},     {52, 0x68820}, {56, 1},   {60, 0x68838}, {64, 2},  {68, 0x68848},
                   {72, 2},     {76, 0x68870}, {80, 1},   {84, 0x68890}, {88, 2},  {92, 0x68898}}));
}

// The SDO and PDO tables are read only beside the frames they point into, the guarded nodes only
// with node guarding switched on.
TEST_F(Variant4Image, TablesAreReadOnlyWhenTheirFramesOrSettingAreThere) {
    // Node guarding depends on its setting and not on frames. The setting must be exactly "1":
    // with a leading space it counts as off, just as it does without a settings document.
    const struct {
        const char* what;
        bool frames;
        const char* nodeGuarding;  // nullptr: no settings document
        std::uint32_t counts[5];   // SDO read, SDO write, TPDO, RPDO, guarded nodes
    } cases[] = {
        {"frames, node guarding on", true, "1", {1, 1, 1, 1, 1}},
        {"no frames", false, "1", {0, 0, 0, 0, 1}},
        {"node guarding off", true, "0", {1, 1, 1, 1, 0}},
        {"node guarding \" 1\"", true, " 1", {1, 1, 1, 1, 0}},
        {"no settings", true, nullptr, {1, 1, 1, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(projectDir());
        if (c.frames) writeFrames();
        if (c.nodeGuarding) {
            writeSettings(std::string("<CANopen_En_NodeGuard>") + c.nodeGuarding +
                          "</CANopen_En_NodeGuard>");
        }
        const std::string sdo = R"(NrPdo="1" Index="0x2000" SubIndex="0" Dimension="0")";
        const std::string pdo = R"(COB-ID="0x181" Dimension="8" Offset="1" Frame_J1939="1")";
        writeTable("CANopen_Define_Server_SDO_Read.xml", {sdo});
        writeTable("CANopen_Define_Server_SDO_Write.xml", {sdo});
        writeTable("CANopen_TPDO.xml", {pdo});
        writeTable("CANopen_RPDO.xml", {pdo});
        writeTable("CANopen_Define_NodeGuard.xml",
                   {R"(NodeID="1" GuardTime="1" LifeTimeFactor="1")"});
        const auto image = compile();
        // `end` runs along the image as the tables are added up. It is the expected offset of the
        // next table and, after the loop, the expected image size.
        std::size_t end = 2048 + (c.frames ? 2 * 16 + 2 * 12 : 0);
        for (std::size_t table = 0; table < 5; ++table) {
            // Bytes per row, in the order of the counts above.
            const std::size_t sizes[] = {16, 20, 16, 8, 4};
            EXPECT_EQ(word(image, 56 + 8 * table), c.counts[table]) << "table " << table + 3;
            EXPECT_EQ(word(image, 60 + 8 * table), 0x68000 + end) << "table " << table + 3;
            end += c.counts[table] * sizes[table];
        }
        EXPECT_EQ(image.size(), end);
    }
}

// Identifiers come from the frame documents only beside the settings; each of the five frames
// that cannot be read falls back on 0x101 times its number.
TEST_F(Variant4Image, FrameIdentifiersFollowTheSettingsAndFallBackOneByOne) {
    // Row by row: one without and one with a priority in its identifier, one with an unreadable
    // PGN and one without a source address. The text between rows is not counted as a row, and the
    // fifth row is absent.
    write("CANopen_Define_Client_SDO.xml",
          R"(<J1939_Frames_SDOClient>)"
          R"(<row Priority="3" DataPage="0" PGN="0xFF01" SA="0x80"/>)"
          R"(<row Priority="6" DataPage="0" PGN="0xFF00" SA="0x80"/>)"
          R"(text<row DataPage="1" PGN="abc" SA="1"/>)"
          R"(<row Priority="7" DataPage="1" PGN="0xFECA"/>)"
          R"(</J1939_Frames_SDOClient>)");
    write("CANopen_Define_NG_J1939_Frames.xml",
          R"(<NG_J1939_Frames><row Priority="3" DataPage="0" PGN="0xFE00" SA="5"/>)"
          R"(<row DataPage="0" PGN="0xFE01" SA="5"/></NG_J1939_Frames>)");
    std::vector<std::uint8_t> image = compile();
    EXPECT_EQ(image, headerBlock({{44, 0x68800},
                                  {52, 0x68800},
                                  {60, 0x68800},
                                  {68, 0x68800},
                                  {76, 0x68800},
                                  {84, 0x68800},
                                  {92, 0x68800}}))
        << "without the settings every identifier keeps its default";

    // The frame documents are unchanged. An empty settings document is enough to have them read.
    writeSettings("");
    image = compile();
    // A row that cannot be read still uses up its number, so the fallbacks stay in place: rows 3
    // and 4 give 0x303 and 0x404. The second node-guarding row has no priority and falls back on
    // 0x202.
    const std::uint32_t expected[] = {
        0x00FF0180, 0x18FF0080, 0x303, 0x404, 0x505,  // a request frame has no priority
        0x0CFE0005, 0x202,      0x303, 0x404, 0x505,  // only two node-guarding frames
    };
    for (std::size_t n = 0; n < 10; ++n) {
        EXPECT_EQ(word(image, 96 + 4 * n), expected[n]) << "identifier " << n + 1;
    }
    // The settings' own defaults, which are not the header's.
    EXPECT_EQ(word(image, 0), 250000u);
    EXPECT_EQ(word(image, 16), 5u);
    EXPECT_EQ(word(image, 20), 1000000u);
    EXPECT_EQ(word(image, 28), 10000u);
    EXPECT_EQ(word(image, 32), 10000u);
    EXPECT_EQ(word(image, 36), 1000u);

    // As with the CAN rate of variant 6, a value outside the table gives 250000 and not the
    // 1000000 of a missing element.
    writeSettings("<CANopen_Baud>9</CANopen_Baud>");
    EXPECT_EQ(word(compile(), 20), 250000u);
}

TEST_F(Variant4Image, MoreThan250ReceiveFramesStop) {
    // The limit belongs to this variant: variant 6 takes 3966 rows of the same document.
    expectRowLimit("J1939_Receive.xml", R"(DataPage="0" PGN="65265" SourceAddress="0")", 250,
                   2048 + 250 * 16);
}

}  // namespace
}  // namespace weaver::testing
