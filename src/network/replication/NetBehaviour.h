#pragma once

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "foundation/core/VyxException.h"
#include "network/replication/MessageCodec.h"
#include "network/transport/Frame.h"
#include "network/transport/ISocketScene.h"
#include "network/transport/KoSocket.h"
#include "network/transport/KoSocketReceiver.h"

#include <nlohmann/json.hpp>

#include <concepts>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Quel::Network {

class INetScene;
class NetBehaviourBase;

/// What the spawning operations call on a copy's networked components before activating it.
class INetBehaviourInit {
public:
    virtual void init(ISocketScene* ss, KoSocket* s) = 0;
    /// Server only: pushes the component's current state to one client.
    virtual void initSerialize(KoSocket& socket) = 0;

protected:
    ~INetBehaviourInit() = default;
};

/// One message class as its component knows it.
struct MessageInfo {
    std::string name;       ///< "ping_C2S": the class name, which decides the direction
    bool serialize = false; ///< a state push: registered on every client, sent at admission
    bool udp = false;       ///< may arrive over the UDP side channel
    /// Decodes the content into a new message and runs its handler; a returned routine is started.
    engine::Routine (*handle)(NetBehaviourBase&, const nlohmann::json&, KoSocket&) = nullptr;
    /// For state pushes: a new message, filled and sent to one client.
    void (*push)(NetBehaviourBase&, KoSocket&) = nullptr;
};

/// The base of every networked component. A component lists its message classes once
/// (`static void messages(MessageList<TNB>&)`) and, at creation, registers each under an id both ends
/// compute alike: the stable hash of the component's place in the hierarchy, four blanks and the
/// message's full class name ("Quel.Network.NetScene+enter_C2S").
///
/// Ids belong to the component, not to the class: two spawned copies of one template at different
/// places each have their own.
class NetBehaviourBase : public engine::Script, public INetBehaviourInit {
public:
    engine::Ref<KoSocketReceiver> socketReceiver;

    ISocketScene* socketScene() const;
    KoSocket* socket() const;
    bool isClient() const;
    bool isServer() const;
    /// The networked scene above this component; throws "_netScene == null" when there is none.
    INetScene* scene();
    /// The transform of `scene()`'s object.
    engine::Transform* sceneT();

    void init(ISocketScene* ss, KoSocket* s) override;
    void initSerialize(KoSocket& socket) override;

    /// One frame for message slot `slot` (called by the dispatch).
    void receiveSlot(int slot, std::span<const uint8_t> content, bool hasContent, KoSocket& socket);
    const MessageInfo& info(int slot) const { return table()[static_cast<std::size_t>(slot)]; }

    /// The path P the ids are made from.
    std::string getHierarchy() const;
    /// The id and name of message slot `slot` (0 before registration).
    int32_t messageId(int slot) const;
    const std::string& messageName(int slot) const;
    /// Logs one line per message class.
    void printMessage();

    /// The stable id of a path and a full message class name, and the matching message name.
    static int32_t idOf(std::string_view path, std::string_view fullName);

    static void reflect(engine::Type<NetBehaviourBase>& type);

protected:
    void awake() override;
    void onDestroy() override;

    virtual const std::vector<MessageInfo>& table() const = 0;

    /// Sends one encoded message to each of `targets`; checks the server role first when `serverOnly`.
    void sendEncoded(int slot, const std::string& content, const std::vector<KoSocket*>& targets, bool udp);
    void requireServer() const;
    std::vector<KoSocket*> targetsOf(const std::vector<KoSocket*>& sockets,
                                     const std::function<bool(KoSocket&)>& predicate) const;

    bool registeredAsServer_ = false; ///< the role when the messages were registered
    int waitSlot_ = -1;               ///< the message class a pending `wait` waits for, -1 when none
    bool waitDone_ = false;

private:
    void onRegisteredMessage();

    engine::Ref<engine::Script> socketScene_;
    engine::Ref<engine::Script> _scene;
    struct Registered {
        int32_t _messageId = 0;
        std::string _messageIdName; ///< "<id>    <path>    <full class name>"
        bool inTable = false;
    };
    std::vector<Registered> receives_;
};

