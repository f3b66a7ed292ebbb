#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

/// Why a socket call did not do all it was asked. Calls never throw and never raise signals: every
/// failure comes back as one of these, with the system's error number beside it.
enum class SocketError {
    None,
    WouldBlock,   ///< Nothing can be done without waiting; try again next frame.
    Closed,       ///< The peer closed its side in order (a receive of 0 bytes).
    Reset,        ///< The peer reset the connection, or the pipe broke.
    Refused,      ///< Nobody listens there.
    TimedOut,     ///< A connect did not finish in time.
    Aborted,      ///< A pending connection was dropped before it could be accepted.
    TooManyFiles, ///< The descriptor table is full.
    AddressInUse,
    MessageTooLong, ///< A datagram larger than the protocol carries.
    Unreachable,
    Invalid, ///< No socket, or an unusable address.
    Other,
};

/// "would block", "closed", "reset", ...
std::string_view socketErrorName(SocketError error);

/// The result of one call: how many bytes moved, and why not more.
struct SocketResult {
    std::size_t bytes = 0;
    SocketError error = SocketError::None;
    int code = 0; ///< The errno behind `error`, 0 when there was none.

    bool ok() const { return error == SocketError::None; }
    /// The system's text for the failure ("Connection refused"), or the error's name.
    std::string message() const;
};

/// An IPv4 or IPv6 address and a port. Plain value: compared and ordered field by field.
class Endpoint {
public:
    Endpoint() = default;

    /// A numeric address ("127.0.0.1", "::1", "" for every IPv4 address); none when it does not parse.
    static std::optional<Endpoint> parse(std::string_view address, uint16_t port);
    /// Milliseconds a name lookup is waited for.
    static constexpr int kLookupTimeoutMilliseconds = 10000;
    /// A numeric address, or a host name looked up now. The lookup runs on a thread of its own and
    /// is waited for at most `timeoutMilliseconds`: past that the answer is none with the error
    /// "name lookup timed out", and the lookup is left to end by itself.
    static std::optional<Endpoint> resolve(const std::string& host, uint16_t port, std::string* error = nullptr,
                                           int timeoutMilliseconds = kLookupTimeoutMilliseconds);
    /// How `resolve` looks a name up (the port is set afterwards): the system's resolver unless
    /// replaced; an empty function puts the system's back. Tests put a slow one in its place.
    using Lookup = std::function<std::optional<Endpoint>(const std::string& host, std::string& error)>;
    static void setLookup(Lookup lookup);
    static Endpoint loopback(uint16_t port = 0);
    static Endpoint anyIPv4(uint16_t port = 0);

    bool isIPv6() const { return family_ == 6; }
    bool isValid() const { return family_ != 0; }
    uint16_t port() const { return port_; }
    void setPort(uint16_t port) { port_ = port; }
    /// "127.0.0.1" or "::1".
    std::string address() const;
    /// "127.0.0.1:13000"; an IPv6 address in brackets: "[::1]:13000".
    std::string text() const;

    friend bool operator==(const Endpoint&, const Endpoint&) = default;
    friend auto operator<=>(const Endpoint&, const Endpoint&) = default;

    // Conversions to and from the system's address records, for the socket classes.
    std::size_t toSockaddr(void* storage) const;
    static Endpoint fromSockaddr(const void* storage);

private:
    uint8_t family_ = 0; ///< 0 none, 4, 6
    uint8_t bytes_[16] = {};
    uint16_t port_ = 0;
};

/// A TCP connection. Non-blocking from the start, keep-alive and no-delay on, no SIGPIPE on any send.
/// Move-only; the destructor closes it.
class TcpSocket {
public:
    enum class ConnectState { Pending, Connected, Failed };

