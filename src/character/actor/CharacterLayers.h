#pragma once

namespace Character {

/// The physics layers and masks the character uses, from the registered `QuelConfig` when there is
/// one, else by the project's layer names (a scene without the configuration object, such as a test's).
struct CharacterLayers {
    static int actor();
    static int actorIAC();
    static int sceneObject();
    static int sceneObjectIAC();
    static int ragrig();
    static int defaultMask() { return 1; }
    static int sceneObjectMask();
    static int sceneObjectIACMask();
    /// What the actor stands on: default, actor and sceneObject.
    static int groundMask();
    /// What a hand may hold: default, sceneObject, sceneObjectIAC and Ragrig.
    static int grabMask();
};

} // namespace Character
