/*
 * Runs http, https and file GETs on the main thread through one shared curl multi handle, so that
 * several can progress at once. get() checks the URL, sets up an easy handle and registers it;
 * pollAll() lets curl move the transfers on, during which onBody and onHeader fill the Transfer,
 * and finish() turns the outcome into a result. Curl keeps the Transfer's address, so it lives on
 * the heap and stays put while the WebRequest owning it is moved.
 */
#include "engine/platform/WebRequest.h"

#include "engine/core/Log.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace engine {
namespace {

constexpr const char* kAllowedSchemes = "http,https,file";
// A server must not be able to send us to a local file.
constexpr const char* kAllowedRedirectSchemes = "http,https";
constexpr long kMaxRedirects = 8;

/// The one curl multi handle behind every request. Made on first use and never destroyed, so a
/// request that outlives the other statics can still clean up.
CURLM* multi(bool create = true)
{
    // Stays null until the first get() that passes the scheme checks, so pollAll() and waitAll(),
    // which pass false, return at once before then. It is also null if curl_multi_init() failed,
    // which get() reports as a ConnectionError.
    static CURLM* handle = nullptr;
    if (!handle && create) {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        handle = curl_multi_init();
    }
    return handle;
}

/// The URL's scheme, lower case, or empty when it does not parse as a URL with one.
std::string schemeOf(const std::string& url)
{
    std::string scheme;
    CURLU* parsed = curl_url();
    char* part = nullptr;
    // Without CURLU_NON_SUPPORT_SCHEME curl would refuse to parse a scheme it does not support,
    // and get() could not name that scheme in its error.
    if (parsed && curl_url_set(parsed, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_SCHEME, &part, 0) == CURLUE_OK) {
        scheme = part;
        std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    }
    curl_free(part);
    curl_url_cleanup(parsed);
    return scheme;
}

} // namespace

struct WebRequest::Transfer {
    std::string url;
    CURL* easy = nullptr; ///< Only while in progress; also registered with the multi handle then.
    Result result = Result::InProgress;
    std::string error;
    int responseCode = 0;
    std::vector<uint8_t> bytes;
    std::size_t maxBytes = 0;
    bool overCap = false;
    std::string statusLine; ///< Of the latest response, for the protocol error's text.
    // Curl writes here while the easy handle lives. The destructor calls release() before the
    // members go, so the buffer outlasts the handle.
    char curlError[CURL_ERROR_SIZE] = {};

    Transfer() = default;
    Transfer(Result result_, std::string error_) : result(result_), error(std::move(error_)) {}
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() { release(); }

    // Does nothing once easy is null, so finish(), fail() and the destructor can all call it. The
    // handle leaves the multi handle before its cleanup, the order curl requires.
    void release()
    {
        if (easy) {
            curl_multi_remove_handle(multi(), easy);
            curl_easy_cleanup(easy);
            easy = nullptr;
        }
    }

    void fail(Result why, std::string text)
    {
        release();
        result = why;
        error = std::move(text);
        // A partial body is dropped, but responseCode stays: a time-out in the middle of a 200
        // response leaves 200 with no bytes.
        if (why == Result::ConnectionError) {
            bytes.clear();
        }
        Log::error("Web request failed: " + error + " url=" + url);
    }

    void finish(CURLcode code)
    {
        // Read first, as release() frees the easy handle. The cap is tested before the general
        // error because onBody's abort arrives here as a write error, whose text would hide the
        // reason.
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        responseCode = static_cast<int>(status);
        if (overCap || code == CURLE_FILESIZE_EXCEEDED) {
            fail(Result::ConnectionError,
                 "the response is larger than " + std::to_string(maxBytes) + " bytes");
        } else if (code != CURLE_OK) {
            fail(Result::ConnectionError, curlError[0] ? curlError : curl_easy_strerror(code));
        } else if (responseCode >= 400) {
            fail(Result::ProtocolError, statusLine.empty() ? std::to_string(responseCode) : statusLine);
        } else {
            release();
            result = Result::Done;
        }
    }

    static size_t onBody(char* data, size_t size, size_t count, void* self)
    {
        auto* t = static_cast<Transfer*>(self);
        const std::size_t n = size * count;
        // Tested before the insert, so bytes never grows past the cap: with a cap of 100 and 90
        // held, a chunk of 10 is taken and one of 11 aborts.
        if (t->maxBytes != 0 && t->bytes.size() + n > t->maxBytes) {
            t->overCap = true;
            return 0; // aborts the transfer
        }
        t->bytes.insert(t->bytes.end(), data, data + n);
        return n;
    }

