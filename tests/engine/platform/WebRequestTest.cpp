/*
 * Runs whole transfers from local files and from small servers on the loopback address. A request
 * begins with get, moves forward only as the test calls the static pollAll and waitAll, and is
 * read through result, error and bytes once isDone holds. The finish helper drives that loop; the
 * progress test has a loop of its own because it must stop halfway. Bad URLs and requests without
 * a transfer are expected to be done with no polling at all.
 */
#include "engine/platform/WebRequest.h"

#include "engine/platform/Files.h"

#include "../../support/HttpServer.h"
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
using engine::test::HttpServer;
using engine::test::Listener;
using engine::test::LogCapture;
using engine::test::response;
using engine::test::TempFolder;

namespace {

/// Polls as the frame loop would, waiting inside curl between polls; bounded, never sleeping.
bool finish(const WebRequest& request)
{
    for (int i = 0; i < 1000 && !request.isDone(); ++i) {
        WebRequest::pollAll();
        // Asked again after the poll, so that a request which has just ended does not sit through
        // one more wait.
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
    // The lambda takes unsigned char because tolower is undefined for negative values, which a
    // plain char can hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

class WebRequestTest : public ::testing::Test {
protected:
    // curl reads no_proxy; with it a proxy set in the environment does not get the requests meant
    // for the loopback servers.
    void SetUp() override { ::setenv("no_proxy", "127.0.0.1", 1); }
};

} // namespace

TEST_F(WebRequestTest, FileUrlBringsTheFileWhole)
{
    TempFolder dir;
    // At 100000 bytes the body is larger than the 16 KiB curl hands over at a time by default, so
    // it has to be put together from several pieces.
    const std::string body(100000, 'h');
    ASSERT_TRUE(files::writeTextAtomic(dir / "levels.json", body));
    WebRequest request = WebRequest::get("file://" + (dir / "levels.json"));
    ASSERT_TRUE(finish(request));
    EXPECT_EQ(request.result(), WebRequest::Result::Done) << request.error();
    EXPECT_EQ(text(request), body);
    EXPECT_EQ(request.progress(), 1.0f);
    // A file transfer has no HTTP status, so the code stays 0 and success has to be read from
    // result.
    EXPECT_EQ(request.responseCode(), 0);
    EXPECT_EQ(request.error(), "");
}

TEST_F(WebRequestTest, RefusedUrlsFailAtOnce)
{
    // Four schemes that are not accepted, a name without a scheme and no URL at all.
    for (const char* url : {"ftp://127.0.0.1/levels.json", "gopher://127.0.0.1/", "javascript:alert(1)",
                            "dict://127.0.0.1/", "levels.json", ""}) {
        SCOPED_TRACE(url);
        // A new capture for each URL, so the count of 1 below belongs to this URL alone.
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
            // A server must not be able to steer a request to a local file: following this
            // redirect has to end in an error with no bytes.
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
    // The caps are well below the bodies: 1024 against a file of 10000 bytes, 4096 against a
    // stream of 100000. The other two cases fail for reasons unrelated to size.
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
        // What arrived before the failure is not handed out: the stream leaves no bytes here even
        // though it ran up to its cap.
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
    // Started before the first one is finished, so both transfers are under way together and each
    // must keep its own status and body.
    WebRequest missing = WebRequest::get(server.url("/nothing.json"));
    ASSERT_TRUE(finish(found));
    ASSERT_TRUE(finish(missing));

    EXPECT_EQ(found.result(), WebRequest::Result::Done) << found.error();
    EXPECT_EQ(found.responseCode(), 200);
    EXPECT_EQ(text(found), "[\"cliff\"]");
    EXPECT_EQ(found.error(), "");

    // A 404 is still a complete exchange. Unlike a connection error it keeps the body and the
    // code, and the status line becomes the error text.
    EXPECT_EQ(missing.result(), WebRequest::Result::ProtocolError);
    EXPECT_EQ(missing.responseCode(), 404);
    EXPECT_EQ(missing.error(), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(text(missing), "no such level");
    EXPECT_EQ(log.count(LogLevel::Error, "404"), 1);
}

TEST_F(WebRequestTest, ProgressFollowsTheAnnouncedLength)
{
    // Holds the server between its two halves. Until the promise is set, 100 of the 200 announced
    // bytes are all that can arrive, so the progress of 0.5 does not depend on timing.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    HttpServer server([&](const std::string&, int socket) {
        HttpServer::send(socket, "HTTP/1.1 200 OK\r\nContent-Length: 200\r\nConnection: close\r\n\r\n" +
                                     std::string(100, 'a'));
        released.wait();
        HttpServer::send(socket, std::string(100, 'b'));
    });
    WebRequest request = WebRequest::get(server.url("/half"));
    // finish would not do here, since the request cannot end before the release. The loop leaves
    // as soon as the first half is in.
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
    // The kernel accepts the connection, so the limit of 0.2 runs out while waiting for an answer,
    // not while connecting.
    WebRequest request = WebRequest::get(silent.url("/levels.json"), 0.2);
    ASSERT_TRUE(finish(request));
    EXPECT_EQ(request.result(), WebRequest::Result::ConnectionError);
    // Compared in lower case so that the check does not depend on how the message is capitalised.
    EXPECT_NE(lower(request.error()).find("timed out"), std::string::npos) << request.error();
}

TEST_F(WebRequestTest, MovingKeepsTheTransferAndDestroyingCancelsIt)
{
    TempFolder dir;
    ASSERT_TRUE(files::writeTextAtomic(dir / "a.txt", "moved along"));
    Listener silent;
    {
        // Goes out of scope with its transfer still open. The polls made later for the other
        // requests must then no longer touch it.
        WebRequest abandoned = WebRequest::get(silent.url("/never"));
        WebRequest::pollAll();
        EXPECT_FALSE(abandoned.isDone());
    }
    WebRequest first = WebRequest::get("file://" + (dir / "a.txt"));
    // Moved before any poll, so the transfer has to deliver into the new object. The old one
    // reports done with an error, which lets a loop waiting on it end.
    WebRequest second = std::move(first);
    ASSERT_TRUE(finish(second));
    EXPECT_EQ(text(second), "moved along");
    EXPECT_TRUE(first.isDone());
    EXPECT_EQ(first.result(), WebRequest::Result::ConnectionError);

    WebRequest empty;
    EXPECT_TRUE(empty.isDone());
    EXPECT_NE(empty.error(), "");
}
