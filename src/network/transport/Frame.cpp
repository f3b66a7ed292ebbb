/*
 * Builds and takes apart the length-prefixed frames of the TCP stream. The encoders are stateless
 * and return one contiguous buffer, while FrameReader keeps its unread input between start_ and
 * the end of buffer_. Bytes enter through append, or through writable followed by commit, and next
 * moves start_ past each complete frame without copying it. Consumed bytes are dropped by compact,
 * at the start of the following append or writable.
 */
#include "network/transport/Frame.h"

#include <algorithm>
#include <cstring>

namespace Quel::Network {

namespace {

/// Buffer room a connection keeps between frames; a larger frame's room is released after it.
constexpr std::size_t kKeptCapacity = 4096;

const char* reasonName(int32_t reason)
{
    // The index is the numeric value of KoCloseReasons, so the order must follow that enum and the
    // bound below must match the table.
    static const char* const names[] = {"none",
                                        "test",
                                        "socketConnectException",
                                        "socketReceExceptionA",
                                        "socketReceExceptionB",
                                        "socketSendExceptionA",
                                        "socketSendExceptionB",
                                        "socketSendExceptionC",
                                        "socketDestroy",
                                        "listenerShutdown"};
    return reason >= 0 && reason <= 9 ? names[reason] : nullptr;
}

} // namespace

std::string KoCloseReasonsNames::get(int32_t reason)
{
    if (reason > 9) {
        if (getEx) {
            return getEx(reason);
        }
        return "unknow Close reason:" + std::to_string(reason);
    }
    const char* name = reasonName(reason);
    const std::string number = std::to_string(reason);
    return (name ? std::string(name) : number) + ":" + number;
}

std::vector<uint8_t> headOf(int32_t messageId)
{
    std::vector<uint8_t> head(kHeadSize);
    putI32(head.data(), messageId);
    return head;
}

std::optional<std::vector<uint8_t>> encodeFrame(std::span<const uint8_t> head,
                                                std::span<const uint8_t> content)
{
    const std::size_t length = head.size() + content.size();
    // Zero is refused because the reader takes a length field of 0 for a close notice. With a
    // 4-byte head, 65531 content bytes still fit and 65532 yield no frame.
    if (length > kMaxFrameLength || length == 0) {
        return std::nullopt;
    }
    std::vector<uint8_t> frame(kLengthSize + length);
    putU16(frame.data(), static_cast<uint16_t>(length));
    std::copy(head.begin(), head.end(), frame.begin() + kLengthSize);
    std::copy(content.begin(), content.end(),
              frame.begin() + static_cast<std::ptrdiff_t>(kLengthSize + head.size()));
    return frame;
}

std::vector<uint8_t> encodeCloseNotice(int16_t reason)
{
    std::vector<uint8_t> notice(4, 0);
    // Reason 9 becomes 00 00 09 00. The unsigned cast keeps the bits of a negative reason, so next
    // reads FF FF back as -1.
    putU16(notice.data() + 2, static_cast<uint16_t>(reason));
    return notice;
}

void FrameReader::compact()
{
    if (start_ == 0) {
        return;
    }
    if (start_ == buffer_.size()) {
        // Everything was handed out: a large frame's room is given back.
        buffer_.clear();
        if (buffer_.capacity() > kKeptCapacity) {
            buffer_.shrink_to_fit();
        }
        start_ = 0;
        return;
    }
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(start_));
    start_ = 0;
}

std::size_t FrameReader::append(std::span<const uint8_t> bytes)
{
    compact();
    const std::size_t n = std::min(bytes.size(), room());
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
    return n;
}

std::span<uint8_t> FrameReader::writable(std::size_t maxBytes)
{
    compact();
    // The grown region counts as buffered until commit trims it, so commit must run before next,
    // with 0 when nothing arrived.
    writeFrom_ = buffer_.size();
    buffer_.resize(writeFrom_ + std::min(maxBytes, room()));
    return std::span<uint8_t>(buffer_).subspan(writeFrom_);
}

void FrameReader::commit(std::size_t bytes)
{
    // `writable` grew the buffer to its full size; keep only what was written.
    buffer_.resize(std::min(buffer_.size(), writeFrom_ + bytes));
}

FrameReader::Event FrameReader::next()
{
    if (stopped()) {
        return stopped_;
    }
    const std::size_t have = buffered();
    if (have < kLengthSize) {
        return {};
    }
    const uint8_t* p = buffer_.data() + start_;
    const uint16_t length = getU16(p);
    if (length == 0) {
        // The zero length may arrive before its reason does; nothing is consumed until all 4 bytes
        // are there.
        if (have < 4) {
            return {};
        }
        Event e;
        e.kind = Kind::Close;
        e.reason = static_cast<int16_t>(getU16(p + 2));
        start_ += 4;
        stopped_ = e;
        return e;
    }
    if (length < kHeadSize) {
        Event e;
        e.kind = Kind::Invalid;
        e.length = length;
        // start_ stays where it is: after such a length no later frame boundary can be found.
        stopped_ = e;
        return e;
    }
    if (have < kLengthSize + length) {
        return {};
    }
    Event e;
    e.kind = Kind::Frame;
    e.length = length;
    e.head = std::span<const uint8_t>(p + kLengthSize, kHeadSize);
    e.hasContent = length > kHeadSize;
    e.content = std::span<const uint8_t>(p + kLengthSize + kHeadSize, length - kHeadSize);
    // With L = 14 the head lies at offset 2, the 10 content bytes at offset 6, and start_ advances
    // by 16. Only the index moves, so the spans still point into buffer_.
    start_ += kLengthSize + length;
    return e;
}

} // namespace Quel::Network
