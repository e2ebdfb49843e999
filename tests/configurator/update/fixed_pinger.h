#pragma once

#include <functional>
#include <string>
#include <vector>

#include "configurator/update/send_ping.h"

namespace weaver::testing {

// A device that answers every request, none, or cannot be reached at all.
class FixedPinger final : public Pinger {
public:
    enum Mode { Answers, Silent, Unreachable } mode = Answers;
    std::vector<std::string> addresses;
    std::function<void()> onSend;
    std::string send(const std::string& address) override {
        addresses.push_back(address);
        if (onSend) onSend();
        return mode == Unreachable ? "unreachable" : "";
    }
    bool answered() override { return mode == Answers; }
};

}  // namespace weaver::testing
