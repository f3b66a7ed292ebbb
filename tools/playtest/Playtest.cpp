/*
 * Drives a running game by text commands: `run` splits a line, picks the handler by its first word
 * and turns the handler's value or exception into one JSON answer. Handlers look up objects,
 * fields and methods by name through the engine's type information, and act on the player's behalf
 * by injecting input. Commands that let game time pass go through `step`, which runs one frame,
 * stores a sample of its timings and then sends the finger moves that `hold` queued. Samples and
 * log entries pile up between commands until `stats` and `log` return and clear them.
 */
#include "Playtest.h"

#include "CommandLine.h"

#include "engine/core/Codec.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Script.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/DebugConsole.h"
#include "engine/platform/Files.h"
#include "engine/platform/Input.h"
#include "engine/platform/Preferences.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneReader.h"
#include "engine/ui/EventSystem.h"
#include "character/actor/VoActor.h"
#include "game/app/VoApp.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <unistd.h>
#include <variant>

namespace playtest {

using nlohmann::json;
using namespace engine;

namespace {

// Running total that is never reset: `step` reads it before and after a frame and keeps the
// difference. It is atomic so that `countAllocation` may be called from several threads.
std::atomic<uint64_t> gAllocations{0};

// Every object of the loaded scenes and of the scene kept across loads, parents before children.
std::vector<Object*> allObjects()
{
    std::vector<Object*> out;
    World& world = World::current();
    std::vector<Scene*> scenes = world.loadedScenes();
    scenes.push_back(&world.keptScene());
    for (Scene* scene : scenes) {
        for (Object* root : scene->rootObjects()) {
            root->visit([&out](Object& o) { out.push_back(&o); });
        }
    }
    return out;
}

// Keeps empty parts: "a//b" gives "a", "" and "b", and an empty string gives one empty part, so
// the result has at least one element.
std::vector<std::string> split(const std::string& s, char by)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t at = s.find(by, start);
        // For the last part `at` is npos, which makes the count huge; substr then stops at the end
        // of the string.
        parts.push_back(s.substr(start, at - start));
        if (at == std::string::npos) {
            return parts;
        }
        start = at + 1;
    }
}

// Tries each type of the lineage, so a component also matches by the name of a type it derives
// from.
bool classMatches(const TypeInfo& type, const std::string& name)
{
    // "Quel.UI.UIManager", "UI.UIManager" and "UIManager" all name Quel.UI.UIManager.
    for (const TypeInfo* t : type.lineage()) {
        const std::string& full = t->name();
        if (full == name) {
            return true;
        }
        if (full.size() > name.size()) {
            // A shorter name counts only when it begins right after a '.' or '+': "Manager" does
            // not match "UI.UIManager", because the character before it is 'I'. The size check
            // above keeps this index in range.
            char before = full[full.size() - name.size() - 1];
            if ((before == '.' || before == '+') && full.compare(full.size() - name.size(), name.size(), name) == 0) {
                return true;
            }
        }
    }
    return false;
}

// Compares from the object upwards, last segment first, so "Canvas/Play" matches a Play directly
// under a Canvas at any depth. Running out of parents before the segments are used up is no match.
bool pathEndsWith(const Object& o, const std::vector<std::string>& segments)
{
    const Object* at = &o;
    for (auto it = segments.rbegin(); it != segments.rend(); ++it) {
        if (!at || at->name() != *it) {
            return false;
        }
        at = at->parent();
    }
    return true;
}

// Replaces the library's parse error with one that names the argument and repeats its text, so
// that the answer to a command shows which part was wrong.
json parseJson(const std::string& text, const char* what)
{
    if (text.empty()) {
        throw std::runtime_error(std::string("missing ") + what);
    }
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        throw std::runtime_error(std::string("malformed ") + what + ": " + text);
    }
}

bool numbersEqual(const json& a, const json& b)
{
    if (a.is_number() && b.is_number()) {
        // Fields are floats: compare in float, so `== 0.1` matches a float 0.1.
        return static_cast<float>(a.get<double>()) == static_cast<float>(b.get<double>());
    }
    // Arrays go element by element so that a vector such as [0.1, 2] gets the same comparison in
    // float. Numbers inside JSON objects fall through to the plain comparison at the end.
    if (a.is_array() && b.is_array()) {
        if (a.size() != b.size()) {
            return false;
        }
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!numbersEqual(a[i], b[i])) {
                return false;
            }
        }
        return true;
    }
    return a == b;
}

bool compare(const json& got, const std::string& op, const json& want)
{
    if (op == "==") {
        return numbersEqual(got, want);
    }
    if (op == "!=") {
        return !numbersEqual(got, want);
    }
    if (op == "<" || op == ">") {
        // An error rather than false, so that `expect` reports the odd type. `until` catches it
        // and tries again, which lets a value that is null at first become a number later.
        if (!got.is_number() || !want.is_number()) {
            throw std::runtime_error(op + " compares numbers only, got " + got.dump());
        }
        return op == "<" ? got.get<double>() < want.get<double>() : got.get<double>() > want.get<double>();
    }
    throw std::runtime_error("unknown comparison " + op + " (one of == != < >)");
}

double number(const std::string& s, const char* what)
{
    try {
        std::size_t used = 0;
        double v = std::stod(s, &used);
        // `used` has to cover the whole word: for "12px" stod stops after 2 characters and the
        // word is refused. stod also accepts "nan" and "inf", which isfinite rejects. Its own
        // exceptions are swallowed below so that each bad input ends in the same message.
        if (used == s.size() && std::isfinite(v)) {
            return v;
        }
    } catch (const std::exception&) {
    }
    throw std::runtime_error(std::string(what) + " is no number: " + s);
}

// Frame counts, finger ids: what an int holds.
constexpr double kMaxCount = 2147483647.0;

