/*
 * Turns events from the back ends into a per-frame snapshot that scripts poll. The inject
 * functions compare finger, key and button events with sets of what will be down once the queue
 * has run, drop repeats and queue the rest. Once a frame step() ages the old snapshot and applies
 * the queue, holding back events that would step the same finger, key or button twice. Readers see
 * only the snapshot, so an injected press stays invisible until the next step(). Everything lives
 * in one State without a lock.
 */
#include "engine/platform/Input.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <set>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

// A second tap counts as the same tap sequence when it starts this soon after the previous finger
// lifted (seconds of unscaled time) and this near to where it lifted (inches, at the screen's dpi).
constexpr double kTapInterval = 0.5;
constexpr float kTapSlopInches = 0.25f;
// Floor for low densities: a quarter inch is less than 16 pixels below 64 dpi.
constexpr float kMinTapSlopPixels = 16.0f;

// Sizes the edge array and bounds the button numbers that injectMouseButton() and mouseEdge()
// accept.
constexpr int kMouseButtons = 3;

// A name's position is its index in Controller::axes, and the button names below index
// Controller::buttons in the same way. Entries must be lower case, since indexOf() lowers only the
// name it is given.
constexpr std::array<std::string_view, 6> kAxisNames = {"leftx",  "lefty",       "rightx",
                                                        "righty", "lefttrigger", "righttrigger"};
constexpr std::array<std::string_view, 15> kButtonNames = {"a",
                                                           "b",
                                                           "x",
                                                           "y",
                                                           "back",
                                                           "guide",
                                                           "start",
                                                           "leftstick",
                                                           "rightstick",
                                                           "leftshoulder",
                                                           "rightshoulder",
                                                           "dpup",
                                                           "dpdown",
                                                           "dpleft",
                                                           "dpright"};