    static size_t onHeader(char* data, size_t size, size_t count, void* self)
    {
        auto* t = static_cast<Transfer*>(self);
        const std::size_t n = size * count;
        std::string line(data, n);
        // Each response in a redirect chain has its own status line, and a later one replaces the
        // earlier.
        if (line.starts_with("HTTP/")) {
            while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ')) {
                line.pop_back();
            }
            t->statusLine = std::move(line);
        }
        return n;
    }
};

WebRequest::WebRequest() = default;
WebRequest::WebRequest(std::unique_ptr<Transfer> transfer) : transfer_(std::move(transfer)) {}
WebRequest::WebRequest(WebRequest&& other) noexcept = default;
WebRequest& WebRequest::operator=(WebRequest&& other) noexcept = default;
WebRequest::~WebRequest() = default;

WebRequest WebRequest::get(const std::string& url, double timeoutSeconds, std::size_t maxBytes)
{
    auto t = std::make_unique<Transfer>();
    t->url = url;
    t->maxBytes = maxBytes;

    const std::string scheme = schemeOf(url);
    if (scheme.empty()) {
        t->fail(Result::ConnectionError, "not a URL of the form http://, https:// or file://");
        return WebRequest(std::move(t));
    }
    if (scheme != "http" && scheme != "https" && scheme != "file") {
        t->fail(Result::ConnectionError,
                "the scheme \"" + scheme + "\" is not allowed (only http, https, file)");
        return WebRequest(std::move(t));
    }
    CURLM* handle = multi();
    t->easy = handle ? curl_easy_init() : nullptr;
    if (!t->easy) {
        t->fail(Result::ConnectionError, "curl could not start a transfer");
        return WebRequest(std::move(t));
    }
    CURL* easy = t->easy;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kAllowedSchemes);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedRedirectSchemes);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Handhold/" HANDHOLD_VERSION);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->curlError);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, t.get());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, t.get());
    if (timeoutSeconds > 0) {
        // Rounded to whole milliseconds but never to 0, which curl takes as no limit: 2.5 s gives
        // 2500, 0.0002 s gives 1.
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, std::max(1L, std::lround(timeoutSeconds * 1000.0)));
    }
    if (maxBytes != 0) {
        // Refuses a response whose announced size is over the cap; onBody counts what really
        // arrives, for responses that announce none.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
    }
    if (CURLMcode code = curl_multi_add_handle(handle, easy); code != CURLM_OK) {
        // Cleaned up here because the handle never joined the multi handle; with easy null, the
        // release() inside fail() has nothing to take out.
        curl_easy_cleanup(easy);
        t->easy = nullptr;
        t->fail(Result::ConnectionError, curl_multi_strerror(code));
    }
    return WebRequest(std::move(t));
}

void WebRequest::pollAll()
{
    CURLM* handle = multi(false);
    if (!handle) {
        return;
    }
    int running = 0;
    curl_multi_perform(handle, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(handle, &left)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        // Read both before finish() removes the handle, which frees the message.
        CURLcode code = message->data.result;
        char* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        // The Transfer is still alive: a destroyed request took its handle out in release(), and
        // curl drops that handle's messages with it.
        reinterpret_cast<Transfer*>(transfer)->finish(code);
    }
}

void WebRequest::waitAll(int maxMilliseconds)
{
    if (CURLM* handle = multi(false)) {
        // Only waits; the caller still needs pollAll() to move the transfers on. A negative time
        // is raised to 0, as curl rejects it.
        curl_multi_poll(handle, nullptr, 0, std::max(0, maxMilliseconds), nullptr);
    }
}

const WebRequest::Transfer& WebRequest::transfer() const
{
    static const Transfer empty(Result::ConnectionError, "no request was made");
    return transfer_ ? *transfer_ : empty;
}

WebRequest::Result WebRequest::result() const
{
    return transfer().result;
}

float WebRequest::progress() const
{
    if (!transfer_ || transfer_->result != Result::InProgress) {
        return 1.0f;
    }
    curl_off_t expected = -1;
    curl_easy_getinfo(transfer_->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
    // The length is -1 while unknown, and 0 would divide by zero below. With 512 of 1024 bytes in,
    // the result is 0.5; with all of them in but the transfer not yet finished, 0.999.
    if (expected <= 0) {
        return 0.0f;
    }
    // Never 1 before the transfer is finished.
    float fraction = static_cast<float>(double(transfer_->bytes.size()) / double(expected));
    return std::clamp(fraction, 0.0f, 0.999f);
}

const std::string& WebRequest::error() const
{
    return transfer().error;
}

int WebRequest::responseCode() const
{
    return transfer().responseCode;
}

const std::vector<uint8_t>& WebRequest::bytes() const
{
    return transfer().bytes;
}

const std::string& WebRequest::url() const
{
    return transfer().url;
}

} // namespace engine
