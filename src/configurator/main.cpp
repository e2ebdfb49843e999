#include <QApplication>

#include "common/build_settings.h"
#include "configurator/shell/configurator_app.h"
#include "common/ui/prompter.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("Weaver_J1939_ModbusSlave");
    weaver::MessageBoxPrompter prompter;
    weaver::ConfiguratorApp app(weaver::build::kDeviceVariant, weaver::Workspace::ofThisProgram(), prompter);
    app.mainWindow().show();
    return QApplication::exec();
}
