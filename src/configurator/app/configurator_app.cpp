/*
 * Builds one variant's windows from a table of factories and wires the main window's buttons to
 * them. Construction starts the shared state, makes the windows in key order, and only then hands
 * dialogs, update launchers and button actions to the main window, since those steps look windows
 * up in windows_. A step button goes through openStepWindow, which compares the step's documents
 * with those recorded for the window before running its action or showing it. The project check
 * goes the other way, from a reported problem back to the window that edits it. The callbacks
 * capture this and rely on the app outliving them.
 */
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
#include "configurator/variants/variant_settings_form.h"

namespace weaver {

ConfiguratorApp::ConfiguratorApp(const VariantRecord& record, const std::filesystem::path& appDir,
                                 const ConfiguratorServices& services)
    : ConfiguratorApp(record, Workspace::at(appDir), services) {}

ConfiguratorApp::ConfiguratorApp(const VariantRecord& record, Workspace workspace,
                                 const ConfiguratorServices& services)
    : state_(record, std::move(workspace)), services_(services) {
    state_.startUp();
    createWindows();
    // These accessors dereference the lookup without a test, so the variant's record must include
    // TFNew_Project and TFOpenConf here and the four boot windows below.
    mainWindow_->setProjectDialogs(newProjectDialog(), openProjectDialog());
    mainWindow_->setAboutAction([this] { aboutBox().exec(); });
    mainWindow_->setOptionsAction([this] { return optionsWindow().exec() == QDialog::Accepted; });
    mainWindow_->setUpdateCheck(versionCheck());
    updateDevice_ = std::make_unique<UpdateDevice>(state_, services_.prompter, *mainWindow_);
    updateDevice_->setLaunchers(bootCanWindow(), bootTcpWindow(), bootSerWindow(), bootWindow());
    bindButtons();
    addCheckProject();
    // A variant may have only some of these windows. For the others findWindow gives null,
    // dynamic_cast passes the null on, and the loop skips them while keeping the fixed order.
    for (const WindowId id : kLanguageChangeOrder) {
        if (auto* window = dynamic_cast<LanguageAware*>(findWindow(id))) {
            mainWindow_->addLanguageWindow(window);
        }
    }
}

// Windows go in the reverse order of their creation, the main window last.
ConfiguratorApp::~ConfiguratorApp() {
    // Resetting the pointer leaves the map entry in place, so a lookup during teardown yields null
    // for a window already gone. created_ and windows_ are filled together, so find cannot fail
    // here.
    while (!created_.empty()) {
        windows_.find(created_.back())->second.window.reset();
        created_.pop_back();
    }
}

template <typename Table>
ConfiguratorApp::MadeWindow ConfiguratorApp::table() {
    auto window = std::make_unique<Table>(state_, services_.prompter);
    // Read before the move below: the braces are evaluated left to right, so window is already
    // empty when the document list is built.
    const DocumentId document = window->description().document;
    return {std::move(window), {document}};
}

template <typename Window>
ConfiguratorApp::MadeWindow ConfiguratorApp::mapping() {
    auto window = std::make_unique<Window>(state_, services_.prompter);
    const MappingDescription& described = window->description();
    // opensStep compares the lists in order, so a step has to name the frame document first and
    // the mapping document second.
    std::vector<DocumentId> documents{described.frameDocument, described.mappingDocument};
    return {std::move(window), std::move(documents)};
}

StartVersionCheck ConfiguratorApp::versionCheck() {
    // The host is worked out at each check rather than when the callback is made, so it follows
    // the workspace as it is then.
    return [this](QObject& owner, std::function<void(bool)> done) {
        Check_Version(makerWebHost(state_.workspace), state_.record.versionService, owner,
                      std::move(done));
    };
}

// Returns factories only: no window exists until createWindows calls one. The documents given with
// a window must equal its step's list, or opensStep refuses the step.
std::map<WindowId, ConfiguratorApp::WindowMaker> ConfiguratorApp::windowMakers() {
    using Made = MadeWindow;
    // Capturing this reference by reference binds to the prompter itself, not to the local name,
    // so the lambdas stay valid after this function returns.
    Prompter& prompter = services_.prompter;
    return {
        {WindowId::TFWeaverFirmWare,
         [this, &prompter] { return Made{std::make_unique<TFWeaverFirmWare>(state_, prompter)}; }},
        {WindowId::TFNew_Project,
         [this, &prompter] { return Made{std::make_unique<TFNew_Project>(state_, prompter)}; }},
        {WindowId::TFOpenConf, [this] { return Made{std::make_unique<TFOpenConf>(state_)}; }},
        {WindowId::TFAbout, [this] { return Made{std::make_unique<TFAbout>(state_)}; }},
        {WindowId::TFSoftOptions,
         [this, &prompter] {
             // mainWindow_ is read when the language changes, not while the options window is
             // being made.
             return Made{std::make_unique<TFSoftOptions>(
                 state_, prompter, [this] { mainWindow_->Change_Language(); }, versionCheck())};
         }},
        {WindowId::TFParGen,
         [this, &prompter] {
             std::optional<ParGenForm> form = parGenForm(state_.record);
             // Without a form the result is empty and createWindows drops it, so parGenWindow()
             // returns null and the Prm_Gen button reports the window as not available.
             if (!form) return Made{};
             return Made{std::make_unique<TFParGen>(state_, prompter, std::move(*form)),
                         {DocumentId::ParGen}};
         }},
        {WindowId::TFReceiveJ1939, [this] { return table<TFReceiveJ1939>(); }},
        {WindowId::TFTransmitJ1939, [this] { return table<TFTransmitJ1939>(); }},
        {WindowId::TFDefineRecJ1939, [this] { return mapping<TFDefineRecJ1939>(); }},
        {WindowId::TFDefineTransJ1939, [this] { return mapping<TFDefineTransJ1939>(); }},
        {WindowId::TFBootCAN,
         [this, &prompter] {
             return Made{std::make_unique<TFBootCAN>(state_, prompter, services_.programLauncher,
                                                     services_.listPorts)};
         }},
        {WindowId::TFModbusWriteRequest, [this] { return table<TFModbusWriteRequest>(); }},
        {WindowId::TFModbusReadRequest, [this] { return table<TFModbusReadRequest>(); }},
        {WindowId::TFReceive_J1939_530, [this] { return table<TFReceive_J1939_530>(); }},
        {WindowId::TFTransmit_J1939_530, [this] { return table<TFTransmit_J1939_530>(); }},
        {WindowId::TFDefine_TPDO, [this] { return table<TFDefine_TPDO>(); }},
        {WindowId::TFDefine_RPDO, [this] { return table<TFDefine_RPDO>(); }},
        {WindowId::TFDefine_Client_SDO,
         [this, &prompter] {
             return Made{std::make_unique<TFDefine_Client_SDO>(state_, prompter),
                         {DocumentId::CanopenClientSdo}};
         }},
        {WindowId::TFDefine_NodeGuard,
         [this, &prompter] {
             // Two documents edited in one window: a step that names only CanopenNodeGuard does
             // not match and is refused.
             return Made{std::make_unique<TFDefine_NodeGuard>(state_, prompter),
                         {DocumentId::CanopenNodeGuard, DocumentId::CanopenNodeGuardFrames}};
         }},
        {WindowId::TFModbusReadReq_560, [this] { return table<TFModbusReadReq_560>(); }},
        {WindowId::TFModbusWriteReq_560, [this] { return table<TFModbusWriteReq_560>(); }},
        {WindowId::TFDefine_Server_SDO_Read,
         [this] { return mapping<TFDefine_Server_SDO_Read>(); }},
        {WindowId::TFDefine_Server_SDO_Write,
         [this] { return mapping<TFDefine_Server_SDO_Write>(); }},
        {WindowId::TFReceive_J1939_Frame_550,
         [this] { return table<TFReceive_J1939_Frame_550>(); }},
        {WindowId::TFTransmit_J1939_Frame_550,
         [this] { return table<TFTransmit_J1939_Frame_550>(); }},
        {WindowId::TFReceive_CAN_Frames, [this] { return table<TFReceive_CAN_Frames>(); }},
        {WindowId::TFTransmit_J1939_Frame_Atmel_580,
         [this] { return table<TFTransmit_J1939_Frame_Atmel_580>(); }},
        {WindowId::TFTransmit_CAN_Frames, [this] { return table<TFTransmit_CAN_Frames>(); }},
        {WindowId::TFDefineDM1_J1939, [this] { return table<TFDefineDM1_J1939>(); }},
        {WindowId::TFModbusReadRequest_DM1_J1939,
         [this] { return table<TFModbusReadRequest_DM1_J1939>(); }},
        {WindowId::TFBootTCP,
         [this, &prompter] {
             return Made{std::make_unique<TFBootTCP>(state_, prompter, services_.programLauncher,
                                                     services_.pinger, services_.clock)};
         }},
        {WindowId::TFBootSer,
         [this, &prompter] {
             return Made{std::make_unique<TFBootSer>(state_, prompter, services_.programLauncher,
                                                     services_.listPorts)};
         }},
        {WindowId::Check_Create_GSD,
         [this, &prompter] {
             // Unlike the callbacks, this dereferences mainWindow_ at once, so the main window's
             // key must sort before this one. The exporter is kept in a member because the action
             // runs long after the maker has returned.
             gsdExport_ =
                 std::make_unique<GsdExport>(state_, prompter, services_.fileChooser, *mainWindow_);
             return Made{nullptr, {DocumentId::ParGen}, [this] { gsdExport_->Check_Create_GSD(); }};
         }},
        {WindowId::Create_EDS,
         [this] {
             using enum DocumentId;
             // No window is made; the entry carries only an action. Its step must list these five
             // documents in this order to reach it.
             return Made{
                 nullptr,
                 {ParGen, CanopenTpdo, CanopenRpdo, CanopenServerSdoRead, CanopenServerSdoWrite},
                 [this] {
                     Create_EDS(state_, services_.prompter, services_.fileChooser, *mainWindow_);
                 }};
         }},
        {WindowId::TFBoot,
         [this, &prompter] {
             return Made{std::make_unique<TFBoot>(state_, prompter, services_.programLauncher,
                                                  services_.listPorts, services_.pinger,
                                                  services_.clock)};
         }},
    };
}

void ConfiguratorApp::createWindows() {
    // The map's order is the keys' order, which is the creation order.
    for (auto& [id, maker] : windowMakers()) {
        if (!usesWindow(state_.record, id)) continue;
        MadeWindow made = maker();
        if (!made.window && !made.open) continue;
        // The first window of this type becomes the main one. Moving the unique_ptr into windows_
        // below does not move the widget, so the raw pointer stays valid until the destructor
        // resets that entry.
        if (!mainWindow_) mainWindow_ = dynamic_cast<TFWeaverFirmWare*>(made.window.get());
        created_.push_back(id);
        windows_.emplace(id, std::move(made));
    }
}

// Entries that only run an action, such as Create_EDS, are named too, because created_ records
// them like windows.
std::vector<std::string> ConfiguratorApp::windowNames() const {
    std::vector<std::string> names;
    for (const WindowId id : created_) names.emplace_back(windowName(id));
    return names;
}

QWidget* ConfiguratorApp::findWindow(WindowId window) const {
    const auto found = windows_.find(window);
    // Null stands for two cases: the variant has no such entry, or the entry is an action without
    // a window.
    return found == windows_.end() ? nullptr : found->second.window.get();
}

QWidget* ConfiguratorApp::findWindow(std::string_view name) const {
    const std::optional<WindowId> window = windowNamed(name);
    return window ? findWindow(*window) : nullptr;
}

bool ConfiguratorApp::opensStep(const StepRecord& step, WindowId window) const {
    const auto found = windows_.find(window);
    // The vectors must agree in length, content and order. A window recorded without documents,
    // such as TFAbout, therefore matches only a step whose list is empty.
    return found != windows_.end() && found->second.documents == step.documents;
}

// No button silently does nothing.
void ConfiguratorApp::openStepWindow(const StepRecord& step, WindowId window) {
    if (!opensStep(step, window)) return notAvailable(window);
    // opensStep has just found this key, so the result of find needs no check.
    const MadeWindow& made = windows_.find(window)->second;
    if (made.open) {
        made.open();
    } else if (auto* dialog = dynamic_cast<QDialog*>(made.window.get())) {
        dialog->exec();
    }
}

void ConfiguratorApp::notAvailable(WindowId window) {
    services_.prompter.error(mainWindow_,
                             qt(windowNotAvailableText(state_.record, windowName(window))));
}

void ConfiguratorApp::bindButtons() {
    mainWindow_->setStepOpener(
        [this](const StepRecord& step, WindowId window) { openStepWindow(step, window); });
    // The window is looked up at each press, and null selects the message instead of the dialog.
    mainWindow_->setProjectAction(ProjectAction::Prm_Gen, [this] {
        if (TFParGen* parGen = parGenWindow()) {
            parGen->exec();
        } else {
            notAvailable(WindowId::TFParGen);
        }
    });
    mainWindow_->setProjectAction(ProjectAction::CreateBin,
                                  [this] { updateDevice_->Update_Device(0); });
    mainWindow_->setProjectAction(ProjectAction::CreateBin_USB,
                                  [this] { updateDevice_->Update_Device(1); });
}

// The main window's context menu, so that its layout stays as it is; F7 anywhere in it.
void ConfiguratorApp::addCheckProject() {
    // The main window is the action's parent and the connection's context, so both go away with
    // it.
    auto* check = new QAction("Check Project", mainWindow_);
    check->setObjectName("A_CheckProject");
    check->setShortcut(Qt::Key_F7);
    QObject::connect(check, &QAction::triggered, mainWindow_, [this] { checkProject(); });
    mainWindow_->addAction(check);
    // Under this policy Qt builds the context menu from the widget's own actions, which is why
    // adding the action above is enough to show it.
    mainWindow_->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void ConfiguratorApp::checkProject() {
    if (!state_.hasProject()) {
        services_.prompter.error(mainWindow_, "Check Project needs an open project.");
        return;
    }
    // The window is made once and reused, so refresh has to run before each showing to bring its
    // list up to date with the project.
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
    std::optional<WindowId> editor = windowNamed(problem.window);
    // Searched only when the problem names no known window. Several entries can share a document,
    // as TFParGen and both exports share ParGen; the one with the lowest key wins, and if that is
    // an action the cast below gives null and nothing opens.
    for (const auto& [window, made] : windows_) {
        if (editor) break;
        for (const DocumentId document : made.documents) {
            if (documentSchema(document).fileName == problem.document) editor = window;
        }
    }
    auto* dialog = editor ? dynamic_cast<QDialog*>(findWindow(*editor)) : nullptr;
    if (dialog == nullptr) return;
    // A problem with row 0 or no column concerns no single cell, so its window opens without a
    // cell being selected.
    if (auto* table = dynamic_cast<TableEditorWindow*>(dialog);
        table && problem.row > 0 && problem.column) {
        // After the showing has loaded the document.
        QTimer::singleShot(
            0, table,
            [table, row = problem.row - 1, column = static_cast<int>(*problem.column) + 1] {
                // Problem rows count from 1 and grid rows from 0, while grid columns lie one to
                // the right of the problem's: row 3, column 2 selects grid cell (2, 3).
                table->grid()->setCurrentCell(row, column);
                table->grid()->setFocus();
            });
    }
    // exec runs the event loop in which the zero timer queued above fires, so the timer has to be
    // set before this blocking call.
    dialog->exec();
}

}  // namespace weaver
