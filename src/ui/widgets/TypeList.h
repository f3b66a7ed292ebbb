#pragma once

#include "engine/core/Script.h"
#include "ui/panels/UIInterfaces.h"
#include "ui/widgets/ILayoutSlide.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {
class RectTransform;
class Toggle;
class Transform;
} // namespace engine

namespace Quel::UI {

class TypeList_Title;

/// A categorised, collapsible list built at run time: each title row is a toggle that opens its
/// section, the titles of one list share a toggle group (at most one section open, or none), and
/// each title's open state is kept in the preferences under the title's text form
/// ("Row(Clone)_Weapons (Quel.UI.TypeList_Title)": 1 open, 0 closed).
class TypeList : public engine::Script {
public:
    using TitleHandle = std::function<void(TypeList_Title*, bool)>;
    using ItemHandle = std::function<engine::Routine(engine::Transform*)>;

    Ref<engine::RectTransform> root; ///< Where rows and bodies are made; default the own rectangle.
    Ref<engine::RectTransform> titleTemplate; ///< A toggle with a text.
    Ref<engine::RectTransform> listTemplate;  ///< A section body.

    /// The first active title under `root` with this text.
    TypeList_Title* getTitle(std::string_view title) const;
    /// The section of that text, made when there is none; `openTitleHandle` is kept (and told the
    /// open state at once) only by a title that has no handle yet.
    TypeList_Title* addTitle(const std::string& title, TitleHandle openTitleHandle);
    /// The same without a handle; registered, so scene data and the runner can make sections.
    TypeList_Title* addTitle(const std::string& title) { return addTitle(title, TitleHandle{}); }
    /// Moves `item` into the section (local layout kept); `openItemHandle` runs each time the
    /// section opens, and at once when it is open already.
    TypeList_Title* addItem(const std::string& title, engine::RectTransform* item, ItemHandle openItemHandle = {},
                            TitleHandle openTitleHandle = {});

    static void reflect(engine::Type<TypeList>& type);

protected:
    void awake() override;
};

/// A title row: its toggle opens and closes the section body `list`.
class TypeList_Title : public engine::Script {
public:
    std::string title;
    TypeList::TitleHandle handle; ///< Told the open state when first attached and on every change.

    bool isOpen() const;
    void setIsOpen(bool v);
    engine::RectTransform* list() const { return _list.get(); }
    /// Attaches the body: the toggle joins its parent's group and takes the stored state.
    void setList(engine::RectTransform* body);
    bool listVisible() const;
    void setListVisible(bool v);
    /// Runs the open routine of each item of the section in child order, one after another.
    engine::Routine open();
    /// The preference key: this component's text form.
    std::string key() const { return textForm(); }

    static void reflect(engine::Type<TypeList_Title>& type);

protected:
    void onDestroy() override;

private:
    engine::Toggle* toggle() const;
    void onToggle(bool on);

    Ref<engine::RectTransform> _list;
    Ref<engine::Toggle> listened_;
    int listener_ = -1;
};

/// Marks a section body.
class TypeList_List : public engine::Script {
public:
    static void reflect(engine::Type<TypeList_List>& type);
};

/// An item's open routine.
class OpenHandle : public engine::Script {
public:
    TypeList::ItemHandle handle;

    engine::Routine open();

    static void reflect(engine::Type<OpenHandle>& type);
};

/// Fades a section body in and out (on the UI root, unscaled time) and takes it out of the layout
/// while hidden, so the sections below close up at once and make room when it shows. The body also
/// carries a layout element and a canvas group.
class TypeListAnimation : public engine::Script, public IVisible, public ILayoutSlide {
public:
    float fadeTime = 0.5f;  ///< Seconds of the fade-in; the fade-out takes half.
    bool moveEnable = true; ///< Whether animated layout groups may slide this body.
    engine::RoutineHandle routine; ///< The running fade, hosted on the UI root.

    bool visible() const override;
    void setVisible(bool v) override;
    bool slideEnabled() const override { return moveEnable; }
    void fadin();
    void fadout();
    engine::Routine fadinE();
    engine::Routine fadoutE();
    void test() { fadin(); }

    static void reflect(engine::Type<TypeListAnimation>& type);

private:
    void run(engine::Routine r);
    void stopFade();

    Ref<engine::Script> host_; ///< Where `routine` runs.
};

} // namespace Quel::UI
