#include "configurator/app/configurator_app.h"

#include <QAction>
#include <QTimer>
#include <algorithm>

#include "configurator/app/window_order.h"
#include "configurator/descriptions/eds_export.h"
#include "configurator/editors/table_grid.h"
#include "configurator/shell/maker_web.h"
#include "configurator/shell/version_check.h"
#include "configurator/update/update_command_line.h"
#include "configurator/variants/variant_registry.h"

namespace weaver {

namespace {

// Windows every variant has, whatever its steps: the launchers of "Update Device" among them,
// which the update step reaches without a step record.
constexpr std::string_view kEveryVariantsWindows[] = {
    "TFWeaverFirmWare", "TFNew_Project", "TFOpenConf", "TFAbout",   "TFSoftOptions",
    "TFParGen",         "TFBootCAN",     "TFBootTCP",  "TFBootSer", "TFBoot",
};

}  // namespace

ConfiguratorApp::ConfiguratorApp(const VariantRecord& record, const std::filesystem::path& appDir,
                                 const ConfiguratorServices& services)
    : ConfiguratorApp(record, Workspace::at(appDir), services) {}

ConfiguratorApp::ConfiguratorApp(const VariantRecord& record, Workspace workspace,
                                 const ConfiguratorServices& services)
    : state_(record, std::move(workspace)), services_(services) {
    state_.startUp();
    createWindows();
    mainWindow_->setProjectDialogs(newProjectDialog(), openProjectDialog());
    mainWindow_->setAboutAction([this] { aboutBox().exec(); });
    mainWindow_->setOptionsAction([this] { return optionsWindow().exec() == QDialog::Accepted; });
    mainWindow_->setUpdateCheck(versionCheck());
    updateDevice_ = std::make_unique<UpdateDevice>(state_, services_.prompter, *mainWindow_);
    updateDevice_->setLaunchers(bootCanWindow(), bootTcpWindow(), bootSerWindow(), bootWindow());
    bindButtons();
    addCheckProject();
    for (std::string_view name : kLanguageChangeOrder) {
        if (auto* window = dynamic_cast<LanguageAware*>(findWindow(std::string(name)))) {
            mainWindow_->addLanguageWindow(window);
        }
    }
}

// Windows go in the reverse order of their creation, the main window last.
ConfiguratorApp::~ConfiguratorApp() {
    while (!created_.empty()) {
        windows_.find(created_.back())->second.window.reset();
        created_.pop_back();
    }
}

template <typename Table>
ConfiguratorApp::MadeWindow ConfiguratorApp::table() {
    auto window = std::make_unique<Table>(state_, services_.prompter);
    const DocumentId document = window->description().document;
    return {std::move(window), {document}};
}

template <typename Window>
ConfiguratorApp::MadeWindow ConfiguratorApp::mapping() {
    auto window = std::make_unique<Window>(state_, services_.prompter);
    const MappingDescription& described = window->description();
    std::vector<DocumentId> documents{described.frameDocument, described.mappingDocument};
    return {std::move(window), std::move(documents)};
}

StartVersionCheck ConfiguratorApp::versionCheck() {
    return [this](QObject& owner, std::function<void(bool)> done) {
        Check_Version(makerWebHost(state_.workspace), state_.record.versionService, owner,
                      std::move(done));
    };
}

std::map<std::string_view, ConfiguratorApp::WindowMaker> ConfiguratorApp::windowMakers() {
    using Made = MadeWindow;
    Prompter& prompter = services_.prompter;
    return {
        {"TFWeaverFirmWare",
         [this, &prompter] { return Made{std::make_unique<TFWeaverFirmWare>(state_, prompter)}; }},
        {"TFNew_Project",
         [this, &prompter] { return Made{std::make_unique<TFNew_Project>(state_, prompter)}; }},
        {"TFOpenConf", [this] { return Made{std::make_unique<TFOpenConf>(state_)}; }},
        {"TFAbout", [this] { return Made{std::make_unique<TFAbout>(state_)}; }},
        {"TFSoftOptions",
         [this, &prompter] {
             return Made{std::make_unique<TFSoftOptions>(
                 state_, prompter, [this] { mainWindow_->Change_Language(); }, versionCheck())};
         }},
        {"TFParGen",
         [this, &prompter] {
             std::optional<ParGenForm> form = parGenForm(state_.record);
             if (!form) return Made{};
             return Made{std::make_unique<TFParGen>(state_, prompter, std::move(*form)),
                         {DocumentId::ParGen}};
         }},
        {"TFReceiveJ1939", [this] { return table<TFReceiveJ1939>(); }},
        {"TFTransmitJ1939", [this] { return table<TFTransmitJ1939>(); }},
        {"TFDefineRecJ1939", [this] { return mapping<TFDefineRecJ1939>(); }},
        {"TFDefineTransJ1939", [this] { return mapping<TFDefineTransJ1939>(); }},
        {"TFBootCAN",
         [this, &prompter] {
             return Made{std::make_unique<TFBootCAN>(state_, prompter, services_.programLauncher,
                                                     services_.listPorts)};
         }},
        {"TFModbusWriteRequest", [this] { return table<TFModbusWriteRequest>(); }},
        {"TFModbusReadRequest", [this] { return table<TFModbusReadRequest>(); }},
        {"TFReceive_J1939_530", [this] { return table<TFReceive_J1939_530>(); }},
        {"TFTransmit_J1939_530", [this] { return table<TFTransmit_J1939_530>(); }},
        {"TFDefine_TPDO", [this] { return table<TFDefine_TPDO>(); }},
        {"TFDefine_RPDO", [this] { return table<TFDefine_RPDO>(); }},
        {"TFDefine_Client_SDO",
         [this, &prompter] {
             return Made{std::make_unique<TFDefine_Client_SDO>(state_, prompter),
                         {DocumentId::CanopenClientSdo}};
         }},
        {"TFDefine_NodeGuard",
         [this, &prompter] {
             return Made{std::make_unique<TFDefine_NodeGuard>(state_, prompter),
                         {DocumentId::CanopenNodeGuard, DocumentId::CanopenNodeGuardFrames}};
         }},
        {"TFModbusReadReq_560", [this] { return table<TFModbusReadReq_560>(); }},
        {"TFModbusWriteReq_560", [this] { return table<TFModbusWriteReq_560>(); }},
        {"TFDefine_Server_SDO_Read", [this] { return mapping<TFDefine_Server_SDO_Read>(); }},
        {"TFDefine_Server_SDO_Write", [this] { return mapping<TFDefine_Server_SDO_Write>(); }},
        {"TFReceive_J1939_Frame_550", [this] { return table<TFReceive_J1939_Frame_550>(); }},
        {"TFTransmit_J1939_Frame_550", [this] { return table<TFTransmit_J1939_Frame_550>(); }},
        {"TFReceive_CAN_Frames", [this] { return table<TFReceive_CAN_Frames>(); }},
        {"TFTransmit_J1939_Frame_Atmel_580",
         [this] { return table<TFTransmit_J1939_Frame_Atmel_580>(); }},
        {"TFTransmit_CAN_Frames", [this] { return table<TFTransmit_CAN_Frames>(); }},
        {"TFDefineDM1_J1939", [this] { return table<TFDefineDM1_J1939>(); }},
        {"TFModbusReadRequest_DM1_J1939",
         [this] { return table<TFModbusReadRequest_DM1_J1939>(); }},
        {"TFBootTCP",
         [this, &prompter] {
             return Made{std::make_unique<TFBootTCP>(state_, prompter, services_.programLauncher,
                                                     services_.pinger, services_.clock)};
         }},
        {"TFBootSer",
         [this, &prompter] {
             return Made{std::make_unique<TFBootSer>(state_, prompter, services_.programLauncher,
                                                     services_.listPorts)};
         }},
        {"Check_Create_GSD",
         [this, &prompter] {
             gsdExport_ =
                 std::make_unique<GsdExport>(state_, prompter, services_.fileChooser, *mainWindow_);
             return Made{nullptr, {DocumentId::ParGen}, [this] { gsdExport_->Check_Create_GSD(); }};
         }},
        {"Create_EDS",
         [this] {
             using enum DocumentId;
             return Made{
                 nullptr,
                 {ParGen, CanopenTpdo, CanopenRpdo, CanopenServerSdoRead, CanopenServerSdoWrite},
                 [this] {
                     Create_EDS(state_, services_.prompter, services_.fileChooser, *mainWindow_);
                 }};
         }},
        {"TFBoot",
         [this, &prompter] {
             return Made{std::make_unique<TFBoot>(state_, prompter, services_.programLauncher,
                                                  services_.listPorts, services_.pinger,
                                                  services_.clock)};
         }},
    };
}

// The windows the variant's steps name, for either board type, and its launchers.
bool ConfiguratorApp::usesWindow(std::string_view name) const {
    if (std::ranges::find(kEveryVariantsWindows, name) != std::end(kEveryVariantsWindows)) {
        return true;
    }
    const VariantRecord& record = state_.record;
    for (const StepRecord& step : record.steps) {
        if (step.window == name || step.windowForBoardType1 == name) return true;
    }
    for (Launcher launcher :
         {record.update.updateDevice, record.update.updateDeviceUsb, record.update.boardType1}) {
        if (launcher != Launcher::None && launcherWindowName(launcher) == name) return true;
    }
    return false;
}

void ConfiguratorApp::createWindows() {
    const std::map<std::string_view, WindowMaker> makers = windowMakers();
    for (std::string_view name : kWindowCreationOrder) {
        const auto maker = makers.find(name);
        if (maker == makers.end() || !usesWindow(name)) continue;
        MadeWindow made = maker->second();
        if (!made.window && !made.open) continue;
        if (!mainWindow_) mainWindow_ = dynamic_cast<TFWeaverFirmWare*>(made.window.get());
        created_.emplace_back(name);
        windows_.emplace(name, std::move(made));
    }
}

QWidget* ConfiguratorApp::findWindow(const std::string& name) const {
    const auto found = windows_.find(name);
    return found == windows_.end() ? nullptr : found->second.window.get();
}

// A step opens its window only when that window edits the documents the step's record gives it;
// any other step says that its window is not part of this build, so that no button silently
// does nothing.
void ConfiguratorApp::openStepWindow(const StepRecord& step, const std::string& name) {
    const auto found = windows_.find(name);
    if (found == windows_.end() || found->second.documents != step.documents) {
        return notAvailable(name);
    }
    const MadeWindow& window = found->second;
    if (window.open) {
        window.open();
    } else if (auto* dialog = dynamic_cast<QDialog*>(window.window.get())) {
        dialog->exec();
    }
}

void ConfiguratorApp::notAvailable(const std::string& name) {
    services_.prompter.error(mainWindow_, qt(windowNotAvailableText(state_.record, name)));
}

void ConfiguratorApp::bindButtons() {
    mainWindow_->setStepOpener(
        [this](const StepRecord& step, const std::string& name) { openStepWindow(step, name); });
    mainWindow_->setProjectAction(ProjectAction::Prm_Gen, [this] {
        if (TFParGen* parGen = parGenWindow()) {
            parGen->exec();
        } else {
            notAvailable("TFParGen");
        }
    });
    mainWindow_->setProjectAction(ProjectAction::CreateBin,
                                  [this] { updateDevice_->Update_Device(0); });
    mainWindow_->setProjectAction(ProjectAction::CreateBin_USB,
                                  [this] { updateDevice_->Update_Device(1); });
}

// The main window's context menu, so that its layout stays as it is; F7 anywhere in it.
void ConfiguratorApp::addCheckProject() {
    auto* check = new QAction("Check Project", mainWindow_);
    check->setObjectName("A_CheckProject");
    check->setShortcut(Qt::Key_F7);
    QObject::connect(check, &QAction::triggered, mainWindow_, [this] { checkProject(); });
    mainWindow_->addAction(check);
    mainWindow_->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void ConfiguratorApp::checkProject() {
    if (!state_.hasProject()) {
        services_.prompter.error(mainWindow_, "Check Project needs an open project.");
        return;
    }
    if (!checkWindow_) {
        checkWindow_ = std::make_unique<TFCheckProject>(
            state_, [this](const ProjectProblem& problem) { openProblem(problem); });
    }
    checkWindow_->refresh();
    checkWindow_->exec();
}

// The problem's window, else the window that edits its document, opened modally with the
// problem's cell current.
void ConfiguratorApp::openProblem(const ProjectProblem& problem) {
    std::string name = problem.window;
    for (const auto& [window, made] : windows_) {
        if (!name.empty()) break;
        for (const DocumentId document : made.documents) {
            if (documentSchema(document).fileName == problem.document) name = window;
        }
    }
    auto* dialog = dynamic_cast<QDialog*>(findWindow(name));
    if (dialog == nullptr) return;
    if (auto* table = dynamic_cast<TableEditorWindow*>(dialog);
        table && problem.row > 0 && problem.column) {
        // After the showing has loaded the document.
        QTimer::singleShot(
            0, table,
            [table, row = problem.row - 1, column = static_cast<int>(*problem.column) + 1] {
                table->grid()->setCurrentCell(row, column);
                table->grid()->setFocus();
            });
    }
    dialog->exec();
}

}  // namespace weaver
