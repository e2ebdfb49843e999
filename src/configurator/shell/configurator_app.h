#pragma once

#include <filesystem>
#include <memory>

#include "configurator/shell/about_box.h"
#include "configurator/shell/configurator_state.h"
#include "configurator/editors/frame_table_windows.h"
#include "configurator/editors/mapping_windows.h"
#include "configurator/shell/main_window.h"
#include "configurator/shell/new_project_dialog.h"
#include "configurator/shell/open_project_dialog.h"
#include "configurator/shell/options_window.h"
#include "configurator/editors/par_gen_window.h"
#include "common/ui/prompter.h"
#include "configurator/update/update_steps.h"

namespace weaver {

// The composition root of the configurator: builds the shared state, creates every window once
// in the program's fixed order and wires the main window's steps to them.
class ConfiguratorApp {
public:
    ConfiguratorApp(int variant, Workspace workspace, Prompter& prompter);
    // Programs and work in the one folder `appDir`.
    ConfiguratorApp(int variant, const std::filesystem::path& appDir, Prompter& prompter);
    ~ConfiguratorApp();

    ConfiguratorState& state() { return state_; }
    UpdateSteps& updateSteps() { return *updateSteps_; }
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

private:
    ConfiguratorState state_;
    Prompter& prompter_;
    std::unique_ptr<TFNew_Project> newProject_;
    std::unique_ptr<TFOpenConf> openConf_;
    // Outlives the main window; nothing of it uses the main window while being destroyed.
    std::unique_ptr<UpdateSteps> updateSteps_;
    std::unique_ptr<TFWeaverFirmWare> mainWindow_;
    std::unique_ptr<TFAbout> about_;
    std::unique_ptr<TFSoftOptions> options_;
    std::unique_ptr<TFParGen> parGen_;
    std::unique_ptr<TFReceiveJ1939> receiveJ1939_;
    std::unique_ptr<TFTransmitJ1939> transmitJ1939_;
    std::unique_ptr<TFDefineRecJ1939> defineRecJ1939_;
    std::unique_ptr<TFDefineTransJ1939> defineTransJ1939_;
};

}  // namespace weaver
