#include "ui/main/single_instance.h"

#include <QCryptographicHash>
#include <QLocalSocket>

#include "platform/system_root.h"

namespace ui {
namespace {

constexpr const char* kLockName = "LUMARIND";
constexpr int kConnectMs = 2000;
// What a starting copy writes: the request to come forward.
const QByteArray kComeForward = "1024\n";

void AskRunningCopyToComeForward() {
    QLocalSocket socket;
    socket.connectToServer(SingleInstance::ServerName());
    if (!socket.waitForConnected(kConnectMs)) return;
    socket.write(kComeForward);
    socket.waitForBytesWritten(kConnectMs);
    socket.disconnectFromServer();
}

}  // namespace

QString SingleInstance::ServerName() {
    const auto root = plat::system_root();
    const QByteArray key = root ? QByteArray::fromStdString(root->string()) : QByteArray();
    const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex();
    return "lumarind-" + QString::fromLatin1(hash.left(16));
}

std::unique_ptr<SingleInstance> SingleInstance::claim(Outcome& outcome, QString& error) {
    std::unique_ptr<SingleInstance> instance(new SingleInstance);
    instance->lock_ = plat::InstanceLock::try_acquire(kLockName);
    switch (instance->lock_.status()) {
        case plat::InstanceLock::Status::HeldElsewhere:
            outcome = Outcome::SecondCopy;
            AskRunningCopyToComeForward();
            return nullptr;
        case plat::InstanceLock::Status::Failed:
            outcome = Outcome::Failed;
            error = QString::fromStdString(instance->lock_.error());
            return nullptr;
        case plat::InstanceLock::Status::Acquired:
            break;
    }
    outcome = Outcome::First;
    // The lock is ours, so a socket left by a copy that crashed can go.
    QLocalServer::removeServer(ServerName());
    instance->server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (!instance->server_.listen(ServerName())) {
        // The program runs all the same; a second copy then only shows its message.
        error = instance->server_.errorString();
    }
    SingleInstance* self = instance.get();
    connect(&instance->server_, &QLocalServer::newConnection, self, [self] {
        while (QLocalSocket* socket = self->server_.nextPendingConnection()) {
            // Read once the request is complete (or the starting copy has gone).
            const auto read = [self, socket] {
                if (!socket->canReadLine()) return;
                if (socket->readLine() == kComeForward) emit self->comeForward();
                socket->disconnectFromServer();
            };
            connect(socket, &QLocalSocket::readyRead, self, read);
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            read();
        }
    });
    return instance;
}

}  // namespace ui
