/*
 * Connects the player's settings to the engine and to the preference store. The component keeps no
 * copy of the current values: getters ask the engine and setters write to it. At start, read sends
 * stored values or defaults through the setters; save takes the getters' results, so changes made
 * elsewhere in the engine are stored as well. The frame rate can be set here but is neither stored
 * nor restored.
 */
#include "foundation/core/QuelSetting.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/PostProcessProfile.h"

REGISTER_TYPE(Quel::QuelSetting);

namespace Quel {

namespace {
namespace prefs = engine::Preferences;

// True only for a stored 1; the default when nothing is stored.
bool readBool(const std::string& key, bool fallback)
{
    // The key's presence decides, so a stored 0 wins over a fallback of true.
    return prefs::hasKey(key) ? prefs::getInt(key, 0) == 1 : fallback;
}

// Effects that setBloom must leave alone: depth of field has its own setter, and ambient occlusion
// keeps whatever its profile says.
bool keepsItsOwnSwitch(const engine::PostProcessEffect& e)
{
    return dynamic_cast<const engine::DepthOfField*>(&e) || dynamic_cast<const engine::AmbientOcclusion*>(&e);
}
} // namespace

void QuelSetting::reflect(engine::Type<QuelSetting>& type)
{
    type.field("postProcessProfile", &QuelSetting::postProcessProfile)
        .field("leanPipelineAssets", &QuelSetting::leanPipelineAssets)
        .field("defaultBloom", &QuelSetting::defaultBloom)
        .field("defaultDepthOfField", &QuelSetting::defaultDepthOfField)
        .field("defaultQualityLevel", &QuelSetting::defaultQualityLevel)
        .property("volume", &QuelSetting::volume, &QuelSetting::setVolume)
        .property("fps", &QuelSetting::fps, &QuelSetting::setFps)
        .property("bloom", &QuelSetting::bloom, &QuelSetting::setBloom)
        .property("depthOfField", &QuelSetting::depthOfField, &QuelSetting::setDepthOfField)
        .property("qualityLevel", &QuelSetting::qualityLevel, &QuelSetting::setQualityLevel)
        .property("qualityLevelName", &QuelSetting::qualityLevelName)
        .method("read", &QuelSetting::read)
        .method("save", &QuelSetting::save);
}

void QuelSetting::start()
{
    read();
}

void QuelSetting::onApplicationPause(bool paused)
{
    // Coming back to the foreground passes false and stores nothing.
    if (paused) {
        save();
    }
}

// Resolved anew on each call, so without an assigned profile a change of main camera moves the
// effect switches to the new camera's profile. Callers must handle a null result.
engine::PostProcessProfile* QuelSetting::profile() const
{
    if (engine::PostProcessProfile* p = postProcessProfile.get()) {
        return p;
    }
    engine::Camera* camera = engine::Camera::main();
    return camera ? camera->postProcessing.get() : nullptr;
}

std::string QuelSetting::key(const char* name) const
{
    return textForm() + name;
}

float QuelSetting::volume() const
{
    return engine::AudioListener::volume();
}

void QuelSetting::setVolume(float v)
{
    engine::AudioListener::setVolume(v);
}

int QuelSetting::fps() const
{
    return engine::Time::targetFrameRate();
}

void QuelSetting::setFps(int v)
{
    engine::Time::setTargetFrameRate(v);
}

bool QuelSetting::bloom() const
{
    engine::PostProcessProfile* p = profile();
    const engine::Bloom* b = p ? p->get<engine::Bloom>() : nullptr;
    return b && b->active;
}

// Wider than the getter, which reads the bloom effect alone: in a profile with bloom, depth of
// field and a third effect, false turns off bloom and the third one.
void QuelSetting::setBloom(bool v)
{
    if (engine::PostProcessProfile* p = profile()) {
        for (const auto& effect : p->effects()) {
            if (!keepsItsOwnSwitch(*effect)) {
                effect->active = v;
            }
        }
    }
}

bool QuelSetting::depthOfField() const
{
    engine::PostProcessProfile* p = profile();
    const engine::DepthOfField* d = p ? p->get<engine::DepthOfField>() : nullptr;
    return d && d->active;
}

void QuelSetting::setDepthOfField(bool v)
{
    engine::PostProcessProfile* p = profile();
    if (engine::DepthOfField* d = p ? p->get<engine::DepthOfField>() : nullptr) {
        d->active = v;
    }
}

int QuelSetting::qualityLevel() const
{
    return engine::QualitySettings::level();
}

void QuelSetting::setQualityLevel(int v)
{
    const int count = static_cast<int>(leanPipelineAssets.size());
    // With three entries, 3 and -1 become 0 while 2 stays.
    if (v >= count || v < 0) {
        v = 0;
    }
    engine::QualitySettings::setLevel(v);
    // False only for an empty list, where v is 0 and there is no entry to copy; the engine's level
    // is still set to 0.
    if (v < count) {
        engine::QualitySettings::settings(v) = leanPipelineAssets[static_cast<std::size_t>(v)];
    }
}

std::string QuelSetting::qualityLevelName() const
{
    const std::vector<std::string> names = engine::QualitySettings::names();
    const int level = qualityLevel();
    // The name list belongs to the engine and may differ in length from leanPipelineAssets, so the
    // level is checked against it separately.
    return level >= 0 && level < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(level)] : "";
}

void QuelSetting::read()
{
    // The current volume is the fallback, so without a stored value it stays unchanged; the other
    // settings fall back to their default fields.
    setVolume(prefs::getFloat(key(".volume"), volume()));
    setBloom(readBool(key(".bloom"), defaultBloom));
    setDepthOfField(readBool(key(".depthOfField"), defaultDepthOfField));
    // The default passes the same range check as a stored level: the initial default of 2 becomes
    // 0 when the list has only two entries.
    setQualityLevel(prefs::hasKey(key(".qualityLevel")) ? prefs::getInt(key(".qualityLevel"), 0)
                                                        : defaultQualityLevel);
}

void QuelSetting::save()
{
    prefs::setFloat(key(".volume"), volume());
    // Written as 1 or 0 to match readBool, which takes only 1 as true.
    prefs::setInt(key(".bloom"), bloom() ? 1 : 0);
    prefs::setInt(key(".depthOfField"), depthOfField() ? 1 : 0);
    prefs::setInt(key(".qualityLevel"), qualityLevel());
    prefs::save();
}

} // namespace Quel
