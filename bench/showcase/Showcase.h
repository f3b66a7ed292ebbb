#pragma once

namespace engine {
class Object;
}

/// A small scene of parametric shapes under the key light, with shadows, fog and sky: floating
/// islands, a rope bridge, trees, crates and a stand-in climber, seen by a camera tagged
/// "MainCamera". Built in the active scene; returns its root. The render benchmark and the pictures
/// of the climber are taken in it.
engine::Object* buildShowcaseScene();
