#pragma once

#include <cstdint>
#include <vector>

namespace Quel::Network {

class KoSocket;

/// A set of connections that networked components broadcast to: the listener's live connections,
/// or a room's admitted ones.
class ISocketScene {
public:
    /// A snapshot: sending to one may end another.
    virtual std::vector<KoSocket*> sockets() const = 0;
    virtual int32_t socketCount() const = 0;

protected:
    ~ISocketScene() = default;
};

} // namespace Quel::Network
