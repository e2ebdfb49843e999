#include "common/xml_wellformedness.h"

#include <gtest/gtest.h>

#include "common/xml_document.h"
#include "tests/support/temp_dir.h"

namespace weaver {
namespace {

using testing::TempDir;
using testing::writeFile;

struct Malformed {
    const char* kind;
    std::string text;
    int line;
    int column;
    const char* says;  // part of the parser's message
};

// One document for each way a project file was seen to be accepted although it is no
// well-formed XML, each on a line of its own after a first good line, so the place is checked.
const Malformed kMalformed[] = {
    {"second root", "<Frames><Frame PGN=\"1\"/></Frames>\n<Frames><Frame PGN=\"2\"/></Frames>", 2,
     1, "Extra content"},
    {"duplicate attribute", "<Frames>\n<Frame PGN=\"1\" PGN=\"2\"/></Frames>", 2, 23, "redefined"},
    {"byte that is not UTF-8", "<Frames>\n<Frame Mnemonic=\"\xE9t\xE9\"/></Frames>", 2, 18,
     "UTF-8"},
    {"raw control character", "<Frames>\n<Frame Mnemonic=\"a\x1B[31m\"/></Frames>", 2, 19,
     "invalid character"},
    {"control character in text", "<Par_Gen>\n<J1939_BAUDRATE>5\x07</J1939_BAUDRATE></Par_Gen>", 2,
     18, "invalid Char"},
    {"encoding declaration not matching the bytes",
     "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<Frames/>", 1, 38,
     "labelled UTF-16 but has UTF-8 content"},
    {"undefined entity", "<Frames>\n<Frame Mnemonic=\"&undefined;\"/></Frames>", 2, 29,
     "'undefined' not defined"},
    {"external entity in an attribute",
     "<!DOCTYPE Frames [<!ENTITY e SYSTEM \"/etc/passwd\">]>\n<Frames a=\"&e;\"/>", 1, 18,
     "document type declaration"},
    {"invalid character reference", "<Frames>\n<Frame Mnemonic=\"&#0;\"/></Frames>", 2, 22,
     "invalid xmlChar value 0"},
    {"unbound namespace prefix", "<Frames>\n<x:Frame PGN=\"1\"/></Frames>", 2, 17,
     "prefix x on Frame is not defined"},
    {"unbound attribute prefix", "<Frames>\n<Frame x:PGN=\"1\"/></Frames>", 2, 17,
     "prefix x for PGN on Frame is not defined"},
    {"'<' in an attribute value", "<Frames>\n<Frame Mnemonic=\"a<b\"/></Frames>", 2, 19,
     "'<' not allowed"},
    {"unknown encoding", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<Frames/>", 1, 1,
     "\"windows-1252\" is not read"},
    {"mismatched tags", "<Par_Gen>\n<J1939_BAUDRATE>3</Par_Gen>", 2, 28, "mismatch"},
    {"nothing but blanks", "  \n ", 2, 2, "Start tag expected"},
};

TEST(XmlWellformedness, EveryMalformedKindIsRefusedWithMessageLineAndColumn) {
    for (const Malformed& bad : kMalformed) {
        const std::optional<XmlFault> fault = wellFormednessFault(bad.text);
        ASSERT_TRUE(fault) << bad.kind;
        EXPECT_NE(fault->message.find(bad.says), std::string::npos)
            << bad.kind << ": " << fault->message;
        EXPECT_EQ(fault->line, bad.line) << bad.kind << ": " << fault->message;
        EXPECT_EQ(fault->column, bad.column) << bad.kind << ": " << fault->message;
    }
}

// What a reader sees of a refused document: nothing, and the parser's message with its place.
TEST(XmlWellformedness, LoadingARefusedDocumentGivesNoRowsAndSaysWhere) {
    TempDir folder;
    writeFile(folder / "two.xml", kMalformed[0].text);
    const LoadedXml loaded = loadXmlFile(folder / "two.xml");
    EXPECT_FALSE(loaded.ok());
    EXPECT_TRUE(documentRows(loaded.document).empty());
    EXPECT_EQ(
        loaded.failure(),
        "is not well-formed XML: Extra content at the end of the document (line 2, column 1)");
    EXPECT_EQ(loaded.parseLine, 2);
    EXPECT_EQ(loaded.parseColumn, 1);
}

// Names from the document reach the message only printable, and never at any length.
TEST(XmlWellformedness, TheParserMessageIsPrintableAndShort) {
    const std::string longName(100000, 'n');
    const std::optional<XmlFault> fault =
        wellFormednessFault("<" + longName + "></" + longName + "x>");
    ASSERT_TRUE(fault);
    EXPECT_LT(fault->message.size(), 400u) << fault->message.size();
    const std::optional<XmlFault> escaped =
        wellFormednessFault("<?xml version=\"1.0\" encoding=\"\x1B]0;x\x07\"?><a/>");
    ASSERT_TRUE(escaped);
    EXPECT_EQ(escaped->message.find('\x1B'), std::string::npos) << escaped->message;
}

// The documents our editors write, and the forms of XML they may meet in a project from
// elsewhere, all still load.
TEST(XmlWellformedness, WellFormedDocumentsAreAccepted) {
    const std::string accepted[] = {
        "<Par_Gen><J1939_BAUDRATE>5</J1939_BAUDRATE></Par_Gen><!--SW_VERSION = 1.101-->",
        std::string("<J1939_Receive><Frame Mnemonic=\"\xC3\xA9t\xC3\xA9 &amp; &lt;&gt; &#x41;\"") +
            " PGN=\" 65262\"/></J1939_Receive><!--SW_VERSION = 1.101-->",
        "<J1939_Receive/><!--SW_VERSION = 1.101-->",
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<a>\r\n<b c='1'/>\r\n</a>\r\n",
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a b=\"\xE9\"/>",
        "<?xml version=\"1.0\" standalone=\"yes\"?><?pi x?><!--c--><a><![CDATA[<x>]]></a>",
        "<a xmlns:x=\"urn:x\"><x:b x:c=\"1\"/></a>",
        std::string("\xFF\xFE<\0a\0/\0>\0", 10),  // UTF-16, little-endian
    };
    for (const std::string& text : accepted) {
        const std::optional<XmlFault> fault = wellFormednessFault(text);
        EXPECT_FALSE(fault) << text << ": " << fault->message;
    }
}

}  // namespace
}  // namespace weaver
