/*
 * Opens an SDL window with an OpenGL context and turns SDL's events into the engine's input,
 * screen size and background state. The constructor either gets everything running or tears it
 * down again; without a window, pollEvents only checks for a quit and swapBuffers does nothing.
 * With one, each pollEvents first applies what the game asked for (text input, orientation), then
 * drains the event queue, offering each event to the console before `handle`, and last works out
 * the background state and the quit. Positions reach `Input` in drawable pixels with y up,
 * whatever unit SDL reported.
 */
#include "engine/platform/SdlPlatform.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/ConsoleWindow.h"
#include "engine/platform/GraphicsApi.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace engine {
namespace {

// Used for both starting and quitting, so exactly the subsystems that were started are given back.
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS;
// The share of the desktop's usable area a window may take before it is scaled down.
constexpr float kMaxDesktopShare = 0.92f;
// Versions in epoxy's form, ten times the major number plus the minor: 3.3 is 33.
constexpr int kGlVersion = 33;
constexpr int kGlEsVersion = 30;

// The mouse's left button as a finger, among the real fingers' keys.
constexpr std::pair<int64_t, int64_t> kMouseFinger{INT64_MIN, 0};

/// Small finger ids, lowest free first, for the system's large touch and finger ids.
class FingerIds {
public:
    // The key must not be held already: a second take would overwrite its entry in `ids_` and
    // leave the first id in `used_` for good, so callers check `find` first. With 0 and 1 down,
    // releasing 0 makes the next finger 0 again, not 2.
    int take(std::pair<int64_t, int64_t> key)
    {
        int id = 0;
        while (used_.contains(id)) {
            ++id;
        }
        used_.insert(id);
        ids_[key] = id;
        return id;
    }
    /// The id of a finger that is down, or -1.
    int find(std::pair<int64_t, int64_t> key) const
    {
        auto it = ids_.find(key);
        return it == ids_.end() ? -1 : it->second;
    }
    void release(std::pair<int64_t, int64_t> key)
    {
        auto it = ids_.find(key);
        if (it != ids_.end()) {
            used_.erase(it->second);
            ids_.erase(it);
        }
    }
    void clear()
    {
        ids_.clear();
        used_.clear();
    }

private:
    // The two change together: `used_` holds exactly the ids that `ids_` maps to, which lets
    // `take` test a number without walking the map.
    std::map<std::pair<int64_t, int64_t>, int> ids_;
    std::set<int> used_;
};

int mouseButton(Uint8 button)
{
    switch (button) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

// The name SDL gives the key in the current layout, or the name of its physical position when the
// layout has none for it.
std::string keyName(const SDL_Keysym& key)
{
    if (key.sym == SDLK_AC_BACK) {
        return "Escape"; // a phone's back key
    }
    std::string name = SDL_GetKeyName(key.sym);
    return name.empty() ? SDL_GetScancodeName(key.scancode) : name;
}

} // namespace

// Key names are SDL's, so SDL's own table (which needs no initialisation) decides what one is.
bool Input::isKeyName(std::string_view name)
{
    if (name.empty()) {
        return false;
    }
    // SDL wants a terminated string, which a string_view does not promise.
    std::string text(name);
    // Both tables count because `keyName` can report a name from either.
    return SDL_GetKeyFromName(text.c_str()) != SDLK_UNKNOWN ||
           SDL_GetScancodeFromName(text.c_str()) != SDL_SCANCODE_UNKNOWN;
}

// The SDL side of the platform. `window` and `context` are null whenever there is nothing open,
// and the other methods of the platform test `window` for that. `focused`, `minimised` and
// `appInBackground` are only recorded by `handle`; pollEvents combines them after the queue is
// empty. `focused` starts true so that a new window is not taken for a background one before its
// first focus event.
struct SdlPlatform::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool sdlStarted = false;
    bool vsync = false;
    bool focused = true;
    bool minimised = false;
    bool appInBackground = false;
    bool textInput = false;
    /// The orientation the window was last shaped for.
    ScreenOrientation shapedFor = ScreenOrientation::AutoRotation;
    FingerIds fingers;
    std::unique_ptr<ConsoleWindow> console;
    std::map<SDL_JoystickID, std::pair<SDL_GameController*, int>>
        controllers; ///< Instance -> (handle, number).

    bool open(const WindowOptions& options);
    void close();
    void updateScreen();
    void shapeForOrientation();
    Vector2 windowToPixels(float x, float y) const;
    void controllerAdded(int deviceIndex);
    void controllerRemoved(SDL_JoystickID instance);
    void handle(const SDL_Event& e);
};

