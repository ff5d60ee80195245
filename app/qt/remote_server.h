#pragma once
// The control socket of a running Kovaro: a local socket that only its own
// user may reach, answering each request line through a handler and sending
// the connection-state event to every client. It runs on the user-interface
// thread and never waits for a client: frames are bounded, slow or silent
// clients are dropped, and connections beyond a few dozen are turned away.
#include <QLocalServer>
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

#include "app/remote/remote_dispatch.h"

class QLocalSocket;

namespace kovaro {

class RemoteServer : public QObject {
    Q_OBJECT
public:
    struct Limits {
        int maxClients = 32;
        // A client's first frame, and any frame it has begun, must be whole by then.
        int frameTimeoutMs = 5000;
        // Replies and events a client has not read; beyond this it is dropped.
        qint64 maxUnsentBytes = 64 * 1024;
    };

    RemoteServer(RemoteControlHandler& handler, Limits limits, QObject* parent = nullptr);
    explicit RemoteServer(RemoteControlHandler& handler, QObject* parent = nullptr)
        : RemoteServer(handler, Limits{}, parent)
    {
    }
    ~RemoteServer() override;

    // Listens at `path`, taking over a socket left behind by a Kovaro that
    // ended without removing it; false with `error` set when another
    // Kovaro answers there or the socket cannot be made.
    bool Listen(const QString& path, QString& error);
    void Broadcast(const ConnStateEvent& event);
    int ClientCount() const { return int(clients_.size()); }

    static constexpr char kBusyText[] = "busy: the application is waiting for an answer to an earlier request";
    static constexpr char kTooManyText[] = "too many connections";
    static constexpr char kOtherUserText[] = "refused: the connection comes from another user";
    static constexpr char kTimeoutText[] = "no complete frame in time";
    static constexpr char kTooLongText[] = "the frame is longer than 4096 bytes";

private:
    struct Client;

    void Accept();
    void Serve(const std::shared_ptr<Client>& client);
    void Drop(const std::shared_ptr<Client>& client);
    // Sends the reason and closes once it is sent.
    static void Refuse(QLocalSocket* socket, const char* why);
    void Send(const std::shared_ptr<Client>& client, const std::string& line);

    RemoteControlHandler& handler_;
    Limits limits_;
    QLocalServer server_;
    std::vector<std::shared_ptr<Client>> clients_;
    // A handler that asks its user something runs a nested event loop;
    // requests arriving meanwhile are answered busy instead of re-entering it.
    bool answering_ = false;
};

}  // namespace kovaro
