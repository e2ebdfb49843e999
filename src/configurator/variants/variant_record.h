#pragma once

#include <optional>
#include <string>
#include <vector>

#include "configurator/documents/document_id.h"
#include "configurator/documents/document_relation.h"
#include "configurator/variants/window_id.h"

namespace weaver {

struct ParGenForm;
struct VariantImageLayout;

// What one member of the product family is: one record per variant, in a file of its own. This
// part holds data only (no windows), so that the compiler and weaver-compile can read it too;
// the configurator binds windows to the names it gives.

// Identity texts of one member of the product family.
struct ProductIdentity {
    std::string productCode;
    std::string productDescription;
    std::string configuratorTitle;
};

// What the about box names for a variant.
struct AboutIdentity {
    std::string softwareCode;
    std::string version;     // one digit, a dot, three digits
    std::string manualCode;  // empty when the product has no manual code
};

// The code the version service knows the configurator by, and the configurator's own version.
struct VersionIdentity {
    std::string code;
    std::string ownVersion;
};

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
    int updateTop;                       // "Update Device", always at left 80
    std::optional<Placement> updateUsb;  // "Update Device USB", when the variant has it
    int stepLabelTop(int step) const { return 128 + 44 * (step - 1); }
    int velnorTop() const { return stepLabelTop(lastStepLabel); }
    int lineTop() const { return updateTop + 51; }
    int clientWidth() const { return 694; }
    int clientHeight() const { return updateTop + 152; }
};

// One step button of the main window and what it opens.
struct StepRecord {
    StepButton button;
    Placement at;
    // The window (or file writer) the button opens.
    WindowId window;
    // The project documents that window reads and writes.
    std::vector<DocumentId> documents;
    // Variants with two board types open this window instead when the project's board type is 1.
    std::optional<WindowId> windowForBoardType1 = std::nullopt;
};

// The launcher window that "Update Device" shows after the compile.
enum class Launcher { None, Can, Usb, Ethernet, Serial, Tcp };

// What a launcher passes to the updater of a variant: the firmware file in MasterDir, the
// image argument and the program in AppDir.
struct UpdaterTarget {
    const char* firmwareFile;
    bool imageIsFolder;  // the project's "bin" folder (ending in its separator), not an image file
    const char* program;
    const char* imageFile = "bank.bin";  // in the project's "bin" folder
};

// The launchers of a variant and the updater each one starts.
struct UpdateRoutes {
    Launcher updateDevice = Launcher::None;     // "Update Device"
    Launcher updateDeviceUsb = Launcher::None;  // "Update Device USB"
    // Variants with two board types: the launcher of both buttons when the board type is 1.
    Launcher boardType1 = Launcher::None;
    std::optional<UpdaterTarget> can = std::nullopt;
    std::optional<UpdaterTarget> usb = std::nullopt;
    std::optional<UpdaterTarget> serial = std::nullopt;
    std::optional<UpdaterTarget> tcp = std::nullopt;
    std::optional<UpdaterTarget> ethernet =
        std::nullopt;  // the Ethernet form of the USB and Ethernet launcher
    std::vector<std::string> serialWords =
        {};                          // the serial updater's words after the four operations
    std::string ethernetTitle = {};  // the Ethernet updater's document title; empty: generic
    // How the TCP launcher names the device whose address it asks for ("HD" and a product
    // number, as the product's labels spell it).
    std::string tcpDeviceName = {};
};

// What a variant changes in the editors it shares with other variants.
struct EditorParts {
    int frameRows = 250;  // rows of the gateways' J1939 frame tables
    // A receive data area smaller than the usual one, whose overflow the device's own English
    // text reports whatever the language (the PROFIBUS slave).
    std::optional<int> smallReceiveArea = std::nullopt;
    bool transmitByteCountShown = false;  // the gateways' transmit frames show their byte count
    bool defaultValuesShown = false;      // the masters' transmit frames show their default data
    // The board type 0 receive frames say in their own text that start bytes count from 1.
    bool startByteTextFromOne = false;
    // The register mappings read a ticked box in upper case with its blanks kept, as the Modbus
    // TCP slaves' compiler does.
    bool tickedInUpperCase = false;
};

struct VariantRecord {
    int variant;
    ProductIdentity identity;
    AboutIdentity about;
    VersionIdentity versionService;
    std::string mainWindowDownloadAnchor = {};  // empty: the options window's anchor
    int lastStepLabel;
    std::vector<StepRecord> steps = {};
    int updateTop;
    std::optional<Placement> updateUsb = std::nullopt;
    // The communication settings form; none while the variant's form is not described.
    ParGenForm (*settingsForm)() = nullptr;
    EditorParts editors = {};
    std::vector<DocumentId> documents = {};         // every project document the variant uses
    std::vector<DocumentId> compileDocuments = {};  // the documents its image compile reads
    // How its documents refer to rows of each other.
    std::vector<DocumentRelation> relations = {};
    // The files its compile writes into "bin", in order, each with its capacity and the limit of
    // the device area it is written to, and the builder that fills them. Every record gives one;
    // a record whose builder is yet to come gives its files alone.
    const VariantImageLayout& (*image)() = nullptr;
    UpdateRoutes update = {};

    MainWindowLayout layout() const;
    // The comment every editor writes after a document's root: the device reads the software
    // version it was configured for there.
    std::string versionComment() const { return "SW_VERSION = " + about.version; }
    // The project's board type picks frame windows and launcher.
    bool hasBoardTypes() const { return update.boardType1 != Launcher::None; }
};

}  // namespace weaver
