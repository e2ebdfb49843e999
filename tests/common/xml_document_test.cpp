/*
 * Covers the XML helpers from building and serializing a document to loading it, finding its root
 * and rows, and saving it. Loading reports a missing file and a malformed one separately, and a
 * failed save must leave the old file as it was. The tests compare exact text, so a change in
 * spacing or escaping shows up here.
 */
#include "common/xml_document.h"

#include <gtest/gtest.h>

#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

namespace weaver {
namespace {

using testing::readFile;
using testing::TempDir;
using testing::writeFile;

TEST(XmlDocument, WritesRootThenCommentWithoutDeclarationOrIndentation) {
    pugi::xml_document document;
    // The comment is given at the start but comes out after the root; children added later through
    // the returned node still land inside the root.
    pugi::xml_node root = startDocument(document, "Par_Gen", "SW_VERSION = 1.101");
    root.append_child("J1939_BAUDRATE").text().set("5");
    pugi::xml_node row = root.append_child("row");
    // The leading space is part of the value and must survive serializing.
    row.append_attribute("PGN").set_value(" 65262");
    EXPECT_EQ(serializeXml(document),
              "<Par_Gen><J1939_BAUDRATE>5</J1939_BAUDRATE><row PGN=\" 65262\"/></Par_Gen>"
              "<!--SW_VERSION = 1.101-->");
}

// A value pasted with a control character is still written as a document that loads again.
TEST(XmlDocument, WritesNoCharacterThatXmlCannotCarry) {
    pugi::xml_document document;
    pugi::xml_node root = startDocument(document, "Frames", "c");
    // The literal is split after \x01 because a hexadecimal escape would otherwise take in the "b"
    // as another digit.
    root.append_child("Frame")
        .append_attribute("Mnemonic")
        .set_value(
            "a\x1B[31m\x01"
            "b\tc&#27;");
    root.append_child("Text").text().set("x\x07y\nz");
    const std::string text = serializeXml(document);
    // The control bytes are dropped, while the tab in the attribute becomes &#09;, since a parser
    // would turn a bare one into a space. The typed "&#27;" has its ampersand escaped and so stays
    // plain text.
    EXPECT_EQ(text,
              "<Frames><Frame Mnemonic=\"a[31mb&#09;c&amp;#27;\"/><Text>xy\nz</Text></Frames>"
              "<!--c-->");
    TempDir folder;
    writeFile(folder / "pasted.xml", text);
    EXPECT_TRUE(loadXmlFile(folder / "pasted.xml").ok());
}

TEST(XmlDocument, ReadsRootAsFirstTopLevelElementAndRowsByPosition) {
    TempDir folder;
    writeFile(folder / "a.xml",
              "<?xml version=\"1.0\"?><!--c--><Anything><row n=\"0\"/><!--x--><other n=\"1\"/>"
              "</Anything>");
    LoadedXml loaded = loadXmlFile(folder / "a.xml");
    ASSERT_TRUE(loaded.ok());
    EXPECT_STREQ(documentRoot(loaded.document).name(), "Anything");
    // Rows are the root's child elements whatever their names; the comment between them is not
    // counted, so "other" is row 1.
    const auto rows = documentRows(loaded.document);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_STREQ(rows[1].attribute("n").value(), "1");
}

TEST(XmlDocument, TellsMissingFromMalformed) {
    TempDir folder;
    EXPECT_FALSE(loadXmlFile(folder / "none.xml").exists);
    writeFile(folder / "bad.xml", "<a><b></a>");
    LoadedXml bad = loadXmlFile(folder / "bad.xml");
    EXPECT_TRUE(bad.exists);
    EXPECT_FALSE(bad.ok());
    // The text is ten characters long, so column 11 is the place just after the closing tag that
    // does not match.
    EXPECT_EQ(bad.parseError,
              "Opening and ending tag mismatch: b line 1 and a (line 1, column 11)");
}

TEST(XmlDocument, FailedSaveKeepsThePreviousFileAndLeavesNoTemporary) {
    TempDir folder;
    const auto path = folder / "doc.xml";
    writeFile(path, "<old/>");
    pugi::xml_document document;
    startDocument(document, "new", "c");
    std::string error;
    {
        // Lives only for the save, so the checks after the block run without it.
        testing::FileSizeLimitZero noRoom;
        error = saveXmlFile(document, path);
    }
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(readFile(path), "<old/>");
    // One entry is doc.xml itself; a second would be a temporary file left by the failed save.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              1);
}

}  // namespace
}  // namespace weaver