// A whole number from 0 to `max`; anything else is an error naming the argument.
int64_t wholeNumber(const std::string& s, const char* what, double max = kMaxCount)
{
    double v = number(s, what);
    // Judges the value and not the spelling: "1e3" passes as 1000, while "2.5" and "-1" are
    // refused.
    if (v < 0 || v != std::floor(v)) {
        throw std::runtime_error(std::string(what) + " is no whole number of 0 or more: " + s);
    }
    // Checked before the cast, because converting a double that the integer cannot hold is
    // undefined. With the default limit the result also fits an int, which the callers that cast
    // finger ids rely on.
    if (v > max) {
        throw std::runtime_error(std::string(what) + " is out of range (0 to " +
                                 json(static_cast<int64_t>(max)).dump() + "): " + s);
    }
    return static_cast<int64_t>(v);
}

// A number that fits a float.
float floatNumber(const std::string& s, const char* what)
{
    double v = number(s, what);
    // Must come before the cast: a finite double such as 1e300 has no float value, and converting
    // it is undefined.
    if (std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) {
        throw std::runtime_error(std::string(what) + " is out of range for a float: " + s);
    }
    return static_cast<float>(v);
}

// How many frames SECONDS take at `fps`, refused beyond the longest run.
int64_t framesFor(const std::string& s, const char* what, int fps)
{
    double seconds = number(s, what);
    if (seconds < 0) {
        throw std::runtime_error(std::string(what) + " is less than 0: " + s);
    }
    // Rounds up to whole frames: 0.11 s at 60 frames a second is 6.6, so 7. The small subtraction
    // absorbs rounding noise: 0.07 * 100 comes out just above 7 in double and would otherwise cost
    // an eighth frame.
    double count = std::ceil(seconds * fps - 1e-9);
    // `fps` has to be above 0, since the message divides by it; both callers put 60 in place of an
    // option that is not. At 60 the longest run is 35791394 s.
    if (count > kMaxCount) {
        throw std::runtime_error(std::string(what) + " is out of range (at most " +
                                 std::to_string(static_cast<int64_t>(kMaxCount / fps)) + " s at " +
                                 std::to_string(fps) + " frames a second): " + s);
    }
    return static_cast<int64_t>(std::max(0.0, count));
}

bool isComparison(const std::string& s) { return s == "==" || s == "!=" || s == "<" || s == ">"; }

double rssMb()
{
    // The first two fields of statm are the total and the resident size, both in pages, hence the
    // page size below. Where the file cannot be read, both stay 0 and so does the result.
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Takes the vector by value because it sorts it; the caller's samples keep their order.
nlohmann::ordered_json percentiles(std::vector<double> v)
{
    if (v.empty()) {
        return {{"median", 0}, {"p99", 0}, {"max", 0}};
    }
    std::sort(v.begin(), v.end());
    // Picks an actual sample, the one nearest to the wanted rank, and does not interpolate. For 4
    // samples the median's index is 0.5 * 3 + 0.5 = 2, the third smallest; for 10 samples p99
    // gives 0.99 * 9 + 0.5 = 9.41, so index 9, the largest.
    auto at = [&v](double q) { return v[std::min(v.size() - 1, static_cast<std::size_t>(q * (v.size() - 1) + 0.5))]; };
    auto round3 = [](double x) { return std::round(x * 1000.0) / 1000.0; };
    return {{"median", round3(at(0.5))}, {"p99", round3(at(0.99))}, {"max", round3(v.back())}};
}

// The runner's references: paths are OBJECTs, found among the loaded scenes.
class RunnerRefs final : public PathResolver {
public:
    // Has to be set before the resolver is handed to a setter or a method, since calling an empty
    // std::function throws.
    std::function<Object*(const std::string&)> find;

protected:
    Object* findPath(const std::string& path) override { return find(path); }
};

} // namespace

// Relaxed order is enough: only the number matters, and no other data is published through it.
void Playtest::countAllocation() { gAllocations.fetch_add(1, std::memory_order_relaxed); }

Playtest::Playtest(Runtime& runtime) : runtime_(runtime)
{
    // What was logged before the runner listened (a broken preference file) comes first in `log`.
    logs_ = runtime_.takeEarlyLog();
    // From here on entries are appended as they are logged and stay until `log` takes them. The
    // callback holds `this`, so the object must stay at its address while subscribed.
    logId_ = Log::subscribe([this](const LogEntry& e) { logs_.push_back(e); });
}

// Ends the subscription before `logs_` is destroyed, as the callback writes to it.
Playtest::~Playtest() { Log::unsubscribe(logId_); }

void Playtest::step()
{
    const Renderer* renderer = runtime_.world().findService<Renderer>();
    // Lines are added only for a frame that will be drawn. With drawing off, `shot` adds them
    // itself.
    if (renderer && renderer->drawing()) {
        addDebugLines();
    }
    // The game's frame alone, as the steady-state tests count it: the runner's own debug lines apart.
    uint64_t before = gAllocations.load(std::memory_order_relaxed);
    // A throw here leaves the frame without a sample and the queued moves unsent, and it ends
    // whatever command was stepping.
    if (!runtime_.frame()) {
        throw std::runtime_error("the game has quit");
    }
    uint64_t after = gAllocations.load(std::memory_order_relaxed);
    // Sent after the frame, so that the press from `hold` and the move that follows it lie on
    // either side of one frame and the game does not get both at once.
    for (const auto& [finger, at] : pendingMoves_) {
        Input::injectTouch(finger, TouchPhase::Moved, at.x, at.y);
    }
    pendingMoves_.clear();
    const World::Timings& t = runtime_.world().lastTimings();
    // Grows by one sample a frame until `stats` empties it.
    samples_.push_back(FrameSample{t.frame, t.scripts, t.phase[static_cast<int>(FramePhase::FixedStep)],
                                   t.phase[static_cast<int>(FramePhase::Render)], after - before});
}

