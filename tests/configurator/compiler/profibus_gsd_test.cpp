/*
 * Checks the lines of the GSD file that gsdLinesOfProject() makes from a project's settings and
 * frame tables. Each test writes a project, calls lines() and gets a variant holding either the
 * text lines or a refusal. Accepted projects are checked for module definitions, length limits,
 * slots, box and separator widths; refused ones for their language row or own message. The order
 * matters, because lines() reads what writeProject() or a later file removal left on disk.
 */
#include "configurator/compiler/profibus_gsd.h"

#include <gtest/gtest.h>

#include <variant>

#include "tests/configurator/compiler/project_fixture.h"

namespace weaver::testing {
namespace {

// Has no NumBytes: without the transport protocol a frame counts as 8 bytes, which the expected
// lengths below build on.
const std::string kFrame = R"(DataPage="0" PGN="65265" SourceAddress="0" TransportProtocol="N")";
const std::string kTransmitFrame = R"(Priority="6" DataPage="0" PGN="65280" SourceAddress="1")";
const std::string kModulePerFrame = "<Profi_Module>1</Profi_Module>";
const std::string kSendJ1939 = "<Profi_Send_J1939>1</Profi_Send_J1939>";

const GsdMakerLines kMaker = {"Street 1", "Town", "Phone 1", "Fax 2", "mail@example"};

std::string transportFrame(const std::string& numBytes) {
    // numBytes is a whole attribute, not a number, so that a case can leave it out or make it
    // unreadable.
    return R"(DataPage="0" PGN="60000" SourceAddress="0" TransportProtocol="Y" StartByte="0" )" +
           numBytes;
}

std::vector<std::string> starting(const std::vector<std::string>& lines,
                                  const std::string& prefix) {
    // Keeps the file's order, so back() of the result is the last such line.
    std::vector<std::string> found;
    for (const std::string& line : lines)
        if (line.starts_with(prefix)) found.push_back(line);
    return found;
}

std::string module(const char* direction, int number, const char* bytes) {
    // In bytes, 0x42 marks an input module and 0x82 an output module. The second value is the
    // length less one, so 24 bytes read 0x17, and the last is the module number in hex, while the
    // PORT number is decimal.
    return "Module=\"" + std::string(direction) + "  (PORT" + std::to_string(number) + ")    \" " +
           bytes;
}

class ProfibusGsd : public ProjectFixture {
protected:
    void writeProject(const std::string& settings, const std::vector<std::string>& received,
                      std::size_t transmitted) {
        // Clears the folder first, so that no document of the previous case is read again.
        std::filesystem::remove_all(projectDir());
        writeSettings(settings);
        writeTable("J1939_Receive.xml", received);
        writeTable("J1939_Transmit.xml", std::vector<std::string>(transmitted, kTransmitFrame));
    }
    std::variant<std::vector<std::string>, GsdRefusal> lines() {
        // A refusal comes back as a value, so a test has to look at which alternative it holds
        // before calling std::get, which throws on the wrong one.
        return gsdLinesOfProject(projectDir(), kMaker);
    }
};

TEST_F(ProfibusGsd, ModulesLimitsAndSlotsOfTheFrames) {
    // {3, kFrame} means three copies, since an int cannot become a string. Without one module per
    // frame, the bytes of a direction are added up and cut at 64: 130 gives 64 + 64 + 2. The
    // status option adds one byte per direction for 2 transmitted frames and two for 9. In the
    // case with status modules, inputs are 2 * 8 + 2 = 18, outputs 9 * 8 + 2 = 74, and 13 modules
    // less 2 status modules leave 11 slots.
    const struct {
        const char* name;
        std::string settings;
        std::vector<std::string> received;
        std::size_t transmitted;
        std::vector<std::string> modules;
        const char* limits;  // Max_Module to Max_Data_Len
        std::size_t slots;
    } cases[] = {
        {"64-byte modules",
         "",
         {3, kFrame},
         2,
         {module("DI", 1, "0x42,0x17,0x00,0x01"), module("DO", 2, "0x82,0x0F,0x00,0x02")},
         "Max_Module=2 Modul_Offset=1 Max_Input_Len=24 Max_Output_Len=16 Max_Data_Len=40",
         2},
        {"64-byte modules with status bytes",
         kSendJ1939,
         {3, kFrame},
         2,
         {module("DI", 1, "0x42,0x18,0x00,0x01"), module("DO", 2, "0x82,0x10,0x00,0x02")},
         "Max_Module=2 Modul_Offset=1 Max_Input_Len=25 Max_Output_Len=17 Max_Data_Len=42",
         2},
        {"130 input bytes cut into 64-byte modules",
         "",
         {transportFrame(R"(NumBytes="130")")},
         0,
         {module("DI", 1, "0x42,0x3F,0x00,0x01"), module("DI", 2, "0x42,0x3F,0x00,0x02"),
          module("DI", 3, "0x42,0x01,0x00,0x03")},
         "Max_Module=3 Modul_Offset=1 Max_Input_Len=130 Max_Output_Len=0 Max_Data_Len=130",
         3},
        {"one module per frame",
         kModulePerFrame,
         {transportFrame(R"(NumBytes="20")"), kFrame},
         1,
         {module("DI", 1, "0x42,0x13,0x00,0x01"), module("DI", 2, "0x42,0x07,0x00,0x02"),
          module("DO", 3, "0x82,0x07,0x00,0x03")},
         "Max_Module=3 Modul_Offset=1 Max_Input_Len=28 Max_Output_Len=8 Max_Data_Len=36",
         3},
        {"one module per frame and the status modules, which take no slot",
         kModulePerFrame + kSendJ1939,
         {2, kFrame},
         9,
         {module("DI", 1, "0x42,0x07,0x00,0x01"), module("DI", 2, "0x42,0x07,0x00,0x02"),
          module("DI", 3, "0x42,0x01,0x00,0x03"), module("DO", 4, "0x82,0x07,0x00,0x04"),
          module("DO", 5, "0x82,0x07,0x00,0x05"), module("DO", 6, "0x82,0x07,0x00,0x06"),
          module("DO", 7, "0x82,0x07,0x00,0x07"), module("DO", 8, "0x82,0x07,0x00,0x08"),
          module("DO", 9, "0x82,0x07,0x00,0x09"), module("DO", 10, "0x82,0x07,0x00,0x0A"),
          module("DO", 11, "0x82,0x07,0x00,0x0B"), module("DO", 12, "0x82,0x07,0x00,0x0C"),
          module("DO", 13, "0x82,0x01,0x00,0x0D")},
         "Max_Module=13 Modul_Offset=1 Max_Input_Len=18 Max_Output_Len=74 Max_Data_Len=92",
         11},
        {"no frames",
         "",
         {},
         0,
         {},
         "Max_Module=0 Modul_Offset=1 Max_Input_Len=0 "
         "Max_Output_Len=0 Max_Data_Len=0",
         0},
    };
    for (const auto& c : cases) {
        writeProject(c.settings, c.received, c.transmitted);
        const auto result = lines();
        ASSERT_TRUE(std::holds_alternative<std::vector<std::string>>(result)) << c.name;
        const auto& text = std::get<std::vector<std::string>>(result);
        EXPECT_EQ(starting(text, "Module="), c.modules) << c.name;
        // Joins every line found for a key, so a missing, doubled or changed limit shows up in one
        // comparison. The loop leaves a space at the end, hence the one added to the expected
        // text.
        std::string limits;
        for (const char* key :
             {"Max_Module=", "Modul_Offset=", "Max_Input_Len=", "Max_Output_Len=", "Max_Data_Len="})
            for (const std::string& line : starting(text, key)) limits += line + " ";
        EXPECT_EQ(limits, std::string(c.limits) + " ") << c.name;
        const std::vector<std::string> slots = starting(text, "Slot(");
        ASSERT_EQ(slots.size(), c.slots) << c.name;
        // back() needs a line to exist, and the project without frames has none. For two slots the
        // last line reads: Slot(2) = "Slot 2" 2 2.
        if (!slots.empty()) {
            const std::string n = std::to_string(c.slots);
            std::string expected = "Slot(" + n;
            expected += ") = \"Slot " + n;
            expected += "\" " + n;
            expected += " " + n;
            EXPECT_EQ(slots.back(), expected) << c.name;
        }
        // Each module: its definition, its number and EndModule.
        for (std::size_t i = 0; i + 2 < text.size(); ++i) {
            if (!text[i].starts_with("Module=")) continue;
            EXPECT_EQ(text[i + 2], "EndModule") << c.name;
            // The name must start at column 12: eight characters of Module=", two for DI or DO and
            // two spaces. Searching with the number line's text proves that both numbers agree.
            EXPECT_EQ(text[i].find("(PORT" + text[i + 1] + ")"), 12u) << c.name << text[i];
        }
    }
}

TEST_F(ProfibusGsd, RefusalsNameTheirMessage) {
    const std::string both = kModulePerFrame + kSendJ1939;
    // langRow names the language text of a refusal shared with the module check: 717 for a module
    // over 64 bytes, 718 for 30 + 30 + 2 status modules = 62, 719 for 244 + 1 status byte = 245.
    // Limits of the writer alone carry their message and row 0. The count of 62 is refused with
    // the status modules on; without them the limit is 255.
    const struct {
        const char* name;
        std::string settings;
        std::vector<std::string> received;
        std::size_t transmitted;
        int langRow;  // 0: the writer's own message
        const char* message;
    } cases[] = {
        {"a 100-byte module", kModulePerFrame, {transportFrame(R"(NumBytes="100")")}, 0, 717, ""},
        {"62 modules", both, {30, kFrame}, 30, 718, ""},
        {"245 bytes", kSendJ1939, {transportFrame(R"(NumBytes="244")")}, 1, 719, ""},
        {"status modules without transmitted frames",
         both,
         {kFrame},
         0,
         0,
         "The GSD file cannot be written: a module would hold fewer than 1 byte."},
        {"a transport frame without its size",
         kModulePerFrame,
         {transportFrame("")},
         0,
         0,
         "The GSD file cannot be written: a module would hold fewer than 1 byte."},
        {"a transport frame of an invalid size",
         kModulePerFrame,
         {transportFrame(R"(NumBytes="x")")},
         1,
         0,
         "The GSD file cannot be written: a module would hold fewer than 1 byte."},
        {"negative input bytes",
         "",
         {transportFrame(R"(NumBytes="-9")")},
         1,
         0,
         "The GSD file cannot be written: the input data add up to fewer than 0 bytes."},
        {"256 modules",
         kModulePerFrame,
         {200, kFrame},
         56,
         0,
         "The GSD file cannot be written: it would list more than 255 modules."},
    };
    for (const auto& c : cases) {
        writeProject(c.settings, c.received, c.transmitted);
        const auto result = lines();
        // Stops here if lines came back, because the std::get calls below would throw.
        ASSERT_TRUE(std::holds_alternative<GsdRefusal>(result)) << c.name;
        EXPECT_EQ(std::get<GsdRefusal>(result).langRow, c.langRow) << c.name;
        EXPECT_EQ(std::get<GsdRefusal>(result).message, c.message) << c.name;
    }

    // 255 modules still fit two hex digits.
    writeProject(kModulePerFrame, {200, kFrame}, 55);
    const auto result = lines();
    ASSERT_TRUE(std::holds_alternative<std::vector<std::string>>(result));
    EXPECT_EQ(starting(std::get<std::vector<std::string>>(result), "Module=").back(),
              module("DO", 255, "0x82,0x07,0x00,0xFF"));

    // The frame tables stay in place, so the missing settings document alone causes this refusal.
    std::filesystem::remove(projectDir() / "ParGen.xml");
    ASSERT_TRUE(std::holds_alternative<GsdRefusal>(lines()));
    EXPECT_EQ(std::get<GsdRefusal>(lines()).langRow, 714);
}

TEST_F(ProfibusGsd, BoxAndSeparatorWidthsAndTheMakerLines) {
    writeProject("", {kFrame}, 0);
    const auto text = std::get<std::vector<std::string>>(lines());
    ASSERT_GT(text.size(), 21u);
    EXPECT_EQ(text[0], ";");
    EXPECT_EQ(text[1], ";*********************** J1939 / PROFIBUS Slave - Converter " +
                           std::string(25, '*'));
    EXPECT_EQ(text[4], ";*Vendor:   Velnor s.r.l." + std::string(59, ' ') + "*");
    // Labels are padded to ten columns, and the two address lines have ten spaces instead, so that
    // the values stand under each other.
    const std::string makerLines[] = {"          Street 1", "          Town", "Phone:    Phone 1",
                                      "Fax:      Fax 2", "E-mail:   mail@example"};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(text[5 + i].substr(0, 2 + makerLines[i].size()), ";*" + makerLines[i]);
    }
    // The first line is a lone semicolon and not part of the box, so the width check starts at 1.
    for (std::size_t i = 1; i <= 19; ++i) EXPECT_EQ(text[i].size(), 85u) << i;
    EXPECT_EQ(text[19], ";" + std::string(84, '*'));
    EXPECT_EQ(text[20], "");
    EXPECT_EQ(text[21], "");
    EXPECT_EQ(text[22], "#Profibus_DP");

