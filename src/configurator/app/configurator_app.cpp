#include "configurator/app/configurator_app.h"

#include "configurator/shell/maker_web.h"
#include "configurator/shell/version_check.h"
#include "configurator/variants/variant_registry.h"

namespace weaver {

namespace {

// A table or mapping window under its own name, with the documents its description gives.
std::pair<std::string, WindowAction> windowAction(const TableDescription& table,
                                                  std::function<void()> open) {
    return {table.windowName, {{table.document}, std::move(open)}};
}

std::pair<std::string, WindowAction> windowAction(const MappingDescription& mapping,
                                                  std::function<void()> open) {
    return {mapping.windowName,
            {{mapping.frameDocument, mapping.mappingDocument}, std::move(open)}};
}

}  // namespace

ConfiguratorApp::ConfiguratorApp(int variant, const std::filesystem::path& appDir,
                                 const ConfiguratorServices& services)
    : ConfiguratorApp(variant, Workspace::at(appDir), services) {}

ConfiguratorApp::ConfiguratorApp(int variant, Workspace workspace,
                                 const ConfiguratorServices& services)
    : state_(variant, std::move(workspace)), services_(services) {
    state_.startUp();
    Prompter& prompter = services_.prompter;

    // Every window is created once, in the program's order, before the first is shown.
    newProject_ = std::make_unique<TFNew_Project>(state_, prompter);
    openConf_ = std::make_unique<TFOpenConf>(state_);
    mainWindow_ = std::make_unique<TFWeaverFirmWare>(state_, prompter, *newProject_, *openConf_);
    about_ = std::make_unique<TFAbout>(state_);
    const StartVersionCheck checkVersion = [this](QObject& owner, std::function<void(bool)> done) {
        Check_Version(makerWebHost(state_.workspace), state_.variant, owner, std::move(done));
    };
    options_ = std::make_unique<TFSoftOptions>(
        state_, prompter, [this] { mainWindow_->Change_Language(); }, checkVersion);
    if (std::optional<ParGenForm> form = parGenForm(variant)) {
        parGen_ = std::make_unique<TFParGen>(state_, prompter, std::move(*form));
    }
    receiveJ1939_ = std::make_unique<TFReceiveJ1939>(state_, prompter);
    transmitJ1939_ = std::make_unique<TFTransmitJ1939>(state_, prompter);
    defineRecJ1939_ = std::make_unique<TFDefineRecJ1939>(state_, prompter);
    defineTransJ1939_ = std::make_unique<TFDefineTransJ1939>(state_, prompter);
    if (hasGatewayFrameTables(variant)) {
        gatewayTables_.push_back(std::make_unique<TFReceive_J1939_Frame_550>(state_, prompter));
        gatewayTables_.push_back(std::make_unique<TFTransmit_J1939_Frame_550>(state_, prompter));
    }
    if (variant == 7) {
        gatewayTables_.push_back(
            std::make_unique<TFTransmit_J1939_Frame_Atmel_580>(state_, prompter));
    }
    if (hasMasterFrameTables(variant)) {
        gatewayTables_.push_back(std::make_unique<TFReceive_J1939_530>(state_, prompter));
        gatewayTables_.push_back(std::make_unique<TFTransmit_J1939_530>(state_, prompter));
    }
    if (hasSerialRequestTables(variant)) {
        gatewayTables_.push_back(std::make_unique<TFModbusWriteReq_560>(state_, prompter));
        gatewayTables_.push_back(std::make_unique<TFModbusReadReq_560>(state_, prompter));
    }
    if (hasTcpMasterTables(variant)) {
        gatewayTables_.push_back(std::make_unique<TFModbusWriteRequest>(state_, prompter));
        gatewayTables_.push_back(std::make_unique<TFModbusReadRequest>(state_, prompter));
        gatewayTables_.push_back(std::make_unique<TFDefineDM1_J1939>(state_, prompter));
        gatewayTables_.push_back(std::make_unique<TFModbusReadRequest_DM1_J1939>(state_, prompter));
    }
    if (hasCanFrameTables(variant)) {
        gatewayTables_.push_back(std::make_unique<TFReceive_CAN_Frames>(state_, prompter));
        gatewayTables_.push_back(std::make_unique<TFTransmit_CAN_Frames>(state_, prompter));
    }
    bootCan_ = std::make_unique<TFBootCAN>(state_, prompter, services_.programLauncher,
                                           services_.listPorts);
    bootTcp_ = std::make_unique<TFBootTCP>(state_, prompter, services_.programLauncher,
                                           services_.pinger, services_.clock);
    bootSer_ = std::make_unique<TFBootSer>(state_, prompter, services_.programLauncher,
                                           services_.listPorts);
    boot_ = std::make_unique<TFBoot>(state_, prompter, services_.programLauncher,
                                     services_.listPorts, services_.pinger, services_.clock);
    updateDevice_ = std::make_unique<UpdateDevice>(state_, prompter, *mainWindow_);
    updateDevice_->setLaunchers(*bootCan_, *bootTcp_, *bootSer_, *boot_);
    if (offersGsdFile(variant)) {
        gsdExport_ =
            std::make_unique<GsdExport>(state_, prompter, services_.fileChooser, *mainWindow_);
    }

    mainWindow_->setAboutAction([this] { about_->exec(); });
    mainWindow_->setOptionsAction([this] { return options_->exec() == QDialog::Accepted; });
    mainWindow_->setUpdateCheck(checkVersion);
    bindSteps();

    // Change_Language refreshes the windows in this order after the main window; the USB
    // launcher takes its texts each time it is shown, the serial launcher only at its creation.
    for (LanguageAware* window : std::initializer_list<LanguageAware*>{
             newProject_.get(), openConf_.get(), parGen_.get(), bootCan_.get(), bootTcp_.get(),
             options_.get(), receiveJ1939_.get(), transmitJ1939_.get(), defineRecJ1939_.get(),
             defineTransJ1939_.get()}) {
        if (window) mainWindow_->addLanguageWindow(window);
    }
    for (const auto& table : gatewayTables_) mainWindow_->addLanguageWindow(table.get());
}

ConfiguratorApp::~ConfiguratorApp() = default;

std::map<std::string, WindowAction> ConfiguratorApp::windowActions() {
    std::map<std::string, WindowAction> actions{
        windowAction(receiveJ1939_->description(), [this] { receiveJ1939_->exec(); }),
        windowAction(transmitJ1939Table(), [this] { transmitJ1939_->exec(); }),
        windowAction(defineRecJ1939_->description(), [this] { defineRecJ1939_->exec(); }),
        windowAction(defineTransJ1939_->description(), [this] { defineTransJ1939_->exec(); }),
    };
    for (const auto& table : gatewayTables_) {
        actions.insert(
            windowAction(table->description(), [window = table.get()] { window->exec(); }));
    }
    if (gsdExport_) {
        actions.insert({"Check_Create_GSD",
                        {{DocumentId::ParGen}, [this] { gsdExport_->Check_Create_GSD(); }}});
    }
    return actions;
}

// A step opens the window its record names only when that window edits the documents the record
// gives it; any other step says that its window is not part of this build, so that no button
// silently does nothing. Steps that depend on the project's board type wait for the board-type
// choice, which is not part of this build either.
void ConfiguratorApp::bindSteps() {
    const VariantRecord& record = variantRecord(state_.variant);
    const auto notAvailable = [this](const std::string& window) {
        return [this, window] {
            services_.prompter.error(mainWindow_.get(),
                                     qt(windowNotAvailableText(state_.variant, window)));
        };
    };
    const std::map<std::string, WindowAction> windows = windowActions();
    for (const StepRecord& step : record.steps) {
        const auto window = windows.find(step.window);
        const bool bound = window != windows.end() && window->second.documents == step.documents &&
                           step.windowForBoardType1.empty();
        mainWindow_->setStepAction(step.button,
                                   bound ? window->second.open : notAvailable(step.window));
    }
    mainWindow_->setProjectAction(
        ProjectAction::Prm_Gen,
        parGen_ ? std::function<void()>([this] { parGen_->exec(); }) : notAvailable("TFParGen"));
    mainWindow_->setProjectAction(ProjectAction::CreateBin,
                                  [this] { updateDevice_->Update_Device(0); });
    mainWindow_->setProjectAction(ProjectAction::CreateBin_USB,
                                  [this] { updateDevice_->Update_Device(1); });
}

}  // namespace weaver
