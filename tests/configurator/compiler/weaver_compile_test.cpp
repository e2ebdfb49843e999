/*
 * Runs the built weaver-compile program from a shell and checks its exit status, the text it
 * prints and the files it leaves. A test writes a project through the fixture, starts the program
 * with runWeaverCompile() and compares the outcome with fixed text or with what library functions
 * return inside the test. In these tests 0 means success, 1 a refused project, image or output
 * file, and 2 a command line that cannot be used. Several tests run the program repeatedly on one
 * project and delete the bin folder in between, so that a file found there comes from the latest
 * run.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>

#include "common/build_settings.h"
#include "common/folder_lock.h"
#include "configurator/compiler/profibus_gsd.h"
#include "configurator/descriptions/eds_file.h"
#include "configurator/update/update_refusal.h"
#include "tests/configurator/compiler/project_fixture.h"
#include "tests/support/address_space_limit.h"

namespace weaver::testing {
namespace {

struct ProgramRun {
    // The exit status of the command, or -1 when it did not end by exiting, for example after a
    // signal.
    int status;
    std::string output;  // standard output and standard error together
};

// Runs the built weaver-compile with `arguments` (already quoted for the shell).
ProgramRun runWeaverCompile(const std::string& arguments) {
    // Falls back to the current folder when the variable is not set. The program inherits the
    // environment of this process, which is how the EDS test hands its variables over.
    const char* binDir = std::getenv("WEAVER_BIN_DIR");
    const std::string command =
        std::string("\"") + (binDir ? binDir : ".") + "/weaver-compile\" " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[4096];
    // Reads up to the end of the output before pclose(), which closes the reading side of the
    // pipe: a program still writing at that moment would get SIGPIPE, and its real exit status
    // would be lost.
    while (std::size_t count = std::fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, count);
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

using WeaverCompile = ProjectFixture;

TEST_F(WeaverCompile, WritesTheSameImageAsTheConfigurator) {
    writeTable(
        "J1939_Receive.xml",
        {R"(DataPage="0" PGN="65265" SourceAddress="0" TransportProtocol="N" CancelData="N")"});
    const auto expected = compile();
    // Takes away what compile() wrote, so the file read further down has to come from the program.
    std::filesystem::remove_all(projectDir() / "bin");

    const ProgramRun run = runWeaverCompile("'" + projectDir().string() + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    // The header takes 2048 bytes and the one receive frame adds 16.
    EXPECT_EQ(run.output, imageFile().string() + " 2064 bytes\n");
    const std::string written = readFile(imageFile());
    EXPECT_EQ(std::vector<std::uint8_t>(written.begin(), written.end()), expected);

    const ProgramRun described = runWeaverCompile("--describe '" + imageFile().string() + "'");
    EXPECT_EQ(described.status, 0);
    // rfind() with position 0 can match at the very start only, so this tests for a prefix without
    // searching the whole text.
    EXPECT_EQ(described.output.rfind("Image: 2064 bytes\n", 0), 0u) << described.output;
}

TEST_F(WeaverCompile, ErrorGoesToStandardErrorAndWritesNothing) {
    writeTable("J1939_Receive.xml", {R"(DataPage="0" SourceAddress="0" TransportProtocol="N")"});
    const ProgramRun run = runWeaverCompile("'" + projectDir().string() + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "Error in J1939_Receive.xml, row 1: the attribute \"PGN\" is missing.\n");
    EXPECT_FALSE(std::filesystem::exists(projectDir() / "bin"));

    // No project named at all is a command line error, while a project folder that does not exist
    // is an error of the project.
    EXPECT_EQ(runWeaverCompile("").status, 2);
    EXPECT_EQ(runWeaverCompile("'" + (temp_ / "none").string() + "'").status, 1);
}

TEST_F(WeaverCompile, WarnsOfMappingRegistersTheSettingsUse) {
    writeSettings(
        "<J1939_TIMEOUT>5</J1939_TIMEOUT><J1939_ModReg_TO>100</J1939_ModReg_TO>"
        "<J1939_Remote_Request>1</J1939_Remote_Request><J1939_RTR_PGN2>202</J1939_RTR_PGN2>");
    writeTable(
        "J1939_Receive.xml",
        {R"(DataPage="0" PGN="65265" SourceAddress="0" TransportProtocol="N" CancelData="N")"});
    // Register 7 belongs to no setting and draws no warning. 0xCA is 202 and meets J1939_RTR_PGN2,
    // 100 meets J1939_ModReg_TO. The warnings follow the order of the rows, print registers in
    // decimal and leave the exit status at 0.
    writeTable("Define_J1939_Rec.xml",
               {R"(Num_Frame="0" Mod_Index="7" Byte_HiPart="1" Byte_LoPart="0")",
                R"(Num_Frame="0" Mod_Index="0xCA" Byte_HiPart="2" Byte_LoPart="0")",
                R"(Num_Frame="0" Mod_Index="100" Byte_HiPart="3" Byte_LoPart="0")"});
    const ProgramRun run = runWeaverCompile("'" + projectDir().string() + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Warning: Define_J1939_Rec.xml row 2: register 202 is also the "
                              "register of J1939_RTR_PGN2 in ParGen.xml.\n"
                              "Warning: Define_J1939_Rec.xml row 3: register 100 is also the "
                              "register of J1939_ModReg_TO in ParGen.xml.\n"),
              std::string::npos)
        << run.output;
    EXPECT_TRUE(std::filesystem::exists(imageFile()));
}

// The same registers are problems to --check, which writes nothing; --diff then finds the
// project equal to the image the compile writes.
TEST_F(WeaverCompile, CheckListsProblemsWithoutWritingAndDiffComparesWithTheImage) {
    writeSettings(
        "<J1939_ModReg_TO>100</J1939_ModReg_TO><J1939_Remote_Request>1</J1939_Remote_Request>"
        "<J1939_RTR_Pri_Dest>200</J1939_RTR_Pri_Dest><J1939_RTR_PGN1>201</J1939_RTR_PGN1>"
        "<J1939_RTR_PGN2>202</J1939_RTR_PGN2><J1939_RTR_SA>203</J1939_RTR_SA>");
    // No receive table is written, and the mapping row alone adds nothing to the size: the image
    // stays at 2048 bytes, 3.1 % of 65 535, which is printed as 3 %.
    writeTable("Define_J1939_Rec.xml",
               {R"(Num_Frame="0" Mod_Index="202" Byte_HiPart="1" Byte_LoPart="0")"});
    const std::string project = "'" + projectDir().string() + "'";
    const ProgramRun check = runWeaverCompile("--check " + project);
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(check.output,
              "Define_J1939_Rec.xml row 1 Mod_Index: register 202 is also the register of "
              "J1939_RTR_PGN2 in ParGen.xml.\nbank.bin: 2 048 of 65 535 bytes (3 %)\n");
    EXPECT_FALSE(std::filesystem::exists(projectDir() / "bin"));

    // The clash that made --check return 1 is no obstacle to compiling. This run is also needed to
    // give --diff an image to compare with.
    ASSERT_EQ(runWeaverCompile(project).status, 0);
    const ProgramRun diff =
        runWeaverCompile("--diff " + project + " '" + imageFile().string() + "'");
    EXPECT_EQ(diff.status, 0);
    EXPECT_EQ(diff.output, "equal\n");
    // --diff needs both the project and an image, so the project alone is a command line error.
    EXPECT_EQ(runWeaverCompile("--diff " + project).status, 2);
}

TEST_F(WeaverCompile, VariantOptionChoosesTheFilesAndTheDecoder) {
    writeTable(
        "J1939_Receive.xml",
        {R"(DataPage="0" PGN="65265" SourceAddress="0" TransportProtocol="N" CancelData="N")"});
    const std::string project = "'" + projectDir().string() + "'";

    const ProgramRun variant0 = runWeaverCompile("--variant 0 " + project);
    EXPECT_EQ(variant0.status, 0) << variant0.output;
    EXPECT_EQ(variant0.output, imageFile().string() + " 2064 bytes\n");

    const ProgramRun described = runWeaverCompile("--describe " + project);
    EXPECT_EQ(described.status, 0) << described.output;
    EXPECT_EQ(described.output.rfind(imageFile().string() + ":\nImage: 2064 bytes\n", 0), 0u)
        << described.output;

    // Without this the variant 0 image would still be there, and it has the same name and size as
    // the one variant 4 writes. The two are told apart by the decoded text below, not by the size.
    std::filesystem::remove_all(projectDir() / "bin");
    const ProgramRun variant4 = runWeaverCompile("--variant 4 " + project);
    EXPECT_EQ(variant4.status, 0) << variant4.output;
    EXPECT_EQ(variant4.output, imageFile().string() + " 2064 bytes\n");

    const ProgramRun decode4 = runWeaverCompile("--variant 4 --describe " + project);
    EXPECT_EQ(decode4.status, 0) << decode4.output;
    EXPECT_NE(decode4.output.find("\nJ1939 receive frames (1):\n  0: id 0x00FEF100,"),
              std::string::npos)
        << decode4.output;
    EXPECT_NE(decode4.output.find("\nGuarded nodes (0):\n"), std::string::npos);

    EXPECT_EQ(runWeaverCompile("--variant 11 " + project).status, 2);
    // Here the project path lands in the place of the variant number, and no project is left over.
    EXPECT_EQ(runWeaverCompile("--variant " + project).status, 2);
}

TEST_F(WeaverCompile, GatewayVariantsWriteBankBinAndDecodeIt) {
    // The raw string needs the "-" delimiter because the Type value ends in a parenthesis followed
    // by a quote, which would close a plain raw string early.
    writeTable("CAN_Define_Receive.xml",
               {R"-(Cob-ID="0x123" Type="2.0A (11bits)" Dimension="1" Byte1="4" TimeOut="9")-"});
    const std::string project = "'" + projectDir().string() + "'";
    const struct {
        int variant;
        std::size_t size;
        const char* decoded;  // a line the description holds
    } cases[] = {
        {6, 18432,
         "CAN receive frames (1):\n  0: id 0x00000123, time 0, time-out 9, flags 0, dimension 1, "
         "byte1 4, byte2 65535"},
        {10, 34816, "CAN receive frames (1):\n  0: id 0x00000123"},
        {1006, 2048, "CustomJ1939ReceiveId 0x0CFFC400\n"},
        {1, 83968, "ReceiveMappingsAddress 0x00058000\n"},
        {8, 3968, "J1939ReceiveAddress 0x00068800\n  J1939TransmitAddress 0x00068BC0\n"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(projectDir() / "bin");
        // Images that carry the device's network address are compiled only once the
        // communication settings are saved; the others read their defaults without them.
        if (c.variant == 10 || c.variant == 1) {
            writeSettings("");
        } else {
            std::filesystem::remove(projectDir() / "ParGen.xml");
        }
        const std::string variant = "--variant " + std::to_string(c.variant) + " ";
        const ProgramRun run = runWeaverCompile(variant + project);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output, imageFile().string() + " " + std::to_string(c.size) + " bytes\n");
        std::vector<std::string> written;
        for (const auto& entry : std::filesystem::directory_iterator(projectDir() / "bin"))
            written.push_back(entry.path().filename());
        // Compares the whole folder listing with one name, so an additional file in bin fails the
        // test as well as an absent one.
        EXPECT_EQ(written, std::vector<std::string>{"bank.bin"}) << c.variant;

        std::string describe = variant;
        describe += "--describe " + project;
        const ProgramRun described = runWeaverCompile(describe);
        EXPECT_EQ(described.status, 0) << described.output;
        EXPECT_EQ(described.output.rfind(imageFile().string() + ":\nImage: " +
                                             std::to_string(c.size) + " bytes\nHeader:\n",
                                         0),
                  0u)
            << described.output;
        EXPECT_NE(described.output.find("HeaderChecksum "), std::string::npos);
        EXPECT_NE(described.output.find(" (correct)\n"), std::string::npos) << described.output;
        EXPECT_NE(described.output.find(c.decoded), std::string::npos) << described.output;
    }
}

// Their images carry the device's network address, so they are compiled only once the
// communication settings are saved; variants 9 and 7 then need every setting they read.
TEST_F(WeaverCompile, EthernetVariantsWriteExactlyTheirFilesAndDecodeThem) {
    writeTable("RCobDef.xml", {R"(DataPage="0" PGN="65265" ID_DEV="3")"});
    const std::string project = "'" + projectDir().string() + "'";
    std::string everySetting;
    // Covers the settings of variants 9 and 7 together, so both can share one document; 1 is a
    // value that each of them accepts.
    for (const char* name :
         {"BaudRateCAN", "TimeOut_Data", "TO_ModReg", "Peer_to_Peer", "IP1", "IP2", "IP3", "IP4",
          "SN1", "SN2", "SN3", "SN4", "PORT", "Filter_FECA", "TimeOut_FECA", "Protocol"}) {
        everySetting += std::string("<") + name + ">1</" + name + ">";
    }
    const struct {
        int variant;
        std::string settings;
        std::vector<std::pair<std::string, std::size_t>> files;  // in the order written
        const char* decoded;                                     // a line the description holds
    } cases[] = {
        {3, "", {{"bank.bin", 2048}}, "Port 502\n"},
        {9, everySetting, {{"bank_k.bin", 2080}, {"bank.bin", 76}}, "  0: data page 0, PGN 65265"},
        {7,
         everySetting,
         {{"bank_pg.bin", 3000}, {"bank_data.bin", 65535}, {"bank.bin", 83968}},
         "J1939 receive frames (1):\n  0: id 0x00FEF103"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant);
        writeSettings(c.settings);
        std::filesystem::remove_all(projectDir() / "bin");
        const std::string variant = "--variant " + std::to_string(c.variant) + " ";
        const ProgramRun run = runWeaverCompile(variant + project);
        EXPECT_EQ(run.status, 0) << run.output;
        std::string listed;
        std::set<std::string> names;
        for (const auto& [name, size] : c.files) {
            listed +=
                (projectDir() / "bin" / name).string() + " " + std::to_string(size) + " bytes\n";
            names.insert(name);
        }
        // The printed lines have to come in the order written, while the folder is compared as a
        // set, because directory_iterator visits entries in no specified order.
        EXPECT_EQ(run.output, listed);
        std::set<std::string> written;
        for (const auto& entry : std::filesystem::directory_iterator(projectDir() / "bin"))
            written.insert(entry.path().filename());
        EXPECT_EQ(written, names);

        std::string describe = variant;
        describe += "--describe " + project;
        const ProgramRun described = runWeaverCompile(describe);
        EXPECT_EQ(described.status, 0) << described.output;
        for (const auto& [name, size] : c.files) {
            EXPECT_NE(described.output.find((projectDir() / "bin" / name).string() +
                                            ":\nImage: " + std::to_string(size) + " bytes\n"),
                      std::string::npos)
                << described.output;
        }
        // For variant 7 the frame is still described with source address 3 (0x00FEF103), although
        // everySetting turns Peer_to_Peer on. That setting clears the low byte in the sorted
        // identifier list of bank_pg.bin.
        EXPECT_NE(described.output.find(c.decoded), std::string::npos) << described.output;
    }
}

// The Modbus master images: two files each; the second serial image is decoded by the header of
// the first, whether the project or the file alone is named.
TEST_F(WeaverCompile, ModbusMasterVariantsWriteBothBanksAndDecodeThem) {
    // The network variants are compiled only with their communication settings saved.
    writeSettings("");
    writeTable("J1939_Receive.xml", {R"(DataPage="0" PGN="65265" SourceAddress="3")"});
    writeTable("Modbus_Write_Req.xml",
               {R"(IP_Address="10.0.0.7" SlaveID="1" Type="Holding Register" Address="5" )"
                R"(NPoint="2" PollTime="100" MaxError="0" Position="0" StartBit="" )"
                R"(Regs_Status_Map="[1,2][3,4]")"});
    const std::string project = "'" + projectDir().string() + "'";
    const struct {
        int variant;
        std::size_t bank2;
        const char* decoded;  // lines the description holds
    } cases[] = {
        {2, 34816,
         "Modbus requests (1 in use):\n  0: ip 0x0A000007, port 502, slave 1, function 16"},
        {5, 60, "Status map:\n  write request 0 (2):\n  0: hi 1, lo 2\n  1: hi 3, lo 4\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant);
        std::filesystem::remove_all(projectDir() / "bin");
        const std::string variant = "--variant " + std::to_string(c.variant) + " ";
        const ProgramRun run = runWeaverCompile(variant + project);
        EXPECT_EQ(run.status, 0) << run.output;
        const std::filesystem::path bank1 = projectDir() / "bin" / "bank1.bin";
        const std::filesystem::path bank2 = projectDir() / "bin" / "bank2.bin";
        EXPECT_EQ(run.output, bank1.string() + " " + std::to_string(c.variant == 2 ? 32768 : 4096) +
                                  " bytes\n" + bank2.string() + " " + std::to_string(c.bank2) +
                                  " bytes\n");
        std::set<std::string> written;
        for (const auto& entry : std::filesystem::directory_iterator(projectDir() / "bin"))
            written.insert(entry.path().filename());
        // The extra parentheses keep the comma inside the braces from being read as a separator of
        // macro arguments.
        EXPECT_EQ(written, (std::set<std::string>{"bank1.bin", "bank2.bin"}));

        std::string describe = variant;
        describe += "--describe " + project;
        const ProgramRun described = runWeaverCompile(describe);
        EXPECT_EQ(described.status, 0) << described.output;
        EXPECT_NE(described.output.find(" (correct)\n"), std::string::npos) << described.output;
        EXPECT_NE(described.output.find("J1939 receive frames (1"), std::string::npos)
            << described.output;
        EXPECT_NE(described.output.find(c.decoded), std::string::npos) << described.output;

        // Only the second file is named. For variant 5 the program has to find bank1.bin in the
        // same folder by itself to decode it.
        const ProgramRun alone = runWeaverCompile(variant + "--describe '" + bank2.string() + "'");
        EXPECT_EQ(alone.status, 0) << alone.output;
        EXPECT_NE(alone.output.find("id 0x00FEF103"), std::string::npos) << alone.output;
    }
    // The serial image's tables cannot be read without the header beside them.
    std::filesystem::remove(projectDir() / "bin" / "bank1.bin");
    const ProgramRun without = runWeaverCompile(
        "--variant 5 --describe '" + (projectDir() / "bin" / "bank2.bin").string() + "'");
    EXPECT_EQ(without.status, 1);
    EXPECT_NE(without.output.find("bank1.bin: No such file or directory"), std::string::npos)
        << without.output;
}

TEST_F(WeaverCompile, GsdFileReplacesTheFileOrPrintsTheDialogsMessage) {
    const std::filesystem::path gsd = temp_ / "device.gsd";
    // Known old contents, so the refusals below can be seen to leave the file as it was.
    writeFile(gsd, "old");
    const std::string arguments = "'" + gsd.string() + "' '" + projectDir().string() + "'";
    // One module per frame together with a frame of 100 data bytes goes beyond the 64 bytes a
    // module may have. The same table is accepted further down, once the settings no longer ask
    // for a module per frame.
    writeSettings("<Profi_Module>1</Profi_Module>");
    writeTable("J1939_Receive.xml", {R"(DataPage="0" PGN="60000" TransportProtocol="Y" )"
                                     R"(StartByte="0" NumBytes="100")"});
    ProgramRun run = runWeaverCompile("--variant 8 --gsd " + arguments);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output,
              "Error!! Is not possible to create a module greater of 64 byte. Please, uncheck the "
              "\"Module for every J1939 Frame\" option\n");
    EXPECT_EQ(readFile(gsd), "old");

    std::filesystem::remove(projectDir() / "ParGen.xml");
    run = runWeaverCompile("--variant 8 --gsd " + arguments);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output,
              "Error! Please set the Set Communication Parameter before to create the "
              "GSD file\n");
    EXPECT_EQ(readFile(gsd), "old");

    writeSettings("");
    run = runWeaverCompile("--variant 8 --gsd " + arguments);
    const std::string written = readFile(gsd);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, gsd.string() + " " + std::to_string(written.size()) + " bytes\n");
    // The result is a std::variant. std::get throws if it does not hold the lines, so a refusal
    // inside the test ends it instead of comparing wrong text.
    const auto lines = gsdLinesOfProject(projectDir(), gsdMakerLinesOfBuild());
    EXPECT_EQ(written, gsdText(std::get<std::vector<std::string>>(lines)));
    EXPECT_NE(written.find("\r\n;*          " + std::string(build::kMakerStreet) + " "),
              std::string::npos);
    // The first line end closes the EndSlotDefinition line itself, the other four are empty lines.
    EXPECT_TRUE(written.ends_with("EndSlotDefinition\r\n\r\n\r\n\r\n\r\n"));
    std::size_t lineEnds = 0;
    // Steps from one line feed to the next and wants a carriage return before it. Together with
    // the count below this shows that each line of the file ends in CR LF, the last one included.
    // at() throws if the text began with a line feed, where at - 1 would wrap around.
    for (std::size_t at = 0; (at = written.find('\n', at)) != std::string::npos; ++at) {
        EXPECT_EQ(written.at(at - 1), '\r') << at;
        ++lineEnds;
    }
    EXPECT_EQ(lineEnds, std::get<std::vector<std::string>>(lines).size());

    EXPECT_EQ(runWeaverCompile("--variant 0 --gsd " + arguments).status, 2);
    EXPECT_EQ(runWeaverCompile("--variant 8 --describe --gsd " + arguments).status, 2);
}

// The maker's address comes from the workspace's "WeaverWeb.xml" unless the environment names
// one; the file is replaced only when the project can be described.
TEST_F(WeaverCompile, EdsFileReplacesTheFileOrPrintsTheRefusal) {
    const std::filesystem::path eds = temp_ / "device.eds";
    writeFile(eds, "old");
    const std::filesystem::path home = temp_ / "Home";
    writeFile(home / "WeaverWeb.xml", "<WeaverWeb><email>web@maker.example</email></WeaverWeb>");
    // Set in this process and inherited by the program. It stays in force for the first two runs
    // and the third, and is taken back further down so that later tests in the same process do not
    // see it.
    setenv("WEAVER_HOME", home.c_str(), 1);
    const std::string arguments = "'" + eds.string() + "' '" + projectDir().string() + "'";
    const std::string sdo = R"(NrPdo="1" Index="0x2000" SubIndex="1" Dimension="0")";
    // The same index and subindex in the read and the write table is what gets refused. Removing
    // the write table below makes the entry unique again.
    writeTable("CANopen_Define_Server_SDO_Read.xml", {sdo});
    writeTable("CANopen_Define_Server_SDO_Write.xml", {sdo});
    ProgramRun run = runWeaverCompile("--variant 4 --eds " + arguments);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(
        run.output,
        "Index 0x2000 with SubIndex 1 is defined twice, in "
        "CANopen_Define_Server_SDO_Read.xml row 1 and in "
        "CANopen_Define_Server_SDO_Write.xml row 1: the EDS file can describe it only once.\n");
    EXPECT_EQ(readFile(eds), "old");

    std::filesystem::remove(projectDir() / "CANopen_Define_Server_SDO_Write.xml");
    writeTable("CANopen_RPDO.xml", {R"(COB-ID="0x201" Dimension="2")"});
    run = runWeaverCompile("--variant 4 --eds " + arguments);
    std::string written = readFile(eds);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, eds.string() + " " + std::to_string(written.size()) + " bytes\n");
    EXPECT_EQ(written, edsText(readEdsProject(projectDir()), "web@maker.example"));

    // Now both sources name an address, and the one from the environment has to win over
    // WeaverWeb.xml.
    setenv("WEAVER_MAKER_EMAIL", "env@maker.example", 1);
    run = runWeaverCompile("--variant 4 --eds " + arguments);
    // Taken back straight after the run, ahead of the checks, since variables set with setenv()
    // outlive the test.
    unsetenv("WEAVER_MAKER_EMAIL");
    unsetenv("WEAVER_HOME");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(readFile(eds), edsText(readEdsProject(projectDir()), "env@maker.example"));

    EXPECT_EQ(runWeaverCompile("--variant 0 --eds " + arguments).status, 2);
    EXPECT_EQ(runWeaverCompile("--variant 4 --describe --eds " + arguments).status, 2);
}

TEST_F(WeaverCompile, DescribeRefusesWhatIsNoImageInBoundedMemory) {
    writeFile(temp_ / "huge.bin", "");
    // Gives the file a size of 1 GiB without writing any data. It is four times the address space
    // allowed below, so a program that loaded it whole would run out of memory instead of printing
    // the message about the limit of 1048576 bytes.
    std::filesystem::resize_file(temp_ / "huge.bin", 1024 * 1024 * 1024);
    const std::pair<std::string, std::string> cases[] = {
        {"/dev/zero", "Cannot read /dev/zero: not a regular file (a device)\n"},
        {(temp_ / "huge.bin").string(), "Cannot read " + (temp_ / "huge.bin").string() +
                                            ": 1073741824 bytes, more than the limit of 1048576\n"},
        {(temp_ / "none.bin").string(),
         "Cannot read " + (temp_ / "none.bin").string() + ": No such file or directory\n"},
    };
    for (const auto& [image, message] : cases) {
        ProgramRun run{};
        // The program, exec'd in the child, inherits the limit: 256 MiB beyond this test's size.
        // Named captures: clang before 16 cannot capture structured bindings.
        const int status = exitStatusWithinAddressSpace(
            256 * 1024 * 1024, [&run, &image = image, &message = message] {
                run = runWeaverCompile("--describe '" + image + "'");
                return run.status == 1 && run.output == message ? 0 : 1;
            });
        EXPECT_EQ(status, 0) << image;
    }
}

// Whatever kind of number a value fails to be, the refusal names it.
TEST_F(WeaverCompile, VariantValuesThatNameNoVariantAreRefusedByName) {
    std::filesystem::create_directories(projectDir());
    const std::string project = " '" + projectDir().string() + "'";
    // 4294967296 is 2^32 and would become the valid variant 0 if it were cut to 32 bits;
    // -2147483649 is one below the smallest 32-bit integer. These two and "seven" are refused as
    // texts, while 11 is a readable number that names no variant and gets a different message.
    const std::pair<const char*, const char*> cases[] = {
        {"4294967296", "weaver-compile: there is no product variant \"4294967296\"\n"},
        {"-2147483649", "weaver-compile: there is no product variant \"-2147483649\"\n"},
        {"seven", "weaver-compile: there is no product variant \"seven\"\n"},
        {"11", "There is no product variant 11.\n"},
    };
    for (const auto& [value, refusal] : cases) {
        const ProgramRun run = runWeaverCompile(std::string("--variant ") + value + project);
        EXPECT_EQ(run.status, 2) << value;
        // Compares the start of the output only, so further text after the refusal is allowed.
        EXPECT_TRUE(run.output.starts_with(refusal)) << run.output;
    }
    EXPECT_FALSE(std::filesystem::exists(projectDir() / "bin"));
}

// A script tells a good image from one that is cut short or damaged by the exit status alone.
TEST_F(WeaverCompile, DescribeExitsOneForAnImageItCannotDecodeOrWhoseChecksumIsWrong) {
    std::filesystem::create_directories(projectDir());
    compile();
    const std::string good = readFile(imageFile());
    std::string damaged = good;
    // Flipping the lowest bit changes the byte by one and with it the sum of the header bytes,
    // while the checksum stored in the header stays the same.
    damaged[100] = static_cast<char>(damaged[100] ^ 1);
    const struct {
        std::string content;
        int status;
        const char* said;  // a line of the description
    } cases[] = {
        {good, 0, " (correct)\n"},
        {damaged, 1, " (WRONG: the header's bytes add up to "},
        {good.substr(0, 100), 1, "Too short for the 2048-byte header.\n"},
        {"", 1, "Too short for the 2048-byte header.\n"},
    };
    for (const auto& c : cases) {
        writeFile(imageFile(), c.content);
        // Naming the image file and naming its project have to give the same verdict, so each
        // content is tried both ways.
        for (const std::string& target : {imageFile().string(), projectDir().string()}) {
            const ProgramRun run = runWeaverCompile("--describe '" + target + "'");
            EXPECT_EQ(run.status, c.status) << run.output;
            EXPECT_NE(run.output.find(c.said), std::string::npos) << run.output;
        }
    }
}

// A project that "Update Device" would not compile is not compiled here either.
TEST_F(WeaverCompile, RunsTheChecksOfUpdateDevice) {
    const std::string project = " '" + projectDir().string() + "'";
    // The frame of 100 bytes is too large for a module of its own, which stops the compile with
    // the same text that --gsd prints, before the bin folder is created.
    writeSettings("<Profi_Module>1</Profi_Module>");
    writeTable("J1939_Receive.xml", {R"(DataPage="0" PGN="60000" TransportProtocol="Y" )"
                                     R"(StartByte="0" NumBytes="100")"});
    ProgramRun run = runWeaverCompile("--variant 8" + project);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output,
              "Error!! Is not possible to create a module greater of 64 byte. Please, uncheck the "
              "\"Module for every J1939 Frame\" option\n");
    EXPECT_FALSE(std::filesystem::exists(projectDir() / "bin"));

    // Variant 3 carries a network address and is refused while there is no ParGen.xml. The J1939
    // table from above stays in place.
    std::filesystem::remove(projectDir() / "ParGen.xml");
    run = runWeaverCompile("--variant 3" + project);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, std::string(kSetCommunicationFirstText) + "\n");
    EXPECT_FALSE(std::filesystem::exists(projectDir() / "bin"));
}

// While another program compiles the project, a compile says that it waits, writes nothing
// meanwhile, and then compiles.
TEST_F(WeaverCompile, SecondCompileOfOneProjectSaysItWaits) {
    std::filesystem::create_directories(projectDir());
    // Held through a pointer so that the lock can be released in the middle of the test with
    // reset().
    auto otherCompile = std::make_unique<FolderLock>(projectDir(), nullptr);
    const char* binDir = std::getenv("WEAVER_BIN_DIR");
    const std::string command = std::string("\"") + (binDir ? binDir : ".") +
                                "/weaver-compile\" '" + projectDir().string() + "' 2>&1";
    // runWeaverCompile() cannot be used here: it returns after the program has ended, and the
    // program does not end while this test holds the lock.
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char line[4096];
    // Blocks until the program has printed its first line. That line is also the signal that it
    // has reached the lock, so the check of the bin folder below does not run too early. The
    // message has to leave the program's buffers while it waits, or both sides would wait for each
    // other.
    ASSERT_NE(std::fgets(line, sizeof line, pipe), nullptr);
    EXPECT_EQ(std::string(line), "Another compile of " + projectDir().string() +
                                     " is running; waiting until it ends.\n");
    EXPECT_FALSE(std::filesystem::exists(projectDir() / "bin"));
    // Releases the lock. Doing this before the first line was read could let the program through
    // without a message about waiting.
    otherCompile.reset();
    ASSERT_NE(std::fgets(line, sizeof line, pipe), nullptr);
    EXPECT_EQ(std::string(line), imageFile().string() + " 2048 bytes\n");
    EXPECT_EQ(pclose(pipe), 0);
}

// FILE may be a link to where the file is kept; a FIFO, also behind a link, stays.
TEST_F(WeaverCompile, DescriptionFileGoesThroughALinkAndNeverOverASpecialFile) {
    writeSettings("");
    const std::string project = " '" + projectDir().string() + "'";
    const std::filesystem::path fifo = temp_ / "device.gsd";
    // Nothing reads from this FIFO, so a program that simply opened it for writing would block,
    // and one that renamed a new file over it would destroy it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ProgramRun run = runWeaverCompile("--variant 8 --gsd '" + fifo.string() + "'" + project);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "Cannot write " + fifo.string() + ": it is a FIFO, not a regular file\n");
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));

    const std::filesystem::path linkToFifo = temp_ / "fifo.gsd";
    // The relative target is resolved from the folder of the link, temp_, and so means the FIFO
    // made above. is_fifo() follows the link, so the check below covers both the link and what it
    // points to.
    std::filesystem::create_symlink("device.gsd", linkToFifo);
    run = runWeaverCompile("--variant 8 --gsd '" + linkToFifo.string() + "'" + project);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(std::filesystem::is_fifo(linkToFifo));

    const std::filesystem::path link = temp_ / "link.gsd";
    // The link points at a file that does not exist yet; the run has to create it in kept.
    std::filesystem::create_symlink("kept/device.gsd", link);
    std::filesystem::create_directory(temp_ / "kept");
    run = runWeaverCompile("--variant 8 --gsd '" + link.string() + "'" + project);
    EXPECT_EQ(run.status, 0) << run.output;
    // is_symlink() looks at the link itself, so this fails if the program put a regular file in
    // its place.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_TRUE(readFile(temp_ / "kept" / "device.gsd").starts_with(";"));
}

}  // namespace
}  // namespace weaver::testing
