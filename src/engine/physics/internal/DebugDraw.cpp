// The tuning views' lines: collider outlines, joints and the last step's contacts.

#include "engine/core/Object.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/Simulation.h"

#include <LinearMath/btIDebugDraw.h>

namespace engine::physics {
namespace {

/// Metres of each contact's normal line.
constexpr float kNormalLength = 0.2f;

// Catches the lines Bullet draws for a shape and appends them to the caller's list, which must
// outlive the collector.
class LineCollector : public btIDebugDraw {
public:
    explicit LineCollector(std::vector<DebugLine>& out) : out_(out) {}

    // Used in place of the colour Bullet passes, so it has to be set before each object is drawn.
    Color color = Color::white;

    void drawLine(const btVector3& from, const btVector3& to, const btVector3&) override
    {
        out_.push_back(DebugLine{fromBt(from), fromBt(to), color, 0.0f});
    }
    // Contacts are drawn from the simulation's own samples instead, so Bullet's are dropped.
    void drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) override {}
    void reportErrorWarning(const char*) override {}
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int mode) override { mode_ = mode; }
    int getDebugMode() const override { return mode_; }

private:
    std::vector<DebugLine>& out_;
    int mode_ = DBG_DrawWireframe;
};

Color colorOf(const Entry& e)
{
    switch (e.kind) {
    case Entry::Kind::Trigger:
        return Color::magenta;
    case Entry::Kind::Static:
        return Color::green;
    case Entry::Kind::Body:
        // Read from the component's setting, not from Bullet's flags.
        return e.body->body->isKinematic() ? Color::blue : Color::yellow;
    }
    return Color::white;
}

} // namespace

// Appends to `out` without clearing it; `what` is a set of flags, and each chosen group is added
// in turn.
void Simulation::debugLines(std::vector<DebugLine>& out, unsigned what) const
{
    LineCollector lines(out);
    // The collector lives on this stack frame, so the former drawer must be put back before
    // returning, or the world would keep a dangling pointer.
    btIDebugDraw* before = world_->getDebugDrawer();
    world_->setDebugDrawer(&lines);
    if (what & kDrawColliders) {
        for (const auto& e : entries_) {
            // An entry holding the shared empty shape has no outline to draw.
            if (e->object->getCollisionShape() == &emptyShape_) {
                continue;
            }
            lines.color = colorOf(*e);
            world_->debugDrawObject(e->object->getWorldTransform(), e->object->getCollisionShape(),
                                    btVector3(1, 1, 1));
        }
    }
    world_->setDebugDrawer(before);
    if (what & kDrawJoints) {
        for (const auto& j : joints_) {
            if (!j->constraint) {
                continue;
            }
            // A frame offset is relative to its body, so the body's world transform times the
            // offset gives the anchor in the world. The line joins the two anchors: it has no
            // length where they coincide, and anchors 0.05 m apart give a 0.05 m line.
            btTransform a =
                j->constraint->getRigidBodyA().getWorldTransform() * j->constraint->getFrameOffsetA();
            btTransform b =
                j->constraint->getRigidBodyB().getWorldTransform() * j->constraint->getFrameOffsetB();
            out.push_back(DebugLine{fromBt(b.getOrigin()), fromBt(a.getOrigin()), Color::red, 0.0f});
        }
    }
    if (what & kDrawContacts) {
        // dispatchContacts swaps the finished step's pairs into previous_, so that is where the
        // last contacts are. Each pair owns a run of contacts_: firstContact 4 with contactCount 3
        // means samples 4, 5 and 6. The two must therefore stem from the same step.
        for (const PairState& p : previous_.pairs()) {
            for (uint32_t i = 0; i < p.contactCount; ++i) {
                const ContactSample& s = contacts_[p.firstContact + i];
                // The stored normal points towards the pair's collider `a`, the one with the lower
                // serial.
                out.push_back(DebugLine{fromBt(s.point), fromBt(s.point + s.normal * kNormalLength),
                                        Color::cyan, 0.0f});
            }
        }
    }
}

} // namespace engine::physics
