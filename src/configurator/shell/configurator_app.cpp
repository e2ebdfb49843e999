/*
 * Starts the shared state, creates the windows around it and then hands the main window the
 * actions that open them. The windows receive references to the state and the prompter, so both
 * must outlive them; the prompter belongs to the caller. The actions are lambdas that capture this
 * and reach the windows through the members when they run, not when they are set.
 */
#include "configurator/shell/configurator_app.h"

#include "configurator/shell/maker_web.h"
#include "configurator/shell/version_check.h"

namespace weaver {

ConfiguratorApp::ConfiguratorApp(int variant, const std::filesystem::path& appDir,
                                 Prompter& prompter)
    : ConfiguratorApp(variant, Workspace::at(appDir), prompter) {}

ConfiguratorApp::ConfiguratorApp(int variant, Workspace workspace, Prompter& prompter)
    : state_(variant, std::move(workspace)), prompter_(prompter) {
    // Has to come before the windows, so that their constructors find the settings, texts and
    // project already loaded.
    state_.startUp();

    // Every window is created once, in the program's order, before the first is shown.
    newProject_ = std::make_unique<TFNew_Project>(state_, prompter_);
    openConf_ = std::make_unique<TFOpenConf>(state_);
    mainWindow_ = std::make_unique<TFWeaverFirmWare>(state_, prompter_, *newProject_, *openConf_);
    about_ = std::make_unique<TFAbout>(state_);
    // One callback serves both the options window and the main window; the owner and the
    // completion function come from whichever of them starts the check.
    const StartVersionCheck checkVersion = [this](QObject& owner, std::function<void(bool)> done) {
        Check_Version(makerWebHost(state_.workspace), state_.variant, owner, std::move(done));
    };
    options_ = std::make_unique<TFSoftOptions>(
        state_, prompter_, [this] { mainWindow_->Change_Language(); }, checkVersion);
    // Without a form for the variant parGen_ stays null, so its action is not set below and the
    // language loop passes over it.
    if (std::optional<ParGenForm> form = parGenForm(variant)) {
        parGen_ = std::make_unique<TFParGen>(state_, prompter_, std::move(*form));
    }
    receiveJ1939_ = std::make_unique<TFReceiveJ1939>(state_, prompter_);
    transmitJ1939_ = std::make_unique<TFTransmitJ1939>(state_, prompter_);
    defineRecJ1939_ = std::make_unique<TFDefineRecJ1939>(state_, prompter_);
    defineTransJ1939_ = std::make_unique<TFDefineTransJ1939>(state_, prompter_);
    updateSteps_ = std::make_unique<UpdateSteps>(state_, prompter_, *mainWindow_);

    mainWindow_->setAboutAction([this] { about_->exec(); });
    // The main window learns whether the options were accepted or cancelled.
    mainWindow_->setOptionsAction([this] { return options_->exec() == QDialog::Accepted; });
    mainWindow_->setUpdateCheck(checkVersion);
    if (parGen_) {
        mainWindow_->setProjectAction(ProjectAction::Prm_Gen, [this] { parGen_->exec(); });
    }
    mainWindow_->setStepAction(StepButton::Receive_J1939, [this] { receiveJ1939_->exec(); });
    mainWindow_->setStepAction(StepButton::Transmit_J1939, [this] { transmitJ1939_->exec(); });
    mainWindow_->setStepAction(StepButton::Define_Receive_J1939,
                               [this] { defineRecJ1939_->exec(); });
    mainWindow_->setStepAction(StepButton::Define_Transmit_J1939,
                               [this] { defineTransJ1939_->exec(); });

    // Change_Language refreshes the windows in this order after the main window; the USB
    // launcher takes its texts each time it is shown.
    for (LanguageAware* window : std::initializer_list<LanguageAware*>{
             newProject_.get(), openConf_.get(), parGen_.get(), &updateSteps_->bootCanWindow(),
             options_.get(), receiveJ1939_.get(), transmitJ1939_.get(), defineRecJ1939_.get(),
             defineTransJ1939_.get()}) {
        if (window) mainWindow_->addLanguageWindow(window);
    }
}

// Members are destroyed in reverse order of declaration: state_ comes first in the class and so
// goes last, after the windows that refer to it.
ConfiguratorApp::~ConfiguratorApp() = default;

}  // namespace weaver
