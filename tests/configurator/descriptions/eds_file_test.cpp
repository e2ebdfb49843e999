/*
 * Checks the reading of a project's PDO and SDO mapping files and the EDS text written from them.
 * Small XML files are put into a temporary project, readEdsProject() turns them into an
 * EdsProject, and edsText() renders that. The expected text is assembled from builders that mirror
 * the kinds of section, written with plain line feeds and converted by crLf() just before the
 * comparison. Further tests cover default values and limits, the exact messages of refused
 * projects, and the line ends of the whole text.
 */
#include "configurator/descriptions/eds_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "configurator/compiler/compile_error.h"
#include "tests/support/temp_dir.h"

namespace weaver::testing {
namespace {

// "a\nb\n" with CR LF line ends.
std::string crLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// The file of a project without PDOs or application variables, up to the object lists.
std::string head(int receive, int transmit, const std::string& optionalObjects) {
    return "[FileInfo]\n"
           "FileName=s1.eds\n"
           "FileVersion=1\n"
           "FileRevision=0\n"
           "EDSVersion=4.0\n"
           "Description=Example for CANopen Library.\n"
           "CreationTime=12:09PM\n"
           "CreationDate=08-15-2005\n"
           "CreatedBy=maker@example.org\n"
           "ModificationTime=12:01PM\n"
           "ModificationDate=12-09-2013\n"
           "ModifiedBy=maker@example.org\n"
           "\n"
           "[DeviceInfo]\n"
           "VendorName=vezo VovO Ruzov\n"
           "VendorNumber=0x34\n"
           "ProductName=CANopen Library Example \"s1\"\n"
           "ProductNumber=0x80015\n"
           "RevisionNumber=0x0\n"
           "OrderCode=0564/1\n"
           "BaudRate_10=1\n"
           "BaudRate_20=1\n"
           "BaudRate_50=1\n"
           "BaudRate_125=1\n"
           "BaudRate_250=1\n"
           "BaudRate_500=1\n"
           "BaudRate_800=0\n"
           "BaudRate_1000=1\n"
           "DynamicChannelsSupported=0\n"
           "GroupMessaging=0\n"
           "LSS_Supported=0\n"
           "Granularity=0\n"
           "SimpleBootUpSlave=1\n"
           "SimpleBootUpMaster=0\n"
           "NrOfRXPDO=" +
           std::to_string(receive) + "\nNrOfTXPDO=" + std::to_string(transmit) +
           "\n"
           "\n"
           "[Comments]\n"
           "Lines=0\n"
           "\n"
           "[DummyUsage]\n"
           "Dummy0001=0\n"
           "Dummy0002=0\n"
           "Dummy0003=0\n"
           "Dummy0004=0\n"
           "Dummy0005=0\n"
           "Dummy0006=0\n"
           "Dummy0007=0\n"
           "\n"
           "[MandatoryObjects]\n"
           "SupportedObjects=3\n"
           "1=0x1000\n"
           "2=0x1001\n"
           "3=0x1018\n"
           "\n"
           "[OptionalObjects]\n" +
           optionalObjects +
           "1=0x1005\n"
           "2=0x1006\n"
           "3=0x1008\n"
           "4=0x1017\n"
           "5=0x1280\n";
}

// Objects that stand in the text whatever the project holds; the sections for PDOs and application
// variables follow them. They are spelled out instead of built with variable(), because some, such
// as 1018sub1 and 1280sub1, have no DefaultValue line, which variable() always writes.
const std::string kFixedObjects =
    "[ManufacturerObjects]\n"
    "SupportedObjects=0\n"
    "\n"
    "[1000]\nParameterName=Device Type\nObjectType=0x07\nDataType=0x0007\nAccessType=const\n"
    "DefaultValue=0x0000000\nPDOMapping=0\n\n"
    "[1001]\nParameterName=Error Register\nObjectType=0x07\nDataType=0x0005\nAccessType=ro\n"
    "DefaultValue=0x00\nPDOMapping=0\n\n"
    "[1005]\nParameterName=COB-ID SYNC\nObjectType=0x07\nDataType=0x0007\nAccessType=rw\n"
    "DefaultValue=0x80000080\nPDOMapping=0\n\n"
    "[1006]\nParameterName=Communication Cycle Period\nObjectType=0x07\nDataType=0x0007\n"
    "AccessType=rw\nDefaultValue=0x00000000\nPDOMapping=0\n\n"
    "[1008]\nParameterName=Manufacturer Device Name\nObjectType=0x07\nDataType=0x0009\n"
    "AccessType=const\nDefaultValue=s1\nPDOMapping=0\n\n"
    "[1017]\nParameterName=Producer Heartbeat Time\nObjectType=0x07\nDataType=0x0006\n"
    "AccessType=rw\nDefaultValue=0x000003E8\nPDOMapping=0\n\n"
    "[1018]\nSubNumber=5\nParameterName=Identity Object\nObjectType=0x09\n\n"
    "[1018sub0]\nParameterName=number of entries\nObjectType=0x07\nDataType=0x0005\n"
    "AccessType=ro\nDefaultValue=0x4\nPDOMapping=0\n\n"
    "[1018sub1]\nParameterName=Vendor Id\nObjectType=0x07\nDataType=0x0007\nAccessType=ro\n"
    "PDOMapping=0\n\n"
    "[1018sub2]\nParameterName=Product Code\nObjectType=0x07\nDataType=0x0007\nAccessType=ro\n"
    "PDOMapping=0\n\n"
    "[1018sub3]\nParameterName=Revision number\nObjectType=0x07\nDataType=0x0007\n"
    "AccessType=ro\nPDOMapping=0\n\n"
    "[1018sub4]\nParameterName=Serial number\nObjectType=0x07\nDataType=0x0007\nAccessType=ro\n"
    "PDOMapping=0\n\n"
    "[1280]\nSubNumber=4\nParameterName=Client SDO Parameter 1\nObjectType=0x09\n\n"
    "[1280sub0]\nParameterName=Number of Entries\nObjectType=0x07\nDataType=0x0005\n"
    "AccessType=ro\nDefaultValue=0x03\nPDOMapping=0\n\n"
    "[1280sub1]\nParameterName=COB-ID Client -> Server\nObjectType=0x07\nDataType=0x0007\n"
    "AccessType=rw\nPDOMapping=0\n\n"
    "[1280sub2]\nParameterName=COB-ID Server -> Client\nObjectType=0x07\nDataType=0x0007\n"
    "AccessType=rw\nPDOMapping=0\n\n"
    "[1280sub3]\nParameterName=Node ID of the SDO Server\nObjectType=0x07\nDataType=0x0005\n"
    "AccessType=rw\nPDOMapping=0\n";

// "[section]" and its keys as a variable object writes them, then a blank line.
std::string variable(const std::string& section, const std::string& name,
                     const std::string& dataType, const std::string& access,
                     const std::string& defaultValue, int pdoMapping = 0) {
    return "[" + section + "]\nParameterName=" + name + "\nObjectType=0x07\nDataType=" + dataType +
           "\nAccessType=" + access + "\nDefaultValue=" + defaultValue +
           "\nPDOMapping=" + std::to_string(pdoMapping) + "\n\n";
}

// The heading of an object with sub-indexes. subNumber counts sub0 as well, so a mapping of two
// bytes has 3 (sub0 to sub2) and an empty one has 1.
std::string record(const std::string& section, int subNumber, const std::string& name,
                   const std::string& objectType) {
    return "[" + section + "]\nSubNumber=" + std::to_string(subNumber) + "\nParameterName=" + name +
           "\nObjectType=" + objectType + "\n\n";
}

// The four sub-entries are why SubNumber is 4 while sub0 holds 0x03, the highest sub-index. The
// caller passes cobId fully formatted, because the two directions differ: 0x201 is written as
// 0x00000201 for a receive PDO, but 0x181 as 0x40000181 for a transmit PDO.
std::string communication(const std::string& index, const std::string& name,
                          const std::string& cobId) {
    return record(index, 4, name, "0x09") +
           variable(index + "sub0", "Number of Entries", "0x0005", "ro", "0x03") +
           variable(index + "sub1", "COB-ID", "0x0007", "rw", cobId) +
           variable(index + "sub2", "Transmission Type", "0x0005", "rw", "0xFE") +
           variable(index + "sub3", "Inhibit Time", "0x0006", "rw", "0x0");
}

// Separate from variable() because these sections write ObjectType as 0x7 instead of 0x07 and
// carry limits. The section name already includes the sub-index, and typeAndLimits must end with a
// line feed, since AccessType follows it directly.
std::string applicationVariable(const std::string& section, const std::string& typeAndLimits,
                                const std::string& access) {
    return "[" + section + "]\nParameterName=Application Variable\nObjectType=0x7\n" +
           typeAndLimits + "AccessType=" + access + "\nPDOMapping=0\n\n";
}

// The Dimension of an SDO row is a code and not a byte count: 2 gives this one-byte block, 1 the
// two-byte block and 0 the four-byte block. In PDO rows the same attribute is the number of data
// bytes.
const std::string kOneByte = "DataType=0x0005\nLowLimit=0x00\nHighLimit=0xFF\nDefaultValue=0x00\n";
const std::string kTwoBytes =
    "DataType=0x0006\nLowLimit=0x0000\nHighLimit=0xFFFF\nDefaultValue=0x0000\n";
const std::string kFourBytes =
    "DataType=0x0007\nLowLimit=0x00000000\nHighLimit=0xFFFFFFFF\nDefaultValue=0x00000000\n";

// One mapping file of the test project. Each entry of rows becomes the attributes of one row
// element, and an empty list still creates the file, with a root element and no rows.
struct Document {
    const char* file;
    std::vector<std::string> rows;  // attribute texts
};

class EdsFile : public ::testing::Test {
protected:
    // Starts from an empty folder each time, because the tests call this in a loop and a mapping
    // file left from the case before would be read along with the new ones. Files that are not
    // listed do not exist afterwards.
    void write(const std::vector<Document>& documents) {
        std::filesystem::remove_all(project());
        std::filesystem::create_directories(project());
        for (const Document& document : documents) {
            std::string content = "<Root>";
            for (const std::string& row : document.rows) content += "<row " + row + "/>";
            writeFile(project() / document.file, content + "</Root>");
        }
    }
    // Reads the files anew on each call, so it reflects the latest write().
    std::string text() { return edsText(readEdsProject(project()), "maker@example.org"); }
    // A subfolder, so that write() can delete it without removing the temporary folder itself.
    std::filesystem::path project() const { return temp_.path() / "Project"; }

