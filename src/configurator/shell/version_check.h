#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace weaver {

// The longest a version query may keep the window waiting, from connecting to the last byte.
// (Looking the host name up is left to the system's resolver and its own time-outs.)
inline constexpr std::chrono::milliseconds kVersionQueryTimeout{10000};

// One HTTP/1.0 GET of `target` from `hostAndPort` ("host" or "host:port"), blocking the calling
// thread for at most `timeout`. The body of a 2xx answer; nothing on any failure. At most
// 64 KiB of answer are taken.
std::optional<std::string> fetchVersionAnswer(const std::string& hostAndPort,
                                              const std::string& target,
                                              std::chrono::milliseconds timeout);

// Check_Version: asks the maker's version service whether a newer configurator exists. Any
// failure counts as no newer version. Runs on the user-interface thread and blocks it.
bool Check_Version(const std::string& hostAndPort, int variant,
                   std::chrono::milliseconds timeout = kVersionQueryTimeout);

}  // namespace weaver
