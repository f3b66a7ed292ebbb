#include "engine/platform/WebRequest.h"

#include "engine/platform/Files.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <future>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace engine;
using engine::test::LogCapture;
using engine::test::TempFolder;

namespace {

/// A listening socket on 127.0.0.1 with a port the kernel picks.
class Listener {
public:
    Listener()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        bool ok = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
                  ::listen(fd_, 16) == 0 &&
                  ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0;
        EXPECT_TRUE(ok) << "cannot listen on 127.0.0.1";
        port_ = ntohs(address.sin_port);
    }
    ~Listener() { ::close(fd_); }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    int fd() const { return fd_; }
    std::string url(const std::string& path) const
    {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

/// Serves one connection at a time on its own thread: reads a request's head, then hands the path
/// and the socket to `respond`, which writes whatever it likes.
class HttpServer {
public:
    using Respond = std::function<void(const std::string& path, int socket)>;

    explicit HttpServer(Respond respond) : respond_(std::move(respond))
    {
        thread_ = std::thread([this] { serve(); });
    }
    ~HttpServer()
    {
        ::shutdown(listener_.fd(), SHUT_RDWR); // wakes accept()
        thread_.join();
    }
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    std::string url(const std::string& path) const { return listener_.url(path); }

    static void send(int socket, const std::string& bytes)
    {
        ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }

private:
    void serve()
    {
        for (;;) {
            int client = ::accept4(listener_.fd(), nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) {
                return;
            }
            std::string head;
            char buffer[1024];
            while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
                ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
                if (got <= 0) {
                    break;
                }
                head.append(buffer, static_cast<std::size_t>(got));
            }
            // "GET /path HTTP/1.1"
            std::size_t start = head.find(' ') + 1;
            respond_(head.substr(start, head.find(' ', start) - start), client);
            ::close(client);
        }
    }

    Listener listener_;
    Respond respond_;
    std::thread thread_;
};

std::string response(const std::string& status, const std::string& body)
{
    return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

/// Polls as the frame loop would, waiting inside curl between polls; bounded, never sleeping.
bool finish(const WebRequest& request)
{
    for (int i = 0; i < 1000 && !request.isDone(); ++i) {
        WebRequest::pollAll();
        if (!request.isDone()) {
            WebRequest::waitAll(100);
        }
    }
    return request.isDone();
}

std::string text(const WebRequest& request)
{
    return std::string(request.bytes().begin(), request.bytes().end());
}

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override { ::setenv("no_proxy", "127.0.0.1", 1); }
};

} // namespace

TEST_F(WebRequestTest, FileUrlBringsTheFileWhole)
{
    TempFolder dir;
    const std::string body(100000, 'h');
    ASSERT_TRUE(files::writeTextAtomic(dir / "levels.json", body));
    WebRequest request = WebRequest::get("file://" + (dir / "levels.json"));
    ASSERT_TRUE(finish(request));
    EXPECT_EQ(request.result(), WebRequest::Result::Done) << request.error();
    EXPECT_EQ(text(request), body);
    EXPECT_EQ(request.progress(), 1.0f);
    EXPECT_EQ(request.responseCode(), 0);
    EXPECT_EQ(request.error(), "");
}

TEST_F(WebRequestTest, RefusedUrlsFailAtOnce)
{
    for (const char* url : {"ftp://127.0.0.1/levels.json", "gopher://127.0.0.1/", "javascript:alert(1)",
                            "dict://127.0.0.1/", "levels.json", ""}) {
        SCOPED_TRACE(url);
        LogCapture log;
        WebRequest request = WebRequest::get(url);
        EXPECT_TRUE(request.isDone());
        EXPECT_EQ(request.result(), WebRequest::Result::ConnectionError);
        EXPECT_FALSE(request.error().empty());
        EXPECT_EQ(log.count(LogLevel::Error, std::string("url=") + url), 1);
    }
}

