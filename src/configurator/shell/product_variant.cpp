#include "configurator/shell/product_variant.h"

#include <stdexcept>

namespace weaver {

ProductIdentity productIdentity(int variant) {
    struct Row {
        int variant;
        ProductIdentity identity;
    };
    static const Row kRows[] = {
        {0, {"DA40510", "J1939 / Modbus Slave - Converter",
             "Velnor - Configurator DA40510 - J1939 / Modbus Slave "}},
        {1, {"SW40520", "J1939 / Modbus TCP Slave - Converter",
             "Velnor - Configurator SW40520 - J1939 / Modbus TCP Slave "}},
        {2, {"SW40530", "J1939 / Modbus TCP Master - Converter",
             "Velnor - Configurator SW40530 - J1939 / Modbus TCP Master "}},
        {3, {"SW40540", "J1939 / Ethernet - Converter",
             "Velnor - Configurator SW40540 - J1939 / Ethernet "}},
        {4, {"SW40550", "J1939 / CANopen - Converter",
             "Velnor - Configurator SW40550 - J1939 / CANopen "}},
        {5, {"SW40560", "J1939 / Modbus Master - Converter",
             "Velnor - Configurator SW40560 - J1939 / Modbus Master "}},
        {6, {"SW40570", "J1939 / CAN - Converter", "Velnor - Configurator SW40570 - J1939 / CAN "}},
        {7, {"SW40580", "J1939 / Modbus TCP Slave - Converter",
             "Velnor - Configurator SW40580 - J1939 / Modbus TCP Slave "}},
        {8, {"SW40590", "J1939 / PROFIBUS Slave - Converter",
             "Velnor - Configurator SW40590 - J1939 / PROFIBUS Slave "}},
        {9, {"SW40600", "J1939 / Ethernet - Converter",
             "Velnor - Configurator SW40600 - J1939 / Ethernet "}},
        {10, {"SW40610", "J1939 / CAN - Converter", "Velnor - Configurator SW40610 - J1939 / CAN "}},
        {1006, {"SWQRT001", "J1939 / CAN - Converter", "Velnor - Configurator QRT001 - J1939 / CAN "}},
    };
    for (const Row& row : kRows) {
        if (row.variant == variant) return row.identity;
    }
    throw std::invalid_argument("no product is built for variant " + std::to_string(variant));
}

MainWindowLayout mainWindowLayout(int variant) {
    using B = StepButton;
    const std::vector<StepButtonPlacement> j1939Pairs = {
        {B::Receive_J1939, {80, 200}},
        {B::Define_Receive_J1939, {258, 200}},
        {B::Transmit_J1939, {80, 244}},
        {B::Define_Transmit_J1939, {258, 244}},
    };
    const std::vector<StepButtonPlacement> canSteps = {
        {B::Receive_J1939, {80, 200}},
        {B::Transmit_J1939, {80, 244}},
        {B::Receive_CAN, {80, 288}},
        {B::Transmit_CAN, {80, 332}},
    };
    const std::vector<StepButtonPlacement> modbusRequests = {
        {B::Receive_J1939, {80, 200}},
        {B::Modbus_Write_Request, {258, 200}},
        {B::Transmit_J1939, {80, 244}},
        {B::Modbus_Read_Request, {258, 244}},
    };
    switch (variant) {
        case 0: return {5, j1939Pairs, 288, Placement{258, 288}};
        case 1:
        case 7: return {5, j1939Pairs, 288, std::nullopt};
        case 2: {
            auto buttons = modbusRequests;
            buttons.push_back({B::Define_Alarms_DM1, {80, 288}});
            buttons.push_back({B::Modbus_Read_DM1, {258, 288}});
            return {6, buttons, 332, std::nullopt};
        }
        case 3:
        case 9: return {4, {{B::Receive_J1939, {80, 200}}}, 244, std::nullopt};
        case 4:
            return {8,
                    {{B::Receive_J1939, {80, 200}},
                     {B::Define_Receive_SDO, {258, 200}},
                     {B::Define_Receive_TPDO, {436, 200}},
                     {B::Transmit_J1939, {80, 244}},
                     {B::Define_Transmit_SDO, {258, 244}},
                     {B::Define_Transmit_RPDO, {436, 244}},
                     {B::Set_SDO_Client, {80, 288}},
                     {B::Set_NodeGuard, {80, 332}},
                     {B::CANopen_EDSFile, {80, 376}}},
                    420,
                    Placement{258, 420}};
        case 5: return {5, modbusRequests, 288, Placement{258, 288}};
        case 6: return {7, canSteps, 376, Placement{258, 376}};
        case 10: return {7, canSteps, 376, std::nullopt};
        case 8:
            return {6,
                    {{B::Receive_J1939, {80, 200}},
                     {B::Transmit_J1939, {80, 244}},
                     {B::GSD_File, {80, 288}}},
                    332,
                    std::nullopt};
        case 1006: return {3, {}, 200, std::nullopt};
        default:
            throw std::invalid_argument("no layout for variant " + std::to_string(variant));
    }
}

std::string productPageQuery(int variant) { return "frompg=" + productIdentity(variant).productCode; }

}  // namespace weaver
