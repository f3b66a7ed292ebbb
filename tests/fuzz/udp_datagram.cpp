// The UDP side channel's datagram check on any bytes and any reported size: a datagram passes only
// when it is exactly one whole frame, and then its head and content are that frame's.

#include "FuzzSupport.h"

#include "network/services/Datagram.h"
#include "network/transport/Frame.h"

using namespace Quel::Network;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) {
        return 0;
    }
    // The first byte says whether the receive cut the datagram, and by how much.
    const std::size_t reported = size - 1 + (data[0] & 0x0f);
    const std::span<const uint8_t> bytes(data + 1, size - 1);
    DatagramFrame f = parseDatagram(bytes, reported);
    if (!f.ok) {
        fuzz::check(!f.error.empty(), "a refused datagram says why");
        return 0;
    }
    fuzz::check(reported == bytes.size(), "a cut datagram never passes");
    fuzz::check(bytes.size() >= 6 && getU16(bytes.data()) + 2u == bytes.size(), "n == L + 2 and n >= 6");
    auto frame = encodeFrame(f.head, f.content);
    fuzz::check(frame && std::equal(frame->begin(), frame->end(), bytes.begin(), bytes.end()),
                "the frame re-encodes to the datagram");
    fuzz::check(f.hasContent == !f.content.empty(), "content is present exactly when there is some");
    return 0;
}
