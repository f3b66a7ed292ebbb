// Message decoding on any content: a peer's bytes either decode into a stock message or fail with a
// DecodeError, never anything else, and what was decoded encodes and decodes to the same text.

#include "FuzzSupport.h"

#include "network/replication/MessageCodec.h"
#include "network/replication/NetScene.h"
#include "network/services/NetTime.h"
#include "network/services/SocketErrorReport.h"
#include "network/services/SocketHeartbeat.h"

#include <span>

using namespace Quel::Network;

namespace {

// A list edit of ints, as applications declare them.
struct Edit {
    uint8_t _operation = 0;
    uint16_t index = 0;
    int32_t value = 0;
    template <class V>
    void fields(V& v)
    {
        v("_operation", _operation);
        v("index", index);
        v("value", value);
    }
};

template <class M>
void roundTrip(const nlohmann::json& content)
{
    M first;
    try {
        decodeMessage(first, content);
    } catch (const DecodeError&) {
        return;
    }
    const std::string text = encodeMessage(first);
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    M second;
    decodeMessage(second, parseContent(bytes, true));
    fuzz::check(encodeMessage(second) == text, "decode, encode, decode is stable");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) {
        return 0;
    }
    const uint8_t pick = data[0];
    nlohmann::json content;
    try {
        content = parseContent(std::span(data + 1, size - 1), (pick & 0x80) == 0);
    } catch (const DecodeError&) {
        return 0;
    }
    fuzz::check(content.is_object(), "decoded content is an object");
    switch (pick % 10) {
    case 0:
        roundTrip<NetScene::enter_C2S>(content);
        break;
    case 1:
        roundTrip<NetScene::enter_S2C>(content);
        break;
    case 2:
        roundTrip<NetScene::createNetObject_S2C>(content);
        break;
    case 3:
        roundTrip<NetTime::time_Serialize>(content);
        break;
    case 4:
        roundTrip<NetTime::timeScale_S2C>(content);
        break;
    case 5:
        roundTrip<SocketErrorReport::errorReport_C2S>(content);
        break;
    case 6:
        roundTrip<SocketErrorReport::error_S2C>(content);
        break;
    case 7:
        roundTrip<SocketHeartbeat::ping_C2S>(content);
        break;
    case 8:
        roundTrip<NetScene::placeholder_S2C>(content);
        break;
    default:
        roundTrip<Edit>(content);
        break;
    }
    return 0;
}
