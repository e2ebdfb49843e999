#include <QApplication>

#include "common/app_dir.h"
#include "common/build_settings.h"
#include "common/clock.h"
#include "common/ui/prompter.h"
#include "configurator/app/configurator_app.h"
#include "configurator/update/enum_ports.h"
#include "configurator/update/icmp_pinger.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("Weaver_J1939_ModbusSlave");
    // The only place that picks the real services; everything else takes them from here.
    weaver::MessageBoxPrompter prompter;
    weaver::BlockingProgramLauncher programLauncher;
    weaver::IcmpPinger pinger;
    weaver::SystemClock clock;
    weaver::DialogFileChooser fileChooser;
    weaver::ConfiguratorApp app(
        weaver::build::kDeviceVariant, weaver::applicationDir(),
        {prompter, programLauncher, pinger, clock, weaver::EnumPorts, fileChooser});
    app.mainWindow().show();
    return QApplication::exec();
}