template <class TNB>
class MessageList;

/// `NetBehaviour<Derived>`: the typed sending, receiving and waiting of a networked component.
template <class TNB>
class NetBehaviour : public NetBehaviourBase {
public:
    /// The base of a message class nested in TNB; its fields are its JSON content.
    template <class M>
    struct Message {
        static inline int slot = -1;
        static constexpr bool kSerialize = false;
        static constexpr bool kUdp = false;
        void onSend(TNB&) {}
        void onRece(TNB&, KoSocket&) {}
        template <class V>
        void fields(V&)
        {
        }
    };

    /// A state push: sent to every client at its admission and after each spawn announcement.
    template <class M>
    struct Serialize : Message<M> {
        static constexpr bool kSerialize = true;
    };

    /// Carries one field of the component.
    template <class M, class TValue, TValue TNB::*Member>
    struct SerializeField : Serialize<M> {
        /// The component's field this class carries, named where the class is declared.
        static constexpr TValue TNB::*fieldInfo = Member;
        TValue value{};
        template <class V>
        void fields(V& v)
        {
            v("value", value);
        }
        void onSend(TNB& t) { value = t.*fieldInfo; }
        void onRece(TNB& t, KoSocket&) { t.*fieldInfo = value; }
    };

    /// Carries one property of the component, through its getter and setter.
    template <class M, class TValue, TValue (TNB::*Get)() const, void (TNB::*Set)(TValue)>
    struct SerializeProperty : Serialize<M> {
        /// The component's property this class carries: its getter and setter.
        struct PropertyInfo {
            TValue (TNB::*get)() const;
            void (TNB::*set)(TValue);
        };
        static constexpr PropertyInfo propertyInfo{Get, Set};
        TValue value{};
        template <class V>
        void fields(V& v)
        {
            v("value", value);
        }
        void onSend(TNB& t) { value = (t.*propertyInfo.get)(); }
        void onRece(TNB& t, KoSocket&) { (t.*propertyInfo.set)(value); }
    };

    /// One edit of a list of the component, applied to the sender's list when sent and to the
    /// receiver's when received.
    template <class M, class TValue>
    struct SyncList : Message<M> {
        enum class Operation : uint8_t {
            OP_ADD = 0,
            OP_CLEAR = 1,
            OP_INSERT = 2,
            OP_REMOVE = 3,
            OP_REMOVEAT = 4,
            OP_SET = 5
        };

        uint8_t _operation = 0;
        uint16_t index = 0;
        TValue value{};

        template <class V>
        void fields(V& v)
        {
            v("_operation", _operation);
            v("index", index);
            v("value", value);
        }
        Operation operation() const { return static_cast<Operation>(_operation); }
        void setOperation(Operation op) { _operation = static_cast<uint8_t>(op); }

        M& add(TValue v) { return edit(Operation::OP_ADD, index, std::move(v)); }
        M& clear() { return edit(Operation::OP_CLEAR, index, value); }
        M& insert(uint16_t i, TValue v) { return edit(Operation::OP_INSERT, i, std::move(v)); }
        M& remove(TValue v) { return edit(Operation::OP_REMOVE, index, std::move(v)); }
        M& removeAt(uint16_t i) { return edit(Operation::OP_REMOVEAT, i, value); }
        M& set(uint16_t i, TValue v) { return edit(Operation::OP_SET, i, std::move(v)); }

        void onSend(TNB& t) { apply(static_cast<M*>(this)->getList(t)); }
        void onRece(TNB& t, KoSocket&) { apply(static_cast<M*>(this)->getList(t)); }

