/*
 * Wraps the system's socket calls so that network code sees closed sockets and result values
 * instead of blocking waits and signals. Each socket class owns one descriptor, with -1 meaning
 * closed; moving hands it over and destruction closes it. Endpoints are turned into system address
 * records just before connect, bind or sendto, and turned back on the way in. Errno values go
 * through `failure` at once, before another call can change them. A TCP client goes from
 * `startConnect` through `pollConnect` to send and receive, while `connect` runs the first two
 * under one deadline; name lookups wait on a detached thread.
 */
#include "engine/platform/Socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <chrono>
#include <cstring>
#include <utility>

namespace engine {

namespace {

// Several errno values share one answer, so callers branch on the kind while `SocketResult::code`
// keeps the exact number. EPIPE and ECONNRESET, for example, both become `Reset`.
SocketError classify(int code)
{
    switch (code) {
    case 0:
        return SocketError::None;
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    // On systems where both names have the same value, a second case label would not compile,
    // hence the guard.
    case EWOULDBLOCK:
#endif
    case EINPROGRESS:
    case EINTR:
        return SocketError::WouldBlock;
    case ECONNRESET:
    case EPIPE:
        return SocketError::Reset;
    case ECONNREFUSED:
        return SocketError::Refused;
    case ETIMEDOUT:
        return SocketError::TimedOut;
    case ECONNABORTED:
    case EPROTO:
        return SocketError::Aborted;
    case EMFILE:
    case ENFILE:
    case ENOBUFS:
    case ENOMEM:
        return SocketError::TooManyFiles;
    case EADDRINUSE:
        return SocketError::AddressInUse;
    case EMSGSIZE:
        return SocketError::MessageTooLong;
    case ENETUNREACH:
    case EHOSTUNREACH:
    case ENETDOWN:
        return SocketError::Unreachable;
    case EBADF:
    case EINVAL:
    case EAFNOSUPPORT:
    case ENOTSOCK:
    case ENOTCONN:
        return SocketError::Invalid;
    default:
        return SocketError::Other;
    }
}

SocketResult failure(int code)
{
    return SocketResult{0, classify(code), code};
}

// Lets callers pass null when they don't want the reason. Successful calls report an empty result
// too, so a reused result never keeps an older failure.
void report(SocketResult* out, const SocketResult& r)
{
    if (out) {
        *out = r;
    }
}

// The flags are part of the socket call itself, so there is no moment in which the descriptor
// could block or be inherited by a program started from another thread.
int makeSocket(const Endpoint& e, int type)
{
    return ::socket(e.isIPv6() ? AF_INET6 : AF_INET, type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
}

// Returns the events that are set, or 0 for a closed descriptor, a wait that ran out or a failed
// poll; callers can't tell these apart. POLLERR, POLLHUP and POLLNVAL can come back without being
// asked for, so callers mask for what they mean.
short pollEvents(int fd, short events, int waitMilliseconds)
{
    if (fd < 0) {
        return 0;
    }
    pollfd p{fd, events, 0};
    int n;
    do {
        n = ::poll(&p, 1, waitMilliseconds);
    } while (n < 0 && errno == EINTR);
    return n > 0 ? p.revents : 0;
}

void closeFd(int& fd)
{
    if (fd >= 0) {
        ::close(fd);
        // Marking it closed makes a second close do nothing. Without this, a later close could hit
        // an unrelated file that was given the same number.
        fd = -1;
    }
}

// Reading SO_ERROR also clears it, so the outcome of a connect can be fetched just once. If the
// query itself fails, its errno stands in for the outcome.
int pendingError(int fd)
{
    int code = 0;
    socklen_t len = sizeof code;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &code, &len) != 0) {
        return errno;
    }
    return code;
}

// Gives an invalid endpoint when the socket is closed or the system has no name for it; for the
// peer's name that includes a socket that isn't connected.
Endpoint nameOf(int fd, bool peer)
{
    if (fd < 0) {
        return {};
    }
    sockaddr_storage s{};
    socklen_t len = sizeof s;
    const int r = peer ? ::getpeername(fd, reinterpret_cast<sockaddr*>(&s), &len)
                       : ::getsockname(fd, reinterpret_cast<sockaddr*>(&s), &len);
    return r == 0 ? Endpoint::fromSockaddr(&s) : Endpoint{};
}

void setIntOption(int fd, int level, int name, int value)
{
    if (fd >= 0) {
        ::setsockopt(fd, level, name, &value, sizeof value);
    }
}

} // namespace

