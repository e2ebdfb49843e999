/*
 * Serves canned HTTP answers on the loopback interface from one background thread. The constructor
 * binds and listens before it starts the thread, which then accepts connections one at a time,
 * records each request and answers it. Waiting is done in short steps so that the thread soon
 * notices the stop flag set by the destructor. The recorded requests are shared with the test's
 * thread and guarded by a mutex.
 */
#include "tests/configurator/shell/loopback_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace weaver::testing {

namespace {

// Longest single wait before a loop looks at stopping_ again; a larger value makes the destructor
// wait longer for the thread.
constexpr int kPollMs = 20;

// A socket bound to 127.0.0.1 on a port the system picks; the port is stored in `port`.
int boundLoopbackSocket(int& port) {
    const int socketFd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (socketFd < 0) throw std::runtime_error("socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port in `address` is still zero, which lets bind pick a free one; getsockname then reads
    // the chosen port back into the same structure.
    if (::bind(socketFd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::getsockname(socketFd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(socketFd);
        throw std::runtime_error("bind");
    }
    port = ntohs(address.sin_port);
    return socketFd;
}

// Also true when the peer has hung up or the socket has an error, so callers must check what recv
// or accept returns.
bool readable(int fd) {
    pollfd poller{fd, POLLIN, 0};
    return ::poll(&poller, 1, kPollMs) > 0;
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(std::optional<std::string> response,
                                       std::chrono::milliseconds delay)
    : response_(std::move(response)), delay_(delay) {
    listener_ = boundLoopbackSocket(port_);
    if (::listen(listener_, 8) != 0) throw std::runtime_error("listen");
    thread_ = std::thread([this] { serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    // The flag has to be set before the join, or the thread would never end; the listener is
    // closed only once the thread has stopped using it.
    stopping_ = true;
    thread_.join();
    ::close(listener_);
}

std::string LoopbackHttpServer::hostAndPort() const {
    return "127.0.0.1:" + std::to_string(port_);
}

std::vector<std::string> LoopbackHttpServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::string LoopbackHttpServer::closedHostAndPort() {
    int port = 0;
    ::close(boundLoopbackSocket(port));
    return "127.0.0.1:" + std::to_string(port);
}

void LoopbackHttpServer::serve() {
    while (!stopping_) {
        if (!readable(listener_)) continue;
        const int connection = ::accept(listener_, nullptr, nullptr);
        if (connection < 0) continue;
        answer(connection);
        ::close(connection);
    }
}

void LoopbackHttpServer::answer(int connection) {
    std::string request;
    // A request may arrive in several pieces, so reading goes on until the blank line. If the peer
    // closes early, what came so far is still recorded.
    while (!stopping_ && request.find("\r\n\r\n") == std::string::npos) {
        if (!readable(connection)) continue;
        char buffer[1024];
        const ssize_t count = ::recv(connection, buffer, sizeof buffer, 0);
        if (count <= 0) break;
        request.append(buffer, static_cast<std::size_t>(count));
    }
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
    }
    if (!response_) {
        // Holds the connection open and discards further input until the peer closes or the server
        // stops, so that the client runs into its own timeout.
        char ignored[256];
        while (!stopping_) {
            if (readable(connection) && ::recv(connection, ignored, sizeof ignored, 0) <= 0) return;
        }
        return;
    }
    const auto answerAt = std::chrono::steady_clock::now() + delay_;
    while (!stopping_ && std::chrono::steady_clock::now() < answerAt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    std::size_t sent = 0;
    // send may take only part of the data. MSG_NOSIGNAL makes a closed peer an error return
    // instead of a SIGPIPE, which would end the test process.
    while (sent < response_->size()) {
        const ssize_t count =
            ::send(connection, response_->data() + sent, response_->size() - sent, MSG_NOSIGNAL);
        if (count <= 0) return;
        sent += static_cast<std::size_t>(count);
    }
}

}  // namespace weaver::testing