// Finds a name in any case and gives its position, or -1. The sizes are compared first because
// std::equal reads as many characters from the entry as `name` has.
template <std::size_t N>
int indexOf(const std::array<std::string_view, N>& names, std::string_view name)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i].size() == name.size() &&
            std::equal(name.begin(), name.end(), names[i].begin(),
                       [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; })) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string lower(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// `held` lasts from frame to frame, while `down` and `up` stand only until the next
// ageLastFrame(). In the frame of a press both `held` and `down` are true; in the frame of a
// release only `up` is.
struct Edge {
    bool held = false;
    bool down = false; ///< Went down in this frame.
    bool up = false;   ///< Went up in this frame.
};

struct Controller {
    bool connected = false;
    std::array<float, kAxisNames.size()> axes{};
    std::array<Edge, kButtonNames.size()> buttons{};
};

enum class Kind {
    Touch,
    MouseMove,
    MouseButton,
    Key,
    Text,
    ControllerAdded,
    ControllerRemoved,
    Axis,
    Button
};

// One queued change. `kind` decides which of the other fields mean something; the rest keep their
// defaults.
struct Event {
    explicit Event(Kind k) : kind(k) {}

    Kind kind;
    int id = 0;    ///< Finger, mouse button or controller.
    int index = 0; ///< Axis or button of a controller.
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;
    float value = 0.0f; ///< Pressure or axis value.
    bool down = false;
    std::string text; ///< Key name (lower case) or typed text.

    /// What this event steps, for the one-step-a-frame rule; empty when it steps nothing.
    std::string entity() const
    {
        // The first letter keeps finger 1 ("t1") apart from mouse button 1 ("m1"). The dot keeps
        // button 12 of controller 1 ("c1.12") apart from button 2 of controller 11 ("c11.2").
        switch (kind) {
        case Kind::Touch:
            return "t" + std::to_string(id);
        case Kind::MouseButton:
            return "m" + std::to_string(id);
        case Kind::Key:
            return "k" + text;
        case Kind::Button:
            return "c" + std::to_string(id) + "." + std::to_string(index);
        default:
            return {};
        }
    }
    // Moves of a finger may repeat within a frame, so they are no step. Mouse moves, text and axes
    // give true here as well, but step() passes them through because their entity is empty.
    bool isStep() const { return kind != Kind::Touch || phase != TouchPhase::Moved; }
};

// Place and time of the last lift, with the tap count of the last touch that began. The far-past
// time makes the first touch count as 1.
struct TapRecord {
    Vector2 position;
    double time = -1.0e9;
    int count = 0;
};

struct State {
    // What scripts read.
    std::vector<Touch> touches;
    Vector2 mouse;
    std::array<Edge, kMouseButtons> mouseButtons{};
    std::unordered_map<std::string, Edge> keys;
    std::string text;
    std::vector<Controller> controllers;
    bool textInput = false;
    TapRecord lastTap;

    // Injected, not yet applied.
    std::vector<Event> queue;
    // What will be down once the queue is applied, so injection can drop repeats and release all.
    std::set<int> fingersDown;
    std::set<int> mouseDown;
    std::set<std::string> keysDown;
    std::set<std::pair<int, int>> buttonsDown;
    // Last injected position of each finger, which is where injectReleaseAll() cancels it.
    std::unordered_map<int, Vector2> fingerAt;
};

State& state()
{
    static State s;
    return s;
}

float tapSlop()
{
    return std::max(kMinTapSlopPixels, Screen::dpi() * kTapSlopInches);
}

// At most one entry has the id: when a finger lifts and lands again, its new Began waits in the
// queue until ageLastFrame() has dropped the ended entry.
Touch* findTouch(int id)
{
    for (Touch& t : state().touches) {
        if (t.fingerId == id) {
            return &t;
        }
    }
    return nullptr;
}

// Gives null for a disconnected slot as well as for an index out of range, so callers need a
// single check.
Controller* controller(int index)
{
    auto& list = state().controllers;
    return index >= 0 && index < static_cast<int>(list.size()) && list[index].connected ? &list[index]
                                                                                        : nullptr;
}

void applyTouch(const Event& e)
{
    State& s = state();
    Touch* t = findTouch(e.id);
    switch (e.phase) {
    case TouchPhase::Began: {
        Touch touch;
        touch.fingerId = e.id;
        touch.phase = TouchPhase::Began;
        touch.position = e.position;
        touch.pressure = e.value;
        double now = Time::unscaledTime();
        // A finger lifted at 10.0 s and put down nearby at 10.4 s turns a count of 1 into 2; at
        // 10.6 s it starts again at 1. The 1e-9 keeps a pause of exactly 0.5 s from failing
        // through rounding.
        bool again = now - s.lastTap.time <= kTapInterval + 1e-9 &&
                     glm::length(e.position - s.lastTap.position) <= tapSlop();
        touch.tapCount = again ? s.lastTap.count + 1 : 1;
        s.lastTap.count = touch.tapCount;
        s.touches.push_back(touch);
        break;
    }
    case TouchPhase::Moved:
        if (t) {
            // A finger keeps Began and a zero delta for its whole first frame, though its position
            // follows. Began at x 10 and moved to 15 in one frame shows position 15 and delta 0; a
            // move to 18 in the next frame gives delta 3.
            if (t->phase != TouchPhase::Began) {
                // Several moves in one frame add up. One that repeats the old position leaves the
                // finger Stationary.
                t->delta += e.position - t->position;
                if (e.position != t->position) {
                    t->phase = TouchPhase::Moved;
                }
            }
            t->position = e.position;
            t->pressure = e.value;
        }
        break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
        if (t) {
            // The lift may come at a new position, so the last stretch is added before the
            // position is overwritten.
            t->delta += e.position - t->position;
            t->position = e.position;
            t->phase = e.phase;
            s.lastTap.position = e.position;
            s.lastTap.time = Time::unscaledTime();
        }
        break;
    case TouchPhase::Stationary:
        break;
    }
}

void setEdge(Edge& edge, bool down)
{
    // An event that changes nothing must not raise an edge, or scripts would see a second press.
    if (edge.held == down) {
        return;
    }
    edge.held = down;
    edge.down = down;
    edge.up = !down;
}

void apply(const Event& e)
{
    State& s = state();
    switch (e.kind) {
    case Kind::Touch:
        applyTouch(e);
        break;
    case Kind::MouseMove:
        s.mouse = e.position;
        break;
    case Kind::MouseButton:
        setEdge(s.mouseButtons[e.id], e.down);
        break;
    case Kind::Key:
        setEdge(s.keys[e.text], e.down);
        break;
    case Kind::Text:
        s.text += e.text;
        break;
    case Kind::ControllerAdded:
        // Indexes may arrive with gaps: adding controller 2 to an empty list makes three slots, of
        // which 0 and 1 stay disconnected.
        if (static_cast<int>(s.controllers.size()) <= e.id) {
            s.controllers.resize(e.id + 1);
        }
        s.controllers[e.id] = Controller{};
        s.controllers[e.id].connected = true;
        break;
    case Kind::ControllerRemoved:
        // The slot is blanked and not erased, so the other controllers keep their numbers. Buttons
        // held at that moment simply read as not held, without an `up` edge.
        if (Controller* c = controller(e.id)) {
            *c = Controller{};
        }
        break;
    case Kind::Axis:
        // Injection does not check for a connection, so axis and button events for an absent
        // controller end here.
        if (Controller* c = controller(e.id)) {
            c->axes[e.index] = e.value;
        }
        break;
    case Kind::Button:
        if (Controller* c = controller(e.id)) {
            setEdge(c->buttons[e.index], e.down);
        }
        break;
    }
}

// Must run before the queue is applied: afterwards it would wipe the new edges, deltas and text.
// Ended touches go first, so that only fingers still down are turned Stationary.
void ageLastFrame()
{
    State& s = state();
    std::erase_if(s.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.delta = Vector2(0.0f);
    }
    auto clearEdge = [](Edge& e) { e.down = e.up = false; };
    std::for_each(s.mouseButtons.begin(), s.mouseButtons.end(), clearEdge);
    // A released key stays in the map for the one frame in which its `up` can be read, then goes.
    // Only held keys remain, which keeps the map small.
    std::erase_if(s.keys, [](const auto& entry) { return !entry.second.held; });
    for (auto& [name, edge] : s.keys) {
        clearEdge(edge);
    }
    for (Controller& c : s.controllers) {
        std::for_each(c.buttons.begin(), c.buttons.end(), clearEdge);
    }
    s.text.clear();
}

void push(Event e)
{
    state().queue.push_back(std::move(e));
}

// The input phase's service: one per world, so a new world starts with empty input.
struct InputHook {
    explicit InputHook(World& world)
    {
        // The state is shared by the whole process, so this also empties input that an earlier
        // world was reading.
        Input::reset();
        world.addHook(FrameSlot::InputState, [] { Input::step(); });
    }
};

const Edge* keyEdge(std::string_view name)
{
    auto& keys = state().keys;
    // Uses find() and not operator[], so asking about a key never adds it. Null means the key is
    // neither held nor released in this frame.
    auto it = keys.find(lower(name));
    return it == keys.end() ? nullptr : &it->second;
}

// Null for an unknown button name or an absent controller, which the public readers turn into
// false.
const Edge* buttonEdge(int controllerIndex, std::string_view button)
{
    const Controller* c = controller(controllerIndex);
    int i = indexOf(kButtonNames, button);
    return c && i >= 0 ? &c->buttons[i] : nullptr;
}

const Edge* mouseEdge(int button)
{
    return button >= 0 && button < kMouseButtons ? &state().mouseButtons[button] : nullptr;
}

} // namespace

