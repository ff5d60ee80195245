// The control socket under load and abuse: bad frames get an error reply
// and the connection goes on (or is closed when the stream cannot be
// followed), silent and slow clients are dropped, a thousand clients at once
// are turned away beyond the limit while the window stays responsive, other
// users are refused, and every client hears the connection-state event.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <cstring>
#include <future>
#include <thread>

#include "app/qt/remote_server.h"
#include "app/remote/remote_client.h"
#include "gui_fixture.h"
#include "raw_client.h"
#include "tests/remote/remote_handler_double.h"

namespace kovaro::testing {
namespace {

// The plain client blocks; the server lives on this thread's event loop.
template <typename F>
auto OffThread(F work)
{
    auto result = std::async(std::launch::async, work);
    while (result.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return result.get();
}

void Pump(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

std::string Refusal(const char* why) { return ReplyLine(RemoteReply::Refused(why)); }

class RemoteServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApp();
        ASSERT_TRUE(dir_.isValid());
        path_ = (dir_.path() + "/QTX5R8App").toStdString();
        QString error;
        ASSERT_TRUE(server_.Listen(QString::fromStdString(path_), error)) << error.toStdString();
    }

    static constexpr int kTimeoutMs = 300;
    QTemporaryDir dir_;
    std::string path_;
    RecordingHandler handler_;
    RemoteServer server_{handler_, RemoteServer::Limits{8, kTimeoutMs, 4096}};
};

TEST_F(RemoteServerTest, TheSocketIsTheOwnersAloneAndCarriesRequestsToTheHandler)
{
    struct stat info {};
    ASSERT_EQ(::lstat(path_.c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 077, 0u) << std::oct << info.st_mode;

    const std::string folder = dir_.path().toStdString();
    const std::vector<RemoteReply> replies = OffThread([&] {
        RemoteClient client;
        std::string error;
        EXPECT_TRUE(client.Connect(path_, error)) << error;
        std::vector<RemoteReply> got;
        for (const RemoteRequest& r : {RemoteRequest{RemoteKind::kRecordFileName, "run42"},
                                       RemoteRequest{RemoteKind::kRecordFolder, folder},
                                       RemoteRequest{RemoteKind::kStart, ""}, RemoteRequest{RemoteKind::kStop, ""},
                                       RemoteRequest{RemoteKind::kAutomaticExport, ""},
                                       RemoteRequest{RemoteKind::kAutomaticExport, ""}})
            got.push_back(client.Call(r, 5000));
        return got;
    });
    ASSERT_EQ(replies.size(), 6u);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_TRUE(replies[i].ok) << i << ": " << replies[i].error;
    // The second export while the first still runs is refused, saying why.
    EXPECT_FALSE(replies[5].ok);
    EXPECT_EQ(replies[5].error, RecordingHandler::kExportBusyText);
    EXPECT_EQ(handler_.calls,
              (std::vector<std::string>{"name run42", "folder " + folder, "start", "stop", "export"}));
}

TEST_F(RemoteServerTest, BadFramesGetAnErrorReplyAndTheConnectionGoesOn)
{
    RawClient client(path_);
    ASSERT_TRUE(client.Connected());
    const struct {
        std::string frame;
        std::string reply;
    } cases[] = {
        {"{\"kind\":1,\"text\":\"\xC3(\"}", Refusal("the frame is not valid UTF-8")},
        {"{\"kind\":1,", Refusal("the frame is not valid JSON")},
        {"{\"kind\":77}", Refusal("unknown kind")},
        {R"({"kind":1,"text":"../../etc/passwd"})",
         Refusal("the record file name must not contain a path separator or be . or ..")},
        {R"({"kind":1,"text":"a\u0007b"})", Refusal("the record file name contains a control character")},
        {R"({"kind":2,"text":"/no/such/folder"})", Refusal("the record folder does not exist")},
        {R"({"kind":0})", "{\"ok\":true}\n"},
    };
    for (const auto& c : cases) {
        client.Send(c.frame + "\n");
        EXPECT_EQ(client.Receive(2000), c.reply) << c.frame;
    }
    EXPECT_TRUE(handler_.calls.empty());
    EXPECT_EQ(server_.ClientCount(), 1);

    // Past the limit the stream cannot be followed: the reply, then the end.
    client.Send(std::string(5000, '{'));
    bool closed = false;
    EXPECT_EQ(client.Receive(2000, &closed), Refusal(RemoteServer::kTooLongText));
    EXPECT_TRUE(closed);
    EXPECT_EQ(server_.ClientCount(), 0);
}

TEST_F(RemoteServerTest, SilentAndStalledClientsAreDroppedAndListenersStay)
{
    RawClient silent(path_);
    RawClient stalled(path_);
    RawClient listener(path_);
    stalled.Send("{\"kind\":");
    listener.Send("{\"kind\":0}\n");
    EXPECT_EQ(listener.Receive(2000), "{\"ok\":true}\n");
    // The listener starts a frame only after its first one: that starts the clock again.
    Pump(kTimeoutMs / 2);
    listener.Send("{\"kind\"");
    bool silentClosed = false, stalledClosed = false;
    EXPECT_EQ(silent.Receive(3 * kTimeoutMs, &silentClosed), Refusal(RemoteServer::kTimeoutText));
    EXPECT_EQ(stalled.Receive(3 * kTimeoutMs, &stalledClosed), Refusal(RemoteServer::kTimeoutText));
    EXPECT_TRUE(silentClosed && stalledClosed);
    listener.Send(":32769}\n");
    EXPECT_EQ(listener.Receive(2000), "{\"ok\":true}\n");
    Pump(3 * kTimeoutMs);
    EXPECT_EQ(server_.ClientCount(), 1);
    server_.Broadcast({5000, (300u << 16) | 1700u});
    EXPECT_EQ(listener.Receive(2000), EventLine({5000, (300u << 16) | 1700u}));
    EXPECT_EQ(handler_.calls, std::vector<std::string>{"start"});
}

TEST_F(RemoteServerTest, EveryConnectedClientHearsTheEventAndOneThatNeverReadsIsDropped)
{
    std::vector<std::unique_ptr<RawClient>> clients;
    for (int i = 0; i < 3; ++i) {
        clients.push_back(std::make_unique<RawClient>(path_));
        clients.back()->Send("{\"kind\":0}\n");
        EXPECT_EQ(clients.back()->Receive(2000), "{\"ok\":true}\n");
    }
    server_.Broadcast({4980, 0});
    for (auto& client : clients)
        EXPECT_EQ(client->Receive(2000), EventLine({4980, 0}));

    // Events pile up unread on one client until its share is used up; the others read on.
    for (int i = 0; i < 20000 && server_.ClientCount() == 3; ++i) {
        server_.Broadcast({uint32_t(i), 0});
        if (i % 16 == 0) {
            clients[0]->Drain();
            clients[1]->Drain();
        }
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(server_.ClientCount(), 2);
}

TEST_F(RemoteServerTest, AThousandClientsAtOnceAreTurnedAwayBeyondTheLimitAndTheWindowAnswers)
{
    struct Flood {
        std::vector<std::unique_ptr<RawClient>> clients;
        RemoteReply midway;
    };
    // A crowd connecting from elsewhere, each connect waiting while the
    // server's backlog is full; halfway through, a client that had already
    // said hello asks for something and must be answered.
    Flood flood = OffThread([this] {
        Flood f;
        RemoteClient steady;
        std::string error;
        EXPECT_TRUE(steady.Connect(path_, error)) << error;
        EXPECT_TRUE(steady.Call({RemoteKind::kHello, ""}, 5000).ok);
        for (int i = 0; i < 1000; ++i) {
            f.clients.push_back(std::make_unique<RawClient>(path_));
            if (i == 500)
                f.midway = steady.Call({RemoteKind::kStop, ""}, 5000);
        }
        return f;
    });
    EXPECT_TRUE(flood.midway.ok) << flood.midway.error;
    // Seven places were left beside the steady client; a silent client that
    // held one is dropped in time and frees it for a later one.
    int turnedAway = 0, connected = 0;
    for (auto& client : flood.clients) {
        connected += client->Connected();
        bool closed = false;
        const std::string reply = client->Receive(3 * kTimeoutMs, &closed);
        turnedAway += reply == Refusal(RemoteServer::kTooManyText);
        EXPECT_TRUE(reply == Refusal(RemoteServer::kTooManyText) || reply == Refusal(RemoteServer::kTimeoutText))
            << reply;
        EXPECT_TRUE(closed);
        EXPECT_LE(server_.ClientCount(), 8);
    }
    EXPECT_EQ(connected, 1000);
    EXPECT_GE(turnedAway, 900);

    // Once the silent ones have gone, the next client is served.
    flood.clients.clear();
    Pump(2 * kTimeoutMs);
    RawClient late(path_);
    late.Send("{\"kind\":32769}\n");
    EXPECT_EQ(late.Receive(2000), "{\"ok\":true}\n");
    EXPECT_EQ(handler_.calls, (std::vector<std::string>{"stop", "start"}));
}

// Asks its user for a while before starting, as a save question does.
class AskingHandler : public RecordingHandler {
public:
    RemoteReply Start() override
    {
        QEventLoop question;
        QTimer::singleShot(400, &question, &QEventLoop::quit);
        question.exec();
        return RecordingHandler::Start();
    }
};

TEST(RemoteServerBusy, RequestsWhileTheHandlerAsksItsUserAreAnsweredBusy)
{
    EnsureApp();
    QTemporaryDir dir;
    const std::string path = (dir.path() + "/QTX5R8App").toStdString();
    AskingHandler handler;
    RemoteServer server(handler);
    QString error;
    ASSERT_TRUE(server.Listen(QString::fromStdString(path), error));
    RawClient first(path), second(path);
    first.Send("{\"kind\":32769}\n");
    QTimer::singleShot(100, [&] { second.Send("{\"kind\":32770}\n"); });
    std::string secondReply;
    QTimer::singleShot(250, [&] { secondReply = second.Receive(100); });
    EXPECT_EQ(first.Receive(3000), "{\"ok\":true}\n");
    EXPECT_EQ(secondReply, Refusal(RemoteServer::kBusyText));
    EXPECT_EQ(handler.calls, std::vector<std::string>{"start"});
}

TEST_F(RemoteServerTest, ASocketLeftBehindIsTakenOverAndALiveOneIsNot)
{
    RemoteServer second(handler_);
    QString error;
    EXPECT_FALSE(second.Listen(QString::fromStdString(path_), error));
    EXPECT_TRUE(error.contains("another Kovaro answers")) << error.toStdString();

    // A Kovaro that ended without removing its socket.
    const std::string stale = (dir_.path() + "/stale").toStdString();
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, stale.c_str(), sizeof address.sun_path - 1);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
    }
    RemoteServer third(handler_);
    EXPECT_TRUE(third.Listen(QString::fromStdString(stale), error)) << error.toStdString();
    RawClient client(stale);
    client.Send("{\"kind\":0}\n");
    EXPECT_EQ(client.Receive(2000), "{\"ok\":true}\n");
}

// Runs `connect` and one read as another user in a child process; only
// system calls there, as after fork in a threaded process nothing else is
// safe. Exit 0: refused by the server; 1: could not connect; 2: anything else.
int TryAsOtherUser(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    const std::string expected = Refusal(RemoteServer::kOtherUserText);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            ::_exit(1);
        (void)::send(fd, "{\"kind\":32769}\n", 15, MSG_NOSIGNAL);
        char buffer[256];
        size_t got = 0;
        for (ssize_t n; got < sizeof buffer && (n = ::recv(fd, buffer + got, sizeof buffer - got, 0)) > 0;)
            got += size_t(n);
        ::_exit(got == expected.size() && std::memcmp(buffer, expected.data(), got) == 0 ? 0 : 2);
    }
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(RemoteServerTest, AnotherUserCannotReachTheSocketAndIsRefusedWhenThePermissionsWereLoosened)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run a client as another user";
    EXPECT_EQ(TryAsOtherUser(path_), 1) << "the folder and the socket are the owner's alone";
    ASSERT_EQ(::chmod(dir_.path().toLocal8Bit().constData(), 0755), 0);
    ASSERT_EQ(::chmod(path_.c_str(), 0777), 0);
    EXPECT_EQ(TryAsOtherUser(path_), 0) << "the server checks who is calling";
    EXPECT_TRUE(handler_.calls.empty());
    EXPECT_EQ(server_.ClientCount(), 0);
}

}  // namespace
}  // namespace kovaro::testing
