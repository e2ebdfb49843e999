#pragma once

#include <filesystem>
#include <memory>

#include "configurator_state.h"
#include "main_window.h"
#include "new_project_dialog.h"
#include "open_project_dialog.h"
#include "prompter.h"
#include "update_steps.h"

namespace weaver {

// The composition root of the configurator: builds the shared state, creates every window once
// in the program's fixed order and wires the main window's steps to them.
class ConfiguratorApp {
public:
    ConfiguratorApp(int variant, const std::filesystem::path& appDir, Prompter& prompter);
    ~ConfiguratorApp();

    ConfiguratorState& state() { return state_; }
    UpdateSteps& updateSteps() { return *updateSteps_; }
    TFWeaverFirmWare& mainWindow() { return *mainWindow_; }
    TFNew_Project& newProjectDialog() { return *newProject_; }
    TFOpenConf& openProjectDialog() { return *openConf_; }

private:
    ConfiguratorState state_;
    Prompter& prompter_;
    std::unique_ptr<TFNew_Project> newProject_;
    std::unique_ptr<TFOpenConf> openConf_;
    // Outlives the main window; nothing of it uses the main window while being destroyed.
    std::unique_ptr<UpdateSteps> updateSteps_;
    std::unique_ptr<TFWeaverFirmWare> mainWindow_;
};

}  // namespace weaver
