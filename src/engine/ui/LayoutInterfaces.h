#pragma once

// What the layout rebuild asks of components. Engine components and scripts alike may implement
// these; the rebuild finds them on a rectangle's object and skips disabled ones.

namespace engine {

/// A component that has sizes to offer its parent's layout group. Sizes are canvas units; a
/// negative value means "no opinion", so another element on the object decides.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    /// Called children first, before the sizes are read: compute the horizontal sizes.
    virtual void calculateLayoutInputHorizontal() = 0;
    /// The same for the vertical sizes, after every horizontal placement is done.
    virtual void calculateLayoutInputVertical() = 0;
    virtual float minWidth() const = 0;
    virtual float preferredWidth() const = 0;
    /// Share of the surplus width, relative to the siblings' (0: none).
    virtual float flexibleWidth() const = 0;
    virtual float minHeight() const = 0;
    virtual float preferredHeight() const = 0;
    virtual float flexibleHeight() const = 0;
    /// Of several elements on one object, the highest priority with an opinion wins.
    virtual int layoutPriority() const = 0;
};

/// The layout element of a picture (`Image`, `RawImage`): its preferred size is the picture's, it
/// asks for no minimum, takes no surplus, needs no pass of its own, and speaks at priority 0.
class PictureLayoutElement : public ILayoutElement {
public:
    void calculateLayoutInputHorizontal() override {}
    void calculateLayoutInputVertical() override {}
    float minWidth() const override { return 0.0f; }
    float flexibleWidth() const override { return -1.0f; }
    float minHeight() const override { return 0.0f; }
    float flexibleHeight() const override { return -1.0f; }
    int layoutPriority() const override { return 0; }
};

/// A component that places rectangles: called parents first, horizontal then vertical.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void setLayoutHorizontal() = 0;
    virtual void setLayoutVertical() = 0;
};

/// A controller that places its object's children.
class ILayoutGroup : public ILayoutController {};

/// A controller that sizes its own rectangle; runs before the groups on the same object.
class ILayoutSelfController : public ILayoutController {};

/// A component that can take its object out of its parent's layout.
class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool ignoreLayout() const = 0;
};

} // namespace engine
