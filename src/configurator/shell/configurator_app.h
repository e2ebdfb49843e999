#pragma once

#include <filesystem>
#include <memory>

#include "boot_can_window.h"
#include "boot_window.h"
#include "configurator_state.h"
#include "icmp_pinger.h"
#include "main_window.h"
#include "new_project_dialog.h"
#include "open_project_dialog.h"
#include "program_launcher.h"
#include "prompter.h"
#include "update_device.h"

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
    UpdateDevice& updateDevice() { return *updateDevice_; }
    TFBootCAN& bootCanWindow() { return *bootCan_; }
    TFBoot& bootWindow() { return *boot_; }
    BlockingProgramLauncher& programLauncher() { return programLauncher_; }

private:
    ConfiguratorState state_;
    Prompter& prompter_;
    std::unique_ptr<TFNew_Project> newProject_;
    std::unique_ptr<TFOpenConf> openConf_;
    std::unique_ptr<TFWeaverFirmWare> mainWindow_;
    BlockingProgramLauncher programLauncher_;
    IcmpPinger pinger_;
    SystemClock clock_;
    std::unique_ptr<TFBootCAN> bootCan_;
    std::unique_ptr<TFBoot> boot_;
    std::unique_ptr<UpdateDevice> updateDevice_;
};

}  // namespace weaver
