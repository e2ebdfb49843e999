#include "configurator/update/ethernet_update_document.h"

#include <gtest/gtest.h>

namespace weaver {
namespace {

const std::string kHead =
    "<Ethernet_Update><Version>1000</Version><Title>Velnor - SW40610 Ethernet Update</Title>"
    "<IP_Address_Dev>192.168.2.205</IP_Address_Dev><Application_Port>10000</Application_Port>"
    "<Boot_Port>2008</Boot_Port><Boot_Port_Sec>2007</Boot_Port_Sec>"
    "<Address_Protection>0x78000</Address_Protection>"
    "<Protections><Protection>0x00040610</Protection></Protections><Operations>";
const std::string kTail = "</Operations></Ethernet_Update>";

std::string firmwareOperation(const char* readBack, const char* goToAppAfter) {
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

EthernetUpdateRequest request(int option, bool readBack) {
    EthernetUpdateRequest request;
    request.variant = 10;
    request.deviceAddress = "192.168.2.205";
    request.optionIndex = option;
    request.readBack = readBack;
    request.masterDir = "/srv/my app/MASTER";
    request.projectDir = "/srv/my app/PROJECTS/Line 4";
    request.protectionCode = 0x40610;
    return request;
}

TEST(EthernetUpdateDocument, FirmwareAndConfigurationStaysInBootBetweenThem) {
    EXPECT_EQ(Compile_XML_Parameter(request(0, false)),
              kHead + firmwareOperation("0", "0") + configurationOperation("0") + kTail);
    EXPECT_EQ(Compile_XML_Parameter(request(0, true)),
              kHead + firmwareOperation("1", "0") + configurationOperation("1") + kTail);
}

TEST(EthernetUpdateDocument, FirmwareAloneReturnsToTheApplication) {
    EXPECT_EQ(Compile_XML_Parameter(request(1, false)),
              kHead + firmwareOperation("0", "1") + kTail);
    EXPECT_EQ(Compile_XML_Parameter(request(1, true)), kHead + firmwareOperation("1", "1") + kTail);
}

TEST(EthernetUpdateDocument, ConfigurationAloneAndOtherProducts) {
    EXPECT_EQ(Compile_XML_Parameter(request(2, true)), kHead + configurationOperation("1") + kTail);
    EthernetUpdateRequest other = request(0, false);
    other.variant = 2;
    const std::string text = Compile_XML_Parameter(other);
    EXPECT_NE(text.find("<Title>Velnor - Ethernet Update</Title>"), std::string::npos);
}

}  // namespace
}  // namespace weaver