namespace {

// Fingers chosen by `tap` and `hold` start here, which leaves the ids below to scripts that use
// `down`, `move` and `up`.
constexpr int kFirstRunnerFinger = 100;
constexpr int kTapFrames = 3; // frames a tap's finger is down

Vector2 screenCenter(Object& o)
{
    std::optional<Vector2> at = EventSystem::screenCenterOf(o);
    if (!at) {
        throw std::runtime_error(o.path() + " is not on screen");
    }
    return *at;
}

// How far a stick vector of length 1 moves a finger on this control, in pixels: half the size of
// the pad that a joystick names in its "background" field (else of the control itself), times its
// "handleSize" when it has one.
float deflectionRadius(Object& o, const std::function<Object*(const std::string&)>& find)
{
    // Looks at all components, and where several have one of these fields the last usable value
    // wins. Without either field the control itself is the pad and the share is 1.
    Object* pad = &o;
    float share = 1.0f;
    for (std::size_t i = 0; i < o.componentCount(); ++i) {
        Component* comp = o.component(i);
        const TypeInfo* type = comp->type();
        if (!type) {
            continue;
        }
        void* self = nullptr;
        if (const FieldInfo* f = type->field("background"); f && f->get) {
            // The field may be declared by a base type, so the getter is given the pointer that
            // the declaring type makes of the component, not the component pointer itself. The
            // other reads and writes of fields here do the same.
            self = f->declaringType->fromInstance(comp);
            json ref = f->get(self);
            if (ref.is_string()) {
                // A null from `find`, for a pad that is missing or ambiguous, leaves the control
                // as the pad.
                if (Object* named = find(ref.get<std::string>())) {
                    pad = named;
                }
            }
        }
        if (const FieldInfo* f = type->field("handleSize"); f && f->get) {
            json v = f->get(f->declaringType->fromInstance(comp));
            if (v.is_number()) {
                share = v.get<float>();
            }
        }
    }
    // A pad without a screen rectangle falls back to the control, and if that has none either the
    // radius is 0, so the finger stays at the centre. Example: a pad of 200 by 300 pixels with a
    // handleSize of 0.5 gives 200 * 0.5 * 0.5 = 50 pixels.
    std::optional<Rect> r = EventSystem::screenRectOf(*pad);
    if (!r) {
        r = EventSystem::screenRectOf(o);
    }
    return r ? std::min(r->width, r->height) * 0.5f * share : 0.0f;
}

} // namespace

// Returns the lowest id from 100 up that no `hold` is using: with 100 and 102 held it gives 101.
// An id is free again once `release` has erased it.
int Playtest::freeFinger() const
{
    int id = kFirstRunnerFinger;
    for (bool taken = true; taken; ++id) {
        taken = std::any_of(heldFingers_.begin(), heldFingers_.end(), [id](const auto& h) { return h.second == id; });
        if (!taken) {
            return id;
        }
    }
    return id;
}

Playtest::Answer Playtest::tap(const CommandLine& c)
{
    if (c.size() != 2) {
        throw std::runtime_error("tap OBJECT");
    }
    // The centre is read once and used for both ends of the tap, so the finger lifts where it went
    // down even if the object moves or disappears in between.
    Vector2 at = screenCenter(object(c[1]));
    int finger = freeFinger();
    Input::injectTouch(finger, TouchPhase::Began, at.x, at.y);
    frames(kTapFrames);
    Input::injectTouch(finger, TouchPhase::Ended, at.x, at.y);
    // One more frame lets the game handle the lifted finger before the next command runs. A tap
    // therefore takes 4 frames in all.
    frames(1);
    return nullptr;
}

Playtest::Answer Playtest::hold(const CommandLine& c)
{
    if (c.size() != 2 && c.size() != 4) {
        throw std::runtime_error("hold OBJECT [X Y]");
    }
    Object& o = object(c[1]);
    // Throws for an object that is off screen, before any finger is chosen or recorded.
    Vector2 centre = screenCenter(o);
    Vector2 target = centre;
    if (c.size() == 4) {
        Vector2 stick(floatNumber(c[2], "X"), floatNumber(c[3], "Y"));
        // With a radius of 50, a stick of (0, 1) puts the target 50 pixels from the centre along
        // y. The lookup uses `matches` and not `object`, so an unclear pad gives null and the
        // fallback applies instead of failing the command.
        target += stick * deflectionRadius(o, [this](const std::string& spec) {
                      std::vector<Object*> found = matches(spec, true);
                      return found.size() == 1 ? found.front() : nullptr;
                  });
    }
    // Fingers are remembered by the object's path, so a second `hold` on the same object moves its
    // finger instead of pressing another one. Without X and Y that brings the finger back to the
    // centre.
    auto held = heldFingers_.find(o.path());
    if (held == heldFingers_.end()) {
        int finger = freeFinger();
        heldFingers_[o.path()] = finger;
        Input::injectTouch(finger, TouchPhase::Began, centre.x, centre.y);
        // The finger goes down at the centre and the move waits for the end of the next `step`,
        // because a stick measures its deflection from a press it has already seen. With no
        // deflection there is nothing to queue.
        if (target != centre) {
            pendingMoves_.emplace_back(finger, target);
        }
    } else {
        Input::injectTouch(held->second, TouchPhase::Moved, target.x, target.y);
    }
    return nullptr;
}

