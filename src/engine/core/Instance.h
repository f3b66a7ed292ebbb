#pragma once

#include <cstdint>
#include <string>

namespace engine {

/// A stable, weak identity: slot index plus generation. Zero generation never names anything.
struct InstanceId {
    uint32_t index = 0;
    uint32_t generation = 0;

    friend bool operator==(InstanceId, InstanceId) = default;
    explicit operator bool() const { return generation != 0; }
};

/// Anything a `Ref` can point at: scene objects, components and loaded resources. Each instance owns
/// one slot of a global table; when it is deleted the slot's generation moves on, so every handle to
/// it reads as none from then on. Main thread only, except `id()`.
class Instance {
public:
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;
    virtual ~Instance();

    InstanceId id() const { return id_; }

    /// How logs and the runner name this instance.
    virtual std::string textForm() const = 0;

    /// The live instance behind an id, or nullptr.
    static Instance* resolve(InstanceId id);

    /// Number of live instances.
    static std::size_t liveCount();

protected:
    Instance();

private:
    InstanceId id_;
};

} // namespace engine
