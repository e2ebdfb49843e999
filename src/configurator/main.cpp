#include <QApplication>

#include "app_dir.h"
#include "build_settings.h"
#include "configurator_app.h"
#include "prompter.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("Weaver_J1939_ModbusSlave");
    weaver::MessageBoxPrompter prompter;
    weaver::ConfiguratorApp app(weaver::build::kDeviceVariant, weaver::applicationDir(), prompter);
    app.mainWindow().show();
    return QApplication::exec();
}