// --- reading ---

std::span<const Touch> Input::touches()
{
    // The span points into the live list, so it must not be kept past the next step() or reset().
    // The same goes for the pointer from touchById().
    return state().touches;
}
int Input::touchCount()
{
    return static_cast<int>(state().touches.size());
}

const Touch* Input::touchById(int fingerId)
{
    return findTouch(fingerId);
}

Vector2 Input::mousePosition()
{
    return state().mouse;
}
bool Input::mouseButton(int button)
{
    return mouseEdge(button) && mouseEdge(button)->held;
}
bool Input::mouseButtonDown(int button)
{
    return mouseEdge(button) && mouseEdge(button)->down;
}
bool Input::mouseButtonUp(int button)
{
    return mouseEdge(button) && mouseEdge(button)->up;
}

bool Input::key(std::string_view name)
{
    return keyEdge(name) && keyEdge(name)->held;
}
bool Input::keyDown(std::string_view name)
{
    return keyEdge(name) && keyEdge(name)->down;
}
bool Input::keyUp(std::string_view name)
{
    return keyEdge(name) && keyEdge(name)->up;
}
const std::string& Input::text()
{
    return state().text;
}

void Input::setTextInputActive(bool active)
{
    // Unlike injected events this takes effect at once, and it lasts until the next call or
    // reset().
    state().textInput = active;
}
bool Input::textInputActive()
{
    return state().textInput;
}

