#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "configurator/app/configurator_services.h"
#include "configurator/descriptions/gsd_export.h"
#include "configurator/editors/frame_table_windows.h"
#include "configurator/editors/gateway_table_windows.h"
#include "configurator/editors/mapping_windows.h"
#include "configurator/editors/master_table_windows.h"
#include "configurator/editors/modbus_request_windows.h"
#include "configurator/editors/par_gen_window.h"
#include "configurator/shell/about_box.h"
#include "configurator/shell/configurator_state.h"
#include "configurator/shell/main_window.h"
#include "configurator/shell/new_project_dialog.h"
#include "configurator/shell/open_project_dialog.h"
#include "configurator/shell/options_window.h"
#include "configurator/update/boot_can_window.h"
#include "configurator/update/boot_ser_window.h"
#include "configurator/update/boot_tcp_window.h"
#include "configurator/update/boot_window.h"
#include "configurator/update/update_device.h"

namespace weaver {

// A window the configurator has, under the name the variant records give it, and the project
// documents it edits.
struct WindowAction {
    std::vector<DocumentId> documents;
    std::function<void()> open;
};

// The composition root of the configurator: builds the shared state from the services it is
// given, creates every window once in the program's fixed order and gives each step button of
// the variant's record its action.
class ConfiguratorApp {
public:
    ConfiguratorApp(int variant, Workspace workspace, const ConfiguratorServices& services);
    // Programs and work in the one folder `appDir`.
    ConfiguratorApp(int variant, const std::filesystem::path& appDir,
                    const ConfiguratorServices& services);
    ~ConfiguratorApp();

    ConfiguratorState& state() { return state_; }
    TFWeaverFirmWare& mainWindow() { return *mainWindow_; }
    TFNew_Project& newProjectDialog() { return *newProject_; }
    TFOpenConf& openProjectDialog() { return *openConf_; }
    TFAbout& aboutBox() { return *about_; }
    TFSoftOptions& optionsWindow() { return *options_; }
    // Null in a variant whose communication settings are not described yet.
    TFParGen* parGenWindow() { return parGen_.get(); }
    TFReceiveJ1939& receiveJ1939() { return *receiveJ1939_; }
    TFTransmitJ1939& transmitJ1939() { return *transmitJ1939_; }
    TFDefineRecJ1939& defineRecJ1939() { return *defineRecJ1939_; }
    TFDefineTransJ1939& defineTransJ1939() { return *defineTransJ1939_; }
    TFBootCAN& bootCanWindow() { return *bootCan_; }
    TFBootTCP& bootTcpWindow() { return *bootTcp_; }
    TFBootSer& bootSerWindow() { return *bootSer_; }
    TFBoot& bootWindow() { return *boot_; }
    UpdateDevice& updateDevice() { return *updateDevice_; }

private:
    std::map<std::string, WindowAction> windowActions();
    void bindSteps();

    ConfiguratorState state_;
    ConfiguratorServices services_;
    std::unique_ptr<TFNew_Project> newProject_;
    std::unique_ptr<TFOpenConf> openConf_;
    // Outlives the main window; nothing of it uses the main window while being destroyed.
    std::unique_ptr<UpdateDevice> updateDevice_;
    std::unique_ptr<TFWeaverFirmWare> mainWindow_;
    std::unique_ptr<TFAbout> about_;
    std::unique_ptr<TFSoftOptions> options_;
    std::unique_ptr<TFParGen> parGen_;
    std::unique_ptr<TFReceiveJ1939> receiveJ1939_;
    std::unique_ptr<TFTransmitJ1939> transmitJ1939_;
    std::unique_ptr<TFDefineRecJ1939> defineRecJ1939_;
    std::unique_ptr<TFDefineTransJ1939> defineTransJ1939_;
    // The gateway variants' frame tables and variant 7's transmit table of board type 0; none in
    // the variants without them.
    std::vector<std::unique_ptr<TableEditorWindow>> gatewayTables_;
    std::unique_ptr<TFBootCAN> bootCan_;
    std::unique_ptr<TFBootTCP> bootTcp_;
    std::unique_ptr<TFBootSer> bootSer_;
    std::unique_ptr<TFBoot> boot_;
    // The GSD file of the variants that offer one.
    std::unique_ptr<GsdExport> gsdExport_;
};

}  // namespace weaver
