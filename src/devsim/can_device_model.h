#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "devsim/boot_loader.h"
#include "devsim/can_frame.h"
#include "devsim/event_log.h"
#include "devsim/fault_injector.h"

namespace weaver::devsim {

inline constexpr std::uint32_t kBootServiceId = 0x220559FF;
inline constexpr std::uint32_t kFirstCommandFrameId = 0x22055000;  // + 8k for the k-th data frame
inline constexpr std::uint32_t kCommandEndFrameId = 0x220559FE;
inline constexpr std::uint32_t kBootLoaderBitRate = 1000000;

// The converter on the CAN bus. Its application, at its own bit rate, reacts only to the
// enter-boot request (BootServiceId with the fixed payload). The boot loader, always at
// 1,000,000 bit/s, collects a command text from data frames 0x22055000 + 8k (k = 0, 1, ... in
// order, eight characters each) and runs it when the end frame 0x220559FE states its length as
// three decimal digits and five "0". Every answer frame carries BootServiceId: two frames for the
// is-in-boot query, N/4 frames of 8 hex characters for a read of N bytes, one "O.K." frame for a
// write, one "ERROR" frame for a refusal, none for the go-to-application command.
class CanDeviceModel {
public:
    CanDeviceModel(BootLoader& bootLoader, FaultInjector& faults, EventLog log,
                   std::uint32_t applicationBitRate, bool startInBootLoader);

    // A frame on the bus at `busBitRate`; returns the frames the device sends in answer, at the
    // same bit rate (the device hears only frames at its own rate).
    std::vector<CanFrame> receive(const CanFrame& frame, std::uint32_t busBitRate);

    bool inBootLoader() const { return inBootLoader_; }
    std::uint32_t bitRate() const {
        return inBootLoader_ ? kBootLoaderBitRate : applicationBitRate_;
    }

    static const std::array<std::uint8_t, 8> kEnterBootPayload;
    static constexpr std::size_t kLongestCommandText = 321;

private:
    void takeInApplication(const CanFrame& frame);
    std::vector<CanFrame> takeInBootLoader(const CanFrame& frame);
    std::vector<CanFrame> runCommandText(const CanFrame& endFrame);
    std::vector<CanFrame> refuse(const std::string& reason);

    BootLoader& bootLoader_;
    FaultInjector& faults_;
    EventLog log_;
    std::uint32_t applicationBitRate_;
    bool inBootLoader_;
    // The command text being collected; nextFrame_ = 0 when none is.
    std::string text_;
    std::uint32_t nextFrame_ = 0;
    std::string broken_;  // why the text being collected cannot be run
};

}  // namespace weaver::devsim
