#include "app/qt/remote_server.h"

#include <unistd.h>

#include <QLocalSocket>
#include <QTimer>
#include <algorithm>

#include "app/remote/frame_reader.h"
#include "app/remote/peer_credentials.h"
#include "app/remote/remote_client.h"

namespace kovaro {
namespace {

// Qt reads no further from a client while this much waits unread, so a
// client that floods costs a bounded buffer.
constexpr qint64 kReadBufferBytes = 4 * qint64(kMaxFrameBytes);

bool SomeoneListensAt(const QString& path)
{
    RemoteClient probe;
    std::string error;
    return probe.Connect(path.toStdString(), error);
}

}  // namespace

struct RemoteServer::Client {
    QLocalSocket* socket = nullptr;
    FrameReader reader;
    QTimer deadline;
    bool dropped = false;
};

RemoteServer::RemoteServer(RemoteControlHandler& handler, Limits limits, QObject* parent)
    : QObject(parent), handler_(handler), limits_(limits)
{
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &RemoteServer::Accept);
}

RemoteServer::~RemoteServer()
{
    for (const std::shared_ptr<Client>& client : std::vector(clients_))
        Drop(client);
    server_.close();
}

bool RemoteServer::Listen(const QString& path, QString& error)
{
    // Qt makes the owner-only socket aside and renames it into place, which
    // would also replace the socket of a Kovaro that still runs: ask first.
    // A socket left behind by one that ended without removing it is replaced.
    if (SomeoneListensAt(path)) {
        error = QStringLiteral("another Kovaro answers remote control at %1").arg(path);
        return false;
    }
    if (server_.listen(path))
        return true;
    error = QStringLiteral("%1: %2").arg(path, server_.errorString());
    return false;
}

void RemoteServer::Refuse(QLocalSocket* socket, const char* why)
{
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    socket->write(ReplyLine(RemoteReply::Refused(why)).c_str());
    socket->disconnectFromServer();
}

void RemoteServer::Accept()
{
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        // The folder and the socket already keep other users out; this is
        // the check that holds even when their permissions were loosened.
        const std::optional<uid_t> peer = PeerUid(int(socket->socketDescriptor()));
        if (!peer || *peer != ::geteuid()) {
            Refuse(socket, kOtherUserText);
            continue;
        }
        if (int(clients_.size()) >= limits_.maxClients) {
            Refuse(socket, kTooManyText);
            continue;
        }
        auto client = std::make_shared<Client>();
        client->socket = socket;
        socket->setReadBufferSize(kReadBufferBytes);
        const std::weak_ptr<Client> weak = client;
        connect(socket, &QLocalSocket::readyRead, this, [this, weak] {
            if (auto c = weak.lock())
                Serve(c);
        });
        connect(socket, &QLocalSocket::disconnected, this, [this, weak] {
            if (auto c = weak.lock())
                Drop(c);
        });
        client->deadline.setSingleShot(true);
        connect(&client->deadline, &QTimer::timeout, this, [this, weak] {
            if (auto c = weak.lock()) {
                Send(c, ReplyLine(RemoteReply::Refused(kTimeoutText)));
                Drop(c);
            }
        });
        client->deadline.start(limits_.frameTimeoutMs);
        clients_.push_back(std::move(client));
    }
}

void RemoteServer::Serve(const std::shared_ptr<Client>& client)
{
    while (!client->dropped && client->socket->bytesAvailable() > 0) {
        const QByteArray bytes = client->socket->read(qint64(kMaxFrameBytes));
        client->reader.Append(std::string_view(bytes.constData(), size_t(bytes.size())));
        while (!client->dropped) {
            const std::optional<std::string> frame = client->reader.Next();
            if (!frame)
                break;
            // A handler's question to its user takes what time it takes.
            client->deadline.stop();
            if (answering_) {
                Send(client, ReplyLine(RemoteReply::Refused(kBusyText)));
                continue;
            }
            answering_ = true;
            const std::string reply = AnswerFrame(*frame, handler_);
            answering_ = false;
            // The client may have gone while the handler asked its question.
            if (!client->dropped)
                Send(client, reply);
        }
        if (client->reader.Overflowed()) {
            Send(client, ReplyLine(RemoteReply::Refused(kTooLongText)));
            Drop(client);
        }
    }
    if (client->dropped)
        return;
    // Whole frames so far: the client may stay as long as it likes and
    // listen; a frame begun must be finished in time.
    if (client->reader.HasPartial() && !client->deadline.isActive())
        client->deadline.start(limits_.frameTimeoutMs);
}

void RemoteServer::Send(const std::shared_ptr<Client>& client, const std::string& line)
{
    if (client->dropped)
        return;
    if (client->socket->bytesToWrite() + qint64(line.size()) > limits_.maxUnsentBytes) {
        Drop(client);
        return;
    }
    client->socket->write(line.data(), qint64(line.size()));
}

void RemoteServer::Drop(const std::shared_ptr<Client>& client)
{
    if (client->dropped)
        return;
    client->dropped = true;
    client->deadline.stop();
    clients_.erase(std::remove(clients_.begin(), clients_.end(), client), clients_.end());
    QLocalSocket* socket = client->socket;
    socket->disconnect(this);
    // What was written still goes out; a client that reads nothing cannot hold the close up.
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    socket->disconnectFromServer();
    if (socket->state() == QLocalSocket::UnconnectedState)
        socket->deleteLater();
    else
        QTimer::singleShot(1000, socket, [socket] { socket->abort(); });
}

void RemoteServer::Broadcast(const ConnStateEvent& event)
{
    const std::string line = EventLine(event);
    for (const std::shared_ptr<Client>& client : std::vector(clients_))
        Send(client, line);
}

}  // namespace kovaro
