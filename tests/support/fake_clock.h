#pragma once

#include <cstdint>

#include "common/clock.h"

namespace weaver::testing {

// A clock that moves only when the code under test sleeps, plus `stepPerTick` on each tick
// read, so that polling loops which only read the tick still see time pass.
class FakeClock final : public Clock {
public:
    explicit FakeClock(std::uint64_t stepPerTick = 0) : stepPerTick_(stepPerTick) {}
    std::uint64_t tickMs() override { return now_ += stepPerTick_; }
    void sleepMs(std::uint32_t milliseconds) override {
        now_ += milliseconds;
        slept_ += milliseconds;
    }
    std::uint64_t now() const { return now_; }
    std::uint64_t totalSlept() const { return slept_; }

private:
    std::uint64_t stepPerTick_;
    std::uint64_t now_ = 1000;
    std::uint64_t slept_ = 0;
};

}  // namespace weaver::testing
