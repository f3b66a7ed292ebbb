#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace Quel::Network {

/// One datagram of the UDP side channel: exactly one frame, as on TCP.
struct DatagramFrame {
    bool ok = false;
    std::span<const uint8_t> head;
    std::span<const uint8_t> content;
    bool hasContent = false;
    std::string error; ///< why it was refused, when not ok
};

/// Checks a received datagram of `size` bytes (its whole size, which may exceed the bytes kept when
/// it was cut): at least 6 bytes, a length L of at least 4, and exactly L + 2 bytes in all.
DatagramFrame parseDatagram(std::span<const uint8_t> bytes, std::size_t size);

} // namespace Quel::Network
