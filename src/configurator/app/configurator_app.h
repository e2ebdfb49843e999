#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "configurator/app/configurator_services.h"
#include "configurator/descriptions/gsd_export.h"
#include "configurator/editors/canopen_frame_windows.h"
#include "configurator/editors/canopen_pdo_windows.h"
#include "configurator/editors/frame_table_windows.h"
#include "configurator/editors/gateway_table_windows.h"
#include "configurator/editors/mapping_windows.h"
#include "configurator/editors/master_table_windows.h"
#include "configurator/editors/modbus_request_windows.h"
#include "configurator/editors/par_gen_window.h"
#include "configurator/shell/about_box.h"
#include "configurator/shell/check_project_window.h"
#include "configurator/shell/configurator_state.h"
#include "configurator/shell/main_window.h"
#include "configurator/shell/new_project_dialog.h"
#include "configurator/shell/open_project_dialog.h"
#include "configurator/shell/options_window.h"
#include "configurator/update/boot_can_window.h"
#include "configurator/update/boot_ser_window.h"
#include "configurator/update/boot_tcp_window.h"
#include "configurator/update/boot_window.h"
#include "configurator/update/update_device.h"

namespace weaver {

// The composition root of the configurator: builds the shared state from the services it is
// given, creates the variant's windows once in the program's fixed order and opens each by the
// name the variant's record gives it.
class ConfiguratorApp {
public:
    ConfiguratorApp(const VariantRecord& record, Workspace workspace,
                    const ConfiguratorServices& services);
    // Programs and work in the one folder `appDir`.
    ConfiguratorApp(const VariantRecord& record, const std::filesystem::path& appDir,
                    const ConfiguratorServices& services);
    ~ConfiguratorApp();

    ConfiguratorState& state() { return state_; }
    TFWeaverFirmWare& mainWindow() { return *mainWindow_; }
    TFNew_Project& newProjectDialog() { return *window<TFNew_Project>(WindowId::TFNew_Project); }
    TFOpenConf& openProjectDialog() { return *window<TFOpenConf>(WindowId::TFOpenConf); }
    TFAbout& aboutBox() { return *window<TFAbout>(WindowId::TFAbout); }
    TFSoftOptions& optionsWindow() { return *window<TFSoftOptions>(WindowId::TFSoftOptions); }
    // Null in a variant whose communication settings are not described yet.
    TFParGen* parGenWindow() { return window<TFParGen>(WindowId::TFParGen); }
    TFReceiveJ1939& receiveJ1939() { return *window<TFReceiveJ1939>(WindowId::TFReceiveJ1939); }
    TFTransmitJ1939& transmitJ1939() { return *window<TFTransmitJ1939>(WindowId::TFTransmitJ1939); }
    TFDefineRecJ1939& defineRecJ1939() {
        return *window<TFDefineRecJ1939>(WindowId::TFDefineRecJ1939);
    }
    TFDefineTransJ1939& defineTransJ1939() {
        return *window<TFDefineTransJ1939>(WindowId::TFDefineTransJ1939);
    }
    TFBootCAN& bootCanWindow() { return *window<TFBootCAN>(WindowId::TFBootCAN); }
    TFBootTCP& bootTcpWindow() { return *window<TFBootTCP>(WindowId::TFBootTCP); }
    TFBootSer& bootSerWindow() { return *window<TFBootSer>(WindowId::TFBootSer); }
    TFBoot& bootWindow() { return *window<TFBoot>(WindowId::TFBoot); }
    UpdateDevice& updateDevice() { return *updateDevice_; }

    // The names of the windows this variant created, in the order it created them.
    std::vector<std::string> windowNames() const;
    // Whether `step` opens `window` (one of its board types' windows): this build made that
    // window, and it edits the documents the step's record gives. Any other step says that its
    // window is not part of this build.
    bool opensStep(const StepRecord& step, WindowId window) const;
    // The window created for `window`, or by that object name; null when this variant has none.
    QWidget* findWindow(WindowId window) const;
    QWidget* findWindow(std::string_view name) const;

private:
    // A window as made for the variant, with the project documents it edits. A step that runs
    // an action rather than a window (a file export) gives `open` and may have no window.
    struct MadeWindow {
        std::unique_ptr<QWidget> window;
        std::vector<DocumentId> documents = {};
        std::function<void()> open = {};  // empty: the window is shown modally
    };
    using WindowMaker = std::function<MadeWindow()>;

    // How each window of the family is made; a key missing here is a window this build does not
    // have. The one place to add a window.
    std::map<WindowId, WindowMaker> windowMakers();
    template <typename Table>
    MadeWindow table();
    template <typename Window>
    MadeWindow mapping();
    StartVersionCheck versionCheck();
    void createWindows();
    void openStepWindow(const StepRecord& step, WindowId window);
    void notAvailable(WindowId window);
    void bindButtons();
    void addCheckProject();
    void checkProject();
    void openProblem(const ProjectProblem& problem);
    template <typename Window>
    Window* window(WindowId id) const {
        return dynamic_cast<Window*>(findWindow(id));
    }

    ConfiguratorState state_;
    ConfiguratorServices services_;
    // Outlives the windows; nothing of it uses the main window while being destroyed.
    std::unique_ptr<UpdateDevice> updateDevice_;
    std::map<WindowId, MadeWindow> windows_;
    std::vector<WindowId> created_;
    TFWeaverFirmWare* mainWindow_ = nullptr;
    // The GSD file of the variants that offer one: an action, not a window.
    std::unique_ptr<GsdExport> gsdExport_;
    // "Check Project", made when first asked for.
    std::unique_ptr<TFCheckProject> checkWindow_;
};

}  // namespace weaver
