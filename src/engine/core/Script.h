#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <string_view>

namespace engine {

class Collider;
struct Collision;

/// The base of every game and framework component with behaviour: per-frame steps, routines,
/// by-name messages and the application notices.
class Script : public Component {
public:
    template <class T>
    using Ref = engine::Ref<T>;
    using Routine = engine::Routine;

    ~Script() override;

    /// Runs `routine` at once up to its first wait; it then resumes once a frame, in start order,
    /// until it ends, is stopped, or this script's object is deactivated or destroyed (disabling the
    /// script does not stop it). On an inactive object it logs an error and starts nothing.
    RoutineHandle startRoutine(Routine routine);
    /// Starts the registered routine method `method` (with its argument), so it can be stopped by name.
    RoutineHandle startRoutine(std::string_view method, const Value& argument = {});
    void stopRoutine(RoutineHandle handle);
    /// Stops the routines of this script started by that method name.
    void stopRoutine(std::string_view method);
    /// Stops every routine hosted on this script (not those of its object's other scripts).
    void stopAllRoutines();

    /// Calls the registered method `method` after `delaySeconds` of game time (a returned routine is
    /// started); repeated every `repeatSeconds` when that is above 0.
    void invoke(std::string_view method, double delaySeconds, double repeatSeconds = 0.0);
    void cancelInvoke(std::string_view method = {});
    bool isInvoking(std::string_view method = {}) const;

    void sendMessage(std::string_view name, const Value& argument = {},
                     SendOptions options = SendOptions::DontRequireReceiver)
    {
        object().sendMessage(name, argument, options);
    }
    void broadcastMessage(std::string_view name, const Value& argument = {},
                          SendOptions options = SendOptions::DontRequireReceiver)
    {
        object().broadcastMessage(name, argument, options);
    }

    static void reflect(Type<Script>& type);

protected:
    Script();

    /// Once ever, before the first update (and before the first fixed update).
    virtual void start() {}
    virtual void update() {}
    /// After every script's update, the routines and the animation of the frame.
    virtual void lateUpdate() {}
    /// Once per fixed step, before the physics step.
    virtual void fixedUpdate() {}

    /// True when the game goes to the background, false when it comes back.
    virtual void onApplicationPause(bool paused) {}
    virtual void onApplicationQuit() {}

    virtual void onTriggerEnter(Collider& other) {}
    virtual void onTriggerStay(Collider& other) {}
    virtual void onTriggerExit(Collider& other) {}
    virtual void onCollisionEnter(const Collision& collision) {}
    virtual void onCollisionStay(const Collision& collision) {}
    virtual void onCollisionExit(const Collision& collision) {}

    /// A renderer on this object became visible to, or hidden from, every camera. Delivered to
    /// disabled scripts too.
    virtual void onBecameVisible() {}
    virtual void onBecameInvisible() {}

private:
    friend class World;
    // Engine modules deliver their notices through this.
    friend struct ScriptNotices;

    bool started_ = false;
    int updateSlot_ = -1; ///< Index in the world's update list, -1 when not listed.
};

/// How engine modules call the notices above (they are protected so that game code overrides them
/// without calling them). Each call catches and logs what the script throws.
struct ScriptNotices {
    static void triggerEnter(Script& s, Collider& other);
    static void triggerStay(Script& s, Collider& other);
    static void triggerExit(Script& s, Collider& other);
    static void collisionEnter(Script& s, const Collision& c);
    static void collisionStay(Script& s, const Collision& c);
    static void collisionExit(Script& s, const Collision& c);
    static void becameVisible(Script& s);
    static void becameInvisible(Script& s);
    static void applicationPause(Script& s, bool paused);
    static void applicationQuit(Script& s);
};

} // namespace engine