Playtest::Answer Playtest::release(const CommandLine& c)
{
    if (c.size() != 2) {
        throw std::runtime_error("release OBJECT");
    }
    Object& o = object(c[1]);
    auto held = heldFingers_.find(o.path());
    if (held == heldFingers_.end()) {
        throw std::runtime_error("no finger holds " + o.path());
    }
    int finger = held->second;
    // A move still in the queue has to go, or the next `step` would send it after the finger has
    // lifted.
    std::erase_if(pendingMoves_, [finger](const auto& m) { return m.first == finger; });
    const Touch* touch = Input::touchById(finger);
    // Lifts the finger where it is now, which may be well off the centre; the centre serves only
    // when Input does not know the touch.
    Vector2 at = touch ? touch->position : screenCenter(o);
    Input::injectTouch(finger, TouchPhase::Ended, at.x, at.y);
    heldFingers_.erase(held);
    return nullptr;
}

void Playtest::addDebugLines()
{
    // Set by `debug on` and `debug off`. Called once for each drawn frame, from `step` while
    // drawing is on and from `shot` while it is off, so that no frame gets the lines twice.
    if (!debugLines_) {
        return;
    }
    // The physics module's tuning lines (colliders, joints, contacts) for the one frame drawn next.
    if (const PhysicsWorld* physics = runtime_.world().findService<PhysicsWorld>()) {
        debugScratch_.clear();
        physics->debugLines(debugScratch_);
        for (const DebugLine& l : debugScratch_) {
            DebugDraw::line(l.begin, l.end, l.color, 0.0f);
        }
    }
}

// An exception from `step` ends the run early, so a game that quits half way fails the command. On
// success the answer is null.
Playtest::Answer Playtest::frames(int64_t count)
{
    for (int64_t i = 0; i < count; ++i) {
        step();
    }
    return nullptr;
}

// A spec that starts with '@' selects by component class, any other by the end of the object's
// path. No match gives an empty list here; `object` is the one that makes it an error.
std::vector<Object*> Playtest::matches(const std::string& spec, bool preferActive) const
{
    std::vector<Object*> found;
    if (!spec.empty() && spec[0] == '@') {
        std::string className = spec.substr(1);
        for (Object* o : allObjects()) {
            for (std::size_t i = 0; i < o->componentCount(); ++i) {
                const TypeInfo* t = o->component(i)->type();
                if (t && classMatches(*t, className)) {
                    found.push_back(o);
                    // Lists an object once even if several of its components match.
                    break;
                }
            }
        }
    } else {
        std::vector<std::string> segments = split(spec, '/');
        for (Object* o : allObjects()) {
            if (pathEndsWith(*o, segments)) {
                found.push_back(o);
            }
        }
    }
    // Inactive objects are dropped only when an active one matches too: of a visible and a hidden
    // "Play" just the visible one is left, while a hidden one on its own can still be addressed.
    // `find` passes false and so lists both.
    if (preferActive) {
        std::vector<Object*> active;
        std::copy_if(found.begin(), found.end(), std::back_inserter(active),
                     [](Object* o) { return o->activeInHierarchy(); });
        if (!active.empty()) {
            return active;
        }
    }
    return found;
}

// Insists on exactly one match after the preference for active objects. The error for several
// lists their paths, from which a longer and unique spec can be taken.
Object& Playtest::object(const std::string& spec) const
{
    std::vector<Object*> found = matches(spec, true);
    if (found.empty()) {
        throw std::runtime_error("no object matches " + spec);
    }
    if (found.size() > 1) {
        std::string list;
        for (Object* o : found) {
            list += (list.empty() ? "" : ", ") + o->path();
        }
        throw std::runtime_error("several objects match " + spec + ": " + list);
    }
    return *found.front();
}

std::pair<Component&, std::string> Playtest::member(Object& o, const std::string& text, const char* form) const
{
    // Splits at the last dot because class names may contain dots: "UI.UIManager.score" means the
    // member score of UI.UIManager. `form` is the start of the error message, so that each command
    // can name what it expected.
    std::size_t dot = text.rfind('.');
    if (dot == std::string::npos) {
        throw std::runtime_error(std::string(form) + ", got " + text);
    }
    return {component(o, text.substr(0, dot)), text.substr(dot + 1)};
}

// Returns the first match in component order. A component without type information is skipped, so
// callers may use `type()` of the result without checking it for null.
Component& Playtest::component(Object& o, const std::string& className) const
{
    for (std::size_t i = 0; i < o.componentCount(); ++i) {
        Component* c = o.component(i);
        if (c->type() && classMatches(*c->type(), className)) {
            return *c;
        }
    }
    throw std::runtime_error(o.path() + " has no " + className);
}

namespace {

// The text an object shows: its own text component's, else the first of its active descendants' (a
// button shows its label's).
std::optional<std::string> shownText(Object& o, bool self)
{
    // `self` is true just for the object that was asked about, whose own text counts even while it
    // is inactive. The recursive calls pass false.
    if (self || o.activeInHierarchy()) {
        for (std::size_t i = 0; i < o.componentCount(); ++i) {
            Component* c = o.component(i);
            const TypeInfo* type = c->type();
            const FieldInfo* f = type ? type->field("text") : nullptr;
            if (f && f->get) {
                json v = f->get(f->declaringType->fromInstance(c));
                // An empty string is a text as well and ends the search; only a value that is no
                // string lets it go on.
                if (v.is_string()) {
                    return v.get<std::string>();
                }
            }
        }
    }
    // Depth first in child order: the whole subtree of the first child is searched before the
    // second child is looked at.
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        Object* child = o.child(i);
        if (child->activeInHierarchy()) {
            if (auto text = shownText(*child, false)) {
                return text;
            }
        }
    }
    return std::nullopt;
}

} // namespace

