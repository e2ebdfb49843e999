#include "configurator_app.h"

#include "maker_web.h"
#include "version_check.h"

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
    about_ = std::make_unique<TFAbout>(state_);
    mainWindow_->setAboutAction([this] { about_->exec(); });
    const auto checkVersion = [this] {
        return Check_Version(makerWebHost(state_.workspace), state_.variant);
    };
    options_ = std::make_unique<TFSoftOptions>(
        state_, prompter_, [this] { mainWindow_->Change_Language(); }, checkVersion);
    mainWindow_->setOptionsAction([this] { return options_->exec() == QDialog::Accepted; });
    mainWindow_->setUpdateCheck(checkVersion);
    if (std::optional<ParGenForm> form = parGenForm(variant)) {
        parGen_ = std::make_unique<TFParGen>(state_, prompter_, std::move(*form));
        mainWindow_->setProjectAction(ProjectAction::Prm_Gen, [this] { parGen_->exec(); });
        mainWindow_->addLanguageWindow(parGen_.get());
    }
    mainWindow_->addLanguageWindow(options_.get());
}

ConfiguratorApp::~ConfiguratorApp() = default;

}  // namespace weaver