    // Separator and title lines: three sections of 85, 86 and 86 characters, the rest 79.
    std::vector<std::size_t> widths;
    // Titles begin with ";=" as well, so a section gives three lines: separator, title, separator.
    // The 24 lines are thus eight sections, the first 85 wide, the next two 86 and the other five
    // 79.
    for (const std::string& line : starting(text, ";=")) widths.push_back(line.size());
    std::vector<std::size_t> expected(24, 79);
    std::fill(expected.begin(), expected.begin() + 3, 85);
    std::fill(expected.begin() + 3, expected.begin() + 9, 86);
    EXPECT_EQ(widths, expected);
    // The text up to the fill is 26 characters long, and 60 signs bring the title to 86.
    EXPECT_EQ(starting(text, ";==== General")[0],
              ";==== General DP Keywords " + std::string(60, '='));

    // Four empty lines close the file.
    ASSERT_EQ(text[text.size() - 5], "EndSlotDefinition");
    for (std::size_t i = 1; i <= 4; ++i) EXPECT_EQ(text[text.size() - i], "") << i;

    // Every line, the last and the empty one included, ends in CR LF, so joining with separators
    // would not be enough.
    EXPECT_EQ(gsdText({"a", "", "b"}), "a\r\n\r\nb\r\n");
}

}  // namespace
}  // namespace weaver::testing
