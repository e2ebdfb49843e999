#include <QApplication>

#include "common/build_settings.h"
#include "common/clock.h"
#include "common/program_help.h"
#include "common/system_ports.h"
#include "common/ui/prompter.h"
#include "configurator/app/configurator_app.h"
#include "configurator/shell/message_boxes.h"
#include "configurator/update/icmp_pinger.h"
#include "configurator/variants/variant_registry.h"

namespace {

const weaver::ProgramHelp kHelp{
    .name = "Weaver_J1939_ModbusSlave",
    .synopsis = "",
    .purpose =
        "The configurator: projects, communication settings, tables, compile and update.\n"
        "It takes no arguments besides Qt's own (such as -platform).",
    .arguments = "",
    .environment =
        "  WEAVER_HOME        the workspace folder (MASTER, PROJECTS, LANGUAGE, Weaver.xml);\n"
        "                     default ~/Weaver, or the program folder when HOME is unset\n"
        "  WEAVER_APP_DIR     the folder of the programs, in place of this program's own\n"
        "  WEAVER_MAKER_HOST  the host of the maker's web pages and version service\n"
        "  WEAVER_DEVSIM_DIR  where the port lists look for simulated devices\n"
        "                     (default /tmp/weaver-devsim)\n",
    .exitStatus =
        "  0  the main window was closed\n"
        "  2  the command line was refused\n",
};

}  // namespace

int main(int argc, char** argv) {
    // Answered before any window exists, so that they work without a display.
    if (const auto status = weaver::answerHelpOrVersion(kHelp, {argv + 1, argv + argc})) {
        return *status;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName("Weaver_J1939_ModbusSlave");
    // QApplication has taken its own options out; anything left is not ours.
    if (argc > 1) {
        return weaver::refuseCommandLine(kHelp, std::string("unexpected argument ") + argv[1]);
    }
    // The one place that picks the variant: everything else receives its record.
    const weaver::VariantRecord& record = weaver::variantRecord(weaver::build::kDeviceVariant);
    const weaver::ConfiguratorState* state = nullptr;  // the boxes follow its language once set
    weaver::MessageBoxPrompter prompter(weaver::messageBoxTitle(record.identity), [&state] {
        return state ? weaver::messageBoxButtons(*state) : weaver::ButtonTexts{};
    });
    // The only place that picks the real services; everything else takes them from here.
    weaver::BlockingProgramLauncher programLauncher;
    weaver::IcmpPinger pinger;
    weaver::SystemClock clock;
    weaver::DialogFileChooser fileChooser;
    weaver::ConfiguratorApp app(
        record, weaver::Workspace::ofThisProgram(),
        {prompter, programLauncher, pinger, clock, weaver::EnumPorts, fileChooser});
    state = &app.state();
    app.mainWindow().show();
    return QApplication::exec();
}
