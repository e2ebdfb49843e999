/*
 * Builds the XML text that tells the external Ethernet updater what to write to the device. Both
 * overloads of Compile_XML_Parameter follow the same path: addHead writes the device address,
 * ports and protection codes, addOperation appends one element per image file, and serializeXml
 * turns the tree into text. A DocumentForm carries what differs between the two launchers, and the
 * same one must go to addHead and to the operations so that their ports agree. The operations are
 * appended in the order firmware, then configuration, and just the last one sends the device back
 * to its application.
 */
#include "configurator/update/ethernet_update_document.h"

#include <cstdio>
#include <vector>

#include "common/xml_document.h"
#include "configurator/update/update_command_line.h"

namespace weaver {

namespace {

// An empty text still creates the element but gives it no text node, so the element is present and
// has no content.
void addText(pugi::xml_node parent, const char* name, const std::string& text) {
    pugi::xml_node child = parent.append_child(name);
    if (!text.empty()) child.text().set(text.c_str());
}

// Where the two launchers' documents differ in every operation.
struct DocumentForm {
    const char* port;
    const char* secondaryPort;  // nullptr: no Ope_Port_Sec
    bool internalData;          // the Ope_Write_Internal_Data and Ope_WID_ elements
};

// This form names a secondary port, which adds Boot_Port_Sec to the head and Ope_Port_Sec to each
// operation; the TCP form has neither.
constexpr DocumentForm kEthernetForm{"2008", "2007", false};
constexpr DocumentForm kTcpLauncherForm{kTcpBootPort, nullptr, true};

// One image to write. The calls below fill it by position, so a reordered field would silently
// move values such as startAddress and bankType, which share a type.
struct Operation {
    std::string fileName;
    const char* startAddress;
    const char* bankType;
    const char* writeCss;
    const char* addressCss;
    bool readBack;
    bool goToAppAfter;
};

// Appends the elements in a fixed sequence, with the optional ones in between as the form asks.
// Ope_IP_Address stays empty here; the device address stands once in the head, as IP_Address_Dev.
void addOperation(pugi::xml_node operations, const DocumentForm& form, const Operation& operation) {
    pugi::xml_node node = operations.append_child("Operation");
    addText(node, "Ope_Protection_Enabled", "");
    addText(node, "Ope_GoToBoot_Before", "0");
    addText(node, "Ope_GoToApp_Before", "0");
    addText(node, "Ope_IP_Address", "");
    addText(node, "Ope_Port", form.port);
    if (form.secondaryPort) addText(node, "Ope_Port_Sec", form.secondaryPort);
    addText(node, "Ope_Erase_Memory", "0");
    addText(node, "Ope_FileName", operation.fileName);
    addText(node, "Ope_Start_Address", operation.startAddress);
    addText(node, "Ope_Memory_Type", "0");
    addText(node, "Ope_Bank_Type", operation.bankType);
    addText(node, "Ope_Read_Back", operation.readBack ? "1" : "0");
    addText(node, "Ope_Write_CSS", operation.writeCss);
    addText(node, "Ope_Address_CSS", operation.addressCss);
    addText(node, "Ope_Command_CSS", "0x0B");
    if (form.internalData) {
        addText(node, "Ope_Write_Internal_Data", "0");
        addText(node, "Ope_WID_Address", "0x78200");
        addText(node, "Ope_WID_Command", "0x0B");
        addText(node, "Ope_WID_Data", "");
    }
    addText(node, "Ope_GoToApp_After", operation.goToAppAfter ? "1" : "0");
}

// Pads to eight digits: 0x1A2B becomes "0x00001A2B". That is ten characters and a terminator,
// which fits the buffer for any 32-bit value.
std::string hexWithPrefix(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

// The elements before the operations; returns the root.
pugi::xml_node addHead(pugi::xml_document& document, const std::string& title,
                       const std::string& deviceAddress, const DocumentForm& form,
                       const std::vector<std::uint32_t>& protectionCodes) {
    pugi::xml_node root = document.append_child("Ethernet_Update");
    addText(root, "Version", "1000");
    addText(root, "Title", title);
    addText(root, "IP_Address_Dev", deviceAddress);
    addText(root, "Application_Port", "10000");
    addText(root, "Boot_Port", form.port);
    if (form.secondaryPort) addText(root, "Boot_Port_Sec", form.secondaryPort);
    addText(root, "Address_Protection", "0x78000");
    pugi::xml_node protections = root.append_child("Protections");
    for (std::uint32_t code : protectionCodes)
        addText(protections, "Protection", hexWithPrefix(code));
    return root;
}

}  // namespace

std::string Compile_XML_Parameter(const EthernetUpdateRequest& request) {
    pugi::xml_document document;
    pugi::xml_node root =
        addHead(document, request.title.empty() ? "Velnor - Ethernet Update" : request.title,
                request.deviceAddress, kEthernetForm, {request.protectionCode});
    pugi::xml_node operations = root.append_child("Operations");
    // The two tests only exclude, so an index that is neither ConfigurationOnly nor FirmwareOnly
    // writes both images. The firmware operation then has Ope_GoToApp_After "0" and the
    // configuration operation "1".
    if (request.optionIndex != ConfigurationOnly) {
        // With the configuration still to come, the device stays in its boot loader.
        addOperation(operations, kEthernetForm,
                     {findFirmware(request.masterDir, "Sim40610.sim").string(), "0x8000", "1", "1",
                      "0x78100", request.readBack, request.optionIndex == FirmwareOnly});
    }
    if (request.optionIndex != FirmwareOnly) {
        addOperation(operations, kEthernetForm,
                     {(request.projectDir / "bin" / "bank.bin").string(), "0x60000", "2", "0",
                      "0x50100", request.readBack, true});
    }
    return serializeXml(document);
}

std::string Compile_XML_Parameter(const TcpEthernetUpdateRequest& request) {
    pugi::xml_document document;
    pugi::xml_node root =
        addHead(document, "Velnor - SW40530 Ethernet Update", request.deviceAddress,
                kTcpLauncherForm, {request.protectionCodes[0], request.protectionCodes[1]});
    pugi::xml_node operations = root.append_child("Operations");
    const boot::UpdateOperations& chosen = request.operations;
    // The two write boxes are independent: with both clear, the Operations element stays empty. A
    // read flag has no effect unless its write flag is set.
    if (chosen.writeFirmware) {
        // With the configuration still to come, the device stays in its boot loader.
        addOperation(operations, kTcpLauncherForm,
                     {request.firmware.string(), "0x8000", "1", "1", "0x78100", chosen.readFirmware,
                      !chosen.writeProject});
    }
    if (chosen.writeProject) {
        const std::filesystem::path bin = request.projectDir / "bin";
        // The first bank must not send the device back to its application, because the second bank
        // is still to be written; the flag is set on bank2.bin.
        addOperation(operations, kTcpLauncherForm,
                     {(bin / "bank1.bin").string(), "0x68000", "2", "0", "0x50100",
                      chosen.readProject, false});
        addOperation(operations, kTcpLauncherForm,
                     {(bin / "bank2.bin").string(), "0x58000", "2", "0", "0x50100",
                      chosen.readProject, true});
    }
    return serializeXml(document);
}

}  // namespace weaver