float Input::controllerAxis(int controllerIndex, std::string_view axis)
{
    const Controller* c = controller(controllerIndex);
    int i = indexOf(kAxisNames, axis);
    return c && i >= 0 ? c->axes[i] : 0.0f;
}

bool Input::controllerButton(int c, std::string_view button)
{
    return buttonEdge(c, button) && buttonEdge(c, button)->held;
}
bool Input::controllerButtonDown(int c, std::string_view button)
{
    return buttonEdge(c, button) && buttonEdge(c, button)->down;
}
bool Input::controllerButtonUp(int c, std::string_view button)
{
    return buttonEdge(c, button) && buttonEdge(c, button)->up;
}
bool Input::controllerConnected(int c)
{
    return controller(c) != nullptr;
}

// --- injection ---

void Input::injectTouch(int fingerId, TouchPhase phase, float x, float y, float pressure)
{
    State& s = state();
    if (fingerId < 0) {
        Log::error("Input.injectTouch: finger id < 0  fingerId=" + std::to_string(fingerId));
        return;
    }
    // Tells whether the finger will be down once the queue has run, not whether scripts see it
    // now. An Ended is therefore accepted while its Began is still queued.
    bool down = s.fingersDown.contains(fingerId);
    if (phase == TouchPhase::Stationary) {
        return;
    }
    if (phase == TouchPhase::Began && down) {
        phase = TouchPhase::Moved;
    } else if (phase != TouchPhase::Began && !down) {
        // Drops moves and lifts of a finger that is not down, such as one that injectReleaseAll()
        // canceled while it still rests on the screen.
        return;
    }
    if (phase == TouchPhase::Began) {
        s.fingersDown.insert(fingerId);
    } else if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) {
        s.fingersDown.erase(fingerId);
    }
    s.fingerAt[fingerId] = Vector2(x, y);
    Event e(Kind::Touch);
    e.id = fingerId;
    e.phase = phase;
    e.position = Vector2(x, y);
    // Zero, negative values, values above 1 and NaN all become full pressure; NaN fails both
    // comparisons.
    e.value = pressure > 0.0f && pressure <= 1.0f ? pressure : 1.0f;
    push(std::move(e));
}

void Input::injectMouseMove(float x, float y)
{
    Event e(Kind::MouseMove);
    e.position = Vector2(x, y);
    push(std::move(e));
}

void Input::injectMouseButton(int button, bool down)
{
    State& s = state();
    // The set already agreeing with `down` means a repeated press or a release without a press.
    // The range check matters because apply() uses the number as an array index unchecked.
    if (button < 0 || button >= kMouseButtons || s.mouseDown.contains(button) == down) {
        return;
    }
    if (down) {
        s.mouseDown.insert(button);
    } else {
        s.mouseDown.erase(button);
    }
    Event e(Kind::MouseButton);
    e.id = button;
    e.down = down;
    push(std::move(e));
}

void Input::injectKey(std::string_view name, bool down)
{
    State& s = state();
    // keyEdge() lowers its name in the same way, which is what makes key names match in any case.
    std::string key = lower(name);
    if (key.empty() || s.keysDown.contains(key) == down) {
        return; // a key repeat, or a release of a key that is not down
    }
    if (down) {
        s.keysDown.insert(key);
    } else {
        s.keysDown.erase(key);
    }
    Event e(Kind::Key);
    e.down = down;
    e.text = std::move(key);
    push(std::move(e));
}

void Input::injectText(std::string_view text)
{
    if (text.empty()) {
        return;
    }
    Event e(Kind::Text);
    e.text = std::string(text);
    push(std::move(e));
}