std::string_view socketErrorName(SocketError error)
{
    switch (error) {
    case SocketError::None:
        return "none";
    case SocketError::WouldBlock:
        return "would block";
    case SocketError::Closed:
        return "closed";
    case SocketError::Reset:
        return "reset";
    case SocketError::Refused:
        return "refused";
    case SocketError::TimedOut:
        return "timed out";
    case SocketError::Aborted:
        return "aborted";
    case SocketError::TooManyFiles:
        return "too many open files";
    case SocketError::AddressInUse:
        return "address in use";
    case SocketError::MessageTooLong:
        return "message too long";
    case SocketError::Unreachable:
        return "unreachable";
    case SocketError::Invalid:
        return "invalid";
    case SocketError::Other:
        return "error";
    }
    // Reached just by a value outside the enumerators. With no default case above, the compiler
    // can warn when a new enumerator is left out.
    return "error";
}

// The system's text wins when there is an errno. Results made here without one, such as an orderly
// close with code 0, fall back to the name: "closed".
std::string SocketResult::message() const
{
    if (error == SocketError::TimedOut && code == 0) {
        return "timed out";
    }
    return code != 0 ? std::string(std::strerror(code)) : std::string(socketErrorName(error));
}

// --- Endpoint ---

std::optional<Endpoint> Endpoint::parse(std::string_view address, uint16_t port)
{
    if (address.empty()) {
        return anyIPv4(port);
    }
    const std::string text(address);
    Endpoint e;
    e.port_ = port;
    // An IPv4 address fills the first 4 of the 16 bytes and the others stay zero. Comparison
    // covers the whole array, so equal addresses must have equal tails.
    if (::inet_pton(AF_INET, text.c_str(), e.bytes_) == 1) {
        e.family_ = 4;
        return e;
    }
    if (::inet_pton(AF_INET6, text.c_str(), e.bytes_) == 1) {
        e.family_ = 6;
        return e;
    }
    return std::nullopt;
}

namespace {

std::optional<Endpoint> systemLookup(const std::string& host, std::string& error)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Naming one socket type keeps the resolver from listing the same address once for each type.
    // The result is still used for any kind of socket, since just the address is kept.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int r = ::getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (r != 0 || !found) {
        error = ::gai_strerror(r);
        return std::nullopt;
    }
    // The first IPv4 address if there is one, since servers here listen on IPv4.
    const addrinfo* pick = found;
    for (const addrinfo* a = found; a; a = a->ai_next) {
        if (a->ai_family == AF_INET) {
            pick = a;
            break;
        }
    }
    // Copied out before the list is freed, because `pick` points into it. No service was asked
    // for, so the port is filled in by `resolve`.
    Endpoint e = Endpoint::fromSockaddr(pick->ai_addr);
    ::freeaddrinfo(found);
    return e;
}

// Holds the replacement set by `setLookup`, empty until then. It has no lock, so it must not be
// replaced while another thread is in `resolve`.
Endpoint::Lookup& lookupOverride()
{
    static Endpoint::Lookup lookup;
    return lookup;
}

/// One lookup's answer, shared by the waiting caller and the lookup's thread, which may outlive
/// the wait.
struct LookupAnswer {
    // Guards the fields below, which the lookup's thread writes and the waiting caller reads.
    std::mutex mutex;
    std::condition_variable done;
    // The wait tests this flag rather than trusting the wake-up, which covers both a spurious wake
    // and an answer that arrives before the wait begins.
    bool finished = false;
    std::optional<Endpoint> found;
    std::string error;
};

} // namespace

void Endpoint::setLookup(Lookup lookup)
{
    lookupOverride() = std::move(lookup);
}

