#pragma once

#include <cstdint>

namespace weaver {

// Time as the protocols see it. Protocol code never reads the system clock directly, so tests
// can run the prescribed pauses and time-outs in no time (see tests/support/fake_clock.h).
class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start; never goes backwards.
    virtual std::uint64_t tickMs() = 0;
    virtual void sleepMs(std::uint32_t milliseconds) = 0;
};

// The real clock: a monotonic tick and a thread sleep.
class SystemClock final : public Clock {
public:
    std::uint64_t tickMs() override;
    void sleepMs(std::uint32_t milliseconds) override;
};

}  // namespace weaver
