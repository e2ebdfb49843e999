/*
 * Tests the path between a ParGen document and the form's values: loading and reading, building
 * and serializing, and saving to a file. Variant 0's form serves all tests, and the expected
 * values are its defaults with a few changes. Comparing whole value maps also catches a field that
 * changed when it should not have.
 */
#include "configurator/editors/par_gen_document.h"

#include <gtest/gtest.h>

#include "common/xml_document.h"
#include "configurator/documents/document_schema.h"
#include "configurator/variants/variant_registry.h"
#include "configurator/variants/variant_settings_form.h"
#include "tests/support/temp_dir.h"

namespace weaver {
namespace {

using testing::readFile;
using testing::TempDir;
using testing::writeFile;

// The form is built on the first call and kept, so every test gets a reference to the same object.
const ParGenForm& form0() {
    static const ParGenForm form = *parGenForm(variantRecord(0));
    return form;
}

std::string document(const std::string& children) {
    return "<Par_Gen>" + children + "</Par_Gen><!--SW_VERSION = 1.101-->";
}

// Compared with the saved file character by character, so element order, the lack of whitespace
// and the trailing comment all count.
const std::string kDefaultDocument = document(
    "<J1939_BAUDRATE>5</J1939_BAUDRATE><J1939_TIMEOUT>0</J1939_TIMEOUT>"
    "<J1939_ModReg_TO>0</J1939_ModReg_TO><J1939_PEER_TO_PEER>0</J1939_PEER_TO_PEER>"
    "<J1939_Remote_Request>0</J1939_Remote_Request><J1939_RTR_Pri_Dest>0</J1939_RTR_Pri_Dest>"
    "<J1939_RTR_PGN1>0</J1939_RTR_PGN1><J1939_RTR_PGN2>0</J1939_RTR_PGN2>"
    "<J1939_RTR_SA>0</J1939_RTR_SA><MODBUS_SLAVE_BAUDRATE>7</MODBUS_SLAVE_BAUDRATE>"
    "<MODBUS_SLAVE_PARITY>0</MODBUS_SLAVE_PARITY>"
    "<MODBUS_SLAVE_IDDEVICE>10</MODBUS_SLAVE_IDDEVICE>");

ParGenValues read(const std::string& text) {
    pugi::xml_document parsed;
    // The extra flag keeps text that consists only of whitespace when it is an element's sole
    // content; the default flags would drop it. EXPECT is used because ASSERT needs a function
    // returning void.
    EXPECT_TRUE(
        parsed.load_string(text.c_str(), pugi::parse_default | pugi::parse_ws_pcdata_single));
    return readParGen(form0(), parsed);
}

// The compiler reads the settings by the document's declaration; a field stored under another
// element would leave the device at that setting's default.
TEST(ParGenDocument, TheFormStoresTheElementsTheDocumentDeclares) {
    std::vector<std::string> stored;
    for (const ParGenField* field : form0().fields()) stored.push_back(field->node);
    const std::vector<const char*>& declared = documentSchema(DocumentId::ParGen).names;
    // Converting to std::string makes the comparison go by content instead of by pointer. Order
    // and count must match too.
    EXPECT_EQ(stored, std::vector<std::string>(declared.begin(), declared.end()));
}

TEST(ParGenDocument, DefaultsAreWrittenInTheExactShape) {
    TempDir folder;
    // An empty string means the save succeeded; any other text stops the test before the file is
    // read.
    ASSERT_EQ(saveParGen(form0(), parGenDefaults(form0()), folder / "ParGen.xml"), "");
    EXPECT_EQ(readFile(folder / "ParGen.xml"), kDefaultDocument);
}

TEST(ParGenDocument, MissingFileGivesDefaultsAndMalformedFileGivesTheParserMessage) {
    TempDir folder;
    const LoadedParGen missing = loadParGen(form0(), folder / "ParGen.xml");
    EXPECT_EQ(missing.parseError, "");
    EXPECT_EQ(missing.values, parGenDefaults(form0()));

    writeFile(folder / "ParGen.xml", "<Par_Gen><J1939_BAUDRATE>3</Par_Gen>");
    const LoadedParGen malformed = loadParGen(form0(), folder / "ParGen.xml");
    // The text comes from the XML parser, so only one word of it is matched. Unlike a missing
    // file, a malformed one yields no values at all, not the defaults.
    EXPECT_NE(malformed.parseError.find("mismatch"), std::string::npos) << malformed.parseError;
    EXPECT_TRUE(malformed.values.empty());
}

TEST(ParGenDocument, ReadsEachFieldByNameAndLeniently) {
    struct Case {
        const char* what;
        std::string children;
        std::map<std::string, std::string> expected;  // the fields that differ from defaults
    };
    // Lists tell two kinds of bad input apart: text that is no integer gives the default index,
    // while an integer outside the list gives -1. For J1939_BAUDRATE, 8 is kept and 9 becomes -1.
    // List text is normalised, so " 0x3" reads as 3, whereas a check box needs exactly 1 and " 1"
    // leaves it unticked. An empty edit stays empty and does not fall back to its default.
    const Case cases[] = {
        {"only the slave ID",
         "<MODBUS_SLAVE_IDDEVICE>33</MODBUS_SLAVE_IDDEVICE>",
         {{"MODBUS_SLAVE_IDDEVICE", "33"}}},
        {"order does not matter",
         "<MODBUS_SLAVE_PARITY>2</MODBUS_SLAVE_PARITY><J1939_BAUDRATE>8</J1939_BAUDRATE>",
         {{"MODBUS_SLAVE_PARITY", "2"}, {"J1939_BAUDRATE", "8"}}},
        {"a list text that is not integer text gives the default index",
         "<J1939_BAUDRATE>fast</J1939_BAUDRATE><MODBUS_SLAVE_BAUDRATE></MODBUS_SLAVE_BAUDRATE>",
         {}},
        {"a list index outside the list is no item",
         "<J1939_BAUDRATE>9</J1939_BAUDRATE><MODBUS_SLAVE_PARITY>-1</MODBUS_SLAVE_PARITY>",
         {{"J1939_BAUDRATE", "-1"}, {"MODBUS_SLAVE_PARITY", "-1"}}},
        {"a list index is integer text",
         "<MODBUS_SLAVE_BAUDRATE> 0x3</MODBUS_SLAVE_BAUDRATE>",
         {{"MODBUS_SLAVE_BAUDRATE", "3"}}},
        {"check boxes tick only for 1",
         "<J1939_PEER_TO_PEER>true</J1939_PEER_TO_PEER>"
         "<J1939_Remote_Request> 1</J1939_Remote_Request>",
         {}},
        {"a check box ticked",
         "<J1939_Remote_Request>1</J1939_Remote_Request>",
         {{"J1939_Remote_Request", "1"}}},
        {"edits take the text as it is",
         "<J1939_TIMEOUT> 12 </J1939_TIMEOUT><J1939_RTR_SA>abc</J1939_RTR_SA>"
         "<MODBUS_SLAVE_IDDEVICE></MODBUS_SLAVE_IDDEVICE>",
         {{"J1939_TIMEOUT", " 12 "}, {"J1939_RTR_SA", "abc"}, {"MODBUS_SLAVE_IDDEVICE", ""}}},
    };
    for (const Case& c : cases) {
        ParGenValues expected = parGenDefaults(form0());
        for (const auto& [node, value] : c.expected) expected[node] = value;
        EXPECT_EQ(read(document(c.children)), expected) << c.what;
    }
    // The root is the first top-level element, whatever its name.
    EXPECT_EQ(read("<!--x--><Other><J1939_TIMEOUT>7</J1939_TIMEOUT></Other>").at("J1939_TIMEOUT"),
              "7");
}

TEST(ParGenDocument, WritesNoItemAsMinusOneAndEditsAsTyped) {
    ParGenValues values = parGenDefaults(form0());
    // Reading turns -1 into -1 again because it lies outside the list, so having no item selected
    // survives the round trip below.
    values["MODBUS_SLAVE_PARITY"] = "-1";
    values["J1939_RTR_PGN1"] = " 0x64";
    const std::string written = serializeXml(buildParGen(form0(), values));
    EXPECT_NE(written.find("<MODBUS_SLAVE_PARITY>-1</MODBUS_SLAVE_PARITY>"), std::string::npos);
    EXPECT_NE(written.find("<J1939_RTR_PGN1> 0x64</J1939_RTR_PGN1>"), std::string::npos);
    // The leading space and the hex form of the edit must come back unchanged for the maps to be
    // equal.
    EXPECT_EQ(read(written), values);
}

}  // namespace
}  // namespace weaver
