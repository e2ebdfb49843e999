#pragma once

#include <optional>
#include <string>
#include <vector>

namespace weaver {

// Identity texts of one member of the product family.
struct ProductIdentity {
    std::string productCode;
    std::string productDescription;
    std::string configuratorTitle;
};

// Throws std::invalid_argument for a value that names no product.
ProductIdentity productIdentity(int variant);

// The main window's step buttons beyond the fixed ones (new, open, communication, update).
enum class StepButton {
    Receive_J1939,
    Define_Receive_J1939,
    Transmit_J1939,
    Define_Transmit_J1939,
    Modbus_Write_Request,
    Modbus_Read_Request,
    Define_Alarms_DM1,
    Modbus_Read_DM1,
    Define_Receive_SDO,
    Define_Receive_TPDO,
    Define_Transmit_SDO,
    Define_Transmit_RPDO,
    Set_SDO_Client,
    Set_NodeGuard,
    CANopen_EDSFile,
    Receive_CAN,
    Transmit_CAN,
    GSD_File,
};

struct Placement {
    int left;
    int top;
};

struct StepButtonPlacement {
    StepButton button;
    Placement at;
};

// Where the main window puts things for a variant.
struct MainWindowLayout {
    int lastStepLabel;  // step labels 1 to lastStepLabel are shown
    std::vector<StepButtonPlacement> stepButtons;
    int updateTop;                          // "Update Device", always at left 80
    std::optional<Placement> updateUsb;     // "Update Device USB", when the variant has it
    int stepLabelTop(int step) const { return 128 + 44 * (step - 1); }
    int velnorTop() const { return stepLabelTop(lastStepLabel); }
    int lineTop() const { return updateTop + 51; }
    int clientWidth() const { return 694; }
    int clientHeight() const { return updateTop + 152; }
};

MainWindowLayout mainWindowLayout(int variant);

// The product page's query: "frompg=" + the product code.
std::string productPageQuery(int variant);

}  // namespace weaver
