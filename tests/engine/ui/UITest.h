#pragma once

#include "../core/Spy.h"

#include "engine/core/Geometry.h"
#include "engine/core/Object.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

#include <gtest/gtest.h>

#include <string>

// A world with a 1280 x 720 screen and helpers to build UI trees.
class UITest : public ::testing::Test {
protected:
    void SetUp() override { engine::Screen::setSize(1280, 720); }

    /// A root overlay canvas covering the screen.
    engine::Object* makeCanvas(const std::string& name = "canvas")
    {
        engine::Object* o = engine::Object::create(name);
        o->addComponent<engine::RectTransform>();
        o->addComponent<engine::Canvas>();
        return o;
    }

    /// A child with a rectangle of this size at this anchored position (anchors and pivot centred).
    engine::Object* makeRect(engine::Object* parent, const std::string& name, engine::Vector2 size,
                             engine::Vector2 position = engine::Vector2(0.0f))
    {
        engine::Object* o = engine::Object::create(name, parent);
        auto* rt = o->addComponent<engine::RectTransform>();
        rt->setSizeDelta(size);
        rt->setAnchoredPosition(position);
        return o;
    }

    static engine::RectTransform& rt(engine::Object* o) { return *engine::RectTransform::of(*o); }

    /// The rectangle in its parent's space.
    static engine::Rect inParent(engine::Object* o)
    {
        engine::Rect r = rt(o).rect();
        engine::Vector3 p = o->transform().localPosition();
        return engine::Rect{r.x + p.x, r.y + p.y, r.width, r.height};
    }

    /// The layout phase, as a frame would run it.
    void layout() { engine::UISystem::of().updateLayout(); }

    TestWorld w;
};
