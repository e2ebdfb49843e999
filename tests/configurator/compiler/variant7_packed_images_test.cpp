/*
 * Checks the three images of product variant 7 by compiling small projects and comparing bytes at
 * fixed offsets. A test writes settings and tables as XML through the fixture; compileAll() then
 * builds the project and loads the two packed images into program_ and data_, while bank.bin is
 * its return value. Bytes that no table or setting fills are expected to be 0xFF, so the gaps are
 * checked as well as the data. Projects that have to be refused go through expectStop(), and the
 * table limits are tried on BuildVariant7PackedImages() directly.
 */
#include "configurator/compiler/variant7_packed_images.h"

#include <gtest/gtest.h>

#include "configurator/compiler/compile_error.h"
#include "tests/configurator/compiler/project_fixture.h"

namespace weaver::testing {
namespace {

// Settings without a default: once ParGen.xml exists, leaving one out or giving it a text such as
// 1.5 stops the compile. A project with no ParGen.xml at all still compiles.
constexpr const char* kRequiredSettings[] = {
    "BaudRateCAN", "TimeOut_Data", "TO_ModReg", "Peer_to_Peer", "IP1", "IP2", "IP3",
    "IP4",         "SN1",          "SN2",       "SN3",          "SN4", "PORT"};

std::string openTag(const std::string& name) {
    std::string tag = "<";
    tag += name;
    tag += '>';
    return tag;
}

std::string element(const std::string& name, const std::string& text) {
    std::string written = openTag(name);
    written += text;
    written += "</";
    written += name;
    written += '>';
    return written;
}

class Variant7PackedImages : public ProjectFixture {
protected:
    Variant7PackedImages() { variant_ = 7; }

    // Compiles; program_ and data_ hold "bank_pg.bin" and "bank_data.bin", the result "bank.bin".
    std::vector<std::uint8_t> compileAll() {
        auto bank = compile();
        program_ = read("bank_pg.bin");
        data_ = read("bank_data.bin");
        return bank;
    }
    std::vector<std::uint8_t> read(const char* name) const {
        const std::string bytes = readFile(projectDir() / "bin" / name);
        return {bytes.begin(), bytes.end()};
    }
    // Every required setting, each 1 unless given in `replaced`; `left` is left out.
    void writeRequiredSettings(const std::string& replaced = "", const std::string& left = "") {
        // The replaced elements come first and the loop adds the rest, so no setting is written
        // twice. The search is for the whole opening tag, since a bare name could also turn up
        // inside a longer name or a text.
        std::string elements = replaced;
        for (const std::string name : kRequiredSettings) {
            if (name == left || replaced.find(openTag(name)) != std::string::npos) continue;
            elements += element(name, "1");
        }
        writeSettings(elements);
    }
    // Needs a project whose bin folder holds no bank_pg.bin from an earlier successful compile, or
    // the last check fails.
    void expectStop(const std::string& document, const std::string& message) {
        try {
            compileAll();
            ADD_FAILURE() << "the project was compiled";
        } catch (const CompileError& error) {
            EXPECT_EQ(error.document(), document);
            EXPECT_EQ(std::string(error.what()), message);
        }
        EXPECT_FALSE(std::filesystem::exists(projectDir() / "bin" / "bank_pg.bin"));
    }
    static std::vector<std::uint8_t> slice(const std::vector<std::uint8_t>& image,
                                           std::size_t offset, std::size_t count) {
        return {image.begin() + static_cast<std::ptrdiff_t>(offset),
                image.begin() + static_cast<std::ptrdiff_t>(offset + count)};
    }
    // `count` bytes 0xFF from `offset`.
    static bool unwritten(const std::vector<std::uint8_t>& image, std::size_t offset,
                          std::size_t count) {
        return slice(image, offset, count) == std::vector<std::uint8_t>(count, 0xFF);
    }

