#pragma once

#include <filesystem>
#include <memory>

#include "about_box.h"
#include "configurator_state.h"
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

private:
    ConfiguratorState state_;
    Prompter& prompter_;
    std::unique_ptr<TFNew_Project> newProject_;
    std::unique_ptr<TFOpenConf> openConf_;
    std::unique_ptr<TFWeaverFirmWare> mainWindow_;
    std::unique_ptr<TFAbout> about_;
    std::unique_ptr<TFSoftOptions> options_;
    std::unique_ptr<TFParGen> parGen_;
};

}  // namespace weaver
