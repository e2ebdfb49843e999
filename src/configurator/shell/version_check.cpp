#include "configurator/shell/version_check.h"

#include <QDeadlineTimer>
#include <QTcpSocket>

#include "configurator/shell/http_message.h"
#include "configurator/shell/software_version.h"

namespace weaver {

namespace {

constexpr qint64 kLargestAnswer = 64 * 1024;

}  // namespace

std::optional<std::string> fetchVersionAnswer(const std::string& hostAndPort,
                                              const std::string& target,
                                              std::chrono::milliseconds timeout) {
    const std::optional<HttpEndpoint> endpoint = parseHttpEndpoint(hostAndPort);
    if (!endpoint) return std::nullopt;
    const QDeadlineTimer deadline(timeout.count());
    const auto remaining = [&deadline] { return static_cast<int>(deadline.remainingTime()); };

    QTcpSocket socket;
    socket.connectToHost(QString::fromStdString(endpoint->host),
                         static_cast<quint16>(endpoint->port));
    if (!socket.waitForConnected(remaining())) return std::nullopt;
    const std::string request = versionRequest(*endpoint, target);
    socket.write(request.data(), static_cast<qint64>(request.size()));
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(remaining())) return std::nullopt;
    }
    // An HTTP/1.0 answer ends when the server closes the connection.
    QByteArray response;
    for (;;) {
        response += socket.read(kLargestAnswer + 1 - response.size());
        if (response.size() > kLargestAnswer) return std::nullopt;
        if (socket.state() != QAbstractSocket::ConnectedState && socket.bytesAvailable() == 0) {
            break;
        }
        if (deadline.hasExpired()) return std::nullopt;
        if (!socket.waitForReadyRead(remaining()) &&
            socket.error() != QAbstractSocket::RemoteHostClosedError) {
            return std::nullopt;
        }
    }
    return successfulBody(std::string_view(response.constData(), response.size()));
}

bool Check_Version(const std::string& hostAndPort, int variant, std::chrono::milliseconds timeout) {
    const std::optional<std::string> answer =
        fetchVersionAnswer(hostAndPort, versionQueryTarget(variant), timeout);
    return isNewerVersion(answer.value_or(""), versionIdentity(variant).ownVersion);
}

}  // namespace weaver