// On failure it logs, returns false and leaves whatever was already made in place; the caller must
// then call `close`, which undoes as much as was reached.
bool SdlPlatform::Impl::open(const WindowOptions& options)
{
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0"); // the mouse is made a finger here, not by SDL
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        Log::error(std::string("Cannot start SDL's video: ") + SDL_GetError());
        return false;
    }
    sdlStarted = true;

    // The attributes have to be set before the window is created, since SDL chooses the window's
    // pixel format from them.
    const bool es = glDialect() == GlDialect::Es;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, es ? 0 : SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_FRAMEBUFFER_SRGB_CAPABLE, 0);

    int width = std::max(options.width, 1);
    int height = std::max(options.height, 1);
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // One factor for both sides keeps the shape, and the 1.0 means a window is never enlarged.
        // Asking for 1920x1080 on a usable 1920x1040 gives 0.92 for the width and about 0.886 for
        // the height; the smaller wins, and the window opens at 1700x956.
        float scale =
            std::min({1.0f, kMaxDesktopShare * static_cast<float>(usable.w) / static_cast<float>(width),
                      kMaxDesktopShare * static_cast<float>(usable.h) / static_cast<float>(height)});
        width = std::max(1, static_cast<int>(static_cast<float>(width) * scale));
        height = std::max(1, static_cast<int>(static_cast<float>(height) * scale));
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                              height, flags);
    if (!window) {
        Log::error(std::string("Cannot open the window: ") + SDL_GetError());
        return false;
    }
    context = SDL_GL_CreateContext(window);
    if (!context) {
        Log::error(std::string(es ? "Cannot make an OpenGL ES 3.0 context: " : "Cannot make an OpenGL 3.3 core context: ") +
                   SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(window, context);
    // A driver may hand back another context than the one asked for, so the result is checked too.
    // In the ES dialect a desktop context is refused whatever its version, and the other way
    // round; a desktop 3.2 context reports 32 and fails against 33.
    if (es ? (epoxy_is_desktop_gl() || epoxy_gl_version() < kGlEsVersion)
           : (!epoxy_is_desktop_gl() || epoxy_gl_version() < kGlVersion)) {
        Log::error("The OpenGL context is version " + std::to_string(epoxy_gl_version()) +
                   (es ? " (ES), below ES 30" : ", below 33"));
        return false;
    }
    Log::log(std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
             reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", video driver " +
             SDL_GetCurrentVideoDriver());

    // Text comes only while an input field asks for it (on a phone that is the on-screen keyboard).
    SDL_StopTextInput();
    return true;
}

// Takes things down in the reverse order of their making: the console and controllers, the
// context, its window, then SDL's subsystems. It also serves a half-finished `open`, and because
// each step clears its handle or flag, the destructor may call it again after a failed
// constructor.
void SdlPlatform::Impl::close()
{
    console.reset(); // ImGui's GL objects go while the context is there
    for (auto& [instance, controller] : controllers) {
        SDL_GameControllerClose(controller.first);
    }
    controllers.clear();
    if (context) {
        SDL_GL_DeleteContext(context);
        context = nullptr;
    }
    if (window) {
        SDL_DestroyWindow(window);
        window = nullptr;
    }
    if (sdlStarted) {
        SDL_QuitSubSystem(kSubsystems);
        sdlStarted = false;
    }
}

void SdlPlatform::Impl::updateScreen()
{
    int width = 0;
    int height = 0;
    // The drawable can be larger than the window on a high-density display, and it is the drawable
    // that gets rendered into.
    SDL_GL_GetDrawableSize(window, &width, &height);
    Screen::setSize(width, height);
    float dpi = 0.0f;
    int display = SDL_GetWindowDisplayIndex(window);
    // When the display gives no figure the earlier DPI stays. Otherwise a 96 dpi display with a
    // 640 point window and 1280 drawable pixels gives 192.
    if (display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0) {
        int points = 0;
        SDL_GetWindowSize(window, &points, nullptr);
        // The display's dots per inch are in desktop points; the screen counts drawable pixels.
        Screen::setDpi(points > 0 ? dpi * static_cast<float>(width) / static_cast<float>(points) : dpi);
    }
}

// A desktop window cannot turn: asked for portrait it stands up, asked for landscape it lies down,
// keeping its area (a 1280x720 window becomes 720x1280).
void SdlPlatform::Impl::shapeForOrientation()
{
    ScreenOrientation wanted = Screen::requestedOrientation();
    if (wanted == shapedFor) {
        return;
    }
    // Recorded before the shape is looked at, so one request acts at most once and the user can
    // resize the window afterwards without it springing back. Passing through `AutoRotation`
    // records that as well, so asking for portrait again later counts as a new request.
    shapedFor = wanted;
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    bool turn =
        (Screen::isPortrait(wanted) && width > height) || (Screen::isLandscape(wanted) && width < height);
    // A fullscreen window has the display's size, so it is left as it is.
    if (turn && !(SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP))) {
        SDL_SetWindowSize(window, height, width);
        updateScreen();
    }
}

