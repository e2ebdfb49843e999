#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "configurator/variants/variant_record.h"

class QObject;

namespace weaver {

// The longest a version query may take, from looking the host up to the last byte.
inline constexpr std::chrono::milliseconds kVersionQueryTimeout{10000};

// One HTTP/1.0 GET of `target` from `hostAndPort` ("host" or "host:port"), without waiting: the
// query runs on the event loop of `owner`'s thread and calls `done` once, at most `timeout` after
// the start, with the body of a 2xx answer, or with nothing on any failure. At most 64 KiB of
// answer are taken. Destroying `owner` first abandons the query, and `done` is never called.
// `done` must not destroy `owner` itself (deleteLater is fine).
void fetchVersionAnswer(const std::string& hostAndPort, const std::string& target,
                        std::chrono::milliseconds timeout, QObject& owner,
                        std::function<void(std::optional<std::string> body)> done);

// Check_Version without waiting: asks the maker's version service whether a newer configurator
// exists and tells `done`, as `fetchVersionAnswer` does; any failure counts as no newer version.
void Check_Version(const std::string& hostAndPort, const VersionIdentity& identity, QObject& owner,
                   std::function<void(bool newer)> done,
                   std::chrono::milliseconds timeout = kVersionQueryTimeout);

// How the windows start a version check: the composition root binds the maker's host and the
// record's version identity to Check_Version; tests answer as they like.
using StartVersionCheck = std::function<void(QObject& owner, std::function<void(bool newer)> done)>;

}  // namespace weaver
