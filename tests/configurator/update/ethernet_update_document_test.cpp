/*
 * Checks the update documents that the two overloads of Compile_XML_Parameter build. For an
 * EthernetUpdateRequest the result is compared as exact text, put together from kHead, the
 * expected operations in order, and kTail. For a TcpEthernetUpdateRequest it is parsed and
 * flattened by tree, then compared with the lines from tcpDocument, so layout between elements
 * does not count there. In both kinds the last operation is the one that sends the device back to
 * its application.
 */
#include "configurator/update/ethernet_update_document.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <vector>

#include "configurator/variants/variant_registry.h"

namespace weaver {
namespace {

// Compared byte for byte, so there is no white space between elements. The values must agree with
// what request() sets: its protection code 0x40610 appears here padded to eight digits as
// 0x00040610.
const std::string kHead =
    "<Ethernet_Update><Version>1000</Version><Title>Velnor - SW40610 Ethernet Update</Title>"
    "<IP_Address_Dev>192.168.2.205</IP_Address_Dev><Application_Port>10000</Application_Port>"
    "<Boot_Port>2008</Boot_Port><Boot_Port_Sec>2007</Boot_Port_Sec>"
    "<Address_Protection>0x78000</Address_Protection>"
    "<Protections><Protection>0x00040610</Protection></Protections><Operations>";
const std::string kTail = "</Operations></Ethernet_Update>";

// The expected operation for the firmware file. The two parameters are the parts that vary between
// the tests: whether the data is read back, and whether the device goes to the application
// afterwards. request() supplies just the MASTER folder, and the blank in its path must come
// through unescaped.
std::string firmwareOperation(const char* readBack, const char* goToAppAfter) {
    // The first piece is made a std::string so that the + after it joins text, as two character
    // pointers cannot be added.
    return std::string(
               "<Operation><Ope_Protection_Enabled/><Ope_GoToBoot_Before>0</Ope_GoToBoot_Before>"
               "<Ope_GoToApp_Before>0</Ope_GoToApp_Before><Ope_IP_Address/><Ope_Port>2008</"
               "Ope_Port>"
               "<Ope_Port_Sec>2007</Ope_Port_Sec><Ope_Erase_Memory>0</Ope_Erase_Memory>"
               "<Ope_FileName>/srv/my app/MASTER/Sim40610.sim</Ope_FileName>"
               "<Ope_Start_Address>0x8000</Ope_Start_Address><Ope_Memory_Type>0</Ope_Memory_Type>"
               "<Ope_Bank_Type>1</Ope_Bank_Type><Ope_Read_Back>") +
           readBack +
           "</Ope_Read_Back><Ope_Write_CSS>1</Ope_Write_CSS>"
           "<Ope_Address_CSS>0x78100</Ope_Address_CSS><Ope_Command_CSS>0x0B</Ope_Command_CSS>"
           "<Ope_GoToApp_After>" +
           goToAppAfter + "</Ope_GoToApp_After></Operation>";
}

// Takes no go-to-application parameter, because the configuration comes last in each document of
// this kind that contains it and so ends with 1. It differs from the firmware in file, start
// address and bank type, and it has Ope_Write_CSS at 0 although the CSS address and command are
// still written.
std::string configurationOperation(const char* readBack) {
    return std::string(
               "<Operation><Ope_Protection_Enabled/><Ope_GoToBoot_Before>0</Ope_GoToBoot_Before>"
               "<Ope_GoToApp_Before>0</Ope_GoToApp_Before><Ope_IP_Address/><Ope_Port>2008</"
               "Ope_Port>"
               "<Ope_Port_Sec>2007</Ope_Port_Sec><Ope_Erase_Memory>0</Ope_Erase_Memory>"
               "<Ope_FileName>/srv/my app/PROJECTS/Line 4/bin/bank.bin</Ope_FileName>"
               "<Ope_Start_Address>0x60000</Ope_Start_Address><Ope_Memory_Type>0</Ope_Memory_Type>"
               "<Ope_Bank_Type>2</Ope_Bank_Type><Ope_Read_Back>") +
           readBack +
           "</Ope_Read_Back><Ope_Write_CSS>0</Ope_Write_CSS>"
           "<Ope_Address_CSS>0x50100</Ope_Address_CSS><Ope_Command_CSS>0x0B</Ope_Command_CSS>"
           "<Ope_GoToApp_After>1</Ope_GoToApp_After></Operation>";
}

// The option index follows the choices of the form: 0 for firmware and configuration, 1 for
// firmware alone, 2 for configuration alone. Record 10 must supply the title that stands in kHead.
EthernetUpdateRequest request(int option, bool readBack) {
    EthernetUpdateRequest request;
    request.title = variantRecord(10).update.ethernetTitle;
    request.deviceAddress = "192.168.2.205";
    request.optionIndex = option;
    request.readBack = readBack;
    request.masterDir = "/srv/my app/MASTER";
    request.projectDir = "/srv/my app/PROJECTS/Line 4";
    request.protectionCode = 0x40610;
    return request;
}

TEST(EthernetUpdateDocument, FirmwareAndConfigurationStaysInBootBetweenThem) {
    // The firmware operation ends with 0, so the device does not leave for the application before
    // the configuration has been written. The single readBack flag applies to both operations.
    EXPECT_EQ(Compile_XML_Parameter(request(0, false)),
              kHead + firmwareOperation("0", "0") + configurationOperation("0") + kTail);
    EXPECT_EQ(Compile_XML_Parameter(request(0, true)),
              kHead + firmwareOperation("1", "0") + configurationOperation("1") + kTail);
}

TEST(EthernetUpdateDocument, FirmwareAloneReturnsToTheApplication) {
    // With nothing to follow, the same firmware operation now ends with 1.
    EXPECT_EQ(Compile_XML_Parameter(request(1, false)),
              kHead + firmwareOperation("0", "1") + kTail);
    EXPECT_EQ(Compile_XML_Parameter(request(1, true)), kHead + firmwareOperation("1", "1") + kTail);
}

TEST(EthernetUpdateDocument, ConfigurationAloneAndOtherProducts) {
    EXPECT_EQ(Compile_XML_Parameter(request(2, true)), kHead + configurationOperation("1") + kTail);
    EthernetUpdateRequest other = request(0, false);
    // The title comes from the request alone. Nothing else is changed, and so just the title is
    // checked.
    other.title = variantRecord(2).update.ethernetTitle;
    const std::string text = Compile_XML_Parameter(other);
    EXPECT_NE(text.find("<Title>Velnor - Ethernet Update</Title>"), std::string::npos);
}

// A document as a tree: one line per element, indented by its depth, "name=text" for an element
// with text, "name" for one with children.
std::vector<std::string> tree(const std::string& xml) {
    pugi::xml_document document;
    EXPECT_TRUE(document.load_string(xml.c_str())) << xml;
    std::vector<std::string> lines;
    // A lambda cannot call itself by name, so it receives itself as the first argument. The return
    // type is spelled out because the recursive call uses it before it could be deduced.
    const auto walk = [&](const auto& self, pugi::xml_node node, std::size_t depth) -> void {
        const std::string indent(2 * depth, ' ');
        // The first child decides the form of the line. An element with neither text nor children
        // has a null first child, so it takes the other branch and gives a line such as
        // "Ope_WID_Data=".
        if (node.first_child().type() == pugi::node_element) {
            lines.push_back(indent + node.name());
            for (pugi::xml_node child : node.children()) self(self, child, depth + 1);
        } else {
            lines.push_back(indent + node.name() + "=" + node.text().get());
        }
    };
    // Starting at the document element leaves out an XML declaration, if there is one.
    walk(walk, document.document_element(), 0);
    return lines;
}

// Holds the values in which the expected operations differ; tcpDocument fills in the rest. The
// tests set the fields by position, so their order must not change without changing those lists.
struct TcpOperation {
    std::string file;
    const char* startAddress;
    const char* bankType;
    const char* readBack;
    const char* writeCss;
    const char* addressCss;
    const char* goToAppAfter;
};

std::vector<std::string> tcpDocument(const std::vector<TcpOperation>& operations) {
    // Must have the shape that tree produces. An Operations element without children therefore
    // ends in "=", and with children it does not. Unlike kHead, this kind of document has a single
    // boot port, 2007, and lists two protection codes in the order of the request.
    std::vector<std::string> lines{"Ethernet_Update",
                                   "  Version=1000",
                                   "  Title=Velnor - SW40530 Ethernet Update",
                                   "  IP_Address_Dev=10.0.0.7",
                                   "  Application_Port=10000",
                                   "  Boot_Port=2007",
                                   "  Address_Protection=0x78000",
                                   "  Protections",
                                   "    Protection=0x00040530",
                                   "    Protection=0xA5A50002",
                                   operations.empty() ? "  Operations=" : "  Operations"};
    for (const TcpOperation& operation : operations) {
        const std::vector<std::string> elements{
            "Operation",
            "  Ope_Protection_Enabled=",
            "  Ope_GoToBoot_Before=0",
            "  Ope_GoToApp_Before=0",
            "  Ope_IP_Address=",
            "  Ope_Port=2007",
            "  Ope_Erase_Memory=0",
            "  Ope_FileName=" + operation.file,
            std::string("  Ope_Start_Address=") + operation.startAddress,
            "  Ope_Memory_Type=0",
            std::string("  Ope_Bank_Type=") + operation.bankType,
            std::string("  Ope_Read_Back=") + operation.readBack,
            std::string("  Ope_Write_CSS=") + operation.writeCss,
            std::string("  Ope_Address_CSS=") + operation.addressCss,
            "  Ope_Command_CSS=0x0B",
            "  Ope_Write_Internal_Data=0",
            "  Ope_WID_Address=0x78200",
            "  Ope_WID_Command=0x0B",
            "  Ope_WID_Data=",
            std::string("  Ope_GoToApp_After=") + operation.goToAppAfter};
        // The lines above are indented relative to Operation, which lies at depth 2. Four more
        // blanks bring "Operation" to column 4 and its children to column 6.
        for (const std::string& element : elements) lines.push_back("    " + element);
    }
    return lines;
}

TEST(TcpEthernetUpdateDocument, FollowsTheFourBoxes) {
    const std::string firmware = "/srv/my app/MASTER/sim40530.sim";
    const std::string bin = "/srv/my app/PROJECTS/Line 4/bin/";
    const auto firmwareOperation = [&](const char* readBack, const char* goToAppAfter) {
        return TcpOperation{firmware, "0x8000", "1", readBack, "1", "0x78100", goToAppAfter};
    };
    // The configuration is two files here, bank1.bin first. Both follow the same read-back choice,
    // but just the second returns to the application, so the device stays in boot between them.
    const auto configuration = [&](const char* readBack) {
        return std::vector<TcpOperation>{
            {bin + "bank1.bin", "0x68000", "2", readBack, "0", "0x50100", "0"},
            {bin + "bank2.bin", "0x58000", "2", readBack, "0", "0x50100", "1"}};
    };
    struct Case {
        const char* name;
        boot::UpdateOperations operations;
        std::vector<TcpOperation> expected;
    };
    // The firmware is read back and the configuration is not, which shows that the two choices are
    // kept apart. The firmware goes first and ends with 0 because two more operations follow.
    std::vector<TcpOperation> both{firmwareOperation("1", "0")};
    for (const TcpOperation& operation : configuration("0")) both.push_back(operation);
    // The four flags are, in order: write the firmware, read it back, write the configuration,
    // read it back. A read-back flag without its write flag must have no effect: {false, true,
    // false, true} gives a document with no operations at all.
    const std::vector<Case> cases{
        {"firmware only", {true, false, false, true}, {firmwareOperation("0", "1")}},
        {"both", {true, true, true, false}, both},
        {"configuration only", {false, true, true, true}, configuration("1")},
        {"neither", {false, true, false, true}, {}},
    };
    for (const Case& test : cases) {
        TcpEthernetUpdateRequest request;
        request.deviceAddress = "10.0.0.7";
        request.operations = test.operations;
        request.firmware = firmware;
        request.projectDir = "/srv/my app/PROJECTS/Line 4";
        request.protectionCodes = {0x40530, 0xA5A50002};
        EXPECT_EQ(tree(Compile_XML_Parameter(request)), tcpDocument(test.expected)) << test.name;
    }
}

}  // namespace
}  // namespace weaver