// Scales window points to drawable pixels and flips y, as SDL counts from the top and `Screen`
// from the bottom. In a 640x360 window with a 1280x720 drawable, (100, 50) becomes (200, 620). A
// side of zero points uses a factor of 1 to avoid dividing by zero.
Vector2 SdlPlatform::Impl::windowToPixels(float x, float y) const
{
    int points = 0;
    int pointsHigh = 0;
    SDL_GetWindowSize(window, &points, &pointsHigh);
    float sx = points > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(points) : 1.0f;
    float sy = pointsHigh > 0 ? static_cast<float>(Screen::height()) / static_cast<float>(pointsHigh) : 1.0f;
    return Vector2(x * sx, static_cast<float>(Screen::height()) - y * sy);
}

void SdlPlatform::Impl::controllerAdded(int deviceIndex)
{
    if (!SDL_IsGameController(deviceIndex)) {
        return;
    }
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        Log::warning(std::string("Cannot open a game controller: ") + SDL_GetError());
        return;
    }
    SDL_JoystickID instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // Opening a controller that is already open only adds a reference in SDL, so this close drops
    // the extra one and the stored handle stays valid.
    if (controllers.contains(instance)) {
        SDL_GameControllerClose(controller);
        return;
    }
    int number = 0;
    // The lowest number no connected controller has: with 0 and 1 connected, unplugging 0 gives
    // the next controller 0, while 1 keeps its number.
    while (std::any_of(controllers.begin(), controllers.end(),
                       [&](const auto& entry) { return entry.second.second == number; })) {
        ++number;
    }
    controllers[instance] = {controller, number};
    Input::injectControllerAdded(number);
}

void SdlPlatform::Impl::controllerRemoved(SDL_JoystickID instance)
{
    auto it = controllers.find(instance);
    if (it != controllers.end()) {
        // The number and the handle both come from the entry, so it is erased last.
        Input::injectControllerRemoved(it->second.second);
        SDL_GameControllerClose(it->second.first);
        controllers.erase(it);
    }
}

void SdlPlatform::Impl::handle(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        Application::quit();
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        appInBackground = true;
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        appInBackground = false;
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            updateScreen();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focused = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimised = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            minimised = false;
            break;
        default:
            break;
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        bool down = e.type == SDL_KEYDOWN;
        // Held keys send repeated downs; skipping them keeps a held F11 from flipping back and
        // forth. The key still goes on to `Input` like any other.
        if (down && !e.key.repeat && e.key.keysym.sym == SDLK_F11) {
            bool on = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
            SDL_SetWindowFullscreen(window, on ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            updateScreen();
        }
        Input::injectKey(keyName(e.key.keysym), down);
        break;
    }
    case SDL_TEXTINPUT:
        Input::injectText(e.text.text);
        break;
    case SDL_MOUSEMOTION: {
        Vector2 at = windowToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        Input::injectMouseMove(at.x, at.y);
        int finger = fingers.find(kMouseFinger);
        // A finger exists only while the left button is held, so plain hovering moves the pointer
        // and no touch.
        if (finger >= 0 && e.motion.which != SDL_TOUCH_MOUSEID) {
            Input::injectTouch(finger, TouchPhase::Moved, at.x, at.y);
        }
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        int button = mouseButton(e.button.button);
        Vector2 at = windowToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        // The position goes first, so the button change belongs to the place of the click and not
        // to the last motion event.
        Input::injectMouseMove(at.x, at.y);
        Input::injectMouseButton(button, down);
        // A mouse made up by the system from a touch already has its finger.
        if (button == 0 && e.button.which != SDL_TOUCH_MOUSEID) {
            // A second press without a release starts no second finger, and a release whose finger
            // is gone, for example cleared on the way to the background, ends nothing.
            if (down && fingers.find(kMouseFinger) < 0) {
                Input::injectTouch(fingers.take(kMouseFinger), TouchPhase::Began, at.x, at.y);
            } else if (!down && fingers.find(kMouseFinger) >= 0) {
                Input::injectTouch(fingers.find(kMouseFinger), TouchPhase::Ended, at.x, at.y);
                fingers.release(kMouseFinger);
            }
        }
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        std::pair<int64_t, int64_t> key{e.tfinger.touchId, e.tfinger.fingerId};
        // Touch coordinates are 0..1 of the window, from its top left.
        float x = e.tfinger.x * static_cast<float>(Screen::width());
        // A touch a quarter of the way down a 720 pixel screen, 0.25, lands at y = 540.
        float y = (1.0f - e.tfinger.y) * static_cast<float>(Screen::height());
        // A device that reports no pressure gives 0, which is passed on as a full press.
        float pressure = e.tfinger.pressure > 0.0f ? e.tfinger.pressure : 1.0f;
        if (e.type == SDL_FINGERDOWN) {
            if (fingers.find(key) < 0) {
                Input::injectTouch(fingers.take(key), TouchPhase::Began, x, y, pressure);
            }
        } else if (int id = fingers.find(key); id >= 0) {
            // The end is sent while the id is still taken; only then is it free for another
            // finger.
            Input::injectTouch(id, e.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved, x, y,
                               pressure);
            if (e.type == SDL_FINGERUP) {
                fingers.release(key);
            }
        }
        break;
    }
    case SDL_CONTROLLERDEVICEADDED:
        // In an added event `which` is a device index, in a removed event it is the instance id,
        // hence the different parameters of the two methods.
        controllerAdded(e.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        controllerRemoved(e.cdevice.which);
        break;
    case SDL_CONTROLLERAXISMOTION: {
        auto it = controllers.find(e.caxis.which);
        const char* name =
            SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(e.caxis.axis));
        if (it != controllers.end() && name) {
            // SDL's range is -32768 to 32767, so the lowest value would come out just under -1
            // without the clamp.
            float value = std::max(-1.0f, static_cast<float>(e.caxis.value) / 32767.0f);
            // SDL's sticks point down for positive y; the game's y is up, as on the screen.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY || e.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTY) {
                value = -value;
            }
            Input::injectControllerAxis(it->second.second, name, value);
        }
        break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        auto it = controllers.find(e.cbutton.which);
        const char* name =
            SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button));
        // Events from a controller that was not opened here, or for a button SDL has no name for,
        // are dropped.
        if (it != controllers.end() && name) {
            Input::injectControllerButton(it->second.second, name, e.type == SDL_CONTROLLERBUTTONDOWN);
        }
        break;
    }
    default:
        break;
    }
}

