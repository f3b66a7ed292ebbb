/*
 * Builds titled sections from two templates and keeps each section's visibility in step with its
 * toggle. addItem goes through addTitle, which finds or creates the title row and its body;
 * setList then joins the toggle to the group, restores the stored state and starts listening. From
 * there a toggle change runs onToggle, which shows or hides the body, informs the title's handle,
 * starts the items' open routines and stores the new state. A body with a TypeListAnimation fades
 * instead of switching at once.
 */
#include "ui/widgets/TypeList.h"

#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "foundation/easing/TimeEquation.h"
#include "foundation/helpers/EntityEx.h"
#include "foundation/helpers/TextEx.h"
#include "ui/panels/UIManager.h"

REGISTER_TYPE(Quel::UI::TypeList);
REGISTER_TYPE(Quel::UI::TypeList_Title);
REGISTER_TYPE(Quel::UI::TypeList_List);
REGISTER_TYPE(Quel::UI::OpenHandle);
REGISTER_TYPE(Quel::UI::TypeListAnimation);

namespace Quel::UI {

using engine::RectTransform;

// --- TypeList ---

void TypeList::reflect(engine::Type<TypeList>& type)
{
    type.field("root", &TypeList::root)
        .field("titleTemplate", &TypeList::titleTemplate)
        .field("listTemplate", &TypeList::listTemplate)
        .method("addTitle", static_cast<TypeList_Title* (TypeList::*)(const std::string&)>(&TypeList::addTitle));
}

void TypeList::awake()
{
    if (!root) {
        root = RectTransform::of(object());
    }
    if (!titleTemplate) {
        engine::Log::error("titleTemplate == null", this);
    }
    if (!listTemplate) {
        engine::Log::error("listTemplate == null", this);
    }
    // setList looks for the group on a title's parent, which is this object when root is left at
    // its default. A group already present keeps its own switch-off setting.
    if (!getComponent<engine::ToggleGroup>()) {
        object().addComponent<engine::ToggleGroup>()->allowSwitchOff = true;
    }
}

TypeList_Title* TypeList::getTitle(std::string_view title) const
{
    if (!root) {
        return nullptr;
    }
    engine::Object& r = root->object();
    for (std::size_t i = 0; i < r.childCount(); ++i) {
        engine::Object* row = r.child(i);
        auto* t = row->activeInHierarchy() ? row->getComponent<TypeList_Title>() : nullptr;
        if (t && t->title == title) {
            return t;
        }
    }
    return nullptr;
}

TypeList_Title* TypeList::addTitle(const std::string& title, TitleHandle openTitleHandle)
{
    TypeList_Title* t = getTitle(title);
    if (!t) {
        if (!root || !titleTemplate || !listTemplate) {
            return nullptr;
        }
        RectTransform* row = EntityEx::instantiate(titleTemplate.get(), &root->transform(), false);
        if (!row) {
            return nullptr;
        }
        // The name is part of the text form that serves as preference key, so it has to be final
        // before setList reads the stored state.
        row->object().setName(row->object().name() + "_" + title);
        t = row->object().addComponent<TypeList_Title>();
        t->title = title;
        TextEx::autoSetText(t, title);
        RectTransform* body = EntityEx::instantiate(listTemplate.get(), &root->transform(), false, false);
        if (!body) {
            // Without a body the title is still returned, but setList has not run: no group, no
            // stored state and no listener.
            return t;
        }
        body->object().addComponent<TypeList_List>();
        body->object().setName(body->object().name() + "_" + title);
        t->setList(body);
    }
    // This comes after setList, so a new title reports its restored state. An existing title
    // without a handle can still receive one here.
    if (openTitleHandle && !t->handle) {
        t->handle = std::move(openTitleHandle);
        t->handle(t, t->isOpen());
    }
    return t;
}

TypeList_Title* TypeList::addItem(const std::string& title, RectTransform* item, ItemHandle openItemHandle,
                                  TitleHandle openTitleHandle)
{
    TypeList_Title* t = addTitle(title, std::move(openTitleHandle));
    if (!t || !item) {
        return t;
    }
    if (RectTransform* body = t->list()) {
        item->object().setParent(&body->object(), false);
    }
    if (openItemHandle) {
        auto* h = item->object().addComponent<OpenHandle>();
        h->handle = std::move(openItemHandle);
        // The section will not open again by itself while it is open, so an item added now has its
        // routine started here.
        if (t->isOpen()) {
            t->startRoutine(h->open());
        }
    }
    return t;
}

// --- TypeList_Title ---

void TypeList_Title::reflect(engine::Type<TypeList_Title>& type)
{
    type.field("title", &TypeList_Title::title)
        .property("isOpen", &TypeList_Title::isOpen, &TypeList_Title::setIsOpen)
        .property("listVisible", &TypeList_Title::listVisible, &TypeList_Title::setListVisible)
        .property("key", &TypeList_Title::key);
}

engine::Toggle* TypeList_Title::toggle() const
{
    return getComponent<engine::Toggle>();
}

bool TypeList_Title::isOpen() const
{
    engine::Toggle* t = toggle();
    return t && t->isOn();
}

void TypeList_Title::setIsOpen(bool v)
{
    if (engine::Toggle* t = toggle()) {
        // A change made this way reaches onToggle like a click, so the body follows and the state
        // is stored.
        t->setIsOn(v);
    }
}

void TypeList_Title::setList(RectTransform* body)
{
    if (_list) {
        engine::Log::error("_list != null", this);
    }
    _list = body;
    engine::Toggle* t = toggle();
    if (!t) {
        engine::Log::error("toggle == null", this);
        return;
    }
    // No notification here: on a repeated call the listener is already attached, and onToggle
    // would write 0 over the stored state before it is read below.
    t->setIsOnWithoutNotify(false);
    engine::Object* parent = object().parent();
    t->setGroup(parent ? parent->getComponent<engine::ToggleGroup>() : nullptr);
    // A title with nothing stored reads 0 and starts closed.
    t->setIsOnWithoutNotify(engine::Preferences::getInt(key(), 0) == 1);
    // Turning this one on may have turned another title of the group off without a word: every
    // body of the group shows exactly while its own toggle is on.
    if (parent) {
        for (std::size_t i = 0; i < parent->childCount(); ++i) {
            auto* other = parent->child(i)->getComponent<TypeList_Title>();
            if (other && other->list()) {
                other->list()->object().setActive(other->isOpen());
            }
        }
    }
    if (body) {
        body->object().setActive(t->isOn());
    }
    // A repeated call with the same toggle keeps the existing listener; a second one would run
    // onToggle twice for each change.
    if (listened_.get() != t) {
        if (listened_) {
            listened_->onValueChanged.removeListener(listener_);
        }
        listened_ = t;
        listener_ = t->onValueChanged.addListener([this](bool on) { onToggle(on); });
    }
}

void TypeList_Title::onDestroy()
{
    if (listened_) {
        listened_->onValueChanged.removeListener(listener_);
    }
}

void TypeList_Title::onToggle(bool on)
{
    setListVisible(on);
    engine::Preferences::setInt(key(), on ? 1 : 0);
}

bool TypeList_Title::listVisible() const
{
    return _list && _list->object().activeSelf();
}

void TypeList_Title::setListVisible(bool v)
{
    if (_list) {
        // An animated body must not be deactivated directly, because its fade-out switches it off
        // only at the end.
        if (auto* visible = _list->object().getComponent<TypeListAnimation>()) {
            visible->setVisible(v);
        } else {
            _list->object().setActive(v);
        }
    }
    if (handle) {
        handle(this, v);
    }
    // The item routines run on this title, so they are started only while it is active in the
    // scene.
    if (v && object().activeInHierarchy()) {
        startRoutine(open());
    }
}

engine::Routine TypeList_Title::open()
{
    Ref<RectTransform> body = _list;
    // Body and child count are read again on each pass, because an awaited item routine may
    // destroy the body or change its children.
    for (std::size_t i = 0; body && i < body->object().childCount(); ++i) {
        Ref<OpenHandle> item = body->object().child(i)->getComponent<OpenHandle>();
        if (item) {
            co_await item->open();
        }
    }
}

// --- TypeList_List, OpenHandle ---

void TypeList_List::reflect(engine::Type<TypeList_List>&) {}

void OpenHandle::reflect(engine::Type<OpenHandle>& type)
{
    type.method("open", &OpenHandle::open);
}

engine::Routine OpenHandle::open()
{
    if (handle) {
        co_await handle(&transform());
    }
}

// --- TypeListAnimation ---

void TypeListAnimation::reflect(engine::Type<TypeListAnimation>& type)
{
    type.field("fadeTime", &TypeListAnimation::fadeTime)
        .field("moveEnable", &TypeListAnimation::moveEnable)
        .property("visible", &TypeListAnimation::visible, &TypeListAnimation::setVisible)
        .method("fadin", &TypeListAnimation::fadin)
        .method("fadout", &TypeListAnimation::fadout)
        .method("test", &TypeListAnimation::test);
}

bool TypeListAnimation::visible() const
{
    // This stays true during a fade-out, since fadoutE deactivates the body only after its last
    // step.
    return object().activeSelf();
}

void TypeListAnimation::setVisible(bool v)
{
    if (auto* element = getComponent<engine::LayoutElement>()) {
        element->setIgnoreLayout(!v);
    }
    if (v) {
        fadin();
    } else {
        fadout();
    }
}

void TypeListAnimation::stopFade()
{
    // A routine has to be stopped on the script that started it, which may be the UI manager or
    // this component, and which may be gone by now.
    if (host_ && routine) {
        host_->stopRoutine(routine);
    }
    routine = {};
}

void TypeListAnimation::run(engine::Routine r)
{
    // The fade runs on the UI root, which stays active while the body is switched off.
    UIManager* m = UIManager::singleton();
    host_ = m ? static_cast<engine::Script*>(m) : static_cast<engine::Script*>(this);
    routine = host_->startRoutine(std::move(r));
}

void TypeListAnimation::fadin()
{
    stopFade();
    // Activation comes before run because, without a UI manager, this component itself hosts the
    // routine.
    object().setActive(true);
    run(fadinE());
}

void TypeListAnimation::fadout()
{
    stopFade();
    // With no UI manager and an inactive body there is no active host for a fade, so the body is
    // switched off at once.
    if (!object().activeInHierarchy() && !UIManager::singleton()) {
        object().setActive(false);
        return;
    }
    run(fadoutE());
}

// Both fades hold the body by reference: one whose body is destroyed stops at its next frame.
engine::Routine TypeListAnimation::fadinE()
{
    Ref<TypeListAnimation> self(this);
    self->object().setActive(true);
    for (float v : TimeEquation().inCubic().playRealtime(self->fadeTime)) {
        if (!self) {
            co_return;
        }
        if (auto* group = self->getComponent<engine::CanvasGroup>()) {
            group->setAlpha(v);
        }
        co_await engine::nextFrame();
    }
    if (self) {
        // The finished fade clears its handle, so a later stopFade has nothing to stop.
        self->routine = {};
    }
}

engine::Routine TypeListAnimation::fadoutE()
{
    Ref<TypeListAnimation> self(this);
    // With the default fadeTime of 0.5 the fade-out gets 0.25 seconds.
    for (float v : TimeEquation().linear().playInverseRealtime(self->fadeTime * 0.5f)) {
        if (!self) {
            co_return;
        }
        // The canvas group is optional: without one the body keeps its look for the length of the
        // fade and then disappears.
        if (auto* group = self->getComponent<engine::CanvasGroup>()) {
            group->setAlpha(v);
        }
        co_await engine::nextFrame();
    }
    if (self) {
        self->object().setActive(false);
        self->routine = {};
    }
}

} // namespace Quel::UI
