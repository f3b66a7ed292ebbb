#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The TCP wire, free of engine code so that the fuzzers drive it alone. Every message is a frame:
//
//   [0..1] L, unsigned 16-bit little-endian: head size plus content size
//   [2..5] head: the message id, signed 32-bit little-endian
//   [6.. ] content: UTF-8 JSON, absent when L is the head size
//
// A length of 0 is the close notice: `00 00` and the reason as a signed 16-bit value.
namespace Quel::Network {

/// Why a connection ended. Sent as 16 bits in the close notice.
enum class KoCloseReasons : int32_t {
    none = 0,
    test = 1,
    socketConnectException = 2,
    socketReceExceptionA = 3, ///< the peer went away, or its stream broke, in a frame's length
    socketReceExceptionB = 4, ///< the same inside a frame, an invalid length, or the error hook failed
    socketSendExceptionA = 5, ///< a send failed
    socketSendExceptionB = 6, ///< the peer does not read: its send queue overflowed
    socketSendExceptionC = 7, ///< kept for the numbering; short sends are queued, never a reason
    socketDestroy = 8,
    listenerShutdown = 9,
    MaxCount = 10,
};

/// A message's outcome, for applications' own replies.
enum class KoMessageStatus : int16_t { waiting = 0, success = 1, fail = -1, error = -1001 };

/// Text forms of the close reasons.
class KoCloseReasonsNames {
public:
    /// Names an application's own reasons above 9; none by default.
    static inline std::function<std::string(int32_t)> getEx;
    /// "listenerShutdown:9"; "unknow Close reason:10" (or `getEx`'s text) above 9; "-1:-1" without a name.
    static std::string get(int32_t reason);
};

constexpr std::size_t kLengthSize = 2;
constexpr std::size_t kHeadSize = 4;
constexpr std::size_t kMaxFrameLength = 65535;                       ///< the largest L
constexpr std::size_t kMaxContentSize = kMaxFrameLength - kHeadSize; ///< 65531
/// One whole frame, the most a connection ever buffers before parsing.
constexpr std::size_t kMaxBufferedInput = kLengthSize + kMaxFrameLength;

inline void putU16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void putI32(uint8_t* p, int32_t v)
{
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<uint8_t>(u >> (8 * i));
    }
}
inline uint16_t getU16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline int32_t getI32(const uint8_t* p)
{
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

/// The 4-byte head of a message id.
std::vector<uint8_t> headOf(int32_t messageId);

/// One frame in one buffer; none when head and content do not fit the 16-bit length.
std::optional<std::vector<uint8_t>> encodeFrame(std::span<const uint8_t> head,
                                                std::span<const uint8_t> content);
/// `00 00` and the reason.
std::vector<uint8_t> encodeCloseNotice(int16_t reason);

/// Takes a connection's incoming bytes apart. Input is appended as it arrives (at most one whole
/// frame is ever held), and `next` hands out complete frames and close notices in order.
class FrameReader {
public:
    enum class Kind {
        NeedMore, ///< no complete frame buffered
        Frame,
        Close,   ///< a close notice; nothing after it is read
        Invalid, ///< a length of 1 to 3; the stream cannot be trusted after it
    };
    struct Event {
        Kind kind = Kind::NeedMore;
        std::span<const uint8_t> head;    ///< Frame: the 4 head bytes
        std::span<const uint8_t> content; ///< Frame: the content, empty when absent
        bool hasContent = false;
        int16_t reason = 0;  ///< Close
        uint16_t length = 0; ///< Frame and Invalid: L as read
    };

    /// Room left before the buffer would exceed one frame.
    std::size_t room() const { return kMaxBufferedInput - (buffer_.size() - start_); }
    /// Appends at most `room()` bytes; returns how many were taken.
    std::size_t append(std::span<const uint8_t> bytes);
    /// At most `maxBytes` of buffer space (and never more than `room()`) for a receive straight
    /// into the reader: write into it, then `commit` what was written.
    std::span<uint8_t> writable(std::size_t maxBytes);
    void commit(std::size_t bytes);

    /// The next complete frame or notice, or NeedMore. The spans stay valid until the next call to
    /// `append`, `writable` or `next`. After Close or Invalid it returns the same event again.
    Event next();

    /// Bytes buffered and not yet handed out.
    std::size_t buffered() const { return buffer_.size() - start_; }
    /// Past a frame's length field: its head or content is what is missing.
    bool pastLength() const { return buffered() >= kLengthSize; }
    bool stopped() const { return stopped_.kind != Kind::NeedMore; }

private:
    void compact();

    std::vector<uint8_t> buffer_;
    std::size_t start_ = 0;
    std::size_t writeFrom_ = 0;
    Event stopped_;
};

} // namespace Quel::Network