Playtest::Answer Playtest::summary(Object& o) const
{
    Transform& t = o.transform();
    Vector3 p = t.position();
    Vector3 a = t.eulerAngles();
    Answer components = Answer::array();
    for (std::size_t i = 0; i < o.componentCount(); ++i) {
        const TypeInfo* type = o.component(i)->type();
        components.push_back(type ? type->name() : "Component");
    }
    Answer children = Answer::array();
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        children.push_back(o.child(i)->name());
    }
    Answer out = {{"path", o.path()},
                  {"active", o.activeInHierarchy()},
                  {"position", {p.x, p.y, p.z}},
                  {"angles", {a.x, a.y, a.z}},
                  {"components", components},
                  {"children", children}};
    // The key is left out when no text is found, and `query` turns that into null for `.text`.
    if (auto text = shownText(o, true)) {
        out["text"] = *text;
    }
    return out;
}

Playtest::Answer Playtest::query(const std::string& objectSpec, const std::string& member) const
{
    Object& o = object(objectSpec);
    // No member, or an empty one, asks for the whole summary.
    if (member.empty()) {
        return summary(o);
    }
    // A leading dot cannot begin Class.member, so it is free to mark the parts of the summary.
    // Names outside the list are refused, so a misspelt part does not pass for a missing text.
    if (member[0] == '.') {
        // One part of the summary: .text (null where the object shows none), .active, .position, .angles.
        static const char* const parts[] = {".text", ".active", ".position", ".angles"};
        if (std::find(std::begin(parts), std::end(parts), member) == std::end(parts)) {
            throw std::runtime_error("a part of an object is .text, .active, .position or .angles, got " +
                                     member);
        }
        Answer whole = summary(o);
        auto part = whole.find(member.substr(1));
        return part == whole.end() ? Answer() : *part;
    }
    // `this->` is needed because the parameter `member` hides the method of that name.
    auto [c, name] = this->member(o, member, "a member is Class.member");
    const FieldInfo* f = c.type()->field(name);
    if (!f || !f->get) {
        throw std::runtime_error(c.type()->name() + " has no field or property " + name);
    }
    // The value passes through text to become an Answer. On the way NaN and infinity turn into
    // null, as JSON has no form for them.
    return Answer::parse(f->get(f->declaringType->fromInstance(&c)).dump());
}

Playtest::Answer Playtest::get(const CommandLine& c)
{
    if (c.size() < 2) {
        throw std::runtime_error("get OBJECT [Class.member]");
    }
    return query(c[1], c.size() > 2 ? c[2] : std::string());
}

Playtest::Answer Playtest::set(const CommandLine& c)
{
    if (c.size() < 4) {
        throw std::runtime_error("set OBJECT Class.member JSON");
    }
    Object& o = object(c[1]);
    auto [comp, name] = member(o, c[2], "a member is Class.member");
    const FieldInfo* f = comp.type()->field(name);
    if (!f || !f->set) {
        throw std::runtime_error(comp.type()->name() + " has no writable field or property " + name);
    }
    // Takes the raw text and not the words, whose quotes are gone: for `set Door Lock.label
    // "open"` the word is open, which is no JSON, while the raw text is "open" with its quotes.
    json value = parseJson(c.rest(3), "JSON value");
    RunnerRefs refs;
    // A reference inside the value is written like any OBJECT on the command line. No match or
    // several throw from `object`, so the field is not quietly set to null.
    refs.find = [this](const std::string& spec) { return &object(spec); };
    if (!f->set(f->declaringType->fromInstance(&comp), value, refs)) {
        throw std::runtime_error(value.dump() + " does not fit " + comp.type()->name() + "." + name + " (" +
                                 f->typeName + ")");
    }
    return nullptr;
}

Playtest::Answer Playtest::call(const CommandLine& c)
{
    if (c.size() < 3) {
        throw std::runtime_error("call OBJECT Class.method [JSON]");
    }
    Object& o = object(c[1]);
    auto [comp, name] = member(o, c[2], "a method is Class.method");
    bool withArgument = c.size() > 3;
    json arg = withArgument ? parseJson(c.rest(3), "JSON argument") : json();
    const MethodInfo* m = nullptr;
    // Overloads are told apart only by whether they take an argument: the first method in the
    // lineage with the right name that agrees with the command wins.
    for (const TypeInfo* t : comp.type()->lineage()) {
        if (m) {
            break;
        }
        for (const MethodInfo& candidate : t->methods()) {
            if (candidate.name == name && (candidate.arity() > 0) == withArgument) {
                m = &candidate;
                break;
            }
        }
    }
    if (!m) {
        // If no overload agrees, any method of that name is taken, and `invokeJson` decides
        // whether the call fits. An unknown name and a wrong argument thus give different errors.
        m = comp.type()->method(name);
    }
    if (!m) {
        throw std::runtime_error(comp.type()->name() + " has no method " + name);
    }
    RunnerRefs refs;
    refs.find = [this](const std::string& spec) { return &object(spec); };
    json result;
    Routine routine;
    if (!m->invokeJson(&comp, withArgument ? &arg : nullptr, refs, &result, &routine)) {
        throw std::runtime_error("the argument does not fit " + comp.type()->name() + "." + name);
    }
    // A method that returns a routine has to have it started on its script for it to run on. The
    // command does not wait for its end; `until` can watch for the effect.
    if (routine) {
        auto* script = dynamic_cast<Script*>(&comp);
        if (!script) {
            throw std::runtime_error(name + " returns a routine but " + comp.textForm() + " is no script");
        }
        script->startRoutine(std::move(routine));
    }
    return Answer::parse(result.dump());
}

// The player's climber to an object, by the game's own teleport: for functional tests that need the
// climber somewhere (a pick-up, the exit) without playing the way there.
Playtest::Answer Playtest::teleport(const CommandLine& c)
{
    // The optional DY is added to the height of the object's position, so the climber can be put
    // above the object and not inside it.
    if (c.size() != 2 && c.size() != 3) {
        throw std::runtime_error("teleport OBJECT [DY]");
    }
    const Vector3 at = object(c[1]).transform().position();
    const float dy = c.size() == 3 ? static_cast<float>(number(c[2], "DY")) : 0.0f;
    VoApp* app = VoApp::singleton();
    if (!app) {
        throw std::runtime_error("teleport needs the game's application object (@VoApp)");
    }
    // Checked apart from the application object, so the error tells which of the two is absent.
    if (!app->mainActor) {
        throw std::runtime_error("teleport needs the player's climber at " + app->object().path() + "/mainActor/actor");
    }
    const Vector3 to(at.x, at.y + dy, at.z);
    app->mainActor->teleport(to);
    // Answers the point that was asked for; the climber's position is not read back.
    return Answer::array({to.x, to.y, to.z});
}

