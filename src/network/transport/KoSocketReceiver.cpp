#include "network/transport/KoSocketReceiver.h"

#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "foundation/core/System_ExceptionEx.h"
#include "foundation/core/VyxException.h"
#include "network/replication/MessageCodec.h"
#include "network/replication/NetBehaviour.h"
#include "network/transport/Frame.h"
#include "network/transport/KoSocket.h"

#include <algorithm>

REGISTER_TYPE(Quel::Network::ISocketReceiver);
REGISTER_TYPE(Quel::Network::KoSocketReceiver);
REGISTER_ENUM(Quel::Network::KoSocketReceiver::CS, {"Client", 0}, {"Server", 1});

namespace Quel::Network {

namespace Log = engine::Log;

void ISocketReceiver::reflect(engine::Type<ISocketReceiver>& type) {}

void KoSocketReceiver::reflect(engine::Type<KoSocketReceiver>& type)
{
    type.base<ISocketReceiver>()
        .field("cs", &KoSocketReceiver::cs)
        .method("peintAllMessageInfo", &KoSocketReceiver::peintAllMessageInfo);
}

std::string KoSocketReceiver::IReceive::textForm() const
{
    return messageName;
}

void KoSocketReceiver::awake()
{
    if (KoSocket* s = getComponent<KoSocket>()) {
        socket_ = s;
        s->receiver = this;
    }
}

void KoSocketReceiver::addReceive(IReceive r)
{
    auto it = receives_.find(r.messageId);
    if (it != receives_.end()) {
        Log::error("receives.ContainsKey(r.messageId) != true\nreceives[r.messageId]=" +
                       it->second.textForm() + "\nr.messageId=" + r.messageName + "\nr=" + r.textForm(),
                   this);
        // Two different texts with one hash: frames meant for one would run the other's handler.
        const auto text = [](const std::string& name) {
            return name.substr(std::min(name.size(), name.find("    ")));
        };
        if (text(it->second.messageName) != text(r.messageName)) {
            Log::error("message id collision: " + it->second.messageName + " and " + r.messageName +
                           " hash alike; rename one of them",
                       this);
        }
        it->second = std::move(r);
        return;
    }
    order_.push_back(r.messageId);
    receives_.emplace(r.messageId, std::move(r));
}

bool KoSocketReceiver::removeReceive(int32_t messageId)
{
    if (receives_.erase(messageId) == 0) {
        return false;
    }
    order_.erase(std::remove(order_.begin(), order_.end(), messageId), order_.end());
    return true;
}

bool KoSocketReceiver::removeReceive(int32_t messageId, const NetBehaviourBase* owner)
{
    auto it = receives_.find(messageId);
    if (it == receives_.end() || it->second.owner.id() != (owner ? owner->id() : engine::InstanceId{})) {
        return false;
    }
    return removeReceive(messageId);
}

const KoSocketReceiver::IReceive* KoSocketReceiver::findReceive(int32_t messageId) const
{
    auto it = receives_.find(messageId);
    return it == receives_.end() ? nullptr : &it->second;
}

const KoSocketReceiver::IReceive* KoSocketReceiver::lookup(int32_t messageId) const
{
    if (const IReceive* own = findReceive(messageId)) {
        return own;
    }
    for (engine::Object* o = object().parent(); o; o = o->parent()) {
        if (auto* r = o->getComponent<KoSocketReceiver>()) {
            if (const IReceive* found = r->findReceive(messageId)) {
                return found;
            }
        }
    }
    return nullptr;
}

void KoSocketReceiver::receive(std::span<const uint8_t> head, std::span<const uint8_t> content,
                               bool hasContent, KoSocket& socket)
{
    const IReceive* entry = nullptr;
    IReceive held;
    struct Depth {
        bool on;
        explicit Depth(bool server) : on(server) { serverDepth_ += on; }
        ~Depth() { serverDepth_ -= on; }
    } depth(isServer());
    try {
        if (head.size() < kHeadSize) {
            throw VyxException("head.Length < 4", this);
        }
        entry = lookup(getI32(head.data()));
        if (!entry) {
            throw VyxException("receives.TryGetValue(messageId, out receiver) == false  messageName=null",
                               this);
        }
        held = *entry; // the table may change while the handler runs
        entry = &held;
        NetBehaviourBase* owner = held.owner.get();
        if (!owner) {
            throw VyxException("receiver destroyed  messageName=" + held.messageName, this);
        }
        owner->receiveSlot(held.slot, content, hasContent, socket);
        defaultReceiver(head, content, socket);
    } catch (...) {
        exception(std::current_exception(), entry, content, socket);
    }
}

void KoSocketReceiver::receiveUdp(std::span<const uint8_t> head, std::span<const uint8_t> content,
                                  bool hasContent, KoSocket& socket)
{
    try {
        const IReceive* entry = head.size() >= kHeadSize ? lookup(getI32(head.data())) : nullptr;
        if (!entry || !entry->udp) {
            throw VyxException("udp message not accepted  messageName=" +
                                   (entry ? entry->messageName : std::string("null")),
                               this);
        }
        const IReceive held = *entry;
        NetBehaviourBase* owner = held.owner.get();
        if (!owner) {
            throw VyxException("receiver destroyed  messageName=" + held.messageName, this);
        }
        owner->receiveSlot(held.slot, content, hasContent, socket);
    } catch (const std::exception& e) {
        Log::warning(std::string("udp: ") + e.what() + "\nsocket=" + socket.textForm(), this);
    }
}

void KoSocketReceiver::exception(std::exception_ptr e, const IReceive* receive,
                                 std::span<const uint8_t> content, KoSocket& socket)
{
    if (!error.empty()) {
        error(e, receive, content, socket);
        return;
    }
    const std::string text(reinterpret_cast<const char*>(content.data()), content.size());
    Log::warning(std::string("serverError") + (isClient() ? "Client" : "Server") +
                     "\nmessageName=" + (receive ? receive->messageName : std::string("null")) +
                     "\nsocket=" + socket.textForm() + "\ncontent=" + peerText(text),
                 this);
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        Log::exception(ex.what(), System_ExceptionEx::context(ex, this));
    } catch (...) {
        Log::exception("unknown error", this);
    }
    if (socket.hasSocket()) {
        socket.disconnect(KoCloseReasons::none);
    }
}

void KoSocketReceiver::peintAllMessageInfo()
{
    std::string text;
    for (int32_t id : order_) {
        text += receives_.at(id).messageName + "\n";
    }
    Log::log(text, this);
}

} // namespace Quel::Network
