/*
 * Gives a networked component its connection, role and message ids, and moves messages between
 * those ids and the table of message classes its type supplies. init() may set the socket scene
 * and receiver beforehand; awake() looks up whichever is still empty, then fills receives_ with
 * one entry per table slot. The slot number ties together the table, the ids and the receiver's
 * dispatch entries. Outgoing content passes through sendEncoded(), which puts the slot's id in
 * front; incoming content passes through receiveSlot(), which checks the connection, parses the
 * JSON and runs the handler.
 */
#include "network/replication/NetBehaviour.h"

#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "engine/core/TypeInfo.h"
#include "foundation/helpers/EntityEx.h"
#include "foundation/helpers/StringEx.h"
#include "network/replication/NetScene.h"
#include "network/transport/ISocketScene.h"

REGISTER_TYPE(Quel::Network::NetBehaviourBase);

namespace Quel::Network {

namespace Log = engine::Log;

namespace {

/// The nearest component of interface `I` on `o` or its ancestors.
template <class I>
engine::Script* findUp(engine::Object* o)
{
    // The walk begins at `o` itself, so a match on the same object wins over one on an ancestor,
    // and a null `o` gives null.
    for (; o; o = o->parent()) {
        for (std::size_t i = 0; i < o->componentCount(); ++i) {
            if (auto* s = dynamic_cast<engine::Script*>(o->component(i)); s && dynamic_cast<I*>(s)) {
                return s;
            }
        }
    }
    return nullptr;
}

bool contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

} // namespace

void NetBehaviourBase::reflect(engine::Type<NetBehaviourBase>& type)
{
    type.field("socketReceiver", &NetBehaviourBase::socketReceiver)
        .method("printMessage", &NetBehaviourBase::printMessage);
}

ISocketScene* NetBehaviourBase::socketScene() const
{
    return dynamic_cast<ISocketScene*>(socketScene_.get());
}

KoSocket* NetBehaviourBase::socket() const
{
    KoSocketReceiver* r = socketReceiver.get();
    return r ? r->socket() : nullptr;
}

bool NetBehaviourBase::isClient() const
{
    // A component with no receiver that was never registered on a server counts as a client,
    // because registeredAsServer_ starts out false.
    return !isServer();
}

bool NetBehaviourBase::isServer() const
{
    // A server object outlives the connection it was bound to; it stays a server object.
    KoSocketReceiver* r = socketReceiver.get();
    return r ? r->isServer() : registeredAsServer_;
}

// The scene found is kept in _scene, and the ancestors are searched again only when that reference
// no longer yields one.
INetScene* NetBehaviourBase::scene()
{
    if (auto* s = dynamic_cast<INetScene*>(_scene.get())) {
        return s;
    }
    engine::Script* found = findUp<INetScene>(&object());
    if (!found) {
        throw VyxException("_netScene == null", this);
    }
    _scene = found;
    return dynamic_cast<INetScene*>(found);
}

engine::Transform* NetBehaviourBase::sceneT()
{
    return &scene()->sceneObject().transform();
}

void NetBehaviourBase::init(ISocketScene* ss, KoSocket* s)
{
    // A null argument leaves its reference empty, and awake() then fills it by searching upwards.
    // Taking the receiver from the socket lets a copy be bound to a connection it is not placed
    // below.
    socketScene_ = dynamic_cast<engine::Script*>(ss);
    socketReceiver = s ? dynamic_cast<KoSocketReceiver*>(s->receiver.get()) : nullptr;
}

void NetBehaviourBase::awake()
{
    if (!socketScene_) {
        // A room is its own socket scene: its broadcasts reach exactly its admitted connections.
        socketScene_ = dynamic_cast<ISocketScene*>(this) ? this : findUp<ISocketScene>(&object());
    }
    if (!socketReceiver) {
        socketReceiver = getComponentInParent<KoSocketReceiver>(true);
        if (!socketReceiver) {
            throw VyxException("socketReceiver == null", this);
        }
    }
    // Must come last: registration reads the receiver's role, and getHierarchy() may measure the
    // path from the receiver or socket scene settled above.
    onRegisteredMessage();
}

std::string NetBehaviourBase::getHierarchy() const
{
    KoSocketReceiver* r = socketReceiver.get();
    // On the receiver's own object the path is empty, so the ids there depend on the class and
    // message names alone.
    if (r && &r->object() == &object()) {
        return "";
    }
    // A part of a replicated object: its place below the room, which is the same on both ends
    // whichever connection it is bound to.
    if (auto* netObject = getComponentInParent<NetObject>(true)) {
        // The search starts at the parent, so a NetObject that is a networked scene itself is
        // measured from the scene above it, not from itself.
        if (engine::Script* room = findUp<INetScene>(netObject->object().parent())) {
            return EntityEx::getHierarchy(&transform(), &room->transform());
        }
    }
    if (getComponentInParent<KoSocketReceiver>(true) && r) {
        return EntityEx::getHierarchy(&transform(), &r->transform());
    }
    if (engine::Script* ss = socketScene_.get()) {
        return EntityEx::getHierarchy(&transform(), &ss->transform());
    }
    throw VyxException("unknow hierarchy  this=" + textForm(), this);
}

// Path "Room/Door" and name "A+open_C2S" give the text "Room/Door    A+open_C2S".
// onRegisteredMessage() and printMessage() build the same text on their own, so a change of format
// must be made in all three and on both ends.
int32_t NetBehaviourBase::idOf(std::string_view path, std::string_view fullName)
{
    std::string s;
    s.reserve(path.size() + 4 + fullName.size());
    s.append(path).append("    ").append(fullName);
    return StringEx::getStableHashCode(s);
}

void NetBehaviourBase::onRegisteredMessage()
{
    // Stored while the receiver is known to exist, so that isServer() can still answer once it is
    // gone.
    registeredAsServer_ = socketReceiver->isServer();
    const std::string path = getHierarchy();
    const engine::TypeInfo* t = type();
    const std::string className = t ? t->name() : std::string("?");
    const std::vector<MessageInfo>& messages = table();
    const bool client = isClient();
    // Slots this side only sends get an entry too, since sendEncoded() needs their ids.
    receives_.assign(messages.size(), Registered{});
    for (std::size_t i = 0; i < messages.size(); ++i) {
        const MessageInfo& m = messages[i];
        const std::string fullName = className + "+" + m.name;
        const std::string s = path + "    " + fullName;
        Registered& reg = receives_[i];
        reg._messageId = StringEx::getStableHashCode(s);
        reg._messageIdName = std::to_string(reg._messageId) + "    " + s;
        // "ping_C2S" is dispatched on the server only, an S2C name on the client only, and a state
        // push on the client whatever its name. A name with neither mark that is no state push
        // gets an id but no dispatch entry.
        const bool dispatched = (contains(m.name, "C2S") && !client) || (contains(m.name, "S2C") && client) ||
                                (m.serialize && client);
        if (dispatched) {
            KoSocketReceiver::IReceive entry;
            entry.messageId = reg._messageId;
            entry.messageName = reg._messageIdName;
            entry.owner = this;
            entry.slot = static_cast<int>(i);
            entry.udp = m.udp;
            socketReceiver->addReceive(std::move(entry));
            // Marks what onDestroy() has to take out of the receiver again.
            reg.inTable = true;
        }
    }
}

void NetBehaviourBase::onDestroy()
{
    KoSocketReceiver* r = socketReceiver.get();
    if (!r) {
        return;
    }
    for (const Registered& reg : receives_) {
        if (reg.inTable) {
            r->removeReceive(reg._messageId, this);
        }
    }
}

int32_t NetBehaviourBase::messageId(int slot) const
{
    // The sign is tested before the cast, as -1 would turn into a huge index.
    return slot >= 0 && static_cast<std::size_t>(slot) < receives_.size()
               ? receives_[static_cast<std::size_t>(slot)]._messageId
               : 0;
}

const std::string& NetBehaviourBase::messageName(int slot) const
{
    // Static, so the returned reference stays valid for a slot without an entry.
    static const std::string none;
    return slot >= 0 && static_cast<std::size_t>(slot) < receives_.size()
               ? receives_[static_cast<std::size_t>(slot)]._messageIdName
               : none;
}

void NetBehaviourBase::printMessage()
{
    const engine::TypeInfo* t = type();
    const std::string className = t ? t->name() : std::string("?");
    std::string path;
    // Without an anchor for the path getHierarchy() throws; the lines are then logged with ids
    // computed from an empty path.
    try {
        path = getHierarchy();
    } catch (const std::exception&) {
    }
    for (const MessageInfo& m : table()) {
        const std::string s = path + "    " + className + "+" + m.name;
        Log::log(std::to_string(StringEx::getStableHashCode(s)) + "    " + s);
    }
}

void NetBehaviourBase::receiveSlot(int slot, std::span<const uint8_t> content, bool hasContent,
                                   KoSocket& socket)
{
    // Only the server compares connections; a client takes the frame from whichever socket
    // delivered it.
    if (isServer()) {
        KoSocket* own = this->socket();
        // A room's component hears every connection below its receiver; any other only its own.
        const bool accepted =
            own ? own == &socket : socketReceiver && socket.object().isChildOf(&socketReceiver->object());
        if (!accepted) {
            throw VyxException("isServer && this.socket != socket", this);
        }
    }
    // Parsed only after the connection is accepted. A DecodeError leaves here before the handler
    // runs and leaves a pending wait untouched.
    const nlohmann::json j = parseContent(content, hasContent);
    engine::Routine routine = info(slot).handle(*this, j, socket);
    // Set after the handler call, so a resumed wait sees its effects. If the handler returned a
    // routine, the wait counts as done before that routine is started.
    if (waitSlot_ == slot) {
        waitDone_ = true;
    }
    if (routine) {
        startRoutine(std::move(routine));
    }
}

void NetBehaviourBase::requireServer() const
{
    // send() and broadcast() call this before onSend(), so a refused call on a client does not
    // change the component's own list.
    if (isClient()) {
        throw VyxException("isClient == true", this);
    }
}

std::vector<KoSocket*> NetBehaviourBase::targetsOf(const std::vector<KoSocket*>& sockets,
                                                   const std::function<bool(KoSocket&)>& predicate) const
{
    // Without a predicate the list is passed on unfiltered, null entries included; sendEncoded()
    // skips those.
    if (!predicate) {
        return sockets;
    }
    std::vector<KoSocket*> out;
    for (KoSocket* s : sockets) {
        if (s && predicate(*s)) {
            out.push_back(s);
        }
    }
    return out;
}

void NetBehaviourBase::sendEncoded(int slot, const std::string& content,
                                   const std::vector<KoSocket*>& targets, bool udp)
{
    const std::vector<uint8_t> head = headOf(messageId(slot));
    const auto* bytes = reinterpret_cast<const uint8_t*>(content.data());
    const std::span<const uint8_t> body(bytes, content.size());
    // Head and body go out unframed here, so the length limit below applies to the other path
    // only.
    if (udp) {
        for (KoSocket* s : targets) {
            if (s && s->hasSocket()) {
                s->sendUDP(head, body);
            }
        }
        return;
    }
    // Encoded once and shared by all targets. Content too long for a frame therefore reaches none
    // of them.
    std::optional<std::vector<uint8_t>> frame = encodeFrame(head, body);
    if (!frame) {
        Log::error("L > 65535  L=" + std::to_string(head.size() + content.size()) +
                       "  message=" + messageName(slot) + ": the frame is not sent",
                   this);
        return;
    }
    // Each target is looked up again: an earlier send may have ended a later connection.
    std::vector<engine::Ref<KoSocket>> live(targets.begin(), targets.end());
    for (const engine::Ref<KoSocket>& s : live) {
        if (KoSocket* k = s.get(); k && k->hasSocket()) {
            k->sendFrame(*frame);
        }
    }
}

void NetBehaviourBase::initSerialize(KoSocket& socket)
{
    if (isClient()) {
        throw VyxException("isClient == true", this);
    }
    const std::vector<MessageInfo>& messages = table();
    for (const MessageInfo& m : messages) {
        // Only state pushes have `push` set. They go out in table order, each as a new message
        // that reads the component's state at that moment.
        if (m.push) {
            m.push(*this, socket);
        }
    }
}

} // namespace Quel::Network
