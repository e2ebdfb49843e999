#pragma once

#include <functional>
#include <string>

namespace weaver::devsim {

// Receives one readable line (no line end) for each command and each fault applied.
using EventLog = std::function<void(const std::string&)>;

}  // namespace weaver::devsim
