/*
 * Checks the image compiled for variant 0 down to single bytes: a 2048-byte header, then 16-byte
 * receive and transmit frame records, then 12-byte receive and transmit mapping records, packed
 * without gaps. Tests write XML documents, compile, and compare bytes or the fields of a
 * CompileError. Frame records carry a running data offset and mapping records repeat the offset of
 * the frame they name, so the order and length of frames shape later records. Several tests
 * replace a document and compile again in the same folder, which makes the order of their steps
 * matter.
 */
#include <gtest/gtest.h>

#include "configurator/compiler/compile_error.h"
#include "tests/configurator/compiler/project_fixture.h"

namespace weaver::testing {
namespace {

using Variant0Image = ProjectFixture;

// Stores little-endian, the inverse of word(). Four bytes must exist from offset on, as operator[]
// does not check the range.
void putWord(std::vector<std::uint8_t>& image, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) image[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The header of a project without "ParGen.xml", with the table words given.
std::vector<std::uint8_t> defaultHeader(std::array<std::uint32_t, 4> counts,
                                        std::array<std::uint32_t, 4> addresses,
                                        std::uint32_t checksum) {
    std::vector<std::uint8_t> header(2048, 0);
    putWord(header, 0, 250000);
    putWord(header, 4, 250000);
    putWord(header, 8, 9600);
    putWord(header, 28, 1000);
    putWord(header, 52, 1);
    putWord(header, 104, 2);
    putWord(header, 112, 255);
    // Table order is receive frames, transmit frames, receive mappings, transmit mappings: counts
    // at 144 to 156, start addresses at 160 to 172.
    for (std::size_t i = 0; i < 4; ++i) {
        putWord(header, 144 + 4 * i, counts[i]);
        putWord(header, 160 + 4 * i, addresses[i]);
    }
    // Passed in rather than computed, so the expected sum stays independent of the code under
    // test. The fixed defaults add up to 1368 byte by byte, and four addresses of 0x68800 add 0x88
    // + 0x06 = 142 apiece, giving 1936 for an empty project.
    putWord(header, 2044, checksum);
    return header;
}

TEST_F(Variant0Image, EmptyProjectGivesTheDefaultsOnlyHeader) {
    const auto image = compile();
    // Empty tables still get an address, the place where their first record would go: 0x68000 +
    // 2048 = 0x68800 for all four.
    EXPECT_EQ(image, defaultHeader({0, 0, 0, 0}, {0x68800, 0x68800, 0x68800, 0x68800}, 1936));
    EXPECT_EQ(std::vector<std::uint8_t>(image.begin() + 2044, image.end()),
              hexBytes("90 07 00 00"));
}

// Fills all four tables, with two receive frames so that the second one has a non-zero data
// offset. A test may overwrite one document after SetUp and keep the other three.
class WorkedExample : public ProjectFixture {
protected:
    void SetUp() override {
        writeTable(
            "J1939_Receive.xml",
            {R"(DataPage="0" PGN="65265" SourceAddress="0" TransportProtocol="N" CancelData="N")",
             R"(DataPage="0" PGN="65226" SourceAddress="3" TransportProtocol="Y" StartByte="1" NumBytes="20" CancelData="Y")"});
        writeTable(
            "J1939_Transmit.xml",
            {R"(Priority="6" DataPage="0" PGN="65280" SourceAddress="128" TransmitionType="ON TIMER" SendTimer="100")"});
        writeTable("Define_J1939_Rec.xml",
                   {R"(Num_Frame="1" Mod_Index="10" Byte_HiPart="1" Byte_LoPart="2")"});
        writeTable(
            "Define_J1939_Tra.xml",
            {R"(Num_Frame="0" Mod_Index="20" Byte_HiPart="1" Byte_LoPart="2" Send_on_Write="1")"});
    }
};

TEST_F(WorkedExample, CompilesByteForByte) {
    const auto image = compile();
    ASSERT_EQ(image.size(), 2120u);
    // Each address after the first is the one before plus the size of that table: 2 × 16 leads to
    // 2080, 16 to 2096, 12 to 2108. Compared with the empty project the checksum gains 5 from the
    // counts and 140 from the larger addresses, 1936 + 145 = 2081.
    const auto header = defaultHeader(
        {2, 1, 1, 1}, {0x68000 + 2048, 0x68000 + 2080, 0x68000 + 2096, 0x68000 + 2108}, 2081);
    EXPECT_EQ(std::vector<std::uint8_t>(image.begin(), image.begin() + 2048), header);
    // The second receive record has start byte 1, length 0x14 = 20, data offset 8 after the first
    // frame's eight bytes, and flags 1 + 2. The transmit identifier is 0x98FF0080: top bit set,
    // priority 6 << 26, PGN 0xFF00 << 8, source 0x80. The receive mapping names frame 1 and so
    // repeats that frame's offset 8.
    EXPECT_EQ(std::vector<std::uint8_t>(image.begin() + 2048, image.end()),
              hexBytes("00 F1 FE 00 00 00 08 00 00 00 00 00 00 00 00 00"
                       " 03 CA FE 00 01 00 14 00 00 00 08 00 03 00 00 00"
                       " 80 00 FF 98 00 00 08 00 64 00 00 00 08 00 00 00"
                       " 0A 00 01 00 02 00 08 00 00 00 00 00"
                       " 14 00 01 00 02 00 00 00 01 00 00 00"));
}

// The mode puts zero in the identifier's low byte: source address 5 is gone from 0x00FEF100, and
// the second row compiles with no SourceAddress at all.
TEST_F(WorkedExample, PeerToPeerDropsTheSourceAddressAndNeedsNone) {
    writeSettings("<J1939_PEER_TO_PEER>1</J1939_PEER_TO_PEER>");
    writeTable(
        "J1939_Receive.xml",
        {R"(DataPage="0" PGN="65265" SourceAddress="5" TransportProtocol="N" CancelData="N")",
         R"(DataPage="0" PGN="65226" TransportProtocol="Y" StartByte="1" NumBytes="20" CancelData="Y")"});
    const auto image = compile();
    EXPECT_EQ(word(image, 124), 1u);
    EXPECT_EQ(word(image, 2048), 0x00FEF100u);
    EXPECT_EQ(std::vector<std::uint8_t>(image.begin() + 2064, image.begin() + 2068),
              hexBytes("00 CA FE 00"));
}

// The same attribute is missing as in the peer-to-peer test, but without a settings document the
// mode is off and the address is required. Error rows count from 1, so the second row is reported
// as 2.
TEST_F(WorkedExample, WithoutPeerToPeerAMissingSourceAddressStops) {
    writeTable(
        "J1939_Receive.xml",
        {R"(DataPage="0" PGN="65265" SourceAddress="0" TransportProtocol="N" CancelData="N")",
         R"(DataPage="0" PGN="65226" TransportProtocol="Y" StartByte="1" NumBytes="20" CancelData="Y")"});
    try {
        compile();
        FAIL() << "the compilation went on";
    } catch (const CompileError& error) {
        EXPECT_EQ(error.document(), "J1939_Receive.xml");
        EXPECT_EQ(error.row(), 2);
        EXPECT_EQ(error.attribute(), "SourceAddress");
        EXPECT_STREQ(
            error.what(),
            "Error in J1939_Receive.xml, row 2: the attribute \"SourceAddress\" is missing.");
    }
}

// One settings text, the header offset to look at, and the little-endian word expected there.
// Header offsets are image offsets here, because the header comes first.
struct SettingCase {
    const char* elements;
    std::size_t offset;
    std::uint32_t expected;
};

class Settings : public ProjectFixture, public ::testing::WithParamInterface<SettingCase> {};

// Unreadable settings text gives a fallback value and the compile goes on, whereas an unreadable
// table attribute stops it.
TEST_P(Settings, AreReadLeniently) {
    writeSettings(GetParam().elements);
    EXPECT_EQ(word(compile(), GetParam().offset), GetParam().expected) << GetParam().elements;
}

// Baud rates are given as list indexes: J1939 index 6 is 500000 and 0x8 is 1000000, while 12, -1
// and x fall back to 250000. Numbers may be hexadecimal with 0x or $, so $10 is 16. Peer-to-peer
// needs exactly the text 1, as a trailing space leaves it off, and it shares word 124 with remote
// request: 1 + 2 = 3. With no ParGen.xml, offsets 8 and 20 hold 9600 and 0 instead of the 115200
// and 10 expected here.
INSTANTIATE_TEST_SUITE_P(
    ParGen, Settings,
    ::testing::Values(
        // A present document without an element gives that element's own default.
        SettingCase{"", 20, 10}, SettingCase{"", 8, 115200}, SettingCase{"", 0, 250000},
        SettingCase{"<MODBUS_SLAVE_IDDEVICE>7</MODBUS_SLAVE_IDDEVICE>", 20, 7},
        SettingCase{"<MODBUS_SLAVE_BAUDRATE>9</MODBUS_SLAVE_BAUDRATE>", 8, 9600},
        SettingCase{"<MODBUS_SLAVE_BAUDRATE>0</MODBUS_SLAVE_BAUDRATE>", 8, 1200},
        SettingCase{"<MODBUS_SLAVE_PARITY>2</MODBUS_SLAVE_PARITY>", 12, 2},
        SettingCase{"<J1939_BAUDRATE>6</J1939_BAUDRATE>", 0, 500000},
        SettingCase{"<J1939_BAUDRATE>6</J1939_BAUDRATE>", 4, 500000},
        SettingCase{"<J1939_BAUDRATE>0x8</J1939_BAUDRATE>", 0, 1000000},
        SettingCase{"<J1939_BAUDRATE>x</J1939_BAUDRATE>", 0, 250000},
        SettingCase{"<J1939_BAUDRATE>12</J1939_BAUDRATE>", 4, 250000},
        SettingCase{"<J1939_BAUDRATE>-1</J1939_BAUDRATE>", 0, 250000},
        SettingCase{"<J1939_TIMEOUT>$10</J1939_TIMEOUT>", 116, 16},
        SettingCase{"<J1939_TIMEOUT>ten</J1939_TIMEOUT>", 116, 0},
        SettingCase{"<J1939_ModReg_TO>300</J1939_ModReg_TO>", 120, 300},
        SettingCase{"<J1939_PEER_TO_PEER>1 </J1939_PEER_TO_PEER>", 124, 0},
        SettingCase{"<J1939_PEER_TO_PEER>true</J1939_PEER_TO_PEER>", 124, 0},
        SettingCase{"<J1939_Remote_Request>1</J1939_Remote_Request>", 124, 2},
        SettingCase{"<J1939_PEER_TO_PEER>1</J1939_PEER_TO_PEER>"
                    "<J1939_Remote_Request>1</J1939_Remote_Request>",
                    124, 3},
        SettingCase{"<J1939_RTR_Pri_Dest>100</J1939_RTR_Pri_Dest>", 128, 100},
        SettingCase{"<J1939_RTR_PGN1>101</J1939_RTR_PGN1>", 132, 101},
        SettingCase{"<J1939_RTR_PGN2>102</J1939_RTR_PGN2>", 136, 102},
        SettingCase{"<J1939_RTR_SA>103</J1939_RTR_SA>", 140, 103}));

TEST_F(Variant0Image, HeaderChecksumCoversTheWholeHeader) {
    writeSettings(
        "<J1939_TIMEOUT>-1</J1939_TIMEOUT><MODBUS_SLAVE_IDDEVICE>247</MODBUS_SLAVE_IDDEVICE>");
    const auto image = compile();
    std::uint32_t sum = 0;
    // Stops at 2044 because the last four bytes hold the sum itself. Bytes count as unsigned: the
    // timeout -1 is stored as four 0xFF and adds 1020.
    for (std::size_t i = 0; i < 2044; ++i) sum += image[i];
    EXPECT_EQ(word(image, 116), 0xFFFFFFFFu);
    EXPECT_EQ(word(image, 2044), sum);
}

// Trimming removes surrounding blanks but does not accept a longer word, so y matches and Yes does
// not, for both attributes. The second record's data offset 0x1E is the 30 bytes of the first
// frame.
TEST_F(Variant0Image, TransportProtocolAndCancelDataAreTrimmedAndUpperCased) {
    writeTable(
        "J1939_Receive.xml",
        {R"(DataPage="1" PGN="256" SourceAddress="1" TransportProtocol=" y " StartByte="2" NumBytes="30" CancelData="y")",
         R"(DataPage="0" PGN="1" SourceAddress="2" TransportProtocol="Yes" CancelData="Yes")"});
    const auto image = compile();
    // " y " is transport protocol: start byte and length come from the row, flags 1 + 2.
    EXPECT_EQ(std::vector<std::uint8_t>(image.begin() + 2048, image.begin() + 2064),
              hexBytes("01 00 01 01 02 00 1E 00 00 00 00 00 03 00 00 00"));
    // "Yes" is not: length 8, the missing StartByte and NumBytes are not read, no flags.
    EXPECT_EQ(std::vector<std::uint8_t>(image.begin() + 2064, image.begin() + 2080),
              hexBytes("02 01 00 00 00 00 08 00 00 00 1E 00 00 00 00 00"));
}

// Values too large for their field are masked without an error. DataPage 0x101 keeps 1, PGN
// 0x1FEF1 keeps 0xFEF1 and source 0x1FF keeps 0xFF, which makes 0x01FEF1FF; an uncut PGN would
// reach into the data page bit.
TEST_F(Variant0Image, ValuesAreCutToTheirFieldsLowBits) {
    writeTable(
        "J1939_Receive.xml",
        {R"(DataPage="0x101" PGN="0x1FEF1" SourceAddress="0x1FF" TransportProtocol="N" CancelData="N")"});
    writeTable(
        "J1939_Transmit.xml",
        {R"(Priority="7" DataPage="1" PGN="0x12345" SourceAddress="0x180" TransmitionType="x" SendTimer="0x10064")"});
    writeTable(
        "Define_J1939_Tra.xml",
        {R"(Num_Frame="0" Mod_Index="0x10014" Byte_HiPart="1" Byte_LoPart="2" Send_on_Write="0x101")"});
    const auto image = compile();
    EXPECT_EQ(word(image, 2048), 0x01FEF1FFu);
    // Identifier 0x9D234580 is the top bit, priority 7 << 26, data page 1 << 24, PGN 0x2345 and
    // source 0x80. SendTimer 0x10064 keeps 0x64, Mod_Index 0x10014 keeps 0x14 and Send_on_Write
    // 0x101 keeps 1. The unknown type x is treated as timed and gets flag 8.
    EXPECT_EQ(std::vector<std::uint8_t>(image.begin() + 2064, image.end()),
              hexBytes("80 45 23 9D 00 00 08 00 64 00 00 00 08 00 00 00"
                       " 14 00 01 00 02 00 00 00 01 00 00 00"));
}

// The type is compared trimmed and regardless of case. A match gives flag 4 and a zero timer and
// needs no SendTimer; ON TIMER and the empty text both give flag 8 and take the timer from the
// row.
TEST_F(Variant0Image, OnlyOnDataChangeFramesGoWithoutTimer) {
    writeTable(
        "J1939_Transmit.xml",
        {R"(Priority="3" DataPage="0" PGN="1" SourceAddress="1" TransmitionType=" on data change ")",
         R"(Priority="3" DataPage="0" PGN="2" SourceAddress="1" TransmitionType="ON TIMER" SendTimer="50")",
         R"(Priority="3" DataPage="0" PGN="3" SourceAddress="1" TransmitionType="" SendTimer="$20")"});
    const auto image = compile();
    // Skips the four identifier bytes and returns the other twelve of transmit record n. This
    // relies on there being no receive frames, since transmit records then start at 2048.
    const auto record = [&image](std::size_t n) {
        return std::vector<std::uint8_t>(image.begin() + 2048 + 16 * n + 4,
                                         image.begin() + 2048 + 16 * n + 16);
    };
    // Data offsets grow by 8 per frame whatever the type: 0, 8, 16. The timer $20 is hexadecimal
    // and is stored as 20 00.
    EXPECT_EQ(record(0), hexBytes("00 00 08 00 00 00 00 00 04 00 00 00"));
    EXPECT_EQ(record(1), hexBytes("00 00 08 00 32 00 08 00 08 00 00 00"));
    EXPECT_EQ(record(2), hexBytes("00 00 08 00 20 00 10 00 08 00 00 00"));

    // Replaces the table with a timed row that has no SendTimer: this stops the compile instead of
    // giving a zero timer.
    writeTable(
        "J1939_Transmit.xml",
        {R"(Priority="3" DataPage="0" PGN="2" SourceAddress="1" TransmitionType="ON TIMER")"});
    EXPECT_THROW(compile(), CompileError);
}

// Num_Frame counts from 0, so with two receive frames 2 is already out of range; -1, text and a
// missing value name no frame either. The dropped rows lack byte attributes, so the compile would
// stop if it read those before checking the frame number.
TEST_F(Variant0Image, MappingRowsNamingNoFrameAreDroppedUnread) {
    writeTable("J1939_Receive.xml",
               {R"(DataPage="0" PGN="1" SourceAddress="1" TransportProtocol="N" CancelData="N")",
                R"(DataPage="0" PGN="2" SourceAddress="1" TransportProtocol="N" CancelData="N")"});
    writeTable(
        "J1939_Transmit.xml",
        {R"(Priority="3" DataPage="0" PGN="1" SourceAddress="1" TransmitionType="ON DATA CHANGE")"});
    writeTable("Define_J1939_Rec.xml",
               {R"(Num_Frame="2")", R"(Num_Frame="-1")", R"(Num_Frame="one")", R"(Mod_Index="5")",
                R"(Num_Frame="$1" Mod_Index="7" Byte_HiPart="0" Byte_LoPart="1")"});
    writeTable(
        "Define_J1939_Tra.xml",
        {R"(Num_Frame="1")",
         R"(Num_Frame="0" Mod_Index="9" Byte_HiPart="2" Byte_LoPart="0" Send_on_Write="0")"});
    const auto image = compile();
    // The counts cover the kept rows, one in each mapping table. Kept rows are packed from 2048 +
    // 3 × 16 = 2096 on, and $1 means frame 1, whose data offset is 8.
    EXPECT_EQ(word(image, 152), 1u);
    EXPECT_EQ(word(image, 156), 1u);
    ASSERT_EQ(image.size(), 2048u + 3 * 16 + 2 * 12);
    EXPECT_EQ(std::vector<std::uint8_t>(image.begin() + 2096, image.end()),
              hexBytes("07 00 00 00 01 00 08 00 00 00 00 00"
                       " 09 00 02 00 00 00 00 00 00 00 00 00"));
}

// A frame table that is present but has no rows acts like an absent one, in either tag form. Frame
// 0 then does not exist, so complete mapping rows are dropped without an error and the header
// equals that of an empty project.
TEST_F(Variant0Image, EmptyFrameTablesDropEveryMappingRow) {
    write("J1939_Receive.xml", "<J1939_Receive></J1939_Receive>");
    write("J1939_Transmit.xml", "<J1939_Transmit/>");
    writeTable("Define_J1939_Rec.xml",
               {R"(Num_Frame="0" Mod_Index="1" Byte_HiPart="1" Byte_LoPart="1")"});
    writeTable(
        "Define_J1939_Tra.xml",
        {R"(Num_Frame="0" Mod_Index="1" Byte_HiPart="1" Byte_LoPart="1" Send_on_Write="1")"});
    EXPECT_EQ(compile(), defaultHeader({0, 0, 0, 0}, {0x68800, 0x68800, 0x68800, 0x68800}, 1936));
}

// The running offset is kept in 16 bits and wraps without an error: 40000 + 30000 = 70000 becomes
// 4464. The third frame is the first to start past the limit.
TEST_F(Variant0Image, ReceiveDataOffsetWrapsAtSixteenBits) {
    writeTable(
        "J1939_Receive.xml",
        {R"(DataPage="0" PGN="1" SourceAddress="1" TransportProtocol="Y" StartByte="0" NumBytes="40000" CancelData="N")",
         R"(DataPage="0" PGN="2" SourceAddress="1" TransportProtocol="Y" StartByte="0" NumBytes="30000" CancelData="N")",
         R"(DataPage="0" PGN="3" SourceAddress="1" TransportProtocol="N" CancelData="N")"});
    writeTable("Define_J1939_Rec.xml",
               {R"(Num_Frame="2" Mod_Index="1" Byte_HiPart="1" Byte_LoPart="0")"});
    const auto image = compile();
    const std::uint16_t wrapped = (40000 + 30000) & 0xFFFF;
    // Bytes 10 and 11 of the third receive record, then bytes 6 and 7 of the mapping record behind
    // the three frames. Both must hold the same wrapped offset, as the mapping names that frame.
    EXPECT_EQ(image[2048 + 32 + 10] | image[2048 + 32 + 11] << 8, wrapped);
    EXPECT_EQ(image[2048 + 48 + 6] | image[2048 + 48 + 7] << 8, wrapped);
}

// The first mapping row is valid, so the error has to come from the second. The text 1.5 is
// refused as a whole and not cut to 1.
TEST_F(Variant0Image, ConversionErrorsNameDocumentRowAndAttribute) {
    writeTable("J1939_Receive.xml",
               {R"(DataPage="0" PGN="1" SourceAddress="1" TransportProtocol="N" CancelData="N")"});
    writeTable("Define_J1939_Rec.xml",
               {R"(Num_Frame="0" Mod_Index="1" Byte_HiPart="1" Byte_LoPart="1")",
                R"(Num_Frame="0" Mod_Index="1" Byte_HiPart="1.5" Byte_LoPart="1")"});
    try {
        compile();
        FAIL() << "the compilation went on";
    } catch (const CompileError& error) {
        EXPECT_EQ(error.document(), "Define_J1939_Rec.xml");
        EXPECT_EQ(error.row(), 2);
        EXPECT_EQ(error.attribute(), "Byte_HiPart");
        EXPECT_STREQ(error.what(),
                     "Error in Define_J1939_Rec.xml, row 2: the attribute "
                     "\"Byte_HiPart\" is not an integer (\"1.5\").");
    }
}

// A mapped byte number may equal the frame's length but not pass it, and 0 is accepted: 8 of 8
// compiles, 9 stops. The second frame's length of 20 comes from NumBytes, because its trimmed and
// upper-cased type marks it as transport protocol.
TEST_F(Variant0Image, MappedBytesBeyondTheirFrameStopTheCompilation) {
    writeTable(
        "J1939_Receive.xml",
        {R"(DataPage="0" PGN="1" SourceAddress="1" TransportProtocol="N" CancelData="N")",
         R"(DataPage="0" PGN="2" SourceAddress="1" TransportProtocol=" y " StartByte="1" NumBytes="20" CancelData="N")",
         R"(DataPage="0" PGN="3" SourceAddress="1" TransportProtocol="Y" StartByte="1" NumBytes="5000" CancelData="N")"});
    writeTable(
        "J1939_Transmit.xml",
        {R"(Priority="3" DataPage="0" PGN="1" SourceAddress="1" TransmitionType="ON DATA CHANGE")"});
    // Rewrites the receive mapping table with a valid first row, so an error in the row under test
    // is reported as row 2. The other documents stay as written above.
    const auto receive = [this](const std::string& frame, const std::string& high,
                                const std::string& low) {
        writeTable("Define_J1939_Rec.xml",
                   {R"(Num_Frame="0" Mod_Index="1" Byte_HiPart="8" Byte_LoPart="0")",
                    "Num_Frame=\"" + frame + "\" Mod_Index=\"2\" Byte_HiPart=\"" + high +
                        "\" Byte_LoPart=\"" + low + "\""});
    };
    struct Case {
        std::string frame, high, low;
        const char* failingAttribute;  // nullptr: compiles
    };
    const std::vector<Case> cases = {
        {"0", "9", "0", "Byte_HiPart"},  // a single frame has 8 data bytes
        {"0", "1", "9", "Byte_LoPart"},
        {"1", "20", "19", nullptr},  // the transport frame's NumBytes
        {"1", "21", "0", "Byte_HiPart"},
        {"2", "4000", "0", nullptr},  // NumBytes past 1785 is no count: unchecked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame + " " + c.high + " " + c.low);
        receive(c.frame, c.high, c.low);
        if (!c.failingAttribute) {
            EXPECT_NO_THROW(compile());
            continue;
        }
        try {
            compile();
            // ADD_FAILURE records the problem and lets the loop go on to the remaining cases,
            // where FAIL would leave the test.
            ADD_FAILURE() << "the compilation went on";
        } catch (const CompileError& error) {
            EXPECT_EQ(error.document(), "Define_J1939_Rec.xml");
            EXPECT_EQ(error.row(), 2);
            EXPECT_EQ(error.attribute(), c.failingAttribute);
        }
    }
    receive("0", "9", "0");
    try {
        compile();
    } catch (const CompileError& error) {
        EXPECT_STREQ(error.what(),
                     "Error in Define_J1939_Rec.xml, row 2: the attribute \"Byte_HiPart\" names "
                     "byte 9, but its frame, row 1 of J1939_Receive.xml, has 8 data bytes.");
    }

    // Puts a valid receive mapping back first; otherwise the bad row from the step above would
    // cause the expected throw and the transmit row would go untested.
    receive("0", "1", "0");
    writeTable(
        "Define_J1939_Tra.xml",
        {R"(Num_Frame="0" Mod_Index="9" Byte_HiPart="0" Byte_LoPart="9" Send_on_Write="0")"});
    EXPECT_THROW(compile(), CompileError) << "every transmit frame has 8 data bytes";
}

TEST_F(Variant0Image, MalformedDocumentNamesItselfAndThePosition) {
    write("J1939_Transmit.xml", "<J1939_Transmit>\n  <Row Priority=\"3\">\n</J1939_Transmit>");
    try {
        compile();
        FAIL() << "the compilation went on";
    } catch (const CompileError& error) {
        EXPECT_EQ(error.document(), "J1939_Transmit.xml");
        const std::string message = error.what();
        EXPECT_EQ(message.rfind("J1939_Transmit.xml is not well-formed XML: ", 0), 0u) << message;
        EXPECT_NE(message.find("(line 3, column "), std::string::npos) << message;
    }
    // Repairs the transmit table so that the settings document is the broken one. Lenient reading
    // covers setting values, not malformed XML.
    write("J1939_Transmit.xml", "<J1939_Transmit/>");
    write("ParGen.xml", "<ParGen><J1939_BAUDRATE>6</ParGen>");
    EXPECT_THROW(compile(), CompileError);
}

// Two saves run together into one file, and a row whose value the DOM alone would read as the
// first of two: no image is built from a part of a document.
TEST_F(Variant0Image, ADocumentThatIsNotWellFormedStopsTheCompilation) {
    // Left without its closing so that the two texts below can end it differently: one plainly,
    // one with a second PGN attribute.
    const std::string frame = R"(<Frame Mnemonic="A" DataPage="0" PGN="65262" SourceAddress="0")"
                              R"( TransportProtocol="N" StartByte="1" NumBytes="8" CancelData="N")";
    const std::string oneSave = "<J1939_Receive>" + frame + "/></J1939_Receive>\n";
    const std::string duplicateAttribute =
        "<J1939_Receive>\n" + frame + R"( PGN="1"/></J1939_Receive>)";
    for (const std::string& receive : {oneSave + oneSave, duplicateAttribute}) {
        write("J1939_Receive.xml", receive);
        try {
            compile();
            ADD_FAILURE() << "compiled: " << receive;
        } catch (const CompileError& error) {
            EXPECT_NE(std::string(error.what()).find("(line 2, column "), std::string::npos)
                << error.what();
        }
    }
}

// The rows carry receive and transmit attributes together, so one text can fill either frame
// table. The caller adds the root element.
std::string frameRows(int count) {
    std::string rows;
    for (int n = 0; n < count; ++n) {
        rows +=
            R"(<Row DataPage="0" PGN="1" SourceAddress="1" Priority="3" TransportProtocol="N" CancelData="N" TransmitionType="ON TIMER" SendTimer="10"/>)";
    }
    return rows;
}

// The rows name frame 0, so the matching frame table needs at least one row; without it they would
// be dropped and the image would come out smaller than planned.
std::string mappingRows(int count) {
    std::string rows;
    for (int n = 0; n < count; ++n) {
        rows +=
            R"(<Row Num_Frame="0" Mod_Index="1" Byte_HiPart="1" Byte_LoPart="0" Send_on_Write="0"/>)";
    }
    return rows;
}

// The device keeps the image from 0x068000 up to the protection code at 0x078000, so 65535 bytes
// is the most it takes; a variant-0 image grows by 16-byte frames and 12-byte mapping rows from
// its 2048-byte header, so 65532 is the largest that can be built below that.
struct SizeCase {
    int receiveFrames;
    int mappingRows;
    std::size_t imageBytes;
    bool compiles;
};

class Variant0ImageSize : public Variant0Image, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(Variant0ImageSize, StopsAtTheDeviceAreaAndKeepsThePreviousImage) {
    const SizeCase size = GetParam();
    // Checks the case's own arithmetic before anything is compiled, for example 2048 + 16 × 250 +
    // 12 × 4957 = 65532.
    ASSERT_EQ(2048 + 16 * size.receiveFrames + 12 * size.mappingRows, int(size.imageBytes));
    // No document exists yet, so this builds the empty project's image, the file that a refused
    // compile has to leave untouched.
    const auto previous = compile();
    write("J1939_Receive.xml", "<T>" + frameRows(size.receiveFrames) + "</T>");
    write("Define_J1939_Rec.xml", "<T>" + mappingRows(size.mappingRows) + "</T>");
    if (size.compiles) {
        EXPECT_EQ(compile().size(), size.imageBytes);
        return;
    }
    try {
        compile();
        FAIL() << "an image the device cannot hold was built";
    } catch (const CompileError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "The configuration is too large: the image bank.bin would be " +
                      std::to_string(size.imageBytes) +
                      " bytes, and the device holds at most 65535. Remove frames or mapping rows.");
    }
    const std::string kept = readFile(imageFile());
    EXPECT_EQ(std::vector<std::uint8_t>(kept.begin(), kept.end()), previous);
}

// Header and records are multiples of four bytes, so the next size after 65532 is 65536, one byte
// over the limit. That case uses 248 frames because the rest must divide by 12: 65536 - 2048 -
// 3968 = 59520 = 4960 × 12.
INSTANTIATE_TEST_SUITE_P(DeviceArea, Variant0ImageSize,
                         ::testing::Values(SizeCase{250, 4957, 65532, true},
                                           SizeCase{248, 4960, 65536, false},
                                           SizeCase{248, 7832, 100000, false}));

TEST_F(Variant0Image, AProjectPastTheWorkingBufferStopsWithItsSize) {
    write("J1939_Receive.xml", "<T>" + frameRows(250) + "</T>");
    write("J1939_Transmit.xml", "<T>" + frameRows(250) + "</T>");
    write("Define_J1939_Rec.xml", "<T>" + mappingRows(3748) + "</T>");
    write("Define_J1939_Tra.xml", "<T>" + mappingRows(3749) + "</T>");
    try {
        compile();
        FAIL() << "an image past the working buffer was built";
    } catch (const CompileError& error) {
        EXPECT_NE(std::string(error.what()).find("100000 bytes"), std::string::npos);
    }
}

// One frame past the limit; the size cases above compile with 250. The image would be just 2048 +
// 251 × 16 = 6064 bytes, so the count alone stops it.
TEST_F(Variant0Image, MoreReceiveFramesThanTheDeviceKeepsStop) {
    write("J1939_Receive.xml", "<T>" + frameRows(251) + "</T>");
    try {
        compile();
        FAIL() << "251 receive frames were compiled";
    } catch (const CompileError& error) {
        EXPECT_EQ(error.document(), "J1939_Receive.xml");
        EXPECT_STREQ(error.what(),
                     "J1939_Receive.xml holds 251 frames; the device takes at most 250.");
    }
}

}  // namespace
}  // namespace weaver::testing
