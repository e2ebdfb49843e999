#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace weaver::testing {

// A one-purpose HTTP server on 127.0.0.1 for the version query: it runs on its own thread, so
// that it answers whatever the test's thread is doing. Each connection's request (up to the
// blank line) is recorded; then, after `delay`, it sends `response` and closes, or, without one,
// stays silent until the server stops.
class LoopbackHttpServer {
public:
    explicit LoopbackHttpServer(std::optional<std::string> response,
                                std::chrono::milliseconds delay = {});
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // "127.0.0.1:<port>"
    std::string hostAndPort() const;
    std::vector<std::string> requests() const;

    // An address on which nothing listens.
    static std::string closedHostAndPort();

private:
    void serve();
    void answer(int connection);

    std::optional<std::string> response_;
    std::chrono::milliseconds delay_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

}  // namespace weaver::testing
