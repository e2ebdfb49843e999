#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "devsim/event_log.h"

namespace weaver::devsim {

// Faults asked for on the command line. Counts are 1-based and 0 means "never".
struct FaultOptions {
    unsigned dropEvery = 0;     // leave every K-th answer unsent
    unsigned corruptEvery = 0;  // damage every K-th answer
    bool noise = false;         // garbage bytes before each answer
    bool silent = false;        // leave every answer unsent
    unsigned vanishAfter = 0;   // the device is gone once it has taken N commands
    // A program memory byte that keeps its value whatever is written (a worn flash cell).
    std::optional<std::uint32_t> stuckByte{};
};

// Decides, answer by answer and command by command, which fault applies, and logs each one.
// Commands are still carried out when their answer is dropped: the answer is lost, not the work.
class FaultInjector {
public:
    FaultInjector(FaultOptions options, EventLog log);

    struct Treatment {
        bool send = true;
        bool corrupt = false;
        std::string noise;  // sent before the answer
    };
    // The treatment of the next answer the device gives.
    Treatment nextAnswer();

    // The device took a command; counts towards vanishAfter.
    void commandTaken();
    // True from the moment something reaches the device after its last allowed command; the
    // first such call logs the disappearance.
    bool goneOnArrival();
    bool gone() const { return gone_; }

    // Garbage that holds no hexadecimal digit, no "O.K." and no report marker, so that it can
    // only get in the way of an answer, never pass for one.
    static const std::string kNoise;

private:
    FaultOptions options_;
    EventLog log_;
    unsigned answers_ = 0;
    unsigned commands_ = 0;
    bool gone_ = false;
};

}  // namespace weaver::devsim