std::optional<Endpoint> Endpoint::resolve(const std::string& host, uint16_t port, std::string* error,
                                          int timeoutMilliseconds)
{
    // Numeric addresses return here without starting a thread. An empty host does too, as `parse`
    // takes it for every IPv4 address.
    if (auto numeric = parse(host, port)) {
        return numeric;
    }
    Lookup lookup = lookupOverride() ? lookupOverride() : Lookup(systemLookup);
    auto answer = std::make_shared<LookupAnswer>();
    try {
        // Everything is captured by value: after a timeout the caller's `host` may be gone while
        // the lookup still runs. The shared pointer keeps the answer alive until the later of the
        // two is finished.
        std::thread([answer, lookup = std::move(lookup), host] {
            std::string why;
            // The lookup runs before the lock is taken. Holding the mutex during it would stop the
            // caller from waking at its timeout, since the wait has to take the mutex again to
            // return.
            std::optional<Endpoint> found = lookup(host, why);
            std::lock_guard<std::mutex> lock(answer->mutex);
            answer->found = found;
            answer->error = std::move(why);
            answer->finished = true;
            answer->done.notify_all();
        }).detach();
    } catch (const std::system_error& e) {
        if (error) {
            *error = std::string("name lookup not started: ") + e.what();
        }
        return std::nullopt;
    }
    std::unique_lock<std::mutex> lock(answer->mutex);
    // A negative timeout counts as 0, which accepts just an answer that is already there.
    if (!answer->done.wait_for(lock, std::chrono::milliseconds(std::max(timeoutMilliseconds, 0)),
                               [&] { return answer->finished; })) {
        if (error) {
            *error = "name lookup timed out";
        }
        return std::nullopt;
    }
    if (!answer->found) {
        if (error) {
            *error = answer->error;
        }
        return std::nullopt;
    }
    Endpoint e = *answer->found;
    e.port_ = port;
    return e;
}

Endpoint Endpoint::loopback(uint16_t port)
{
    return *parse("127.0.0.1", port);
}

Endpoint Endpoint::anyIPv4(uint16_t port)
{
    Endpoint e;
    e.family_ = 4;
    e.port_ = port;
    return e;
}

std::string Endpoint::address() const
{
    char text[INET6_ADDRSTRLEN] = {};
    if (family_ == 4) {
        ::inet_ntop(AF_INET, bytes_, text, sizeof text);
    } else if (family_ == 6) {
        ::inet_ntop(AF_INET6, bytes_, text, sizeof text);
    }
    return text;
}

std::string Endpoint::text() const
{
    if (family_ == 6) {
        return "[" + address() + "]:" + std::to_string(port_);
    }
    return address() + ":" + std::to_string(port_);
}

// `storage` must have room for the larger IPv6 record; callers pass a `sockaddr_storage`. Returns
// the length the system calls need. Any family other than 6 is written as IPv4, so callers check
// `isValid` first.
std::size_t Endpoint::toSockaddr(void* storage) const
{
    if (family_ == 6) {
        auto* s = static_cast<sockaddr_in6*>(storage);
        std::memset(s, 0, sizeof *s);
        s->sin6_family = AF_INET6;
        // Ports travel high byte first: 13000 is 0x32C8 and is stored as the bytes 32 C8.
        s->sin6_port = htons(port_);
        std::memcpy(&s->sin6_addr, bytes_, 16);
        return sizeof *s;
    }
    auto* s = static_cast<sockaddr_in*>(storage);
    std::memset(s, 0, sizeof *s);
    s->sin_family = AF_INET;
    s->sin_port = htons(port_);
    std::memcpy(&s->sin_addr, bytes_, 4);
    return sizeof *s;
}

// The family field decides how the record is read. Families other than IPv4 and IPv6 leave the
// endpoint invalid.
Endpoint Endpoint::fromSockaddr(const void* storage)
{
    Endpoint e;
    const auto* any = static_cast<const sockaddr*>(storage);
    if (any->sa_family == AF_INET) {
        const auto* s = static_cast<const sockaddr_in*>(storage);
        e.family_ = 4;
        e.port_ = ntohs(s->sin_port);
        std::memcpy(e.bytes_, &s->sin_addr, 4);
    } else if (any->sa_family == AF_INET6) {
        const auto* s = static_cast<const sockaddr_in6*>(storage);
        e.family_ = 6;
        e.port_ = ntohs(s->sin6_port);
        std::memcpy(e.bytes_, &s->sin6_addr, 16);
    }
    return e;
}

// --- TcpSocket ---

TcpSocket::TcpSocket(int fd) : fd_(fd)
{
    setKeepAlive(true);
    // Messages are small and each is sent whole: held back for an ACK they would wait up to 40 ms.
    setNoDelay(true);
}

TcpSocket::~TcpSocket()
{
    close();
}

TcpSocket::TcpSocket(TcpSocket&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), connecting_(std::exchange(other.connecting_, false))
{
}

