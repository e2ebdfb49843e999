/*
 * Checks that a project's faults are found and reported, through checkProject() for the list of
 * problems and checkCommand() for the printed lines and exit status. Generated projects with
 * planted faults cover the registered variants, and documents written by hand cover particular
 * messages, the configured language, module layout and image sizes. The tests share a temporary
 * home folder that WEAVER_HOME points to, so language files must be in it before a check runs.
 * Status 0 means no problem, 1 problems found and 2 a project folder that is missing.
 */
#include "configurator/compiler/project_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>

#include "configurator/compiler/inspect_commands.h"
#include "configurator/shell/english_texts.h"
#include "configurator/variants/variant_registry.h"
#include "tests/configurator/compiler/generated_project.h"
#include "tests/support/temp_dir.h"

namespace weaver::testing {
namespace {

// Where the problem is, to compare with what was planted.
std::string placeOf(const ProjectProblem& problem) {
    // Leaves the message out, because its wording is not what the planted problems are compared
    // by. Row 0 stands for the document as a whole.
    return problem.document + " row " + std::to_string(problem.row) + " " + problem.attribute;
}

std::size_t lineCount(const std::string& text) {
    // Counts line ends, so a last line without one would not be counted.
    return static_cast<std::size_t>(std::ranges::count(text, '\n'));
}

class ProjectCheck : public ::testing::Test {
protected:
    // Points the program at an empty folder, so that the settings and language files of the user's
    // own home cannot change the messages. The 1 replaces a value already set; TearDown removes
    // the variable and does not restore it.
    void SetUp() override { setenv("WEAVER_HOME", home_.path().c_str(), 1); }
    void TearDown() override { unsetenv("WEAVER_HOME"); }
    TempDir home_;
};

// Every variant, every document it edits: exactly the planted problems, each once, in its
// document and row; a clean project gives no problem line and exit status 0.
TEST_F(ProjectCheck, ListsExactlyThePlantedProblemsInEveryVariant) {
    for (const VariantRecord* record : allVariants()) {
        for (const std::size_t k : {0U, 1U, 3U, 10U}) {
            SCOPED_TRACE("variant " + std::to_string(record->variant) + ", " + std::to_string(k) +
                         " problems");
            TempDir temp;
            GeneratedProject project(record->variant, temp.path() / "P", 11);
            // Such a variant still gets its clean round with k = 0, but has no table to plant a
            // fault in.
            if (k != 0 && !project.hasTables()) continue;  // a variant of settings only
            const std::vector<ProjectProblem> planted = project.plant(k);
            // A round in which fewer problems could be planted is left out, as its counts below
            // would not hold.
            if (planted.size() != k) continue;  // the fixture said why

            const auto check = checkProject(*record, temp.path() / "P", LangStrings());
            std::vector<std::string> found;
            found.reserve(check.problems.size());
            for (const ProjectProblem& problem : check.problems) {
                EXPECT_FALSE(problem.message.empty());
                found.push_back(placeOf(problem));
            }
            std::vector<std::string> expected;
            expected.reserve(planted.size());
            for (const ProjectProblem& problem : planted) expected.push_back(placeOf(problem));
            // Sorted because the order of reporting is not part of this test. Both stay vectors
            // and not sets, so a problem reported twice makes the lists differ.
            std::ranges::sort(found);
            std::ranges::sort(expected);
            EXPECT_EQ(found, expected);

            std::ostringstream out;
            std::ostringstream err;
            const int status = checkCommand(*record, temp.path() / "P", false, out, err);
            EXPECT_EQ(status, k == 0 ? 0 : 1) << err.str();
            // Output is one line per problem and one per image. A clean project therefore prints
            // its image lines and nothing else.
            EXPECT_EQ(lineCount(out.str()), k + check.images.size()) << out.str();
        }
    }
}

// A fault of the settings, one in a table in the configured language, and one that only the
// compile finds, in text and as JSON lines.
TEST_F(ProjectCheck, SettingsTablesAndCompileInTheConfiguredLanguage) {
    // The German file has just the two texts that make up the data page message. The settings
    // fault uses text 58, which is not in it, and so comes out in English.
    writeFile(home_.path() / "Weaver.xml",
              "<Conf_Settings><lastlang><language>Deutsch</language></lastlang></Conf_Settings>");
    writeFile(home_.path() / "LANGUAGE" / "Deutsch.lng",
              "STR87 =Fehler in Zeile\nSTR88 =: Datenseite 0 oder 1\n");
    const std::filesystem::path project = home_.path() / "P";
    writeFile(project / "ParGen.xml", "<ParGen><J1939_TIMEOUT>100001</J1939_TIMEOUT></ParGen>");
    writeFile(project / "J1939_Receive.xml",
              R"(<J1939_Receive><Frame DataPage="0" PGN="1" SourceAddress="0" )"
              R"(TransportProtocol="N" StartByte="1" NumBytes="8" CancelData="N" Mnemonic=""/>)"
              R"(<Frame DataPage="7" PGN="2" SourceAddress="0" TransportProtocol="N" )"
              R"(StartByte="1" NumBytes="8" CancelData="N" Mnemonic=""/></J1939_Receive>)");
    // Cut off inside a tag on purpose. The text is 22 characters long, so the parser reports
    // column 23, just past its end.
    writeFile(project / "J1939_Transmit.xml", "<J1939_Transmit><Frame");

    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(checkCommand(variantRecord(0), project, false, out, err), 1);
    // Compares the whole output, order included: settings, then tables, then what the compile
    // finds. The row number goes between the two language texts without a space, hence "Zeile2".
    // The last line carries the XML parser's own words, so a change of parser can break this
    // expectation.
    EXPECT_EQ(out.str(),
              "ParGen.xml: " + std::string(kEnglishTexts.at(58)) +
                  "\nJ1939_Receive.xml row 2 DataPage: Fehler in Zeile2: Datenseite "
                  "0 oder 1\nJ1939_Transmit.xml: \"J1939_Transmit.xml\" is not well-formed "
                  "XML: Couldn't find end of Start Tag Frame line 1 (line 1, column 23)\n");

    std::ostringstream json;
    EXPECT_EQ(checkCommand(variantRecord(0), project, true, json, err), 1);
    EXPECT_NE(
        json.str().find("{\"document\":\"J1939_Receive.xml\",\"row\":2,\"attribute\":"
                        "\"DataPage\",\"message\":\"Fehler in Zeile2: Datenseite 0 oder 1\"}\n"),
        std::string::npos)
        << json.str();
    // The same three problems as in text form, one JSON object per line.
    EXPECT_EQ(lineCount(json.str()), 3U);
}

// What the mapping windows refuse at Create or Modify and what the frame panels' OK refuses, in
// documents made by hand: each listed with the mapping or panel row, its attribute and the
// window's message.
TEST_F(ProjectCheck, ListsWhatTheMappingWindowsAndFramePanelsRefuse) {
    // A frame with nothing to report, so that the SubIndex is the single fault of its case.
    const std::string variant4Frame =
        R"(<row DataPage="0" PGN="1" SourceAddress="3" TransportProtocol="N" StartByte="1" )"
        R"(NumBytes="" CancelData="N" OnRequest="N" OnReq_Time="1000" Mnemonic=""/>)";
    // Puts four clean rows with PGN 1 to 4 before the row under test, so a fault must be reported
    // at row 5 and its message must be the one belonging to that place in the panel.
    const auto panel = [](const std::string& root, const std::string& fifthRow) {
        std::string rows;
        for (int k = 1; k <= 4; ++k) {
            rows += R"(<row Priority="0" DataPage="0" PGN=")" + std::to_string(k) +
                    R"(" SA="1" Mnemonic=""/>)";
        }
        return "<" + root + ">" + rows + fifthRow + "</" + root + ">";
    };
    // In the first case, index 70000 is above 65535, byte 9 does not exist in an 8-byte frame, and
    // index 7 is used twice, which is reported at both rows 4 and 5. Row 3 is clean and must not
    // appear. The other limits crossed are SubIndex 300 above 255, PGN 70000 above 0xFFFF and data
    // page 5.
    const struct {
        const char* what;
        int variant;
        std::vector<std::pair<std::string, std::string>> files;
        std::vector<std::string> expected;
    } cases[] = {
        {"registers: out of range, a byte the frame lacks, one index twice",
         0,
         {{"J1939_Receive.xml",
           R"(<J1939_Receive><Frame DataPage="0" PGN="1" SourceAddress="0" )"
           R"(TransportProtocol="N" StartByte="1" NumBytes="8" CancelData="N" Mnemonic=""/>)"
           R"(</J1939_Receive>)"},
          {"Define_J1939_Rec.xml",
           R"(<DefineRecJ1939><row Num_Frame="0" Mod_Index="70000" Byte_HiPart="1" )"
           R"(Byte_LoPart="0"/><row Num_Frame="0" Mod_Index="5" Byte_HiPart="9" )"
           R"(Byte_LoPart="0"/><row Num_Frame="0" Mod_Index="6" Byte_HiPart="2" )"
           R"(Byte_LoPart="0"/><row Num_Frame="0" Mod_Index="7" Byte_HiPart="3" )"
           R"(Byte_LoPart="0"/><row Num_Frame="0" Mod_Index="7" Byte_HiPart="4" )"
           R"(Byte_LoPart="0"/></DefineRecJ1939>)"}},
         {"Define_J1939_Rec.xml row 1 Mod_Index: Error!! Index of Modbus Register must be "
          "between 0 and 65535",
          "Define_J1939_Rec.xml row 2 Byte_HiPart: Error!! Select the Byte to Put in the High "
          "Part of the Modbus Register",
          "Define_J1939_Rec.xml row 4 Mod_Index: Error!! Index of Modbus Register is already used",
          "Define_J1939_Rec.xml row 5 Mod_Index: Error!! Index of Modbus Register is already "
          "used"}},
        {"SDO server entry with a subindex out of range",
         4,
         {{"J1939_Receive.xml", "<ReceiveNMEA2000>" + variant4Frame + "</ReceiveNMEA2000>"},
          {"CANopen_Define_Server_SDO_Read.xml",
           R"(<DefineSDOServerRecJ1939><row NrPdo="1" Index="0x2100" SubIndex="300" )"
           R"(Dimension="0" B1="1" B2="0" B3="0" B4="0"/></DefineSDOServerRecJ1939>)"}},
         {"CANopen_Define_Server_SDO_Read.xml row 1 SubIndex: Error!! SubIndex of SDO must be "
          "between 0 and 255"}},
        {"SDO client and node guarding frames",
         4,
         {{"CANopen_Define_Client_SDO.xml",
           panel("J1939_Frames_SDOClient",
                 R"(<row Priority="0" DataPage="0" PGN="70000" SA="1" Mnemonic=""/>)")},
          {"CANopen_Define_NG_J1939_Frames.xml",
           panel("NG_J1939_Frames",
                 R"(<row Priority="0" DataPage="5" PGN="5" SA="1" Mnemonic=""/>)")}},
         {"CANopen_Define_Client_SDO.xml row 5 PGN: Error in Answer SDO Write!! PGN must be "
          "between 0x0000 and 0xFFFF",
          "CANopen_Define_NG_J1939_Frames.xml row 5 DataPage: Error in Frame J1939 5. Data Page "
          "must be 0 or 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The case's name is also its folder, which keeps the documents of the cases apart. Names
        // must therefore differ and be usable as folder names.
        const std::filesystem::path project = home_.path() / c.what;
        for (const auto& [name, text] : c.files) writeFile(project / name, text);
        std::vector<std::string> found;
        // The loop may run over a temporary's member, because binding to a data member keeps the
        // whole result alive. An accessor function returning a reference would not do so before
        // C++23.
        for (const ProjectProblem& problem :
             checkProject(variantRecord(c.variant), project, LangStrings()).problems) {
            found.push_back(placeOf(problem) + ": " + problem.message);
        }
        // Not sorted here, so the problems must come in the order of the documents and rows.
        EXPECT_EQ(found, c.expected);
    }
}

// The refusals of "Update Device", which the compile of weaver-compile applies too: the PROFIBUS
// slave's module layout must fit its interface.
TEST_F(ProjectCheck, ListsWhatUpdateDeviceRefuses) {
    const std::filesystem::path project = home_.path() / "P";
    writeFile(project / "ParGen.xml", "<ParGen><Profi_Module>1</Profi_Module></ParGen>");
    writeFile(project / "J1939_Receive.xml",
              R"(<J1939_Receive><Frame DataPage="0" PGN="1" SourceAddress="0" )"
              R"(TransportProtocol="Y" NumBytes="100" Mnemonic=""/></J1939_Receive>)");
    // One module per frame turns the 100-byte transport frame into a module over the 64-byte
    // limit. The refusal is filed under the settings document with row 0 and no attribute, since
    // it concerns the layout and not one table cell.
    const auto check = checkProject(variantRecord(8), project, LangStrings());
    // Compared field by field: GCC's sanitizer build takes the defaulted == over an empty column
    // for a read of an uninitialized value.
    const auto refused = [](const ProjectProblem& problem) {
        return problem.document == "ParGen.xml" && problem.row == 0 && problem.attribute.empty() &&
               problem.message == kEnglishTexts.at(717) && problem.window == "TFParGen" &&
               !problem.column;
    };
    // Searches instead of comparing the whole list, so other problems found in this short project
    // do not matter.
    EXPECT_NE(std::ranges::find_if(check.problems, refused), check.problems.end())
        << (check.problems.empty() ? "no problem" : placeOf(check.problems.front()));
}

TEST_F(ProjectCheck, SaysHowMuchOfItsAreaEachImageFills) {
    writeFile(home_.path() / "P" / "ParGen.xml", "<ParGen/>");
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(checkCommand(variantRecord(0), home_.path() / "P", false, out, err), 0);
    // 2048 * 100 / 65535 is 3.1, shown as 3. The text form groups digits with spaces, while the
    // JSON form below keeps plain numbers.
    EXPECT_EQ(out.str(), "bank.bin: 2 048 of 65 535 bytes (3 %)\n");
    std::ostringstream json;
    EXPECT_EQ(checkCommand(variantRecord(0), home_.path() / "P", true, json, err), 0);
    EXPECT_EQ(json.str(), "{\"file\":\"bank.bin\",\"bytes\":2048,\"area\":65535,\"percent\":3}\n");
    // Status 2 keeps a folder that does not exist apart from a project with faults, which gives 1.
    EXPECT_EQ(checkCommand(variantRecord(0), home_.path() / "missing", false, out, err), 2);
}

}  // namespace
}  // namespace weaver::testing