    TcpSocket() = default;
    ~TcpSocket();
    TcpSocket(TcpSocket&& other) noexcept;
    TcpSocket& operator=(TcpSocket&& other) noexcept;
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    /// Starts a connect without waiting; `pollConnect` finishes it. A socket that cannot even be
    /// made is closed, with the reason in `result`.
    static TcpSocket startConnect(const Endpoint& to, SocketResult* result = nullptr);
    /// Waits at most `waitMilliseconds` (0: not at all) for a started connect to finish.
    ConnectState pollConnect(int waitMilliseconds = 0, SocketResult* result = nullptr);
    /// Connects, waiting at most `timeoutMilliseconds` in all.
    static TcpSocket connect(const Endpoint& to, int timeoutMilliseconds, SocketResult* result = nullptr);

    bool isOpen() const { return fd_ >= 0; }
    /// Connected, and no error or hang-up seen so far.
    bool isConnected() const;

    /// Sends what fits without waiting: the bytes sent, or why none were.
    SocketResult send(std::span<const uint8_t> bytes);
    /// Receives what is there without waiting; 0 bytes with `Closed` when the peer closed in order.
    SocketResult receive(std::span<uint8_t> buffer);
    /// Bytes that a receive would return now.
    std::size_t available() const;
    /// Zero-wait tests. Readable is also true on a hang-up or an error (a receive then tells which).
    bool readable() const;
    bool writable() const;

    /// Ends the sending side (the peer reads to its end); receiving goes on.
    void shutdownWrite();
    void shutdownBoth();
    void close();
    /// Closes with a reset instead of an orderly end.
    void abort();

    Endpoint localEndpoint() const;
    Endpoint remoteEndpoint() const;

    void setKeepAlive(bool on);
    void setNoDelay(bool on);
    /// Kernel buffer sizes in bytes (the kernel may round them).
    void setReceiveBufferSize(int bytes);
    void setSendBufferSize(int bytes);

private:
    friend class TcpListener;
    explicit TcpSocket(int fd);
    int fd_ = -1;
    bool connecting_ = false;
};

/// A listening TCP socket. Accepting never blocks.
class TcpListener {
public:
    TcpListener() = default;
    ~TcpListener();
    TcpListener(TcpListener&& other) noexcept;
    TcpListener& operator=(TcpListener&& other) noexcept;
    TcpListener(const TcpListener&) = delete;
    TcpListener& operator=(const TcpListener&) = delete;

    /// Binds (port 0 picks a free port, see `localEndpoint`) and listens with `backlog`.
    static TcpListener listen(const Endpoint& at, int backlog, SocketResult* result = nullptr);

    bool isOpen() const { return fd_ >= 0; }
    /// A connection is waiting to be accepted (zero wait).
    bool readable() const;
    /// One pending connection, or a closed socket with the reason: `WouldBlock` when none is there,
    /// `Aborted` when it went away first, `TooManyFiles` when no descriptor is left.
    TcpSocket accept(SocketResult* result = nullptr);
    void close();
    Endpoint localEndpoint() const;

private:
    int fd_ = -1;
};

/// A UDP socket: one datagram per receive, with its sender.
class UdpSocket {
public:
    UdpSocket() = default;
    ~UdpSocket();
    UdpSocket(UdpSocket&& other) noexcept;
    UdpSocket& operator=(UdpSocket&& other) noexcept;
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    /// A socket bound to `at` (port 0 picks one).
    static UdpSocket bind(const Endpoint& at, SocketResult* result = nullptr);

    bool isOpen() const { return fd_ >= 0; }
    bool readable() const;
    bool writable() const;
    /// The size of the next datagram, 0 when none waits (or it is empty).
    std::size_t available() const;

    /// One datagram; `MessageTooLong` when the protocol cannot carry it.
    SocketResult sendTo(std::span<const uint8_t> bytes, const Endpoint& to);
    struct Datagram {
        SocketResult result; ///< bytes: the datagram's whole size, even when it was cut
        Endpoint from;
        bool truncated = false; ///< Larger than the buffer; the rest is gone.
    };
    /// Exactly one datagram (or `WouldBlock`).
    Datagram receiveFrom(std::span<uint8_t> buffer);

    void close();
    Endpoint localEndpoint() const;

private:
    int fd_ = -1;
};

} // namespace engine
