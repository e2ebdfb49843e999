/*
 * Builds an updater's help by setting its own parts around the shared text: the four words and two
 * files, the environment variables and the exit statuses.
 */
#include "common/updater_help.h"

namespace weaver {

// The parts are joined as they are. leadingArguments and failedMeaning must end with a line feed,
// or the "FW" line and the status 2 line would run on from them. leadingSynopsis needs no trailing
// space: "PORT" gives "PORT FW|NO FR|NO ...". otherForms gets its line feed here, and only when it
// is not empty, so the synopsis does not end in a blank line.
ProgramHelp updaterHelp(const UpdaterHelpParts& parts) {
    return {
        .name = parts.name,
        .synopsis = parts.leadingSynopsis + " FW|NO FR|NO PW|NO PR|NO FIRMWARE IMAGE" +
                    (parts.otherForms.empty() ? "" : "\n" + parts.otherForms),
        .purpose = parts.purpose,
        .arguments = parts.leadingArguments +
                     "  FW        write the firmware; any other word means no\n"
                     "  FR        read the firmware back and compare (only with FW)\n"
                     "  PW        write the project image; any other word means no\n"
                     "  PR        read the project image back and compare (only with PW)\n"
                     "  FIRMWARE  the firmware file\n"
                     "  IMAGE     the project image file\n" +
                     parts.options,
        .environment =
            "  WEAVER_UPDATER_EXIT_WHEN_DONE=1  quit when the automatic sequence has ended\n"
            "  WEAVER_DEVSIM_DIR                 where the port list looks for simulated\n"
            "                                    devices (default /tmp/weaver-devsim)\n" +
            parts.environment,
        .exitStatus =
            "  0  the window was closed, or every requested operation ended OK\n"
            "  1  " +
            parts.failedMeaning + "  2  the command line was refused; no port was opened\n",
    };
}

}  // namespace weaver
