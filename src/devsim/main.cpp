/*
 * Runs the simulated device as a program: it reads the command line, builds the memories, the boot
 * loader and the model for the chosen port, then serves that model on a pseudo-terminal until a
 * stop signal comes. Standard output is the event log as well as the place where the terminal's
 * path is announced. The models keep working on objects that run() owns, so the order in which
 * those are declared there matters. Failures during set-up travel as exceptions to main, which
 * turns them into an exit status.
 */
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/program_help.h"
#include "devsim/boot_loader.h"
#include "devsim/can_adapter_model.h"
#include "devsim/can_device_model.h"
#include "devsim/device_memory.h"
#include "devsim/devsim_options.h"
#include "devsim/event_log.h"
#include "devsim/fault_injector.h"
#include "devsim/hex_digits.h"
#include "devsim/pseudo_terminal.h"
#include "devsim/usb_device_model.h"

namespace {

using namespace weaver::devsim;

const weaver::ProgramHelp kHelp{
    .name = "weaver-devsim",
    .synopsis = "usb|can [options]",
    .purpose =
        "A simulated converter on a pseudo-terminal. The first line printed is the\n"
        "pseudo-terminal's path; then one line per command. Runs until SIGTERM or SIGINT.",
    .arguments =
        "  usb                  the converter's USB serial port (application and serial boot "
        "loader)\n"
        "  can                  a USB-to-CAN adapter with the converter on its bus\n"
        "  --memory FILE        device memory, 512 KiB, file offset = device address (0xFF when "
        "new)\n"
        "  --protection HEX     protection code stored at 0x078000 at start (e.g. 0x00040510)\n"
        "  --link PATH          also make PATH a symbolic link to the pseudo-terminal\n"
        "  --bitrate N          (can) bit rate of the device's application (default 250000)\n"
        "  --in-boot            start in the boot loader instead of the application\n"
        "  --drop-every K       leave every K-th answer unsent\n"
        "  --corrupt-every K    damage every K-th answer\n"
        "  --noise              garbage bytes before each answer\n"
        "  --silent             answer nothing\n"
        "  --vanish-after N     the device disappears after N commands\n"
        "  --stuck-byte HEX     this program memory byte keeps its value whatever is written\n",
    .environment = "",
    .exitStatus =
        "  0  stopped by SIGTERM or SIGINT\n"
        "  1  the device could not run (memory file, terminal)\n"
        "  2  the command line was refused\n",
};

// The line is escaped before the line end is added, or the line end would be escaped too. Flushing
// lets a program reading through a pipe see the path and the events at once.
void printLine(const std::string& line) {
    std::fputs((printable(line) + "\n").c_str(), stdout);
    std::fflush(stdout);
}

// The link is a stable name for a terminal path that changes from run to run; an old link left
// by a killed run is replaced, anything else at that path is left alone.
void makeLink(const std::filesystem::path& link, const std::string& target) {
    namespace fs = std::filesystem;
    if (link.has_parent_path()) fs::create_directories(link.parent_path());
    // symlink_status looks at the link itself, so a link whose terminal no longer exists is found
    // and replaced as well. With an ordinary file at that path create_symlink throws, and the run
    // ends with status 1.
    if (fs::is_symlink(fs::symlink_status(link))) fs::remove(link);
    fs::create_symlink(target, link);
}

// Only our own link goes: another simulator may have taken the name over meanwhile.
void removeLink(const std::optional<std::filesystem::path>& link, const std::string& target) {
    std::error_code ignored;
    // When nothing can be read there, read_symlink returns an empty path, which does not match the
    // target. Calling this for a link that is already gone is therefore harmless.
    if (link && std::filesystem::read_symlink(*link, ignored) == target)
        std::filesystem::remove(*link, ignored);
}

int run(const DevsimOptions& options) {
    // Comes before the rest of the set-up: a stop signal that arrives meanwhile stays pending
    // until serve() waits, so the link is still removed on the way out.
    holdStopSignals();
    std::signal(SIGPIPE, SIG_IGN);  // a reader of the log that goes away must not end the device
    std::unique_ptr<DeviceMemory> program =
        options.memoryFile ? std::make_unique<DeviceMemory>(kProgramMemorySize, *options.memoryFile)
                           : std::make_unique<DeviceMemory>(kProgramMemorySize);
    // Only program memory can be backed by a file; this one starts anew with each run.
    DeviceMemory external(kExternalMemorySize);
    // Done before the terminal exists, so a refused code ends the run without a path ever being
    // printed.
    if (options.protectionCode && !storeProtectionCode(*program, *options.protectionCode)) {
        throw std::runtime_error("the protection code cannot be stored in the memory file");
    }

    // For can, the device and the adapter share this one injector, and with it the counts and the
    // vanished state.
    FaultInjector faults(options.faults, printLine);
    const bool usb = options.port == SimulatedPort::Usb;
    BootLoader bootLoader(usb ? BootLink::Usb : BootLink::Can, *program, external,
                          options.faults.stuckByte);
    // The adapter is built on the CAN device, so peer is declared last and destroyed first.
    std::unique_ptr<SerialPeer> peer;
    std::unique_ptr<CanDeviceModel> canDevice;
    if (usb) {
        peer = std::make_unique<UsbDeviceModel>(bootLoader, faults, printLine,
                                                options.startInBootLoader);
    } else {
        canDevice = std::make_unique<CanDeviceModel>(
            bootLoader, faults, printLine, options.applicationBitRate, options.startInBootLoader);
        peer = std::make_unique<CanAdapterModel>(*canDevice, faults, printLine);
    }

    PseudoTerminal terminal;
    // The link is in place before the path is printed, so whoever waits for that first line can
    // use either name.
    if (options.link) makeLink(*options.link, terminal.path());
    printLine(terminal.path());
    const int status = serve(
        *peer, terminal,
        [&] {
            // The link goes as soon as the port does, while the process itself keeps waiting for a
            // signal.
            removeLink(options.link, terminal.path());
            printLine("the port " + terminal.path() + " is gone");
        },
        printLine);
    // Covers the ordinary stop. The terminal remembers its path after closing, so the comparison
    // also holds after a vanished port.
    removeLink(options.link, terminal.path());
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (const auto status = weaver::answerHelpOrVersion(kHelp, arguments)) return *status;
    const ParsedOptions parsed = parseDevsimOptions(arguments);
    if (parsed.helpWanted) {
        std::fputs(weaver::helpText(kHelp).c_str(), stdout);
        return 0;
    }
    // Help has been dealt with above, so missing options mean that the error text is set.
    if (!parsed.options) return weaver::refuseCommandLine(kHelp, parsed.error);
    try {
        return run(*parsed.options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "weaver-devsim: %s\n", error.what());
        return 1;
    }
}