        /// Throws on an index outside the list or an unknown operation, leaving the list as it was.
        void apply(std::vector<TValue>* list) const
        {
            if (!list) {
                throw std::runtime_error("list == null");
            }
            const std::size_t i = index;
            switch (operation()) {
            case Operation::OP_ADD:
                list->push_back(value);
                break;
            case Operation::OP_CLEAR:
                list->clear();
                break;
            case Operation::OP_INSERT:
                checkIndex(i, list->size() + 1);
                list->insert(list->begin() + static_cast<std::ptrdiff_t>(i), value);
                break;
            case Operation::OP_REMOVE:
                if (auto it = std::find(list->begin(), list->end(), value); it != list->end()) {
                    list->erase(it);
                }
                break;
            case Operation::OP_REMOVEAT:
                checkIndex(i, list->size());
                list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
                break;
            case Operation::OP_SET:
                checkIndex(i, list->size());
                (*list)[i] = value;
                break;
            default:
                throw std::out_of_range("_operation out of range: " + std::to_string(_operation));
            }
        }

    private:
        M& edit(Operation op, uint16_t i, TValue v)
        {
            setOperation(op);
            index = i;
            value = std::move(v);
            return static_cast<M&>(*this);
        }
        static void checkIndex(std::size_t i, std::size_t bound)
        {
            if (i >= bound) {
                throw std::out_of_range("index out of range: " + std::to_string(i) + " of " +
                                        std::to_string(bound));
            }
        }
    };

    template <class M, class TValue, std::vector<TValue> TNB::*Member>
    struct SyncFieldList : SyncList<M, TValue> {
        static constexpr std::vector<TValue> TNB::*fieldInfo = Member;
        std::vector<TValue>* getList(TNB& t) { return &(t.*fieldInfo); }
    };

    template <class M, class TValue, std::vector<TValue>* (TNB::*Get)()>
    struct SyncPropertyList : SyncList<M, TValue> {
        static constexpr std::vector<TValue>* (TNB::*propertyInfo)() = Get;
        std::vector<TValue>* getList(TNB& t) { return (t.*propertyInfo)(); }
    };

    // --- sending; each returns the message it was given ---

    /// Over the own connection (both sides).
    template <class M>
    M& send2Myself(M& m, bool udp = false)
    {
        m.onSend(self());
        if (isServer() && !socketReceiver) {
            return m;
        }
        KoSocket* own = socket();
        if (!own) {
            engine::Log::error("socket == null", this);
            return m;
        }
        sendEncoded(slotOf<M>(), encodeMessage(m), {own}, udp);
        return m;
    }
    template <class M>
    M& send(M& m, KoSocket* other, bool udp = false)
    {
        requireServer();
        m.onSend(self());
        if (!socketReceiver) {
            return m;
        }
        sendEncoded(slotOf<M>(), encodeMessage(m), {other}, udp);
        return m;
    }
    template <class M>
    M& send(M& m, TNB& other)
    {
        return send(m, other.socket());
    }
    template <class M>
    M& broadcast(M& m, const std::function<bool(KoSocket&)>& predicate = {}, bool udp = false)
    {
        requireServer();
        m.onSend(self());
        ISocketScene* ss = socketScene();
        if (!ss) {
            engine::Log::error("socketScene == null", this);
            return m;
        }
        sendEncoded(slotOf<M>(), encodeMessage(m), targetsOf(ss->sockets(), predicate), udp);
        return m;
    }
    template <class M>
    M& broadcast(M& m, const std::vector<KoSocket*>& sockets, bool udp = false)
    {
        requireServer();
        m.onSend(self());
        sendEncoded(slotOf<M>(), encodeMessage(m), sockets, udp);
        return m;
    }
    template <class M>
    M& sendMyselfUDP(M& m)
    {
        return send2Myself(m, true);
    }
    template <class M>
    M& sendUDP(M& m, KoSocket* other)
    {
        return send(m, other, true);
    }
    template <class M>
    M& broadcastUDP(M& m, const std::function<bool(KoSocket&)>& predicate = {})
    {
        return broadcast(m, predicate, true);
    }
    template <class M>
    M& broadcastUDP(M& m, const std::vector<KoSocket*>& sockets)
    {
        return broadcast(m, sockets, true);
    }
    template <class M>
    M& sendUDP(M& m, TNB& other)
    {
        return send(m, other.socket(), true);
    }
    // Temporaries as well: `send2Myself(ping_C2S{})`.
    template <class M, class = std::enable_if_t<!std::is_lvalue_reference_v<M>>>
    M send2Myself(M&& m)
    {
        send2Myself(m);
        return std::move(m);
    }
    template <class M, class = std::enable_if_t<!std::is_lvalue_reference_v<M>>>
    M broadcast(M&& m)
    {
        broadcast(m);
        return std::move(m);
    }
    template <class M, class = std::enable_if_t<!std::is_lvalue_reference_v<M>>>
    M send(M&& m, KoSocket* other)
    {
        send(m, other);
        return std::move(m);
    }

