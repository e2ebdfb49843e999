#include "common/posix_serial_link.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

namespace weaver {

namespace {

std::optional<speed_t> speedFor(std::uint32_t baudRate) {
    switch (baudRate) {
        case 1200: return B1200;
        case 2400: return B2400;
        case 4800: return B4800;
        case 9600: return B9600;
        case 19200: return B19200;
        case 38400: return B38400;
        case 57600: return B57600;
        case 115200: return B115200;
        case 230400: return B230400;
        case 460800: return B460800;
        case 921600: return B921600;
        case 1000000: return B1000000;
        case 2000000: return B2000000;
        case 3000000: return B3000000;
        default: return std::nullopt;
    }
}

}  // namespace

std::string portDevicePath(const std::string& port) {
    if (!port.empty() && port.front() == '/') return port;
    return "/dev/" + port;
}

PosixSerialLink::~PosixSerialLink() {
    close();
}

bool PosixSerialLink::open(const std::string& port, const SerialSettings& settings) {
    close();
    const std::string path = portDevicePath(port);
    const std::optional<speed_t> speed = speedFor(settings.baudRate);
    if (!speed) {
        lastError_ = path + ": unsupported bit rate " + std::to_string(settings.baudRate);
        return false;
    }
    const int descriptor = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        lastError_ = path + ": " + std::strerror(errno);
        return false;
    }
    termios options{};
    if (tcgetattr(descriptor, &options) == 0) {
        cfmakeraw(&options);
        cfsetispeed(&options, *speed);
        cfsetospeed(&options, *speed);
        options.c_cflag |= CLOCAL | CREAD;
        options.c_cflag &= ~CSIZE;
        options.c_cflag |= settings.dataBits == 7 ? CS7 : CS8;
        options.c_cflag &= ~(PARENB | PARODD);
        if (settings.parity != Parity::None) options.c_cflag |= PARENB;
        if (settings.parity == Parity::Odd) options.c_cflag |= PARODD;
        if (settings.stopBits == 2)
            options.c_cflag |= CSTOPB;
        else
            options.c_cflag &= ~CSTOPB;
        options.c_cc[VMIN] = 0;
        options.c_cc[VTIME] = 0;
        tcsetattr(descriptor, TCSANOW, &options);
    }
    if (settings.raiseDtr) {
        int flag = TIOCM_DTR;
        ioctl(descriptor, TIOCMBIS, &flag);  // pseudo-terminals refuse this; that is harmless
    }
    descriptor_ = descriptor;
    lastError_.clear();
    return true;
}

void PosixSerialLink::close() {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = -1;
}

void PosixSerialLink::discardQueues() {
    if (descriptor_ >= 0) tcflush(descriptor_, TCIOFLUSH);
}

std::size_t PosixSerialLink::queuedInput() {
    if (descriptor_ < 0) return 0;
    int count = 0;
    if (ioctl(descriptor_, FIONREAD, &count) != 0 || count < 0) return 0;
    return static_cast<std::size_t>(count);
}

std::size_t PosixSerialLink::read(std::uint8_t* buffer, std::size_t capacity) {
    if (descriptor_ < 0 || capacity == 0) return 0;
    const ssize_t received = ::read(descriptor_, buffer, capacity);
    if (received < 0) {
        if (errno != EAGAIN && errno != EWOULDBLOCK) lastError_ = std::strerror(errno);
        return 0;
    }
    return static_cast<std::size_t>(received);
}

bool PosixSerialLink::write(const std::uint8_t* data, std::size_t size) {
    if (descriptor_ < 0) return false;
    std::size_t sent = 0;
    while (sent < size) {
        const ssize_t written = ::write(descriptor_, data + sent, size - sent);
        if (written < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                pollfd waiting{descriptor_, POLLOUT, 0};
                if (::poll(&waiting, 1, 1000) <= 0) {
                    lastError_ = "write timed out";
                    return false;
                }
                continue;
            }
            if (errno == EINTR) continue;
            lastError_ = std::strerror(errno);
            return false;
        }
        sent += static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace weaver
