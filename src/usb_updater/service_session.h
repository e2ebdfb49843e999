#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/clock.h"
#include "common/serial_link.h"
#include "usb_updater/serial_boot_worker.h"

namespace weaver::usb {

// The two areas a technician may save or compare in service mode.
enum class ServiceArea { Firmware, Configuration };

// What an operation of the service mode ended with, and the line the window shows for it.
struct ServiceReport {
    bool ok = false;
    std::string text;
};

// The USB updater's service mode without its window: one device on one port, for a device that
// a failed update left in its boot loader. It only reads the device, and sends it into and out
// of its boot loader; it never writes program memory, external memory or erases anything, since
// a device can be bricked with those.
//
// Threads: everything here runs on the window's thread and blocks it; the memory operations run
// on the worker's thread, and every wait for them calls `processMessages` at least every 10 ms,
// from where cancel() may be called.
class ServiceSession {
public:
    ServiceSession(SerialLink& link, Clock& workerClock, Clock& waitClock, PortLookup find_Com,
                   std::function<std::string()> timeStamp, std::function<void()> processMessages,
                   std::uint32_t expectedProtectionCode);
    ~ServiceSession();

    // Opens `port`, closing the one open before; a port already open stays as it is.
    ServiceReport open(const std::string& port);
    bool isOpen() const;
    // Sends the device into its boot loader, reopens the port when it is back, and asks the boot
    // loader for the protection code to show that it answers.
    ServiceReport enterBootLoader();
    ServiceReport readProtection();
    // Saves the whole `area` into `file`. The blocks go to a file beside it that replaces `file`
    // only when complete, so a cancel or a failure leaves what was there.
    ServiceReport saveArea(ServiceArea area, const std::filesystem::path& file);
    // Reads back as many bytes of `area` as `file` has and compares them with it.
    ServiceReport compare(ServiceArea area, const std::filesystem::path& file);
    ServiceReport leaveBootLoader();

    // The running save or compare: its percentage, and a request to end it after the block on
    // the line.
    int progress() const;
    void cancel();

private:
    ServiceReport notOpen() const;
    // Reads `size` bytes of `area`, whole blocks, into `file`; the report of a failure or a
    // cancel, nothing when every block came.
    std::optional<ServiceReport> readInto(ServiceArea area, const std::filesystem::path& target,
                                          const std::filesystem::path& shownFile, int size);
    void waitUntilIdle();

    SerialLink& link_;
    Clock& workerClock_;
    Clock& waitClock_;
    PortLookup find_Com_;
    std::function<std::string()> timeStamp_;
    std::function<void()> processMessages_;
    std::uint32_t expectedProtectionCode_;
    std::unique_ptr<Tarm_SER> worker_;
    bool cancelled_ = false;
};

}  // namespace weaver::usb
