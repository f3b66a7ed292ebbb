#pragma once

// A web server a test starts for itself on 127.0.0.1, on a port the kernel picks (no fixed ports).
//
//     HttpServer server([](const std::string& path, int socket) {
//         HttpServer::send(socket, response("200 OK", path == "/levels" ? "[1, 2]" : ""));
//     });
//     WebRequest request = WebRequest::get(server.url("/levels"));

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace engine::test {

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

/// A whole response with its length, closing the connection after it.
inline std::string response(const std::string& status, const std::string& body)
{
    return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

} // namespace engine::test
