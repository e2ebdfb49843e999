#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/support/fake_clock.h"
#include "tests/support/fake_serial_link.h"
#include "tests/support/temp_dir.h"
#include "tests/usb_updater/fake_boot_loader.h"
#include "usb_updater/serial_boot_worker.h"

namespace weaver::usb::testing {

// Waits (in real time, only for the worker thread to get through its fake-time work) until the
// worker is idle; false after a generous guard so that a hang fails the test instead.
[[nodiscard]] inline bool becameIdle(const Tarm_SER& worker) {
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (worker.stato() != Tarm_SER::kIdle) {
        if (std::chrono::steady_clock::now() > guard) return false;
        std::this_thread::yield();
    }
    return true;
}

// A started worker on a fake port with a boot loader behind it.
struct WorkerFixture : ::testing::Test {
    weaver::testing::FakeSerialLink link;
    FakeBootLoader device{link};
    weaver::testing::FakeClock clock;
    weaver::testing::TempDir folder;
    Tarm_SER worker{link, clock};

    void SetUp() override {
        device.inBootLoader = true;
        worker.Com_Port = "/dev/fake-usb";
        worker.Start();
        ASSERT_EQ(worker.res_connessione(), 1);
    }
};

}  // namespace weaver::usb::testing