TEST_F(WebRequestTest, ConnectionErrorsEndTheRequest)
{
    TempFolder dir;
    ASSERT_TRUE(files::writeTextAtomic(dir / "big.bin", std::string(10000, 'b')));
    HttpServer server([](const std::string& path, int socket) {
        if (path == "/stream") {
            // No length announced: only the body's own size can trip the cap.
            HttpServer::send(socket,
                             "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string(100000, 's'));
        } else if (path == "/to-file") {
            HttpServer::send(socket, "HTTP/1.1 302 Found\r\nLocation: file:///etc/passwd\r\n"
                                     "Content-Length: 0\r\nConnection: close\r\n\r\n");
        }
    });
    struct Case {
        const char* name;
        std::string url;
        std::size_t maxBytes;
        const char* errorPart;
    };
    const Case cases[] = {
        {"missing file", "file://" + (dir / "missing.bin"), 0, ""},
        {"file over the cap", "file://" + (dir / "big.bin"), 1024, "larger than 1024 bytes"},
        {"stream over the cap", server.url("/stream"), 4096, "larger than 4096 bytes"},
        {"redirect to a file", server.url("/to-file"), 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        WebRequest request = WebRequest::get(c.url, WebRequest::kDefaultTimeoutSeconds, c.maxBytes);
        ASSERT_TRUE(finish(request));
        EXPECT_EQ(request.result(), WebRequest::Result::ConnectionError);
        EXPECT_NE(request.error(), "");
        EXPECT_NE(request.error().find(c.errorPart), std::string::npos) << request.error();
        EXPECT_TRUE(request.bytes().empty());
        EXPECT_EQ(log.count(LogLevel::Error, "url=" + c.url), 1);
    }
    EXPECT_TRUE(files::exists("/etc/passwd")); // the redirect case is meaningful only if it exists
}

TEST_F(WebRequestTest, HttpStatusDecidesBetweenDoneAndProtocolError)
{
    HttpServer server([](const std::string& path, int socket) {
        if (path == "/levels.json") {
            HttpServer::send(socket, response("200 OK", "[\"cliff\"]"));
        } else {
            HttpServer::send(socket, response("404 Not Found", "no such level"));
        }
    });
    LogCapture log;
    WebRequest found = WebRequest::get(server.url("/levels.json"));
    WebRequest missing = WebRequest::get(server.url("/nothing.json"));
    ASSERT_TRUE(finish(found));
    ASSERT_TRUE(finish(missing));

    EXPECT_EQ(found.result(), WebRequest::Result::Done) << found.error();
    EXPECT_EQ(found.responseCode(), 200);
    EXPECT_EQ(text(found), "[\"cliff\"]");
    EXPECT_EQ(found.error(), "");

    EXPECT_EQ(missing.result(), WebRequest::Result::ProtocolError);
    EXPECT_EQ(missing.responseCode(), 404);
    EXPECT_EQ(missing.error(), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(text(missing), "no such level");
    EXPECT_EQ(log.count(LogLevel::Error, "404"), 1);
}

TEST_F(WebRequestTest, ProgressFollowsTheAnnouncedLength)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    HttpServer server([&](const std::string&, int socket) {
        HttpServer::send(socket, "HTTP/1.1 200 OK\r\nContent-Length: 200\r\nConnection: close\r\n\r\n" +
                                     std::string(100, 'a'));
        released.wait();
        HttpServer::send(socket, std::string(100, 'b'));
    });
    WebRequest request = WebRequest::get(server.url("/half"));
    for (int i = 0; i < 1000; ++i) {
        WebRequest::pollAll();
        if (request.bytes().size() >= 100) {
            break;
        }
        WebRequest::waitAll(100);
    }
    EXPECT_FALSE(request.isDone());
    EXPECT_FLOAT_EQ(request.progress(), 0.5f);
    release.set_value();
    ASSERT_TRUE(finish(request));
    EXPECT_EQ(request.result(), WebRequest::Result::Done) << request.error();
    EXPECT_EQ(request.progress(), 1.0f);
    EXPECT_EQ(request.bytes().size(), 200u);
}

TEST_F(WebRequestTest, ASilentServerTimesOut)
{
    Listener silent; // accepts connections in the kernel, never answers
    LogCapture log;
    WebRequest request = WebRequest::get(silent.url("/levels.json"), 0.2);
    ASSERT_TRUE(finish(request));
    EXPECT_EQ(request.result(), WebRequest::Result::ConnectionError);
    EXPECT_NE(lower(request.error()).find("timed out"), std::string::npos) << request.error();
}

TEST_F(WebRequestTest, MovingKeepsTheTransferAndDestroyingCancelsIt)
{
    TempFolder dir;
    ASSERT_TRUE(files::writeTextAtomic(dir / "a.txt", "moved along"));
    Listener silent;
    {
        WebRequest abandoned = WebRequest::get(silent.url("/never"));
        WebRequest::pollAll();
        EXPECT_FALSE(abandoned.isDone());
    }
    WebRequest first = WebRequest::get("file://" + (dir / "a.txt"));
    WebRequest second = std::move(first);
    ASSERT_TRUE(finish(second));
    EXPECT_EQ(text(second), "moved along");
    EXPECT_TRUE(first.isDone());
    EXPECT_EQ(first.result(), WebRequest::Result::ConnectionError);

    WebRequest empty;
    EXPECT_TRUE(empty.isDone());
    EXPECT_NE(empty.error(), "");
}