SdlPlatform::SdlPlatform(World& world, const WindowOptions& options)
    : Platform(world), impl_(std::make_unique<Impl>())
{
    // The object still exists after a failure, with `window` null; hasWindow is how a caller finds
    // out.
    if (!impl_->open(options)) {
        impl_->close();
        return;
    }
    Application::setHeadless(false);
    // Made only after `open` has made the GL context current, and before the first event can ask
    // for it.
    impl_->console = std::make_unique<ConsoleWindow>(impl_->window);
    setVsync(options.vsync);
    impl_->updateScreen();
}

SdlPlatform::~SdlPlatform()
{
    impl_->close();
    Application::setHeadless(true);
}

bool SdlPlatform::hasWindow() const
{
    return impl_->window != nullptr;
}

void SdlPlatform::pollEvents()
{
    if (impl_->window) {
        // SDL is told only when the wish changes, not every frame.
        if (Input::textInputActive() != impl_->textInput) {
            impl_->textInput = Input::textInputActive();
            impl_->textInput ? SDL_StartTextInput() : SDL_StopTextInput();
        }
        impl_->shapeForOrientation();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (!impl_->console->take(e)) {
                impl_->handle(e);
            }
        }
        // Judged once after the whole queue, so focus lost and regained within one poll sends no
        // pause notice.
        bool background = impl_->appInBackground || impl_->minimised || !impl_->focused;
        if (background && !inBackground()) {
            // Input cancels the fingers that are down now; their later moves and ends are dropped.
            impl_->fingers.clear();
        }
        setBackground(background);
    }
    // Comes after the events, so closing the window takes effect in the same call, and outside the
    // window test, so a script can end the game without one.
    checkQuit();
}

void SdlPlatform::swapBuffers()
{
    if (impl_->window) {
        // Drawn into the back buffer last, so the console lies over the finished frame.
        impl_->console->draw();
        SDL_GL_SwapWindow(impl_->window);
    }
}

bool SdlPlatform::fullscreen() const
{
    // In SDL the desktop fullscreen value includes the plain fullscreen bit, so either kind
    // counts.
    return impl_->window && (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlPlatform::setFullscreen(bool on)
{
    if (impl_->window && on != fullscreen()) {
        SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        impl_->updateScreen();
    }
}

bool SdlPlatform::vsync() const
{
    return impl_->vsync;
}

// `vsync` records what the driver accepted, not what was asked for: it stays false when both the
// adaptive interval, -1, and the ordinary one, 1, are refused. The interval belongs to the current
// GL context, so without a window nothing is done.
void SdlPlatform::setVsync(bool on)
{
    if (!impl_->window) {
        return;
    }
    if (!on) {
        SDL_GL_SetSwapInterval(0);
        impl_->vsync = false;
        return;
    }
    // Adaptive vsync first: a late frame is shown at once instead of waiting a whole refresh.
    impl_->vsync = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
}

} // namespace engine
