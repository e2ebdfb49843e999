#include "configurator/shell/version_check.h"

#include <QTcpSocket>
#include <QTimer>

#include "configurator/shell/http_message.h"
#include "configurator/shell/software_version.h"

namespace weaver {

namespace {

constexpr qint64 kLargestAnswer = 64 * 1024;

// One running query; a child of its owner, and deleted once it has answered.
class VersionQuery final : public QObject {
public:
    VersionQuery(QObject& owner, std::function<void(std::optional<std::string>)> done)
        : QObject(&owner), done_(std::move(done)) {}

    void start(const HttpEndpoint& endpoint, const std::string& target,
               std::chrono::milliseconds timeout) {
        request_ = versionRequest(endpoint, target);
        deadline_->setSingleShot(true);
        connect(deadline_, &QTimer::timeout, this, [this] { giveUp(); });
        deadline_->start(timeout);
        socket_->setReadBufferSize(kLargestAnswer + 1);
        connect(socket_, &QTcpSocket::connected, this,
                [this] { socket_->write(request_.data(), static_cast<qint64>(request_.size())); });
        connect(socket_, &QTcpSocket::readyRead, this, [this] { takeAnswer(); });
        // An HTTP/1.0 answer ends when the server closes the connection.
        connect(socket_, &QTcpSocket::disconnected, this, [this] {
            if (takeAnswer())
                finish(successfulBody(std::string_view(response_.constData(), response_.size())));
        });
        connect(socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
            if (e != QAbstractSocket::RemoteHostClosedError) giveUp();
        });
        socket_->connectToHost(QString::fromStdString(endpoint.host),
                               static_cast<quint16>(endpoint.port));
    }

    void giveUp() { finish(std::nullopt); }

private:
    // False (and the query has failed) once the answer is larger than we take.
    bool takeAnswer() {
        if (!done_) return false;
        response_ += socket_->readAll();
        if (response_.size() <= kLargestAnswer) return true;
        giveUp();
        return false;
    }

    void finish(std::optional<std::string> body) {
        if (!done_) return;
        const auto done = std::move(done_);
        done_ = nullptr;
        deadline_->stop();
        socket_->disconnect(this);
        socket_->abort();
        deleteLater();
        done(std::move(body));
    }

    std::function<void(std::optional<std::string>)> done_;
    std::string request_;
    QByteArray response_;
    QTcpSocket* socket_ = new QTcpSocket(this);
    QTimer* deadline_ = new QTimer(this);
};

}  // namespace

void fetchVersionAnswer(const std::string& hostAndPort, const std::string& target,
                        std::chrono::milliseconds timeout, QObject& owner,
                        std::function<void(std::optional<std::string> body)> done) {
    const std::optional<HttpEndpoint> endpoint = parseHttpEndpoint(hostAndPort);
    auto* query = new VersionQuery(owner, std::move(done));
    if (endpoint) {
        query->start(*endpoint, target, timeout);
    } else {
        // Still later, never from within the caller: the windows expect `done` after they
        // have shown that a check is running.
        QTimer::singleShot(0, query, [query] { query->giveUp(); });
    }
}

void Check_Version(const std::string& hostAndPort, const VersionIdentity& identity, QObject& owner,
                   std::function<void(bool newer)> done, std::chrono::milliseconds timeout) {
    fetchVersionAnswer(hostAndPort, versionQueryTarget(identity), timeout, owner,
                       [own = identity.ownVersion,
                        done = std::move(done)](const std::optional<std::string>& answer) {
                           done(isNewerVersion(answer.value_or(""), own));
                       });
}

}  // namespace weaver
