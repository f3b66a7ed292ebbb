/*
 * Plays short notices one after another on a single object. `show` starts a routine on the UI
 * manager, because this object is inactive while nothing is shown. The routine takes a ticket,
 * waits until the object is hidden and its ticket leads the queue, then sets the text, fades in,
 * holds, fades out and deactivates the object. The toast may be destroyed during a wait, so the
 * routines keep references and test them after resuming.
 */
#include "ui/panels/Message.h"

#include "engine/core/Type.h"
#include "engine/ui/CanvasGroup.h"
#include "foundation/easing/TimeEquation.h"
#include "foundation/helpers/TextEx.h"
#include "ui/panels/UIManager.h"

#include <algorithm>

REGISTER_TYPE(Quel::UI::Message);

namespace Quel::UI {

namespace {

/// A waiting toast's place in the queue; it leaves the queue with the routine, however that ends.
class Ticket {
public:
    // Joins the end of the queue at once, so the order of construction is the order of showing.
    Ticket(std::deque<uint64_t>& queue, uint64_t id, engine::Ref<Message> owner)
        : queue_(queue), id_(id), owner_(std::move(owner))
    {
        queue_.push_back(id_);
    }
    ~Ticket() { leave(); }
    Ticket(const Ticket&) = delete;
    Ticket& operator=(const Ticket&) = delete;
    bool first() const { return !queue_.empty() && queue_.front() == id_; }
    void leave()
    {
        if (owner_) {
            // Erased by id and not from the front, since a stopped routine may leave from the
            // middle: 3, 4, 5 without 4 becomes 3, 5.
            std::erase(queue_, id_);
            // Makes a second call do nothing.
            owner_ = nullptr;
        }
    }

private:
    std::deque<uint64_t>& queue_;
    uint64_t id_;
    engine::Ref<Message> owner_; ///< The queue lives in the toast: none once it is destroyed.
};

} // namespace

void Message::reflect(engine::Type<Message>& type)
{
    type.property("shown", &Message::shown)
        .method("onPrepareAwake", &Message::onPrepareAwake)
        .method("show", static_cast<void (Message::*)(const std::string&)>(&Message::show));
}

engine::CanvasGroup* Message::group()
{
    auto* g = getComponent<engine::CanvasGroup>();
    return g ? g : object().addComponent<engine::CanvasGroup>();
}

bool Message::shown() const { return object().activeSelf(); }

void Message::onPrepareAwake()
{
    object().setActive(false);
    group()->setAlpha(0.0f);
}

void Message::show(const std::string& msg, float showTime)
{
    UIManager* m = UIManager::singleton();
    if (!m) {
        engine::Log::error("UIManager.singleton == null  msg=" + msg, this);
        return;
    }
    m->startRoutine(showE(msg, showTime));
}

void Message::showAndLog(const std::string& msg, const engine::Instance* context, float showTime)
{
    engine::Log::log(msg, context);
    show(msg, showTime);
}

void Message::showMsgs(std::initializer_list<std::string> msgs) { showMsgs(defaultShowTime, msgs); }

void Message::showMsgs(float showTime, std::initializer_list<std::string> msgs)
{
    std::string all;
    for (const std::string& m : msgs) {
        // Each message ends with a line break, the last one too: "a" and "b" give "a\nb\n".
        all += m + "\n";
    }
    show(all, showTime);
}

engine::Routine Message::fadeTo(float target)
{
    // Runs on the UI manager: the toast may be destroyed meanwhile.
    engine::Ref<engine::CanvasGroup> g(group());
    // Starts from the present alpha, so there is no jump: from 0.5 towards 1, a `v` of 0.5 gives
    // 0.75.
    const float from = g->alpha();
    for (float v : TimeEquation().outCubic().playRealtime(fadeTime)) {
        if (!g) {
            co_return;
        }
        g->setAlpha(from + (target - from) * v);
        co_await engine::nextFrame();
    }
}

engine::Routine Message::showE(std::string msg, float showTime)
{
    engine::Ref<Message> self(this);
    {
        // Toasts asked for while one is up wait their turn, oldest first.
        Ticket ticket(waiting_, nextTicket_++, self);
        // The reference is tested first, because the active state and the queue both belong to the
        // toast and are gone with it.
        while (self && (shown() || !ticket.first())) {
            co_await engine::nextFrame();
        }
        if (!self) {
            co_return;
        }
    }
    // The ticket has left the queue, and no wait lies between that and the activation below, so
    // the next in line finds the toast shown and goes on waiting.
    TextEx::autoSetText(this, std::string_view(msg));
    object().setActive(true);
    group()->setAlpha(0.0f);
    co_await engine::nextFrame();
    engine::Ref<engine::Object> text(object().find("text"));
    if (text) {
        // The text is off for one frame while the group's alpha is still 0, so the switch is not
        // seen.
        text->setActive(false);
    }
    co_await engine::nextFrame();
    if (text && self) {
        text->setActive(true);
    }
    if (!self) {
        co_return;
    }
    co_await fadeTo(1.0f);
    // The object stays active here, which also holds back the toasts in the queue until something
    // deactivates it.
    if (showTime <= 0.0f || !self) {
        co_return;
    }
    co_await engine::seconds(showTime);
    if (!self) {
        co_return;
    }
    co_await fadeTo(0.0f);
    if (self) {
        object().setActive(false);
    }
}

Message* Message::get(engine::Component* c)
{
    if (!c) {
        return nullptr;
    }
    if (auto* m = c->getComponent<Message>()) {
        return m;
    }
    if (engine::Object* child = c->object().find("message")) {
        if (auto* m = child->getComponent<Message>()) {
            return m;
        }
    }
    if (engine::Object* parent = c->object().parent()) {
        if (engine::Object* sibling = parent->find("message")) {
            if (auto* m = sibling->getComponent<Message>()) {
                return m;
            }
        }
    }
    return c->object().addComponent<Message>();
}

} // namespace Quel::UI
