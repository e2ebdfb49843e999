#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace weaver::devsim {

// Receives one line (no line end) for each command and each fault applied. Lines may quote what
// an updater sent, control characters included; a sink that prints them passes them through
// printable() first.
using EventLog = std::function<void(const std::string&)>;

// `text` with every byte outside printable ASCII shown as \xNN, so that it stays one line.
std::string printable(std::string_view text);

}  // namespace weaver::devsim
