#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "devsim/can_device_model.h"
#include "devsim/event_log.h"
#include "devsim/fault_injector.h"
#include "devsim/serial_peer.h"

namespace weaver::devsim {

// The USB-to-CAN adapter with the converter on its bus. It takes command lines ended by CR LF:
// the set-up lines, "BAUDRATE_CAN=" with 8 hex digits, and 40-byte frame lines
// "SEND_PACKET=" + identifier + data field + "08" + CR LF. A frame goes on the bus only once a bit
// rate is set and "ENABLE CAN RXTX" was received; each frame the device sends back is reported
// as "PR=" + identifier + " " + data field + CR LF. The adapter itself prints nothing else, and
// its state outlives the port being closed and opened again, as a powered adapter's would.
class CanAdapterModel final : public SerialPeer {
public:
    CanAdapterModel(CanDeviceModel& device, FaultInjector& faults, EventLog log);

    std::string receive(std::string_view bytes) override;
    bool portGone() const override { return false; }

    std::optional<std::uint32_t> bitRate() const { return bitRate_; }

    static constexpr std::size_t kLongestLine = 599;  // without its CR LF

private:
    std::string takeLine(const std::string& line);
    std::string sendFrame(std::string_view fields);
    std::string reportLines(std::vector<CanFrame> answer);

    CanDeviceModel& device_;
    FaultInjector& faults_;
    EventLog log_;
    std::string line_;
    bool lineTooLong_ = false;
    bool canEnabled_ = false;
    std::optional<std::uint32_t> bitRate_;
};

// The bus bit rates the adapter and the device support, in bit/s.
bool isSupportedBitRate(std::uint32_t bitRate);

}  // namespace weaver::devsim