    std::vector<std::uint8_t> program_;
    std::vector<std::uint8_t> data_;
};

TEST_F(Variant7PackedImages, EmptyProjectLeavesBothPackedImagesUnwritten) {
    std::filesystem::create_directories(projectDir());
    const auto bank = compileAll();
    EXPECT_EQ(program_, std::vector<std::uint8_t>(3000, 0xFF));
    EXPECT_EQ(data_, std::vector<std::uint8_t>(65535, 0xFF));
    ASSERT_EQ(bank.size(), 83968u);
    EXPECT_EQ(word(bank, 83964), 1065u);
}

TEST_F(Variant7PackedImages, FramesMappingsAndSettingsByteForByte) {
    writeTable("RCobDef.xml",
               {R"(DataPage="0" PGN="65265" ID_DEV="3" MultiFrame="Y" StartByte="1" NByte="20")",
                R"(DataPage="0x101" PGN="0x1F004" ID_DEV="0x1FF" MultiFrame="N" StartByte="?")"
                R"( Delete="y")"});
    writeTable("TCobDef.xml", {R"(Priority="6" DP="1" PGN="65280" ID_DEV="9")",
                               R"(Priority="3" DP="0" PGN="0" ID_DEV="256")"});
    writeTable("RInfoCob.xml",
               {R"(Index="40" NrPdo="2" PosComp="131075")", R"(Index="41" NrPdo="1" PosComp="1")"});
    writeTable("TInfoCob.xml", {R"(Index="50" NrPdo="1" PosComp="35" Write_J1939="1")",
                                R"(Index="51" NrPdo="2" PosComp="5")"});
    writeRequiredSettings(
        "<BaudRateCAN>4</BaudRateCAN><TO_ModReg>300</TO_ModReg>"
        "<Peer_to_Peer>0</Peer_to_Peer><IP1>192</IP1><PORT>502</PORT>");
    const auto bank = compileAll();

    ASSERT_EQ(data_.size(), 65535u);
    // In the second record 0x101, 0x1F004 and 0x1FF are cut to 01, F004 and FF, and the StartByte
    // "?" becomes 0. The closing 14 00 is where the frame's data begin: 20, because the first
    // frame takes 20 bytes.
    EXPECT_EQ(slice(data_, 0, 22), hexBytes("00 F1 FE 03 01 01 00 14 00 00 00"
                                            "  01 04 F0 FF 00 00 00 00 00 14 00"));
    EXPECT_TRUE(unwritten(data_, 22, 5000 - 22));
    // The identifier is Priority << 26 | DP << 24 | PGN << 8 | ID_DEV, low byte first: 6, 1,
    // 0xFF00 and 9 give 0x19FF0009. ID_DEV 256 is not cut to a byte here and gives 0x0C000100.
    EXPECT_EQ(slice(data_, 5000, 8), hexBytes("09 00 FF 19  00 01 00 0C"));
    EXPECT_TRUE(unwritten(data_, 5008, 10000 - 5008));
    // PosComp packs two 16-bit halves: 131075 is 2 * 65536 + 3, written as 02 00 and 03 00. The 14
    // 00 before them is the data offset 20 of the second frame, found through NrPdo, which counts
    // from 1.
    EXPECT_EQ(slice(data_, 10000, 16),
              hexBytes("28 00 14 00 02 00 03 00  29 00 00 00 00 00 01 00"));
    EXPECT_TRUE(unwritten(data_, 10016, 40000 - 10016));
    // The second transmit mapping has no "Write_J1939".
    EXPECT_EQ(slice(data_, 40000, 10), hexBytes("32 00 01 23 01  33 00 02 05 00"));
    EXPECT_TRUE(unwritten(data_, 40010, 65535 - 40010));

    ASSERT_EQ(program_.size(), 3000u);
    EXPECT_EQ(slice(program_, 0, 21),
              hexBytes("05 01 2C 01 00  C0 01 01 01  01 01 01 01  F6 01  02 00  02 00  02 00"));
    // One bit per receive frame, lowest bit first: the second frame has Delete="y", so bit 1 is
    // set. The mask begins at 19 and so overlaps the last two bytes compared above.
    std::vector<std::uint8_t> mask(32, 0);
    mask[0] = 0b10;
    EXPECT_EQ(slice(program_, 19, 32), mask);
    EXPECT_TRUE(unwritten(program_, 51, 9));
    EXPECT_EQ(slice(program_, 60, 27),
              hexBytes("00 32 00  02 00  02 00  00 00 64 00  FF FF FF FF  00 00 00 00"
                       "  00 00 00 00 00 00 00 00"));
    EXPECT_TRUE(unwritten(program_, 87, 500 - 87));
    // Data page and source address cut to 8 bits and the PGN to 16 before they are combined.
    EXPECT_EQ(slice(program_, 500, 8), hexBytes("03 F1 FE 00  FF 04 F0 01"));
    EXPECT_TRUE(unwritten(program_, 508, 3000 - 508));

    // The same register in "bank.bin": frame 1, whose data begin at 20, bytes 2 and 3.
    EXPECT_EQ(slice(bank, 16384, 8), hexBytes("28 00 01 00 16 00 17 00"));
}

TEST_F(Variant7PackedImages, OptionalSettingsReplaceTheirDefaults) {
    writeRequiredSettings(
        "<Filter_FECA>1</Filter_FECA><TimeOut_FECA>x</TimeOut_FECA>"
        "<Write_J1939>1</Write_J1939><Enable_SFE>1</Enable_SFE>"
        "<Deley_FE>70000</Deley_FE><GA1>10</GA1><GA4>bad</GA4>"
        "<Enable_GAT>1</Enable_GAT><Enable_FUN>1</Enable_FUN>"
        "<WMR_in_Read>1</WMR_in_Read><En_Rem_Req>1</En_Rem_Req>"
        "<Pri_Des>6</Pri_Des><PGN1>65280</PGN1><PGN2>61444</PGN2><SA>254</SA>");
    compileAll();
    // Texts that are not numbers leave the default: TimeOut_FECA stays 50 (32 00) and GA4 stays
    // FF. Deley_FE 70000 is 0x11170, of which the low 16 bits are kept as 70 11.
    EXPECT_EQ(slice(program_, 60, 27),
              hexBytes("01 32 00  00 00  00 00  01 01 70 11  0A FF FF FF  01 01 01 01"
                       "  06 00 00 FF 04 F0 FE 00"));
}

TEST_F(Variant7PackedImages, PeerToPeerClearsTheLowBytesBeforeSorting) {
    writeTable("RCobDef.xml",
               {R"(DataPage="0" PGN="65265" ID_DEV="3")", R"(DataPage="0" PGN="65265" ID_DEV="1")",
                R"(DataPage="1" PGN="0" ID_DEV="0")", R"(DataPage="0" PGN="61444" ID_DEV="200")"});
    writeRequiredSettings();
    compileAll();
    // The source addresses 3, 1 and 200 become 0 and the identifiers stand in ascending order. The
    // two frames with PGN 65265 are now equal, and both stay in the list.
    EXPECT_EQ(slice(program_, 500, 16),
              hexBytes("00 04 F0 00  00 F1 FE 00  00 F1 FE 00  00 00 00 01"));
    EXPECT_TRUE(unwritten(program_, 516, 3000 - 516));
}

TEST_F(Variant7PackedImages, EachRequiredSettingStopsTheCompilationByName) {
    for (const std::string name : kRequiredSettings) {
        SCOPED_TRACE(name);
        writeRequiredSettings("", name);
        expectStop("ParGen.xml", "Error in ParGen.xml: the setting \"" + name + "\" is missing.");
        writeRequiredSettings(element(name, "1.5"));
        expectStop("ParGen.xml",
                   "Error in ParGen.xml: the setting \"" + name + "\" is not an integer.");
    }
    // A settings document without elements stops before "bank.bin" is written too.
    writeSettings("");
    expectStop("ParGen.xml", "Error in ParGen.xml: the setting \"BaudRateCAN\" is missing.");
    EXPECT_FALSE(std::filesystem::exists(imageFile()));
}

TEST_F(Variant7PackedImages, RowsTheImagesCannotTakeStop) {
    writeRequiredSettings();
    writeTable("RCobDef.xml", {R"(DataPage="0" PGN="1" ID_DEV="0")"});
    writeTable("RInfoCob.xml",
               {R"(Index="1" NrPdo="1" PosComp="1")", R"(Index="2" NrPdo="2" PosComp="1")"});
    expectStop("RInfoCob.xml",
               "Error in RInfoCob.xml, row 2: the mapping names receive frame 2, which does not "
               "exist. Open \"Define J1939\" and press OK to renumber the mappings.");
    writeTable("RInfoCob.xml", {R"(Index="1" PosComp="1")"});
    expectStop("RInfoCob.xml", "Error in RInfoCob.xml, row 1: the attribute \"NrPdo\" is missing.");
    writeTable("RInfoCob.xml", {});

    const struct {
        const char* document;
        std::string row;
        std::size_t rows;
        const char* message;
    } overflows[] = {
        {"TCobDef.xml", R"(Priority="6" DP="0" PGN="1" ID_DEV="0")", 1251,
         "TCobDef.xml holds 1251 frames; the device takes at most 1250."},
        {"RInfoCob.xml", R"(Index="1" NrPdo="1" PosComp="1")", 3751,
         "RInfoCob.xml holds 3751 mapping rows; the device takes at most 3750."},
        {"TInfoCob.xml", R"(Index="1" NrPdo="1" PosComp="1")", 5108,
         "TInfoCob.xml holds 5108 mapping rows; the device takes at most 5107."},
    };
    // Checked on the packed images alone: "bank.bin" takes fewer frames and mappings.
    ImageBuffer program(3000);
    ImageBuffer data(65535);
    // Each case is tried at the limit and one row above it. The limits follow from the layout:
    // (10000 - 5000) / 4 = 1250, (40000 - 10000) / 8 = 3750 and (65535 - 40000) / 5 = 5107.
    // RCobDef.xml keeps its one frame throughout, because the receive mappings name frame 1.
    for (const auto& c : overflows) {
        writeTable(c.document, std::vector<std::string>(c.rows - 1, c.row));
        EXPECT_NO_THROW(BuildVariant7PackedImages(projectDir(), program, data)) << c.document;
        writeTable(c.document, std::vector<std::string>(c.rows, c.row));
        try {
            BuildVariant7PackedImages(projectDir(), program, data);
            ADD_FAILURE() << c.document << " was accepted";
        } catch (const CompileError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
        // Emptied so that this overflow does not stop the next case. TInfoCob.xml is therefore
        // tried without a transmit frame, so the packed images accept a transmit mapping whose
        // frame does not exist.
        writeTable(c.document, {});
    }
    writeTable("TCobDef.xml", std::vector<std::string>(257, overflows[0].row));
    expectStop("TCobDef.xml", "TCobDef.xml holds 257 frames; the device takes at most 256.");
}

}  // namespace
}  // namespace weaver::testing
