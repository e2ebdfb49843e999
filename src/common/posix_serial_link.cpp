#include "common/posix_serial_link.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>

namespace weaver {

namespace {

constexpr const char* kInUse = "in use by another program";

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

// A bare name stays inside /dev: "../home/x" or "pts/../sda" name no port.
bool isPortName(const std::string& port) {
    if (port.empty()) return false;
    if (port.front() == '/') return true;
    return port.find('/') == std::string::npos && port.find("..") == std::string::npos;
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
    if (!isPortName(port)) {
        lastError_ = "\"" + port + "\" is not the name of a port";
        return false;
    }
    const std::string path = portDevicePath(port);
    const std::optional<speed_t> speed = speedFor(settings.baudRate);
    if (!speed) {
        lastError_ = path + ": unsupported bit rate " + std::to_string(settings.baudRate);
        return false;
    }
    // Checked before opening: opening a FIFO or some devices has effects of its own, and what
    // the protocol writes would damage a regular file.
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        lastError_ = path + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISCHR(status.st_mode)) {
        lastError_ = path + ": not a serial port";
        return false;
    }
    const int descriptor = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        lastError_ = path + ": " + (errno == EBUSY ? kInUse : std::strerror(errno));
        return false;
    }
    const auto refuse = [&](const std::string& reason) {
        ::close(descriptor);
        lastError_ = path + ": " + reason;
        return false;
    };
    if (!::isatty(descriptor)) return refuse("not a serial port");
    // The lock is the test of whether another program holds the port: it ends with its holder,
    // also with one that was killed. The exclusive mode set below keeps out programs that open
    // the port after us without taking the lock; it belongs to the terminal and outlives a killed
    // holder for as long as anything else keeps the terminal open (the simulator does), so a mode
    // found set here is no sign of a holder and is taken over.
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) return refuse(kInUse);

    termios options{};
    if (::tcgetattr(descriptor, &options) != 0) return refuse(std::strerror(errno));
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
    // No flow control, whatever the program before us left set.
    options.c_cflag &= ~CRTSCTS;
    options.c_iflag &= ~(IXON | IXOFF | IXANY);
    options.c_cc[VMIN] = 0;
    options.c_cc[VTIME] = 0;
    if (::tcsetattr(descriptor, TCSANOW, &options) != 0) {
        return refuse(std::string("settings refused: ") + std::strerror(errno));
    }
    if (::ioctl(descriptor, TIOCEXCL) != 0) return refuse(std::strerror(errno));
    if (settings.raiseDtr) {
        int flag = TIOCM_DTR;
        ioctl(descriptor, TIOCMBIS, &flag);  // pseudo-terminals refuse this; that is harmless
    }
    descriptor_ = descriptor;
    writeTimeoutMs_ = settings.writeTimeoutMs;
    lastError_.clear();
    return true;
}

void PosixSerialLink::close() {
    if (descriptor_ >= 0) {
        // The exclusive mode belongs to the terminal, not to this descriptor: left set, it would
        // keep the next program out while the far end (the simulator) holds the terminal open.
        ::ioctl(descriptor_, TIOCNXCL);
        ::close(descriptor_);
    }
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

bool PosixSerialLink::waitForInput(std::uint32_t timeoutMs, Clock& clock) {
    if (descriptor_ < 0) return SerialLink::waitForInput(timeoutMs, clock);
    pollfd waiting{descriptor_, POLLIN, 0};
    int ready = 0;
    do {
        ready = ::poll(&waiting, 1, static_cast<int>(timeoutMs));
    } while (ready < 0 && errno == EINTR);
    // A hung-up port reports POLLHUP at once; it is no input, and waiting longer brings none.
    return ready > 0 && (waiting.revents & POLLIN) != 0 && queuedInput() > 0;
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

// The time-out covers the whole write, not each piece the driver takes.
bool PosixSerialLink::write(const std::uint8_t* data, std::size_t size) {
    if (descriptor_ < 0) return false;
    using std::chrono::milliseconds;
    using std::chrono::steady_clock;
    const auto deadline = steady_clock::now() + milliseconds(writeTimeoutMs_);
    std::size_t sent = 0;
    while (sent < size) {
        const ssize_t written = ::write(descriptor_, data + sent, size - sent);
        if (written >= 0) {
            sent += static_cast<std::size_t>(written);
            continue;
        }
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            lastError_ = std::strerror(errno);
            return false;
        }
        const auto left = std::chrono::ceil<milliseconds>(deadline - steady_clock::now()).count();
        pollfd waiting{descriptor_, POLLOUT, 0};
        if (left <= 0 || ::poll(&waiting, 1, static_cast<int>(left)) <= 0) {
            lastError_ = "write timed out";
            return false;
        }
    }
    return true;
}

}  // namespace weaver
