#include "configurator_app.h"

#include "enum_ports.h"

namespace weaver {

ConfiguratorApp::ConfiguratorApp(int variant, const std::filesystem::path& appDir,
                                 Prompter& prompter)
    : state_(variant, appDir), prompter_(prompter) {
    state_.startUp();
    newProject_ = std::make_unique<TFNew_Project>(state_, prompter_);
    openConf_ = std::make_unique<TFOpenConf>(state_);
    mainWindow_ = std::make_unique<TFWeaverFirmWare>(state_, prompter_, *newProject_, *openConf_);
    mainWindow_->addLanguageWindow(newProject_.get());
    mainWindow_->addLanguageWindow(openConf_.get());

    bootCan_ = std::make_unique<TFBootCAN>(state_, prompter_, programLauncher_, EnumPorts);
    mainWindow_->addLanguageWindow(bootCan_.get());
    boot_ =
        std::make_unique<TFBoot>(state_, prompter_, programLauncher_, EnumPorts, pinger_, clock_);
    updateDevice_ = std::make_unique<UpdateDevice>(state_, prompter_, *mainWindow_);
    updateDevice_->setLaunchers(*bootCan_, *boot_);
    mainWindow_->setProjectAction(ProjectAction::CreateBin,
                                  [this] { updateDevice_->Update_Device(0); });
    mainWindow_->setProjectAction(ProjectAction::CreateBin_USB,
                                  [this] { updateDevice_->Update_Device(1); });
}

ConfiguratorApp::~ConfiguratorApp() = default;

}  // namespace weaver