    /// Ends when the next message of class M has been received (its handler has run), or when the
    /// connection is gone. One wait at a time.
    template <class TMessage>
    engine::Routine wait()
    {
        if (waitSlot_ >= 0) {
            throw VyxException("onReceiveFinish != null", this);
        }
        struct Clear {
            NetBehaviour* nb;
            ~Clear() { nb->waitSlot_ = -1; }
        } clear{this};
        waitSlot_ = slotOf<TMessage>();
        waitDone_ = false;
        co_await engine::until([this] {
            KoSocket* s = socket();
            return waitDone_ || (s ? !s->hasSocket() : !socketReceiver);
        });
    }

    /// The component's message classes, in declaration order (built once).
    static const std::vector<MessageInfo>& messageTable()
    {
        static const std::vector<MessageInfo> table = [] {
            std::vector<MessageInfo> out;
            MessageList<TNB> list(out);
            TNB::messages(list);
            return out;
        }();
        return table;
    }

    template <class M>
    static int slotOf()
    {
        messageTable();
        return M::slot;
    }

protected:
    const std::vector<MessageInfo>& table() const override { return messageTable(); }
    TNB& self() { return static_cast<TNB&>(*this); }
};

/// A message class of the component TNB (on `NetBehaviour<TNB>::Message` or one of its kinds): made
/// empty, filled when sent, and handled when it arrives.
template <class TMessage, class TNB>
concept IMessage = std::is_default_constructible_v<TMessage> && requires(TMessage m, TNB& self, KoSocket& socket) {
    m.onSend(self);
    m.onRece(self, socket);
    { TMessage::slot } -> std::convertible_to<int>;
};
/// A state push (`Serialize` and its kinds): registered on every client, sent at its admission.
template <class TMessage, class TNB>
concept ISerialize = IMessage<TMessage, TNB> && TMessage::kSerialize;

/// Lists a component's message classes: `list.add<enter_C2S>("enter_C2S")`.
template <class TNB>
class MessageList {
public:
    explicit MessageList(std::vector<MessageInfo>& out) : out_(out) {}

    template <class TMessage>
        requires IMessage<TMessage, TNB>
    MessageList& add(std::string name)
    {
        TMessage::slot = static_cast<int>(out_.size());
        MessageInfo info;
        info.name = std::move(name);
        info.serialize = ISerialize<TMessage, TNB>;
        info.udp = TMessage::kUdp;
        info.handle = &handle<TMessage>;
        if constexpr (ISerialize<TMessage, TNB>) {
            info.push = &push<TMessage>;
        }
        out_.push_back(std::move(info));
        return *this;
    }

private:
    template <class TMessage>
    static engine::Routine keep(TMessage m, TNB& self, KoSocket& socket)
    {
        co_await m.onRece(self, socket);
    }

    template <class TMessage>
    static engine::Routine handle(NetBehaviourBase& nb, const nlohmann::json& content, KoSocket& socket)
    {
        TMessage m;
        decodeMessage(m, content);
        TNB& self = static_cast<TNB&>(nb);
        if constexpr (std::is_same_v<decltype(m.onRece(self, socket)), engine::Routine>) {
            // The routine outlives this call, so it keeps the message in its own frame.
            return keep<TMessage>(std::move(m), self, socket);
        } else {
            m.onRece(self, socket);
            return {};
        }
    }

    template <class TMessage>
    static void push(NetBehaviourBase& nb, KoSocket& socket)
    {
        TMessage m;
        static_cast<TNB&>(nb).send(m, &socket);
    }

    std::vector<MessageInfo>& out_;
};

} // namespace Quel::Network
