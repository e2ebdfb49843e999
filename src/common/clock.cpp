/*
 * Bridges the Clock interface to std::chrono: steady_clock feeds the tick, so setting the system's
 * date does not disturb measured intervals.
 */
#include "common/clock.h"

#include <chrono>
#include <thread>

namespace weaver {

std::uint64_t SystemClock::tickMs() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SystemClock::sleepMs(std::uint32_t milliseconds) {
    // The pause may last longer than asked, never shorter.
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace weaver