Playtest::Answer Playtest::expect(const CommandLine& c, bool waiting)
{
    // expect OBJECT [Class.member] OP JSON; until SECONDS OBJECT [Class.member] OP JSON
    std::size_t at = waiting ? 2 : 1;
    // Guarantees three words from `at` on, enough to look at the word after the first. The
    // shortest forms just fit: `expect timescale == 1` has 4 words with `at` = 1.
    if (c.size() < at + 3) {
        throw std::runtime_error(waiting ? "until SECONDS OBJECT [Class.member] OP JSON"
                                         : "expect OBJECT [Class.member] OP JSON");
    }
    // Besides OBJECT [Class.member], the words that read stored state are queries: `pref KEY`,
    // `file PATH` and `timescale`.
    std::function<Answer()> read;
    // Assumes a subject of one word; the branches below move it on by one when a member, key or
    // path follows.
    std::size_t opAt = at + 1;
    if (c[at] == "timescale") {
        read = [] { return Answer(Time::timeScale()); };
    } else if ((c[at] == "pref" || c[at] == "file") && !isComparison(c[at + 1])) {
        const std::string word = c[at];
        const std::string argument = c[at + 1];
        read = [this, word, argument] { return word == "pref" ? prefValue(argument) : fileText(argument); };
        ++opAt;
    } else {
        std::string spec = c[at];
        std::string member;
        if (!isComparison(c[opAt])) {
            member = c[opAt];
            ++opAt;
        }
        // A function and not a value, because `until` has to look everything up again after each
        // frame; the object may not exist yet. It holds copies of the words.
        read = [this, spec, member] { return query(spec, member); };
    }
    if (opAt >= c.size() || !isComparison(c[opAt])) {
        throw std::runtime_error("missing comparison (one of == != < >)");
    }
    std::string op = c[opAt];
    // Parsed before the first read, so malformed JSON fails at once and not after the whole
    // waiting time.
    json want = parseJson(c.rest(opAt + 1), "JSON value");
    if (!waiting) {
        json got = json::parse(read().dump());
        if (!compare(got, op, want)) {
            throw std::runtime_error("expected " + op + " " + want.dump() + ", got " + got.dump());
        }
        return nullptr;
    }
    int fps = runtime_.options().fps > 0 ? runtime_.options().fps : 60;
    int64_t limit = framesFor(c[1], "SECONDS", fps);
    // Reads before it steps: a condition that holds already takes no frame and answers 0. A limit
    // of 2 s at 60 frames a second means up to 120 steps and 121 reads.
    for (int64_t i = 0;; ++i) {
        json got;
        bool holds = false;
        try {
            got = json::parse(read().dump());
            holds = compare(got, op, want);
        } catch (const std::runtime_error&) {
            // While time is left, an error such as a missing object only means "not yet". On the
            // last read it is passed on, as it says more than a plain timeout would.
            if (i >= limit) {
                throw;
            }
        }
        if (holds) {
            // Seconds of game frames and not of real time: 30 steps at 60 frames a second answer
            // 0.5.
            return static_cast<double>(i) / fps;
        }
        if (i >= limit) {
            throw std::runtime_error("not " + op + " " + want.dump() + " after " + c[1] + " s, got " + got.dump());
        }
        // Stands outside the try block, so a game that quits ends the wait immediately and is not
        // retried until the limit.
        step();
    }
}

// The timings and the allocations cover the frames since the last call; draw calls, objects,
// bodies, routines and memory are readings of this moment. Without any frames the percentiles and
// the average are 0.
Playtest::Answer Playtest::stats()
{
    std::vector<double> frame, scripts, physics, draw;
    uint64_t allocations = 0;
    for (const FrameSample& s : samples_) {
        frame.push_back(s.frame);
        scripts.push_back(s.scripts);
        physics.push_back(s.physics);
        draw.push_back(s.draw);
        allocations += s.allocations;
    }
    World& world = runtime_.world();
    const Renderer* renderer = world.findService<Renderer>();
    int64_t drawCalls = renderer ? static_cast<int64_t>(renderer->stats().drawCalls) : 0;
    const PhysicsWorld* physicsWorld = world.findService<PhysicsWorld>();
    Answer out = {{"frames", samples_.size()},
                {"frame", percentiles(frame)},
                {"scripts", percentiles(scripts)},
                {"physics", percentiles(physics)},
                {"draw", percentiles(draw)},
                {"drawCalls", drawCalls},
                {"allocationsPerFrame", samples_.empty() ? 0.0 : static_cast<double>(allocations) / samples_.size()},
                {"entities", world.objectCount()},
                {"bodies", physicsWorld ? physicsWorld->bodyCount() : 0},
                {"routines", world.routines().count()},
                {"rssMb", std::round(rssMb() * 10.0) / 10.0}};
    // Starts a new measuring window. Calling `stats` once before the part of interest therefore
    // drops the loading frames from the figures.
    samples_.clear();
    return out;
}

Playtest::Answer Playtest::pref(const CommandLine& c)
{
    if (c.size() != 2) {
        throw std::runtime_error("pref KEY");
    }
    return prefValue(c[1]);
}