TcpSocket& TcpSocket::operator=(TcpSocket&& other) noexcept
{
    // Without this test, moving a socket onto itself would close its own connection.
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        connecting_ = std::exchange(other.connecting_, false);
    }
    return *this;
}

TcpSocket TcpSocket::startConnect(const Endpoint& to, SocketResult* result)
{
    if (!to.isValid()) {
        report(result, SocketResult{0, SocketError::Invalid, 0});
        return {};
    }
    const int fd = makeSocket(to, SOCK_STREAM);
    if (fd < 0) {
        report(result, failure(errno));
        return {};
    }
    // From here `s` owns the descriptor, so the early return below closes it. The failure is
    // reported first, while errno is still that of the connect.
    TcpSocket s(fd);
    sockaddr_storage addr{};
    const socklen_t len = static_cast<socklen_t>(to.toSockaddr(&addr));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 && errno != EINPROGRESS) {
        report(result, failure(errno));
        return {};
    }
    // Set even when the connect finished at once. The first `pollConnect` then finds the socket
    // writable and settles it, so both cases take one path.
    s.connecting_ = true;
    report(result, {});
    return s;
}

// A socket that isn't connecting, such as an accepted one, answers `Connected` straight away.
// `Pending` leaves it open for another call; `Failed` closes it.
TcpSocket::ConnectState TcpSocket::pollConnect(int waitMilliseconds, SocketResult* result)
{
    if (fd_ < 0) {
        report(result, SocketResult{0, SocketError::Invalid, 0});
        return ConnectState::Failed;
    }
    if (!connecting_) {
        report(result, {});
        return ConnectState::Connected;
    }
    const short ev = pollEvents(fd_, POLLOUT, waitMilliseconds);
    if (ev == 0) {
        report(result, SocketResult{0, SocketError::WouldBlock, 0});
        return ConnectState::Pending;
    }
    // A finished connect makes the socket writable whether it worked or not, so the pending error
    // decides. A hang-up or error event with no code left is reported as ECONNREFUSED.
    const int code = pendingError(fd_);
    if (code != 0 || (ev & (POLLERR | POLLHUP))) {
        report(result, failure(code != 0 ? code : ECONNREFUSED));
        close();
        return ConnectState::Failed;
    }
    connecting_ = false;
    report(result, {});
    return ConnectState::Connected;
}

TcpSocket TcpSocket::connect(const Endpoint& to, int timeoutMilliseconds, SocketResult* result)
{
    TcpSocket s = startConnect(to, result);
    if (!s.isOpen()) {
        return s;
    }
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
    for (;;) {
        // The remaining time is worked out again on each pass, so the waits together keep to one
        // deadline. Once it reaches 0 there is still one poll without waiting, which catches a
        // connect that finished at the last moment, before `TimedOut` is reported. Returning an
        // empty socket closes `s`.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        const ConnectState state = s.pollConnect(static_cast<int>(std::max<long long>(left, 0)), result);
        if (state == ConnectState::Connected) {
            return s;
        }
        if (state == ConnectState::Failed) {
            return TcpSocket{};
        }
        if (left <= 0) {
            report(result, SocketResult{0, SocketError::TimedOut, 0});
            return TcpSocket{};
        }
    }
}

// An orderly close by the peer alone raises POLLIN, not a hang-up, so it doesn't turn this false;
// `receive` reports it as `Closed`.
bool TcpSocket::isConnected() const
{
    if (fd_ < 0 || connecting_) {
        return false;
    }
    const short ev = pollEvents(fd_, POLLIN, 0);
    if (ev & (POLLERR | POLLHUP | POLLNVAL)) {
        return false;
    }
    return nameOf(fd_, true).isValid();
}

// May send less than asked: with 1000 bytes given and room for 600, `bytes` is 600 with no error,
// and the caller must send the other 400 later.
SocketResult TcpSocket::send(std::span<const uint8_t> bytes)
{
    if (fd_ < 0) {
        return SocketResult{0, SocketError::Invalid, 0};
    }
    if (bytes.empty()) {
        return {};
    }
    ssize_t n;
    do {
        // MSG_NOSIGNAL turns a write to a broken connection into EPIPE, reported as `Reset`,
        // instead of a signal that would end the process.
        n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        return failure(errno);
    }
    return SocketResult{static_cast<std::size_t>(n), SocketError::None, 0};
}

