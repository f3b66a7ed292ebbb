/*
 * Splits a received datagram into head and content after checking its length, without copying:
 * both spans point into the caller's buffer.
 */
#include "network/services/Datagram.h"

#include "network/transport/Frame.h"

namespace Quel::Network {

DatagramFrame parseDatagram(std::span<const uint8_t> bytes, std::size_t size)
{
    DatagramFrame f;
    if (size != bytes.size()) {
        f.error =
            "datagram cut: " + std::to_string(size) + " bytes, " + std::to_string(bytes.size()) + " kept";
        return f;
    }
    if (size < kLengthSize + kHeadSize) {
        f.error = "datagram too short: " + std::to_string(size) + " bytes";
        return f;
    }
    const uint16_t length = getU16(bytes.data());
    // Nine bytes with L = 7 pass and leave three bytes of content; ten bytes with the same L are
    // refused.
    if (length < kHeadSize || size != kLengthSize + length) {
        f.error = "datagram length L=" + std::to_string(length) + " does not match its " +
                  std::to_string(size) + " bytes";
        return f;
    }
    f.ok = true;
    f.head = bytes.subspan(kLengthSize, kHeadSize);
    f.content = bytes.subspan(kLengthSize + kHeadSize);
    // L = 4 is a bare head.
    f.hasContent = length > kHeadSize;
    return f;
}

} // namespace Quel::Network
