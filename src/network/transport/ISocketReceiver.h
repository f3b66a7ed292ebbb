#pragma once

#include "engine/core/Script.h"
#include "engine/platform/Socket.h"

#include <cstdint>
#include <span>

namespace Quel::Network {

class KoSocket;

/// The dispatch side of a connection: the head sizes of its frames and what happens to each frame.
class ISocketReceiver : public engine::Script {
public:
    virtual uint16_t send_headsize() const = 0;
    virtual uint16_t rece_headsize() const = 0;
    /// One frame received over a TCP connection; `hasContent` false when the frame had none.
    virtual void receive(std::span<const uint8_t> head, std::span<const uint8_t> content, bool hasContent,
                         KoSocket& socket) = 0;
    /// One frame received over UDP from `remoteEP`; nothing by default.
    virtual void receive(std::span<const uint8_t> head, std::span<const uint8_t> content, bool hasContent,
                         const engine::Endpoint& remoteEP)
    {
    }

    static void reflect(engine::Type<ISocketReceiver>& type);
};

} // namespace Quel::Network