Playtest::Answer Playtest::prefValue(const std::string& key) const
{
    auto value = Preferences::find(key);
    // A key that is not stored answers null and is no error, so a script can test for its absence
    // with `expect pref KEY == null`.
    if (!value) {
        return nullptr;
    }
    return std::visit([](const auto& v) { return Answer(v); }, *value);
}

Playtest::Answer Playtest::file(const CommandLine& c)
{
    if (c.size() != 2) {
        throw std::runtime_error("file PATH");
    }
    return fileText(c[1]);
}

Playtest::Answer Playtest::fileText(const std::string& path) const
{
    namespace fs = std::filesystem;
    // PATH is read under --home and may not leave it (by "..", an absolute path or a link).
    std::error_code error;
    // Both paths are resolved in the same way, since a link within the home path would otherwise
    // make files inside it look as if they were outside. The weak form accepts a path whose last
    // parts do not exist yet.
    fs::path home = fs::weakly_canonical(fs::absolute(runtime_.options().home), error);
    // Joining with an absolute path drops `home` altogether; the check below then refuses the
    // result unless it lies under home.
    fs::path target = fs::weakly_canonical(home / fs::path(path), error);
    if (error) {
        throw std::runtime_error("PATH cannot be read: " + path + " (" + error.message() + ")");
    }
    fs::path inside = target.lexically_relative(home);
    // Compares whole path parts: with home /h, the target /h/a/b gives a/b and passes, /x gives
    // ../x and is refused, and a file named "..a" in home is allowed.
    if (inside.empty() || *inside.begin() == "..") {
        throw std::runtime_error("PATH is outside --home: " + path);
    }
    // A missing file is null, so `until 5 file save.json != null` can wait for the game to write
    // it.
    if (!fs::exists(target, error)) {
        return nullptr;
    }
    if (!fs::is_regular_file(target, error)) {
        throw std::runtime_error("PATH is no file: " + path);
    }
    // The answer is one line of JSON: a file beyond any the game writes is refused, not echoed.
    constexpr uint64_t kMaxFileBytes = 16u << 20;
    auto text = files::readTextCapped(target.string(), kMaxFileBytes);
    if (!text) {
        throw std::runtime_error("PATH cannot be read (or is larger than 16 MiB): " + path + " (see log)");
    }
    return *text;
}

Playtest::Answer Playtest::ray(const CommandLine& c)
{
    if (c.size() != 8 && c.size() != 9) {
        throw std::runtime_error("ray X Y Z DX DY DZ DISTANCE [MASK]");
    }
    Vector3 origin(floatNumber(c[1], "X"), floatNumber(c[2], "Y"), floatNumber(c[3], "Z"));
    Vector3 direction(floatNumber(c[4], "DX"), floatNumber(c[5], "DY"), floatNumber(c[6], "DZ"));
    // Refused here, as a ray needs a direction; other lengths are passed on as given.
    if (direction == Vector3(0.0f)) {
        throw std::runtime_error("DX DY DZ is no direction: 0 0 0");
    }
    float distance = floatNumber(c[7], "DISTANCE");
    if (distance < 0.0f) {
        throw std::runtime_error("DISTANCE is less than 0: " + c[7]);
    }
    int mask = Layers::kDefaultQuery;
    if (c.size() == 9) {
        // A 32-bit mask, written signed (-1 for every layer) or unsigned.
        double m = number(c[8], "MASK");
        // The bounds are the lowest signed and the highest unsigned 32-bit value. Going through
        // int64_t makes both spellings the same mask: -1 and 4294967295 both become 0xFFFFFFFF and
        // then -1, whereas a negative double cast straight to uint32_t is undefined.
        if (m != std::floor(m) || m < -2147483648.0 || m > 4294967295.0) {
            throw std::runtime_error("MASK is no 32-bit mask: " + c[8]);
        }
        mask = static_cast<int>(static_cast<uint32_t>(static_cast<int64_t>(m)));
    }
    RaycastHit hit;
    // Hitting nothing is an answer, null, and no error. A hit without an object has a null path.
    if (!Physics::raycast(origin, direction, hit, distance, mask)) {
        return nullptr;
    }
    Object* hitObject = hit.object();
    return Answer{{"point", {hit.point.x, hit.point.y, hit.point.z}},
                  {"normal", {hit.normal.x, hit.normal.y, hit.normal.z}},
                  {"distance", hit.distance},
                  {"path", hitObject ? Answer(hitObject->path()) : Answer()}};
}

Playtest::Answer Playtest::option(const CommandLine& c)
{
    // Three forms: alone it describes the options, with a name it applies that option without a
    // value, and with JSON after the name it passes the value on. `apply` reports failure as text,
    // and an empty string means success.
    if (c.size() == 1) {
        return Answer::parse(DebugConsole::describe().dump());
    }
    json value;
    bool withValue = c.size() > 2;
    if (withValue) {
        value = parseJson(c.rest(2), "JSON value");
    }
    std::string error = DebugConsole::apply(c[1], withValue ? &value : nullptr);
    if (!error.empty()) {
        throw std::runtime_error(error);
    }
    return nullptr;
}

// Gives out each entry once: the next call begins with what was logged after this one.
Playtest::Answer Playtest::log()
{
    Answer out = Answer::array();
    for (const LogEntry& e : logs_) {
        out.push_back({{"level", std::string(logLevelName(e.level))}, {"text", e.text}, {"context", e.context}});
    }
    logs_.clear();
    return out;
}