SocketResult TcpSocket::receive(std::span<uint8_t> buffer)
{
    if (fd_ < 0) {
        return SocketResult{0, SocketError::Invalid, 0};
    }
    // Has to come before the call: a receive into an empty buffer returns 0, which would be taken
    // below for the peer's close.
    if (buffer.empty()) {
        return {};
    }
    ssize_t n;
    do {
        n = ::recv(fd_, buffer.data(), buffer.size(), MSG_DONTWAIT);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        return failure(errno);
    }
    if (n == 0) {
        return SocketResult{0, SocketError::Closed, 0};
    }
    return SocketResult{static_cast<std::size_t>(n), SocketError::None, 0};
}

std::size_t TcpSocket::available() const
{
    int n = 0;
    if (fd_ < 0 || ::ioctl(fd_, FIONREAD, &n) != 0 || n < 0) {
        return 0;
    }
    return static_cast<std::size_t>(n);
}

bool TcpSocket::readable() const
{
    return (pollEvents(fd_, POLLIN, 0) & (POLLIN | POLLHUP | POLLERR)) != 0;
}

// False while a connect is pending, and also after one has failed, since a failed socket polls as
// writable together with an error or hang-up.
bool TcpSocket::writable() const
{
    const short ev = pollEvents(fd_, POLLOUT, 0);
    return (ev & POLLOUT) && !(ev & (POLLERR | POLLHUP));
}

void TcpSocket::shutdownWrite()
{
    if (fd_ >= 0) {
        ::shutdown(fd_, SHUT_WR);
    }
}

// Ends both directions but keeps the descriptor, so `isOpen` stays true until `close`.
void TcpSocket::shutdownBoth()
{
    if (fd_ >= 0) {
        ::shutdown(fd_, SHUT_RDWR);
    }
}

void TcpSocket::close()
{
    closeFd(fd_);
    connecting_ = false;
}

