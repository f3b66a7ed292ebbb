#pragma once

#include "QuelFixture.h"

#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "foundation/core/SingletonRoot.h"
#include "ui/panels/UIManager.h"
#include "ui/panels/UIPanel.h"
#include "ui/panels/UIPanelFader.h"

#include <functional>
#include <string>

// A UI root as the boot scene has it (overlay canvas, manager, alpha fader, singleton root) on a
// 1280 x 720 screen, an event system, and fingers injected through the pointer events. Frames last
// 1/64 s, so a 0.5 s fade is exactly 32 frames.
class UIFixture : public QuelFixture {
protected:
    UIFixture()
    {
        engine::Screen::setSize(1280, 720);
        engine::Object::create("EventSystem")->addComponent<engine::EventSystem>();
    }

    /// Builds the root inactive, lets `fill` add children, then activates it all in one batch.
    void makeRoot(const std::function<void(engine::Object&)>& fill = {}, bool withFader = true)
    {
        root = engine::Object::create("UI");
        root->setActive(false);
        root->addComponent<engine::RectTransform>();
        root->addComponent<engine::Canvas>();
        manager = root->addComponent<Quel::UI::UIManager>();
        root->addComponent<Quel::SingletonRoot>();
        if (withFader) {
            root->addComponent<Quel::UI::UIPanelFader>();
        }
        if (fill) {
            fill(*root);
        }
        root->setActive(true);
        step();
    }

    /// A child rectangle centred in its parent.
    static engine::Object* rect(engine::Object* parent, const std::string& name, engine::Vector2 size,
                                engine::Vector2 position = engine::Vector2(0.0f))
    {
        engine::Object* o = engine::Object::create(name, parent);
        auto* rt = o->addComponent<engine::RectTransform>();
        rt->setSizeDelta(size);
        rt->setAnchoredPosition(position);
        return o;
    }

    static engine::Object* image(engine::Object* parent, const std::string& name, engine::Vector2 size,
                                 engine::Vector2 position = engine::Vector2(0.0f))
    {
        engine::Object* o = rect(parent, name, size, position);
        o->addComponent<engine::Image>();
        return o;
    }

    /// A full-screen panel with a canvas group and one view.
    static Quel::UI::UIPanel* panel(engine::Object* parent, const std::string& name, int channel = 0,
                                    Quel::UI::UIPanel::VisibleStateInAwake state = Quel::UI::UIPanel::VisibleStateInAwake::Hide)
    {
        engine::Object* o = rect(parent, name, engine::Vector2(1280.0f, 720.0f));
        // Set up inactive, so its creation step sees the settings.
        o->setActive(false);
        auto* p = o->addComponent<Quel::UI::UIPanel>();
        p->channel = channel;
        p->visibleStateInAwake = state;
        p->autoDestroy = false;
        o->addComponent<engine::CanvasGroup>();
        image(o, "view", engine::Vector2(1280.0f, 720.0f));
        o->setActive(true);
        return p;
    }

    static void down(int id, engine::Vector2 at) { engine::PointerInput::inject(id, engine::PointerPhase::Down, at); }
    static void move(int id, engine::Vector2 at) { engine::PointerInput::inject(id, engine::PointerPhase::Move, at); }
    static void up(int id, engine::Vector2 at) { engine::PointerInput::inject(id, engine::PointerPhase::Up, at); }
    /// A press and a release at one point, delivered in the next frame.
    void click(engine::Vector2 at, int id = 7)
    {
        down(id, at);
        up(id, at);
        step();
    }

    bool inputOn() const { return manager->inputEnabled(); }

    engine::Object* root = nullptr;
    Quel::UI::UIManager* manager = nullptr;
};
