#pragma once

#include "foundation/core/Singleton.h"

#include <string>

namespace engine {
template <class T>
class Type;
}

namespace Quel {

/// The root of one scene, optional: names its object "sceneRoot", flips the "UI" layer in its
/// lights' culling masks and switches on the lights named like `lightsName`. When it goes, the fog
/// goes off.
class SceneSingle : public Singleton<SceneSingle> {
public:
    /// Lights whose object name contains this are activated at creation; empty: none.
    std::string lightsName;

    /// The child "actors", none when it is missing.
    engine::Transform* actorsT() const;
    /// The child "actors/myActors".
    engine::Transform* myActorsT() const;
    /// Activates, or deactivates, the object of every light below, inactive ones included, whose name
    /// contains `lightsName`.
    void openLights();
    void closeLights();
    void findError() {}

    static void reflect(engine::Type<SceneSingle>& type);

protected:
    void awake() override;
    void onDestroy() override;

private:
    void switchLights(bool on);
};

} // namespace Quel
