/*
 * Runs a networked room that admits connections by password and capacity, holds timed seats for
 * those still on their way, and keeps replicated objects alike on server and clients. On the
 * server, NetEntityEx::spawn copies a template, numbers it and has the room announce it, and a
 * newly admitted connection is caught up on the objects that were there before. On a client the
 * announced template number and path are turned back into a copy by the connection's creator. Both
 * ends depend on equal template numbering and on names that carry the id.
 */
#include "network/replication/NetScene.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/core/TypeInfo.h"
#include "engine/scene/Instantiate.h"
#include "foundation/helpers/EntityEx.h"
#include "network/services/NetTime.h"

#include <algorithm>

REGISTER_TYPE(Quel::Network::NetScene);
REGISTER_TYPE(Quel::Network::NetObject);
REGISTER_TYPE(Quel::Network::NetObjectCreator);

namespace Quel::Network {

namespace Log = engine::Log;

namespace {

template <class I>
I* firstInChildren(engine::Object& o)
{
    for (engine::Script* s : o.getComponentsInChildren<engine::Script>(true)) {
        if (auto* i = dynamic_cast<I*>(s)) {
            return i;
        }
    }
    return nullptr;
}

} // namespace

// --- NetObject ---

void NetObject::reflect(engine::Type<NetObject>& type)
{
    type.field("templateId", &NetObject::templateId);
}

// scene_ is held as a script reference, so the interface is recovered by a cast, which gives null
// while no room is bound.
INetScene* NetObject::scene() const
{
    return dynamic_cast<INetScene*>(scene_.get());
}

std::string NetObject::hierarchy() const
{
    INetScene* s = scene();
    return EntityEx::getHierarchy(&transform(), s ? &s->sceneObject().transform() : nullptr);
}

// The id is kept nowhere but in the name: "Door" with id 7 becomes "Door:7", and NetScene::idInUse
// reads it back from there. A second call would append a second id, so bind each copy once.
NetObject& NetObject::init(INetScene& s)
{
    scene_ = dynamic_cast<engine::Script*>(&s);
    object().setName(object().name() + ":" + std::to_string(s.nextObjectId()));
    return *this;
}

void NetObject::initSerialize(KoSocket& target)
{
    for (std::size_t i = 0; i < object().componentCount(); ++i) {
        if (auto* init = dynamic_cast<INetBehaviourInit*>(object().component(i))) {
            init->initSerialize(target);
        }
    }
}

// A server copy arrives already bound by init. A client replica does not, so the nearest ancestor
// carrying a room is taken, and without one the object cannot register and throws.
void NetObject::awake()
{
    if (!scene()) {
        for (engine::Object* o = object().parent(); o && !scene(); o = o->parent()) {
            for (std::size_t i = 0; i < o->componentCount(); ++i) {
                if (dynamic_cast<INetScene*>(o->component(i))) {
                    scene_ = dynamic_cast<engine::Script*>(o->component(i));
                    break;
                }
            }
        }
        if (!scene()) {
            throw VyxException("scene == null", this);
        }
    }
    scene()->add(*this);
}

void NetObject::onDestroy()
{
    if (INetScene* s = scene()) {
        s->remove(*this);
    }
}

// --- NetObjectCreator ---

void NetObjectCreator::reflect(engine::Type<NetObjectCreator>& type)
{
    type.field("templates", &NetObjectCreator::templates);
}

namespace {

/// The templates a networked component names in its fields (a template, or a list of them).
void namedTemplates(engine::Script& s, std::vector<NetObject*>& out)
{
    const engine::TypeInfo* type = s.type();
    if (!type) {
        return;
    }
    for (const engine::FieldInfo* f : type->allFields()) {
        if (!f->address || !f->declaringType) {
            continue;
        }
        // The field's address is reckoned from its declaring type, whose pointer can differ from
        // the script's under multiple inheritance.
        void* self = f->declaringType->fromInstance(&s);
        if (!self) {
            continue;
        }
        if (f->valueType == typeid(engine::Ref<NetObject>)) {
            if (NetObject* t = static_cast<engine::Ref<NetObject>*>(f->address(self))->get()) {
                out.push_back(t);
            }
        } else if (f->valueType == typeid(std::vector<engine::Ref<NetObject>>)) {
            for (const auto& r : *static_cast<std::vector<engine::Ref<NetObject>>*>(f->address(self))) {
                if (NetObject* t = r.get()) {
                    out.push_back(t);
                }
            }
        }
    }
}

/// `o` and its descendants whose own active flag is set, parents first.
void activeTree(engine::Object& o, std::vector<engine::Object*>& out)
{
    // The root goes in whatever its own flag says; an inactive child is left out with everything
    // below it.
    out.push_back(&o);
    for (engine::Object* c : o.children()) {
        if (c->activeSelf()) {
            activeTree(*c, out);
        }
    }
}

} // namespace

// A template's number is its index in the list and travels in the spawn message, so the order must
// come out the same on both ends. With A and B listed and B's component naming C, A gets 0, B 1
// and C 2. A null entry keeps its index.
void NetObjectCreator::awake()
{
    for (std::size_t i = 0; i < templates.size(); ++i) {
        if (NetObject* t = templates[i].get()) {
            t->templateId = static_cast<int32_t>(i);
        }
    }
    // Templates that the listed ones spawn, named in their networked components' fields, get
    // numbers after them (one level: the found ones are not looked into).
    std::vector<NetObject*> found;
    const std::vector<engine::Ref<NetObject>> listed = templates;
    for (const auto& t : listed) {
        if (!t) {
            continue;
        }
        std::vector<engine::Object*> tree;
        activeTree(t->object(), tree);
        for (engine::Object* o : tree) {
            for (std::size_t i = 0; i < o->componentCount(); ++i) {
                auto* s = dynamic_cast<engine::Script*>(o->component(i));
                if (s && dynamic_cast<INetBehaviourInit*>(s)) {
                    namedTemplates(*s, found);
                }
            }
        }
    }
    // Duplicates are not filtered: if B names A, A is appended again as 2 and its templateId
    // becomes 2, while indices 0 and 2 both lead to it.
    addTemplate(found);
}

void NetObjectCreator::addTemplate(NetObject* template_)
{
    if (!template_) {
        return;
    }
    template_->templateId = static_cast<int32_t>(templates.size());
    templates.emplace_back(template_);
}

void NetObjectCreator::addTemplate(const std::vector<NetObject*>& _templates)
{
    for (NetObject* t : _templates) {
        addTemplate(t);
    }
}

// Rebuilds a replica from the server's announcement. A number outside the list, or one with an
// empty entry, throws; a path whose parent is not found is logged and gives null, so parents must
// exist before their children.
NetObject* NetObjectCreator::createInClient(int32_t templateId, const std::string& hierarchy,
                                            INetScene& scene, KoSocket& socket)
{
    if (templateId < 0 || static_cast<std::size_t>(templateId) >= templates.size() ||
        !templates[templateId]) {
        throw std::out_of_range("templateId out of range: " + std::to_string(templateId) + " of " +
                                std::to_string(templates.size()));
    }
    std::string name;
    std::string parentPath;
    EntityEx::get_name_hierarchy(hierarchy, name, parentPath);
    engine::Object& root = scene.sceneObject();
    engine::Object* parent = parentPath.empty() ? &root : root.find(parentPath);
    if (!parent || name.empty()) {
        Log::error("can not find hierarchy=" + peerText(hierarchy), this);
        return nullptr;
    }
    return NetEntityEx::instantiateNetInClient(templates[templateId].get(), name, &parent->transform(), scene,
                                               &socket);
}

// --- spawning ---

engine::Component* NetEntityEx::spawn(engine::Component* template_, engine::Object* original,
                                      engine::Transform* parent, INetScene& scene, KoSocket* socket,
                                      const std::string* clientName)
{
    if (!template_ || !original) {
        Log::error("template == null");
        return nullptr;
    }
    // The template is switched off while it is copied, so the copy starts inactive and gets its
    // name, room and components set up before it is activated. The template's own flag is put back
    // even if copying failed.
    const bool wasActive = original->activeSelf();
    original->setActive(false);
    engine::Object* copy = engine::instantiate(*original, parent ? &parent->object() : nullptr, false);
    original->setActive(wasActive);
    if (!copy) {
        return nullptr;
    }
    engine::Component* result = engine::detail::componentCopy(*original, *copy, *template_);
    NetObject* netObject = copy->getComponent<NetObject>();
    // The client's name already contains the server's id, so init is skipped and NetObject::awake
    // finds the room instead.
    if (clientName) {
        copy->setName(*clientName);
    } else if (netObject) {
        netObject->init(scene);
    }
    for (std::size_t i = 0; i < copy->componentCount(); ++i) {
        if (auto* init = dynamic_cast<INetBehaviourInit*>(copy->component(i))) {
            init->init(&scene, socket);
        }
    }
    copy->setActive(true);
    // Announced last, because the message and the state sent after it are read from the finished,
    // named copy.
    if (!clientName && netObject) {
        scene.broadcastSpawn(*netObject);
    }
    return result;
}

// --- NetScene ---

void NetScene::reflect(engine::Type<NetScene>& type)
{
    type.base<NetBehaviourBase>()
        .field("_time", &NetScene::_time)
        .field("password", &NetScene::password)
        .field("socketMaxCount", &NetScene::socketMaxCount)
        .field("placeholderTime", &NetScene::placeholderTime)
        .method("onRemoveSocket", &NetScene::onRemoveSocket);
}

void NetScene::messages(MessageList<NetScene>& list)
{
    list.add<enter_C2S>("enter_C2S")
        .add<enter_S2C>("enter_S2C")
        .add<placeholder_C2S>("placeholder_C2S")
        .add<placeholder_S2C>("placeholder_S2C")
        .add<createNetObject_S2C>("createNetObject_S2C");
}

NetTime* NetScene::time() const
{
    return _time.get();
}

void NetScene::awake()
{
    NetBehaviourBase::awake();
    if (!_time) {
        _time = getComponentInParent<NetTime>(true);
    }
}

// Needed before places are counted, since closed connections would otherwise go on using up
// capacity in either list.
void NetScene::forgetDead()
{
    std::erase_if(_socket, [](const auto& s) { return !s || !s->hasSocket(); });
    std::erase_if(placeholders_, [](const Seat& s) { return !s.socket || !s.socket->hasSocket(); });
}

std::vector<KoSocket*> NetScene::sockets() const
{
    std::vector<KoSocket*> out;
    for (const auto& s : _socket) {
        if (KoSocket* k = s.get(); k && k->hasSocket()) {
            out.push_back(k);
        }
    }
    return out;
}

int32_t NetScene::socketCount() const
{
    return static_cast<int32_t>(sockets().size());
}

std::vector<KoSocket*> NetScene::placeholders() const
{
    std::vector<KoSocket*> out;
    for (const Seat& s : placeholders_) {
        if (KoSocket* k = s.socket.get(); k && k->hasSocket()) {
            out.push_back(k);
        }
    }
    return out;
}

bool NetScene::admitted(const KoSocket& socket) const
{
    return std::any_of(_socket.begin(), _socket.end(), [&](const auto& s) { return s.get() == &socket; });
}

bool NetScene::holdsSeat(const KoSocket& socket) const
{
    return std::any_of(placeholders_.begin(), placeholders_.end(),
                       [&](const Seat& s) { return s.socket.get() == &socket; });
}

void NetScene::dropSeat(const KoSocket& socket)
{
    std::erase_if(placeholders_, [&](const Seat& s) { return s.socket.get() == &socket; });
}

void NetScene::onRemoveSocket(engine::Instance* socket)
{
    if (auto* k = dynamic_cast<KoSocket*>(socket)) {
        std::erase_if(_socket, [&](const auto& s) { return s.get() == k; });
        dropSeat(*k);
    }
    forgetDead();
}

// Taking over a seat leaves the total unchanged, so its holder gets in even when the room is full.
// With socketMaxCount 4, two inside and two seats, a newcomer is refused as 2 + 2 >= 4, while a
// seat holder makes it 3 + 1. The password is checked first, for seat holders too.
bool NetScene::onEnter(KoSocket& enterSocket, const std::string& pwd, std::string& msg)
{
    msg.clear();
    forgetDead();
    if (!constantTimeEquals(password, pwd)) {
        msg = "password != pwd";
        return false;
    }
    if (admitted(enterSocket)) {
        return true; // already in: admitted once only
    }
    if (holdsSeat(enterSocket)) {
        dropSeat(enterSocket);
    } else if (static_cast<int64_t>(_socket.size() + placeholders_.size()) >= socketMaxCount) {
        msg = "_socket.Count + placeholdersCount >= socketMaxCount";
        return false;
    }
    _socket.emplace_back(&enterSocket);
    return true;
}

void NetScene::enter_C2S::onRece(NetScene& scene, KoSocket& socket)
{
    // onEnter returns true for a repeated entry too, so the earlier state is read first; a repeat
    // gets a reply but no objects again.
    const bool wasIn = scene.admitted(socket);
    enter_S2C reply;
    reply.success = scene.onEnter(socket, password, reply.message);
    scene.send(reply, &socket);
    if (!reply.success || wasIn) {
        return;
    }
    // Copied before the creator runs: what it spawns is announced through broadcastSpawn when this
    // socket is already admitted, so catching up from the live list would send those objects
    // twice.
    std::vector<engine::Ref<NetObject>> snapshot = scene._netObjects;
    if (auto* creator = firstInChildren<INetObjectCreator>(socket.object())) {
        creator->createByEnterSceneInServer(scene, socket);
    }
    scene.catchUp(socket, snapshot);
}

// Objects destroyed since the snapshot read as null and are skipped. Each replica is announced
// before its state is sent.
void NetScene::catchUp(KoSocket& socket, const std::vector<engine::Ref<NetObject>>& snapshot)
{
    engine::Ref<KoSocket> k(&socket);
    for (const auto& o : snapshot) {
        NetObject* netObject = o.get();
        if (!netObject || !k || !k->hasSocket()) {
            continue;
        }
        createNetObject_S2C m;
        m.templateId = netObject->templateId;
        m.hierarchy = netObject->hierarchy();
        send(m, k.get());
        netObject->initSerialize(*k);
    }
}

// Reserves a seat, then waits until it is used or runs out. A connection already inside gets a
// success reply but no seat; a holder asking again passes a full room, as its seat is already
// counted.
engine::Routine NetScene::placeholder_C2S::onRece(NetScene& scene, KoSocket& socket)
{
    engine::Ref<KoSocket> k(&socket);
    placeholder_S2C reply;
    scene.forgetDead();
    const bool holding = scene.holdsSeat(socket);
    if (!constantTimeEquals(scene.password, password)) {
        reply.message = "password != pwd";
    } else if (!holding && !scene.admitted(socket) &&
               static_cast<int64_t>(scene._socket.size() + scene.placeholders_.size()) >=
                   scene.socketMaxCount) {
        reply.message = "_socket.Count + placeholdersCount >= socketMaxCount";
    } else {
        reply.success = true;
    }
    scene.send(reply, &socket);
    if (!reply.success || scene.admitted(socket)) {
        co_return;
    }
    // One deadline per connection; a repeated reservation moves it.
    const double deadline = engine::Time::unscaledTime() + static_cast<double>(scene.placeholderTime);
    // With placeholderTime 10, a seat reserved at 100 lapses at 110; asked for again at 106, it
    // lasts until 116. Two routines then watch the same seat: the first to wake drops it and sends
    // the lapse, the other finds none and ends silently.
    if (holding) {
        for (Seat& s : scene.placeholders_) {
            if (s.socket.get() == &socket) {
                s.deadline = deadline;
            }
        }
    } else {
        scene.placeholders_.push_back(Seat{k, deadline});
    }
    // The seat is looked up afresh each time, because changes to placeholders_ move its elements
    // and a kept pointer could dangle.
    auto seat = [&scene, k]() -> Seat* {
        for (Seat& s : scene.placeholders_) {
            if (s.socket == k) {
                return &s;
            }
        }
        return nullptr;
    };
    co_await engine::until([&] {
        Seat* s = seat();
        return !s || engine::Time::unscaledTime() >= s->deadline;
    });
    // A seat still present here has run out; one taken over by onEnter is gone, and no lapse is
    // sent.
    if (seat() && k) {
        scene.dropSeat(*k);
        placeholder_S2C lapse;
        lapse.message = "placeholder time out!";
        scene.send(lapse, k.get());
    }
}

bool NetScene::idInUse(uint16_t id) const
{
    // The colon is part of the match, so id 7 finds "Door:7" but not "Door:17".
    const std::string suffix = ":" + std::to_string(id);
    return std::any_of(_netObjects.begin(), _netObjects.end(), [&](const auto& o) {
        const std::string& n = o ? o->object().name() : std::string();
        return o && n.size() >= suffix.size() &&
               n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0;
    });
}

uint16_t NetScene::nextObjectId()
{
    // Ids of live objects are skipped, so a wrapped counter never names two objects alike.
    for (int tries = 0; tries < 65534; ++tries) {
        // The loop's 65534 tries make one full turn, testing each id once. From 65534 the step
        // goes to 1, then to 2 if a live object's name ends in ":1".
        lastObjectId_ = lastObjectId_ >= 65534 ? 1 : static_cast<uint16_t>(lastObjectId_ + 1);
        if (!idInUse(lastObjectId_)) {
            return lastObjectId_;
        }
    }
    Log::error("every object id is in use", this);
    return lastObjectId_;
}

// The creation message goes first, since the state that follows is meant for the replica it
// creates. Object and connection are tested again before each client's state is sent.
void NetScene::broadcastSpawn(NetObject& netObject)
{
    engine::Ref<NetObject> o(&netObject);
    createNetObject_S2C m;
    m.templateId = netObject.templateId;
    m.hierarchy = netObject.hierarchy();
    broadcast(m);
    for (KoSocket* s : sockets()) {
        if (o && s->hasSocket()) {
            o->initSerialize(*s);
        }
    }
}

std::vector<NetObject*> NetScene::netObjects() const
{
    std::vector<NetObject*> out;
    for (const auto& o : _netObjects) {
        if (NetObject* n = o.get()) {
            out.push_back(n);
        }
    }
    return out;
}

void NetScene::add(NetObject& netObject)
{
    if (std::none_of(_netObjects.begin(), _netObjects.end(),
                     [&](const auto& o) { return o.get() == &netObject; })) {
        _netObjects.emplace_back(&netObject);
    }
}

void NetScene::remove(NetObject& netObject)
{
    std::erase_if(_netObjects, [&](const auto& o) { return !o || o.get() == &netObject; });
}

void NetScene::createNetObject_S2C::onRece(NetScene& scene, KoSocket& socket)
{
    scene.createInClient(templateId, hierarchy, socket);
}

void NetScene::createInClient(int32_t templateId, const std::string& hierarchy, KoSocket& socket)
{
    // An object already at that path is left as it is, so a repeated announcement makes no second
    // copy.
    if (object().find(hierarchy)) {
        return;
    }
    auto* creator = firstInChildren<INetObjectCreator>(socket.object());
    if (!creator) {
        Log::error("INetObjectCreator == null  hierarchy=" + peerText(hierarchy), this);
        return;
    }
    creator->createInClient(templateId, hierarchy, *this, socket);
}

} // namespace Quel::Network
