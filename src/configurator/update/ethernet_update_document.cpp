#include "configurator/update/ethernet_update_document.h"

#include <cstdio>

#include "common/xml_document.h"
#include "configurator/update/update_command_line.h"
#include "configurator/variants/variant_registry.h"

namespace weaver {

namespace {

void addText(pugi::xml_node parent, const char* name, const std::string& text) {
    pugi::xml_node child = parent.append_child(name);
    if (!text.empty()) child.text().set(text.c_str());
}

struct Operation {
    std::string fileName;
    const char* startAddress;
    const char* bankType;
    const char* writeCss;
    const char* addressCss;
    bool goToAppAfter;
};

void addOperation(pugi::xml_node operations, const Operation& operation, bool readBack) {
    pugi::xml_node node = operations.append_child("Operation");
    addText(node, "Ope_Protection_Enabled", "");
    addText(node, "Ope_GoToBoot_Before", "0");
    addText(node, "Ope_GoToApp_Before", "0");
    addText(node, "Ope_IP_Address", "");
    addText(node, "Ope_Port", "2008");
    addText(node, "Ope_Port_Sec", "2007");
    addText(node, "Ope_Erase_Memory", "0");
    addText(node, "Ope_FileName", operation.fileName);
    addText(node, "Ope_Start_Address", operation.startAddress);
    addText(node, "Ope_Memory_Type", "0");
    addText(node, "Ope_Bank_Type", operation.bankType);
    addText(node, "Ope_Read_Back", readBack ? "1" : "0");
    addText(node, "Ope_Write_CSS", operation.writeCss);
    addText(node, "Ope_Address_CSS", operation.addressCss);
    addText(node, "Ope_Command_CSS", "0x0B");
    addText(node, "Ope_GoToApp_After", operation.goToAppAfter ? "1" : "0");
}

std::string hexWithPrefix(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

}  // namespace

std::string Compile_XML_Parameter(const EthernetUpdateRequest& request) {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("Ethernet_Update");
    addText(root, "Version", "1000");
    const VariantRecord* record = findVariant(request.variant);
    addText(root, "Title",
            record && !record->update.ethernetTitle.empty() ? record->update.ethernetTitle
                                                            : "Velnor - Ethernet Update");
    addText(root, "IP_Address_Dev", request.deviceAddress);
    addText(root, "Application_Port", "10000");
    addText(root, "Boot_Port", "2008");
    addText(root, "Boot_Port_Sec", "2007");
    addText(root, "Address_Protection", "0x78000");
    addText(root.append_child("Protections"), "Protection", hexWithPrefix(request.protectionCode));
    pugi::xml_node operations = root.append_child("Operations");
    if (request.optionIndex != ConfigurationOnly) {
        // With the configuration still to come, the device stays in its boot loader.
        addOperation(operations,
                     {(request.masterDir / "Sim40610.sim").string(), "0x8000", "1", "1", "0x78100",
                      request.optionIndex == FirmwareOnly},
                     request.readBack);
    }
    if (request.optionIndex != FirmwareOnly) {
        addOperation(operations,
                     {(request.projectDir / "bin" / "bank.bin").string(), "0x60000", "2", "0",
                      "0x50100", true},
                     request.readBack);
    }
    return serializeXml(document);
}

}  // namespace weaver
