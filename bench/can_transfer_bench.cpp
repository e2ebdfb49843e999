// Writes and reads back an image through the simulated CAN adapter and device (weaver-devsim)
// and prints the time each took next to the protocol's own floor: the pauses and polls that the
// boot-loader protocol prescribes for that transfer, with a device that answers at once.
//
//   can_transfer_bench [--size BYTES] [--devsim PATH]     (default 65536 bytes; devsim beside us)
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "app_dir.h"
#include "clock.h"
#include "file_compare.h"
#include "posix_serial_link.h"
#include "tusb_can.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using weaver::can::TUSB_CAN;

// Prescribed time of one command with a device that answers at once, in ms: one 10 ms pause per
// data frame, 10 ms before the end frame, then the quiet collection's polling (the poll that
// takes the answer and two empty polls, 10 ms each).
double commandFloorMs(std::size_t textLength) {
    const std::size_t dataFrames = (textLength + 7) / 8;
    return static_cast<double>(dataFrames * 10 + 10 + 3 * 10);
}

// Blocks of a transfer of `size` bytes: addresses run from the start while they do not pass
// start + size, so a whole number of blocks gets one more.
std::size_t blocksFor(std::size_t size) {
    return size / TUSB_CAN::kBlockBytes + 1;
}

struct Simulator {
    pid_t pid = -1;
    std::string port;
};

Simulator startSimulator(const fs::path& program, const fs::path& folder) {
    Simulator simulator;
    const std::string log = (folder / "devsim.log").string();
    const std::string memory = (folder / "memory.bin").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string programText = program.string();
    const char* arguments[] = {programText.c_str(), "can",          "--memory",
                               memory.c_str(),      "--protection", "0x00040510",
                               "--bitrate",         "250000",       nullptr};
    if (posix_spawn(&simulator.pid, programText.c_str(), &actions, nullptr,
                    const_cast<char**>(arguments), environ) != 0) {
        simulator.pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    for (int attempt = 0; attempt < 500 && simulator.pid > 0; ++attempt) {
        std::ifstream in(log);
        if (std::getline(in, simulator.port) && !in.eof()) break;
        simulator.port.clear();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return simulator;
}

void stopSimulator(const Simulator& simulator) {
    if (simulator.pid <= 0) return;
    kill(simulator.pid, SIGTERM);
    waitpid(simulator.pid, nullptr, 0);
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool runToIdle(TUSB_CAN& worker) {
    while (worker.busy()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return !worker.fOperationFailed;
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t size = 65536;
    fs::path devsim = weaver::programPath(weaver::applicationDir(), "weaver-devsim");
    if (const char* binaries = std::getenv("WEAVER_BIN_DIR")) {
        devsim = weaver::programPath(binaries, "weaver-devsim");
    }
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--size")
            size = std::strtoul(argv[i + 1], nullptr, 10);
        else if (option == "--devsim")
            devsim = argv[i + 1];
    }

    const fs::path folder = fs::temp_directory_path() / ("can-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path image = folder / "image.bin";
    {
        std::ofstream out(image, std::ios::binary);
        for (std::size_t i = 0; i < size; ++i) out.put(static_cast<char>((i * 131 + 7) & 0xFF));
    }

    const Simulator simulator = startSimulator(devsim, folder);
    if (simulator.port.empty()) {
        std::fprintf(stderr, "cannot start %s\n", devsim.string().c_str());
        stopSimulator(simulator);
        fs::remove_all(folder);
        return 2;
    }

    weaver::PosixSerialLink link;
    weaver::SystemClock clock;
    int status = 0;
    {
        TUSB_CAN worker(link, clock);
        worker.Com_Port = simulator.port;
        worker.Start();
        while (worker.res_connessione.load() < 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));

        auto start = std::chrono::steady_clock::now();
        const int found = worker.Search_Slave(8);
        const double searchSeconds = secondsSince(start);

        const std::size_t blocks = blocksFor(size);
        const double writeFloor = blocks * commandFloorMs(16 + 2 * TUSB_CAN::kBlockBytes) / 1000 +
                                  commandFloorMs(16 + 2 * 12) / 1000;  // + the firmware record
        const double readFloor = blocks * commandFloorMs(14) / 1000;

        worker.filename = image.string();
        int written = 0;
        start = std::chrono::steady_clock::now();
        bool ok = found == 8 && worker.write_mem_prg(0, written) == TUSB_CAN::kStarted &&
                  runToIdle(worker) && worker.Write_Internal_Data(12, 0, 2) == TUSB_CAN::kStarted &&
                  runToIdle(worker) && !worker.fErrorLastCommand;
        const double writeSeconds = secondsSince(start);

        const fs::path readBack = folder / "image.b79";
        worker.filename = readBack.string();
        start = std::chrono::steady_clock::now();
        ok = ok && worker.read_mem_prg(0, written) == TUSB_CAN::kStarted && runToIdle(worker);
        const double readSeconds = secondsSince(start);
        const bool same = ok && weaver::readBackMatches(image, readBack);

        std::printf("image: %zu bytes, %zu blocks of %u bytes\n", size, blocks,
                    TUSB_CAN::kBlockBytes);
        std::printf("search (index 8):      %8.2f s   floor %8.2f s\n", searchSeconds, 4.23);
        std::printf("write + record:        %8.2f s   floor %8.2f s\n", writeSeconds, writeFloor);
        std::printf("read back:             %8.2f s   floor %8.2f s\n", readSeconds, readFloor);
        std::printf("read-back compare:     %s\n", same ? "equal" : "DIFFERENT or failed");
        status = same ? 0 : 1;
        worker.deinit_USB();
    }
    stopSimulator(simulator);
    fs::remove_all(folder);
    return status;
}
