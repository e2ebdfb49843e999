#pragma once

#include <filesystem>
#include <memory>

#include "about_box.h"
#include "configurator_state.h"
#include "frame_table_windows.h"
#include "mapping_windows.h"
#include "main_window.h"
#include "new_project_dialog.h"
#include "open_project_dialog.h"
#include "options_window.h"
#include "par_gen_window.h"
#include "prompter.h"

namespace weaver {

// The composition root of the configurator: builds the shared state, creates every window once
// in the program's fixed order and wires the main window's steps to them.
class ConfiguratorApp {
public:
    ConfiguratorApp(int variant, const std::filesystem::path& appDir, Prompter& prompter);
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

private:
    ConfiguratorState state_;
    Prompter& prompter_;
    std::unique_ptr<TFNew_Project> newProject_;
    std::unique_ptr<TFOpenConf> openConf_;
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
