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

    receiveJ1939_ = std::make_unique<TFReceiveJ1939>(state_, prompter_);
    transmitJ1939_ = std::make_unique<TFTransmitJ1939>(state_, prompter_);
    defineRecJ1939_ = std::make_unique<TFDefineRecJ1939>(state_, prompter_);
    defineTransJ1939_ = std::make_unique<TFDefineTransJ1939>(state_, prompter_);
    mainWindow_->setStepAction(StepButton::Receive_J1939, [this] { receiveJ1939_->exec(); });
    mainWindow_->setStepAction(StepButton::Transmit_J1939, [this] { transmitJ1939_->exec(); });
    mainWindow_->setStepAction(StepButton::Define_Receive_J1939,
                               [this] { defineRecJ1939_->exec(); });
    mainWindow_->setStepAction(StepButton::Define_Transmit_J1939,
                               [this] { defineTransJ1939_->exec(); });
    mainWindow_->addLanguageWindow(receiveJ1939_.get());
    mainWindow_->addLanguageWindow(transmitJ1939_.get());
    mainWindow_->addLanguageWindow(defineRecJ1939_.get());
    mainWindow_->addLanguageWindow(defineTransJ1939_.get());
}

ConfiguratorApp::~ConfiguratorApp() = default;

}  // namespace weaver
