#pragma once

#include "engine/render/QualitySettings.h"
#include "foundation/core/Singleton.h"

#include <string>
#include <vector>

namespace engine {
class PostProcessProfile;
template <class T>
class Type;
} // namespace engine

namespace Quel {

/// The player's settings: master volume, bloom, depth of field and quality level. They live in the
/// engine's own state (the listener's volume, the post effects' flags, the quality level); the stored
/// values are applied at start and written when the game goes to the background (and by the settings
/// screen when it hides). Keys are this component's text form plus ".volume", ".bloom",
/// ".depthOfField" and ".qualityLevel": "setting (Quel.QuelSetting).volume" for an object named
/// setting, so the object is never renamed.
class QuelSetting : public Singleton<QuelSetting> {
public:
    /// The profile whose effects are switched; none: the main camera's.
    Ref<engine::PostProcessProfile> postProcessProfile;
    /// One a quality level, in level order: what that level draws with. Their count bounds the level.
    std::vector<engine::QualityLevel> leanPipelineAssets;
    bool defaultBloom = false;
    bool defaultDepthOfField = false;
    int defaultQualityLevel = 2;

    /// The master volume, 0..1.
    float volume() const;
    void setVolume(float v);
    /// Frames a second the game aims at.
    int fps() const;
    void setFps(int v);
    /// The bloom effect's flag; setting it switches every effect of the profile but depth of field
    /// and ambient occlusion. False without a profile or a bloom effect.
    bool bloom() const;
    void setBloom(bool v);
    /// The depth-of-field effect's flag alone. False without a profile or the effect.
    bool depthOfField() const;
    void setDepthOfField(bool v);
    /// The engine's level. A value outside the pipeline list becomes 0; the level's pipeline entry
    /// then becomes its render settings.
    int qualityLevel() const;
    void setQualityLevel(int v);
    std::string qualityLevelName() const;

    /// Applies the stored values: volume, bloom, depth of field, quality level.
    void read();
    /// Writes the four keys from the current state and flushes the store to disk.
    void save();

    static void reflect(engine::Type<QuelSetting>& type);

protected:
    void start() override;
    void onApplicationPause(bool paused) override;

private:
    engine::PostProcessProfile* profile() const;
    std::string key(const char* name) const;
};

} // namespace Quel