void Input::injectControllerAdded(int controllerIndex)
{
    if (controllerIndex < 0) {
        return;
    }
    Event e(Kind::ControllerAdded);
    e.id = controllerIndex;
    push(std::move(e));
}

void Input::injectControllerRemoved(int controllerIndex)
{
    State& s = state();
    // Without this, a button held during removal would stay marked as down, and its first press
    // after reconnecting would be dropped as a repeat.
    std::erase_if(s.buttonsDown, [&](const auto& b) { return b.first == controllerIndex; });
    Event e(Kind::ControllerRemoved);
    e.id = controllerIndex;
    push(std::move(e));
}

void Input::injectControllerAxis(int controllerIndex, std::string_view axis, float value)
{
    int i = indexOf(kAxisNames, axis);
    // NaN is the one value that differs from itself, so it is refused here together with unknown
    // axis names.
    if (i < 0 || !(value == value)) {
        return;
    }
    Event e(Kind::Axis);
    e.id = controllerIndex;
    e.index = i;
    e.value = math::clamp(value, -1.0f, 1.0f);
    push(std::move(e));
}

void Input::injectControllerButton(int controllerIndex, std::string_view button, bool down)
{
    State& s = state();
    int i = indexOf(kButtonNames, button);
    // Held buttons are tracked per controller, so the same button on two controllers does not
    // count as a repeat.
    if (i < 0 || s.buttonsDown.contains({controllerIndex, i}) == down) {
        return;
    }
    if (down) {
        s.buttonsDown.insert({controllerIndex, i});
    } else {
        s.buttonsDown.erase({controllerIndex, i});
    }
    Event e(Kind::Button);
    e.id = controllerIndex;
    e.index = i;
    e.down = down;
    push(std::move(e));
}

void Input::injectReleaseAll()
{
    State& s = state();
    // Loops over a copy, because injectTouch() erases from the set and would invalidate the
    // iterator; the loops below do the same. The releases are only queued, so scripts see them
    // after the next step().
    for (int id : std::set<int>(s.fingersDown)) {
        Vector2 at = s.fingerAt[id];
        injectTouch(id, TouchPhase::Canceled, at.x, at.y);
    }
    for (int button : std::set<int>(s.mouseDown)) {
        injectMouseButton(button, false);
    }
    for (const std::string& key : std::set<std::string>(s.keysDown)) {
        injectKey(key, false);
    }
    for (auto [c, i] : std::set<std::pair<int, int>>(s.buttonsDown)) {
        injectControllerButton(c, kButtonNames[i], false);
    }
}

// --- stepping ---

void Input::attach(World& world)
{
    // Creating the service runs the InputHook constructor, which resets the state and registers
    // step() for the input phase.
    world.service<InputHook>();
}

void Input::step()
{
    State& s = state();
    ageLastFrame();

    // Each finger, key and button takes at most one step (down, up, began, ended) a frame; an event
    // that would take a second one waits for the next frame, and so does everything after it for
    // that same finger, key or button, so their order is kept.
    std::vector<Event> queue = std::move(s.queue);
    // Leaves an empty queue for the events held back below. They then stand ahead of anything
    // injected before the next step, which keeps the order.
    s.queue.clear();
    std::set<std::string> stepped;
    std::set<std::string> waiting;
    for (Event& e : queue) {
        std::string entity = e.entity();
        // Down, up, down, up of one key injected between two frames takes four frames. The first
        // down is applied, the up is held back, and the rest follow it through `waiting`. A
        // finger's moves pass after its Began, but wait once its Ended is waiting.
        if (!entity.empty() && (waiting.contains(entity) || (e.isStep() && stepped.contains(entity)))) {
            waiting.insert(entity);
            s.queue.push_back(std::move(e));
            continue;
        }
        apply(e);
        if (!entity.empty() && e.isStep()) {
            stepped.insert(entity);
        }
    }
}

void Input::reset()
{
    // Tap history, the text input flag and connected controllers go too, so a controller must be
    // injected as added again before it can be read.
    state() = State{};
}

} // namespace engine
