#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// One HTTP(S) or file GET, run by the engine loop's `pollAll` once a frame, never blocking it. The
/// caller owns the request: destroying it, or assigning another to it, cancels a transfer still
/// running. Only the schemes http, https and file are allowed, and redirects only to http and https.
/// Main thread only.
///
///     WebRequest request = WebRequest::get("https://example.org/levels.json");
///     ...each frame: if (request.isDone() && request.result() == WebRequest::Result::Done)
///     use(request.bytes());
class WebRequest {
public:
    enum class Result {
        InProgress,
        Done,            ///< The whole response arrived with a status below 400 (file URLs: 0).
        ConnectionError, ///< Refused URL, network failure, time-out or size cap; bytes() is empty.
        ProtocolError,   ///< HTTP status 400 or above; bytes() holds the server's body.
    };

    static constexpr double kDefaultTimeoutSeconds = 30.0;
    static constexpr std::size_t kDefaultMaxBytes = 64u << 20;

    /// Starts a GET. `timeoutSeconds` bounds the whole transfer (0: none); a response body of more
    /// than `maxBytes` aborts it (0: no cap). A refused or malformed URL fails at once.
    static WebRequest get(const std::string& url, double timeoutSeconds = kDefaultTimeoutSeconds,
                          std::size_t maxBytes = kDefaultMaxBytes);

    /// Moves every running transfer on as far as it can without waiting. Once a frame.
    static void pollAll();

    /// Blocks until a running transfer has something to do or `maxMilliseconds` passed, for tools
    /// and tests that wait for a request outside the frame loop.
    static void waitAll(int maxMilliseconds);

    /// An empty request (also what a moved-from one becomes): done, with a connection error.
    WebRequest();
    WebRequest(WebRequest&& other) noexcept;
    WebRequest& operator=(WebRequest&& other) noexcept;
    ~WebRequest();

    bool isDone() const { return result() != Result::InProgress; }
    Result result() const;
    /// 0..1 by the bytes received of those announced; 0 while the size is unknown, 1 once done.
    float progress() const;
    /// Why it failed: curl's message, the size cap, or the HTTP status line ("HTTP/1.1 404 Not
    /// Found"). Empty unless it failed.
    const std::string& error() const;
    /// The HTTP status of the last response, 0 before one arrives and for file URLs.
    int responseCode() const;
    const std::vector<uint8_t>& bytes() const;
    const std::string& url() const;

private:
    struct Transfer;
    explicit WebRequest(std::unique_ptr<Transfer> transfer);
    const Transfer& transfer() const; ///< An empty request's stand-in when there is none.

    std::unique_ptr<Transfer> transfer_;
};

} // namespace engine
