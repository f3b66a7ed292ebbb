/*
 * Builds name=value texts about the application, the machine and the main camera and logs each
 * text as one entry. The info methods collect their lines in a Report and return the text, the
 * print methods log it, and awake runs the three prints in order. Nothing is kept between calls,
 * so each report shows the values of the moment. Some entries are constants written into the code,
 * not values read from the machine.
 */
#include "foundation/data/PrintInfo.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/platform/Application.h"
#include "engine/platform/Folders.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"

#include <cstdlib>
#include <limits>

#include <unistd.h>

REGISTER_TYPE(Quel::PrintInfo);

namespace Quel {

namespace {

// Collects name=value lines in the order of the add calls. add returns the report itself so that
// calls can be chained, and text() gives a reference that lives only as long as the report, which
// is why the info methods return a copy.
class Report {
public:
    template <class V>
    Report& add(const char* name, const V& value)
    {
        // The line feed goes before every entry but the first, so the text neither starts nor ends
        // with one.
        if (!text_.empty()) {
            text_ += '\n';
        }
        text_ += name;
        text_ += '=';
        // bool has to be tested first: it is an arithmetic type too and would otherwise come out
        // as 1 or 0.
        if constexpr (std::is_same_v<V, bool>) {
            text_ += value ? "True" : "False";
        } else if constexpr (std::is_arithmetic_v<V>) {
            // Floating-point values get six decimals here, so 0.5 is written as 0.500000.
            text_ += std::to_string(value);
        } else {
            // Whatever is neither bool nor a number must be something a std::string can append.
            text_ += value;
        }
        return *this;
    }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    // An unset variable and an empty one both give "unknown"; the null test must come first,
    // before the pointer is read.
    return value && *value ? value : "unknown";
}

std::string hostName()
{
    // The buffer is zeroed and its last byte is withheld from the call, so the name is terminated
    // even if a long one is cut off.
    char name[256] = {};
    return ::gethostname(name, sizeof name - 1) == 0 && name[0] ? name : "unknown";
}

} // namespace

void PrintInfo::reflect(engine::Type<PrintInfo>& type)
{
    type.method("printAllInfo", &PrintInfo::printAllInfo);
}

void PrintInfo::awake()
{
    printAppInfo();
    printSystemInfo();
    printCameraInfo();
}

std::string PrintInfo::appInfo()
{
    namespace App = engine::Application;
    // May be null; the report then shows the build index -1 and an empty name instead of leaving
    // the lines out.
    engine::Scene* active = engine::SceneManager::activeScene();
    Report r;
    r.add("platform", App::platformName())
        .add("isEditor", false)
        .add("runInBackground", true)
        .add("systemLanguage", environment("LANG"))
        .add("productName", App::productName())
        .add("engineVersion", App::version())
        .add("version", App::version())
        .add("companyName", App::companyName())
        .add("identifier", std::string("unknown"))
        .add("cloudProjectId", std::string("unknown"))
        .add("absoluteURL", std::string())
        .add("dataPath", engine::Folders::dataPath())
        .add("streamingAssetsPath", engine::Folders::streamingAssetsPath())
        .add("persistentDataPath", engine::Folders::persistentDataPath())
        .add("temporaryCachePath", engine::Folders::temporaryCachePath())
        .add("sceneCountInBuildSettings", engine::SceneManager::sceneCountInBuild())
        .add("activeScene.buildIndex", active ? active->buildIndex() : -1)
        .add("activeScene.name", active ? active->name() : std::string())
        .add("targetFrameRate", engine::Time::targetFrameRate());
    return r.text();
}

std::string PrintInfo::systemInfo()
{
    engine::Application::SystemInfo s = engine::Application::systemInfo();
    // The graphics device is the renderer's business; it is not asked from here.
    Report r;
    r.add("deviceModel", s.deviceModel)
        .add("deviceName", hostName())
        .add("deviceUniqueIdentifier", std::string("unknown"))
        .add("graphicsDeviceID", std::string("unknown"))
        .add("graphicsDeviceName", std::string("unknown"))
        .add("graphicsDeviceVendor", std::string("unknown"))
        .add("graphicsDeviceVendorID", std::string("unknown"))
        .add("graphicsDeviceVersion", std::string("unknown"))
        .add("graphicsMemorySize", std::string("unknown"))
        .add("graphicsShaderLevel", std::string("unknown"))
        .add("operatingSystem", s.osName + " " + s.osVersion)
        .add("processorCount", s.cpuCount)
        .add("processorType", s.cpuModel)
        .add("supportsImageEffects", true)
        .add("supportsShadows", true)
        .add("systemMemorySize", s.memoryMB);
    return r.text();
}

void PrintInfo::printAppInfo()
{
    engine::Log::log(appInfo());
}

void PrintInfo::printSystemInfo()
{
    engine::Log::log(systemInfo());
}

std::string PrintInfo::cameraInfo()
{
    // Looked up anew on each call and checked, since there may be no main camera.
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        return {};
    }
    // Puts the four numbers of a rectangle on one line, so that it stays a single name=value item.
    auto rect = [](const engine::Rect& r) {
        return "(x:" + std::to_string(r.x) + ", y:" + std::to_string(r.y) + ", width:" + std::to_string(r.width) +
               ", height:" + std::to_string(r.height) + ")";
    };
    Report r;
    r.add("rect", rect(camera->rect))
        .add("pixelRect", rect(camera->pixelRect()))
        .add("pixelWidth", camera->pixelWidth())
        .add("pixelHeight", camera->pixelHeight());
    return r.text();
}

void PrintInfo::printCameraInfo()
{
    std::string info = cameraInfo();
    // The empty text stands for a missing camera; without this test a blank entry would be logged.
    if (!info.empty()) {
        engine::Log::log(info);
    }
}

void PrintInfo::printAllInfo()
{
    printAppInfo();
    printSystemInfo();
    printCameraInfo();
    engine::Log::log("int.MaxValue=" + std::to_string(std::numeric_limits<int32_t>::max()));
}

} // namespace Quel
