// Writes a 64 KiB image into the simulated device over its pseudo-terminal with the USB
// updater's worker, reads it back, and prints the time beside the target. The block loops have
// no prescribed pauses (their floor is 0 s): each answer is taken as soon as it is whole.
// Run it from the build: build/bin/usb_transfer_bench
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "common/clock.h"
#include "common/file_compare.h"
#include "common/posix_serial_link.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"
#include "usb_updater/serial_boot_worker.h"

namespace {

using namespace weaver;
using namespace weaver::usb;
using Seconds = std::chrono::duration<double>;

constexpr std::size_t kImageSize = 64 * 1024;
constexpr double kTargetSeconds = 2.5;
// Bytes on the line per block: a write line and "O.K.\r"; a read line and its 258-digit answer.
constexpr double kWriteBlockBytes = 273 + 5;
constexpr double kReadBlockBytes = 15 + 258;
constexpr double kLineBitsPerSecond = 115200.0 / 10;  // 8N1: ten bits a byte

bool waitUntilIdle(const Tarm_SER& worker) {
    while (worker.stato() != Tarm_SER::kIdle)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return !worker.LastOperationFailed();
}

}  // namespace

int main() {
    testing::TempDir folder;
    std::string image(kImageSize, '\0');
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<char>((i * 31 + i / 509) & 0xFF);
    testing::writeFile(folder / "image.bin", image);

    testing::ChildProcess simulator(
        testing::programFolder() / "weaver-devsim",
        {"usb", "--in-boot", "--memory", (folder / "memory.bin").string()}, {},
        folder / "devsim.out", folder / "devsim.err");
    const auto port = testing::firstLineOf(folder / "devsim.out", 10);
    if (!port) {
        std::fprintf(stderr, "weaver-devsim did not start: %s\n",
                     testing::readFile(folder / "devsim.err").c_str());
        return 1;
    }

    PosixSerialLink link;
    SystemClock clock;
    Tarm_SER worker(link, clock);
    worker.Com_Port = *port;
    worker.Start();
    if (worker.res_connessione() != 1) {
        std::fprintf(stderr, "cannot open %s: %s\n", port->c_str(), link.lastError().c_str());
        return 1;
    }

    worker.filename = (folder / "image.bin").string();
    int size = 0;
    const auto writeStart = std::chrono::steady_clock::now();
    if (worker.write_mem_prg(0, size) != Tarm_SER::kStarted || !waitUntilIdle(worker)) {
        std::fprintf(stderr, "the write failed\n");
        return 1;
    }
    const Seconds writeTime = std::chrono::steady_clock::now() - writeStart;
    const int blocks = worker.nciclo();

    worker.filename = (folder / "image.b79").string();
    const auto readStart = std::chrono::steady_clock::now();
    if (worker.read_mem_prg(0, size) != Tarm_SER::kStarted || !waitUntilIdle(worker)) {
        std::fprintf(stderr, "the read failed\n");
        return 1;
    }
    const Seconds readTime = std::chrono::steady_clock::now() - readStart;
    const bool same = readBackMatches(worker.WrittenImage(), folder / "image.b79");

    const double total = writeTime.count() + readTime.count();
    std::printf("%zu-byte image, %d blocks of 128 bytes, through weaver-devsim on %s\n", kImageSize,
                blocks, port->c_str());
    std::printf("write:             %6.2f s   %5.2f ms a block\n", writeTime.count(),
                1000 * writeTime.count() / blocks);
    std::printf("read back:         %6.2f s   %5.2f ms a block\n", readTime.count(),
                1000 * readTime.count() / blocks);
    std::printf(
        "write + read back: %6.2f s   prescribed pauses 0.00 s; target %.2f s, %.2fx of it\n",
        total, kTargetSeconds, total / kTargetSeconds);
    std::printf(
        "on a real 115200 bit/s line the bytes alone take %5.2f s to write, %5.2f s to read\n",
        blocks * kWriteBlockBytes / kLineBitsPerSecond,
        blocks * kReadBlockBytes / kLineBitsPerSecond);
    std::printf("read-back %s\n", same ? "equal" : "DIFFERENT");
    return same ? 0 : 1;
}
