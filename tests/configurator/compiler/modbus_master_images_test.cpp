/*
 * Compiles small projects for the two Modbus master variants, 2 over TCP and 5 over a serial line,
 * and compares the resulting bank1.bin and bank2.bin with expected bytes. A test writes settings
 * and table documents through the fixture, calls compileBanks(), and then cuts the header, slots
 * or tables out of the returned bytes. Limits and bad attributes go through refusal(), which turns
 * a CompileError into its message. Variant 2 has slots at fixed offsets, while variant 5 packs its
 * tables one after another and stores their addresses in the header. The DM1 trouble code is also
 * tested directly, without a project.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "configurator/compiler/compile_error.h"
#include "configurator/compiler/modbus_tcp_master_image.h"
#include "configurator/variants/variant_registry.h"
#include "tests/configurator/compiler/project_fixture.h"

namespace weaver::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The two banks of a Modbus master variant, compiled from the fixture's project.
class MasterImages : public ProjectFixture {
protected:
    struct Banks {
        Bytes bank1;
        Bytes bank2;
    };

    // Compiles afresh on each call, so a test can rewrite a document and call it again to see the
    // effect of that change.
    Banks compileBanks() {
        compile();
        return {bank("bank1.bin"), bank("bank2.bin")};
    }
    Bytes bank(const char* name) const {
        const std::string bytes = readFile(projectDir() / "bin" / name);
        return {bytes.begin(), bytes.end()};
    }
    // The message the compile stops with; empty when it goes through.
    std::string refusal() {
        try {
            compile();
        } catch (const CompileError& error) {
            return error.what();
        }
        return {};
    }
    // Compiles through CompileProject alone: the fixture's read of bank.bin has no meaning here.
    void compile() {
        // The empty-project tests write no document beforehand, so the directory is created here;
        // an existing one is left as it is.
        std::filesystem::create_directories(projectDir());
        CompileProject(variantRecord(variant_).image(), projectDir(), files_);
    }

    // The range must lie inside the image, because the iterators are not bounds-checked. Tests
    // that depend on the size assert it first.
    static Bytes slice(const Bytes& image, std::size_t offset, std::size_t count) {
        return {image.begin() + static_cast<std::ptrdiff_t>(offset),
                image.begin() + static_cast<std::ptrdiff_t>(offset + count)};
    }
    // Reads two bytes, low byte first: F6 01 gives 0x01F6, which is 502. An offset past the end
    // throws through at().
    static std::uint32_t half(const Bytes& image, std::size_t offset) {
        return image.at(offset) | image.at(offset + 1) << 8;
    }
    // Writes `bytes` ("C0 A8") at `offset` of `block`.
    static void put(Bytes& block, std::size_t offset, const std::string& bytes) {
        // The block must already be long enough, since the bytes overwrite its content and never
        // extend it.
        const Bytes values = hexBytes(bytes);
        std::copy(values.begin(), values.end(),
                  block.begin() + static_cast<std::ptrdiff_t>(offset));
    }
    // The last word of the 2048-byte header is the plain sum of the 2044 bytes before it. At most
    // that is 2044 * 255 = 521220, so it cannot overflow 32 bits.
    static void expectChecksum(const Bytes& image) {
        EXPECT_EQ(word(image, 2044), std::accumulate(image.begin(), image.begin() + 2044, 0u));
    }
    // `count` rows of `row`.
    void writeRows(const std::string& document, const std::string& row, std::size_t count) {
        writeTable(document, std::vector<std::string>(count, row));
    }
};

// ---- Variant 2 ----------------------------------------------------------------------------------

constexpr std::size_t kRequests = 2048;
// This offset and the next one are in bank2, whereas the requests lie in bank1. Receive frames
// take the first 512 slots of 32 bytes, so transmit frames begin at 512 * 32 = 16384 and alarms at
// 1024 * 32 = 32768.
constexpr std::size_t kTransmitSlots = 16384;
constexpr std::size_t kAlarms = 32768;

// The refusal cases swap the address with replace(12, 8, ...). That works while IP_Address is the
// first attribute and its value is eight characters long.
const std::string kReadRow =
    R"(IP_Address="10.0.0.7" Port="502" SlaveID="1" Type="Holding Register" Address="100" )"
    R"(NPoint="3" PollTime="250" MaxError="4" Position="10" StartBit="" Swap="N" Mnemonic="")";

// The start bit is blank by default, which register writes accept but a single-coil write is
// refused for.
std::string writeRow(const std::string& type, int nPoint, const std::string& startBit = "") {
    return R"(IP_Address="10.0.0.7" Port="502" SlaveID="1" Type=")" + type +
           R"(" Address="100" NPoint=")" + std::to_string(nPoint) +
           R"(" PollTime="0" OnChange="Y" MaxError="0" Position="20" StartBit=")" + startBit +
           R"(" Swap="N")";
}

// The SNP value 74565 is 0x12345, the same number the trouble code test uses, so both tests can be
// checked against each other.
const std::string kAlarmRow =
    R"(Position="5" Bit_Pos="3" SNP="74565" FMI="3" CM="0" Ver_CM="4" MIL="1" RSL="2" AWL="3" )"
    R"(PL="0" FMIL="1" FRSL="2" FAWL="3" FPL="0")";

class TcpMasterImages : public MasterImages {
protected:
    TcpMasterImages() { variant_ = 2; }
};

TEST_F(TcpMasterImages, EmptyProjectGivesFixedSlotsAndTheTableDefaults) {
    const Banks banks = compileBanks();
    ASSERT_EQ(banks.bank1.size(), 32768u);
    ASSERT_EQ(banks.bank2.size(), 34816u);

    // Starts from zeros, so an offset that no put() below fills is expected to be zero in the
    // image as well.
    Bytes header(2048, 0);
    put(header, 0, "90 D0 03 00");  // bit rate index 5
    put(header, 12, "80 25 00 00  08 00");
    // Three words at 28, 32 and 36: device ID 1, time-out 1000 and cyclic delay 100. The settings
    // test overrides them at the same offsets.
    put(header, 28, "01 00 00 00  E8 03 00 00  64 00 00 00");
    // Own IP octet 1 first, mask, and a gateway of FF: its switch is not "1".
    put(header, 40, "C0 A8 00 0A  FF FF FF 00  FF FF FF FF");
    put(header, 52, "10 27  F6 01  F6 01");
    put(header, 60, "80 25 00 00  08 00");
    put(header, 96, "01 00 00 10");
    put(header, 116, "D0 07 00 00  D0 07 00 00");
    put(header, 284, "00 00 06 00");
    // The checksum is copied from the image so that the comparison covers the other bytes;
    // expectChecksum() then verifies the sum on its own.
    std::copy_n(banks.bank1.begin() + 2044, 4, header.begin() + 2044);
    EXPECT_EQ(slice(banks.bank1, 0, 2048), header);
    expectChecksum(banks.bank1);
    EXPECT_EQ(slice(banks.bank1, kRequests, 30720), Bytes(30720, 0));

    // An unused frame slot is not blank: twelve bytes of FF come first, and byte 30 tells a
    // receive slot (0) from a transmit slot (1).
    Bytes unused(32, 0);
    std::fill_n(unused.begin(), 12, 0xFF);
    for (std::size_t slot = 0; slot < 1024; ++slot) {
        unused[30] = slot < 512 ? 0 : 1;
        // Asserts rather than expects, so a wrong pattern stops at the first slot instead of
        // reporting up to 1024 failures.
        ASSERT_EQ(slice(banks.bank2, slot * 32, 32), unused) << "frame slot " << slot;
    }
    EXPECT_EQ(slice(banks.bank2, kAlarms, 2048), Bytes(2048, 0));
}

TEST_F(TcpMasterImages, SettingsFillTheHeader) {
    writeSettings(
        "<J1939_BAUDRATE>8</J1939_BAUDRATE><J1939_PEER_TO_PEER>1</J1939_PEER_TO_PEER>"
        "<J1939_Device_ID>7</J1939_Device_ID><J1939_Send_DM1>1</J1939_Send_DM1>"
        "<MODBUS_TCP_MASTER_IP1>10</MODBUS_TCP_MASTER_IP1><MODBUS_TCP_MASTER_IP4>263</"
        "MODBUS_TCP_MASTER_IP4>"
        "<MODBUS_TCP_MASTER_EN_GAT>1</MODBUS_TCP_MASTER_EN_GAT>"
        "<MODBUS_TCP_MASTER_GAT4>254</MODBUS_TCP_MASTER_GAT4>"
        "<MODBUS_TCP_MASTER_Port>1502</MODBUS_TCP_MASTER_Port>"
        "<MODBUS_TCP_MASTER_TimeOut>x</MODBUS_TCP_MASTER_TimeOut>"
        "<MODBUS_TCP_MASTER_CyclicDelay>20</MODBUS_TCP_MASTER_CyclicDelay>");
    const Bytes bank1 = compileBanks().bank1;
    // The setting is an index, not a rate: 8 selects 1000000, as the default index 5 gives 250000.
    EXPECT_EQ(word(bank1, 0), 1000000u);
    EXPECT_EQ(word(bank1, 28), 7u);
    EXPECT_EQ(word(bank1, 32), 1000u) << "not an integer: the default";
    EXPECT_EQ(word(bank1, 36), 20u);
    // Octets missing from the settings keep their defaults, so 10 and 263 change just the first
    // and last. 263 is cut to a byte, 263 - 256 = 7. With its switch at "1" the gateway is written
    // out instead of FF, ending in 254 (FE).
    EXPECT_EQ(slice(bank1, 40, 12), hexBytes("0A A8 00 07  FF FF FF 00  C0 A8 00 FE"));
    EXPECT_EQ(slice(bank1, 54, 4), hexBytes("DE 05 DE 05"));
    EXPECT_EQ(word(bank1, 152), 5u) << "peer to peer and DM1";
    expectChecksum(bank1);
}

// The write table is created first here, yet its requests land behind the reads. The slot order is
// therefore reads, DM1 reads, writes, whatever the order in which the files were made.
TEST_F(TcpMasterImages, RequestsFillTheirSlotsInDocumentOrder) {
    writeSettings("<J1939_Send_DM1>1</J1939_Send_DM1>");
    writeTable("Modbus_Write_Req.xml",
               {writeRow("Holding Register", 1), writeRow("Holding Register", 2),
                writeRow("Coil Status", 1, "5"), writeRow("Coil Status", 9, "0"),
                writeRow("Input Register", 2)});
    writeTable(
        "Modbus_Read_Req.xml",
        {kReadRow, R"(IP_Address=" 192 .168.1.2" SlaveID="2" Type="coil status" Address="0" )"
                   R"(NPoint="9" PollTime="1" MaxError="0" Position="1" StartBit="7" Swap="y")"});
    writeTable("Modbus_Read_Req_DM1.xml", {kReadRow});
    const Bytes bank1 = compileBanks().bank1;
    // Two reads, one DM1 read and five writes share one count.
    EXPECT_EQ(word(bank1, 72), 8u);

    // The holding-register read: every field; the blank start bit is not used by its type.
    EXPECT_EQ(slice(bank1, kRequests, 32),
              hexBytes("0A 00 00 00  FA 00 00 00  01 03 64 00  03 00 F6 01  07 00 00 0A "
                       "00 00 00 00  04 00 00 00  00 00 06 00"));
    // A coil read: the type is compared in upper case, 9 points take 2 bytes; the swap tick
    // counts in upper case too.
    const Bytes coil = slice(bank1, kRequests + 32, 32);
    EXPECT_EQ(slice(coil, 8, 2), hexBytes("02 01"));
    // The address is stored last octet first, and the blanks around "192" in the row do no harm.
    EXPECT_EQ(slice(coil, 16, 4), hexBytes("02 01 A8 C0"));
    EXPECT_EQ(slice(coil, 30, 2), hexBytes("02 02"));
    EXPECT_EQ(half(coil, 2), 7u);
    // The DM1 read lands behind the data area's first 1900 bytes.
    EXPECT_EQ(half(bank1, kRequests + 64), 1910u);

    // The function code depends on type and point count: one holding register gives 6 and two give
    // 16, one coil gives 5 and nine give 15. An input register cannot be written and gets 0.
    const struct {
        std::uint32_t code;
        std::uint32_t startBit;
    } writes[] = {{6, 0}, {16, 0}, {5, 5}, {15, 0}, {0, 0}};
    for (std::size_t n = 0; n < 5; ++n) {
        // Skips the three read slots, so the first write is expected at 2048 + 3 * 32 = 2144.
        const Bytes slot = slice(bank1, kRequests + (3 + n) * 32, 32);
        EXPECT_EQ(slot[9], writes[n].code) << "write " << n;
        EXPECT_EQ(half(slot, 2), writes[n].startBit) << "write " << n;
        EXPECT_EQ(slice(slot, 30, 2), hexBytes("00 01")) << "no data bytes; on change";
    }
}

// Both DM1 documents are cut off in the middle of a tag. Reading either would stop the compile, so
// getting banks back at all shows that they were skipped.
TEST_F(TcpMasterImages, WithoutDm1TheDm1DocumentsAreNotRead) {
    writeTable("Modbus_Read_Req.xml", {kReadRow});
    write("Modbus_Read_Req_DM1.xml", "<ModbusReadRequest_DM1><row");
    write("Define_Alarms_DM1.xml", "<Define_Alarms_DM1><row");
    const Banks banks = compileBanks();
    EXPECT_EQ(word(banks.bank1, 72), 1u);
    EXPECT_EQ(word(banks.bank1, 280), 0u);
    EXPECT_EQ(slice(banks.bank2, kAlarms, 16), Bytes(16, 0));
}

TEST_F(TcpMasterImages, AlarmsCarryTheirTroubleCode) {
    writeSettings("<J1939_Send_DM1>1</J1939_Send_DM1>");
    writeTable("Define_Alarms_DM1.xml", {kAlarmRow, R"(Position="1" SNP="0" FMI="0" CM="0" )"
                                                    R"(Ver_CM="4" MIL="0" RSL="0" AWL="0" PL="0" )"
                                                    R"(FMIL="0" FRSL="0" FAWL="0" FPL="0")"});
    const Banks banks = compileBanks();
    EXPECT_EQ(word(banks.bank1, 280), 2u);
    // The position is moved behind the 1900 bytes, 1900 + 5 = 0x0771, and is followed by the bit.
    // The next word is the trouble code 0x45232300, low byte first, then the lamp and flash values
    // in attribute order.
    EXPECT_EQ(slice(banks.bank2, kAlarms, 16),
              hexBytes("71 07 03 00  00 23 23 45  01 02 03 00  01 02 03 00"));
    EXPECT_EQ(slice(banks.bank2, kAlarms + 16, 4), hexBytes("6D 07 00 00")) << "no bit: 0";
}

// With CM 1, version 1 keeps the upper bytes in order and version 2 swaps them: for 0x12345,
// shifted right by three bits, p is 0x2468 or 0x6824 and q holds the low three bits, 5. CM 0 and
// version 3 take the low two bytes swapped, 0x4523, with the top bits, 1, in q.
TEST(Dm1TroubleCode, ConversionMethodAndVersionOrderTheSpnBytes) {
    const std::uint32_t spn = 0x12345;  // bytes 01 23 45; low 3 bits 5
    const struct {
        std::int32_t cm;
        std::int32_t version;
        std::uint32_t p, q, k;
    } cases[] = {
        {0, 4, 0x4523, 1, 0},
        {0, 1, 0x4523, 1, 0},  // the version counts only with CM 1
        {1, 1, ((spn / 2048) % 256) * 256 + (spn / 8) % 256, 5, 128},
        {1, 2, ((spn / 8) % 256) * 256 + (spn / 2048) % 256, 5, 128},
        {1, 3, 0x4523, 1, 128},
    };
    for (const auto& c : cases) {
        // Packs 16 bits of p, 3 of q, 5 of FMI and 8 of k into one word. The FMI passed is 35 and
        // comes out as 3, as it is cut to five bits. CM 1 with version 1 gives 0x2468A380.
        EXPECT_EQ(dm1TroubleCode(spn, 35, c.cm, c.version), ((c.p * 8 + c.q) * 32 + 3) * 256 + c.k)
            << c.cm << "/" << c.version;
    }
}

TEST_F(TcpMasterImages, FramesFillTheirSlots) {
    writeSettings("<J1939_TIMEOUT>2</J1939_TIMEOUT>");
    // The three rows cover a complete single frame, a transport protocol frame with a bad start
    // byte, and a single frame with a blank one. The time-out of 2 seconds is stored as 2000 in
    // the frame that ticks CancelData with a capital Y.
    writeTable("J1939_Receive.xml",
               {R"(DataPage="1" PGN="65265" SourceAddress="3" TransportProtocol="N" )"
                R"(StartByte="2" NumBytes="4" CancelData="Y")",
                R"(DataPage="0" PGN="61444" SourceAddress="0" TransportProtocol="Y" )"
                R"(StartByte="x" NumBytes="20" CancelData="y")",
                R"(DataPage="0" PGN="1" SourceAddress="0" TransportProtocol="N" StartByte="" )"
                R"(NumBytes="3")"});
    writeTable("J1939_Transmit.xml",
               {R"(Priority="6" DataPage="0" PGN="65280" SourceAddress="5" NumByte="20" )"
                R"(Request="Y" DataChange="N" OnTimer="Y" SendTimer="100")",
                R"(Priority="3" DataPage="1" PGN="1" SourceAddress="0" DataChange="Y")"});
    const Bytes bank2 = compileBanks().bank2;
    EXPECT_EQ(slice(bank2, 0, 32),
              hexBytes("03 F1 FE 01  00 00 00 00  D0 07 00 00  00 00 02 00  04 00 "
                       "00 00 00 00 00 00 00 00 00 00  00 00  00 00"));
    // Transport protocol with a start byte that is no number: 0. "y" is no tick.
    EXPECT_EQ(slice(bank2, 32, 32),
              hexBytes("00 04 F0 00  00 00 00 00  00 00 00 00  04 00 00 00  14 00 "
                       "00 00 00 00 00 00 00 00 00 00  01 00  00 00"));
    // A single frame without its start byte takes the whole frame.
    EXPECT_EQ(slice(bank2, 64 + 12, 6), hexBytes("18 00 00 00 08 00"));

    // The id is 0x18FF0005: priority 6 shifted left by 26 bits, PGN 65280 above the source address
    // 5. Request and timer together give 0x51 in byte 30, whose lowest bit marks a transmit slot,
    // as in an unused one.
    EXPECT_EQ(slice(bank2, kTransmitSlots, 32),
              hexBytes("05 00 FF 18  64 00 00 00  FF FF FF FF  00 00 00 00  14 00 "
                       "00 00 00 00 00 00 00 00 00 00  01 00  51 00"));
    // Attributes left out take defaults: no timer, eight bytes and no request. Priority 3 and data
    // page 1 give the id 0x0D000100, and the data change tick gives 0x21.
    EXPECT_EQ(slice(bank2, kTransmitSlots + 32, 32),
              hexBytes("00 01 00 0D  00 00 00 00  FF FF FF FF  14 00 00 00  08 00 "
                       "00 00 00 00 00 00 00 00 00 00  00 00  21 00"));
}

TEST_F(TcpMasterImages, ReceiveTimeOutIsZeroWithoutSettingsAndPeerToPeerDropsTheSource) {
    const std::string row = R"(DataPage="0" PGN="256" SourceAddress="9" CancelData="Y")";
    writeTable("J1939_Receive.xml", {row});
    // This compile must run before writeSettings(), because a project with no settings document at
    // all gives 0 while a document lacking the element gives 5000.
    EXPECT_EQ(word(compileBanks().bank2, 8), 0u);
    writeSettings("<J1939_PEER_TO_PEER>1</J1939_PEER_TO_PEER>");
    const Bytes bank2 = compileBanks().bank2;
    EXPECT_EQ(word(bank2, 8), 5000u) << "element missing: 5 s";
    // Without peer to peer the source address 9 would make this 0x10009.
    EXPECT_EQ(word(bank2, 0), 0x10000u);
}

TEST_F(TcpMasterImages, RefusesWhatTheDeviceCannotTake) {
    // DM1 is switched on because the DM1 documents are otherwise not read, and their cases would
    // then compile without a message.
    writeSettings("<J1939_Send_DM1>1</J1939_Send_DM1>");
    const struct {
        const char* document;
        std::string row;
        std::size_t rows;
        const char* message;
    } cases[] = {
        {"Modbus_Read_Req.xml", kReadRow, 961,
         "The project holds more than 960 Modbus requests; the device takes at most that many."},
        {"J1939_Receive.xml", R"(PGN="1")", 513,
         "J1939_Receive.xml holds 513 frames; the device takes at most 512."},
        {"J1939_Transmit.xml", R"(Priority="6" DataPage="0" PGN="1" SourceAddress="0")", 513,
         "J1939_Transmit.xml holds 513 frames; the device takes at most 512."},
        {"Define_Alarms_DM1.xml", kAlarmRow, 129,
         "Define_Alarms_DM1.xml holds 129 alarms; the device takes at most 128."},
        {"Modbus_Read_Req.xml", std::string(kReadRow).replace(12, 8, "10.0.0"), 1,
         "Error in Modbus_Read_Req.xml, row 1: the attribute \"IP_Address\" is not an IP address "
         "(\"10.0.0\")."},
        {"Modbus_Read_Req.xml", std::string(kReadRow).replace(12, 8, "1.2.3.4.5"), 1,
         "Error in Modbus_Read_Req.xml, row 1: the attribute \"IP_Address\" is not an IP address "
         "(\"1.2.3.4.5\")."},
        {"Modbus_Read_Req_DM1.xml", std::string(kReadRow).replace(12, 8, "1.2.x.4"), 1,
         "Error in Modbus_Read_Req_DM1.xml, row 1: the attribute \"IP_Address\" is not an IP "
         "address (\"1.2.x.4\")."},
        {"Modbus_Write_Req.xml", writeRow("Coil Status", 1), 1,
         "Error in Modbus_Write_Req.xml, row 1: the attribute \"StartBit\" is not an integer "
         "(\"\")."},
        {"J1939_Transmit.xml", R"(Priority="6" DataPage="0" PGN="x" SourceAddress="0")", 1,
         "Error in J1939_Transmit.xml, row 1: the attribute \"PGN\" is not an integer (\"x\")."},
    };
    for (const auto& c : cases) {
        writeRows(c.document, c.row, c.rows);
        EXPECT_EQ(refusal(), c.message);
        // Removed after each case, so that its row cannot trigger the message of the next one.
        std::filesystem::remove(projectDir() / c.document);
    }
    // At the bound itself the compile goes through.
    writeRows("Modbus_Read_Req.xml", kReadRow, 480);
    // Reads and writes share the limit: 480 + 480 is exactly 960.
    writeRows("Modbus_Write_Req.xml", writeRow("Holding Register", 2), 480);
    EXPECT_EQ(refusal(), "");
}

// ---- Variant 5 ----------------------------------------------------------------------------------

class SerialMasterImages : public MasterImages {
protected:
    SerialMasterImages() { variant_ = 5; }
};

// Every group in the map argument is one "[a,b]" pair, and NPoint decides how many pairs the image
// keeps for the request.
std::string request(const std::string& type, int nPoint, const std::string& map) {
    return R"(SlaveID="3" Type=")" + type + R"(" Address="40" NPoint=")" + std::to_string(nPoint) +
           R"(" PollTime="500" OnChange="Y" MaxError="2" Regs_Status_Map=")" + map + R"(")";
}

TEST_F(SerialMasterImages, EmptyProjectGivesTheDefaultsAndAnEmptyBank2) {
    const Banks banks = compileBanks();
    ASSERT_EQ(banks.bank1.size(), 4096u);
    // Unlike variant 2, bank2 has no fixed length here, so a project without tables leaves it
    // empty.
    EXPECT_TRUE(banks.bank2.empty());
    Bytes header(2048, 0);
    put(header, 0, "40 42 0F 00");
    put(header, 16, "80 25 00 00  00 00 00 00  E8 03 00 00  64 00 00 00");
    // With no entries the four tables all start at the same address, 0x50000, which corresponds to
    // the first byte of bank2.
    for (std::size_t address : {48, 56, 64, 72}) put(header, address, "00 00 05 00");
    put(header, 84, "40 42 0F 00");
    std::copy_n(banks.bank1.begin() + 2044, 4, header.begin() + 2044);
    EXPECT_EQ(slice(banks.bank1, 0, 2048), header);
    expectChecksum(banks.bank1);
    // The second half of bank1 holds the default values of transmit frames, and bytes that no
    // frame sets stay FF.
    EXPECT_EQ(slice(banks.bank1, 2048, 2048), Bytes(2048, 0xFF));
}

TEST_F(SerialMasterImages, SettingsFillTheHeader) {
    writeSettings(
        "<J1939_BAUDRATE>3</J1939_BAUDRATE><J1939_Device_ID>9</J1939_Device_ID>"
        "<MODBUS_MASTER_BAUDRATE>4</MODBUS_MASTER_BAUDRATE><MODBUS_MASTER_PARITY>1</"
        "MODBUS_MASTER_PARITY>"
        "<MODBUS_MASTER_STOPBITS>1</MODBUS_MASTER_STOPBITS><MODBUS_MASTER_TimeOut>300</"
        "MODBUS_MASTER_TimeOut>");
    const Bytes bank1 = compileBanks().bank1;
    // Consecutive header words from offset 0. Parity 1 is stored as 3 and stop bits 1 as 2, while
    // 5000 and 100 are defaults for settings that are not given.
    const std::vector<std::uint32_t> words = {100000, 5000, 0, 9, 19200, 3, 300, 100, 2};
    for (std::size_t n = 0; n < words.size(); ++n) EXPECT_EQ(word(bank1, 4 * n), words[n]) << n;
    EXPECT_EQ(word(bank1, 84), 100000u);
    expectChecksum(bank1);

    // Replaces the whole settings document, so the values of the first one no longer apply.
    writeSettings("<MODBUS_MASTER_PARITY>2</MODBUS_MASTER_PARITY>");
    EXPECT_EQ(word(compileBanks().bank1, 20), 2u) << "even parity as read";
}

TEST_F(SerialMasterImages, TablesFollowEachOtherWithTheStatusMapLast) {
    writeSettings("<J1939_TIMEOUT>3</J1939_TIMEOUT>");
    writeTable("J1939_Receive.xml", {R"(DataPage="0" PGN="256" SourceAddress="1" CancelData="Y")",
                                     R"(DataPage="0" PGN="257" SourceAddress="1" CancelData="N")"});
    writeTable("J1939_Transmit.xml", {R"(Priority="6" DataPage="0" PGN="512" SourceAddress="2" )"
                                      R"(NumByte="4" SendTimer="x")"});
    writeTable("Modbus_Write_Req.xml", {request("Holding Register", 3, "[10,1] [20,2]"),
                                        request("Coil Status", 1, "[7,8]")});
    writeTable("Modbus_Read_Req.xml", {request("Coil Status", 3, "[5,9][6,2][4,1]"),
                                       request("Input Register", 2, "[1,2][3,4][5,6]")});
    const Banks banks = compileBanks();
    // Pairs of count and address from header offset 44. Frames take 32 bytes and requests 20, so
    // the addresses grow by 2 * 32, 1 * 32 and 2 * 20: 0x50000, 0x50040, 0x50060, 0x50088.
    const std::uint32_t tables[] = {2, 0x50000, 1, 0x50040, 2, 0x50060, 2, 0x50088, 16, 4};
    for (std::size_t n = 0; n < 10; ++n) {
        EXPECT_EQ(word(banks.bank1, 44 + 4 * n), tables[n]) << "header offset " << 44 + 4 * n;
    }
    // Receive frames keep FF at offset 4 and the header's time-out only with CancelData "Y".
    EXPECT_EQ(slice(banks.bank2, 4, 8), hexBytes("FF FF FF FF  B8 0B 00 00"));
    EXPECT_EQ(slice(banks.bank2, 32 + 4, 8), hexBytes("FF FF FF FF  00 00 00 00"));
    // The transmit frame follows the two receive slots, and its timer "x" is no number and becomes
    // 0.
    EXPECT_EQ(slice(banks.bank2, 64 + 4, 8), hexBytes("00 00 00 00  FF FF FF FF"));

    const std::size_t writes = 0x60;
    // The map follows two writes and two reads of 20 bytes, at 0x60 + 80 = 0xB0, so the first
    // write points to 0x500B0.
    const std::size_t map = writes + 4 * 20;
    EXPECT_EQ(slice(banks.bank2, writes, 20),
              hexBytes("B0 00 05 00  03 10 28 00  03 00 01 00  F4 01 00 00  02 00 00 00"));
    // The first write has three points of four bytes each, which moves the next block from 0x500B0
    // to 0x500BC.
    EXPECT_EQ(word(banks.bank2, writes + 20), 0x500BCu) << "the block after three entries";
    EXPECT_EQ(slice(banks.bank2, writes + 25, 1), hexBytes("05"));
    EXPECT_EQ(slice(banks.bank2, writes + 45, 1), hexBytes("01")) << "read coils";
    EXPECT_EQ(slice(banks.bank2, writes + 65, 1), hexBytes("04")) << "any other read type";
    // Each group keeps its place; one outside its ranges leaves (0, 0); groups past NPoint drop.
    EXPECT_EQ(slice(banks.bank2, map, 36),
              hexBytes("0A 00 01 00  14 00 02 00  00 00 00 00  07 00 08 00 "
                       "00 00 00 00  06 00 02 00  04 00 01 00  01 00 02 00  03 00 04 00"));
    // Nine entries, 3 + 1 + 3 + 2, of four bytes make 36, and nothing follows them.
    EXPECT_EQ(banks.bank2.size(), map + 36);
}

// A group that is not a number ends the reading, so the valid "[4,5]" behind it is lost too,
// unlike an out-of-range group, which costs just its own entry. The request still keeps its three
// entries.
TEST_F(SerialMasterImages, StatusMapReadingStopsAtAGroupWithoutANumber) {
    writeTable("Modbus_Read_Req.xml", {request("Holding Register", 3, "[1,2][x,3][4,5]")});
    const Bytes bank2 = compileBanks().bank2;
    EXPECT_EQ(slice(bank2, 20, 12), hexBytes("01 00 02 00  00 00 00 00  00 00 00 00"));
}

TEST_F(SerialMasterImages, DefaultValuesArePlacedOnlyWhenTheyFitTheFrame) {
    // The number of values must equal NumByte and each must fit a byte, so three values for eight
    // bytes and the 300 are both left out. Empty items between commas are skipped, which makes "
    // 1, 2,,3 " three values.
    const struct {
        const char* values;
        int numByte;
        bool placed;
    } cases[] = {
        {"1,2,3", 8, false},
        {"1,2,3,4,5,6,7,300", 8, false},
        {" 1, 2,,3 ", 3, true},
        {"1,2,3", 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.values);
        writeTable("J1939_Transmit.xml",
                   {R"(Priority="6" DataPage="0" PGN="1" SourceAddress="0" NumByte="9")",
                    R"(Priority="6" DataPage="0" PGN="2" SourceAddress="0" NumByte=")" +
                        std::to_string(c.numByte) + R"(" DefaultValues=")" + c.values + R"(")"});
        const Bytes bank1 = compileBanks().bank1;
        Bytes area(2048, 0xFF);
        // The values start at 9 because the first frame takes up its nine bytes even though it has
        // no default values.
        if (c.placed) put(area, 9, "01 02 03");
        EXPECT_EQ(slice(bank1, 2048, 2048), area);
    }
}

TEST_F(SerialMasterImages, RefusesWhatTheDeviceCannotTake) {
    // The size case adds up as 20 bytes for the request plus 30000 * 4 for its map, 120020 in
    // total. The default values case fails at row 257 because 256 frames of eight bytes already
    // fill the 2048.
    const struct {
        const char* document;
        std::string row;
        std::size_t rows;
        const char* message;
    } cases[] = {
        {"Modbus_Write_Req.xml", request("Coil Status", -1, ""), 1,
         "Error in Modbus_Write_Req.xml, row 1: the attribute \"NPoint\" is negative (-1)."},
        {"Modbus_Read_Req.xml", request("Coil Status", 1, ""), 1025,
         "The project holds more than 1024 Modbus requests; the device takes at most that many."},
        {"Modbus_Read_Req.xml", request("Holding Register", 30000, ""), 1,
         "The configuration is too large: bank2.bin would be 120020 bytes, and the device holds "
         "at most 98304. Remove requests or points."},
        {"J1939_Receive.xml", R"(PGN="1")", 1025,
         "J1939_Receive.xml holds 1025 frames; the device takes at most 1024."},
        {"J1939_Transmit.xml",
         R"(Priority="6" DataPage="0" PGN="1" SourceAddress="0" NumByte="8" )"
         R"(DefaultValues="1,2,3,4,5,6,7,8")",
         257,
         "Error in J1939_Transmit.xml, row 257: the default values would lie beyond the 2048 "
         "bytes the device keeps for them."},
    };
    for (const auto& c : cases) {
        writeRows(c.document, c.row, c.rows);
        EXPECT_EQ(refusal(), c.message);
        std::filesystem::remove(projectDir() / c.document);
    }
    // The two frame directions share the device's 1024 frames.
    writeRows("J1939_Receive.xml", R"(PGN="1")", 600);
    writeRows("J1939_Transmit.xml", R"(PGN="1")", 425);
    EXPECT_EQ(refusal(),
              "The project holds more than 1024 J1939 frames; the device takes at most that many.");
    // One row fewer gives 600 + 424 = 1024, the largest number accepted, with the receive table
    // left unchanged.
    writeRows("J1939_Transmit.xml", R"(PGN="1")", 424);
    EXPECT_EQ(refusal(), "");
}

}  // namespace
}  // namespace weaver::testing