void TcpSocket::abort()
{
    if (fd_ >= 0) {
        // Lingering switched on with a time of 0 makes the close drop unsent data and send a
        // reset. It must be set before `close`, which is what acts on it.
        linger l{1, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    }
    close();
}

Endpoint TcpSocket::localEndpoint() const
{
    return nameOf(fd_, false);
}

Endpoint TcpSocket::remoteEndpoint() const
{
    return nameOf(fd_, true);
}

void TcpSocket::setKeepAlive(bool on)
{
    setIntOption(fd_, SOL_SOCKET, SO_KEEPALIVE, on ? 1 : 0);
}

void TcpSocket::setNoDelay(bool on)
{
    setIntOption(fd_, IPPROTO_TCP, TCP_NODELAY, on ? 1 : 0);
}

void TcpSocket::setReceiveBufferSize(int bytes)
{
    setIntOption(fd_, SOL_SOCKET, SO_RCVBUF, bytes);
}

void TcpSocket::setSendBufferSize(int bytes)
{
    setIntOption(fd_, SOL_SOCKET, SO_SNDBUF, bytes);
}

// --- TcpListener ---

TcpListener::~TcpListener()
{
    close();
}

TcpListener::TcpListener(TcpListener&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

TcpListener& TcpListener::operator=(TcpListener&& other) noexcept
{
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

TcpListener TcpListener::listen(const Endpoint& at, int backlog, SocketResult* result)
{
    if (!at.isValid()) {
        report(result, SocketResult{0, SocketError::Invalid, 0});
        return {};
    }
    TcpListener l;
    l.fd_ = makeSocket(at, SOCK_STREAM);
    if (l.fd_ < 0) {
        report(result, failure(errno));
        return {};
    }
    // Must precede the bind to have effect. It lets a restarted server take its port again while
    // old connections on it are still in TIME_WAIT.
    setIntOption(l.fd_, SOL_SOCKET, SO_REUSEADDR, 1);
    sockaddr_storage addr{};
    const socklen_t len = static_cast<socklen_t>(at.toSockaddr(&addr));
    // Listening is tried just after a successful bind, so errno belongs to whichever step failed.
    // The descriptor is closed by the destructor of `l`, after the report.
    if (::bind(l.fd_, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(l.fd_, backlog) != 0) {
        report(result, failure(errno));
        return {};
    }
    report(result, {});
    return l;
}

bool TcpListener::readable() const
{
    return (pollEvents(fd_, POLLIN, 0) & POLLIN) != 0;
}

TcpSocket TcpListener::accept(SocketResult* result)
{
    if (fd_ < 0) {
        report(result, SocketResult{0, SocketError::Invalid, 0});
        return {};
    }
    int fd;
    do {
        // Accepted sockets don't inherit the listener's non-blocking mode on Linux, so the flags
        // are given again here.
        fd = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        report(result, failure(errno));
        return {};
    }
    report(result, {});
    // The constructor takes ownership and turns on keep-alive and no-delay, so accepted sockets
    // behave like those made by `startConnect`.
    return TcpSocket(fd);
}

void TcpListener::close()
{
    closeFd(fd_);
}

Endpoint TcpListener::localEndpoint() const
{
    return nameOf(fd_, false);
}

// --- UdpSocket ---

UdpSocket::~UdpSocket()
{
    close();
}

UdpSocket::UdpSocket(UdpSocket&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

UdpSocket& UdpSocket::operator=(UdpSocket&& other) noexcept
{
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

UdpSocket UdpSocket::bind(const Endpoint& at, SocketResult* result)
{
    if (!at.isValid()) {
        report(result, SocketResult{0, SocketError::Invalid, 0});
        return {};
    }
    UdpSocket u;
    u.fd_ = makeSocket(at, SOCK_DGRAM);
    if (u.fd_ < 0) {
        report(result, failure(errno));
        return {};
    }
    sockaddr_storage addr{};
    const socklen_t len = static_cast<socklen_t>(at.toSockaddr(&addr));
    if (::bind(u.fd_, reinterpret_cast<sockaddr*>(&addr), len) != 0) {
        report(result, failure(errno));
        return {};
    }
    report(result, {});
    return u;
}

bool UdpSocket::readable() const
{
    return (pollEvents(fd_, POLLIN, 0) & POLLIN) != 0;
}

bool UdpSocket::writable() const
{
    return (pollEvents(fd_, POLLOUT, 0) & POLLOUT) != 0;
}

std::size_t UdpSocket::available() const
{
    int n = 0;
    if (fd_ < 0 || ::ioctl(fd_, FIONREAD, &n) != 0 || n < 0) {
        return 0;
    }
    return static_cast<std::size_t>(n);
}

// Unlike the TCP send, empty input isn't skipped: a datagram of 0 bytes is a real message and goes
// out.
SocketResult UdpSocket::sendTo(std::span<const uint8_t> bytes, const Endpoint& to)
{
    if (fd_ < 0 || !to.isValid()) {
        return SocketResult{0, SocketError::Invalid, 0};
    }
    sockaddr_storage addr{};
    const socklen_t len = static_cast<socklen_t>(to.toSockaddr(&addr));
    ssize_t n;
    do {
        n = ::sendto(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT,
                     reinterpret_cast<sockaddr*>(&addr), len);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        return failure(errno);
    }
    return SocketResult{static_cast<std::size_t>(n), SocketError::None, 0};
}

UdpSocket::Datagram UdpSocket::receiveFrom(std::span<uint8_t> buffer)
{
    Datagram d;
    if (fd_ < 0) {
        d.result = SocketResult{0, SocketError::Invalid, 0};
        return d;
    }
    sockaddr_storage from{};
    socklen_t len = sizeof from;
    ssize_t n;
    do {
        // MSG_TRUNC makes the call return the datagram's real size, so a cut one is known.
        n = ::recvfrom(fd_, buffer.data(), buffer.size(), MSG_DONTWAIT | MSG_TRUNC,
                       reinterpret_cast<sockaddr*>(&from), &len);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        d.result = failure(errno);
        return d;
    }
    // A size of 0 is an empty datagram, not a close as it is for TCP. With a buffer of 1200 and a
    // datagram of 1500, `bytes` is 1500 and `truncated` is true, but just the first 1200 bytes are
    // in the buffer; callers must not read up to `bytes` without checking.
    d.result.bytes = static_cast<std::size_t>(n);
    d.truncated = d.result.bytes > buffer.size();
    d.from = Endpoint::fromSockaddr(&from);
    return d;
}

void UdpSocket::close()
{
    closeFd(fd_);
}

Endpoint UdpSocket::localEndpoint() const
{
    return nameOf(fd_, false);
}

} // namespace engine
