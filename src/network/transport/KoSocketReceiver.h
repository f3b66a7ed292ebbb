#pragma once

#include "engine/core/Ref.h"
#include "network/transport/ISocketReceiver.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Quel::Network {

class NetBehaviourBase;

/// The receiver of TCP connections: the connection's role, the table from message id to the
/// networked component that handles it, a tap that sees every frame whose handler completed, and
/// an error hook.
///
/// A frame whose id this table lacks goes to the nearest receiver among the ancestors that has it:
/// a room on the listener's object hears the clients of every connection below it.
class KoSocketReceiver : public ISocketReceiver {
public:
    enum class CS : int32_t { Client = 0, Server = 1 };

    /// One registered message: which component's which message class.
    struct IReceive {
        int32_t messageId = 0;
        std::string messageName;
        engine::Ref<NetBehaviourBase> owner;
        int slot = -1;    ///< the message class's place in its component's table
        bool udp = false; ///< may arrive over UDP
        std::string textForm() const;
    };

    using Tap =
        std::function<void(std::span<const uint8_t> head, std::span<const uint8_t> content, KoSocket&)>;
    using ErrorHook = std::function<void(std::exception_ptr e, const IReceive* receive,
                                         std::span<const uint8_t> content, KoSocket&)>;

    /// Subscribers that go away with their owner, called in the order they were added.
    template <class F>
    class Action {
    public:
        void add(const engine::Instance* owner, F f)
        {
            subs_.push_back({owner ? owner->id() : engine::InstanceId{}, std::move(f)});
        }
        bool empty() const
        {
            return std::none_of(subs_.begin(), subs_.end(),
                                [](const Sub& s) { return engine::Instance::resolve(s.owner); });
        }
        template <class... A>
        void operator()(A&&... args) const
        {
            for (std::size_t i = 0; i < subs_.size(); ++i) {
                if (engine::Instance::resolve(subs_[i].owner)) {
                    F f = subs_[i].f; // a subscriber may add another while it runs
                    f(args...);
                }
            }
        }

    private:
        struct Sub {
            engine::InstanceId owner;
            F f;
        };
        std::vector<Sub> subs_;
    };

    CS cs = CS::Client;
    /// The tap: sees every frame whose handler completed (the heartbeat counts them).
    Action<Tap> defaultReceiver;
    /// The error hook: takes over the error path when set (the error reports).
    Action<ErrorHook> error;

    KoSocket* socket() const { return socket_.get(); }
    bool isClient() const { return cs == CS::Client; }
    bool isServer() const { return cs == CS::Server; }

    uint16_t send_headsize() const override { return 4; }
    uint16_t rece_headsize() const override { return 4; }

    /// Enters `r` under its id; an id already there is reported (loudly when the names differ) and
    /// replaced.
    void addReceive(IReceive r);
    /// Removes the entry; false when there was none.
    bool removeReceive(int32_t messageId);
    /// Removes the entry only when `owner` registered it: a component never removes another's.
    bool removeReceive(int32_t messageId, const NetBehaviourBase* owner);
    const IReceive* findReceive(int32_t messageId) const;

    void receive(std::span<const uint8_t> head, std::span<const uint8_t> content, bool hasContent,
                 KoSocket& socket) override;
    using ISocketReceiver::receive;
    /// A frame that came over UDP for this connection. Only message classes marked for UDP are taken,
    /// the tap does not see it, and a failure is logged without closing the TCP connection: a datagram's
    /// sender is easy to forge.
    void receiveUdp(std::span<const uint8_t> head, std::span<const uint8_t> content, bool hasContent,
                    KoSocket& socket);
    /// The error path of `receive`.
    void exception(std::exception_ptr e, const IReceive* receive, std::span<const uint8_t> content,
                   KoSocket& socket);

    void peintAllMessageInfo();

    /// Whether a server-side receiver is handling a frame right now. A process that hosts both ends
    /// (a test, a listen server) tells the server's log entries from the client's by it.
    static bool inServerDispatch() { return serverDepth_ > 0; }
    std::size_t receiveCount() const { return receives_.size(); }

    static void reflect(engine::Type<KoSocketReceiver>& type);

protected:
    void awake() override;

private:
    /// This table's entry for the id, else the nearest ancestor receiver's.
    const IReceive* lookup(int32_t messageId) const;

    static inline int serverDepth_ = 0;
    engine::Ref<KoSocket> socket_;
    std::unordered_map<int32_t, IReceive> receives_;
    std::vector<int32_t> order_; ///< ids in registration order, for listing
};

} // namespace Quel::Network