    TempDir temp_;
};

constexpr const char* kRpdo = "CANopen_RPDO.xml";
constexpr const char* kTpdo = "CANopen_TPDO.xml";
constexpr const char* kSdoRead = "CANopen_Define_Server_SDO_Read.xml";
constexpr const char* kSdoWrite = "CANopen_Define_Server_SDO_Write.xml";

// Compares complete texts, so a change in the order of sections or in a single blank line fails
// here. Each PDO adds three optional objects, for communication, mapping and data, which is why
// one PDO raises the count from 5 to 8. A mapping entry joins index, sub-index and length in bits:
// 0x60000108 is object 0x6000, sub-index 1, 8 bits. In the last case the variables of index 0x2000
// come before 0x2001, although the write mapping lists 0x2001 first, and the read variable sub7
// comes before the written sub2.
TEST_F(EdsFile, WritesTheProjectsPdosAndVariablesAfterTheFixedObjects) {
    const struct {
        const char* what;
        std::vector<Document> documents;
        std::string expected;  // with "\n" line ends
    } cases[] = {
        {"nothing", {}, head(0, 0, "SupportedObjects=5\n") + "\n" + kFixedObjects + "\n"},
        {"one RPDO of two bytes",
         {{kRpdo, {R"(COB-ID="0x201" Dimension="2" Offset="1" Frame_J1939="1")"}}},
         head(1, 0, "SupportedObjects=8\n") + "6=0x1400\n7=0x1600\n8=0x6000\n\n" + kFixedObjects +
             communication("1400", "Receive PDO Communication Parameter", "0x00000201") +
             record("1600", 3, "Receive PDO Mapping Parameter", "0x09") +
             variable("1600sub0", "Number of Entries", "0x0005", "ro", "0x02") +
             variable("1600sub1", "Mapping Entry 1", "0x0007", "ro", "0x60000108") +
             variable("1600sub2", "Mapping Entry 2", "0x0007", "ro", "0x60000208") +
             record("6000", 3, "RPDO1", "0x08") +
             variable("6000sub0", "Number of Entries", "0x0005", "ro", "0x2") +
             variable("6000sub1", "b1", "0x0005", "rww", "0x0", 1) +
             variable("6000sub2", "b2", "0x0005", "rww", "0x0", 1) + "\n"},
        {"one TPDO without data",
         {{kTpdo, {R"(COB-ID="0x181" Dimension="0")"}}},
         head(0, 1, "SupportedObjects=8\n") + "6=0x1800\n7=0x1A00\n8=0x6050\n\n" + kFixedObjects +
             communication("1800", "Transmit PDO Communication Parameter 1", "0x40000181") +
             record("1A00", 1, "Transmit PDO Mapping Parameter 1", "0x09") +
             variable("1A00sub0", "Number of Entries", "0x0005", "ro", "0x00") +
             record("6050", 1, "TPDO1", "0x08") +
             variable("6050sub0", "Number of Entries", "0x0005", "rw", "0x0") + "\n"},
        {"an index in both SDO mappings",
         {{kSdoWrite,
           {R"(NrPdo="1" Index="0x2001" SubIndex="0" Dimension="0")",
            R"(NrPdo="1" Index="8192" SubIndex="2" Dimension="1")"}},
          {kSdoRead, {R"(NrPdo="1" Index="0x2000" SubIndex="7" Dimension="2")"}}},
         head(0, 0, "SupportedObjects=5\n") + "\n" + kFixedObjects +
             applicationVariable("2000sub7", kOneByte, "ro") +
             applicationVariable("2000sub2", kTwoBytes, "rw") +
             applicationVariable("2001sub0", kFourBytes, "rw") + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write(c.documents);
        EXPECT_EQ(text(), crLf(c.expected));
    }
}

// Bad PDO attributes are treated in two ways. A missing, empty or non-numeric one takes its
// default, and a Dimension of 12 is cut to 8, but a negative number is an error, as
// RefusesWhatItCannotDescribe shows.
TEST_F(EdsFile, PdoRowsTakeDefaultsAndOnlyTenCount) {
    std::vector<std::string> rows = {R"(Frame_J1939="1")", R"(COB-ID="x" Dimension="12")",
                                     R"(COB-ID="0x0FFFFFFF" Dimension="")"};
    // Keeps the three rows above and fills up to eleven with plain ones, one more than is read.
    rows.resize(11, R"(COB-ID="0x300" Dimension="1")");
    // Both values would be refused in a row that counts, so a successful read proves that this row
    // is skipped.
    rows.back() = R"(COB-ID="-5" Dimension="-1")";  // the eleventh is not read at all
    write({{kRpdo, rows}, {kTpdo, rows}});
    // The local variable hides the method of the same name, even within its own initializer, hence
    // this->.
    const EdsProject project = readEdsProject(this->project());
    ASSERT_EQ(project.receivePdos.size(), 10u);
    ASSERT_EQ(project.transmitPdos.size(), 10u);
    for (std::size_t i = 0; i < 3; ++i) {
        // 513 is 0x201, the default for the first row, which has no COB-ID, and for the second,
        // whose "x" is not a number.
        const std::uint32_t cobIds[] = {513, 513, 0x0FFFFFFF};
        EXPECT_EQ(project.receivePdos[i].cobId, cobIds[i]) << i;
        EXPECT_EQ(project.receivePdos[i].dimension, 8) << i;
    }
    const std::string written = text();
    // The last PDOs of each kind, with their letters; a TPDO COB-ID keeps seven digits.
    for (const char* part :
         {"\r\nNrOfRXPDO=10\r\nNrOfTXPDO=10\r\n", "\r\nSupportedObjects=65\r\n",
          "\r\n65=0x6059\r\n\r\n",
          "[1409]\r\nSubNumber=4\r\n"
          "ParameterName=Receive PDO Communication Parameter 10\r\n",
          "[1802sub1]\r\nParameterName=COB-ID\r\nObjectType=0x07\r\n"
          "DataType=0x0007\r\nAccessType=rw\r\nDefaultValue=0x4FFFFFFF\r\n",
          "[1A09sub1]\r\nParameterName=Mapping Entry 1\r\nObjectType=0x07\r\n"
          "DataType=0x0007\r\nAccessType=ro\r\nDefaultValue=0x60590108\r\n",
          "[6009sub1]\r\nParameterName=i1\r\n", "[6007sub1]\r\nParameterName=j1\r\n",
          "[6002sub0]\r\nParameterName=Number of Entries\r\nObjectType=0x07\r\n"
          "DataType=0x0005\r\nAccessType=rw\r\n",
          "[6059sub1]\r\nParameterName=u1\r\n"}) {
        EXPECT_NE(written.find(part), std::string::npos) << part;
    }
    // 0x140A would be the communication object of an eleventh receive PDO.
    EXPECT_EQ(written.find("[140A]"), std::string::npos);
}

// Each case pairs the faulty file with a second one, which is an empty mapping where the fault
// needs only one file. Indexes and sub-indexes are compared as numbers, so 8192 equals 0x2000 and
// 0x04 equals 4, and a differing Dimension does not make two rows distinct. Rows are counted from
// 1. The range cases sit just outside the limits, such as 0x1FFF and 0x6000 around 0x2000 to
// 0x5FFF, and the message shows the value in decimal however the file wrote it. Unlike PDO rows,
// SDO rows get no default for a missing or unreadable attribute.
TEST_F(EdsFile, RefusesWhatItCannotDescribe) {
    const struct {
        Document document;
        Document other;
        std::string message;
    } cases[] = {
        {{kSdoRead, {R"(Index="0x2000" SubIndex="1" Dimension="0")"}},
         {kSdoWrite,
          {R"(Index="0x2001" SubIndex="1" Dimension="0")",
           R"(Index="8192" SubIndex="1" Dimension="2")"}},
         "Index 0x2000 with SubIndex 1 is defined twice, in " + std::string(kSdoRead) +
             " row 1 and in " + kSdoWrite + " row 2: the EDS file can describe it only once."},
        {{kSdoWrite,
          {R"(Index="0x3000" SubIndex="4" Dimension="0")",
           R"(Index="0x3000" SubIndex="0x04" Dimension="1")"}},
         {kRpdo, {}},
         "Index 0x3000 with SubIndex 4 is defined twice, in " + std::string(kSdoWrite) +
             " row 1 and in " + kSdoWrite + " row 2: the EDS file can describe it only once."},
        {{kSdoRead, {R"(Index="2000h" SubIndex="1" Dimension="0")"}},
         {kRpdo, {}},
         "Error in " + std::string(kSdoRead) +
             ", row 1: the attribute \"Index\" is not an integer (\"2000h\")."},
        {{kSdoWrite, {R"(Index="0x2000" Dimension="0")"}},
         {kRpdo, {}},
         "Error in " + std::string(kSdoWrite) + ", row 1: the attribute \"SubIndex\" is missing."},
        {{kSdoRead, {R"(Index="0x2000" SubIndex="1" Dimension="Byte")"}},
         {kRpdo, {}},
         "Error in " + std::string(kSdoRead) +
             ", row 1: the attribute \"Dimension\" is not an integer (\"Byte\")."},
        {{kSdoRead, {R"(Index="0x1FFF" SubIndex="1" Dimension="0")"}},
         {kRpdo, {}},
         "Error in " + std::string(kSdoRead) +
             ", row 1: the attribute \"Index\" must lie between 0x2000 and 0x5FFF (8191)."},
        {{kSdoRead, {R"(Index="0x6000" SubIndex="1" Dimension="0")"}},
         {kRpdo, {}},
         "Error in " + std::string(kSdoRead) +
             ", row 1: the attribute \"Index\" must lie between 0x2000 and 0x5FFF (24576)."},
        {{kSdoWrite, {R"(Index="0x2000" SubIndex="256" Dimension="0")"}},
         {kRpdo, {}},
         "Error in " + std::string(kSdoWrite) +
             ", row 1: the attribute \"SubIndex\" must lie between 0 and 255 (256)."},
        {{kTpdo, {R"(COB-ID="0x181" Dimension="8")", R"(COB-ID="0x182" Dimension="-1")"}},
         {kRpdo, {}},
         "Error in " + std::string(kTpdo) +
             ", row 2: the attribute \"Dimension\" must not be negative (-1)."},
        {{kRpdo, {R"(COB-ID="-1")"}},
         {kTpdo, {}},
         "Error in " + std::string(kRpdo) +
             ", row 1: the attribute \"COB-ID\" must lie between 0 and 0x0FFFFFFF (-1)."},
        {{kTpdo, {R"(COB-ID="0x10000000")"}},
         {kRpdo, {}},
         "Error in " + std::string(kTpdo) +
             ", row 1: the attribute \"COB-ID\" must lie between 0 and 0x0FFFFFFF (268435456)."},
    };
    for (const auto& c : cases) {
        // The expected message names the case in a failure report, since the loop runs all of them
        // within one test.
        SCOPED_TRACE(c.message);
        write({c.document, c.other});
        try {
            readEdsProject(project());
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const CompileError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

// The project has rows in all four mapping files, so that every kind of section contributes lines.
// The TPDO without a Dimension adds a full set of eight bytes.
TEST_F(EdsFile, EveryLineEndsInCrLf) {
    write({{kRpdo, {R"(COB-ID="0x201" Dimension="3")"}},
           {kTpdo, {R"(COB-ID="0x181")", R"(COB-ID="0x182" Dimension="1")"}},
           {kSdoRead, {R"(Index="0x2000" SubIndex="1" Dimension="1")"}},
           {kSdoWrite, {R"(Index="0x2100" SubIndex="1" Dimension="2")"}}});
    const std::string written = text();
    ASSERT_GT(written.size(), 2u);
    // The text closes with a blank line, so its last four characters are two line ends.
    EXPECT_EQ(written.substr(written.size() - 4), "\r\n\r\n");
    // Visits every line feed and looks at the character before it; the test on "at" keeps the
    // index from wrapping below zero when the text starts with one.
    for (std::size_t at = written.find('\n'); at != std::string::npos;
         at = written.find('\n', at + 1)) {
        ASSERT_TRUE(at > 0 && written[at - 1] == '\r') << "line feed alone at " << at;
    }
    // Catches line ends converted twice, which the loop would accept because "\r\r\n" also has a
    // carriage return before its line feed.
    EXPECT_EQ(written.find("\r\r"), std::string::npos);
}

}  // namespace
}  // namespace weaver::testing
