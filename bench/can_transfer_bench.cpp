// Writes and reads back an image through the simulated CAN adapter and device (weaver-devsim)
// and prints the time each took next to its floor, the pauses that the boot-loader protocol
// prescribes for that transfer, and the ratio of the two.
//
//   build/bin/can_transfer_bench [--size BYTES]     (default 65536 bytes)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "can_updater/can_boot_worker.h"
#include "common/build_settings.h"
#include "common/clock.h"
#include "common/file_compare.h"
#include "common/posix_serial_link.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using weaver::can::TUSB_CAN;

// Prescribed pauses of one command, in ms: 10 ms after each data frame and 10 ms before the end
// frame. Its answer is taken as soon as it is whole, which adds no pause of its own.
double commandFloorMs(std::size_t textLength) {
    const std::size_t dataFrames = (textLength + 7) / 8;
    return static_cast<double>(dataFrames * 10 + 10);
}

// Blocks of a transfer of `size` bytes: addresses run from the start while they do not pass
// start + size, so a whole number of blocks gets one more.
std::size_t blocksFor(std::size_t size) {
    return size / TUSB_CAN::kBlockBytes + 1;
}

// The search at a given rate: six set-up lines, three preambles and the request (10 ms each),
// 1000 ms, the switch to the boot loader's rate with 100 + 3000 ms, and the is-in-boot query
// (two data frames and the end frame).
constexpr double kSearchFloorSeconds = (6 * 10 + 4 * 10 + 1000 + 100 + 3000 + 3 * 10) / 1000.0;

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool runToIdle(TUSB_CAN& worker) {
    while (worker.busy()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return !worker.fOperationFailed();
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t size = 65536;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::string(argv[i]) == "--size") size = std::strtoul(argv[i + 1], nullptr, 10);
    }

    weaver::testing::TempDir folder;
    const fs::path image = folder / "image.bin";
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + 7) & 0xFF);
    weaver::testing::writeFile(image, bytes);

    weaver::testing::ChildProcess simulator(
        weaver::testing::programFolder() / "weaver-devsim",
        {"can", "--memory", (folder / "memory.bin").string(), "--protection",
         weaver::build::kExpectedProtectionCodeText, "--bitrate", "250000"},
        {}, folder / "devsim.out", folder / "devsim.err");
    const auto port = weaver::testing::firstLineOf(folder / "devsim.out", 10);
    if (!port) {
        std::fprintf(stderr, "weaver-devsim did not start: %s\n",
                     weaver::testing::readFile(folder / "devsim.err").c_str());
        return 2;
    }

    weaver::PosixSerialLink link;
    weaver::SystemClock clock;
    TUSB_CAN worker(link, clock);
    worker.Com_Port = *port;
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
              runToIdle(worker) && !worker.fErrorLastCommand();
    const double writeSeconds = secondsSince(start);

    const fs::path readBack = folder / "image.b79";
    worker.filename = readBack.string();
    start = std::chrono::steady_clock::now();
    ok = ok && worker.read_mem_prg(0, written) == TUSB_CAN::kStarted && runToIdle(worker);
    const double readSeconds = secondsSince(start);
    const bool same = ok && weaver::readBackMatches(worker.writtenImage(), readBack);
    worker.deinit_USB();
    simulator.stop();

    std::printf("image: %zu bytes, %zu blocks of %u bytes\n", size, blocks, TUSB_CAN::kBlockBytes);
    const auto line = [](const char* what, double seconds, double floor) {
        std::printf("%-18s %8.2f s   floor %8.2f s   %5.3fx\n", what, seconds, floor,
                    seconds / floor);
    };
    line("search (index 8):", searchSeconds, kSearchFloorSeconds);
    line("write + record:", writeSeconds, writeFloor);
    line("read back:", readSeconds, readFloor);
    std::printf("read-back compare: %s\n", same ? "equal" : "DIFFERENT or failed");
    return same ? 0 : 1;
}
