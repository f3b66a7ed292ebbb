#pragma once

#include "network/replication/NetBehaviour.h"
#include "network/transport/ISocketScene.h"

#include <set>
#include <string>
#include <vector>

namespace Quel::Network {

class NetObject;
class NetTime;

/// A room: a socket scene that also numbers and announces replicated objects.
class INetScene : public ISocketScene {
public:
    /// Hands out the next object id: 1, 2, ... 65534, 1, ... skipping ids still in use.
    virtual uint16_t nextObjectId() = 0;
    virtual NetTime* time() const = 0;
    virtual void broadcastSpawn(NetObject& netObject) = 0;
    virtual std::vector<NetObject*> netObjects() const = 0;
    virtual void add(NetObject& netObject) = 0;
    virtual void remove(NetObject& netObject) = 0;
    /// The room's object, below which replicated objects are named.
    virtual engine::Object& sceneObject() = 0;

protected:
    ~INetScene() = default;
};

/// Marks the root of a replicated object.
class NetObject : public engine::Script {
public:
    int32_t templateId = 0; ///< the number of the template it was copied from

    /// Its path below the room's object.
    std::string hierarchy() const;
    /// Binds the room and names the object "name:id"; returns itself.
    NetObject& init(INetScene& s);
    /// Pushes the state of every networked component on its own object to one client.
    void initSerialize(KoSocket& target);
    INetScene* scene() const;

    static void reflect(engine::Type<NetObject>& type);

protected:
    void awake() override;
    void onDestroy() override;

private:
    engine::Ref<engine::Script> scene_;
};

/// The per-connection factory of replicated objects.
class INetObjectCreator {
public:
    virtual std::vector<NetObject*> createByEnterSceneInServer(INetScene& scene, KoSocket& socket) = 0;
    virtual NetObject* createInClient(int32_t templateId, const std::string& hierarchy, INetScene& scene,
                                      KoSocket& socket) = 0;

protected:
    ~INetObjectCreator() = default;
};

/// Knows the object templates by number; client and server must list the same ones in the same order.
class NetObjectCreator : public engine::Script, public INetObjectCreator {
public:
    std::vector<engine::Ref<NetObject>> templates;

    void addTemplate(NetObject* template_);
    void addTemplate(const std::vector<NetObject*>& _templates);
    NetObject* createInClient(int32_t templateId, const std::string& hierarchy, INetScene& scene,
                              KoSocket& socket) override;

    static void reflect(engine::Type<NetObjectCreator>& type);

protected:
    void awake() override;
};

/// The room's admission, seats and replicated objects.
class NetScene : public NetBehaviour<NetScene>, public INetScene {
public:
    engine::Ref<NetTime> _time;
    std::string password;
    int32_t socketMaxCount = 0;
    float placeholderTime = 10.0f; ///< seconds of real time a reserved seat is held

    struct enter_C2S : Message<enter_C2S> {
        std::string password;
        template <class V>
        void fields(V& v)
        {
            v("password", password);
        }
        void onRece(NetScene& scene, KoSocket& socket);
    };
    struct enter_S2C : Message<enter_S2C> {
        bool success = false;
        std::string message;
        template <class V>
        void fields(V& v)
        {
            v("success", success);
            v("message", message);
        }
    };
    struct placeholder_C2S : Message<placeholder_C2S> {
        std::string password;
        template <class V>
        void fields(V& v)
        {
            v("password", password);
        }
        engine::Routine onRece(NetScene& scene, KoSocket& socket);
    };
    struct placeholder_S2C : Message<placeholder_S2C> {
        bool success = false;
        std::string message;
        template <class V>
        void fields(V& v)
        {
            v("success", success);
            v("message", message);
        }
    };
    struct createNetObject_S2C : Message<createNetObject_S2C> {
        int32_t templateId = 0;
        std::string hierarchy;
        template <class V>
        void fields(V& v)
        {
            v("templateId", templateId);
            v("hierarchy", hierarchy);
        }
        void onRece(NetScene& scene, KoSocket& socket);
    };

    static void messages(MessageList<NetScene>& list);

    /// Admission: the password (compared in constant time), then a held seat or the capacity.
    bool onEnter(KoSocket& enterSocket, const std::string& pwd, std::string& msg);

    uint16_t nextObjectId() override;
    NetTime* time() const override;
    void broadcastSpawn(NetObject& netObject) override;
    std::vector<NetObject*> netObjects() const override;
    void add(NetObject& netObject) override;
    void remove(NetObject& netObject) override;
    engine::Object& sceneObject() override { return object(); }
    std::vector<KoSocket*> sockets() const override;
    int32_t socketCount() const override;
    /// Connections holding a seat.
    std::vector<KoSocket*> placeholders() const;
    bool admitted(const KoSocket& socket) const;

    void createInClient(int32_t templateId, const std::string& hierarchy, KoSocket& socket);

    static void reflect(engine::Type<NetScene>& type);

protected:
    void awake() override;

private:
    /// The listener's notice: a closed connection leaves the room and its seat.
    void onRemoveSocket(engine::Instance* socket);
    void admit(KoSocket& socket);
    void catchUp(KoSocket& socket, const std::vector<engine::Ref<NetObject>>& snapshot);
    bool holdsSeat(const KoSocket& socket) const;
    void dropSeat(const KoSocket& socket);
    bool idInUse(uint16_t id) const;
    void forgetDead();

    uint16_t lastObjectId_ = 0;
    std::vector<engine::Ref<KoSocket>> _socket;
    std::vector<engine::Ref<NetObject>> _netObjects;
    struct Seat {
        engine::Ref<KoSocket> socket;
        double deadline = 0.0; ///< unscaled seconds
    };
    std::vector<Seat> placeholders_;
};

/// The copy operations of replicated objects.
class NetEntityEx {
public:
    /// Server: copies the template inactive under `parent`, names it with a new id, binds its
    /// networked components to `socket`, activates it and announces it to the room.
    template <class T>
    static T* instantiateNet(T* template_, engine::Transform* parent, INetScene& scene, KoSocket* socket)
    {
        return static_cast<T*>(spawn(template_, &objectOf(template_), parent, scene, socket, nullptr));
    }
    /// Client: the replica, named `name`; no id is taken and nothing is announced.
    template <class T>
    static T* instantiateNetInClient(T* template_, const std::string& name, engine::Transform* parent,
                                     INetScene& scene, KoSocket* socket)
    {
        return static_cast<T*>(spawn(template_, &objectOf(template_), parent, scene, socket, &name));
    }

private:
    template <class T>
    static engine::Object& objectOf(T* t)
    {
        return t->object();
    }
    static engine::Component* spawn(engine::Component* template_, engine::Object* original,
                                    engine::Transform* parent, INetScene& scene, KoSocket* socket,
                                    const std::string* clientName);
};

} // namespace Quel::Network