std::optional<Playtest::Answer> Playtest::run(const std::string& line)
{
    CommandLine c(line);
    // A blank line or one with just a comment has no answer at all, so the caller must not expect
    // one for each line.
    if (c.empty()) {
        return std::nullopt;
    }
    try {
        const std::string& cmd = c[0];
        // Stays null for the commands that only act, such as `key` or `resize`, so their answers
        // still have a value.
        Answer value;
        if (cmd == "frames") {
            if (c.size() != 2) {
                throw std::runtime_error("frames N");
            }
            value = frames(wholeNumber(c[1], "N"));
        } else if (cmd == "wait") {
            if (c.size() != 2) {
                throw std::runtime_error("wait SECONDS");
            }
            int fps = runtime_.options().fps > 0 ? runtime_.options().fps : 60;
            value = frames(framesFor(c[1], "SECONDS", fps));
        } else if (cmd == "until") {
            value = expect(c, true);
        } else if (cmd == "expect") {
            value = expect(c, false);
        } else if (cmd == "find") {
            if (c.size() != 2) {
                throw std::runtime_error("find OBJECT");
            }
            value = Answer::array();
            // No match is an empty array here, which lets a script check that something is gone;
            // the commands that need one object fail instead.
            for (Object* o : matches(c[1], false)) {
                value.push_back(o->path());
            }
        } else if (cmd == "get") {
            value = get(c);
        } else if (cmd == "set") {
            value = set(c);
        } else if (cmd == "call") {
            value = call(c);
        } else if (cmd == "log") {
            value = log();
        } else if (cmd == "stats") {
            value = stats();
        } else if (cmd == "timescale") {
            if (c.size() > 1) {
                float scale = floatNumber(c[1], "the time scale");
                if (!(scale >= 0.0f)) {
                    throw std::runtime_error("a time scale is 0 or more");
                }
                Time::setTimeScale(scale);
            }
            // Answers the scale in force, both after setting it and when asked without a number.
            value = Time::timeScale();
        } else if (cmd == "background") {
            runtime_.setBackground(true);
        } else if (cmd == "foreground") {
            runtime_.setBackground(false);
        } else if (cmd == "shot") {
            if (c.size() != 2) {
                throw std::runtime_error("shot FILE.png");
            }
            Renderer& renderer = runtime_.world().service<Renderer>();
            // With drawing on, `step` has added the lines already, and adding them again would
            // double them.
            if (!renderer.drawing()) {
                addDebugLines(); // the frame is drawn now, for the shot
            }
            if (!renderer.savePng(c[1])) {
                throw std::runtime_error("could not save " + c[1] + " (see log)");
            }
        } else if (cmd == "debug") {
            if (c.size() != 2 || (c[1] != "on" && c[1] != "off")) {
                throw std::runtime_error("debug on|off");
            }
            debugLines_ = c[1] == "on";
        } else if (cmd == "draw") {
            if (c.size() != 2 || (c[1] != "on" && c[1] != "off")) {
                throw std::runtime_error("draw on|off");
            }
            runtime_.world().service<Renderer>().setDrawing(c[1] == "on");
        } else if (cmd == "down" || cmd == "move") {
            if (c.size() != 4) {
                throw std::runtime_error(cmd + " ID X Y");
            }
            // The cast cannot overflow, since `wholeNumber` allows nothing above the largest int.
            int id = static_cast<int>(wholeNumber(c[1], "ID"));
            Input::injectTouch(id, cmd == "down" ? TouchPhase::Began : TouchPhase::Moved,
                               floatNumber(c[2], "X"), floatNumber(c[3], "Y"));
        } else if (cmd == "up") {
            if (c.size() != 2) {
                throw std::runtime_error("up ID");
            }
            int id = static_cast<int>(wholeNumber(c[1], "ID"));
            const Touch* touch = Input::touchById(id);
            // The finger lifts where it was last; an id that Input does not know is ended at 0, 0.
            Vector2 at = touch ? touch->position : Vector2(0.0f);
            Input::injectTouch(id, TouchPhase::Ended, at.x, at.y);
        } else if (cmd == "key") {
            if (c.size() != 3 || (c[2] != "down" && c[2] != "up")) {
                throw std::runtime_error("key NAME down|up");
            }
            // Checked first, so that a misspelt key fails the command.
            if (!Input::isKeyName(c[1])) {
                throw std::runtime_error("NAME is no key name (SDL's, such as Left, Return, a, F1): " + c[1]);
            }
            Input::injectKey(c[1], c[2] == "down");
        } else if (cmd == "type") {
            if (c.size() < 2) {
                throw std::runtime_error("type TEXT");
            }
            // A single word is typed without its quotes, so `type "a b"` types a b. With several
            // words the raw text is typed, with the spaces between them and any quotes as written.
            Input::injectText(c.size() == 2 ? c[1] : c.rest(1));
        } else if (cmd == "resize") {
            // A wrong number of words gives npos too and so shares the usage error. "1280x720"
            // splits into 1280 and 720.
            std::size_t x = c.size() == 2 ? c[1].find('x') : std::string::npos;
            if (x == std::string::npos) {
                throw std::runtime_error("resize WxH");
            }
            double w = number(c[1].substr(0, x), "W");
            double h = number(c[1].substr(x + 1), "H");
            // Limits both sides before the casts to int, which drop any fraction: 800.5 becomes
            // 800.
            if (w < 1 || h < 1 || w > 16384 || h > 16384) {
                throw std::runtime_error("a size is 1 to 16384 pixels a side");
            }
            runtime_.resize(static_cast<int>(w), static_cast<int>(h));
        } else if (cmd == "pref") {
            value = pref(c);
        } else if (cmd == "file") {
            value = file(c);
        } else if (cmd == "ray") {
            value = ray(c);
        } else if (cmd == "option") {
            value = option(c);
        } else if (cmd == "tap") {
            value = tap(c);
        } else if (cmd == "hold") {
            value = hold(c);
        } else if (cmd == "release") {
            value = release(c);
        } else if (cmd == "teleport") {
            value = teleport(c);
        } else {
            throw std::runtime_error("unknown command " + cmd);
        }
        return Answer{{"ok", true}, {"value", value}};
    } catch (const std::exception& e) {
        return Answer{{"ok", false}, {"error", e.what()}};
    }
}

} // namespace playtest
