#include "configurator_app.h"

namespace weaver {

ConfiguratorApp::ConfiguratorApp(int variant, const std::filesystem::path& appDir,
                                 Prompter& prompter)
    : state_(variant, appDir), prompter_(prompter) {
    state_.startUp();
    newProject_ = std::make_unique<TFNew_Project>(state_, prompter_);
    openConf_ = std::make_unique<TFOpenConf>(state_);
    mainWindow_ = std::make_unique<TFWeaverFirmWare>(state_, prompter_, *newProject_, *openConf_);
    updateSteps_ = std::make_unique<UpdateSteps>(state_, prompter_, *mainWindow_);
    mainWindow_->addLanguageWindow(newProject_.get());
    mainWindow_->addLanguageWindow(openConf_.get());
}

ConfiguratorApp::~ConfiguratorApp() = default;

}  // namespace weaver
