#pragma once

#include "common/clock.h"
#include "common/ui/prompter.h"
#include "configurator/app/file_chooser.h"
#include "configurator/update/boot_can_window.h"
#include "configurator/update/program_launcher.h"
#include "configurator/update/send_ping.h"

namespace weaver {

// Everything the configurator reaches outside itself. The program's main picks the real ones;
// tests pass stand-ins. Each must outlive the configurator built with it.
struct ConfiguratorServices {
    Prompter& prompter;
    ProgramLauncher& programLauncher;
    Pinger& pinger;
    Clock& clock;
    PortLister listPorts;
    FileChooser& fileChooser;
};

}  // namespace weaver
