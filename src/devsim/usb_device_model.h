#pragma once

#include <string>

#include "devsim/boot_loader.h"
#include "devsim/event_log.h"
#include "devsim/fault_injector.h"
#include "devsim/serial_peer.h"

namespace weaver::devsim {

// The converter's USB serial port. Its application listens only for "GO_TO_BOOTO" + CR; the boot
// loader takes one command line per CR and answers "O.K." + CR, 256 data digits and 2 XOR digits
// with nothing after them, or "ERROR" + CR when it refuses. Switching between application and
// boot loader restarts the device: the rest of what was received with the command is lost.
class UsbDeviceModel final : public SerialPeer {
public:
    UsbDeviceModel(BootLoader& bootLoader, FaultInjector& faults, EventLog log,
                   bool startInBootLoader);

    std::string receive(std::string_view bytes) override;
    bool portGone() const override { return faults_.gone(); }
    bool inBootLoader() const { return inBootLoader_; }

    static constexpr std::size_t kLongestLine = 324;  // the updater's line buffer, CR included

private:
    // Returns the answer and whether the device restarted.
    std::string takeLine(bool& restarted);
    std::string answerFor(const BootReply& reply) const;
    std::string treated(std::string answer);

    BootLoader& bootLoader_;
    FaultInjector& faults_;
    EventLog log_;
    bool inBootLoader_;
    std::string line_;
    bool lineTooLong_ = false;
};

}  // namespace weaver::devsim
