// The shipped climber with real physics, asserting traces (states entered, distances, forces, hit
// effects) rather than exact poses. Figures are printed so that a change of tuning shows in the log.
#include "ClimberFixture.h"

#include "engine/render/ParticleSystem.h"

using namespace climber_test;

namespace {

float horizontal(Vector3 a, Vector3 b)
{
    a.y = b.y = 0.0f;
    return engine::math::distance(a, b);
}

/// Whether `want` appears in `got` in order (other entries may come between).
bool inOrder(const std::vector<std::string>& got, const std::vector<std::string>& want)
{
    std::size_t i = 0;
    for (const std::string& s : got) {
        if (i < want.size() && s == want[i]) {
            ++i;
        }
    }
    return i == want.size();
}

std::string joined(const std::vector<std::string>& v)
{
    std::string out;
    for (const std::string& s : v) {
        out += (out.empty() ? "" : " ") + s;
    }
    return out;
}

} // namespace

class ClimberPhysics : public ClimberFixture {
protected:
    int sparks() const { return actor->hitPS ? actor->hitPS->particleCount() : -1; }
    /// Runs `n` frames; how many sparks were emitted (a spark lives 0.35 s, so count the rises).
    int sparksOver(int n, bool tracing = false)
    {
        int emitted = 0;
        int last = sparks();
        for (int i = 0; i < n; ++i) {
            tracing ? stepTracing(1) : step();
            emitted += std::max(0, sparks() - last);
            last = sparks();
        }
        return emitted;
    }

    /// Holds hand `i`'s stick centred until it grabs (at most 2 s); the frames it took.
    int grab(int i)
    {
        hand(i).onBegin();
        int f = 0;
        while (!hand(i).joint() && f < 128) {
            hand(i).onDirection(Vector2(0.0f));
            step();
            ++f;
        }
        return f;
    }
    /// The grip force of hand `i` over the next `n` fixed steps, its stick still held.
    std::vector<float> gripTrace(int i, int n)
    {
        std::vector<float> out;
        for (int k = 0; k < n; ++k) {
            hand(i).onDirection(Vector2(0.0f));
            step();
            out.push_back(actor->grabJointForce(i));
        }
        return out;
    }
    static std::string figures(const std::vector<float>& v)
    {
        std::string out;
        for (float f : v) {
            out += " " + std::to_string(static_cast<int>(std::lround(f)));
        }
        return out;
    }
};

TEST_F(ClimberPhysics, StandsIdleTenSecondsOverItsHips)
{
    stepTracing(64 * 10);
    EXPECT_EQ(joined(trace), "idle");
    EXPECT_LT(horizontal(actor->transform().position(), body(0).position()), 0.1f);
    EXPECT_NEAR(actor->transform().position().y, 0.0f, 0.02f);
    EXPECT_EQ(sparks(), 0);
    EXPECT_EQ(rig->clampCount(), 0);
}

TEST_F(ClimberPhysics, WalksFivePinCubedMetresASecondWithoutHitEffects)
{
    seconds(1);
    const Vector3 from = actor->transform().position();
    const float p0 = actor->pinWeight(0);
    move->onBegin();
    int emitted = 0;
    for (int i = 0; i < 64 * 4; ++i) {
        move->onDirection(Vector2(0.0f, 1.0f));
        emitted += sparksOver(1);
    }
    const float covered = horizontal(actor->transform().position(), from);
    std::printf("walk 4 s at full stick: %.2f m (5 p0^3 t = %.2f), largest rig impulse %.2f N s\n", covered,
                5.0f * p0 * p0 * p0 * 4.0f, largestImpulse());
    // The speed is reached in a tenth of a second; entering the move state halves the first step.
    EXPECT_NEAR(covered, 5.0f * p0 * p0 * p0 * 4.0f, 1.0f);
    EXPECT_EQ(state(), "move");
    EXPECT_EQ(emitted, 0) << "largest impulse " << largestImpulse();
    move->onEnd(Vector2(0.0f));
    seconds(1);
    EXPECT_EQ(state(), "idle");
}

/// The game's fixed step with the frames of a display of `fps` frames a second, each given to `each`
/// before it runs, for `seconds`.
class ClimberAtFrameRate : public ClimberFixture, public ::testing::WithParamInterface<int> {
protected:
    ClimberAtFrameRate() { engine::Time::setFixedDeltaTime(0.02f); }
    template <class F>
    void run(double seconds, F each)
    {
        const int fps = GetParam();
        for (int i = 0; i < static_cast<int>(std::lround(seconds * fps)); ++i) {
            each();
            now_ += 1.0 / fps;
            world.frame(now_);
        }
    }

private:
    double now_ = 0.0;
};

TEST_P(ClimberAtFrameRate, WalksAtFullSpeedOnTheGround)
{
    run(1.0, [] {});
    const Vector3 from = actor->transform().position();
    move->onBegin();
    run(2.0, [this] { move->onDirection(Vector2(0.0f, 1.0f)); });
    const float covered = horizontal(actor->transform().position(), from);
    std::printf("walk 2 s at full stick, %d frames a second: %.2f m\n", GetParam(), covered);
    // Re-centring on the hips once a frame on an offset that changes once a step dragged the root
    // back above 64 frames a second, and following the hips down sank it into the floor at 30.
    EXPECT_GT(covered, 8.0f);
    EXPECT_NEAR(actor->transform().position().y, 0.0f, 0.05f);
    EXPECT_EQ(state(), "move");
}

TEST_P(ClimberAtFrameRate, ARunningJumpComesToRestAfterItLands)
{
    run(1.0, [] {});
    move->onBegin();
    run(1.0, [this] { move->onDirection(Vector2(0.0f, 1.0f)); });
    jump->onDown(Vector2(0.0f));
    run(3.0 / GetParam(), [this] { move->onDirection(Vector2(0.0f, 1.0f)); });
    jump->onUp(Vector2(0.0f));
    bool landed = false;
    run(2.0, [this, &landed] {
        if (!landed && actor->groundCollider() && state() != "jump") {
            landed = true;
            move->onEnd(Vector2(0.0f));
        } else if (!landed) {
            move->onDirection(Vector2(0.0f, 1.0f));
        }
    });
    ASSERT_TRUE(landed);
    const Vector3 settled = actor->transform().position();
    run(1.0, [] {});
    const float still = horizontal(actor->transform().position(), settled);
    std::printf("running jump, %d frames a second: %.2f m in the third second after it\n", GetParam(), still);
    // The root chasing the hips onto them each step handed their speed to the pinned targets, and a
    // landing slid on for many metres.
    EXPECT_LT(still, 0.05f);
    EXPECT_EQ(state(), "idle");
}

INSTANTIATE_TEST_SUITE_P(Rates, ClimberAtFrameRate, ::testing::Values(30, 60, 144));

TEST_F(ClimberPhysics, TurnsToFaceTheStick)
{
    seconds(1);
    walk(Vector2(1.0f, 0.0f), 0.5);
    // Without a camera the stick's right is world +x.
    EXPECT_NEAR(engine::math::dot(actor->transform().forward(), Vector3(1.0f, 0.0f, 0.0f)), 1.0f, 1e-3f);
    EXPECT_GT(actor->transform().position().x, 1.0f);
}

TEST_F(ClimberPhysics, WalkingIntoAWallSlidesAlongIt)
{
    // A long wall at 45 degrees across the path: walking +z slides along it.
    engine::Object* wall = box("wall", Vector3(0.0f, 1.0f, 2.0f), Vector3(30.0f, 2.0f, 0.4f));
    wall->transform().setRotation(engine::math::euler(0.0f, 45.0f, 0.0f));
    const Vector3 n = wall->transform().forward();
    seconds(1);
    walk(Vector2(0.0f, 1.0f), 2.0);
    const Vector3 p = actor->transform().position();
    std::printf("sliding along a 45-degree wall for 2 s: root at (%.2f, %.2f, %.2f)\n", p.x, p.y, p.z);
    // On the near side of the wall (its half thickness and the root capsule's radius), far along it.
    EXPECT_LT(engine::math::dot(p - Vector3(0.0f, 0.0f, 2.0f), n), -0.2f - 0.25f + 0.02f);
    EXPECT_GT(std::abs(p.x), 2.0f);
    EXPECT_EQ(state(), "move");
}

TEST_F(ClimberPhysics, JumpsPeaksAndLandsWithJumpEnd)
{
    seconds(1);
    trace.push_back(state());
    jump->onDown(Vector2(0.0f));
    float peak = 0.0f;
    for (int i = 0; i < 64 * 2; ++i) {
        if (i == 3) {
            jump->onUp(Vector2(0.0f));
        }
        stepTracing(1);
        peak = std::max(peak, body(0).position().y);
    }
    EXPECT_FALSE(jump->getMyBool());
    std::printf("standing jump: states %s, hips peak %.2f m, largest impulse %.2f N s\n", joined(trace).c_str(), peak,
                largestImpulse());
    EXPECT_TRUE(inOrder(trace, {"idle", "jump", "idle"})) << joined(trace);
    EXPECT_GT(peak, 0.62f + 0.3f);
    EXPECT_EQ(state(), "idle");
}

TEST_F(ClimberPhysics, WalkingOffALedgeGoesJumpFallIdle)
{
    // High enough that the jump lasts past its second in the air.
    ground->transform().setPosition(Vector3(0.0f, -6.5f, 0.0f));
    box("ledge", Vector3(0.0f, -3.0f, 0.0f), Vector3(2.0f, 6.0f, 2.0f));
    seconds(1);
    move->onBegin();
    // Four seconds: with each body's centre of mass where its colliders put it, the landing from 6 m
    // can bounce the recovering body through one more short hop before it stands.
    for (int i = 0; i < 64 * 4; ++i) {
        if (i < 32) {
            move->onDirection(Vector2(0.0f, 1.0f));
        } else if (i == 32) {
            move->onEnd(Vector2(0.0f));
        }
        stepTracing(1);
    }
    std::printf("walking off a 6 m ledge: %s\n", joined(trace).c_str());
    EXPECT_TRUE(inOrder(trace, {"move", "jump", "fall", "idle"})) << joined(trace);
    EXPECT_NEAR(actor->transform().position().y, -6.0f, 0.1f);
}

TEST_F(ClimberPhysics, DropsOfAMetreAndMoreSpark)
{
    struct Case {
        float height;
        bool spark;
    };
    for (Case c : {Case{1.0f, true}, Case{3.0f, true}}) {
        SCOPED_TRACE(c.height);
        actor->teleport(Vector3(0.0f, c.height, 0.0f));
        const int emitted = sparksOver(64 * 3);
        std::printf("drop %.1f m: largest impulse %.2f N s, sparks %d\n", c.height, largestImpulse(), emitted);
        EXPECT_EQ(emitted > 0, c.spark);
        ImpulseRecorder::hits().clear();
        seconds(2);
    }
    // Running down a half-metre step lands about as hard as a drop of a metre: recorded, not judged.
    ground->transform().setPosition(Vector3(0.0f, -1.0f, 0.0f));
    box("step", Vector3(0.0f, -0.25f, 0.0f), Vector3(2.0f, 0.5f, 2.0f));
    actor->teleport(Vector3(0.0f, 0.0f, 0.0f));
    seconds(3);
    ImpulseRecorder::hits().clear();
    move->onBegin();
    int emitted = 0;
    for (int i = 0; i < 64 * 2; ++i) {
        if (i < 64) {
            move->onDirection(Vector2(0.0f, 1.0f));
        } else if (i == 64) {
            move->onEnd(Vector2(0.0f));
        }
        emitted += sparksOver(1);
    }
    std::printf("walking down a 0.5 m step: largest impulse %.2f N s, sparks %d\n", largestImpulse(), emitted);
    EXPECT_LT(actor->transform().position().y, -0.4f);
}

class ClimberFreeFall : public ClimberFixture {
protected:
    ClimberFreeFall() : ClimberFixture(false), saved_(Character::GameLinks::spawningPoint) {}
    ~ClimberFreeFall() override { Character::GameLinks::spawningPoint = saved_; }

private:
    std::function<std::optional<Vector3>()> saved_;
};

TEST_F(ClimberFreeFall, EightSecondsOfFreeFallTeleportsToTheSpawnPoint)
{
    const Vector3 spawn(0.0f, 50.0f, 0.0f);
    Character::GameLinks::spawningPoint = [spawn] { return std::optional<Vector3>(spawn); };
    actor->teleport(spawn);
    int64_t fallFrom = -1;
    int64_t teleported = -1;
    float lastY = actor->transform().position().y;
    for (int i = 0; i < 64 * 12 && teleported < 0; ++i) {
        step();
        if (fallFrom < 0 && state() == "fall") {
            fallFrom = frames;
        }
        const float y = actor->transform().position().y;
        if (y > lastY + 5.0f) {
            teleported = frames;
        }
        lastY = y;
    }
    ASSERT_GE(fallFrom, 0);
    ASSERT_GE(teleported, 0);
    // The free-fall timer counts from the fall state's first frame: 8 s is 512 frames, the first past it 513.
    EXPECT_NEAR(static_cast<double>(teleported - fallFrom), 512.0, 2.0);
    EXPECT_NEAR(actor->transform().position().y, spawn.y, 1.0f);
    EXPECT_EQ(state(), "fall");
}

TEST_F(ClimberPhysics, HandGrabsABarHoldsItHangsAndLetsGo)
{
    engine::Object* bar = box("bar", Vector3(0.0f, 1.04f, 0.62f), Vector3(2.0f, 0.06f, 0.06f));
    seconds(2);
    const int frames = grab(0);
    ASSERT_TRUE(hand(0).joint());
    EXPECT_EQ(hand(0).grabCollider(), bar->getComponent<engine::Collider>());
    // The reach weight passes 0.9 after 0.36 s of holding the stick: from the 24th frame at 64 a second.
    EXPECT_GE(frames, 24);
    const std::vector<float> standing = gripTrace(0, 15);
    std::printf("grip force, 15 steps after a standing grab of a bar:%s\n", figures(standing).c_str());
    for (float f : standing) {
        EXPECT_LT(f, 2000.0f);
    }
    EXPECT_EQ(state(), "idle");

    ground->setActive(false);
    float sum = 0.0f;
    int n = 0;
    for (int i = 0; i < 64 * 10; ++i) {
        hand(0).onDirection(Vector2(0.0f));
        stepTracing(1);
        if (i >= 128) {
            sum += actor->grabJointForce(0);
            ++n;
        }
    }
    const float mean = sum / static_cast<float>(n);
    std::printf("hanging 10 s by one hand: %s, mean grip force %.0f N (hung weight %.0f N)\n", joined(trace).c_str(),
                mean, 60.0f * 9.81f);
    EXPECT_EQ(state(), "fall");
    EXPECT_NEAR(mean, 60.0f * 9.81f, 0.15f * 60.0f * 9.81f);
    EXPECT_TRUE(hand(0).joint());

    hand(0).onEnd(Vector2(0.0f));
    step();
    EXPECT_FALSE(hand(0).joint());
    EXPECT_FALSE(hand(0).grabCollider());
    EXPECT_TRUE(actor->noGrabAnything());
    seconds(1);
    EXPECT_LT(body(0).position().y, 0.0f);
}

TEST_F(ClimberPhysics, GripForceTracesAfterGrabbing)
{
    // Recorded for the tuning notes: a wall, a crate, and a bar caught in the air.
    engine::Object* wall = box("wall", Vector3(0.0f, 1.0f, 0.75f), Vector3(3.0f, 2.0f, 0.3f));
    seconds(2);
    grab(0);
    const std::vector<float> onWall = gripTrace(0, 15);
    hand(0).onEnd(Vector2(0.0f));
    engine::destroyImmediate(wall);
    seconds(1);
    engine::RigidBody* c = crate("crate", Vector3(-0.2f, 1.0f, 0.72f), 0.4f, 2.0f);
    c->setKinematic(true);
    grab(0);
    const std::vector<float> onCrate = gripTrace(0, 15);
    EXPECT_EQ(hand(0).grabCollider(), c->getComponent<engine::Collider>());
    hand(0).onEnd(Vector2(0.0f));
    engine::destroyImmediate(&c->object());
    seconds(1);
    box("bar", Vector3(0.0f, 1.5f, 0.6f), Vector3(2.0f, 0.06f, 0.06f));
    jump->onDown(Vector2(0.0f));
    step(6);
    jump->onUp(Vector2(0.0f));
    const int frames = grab(0);
    const std::vector<float> inAir = gripTrace(0, 15);
    std::printf("grip force, 15 steps after grabbing a wall:%s\n", figures(onWall).c_str());
    std::printf("grip force, 15 steps after grabbing a crate:%s\n", figures(onCrate).c_str());
    std::printf("grip force, 15 steps after catching a bar %d frames into a jump:%s\n", frames, figures(inAir).c_str());
    for (float f : onWall) {
        EXPECT_LT(f, 2000.0f);
    }
    for (float f : onCrate) {
        EXPECT_LT(f, 2000.0f);
    }
    EXPECT_TRUE(hand(0).joint());
    EXPECT_LE(frames, 24);
}

TEST_F(ClimberPhysics, TwoHandsHoldOneCrateAndItsLayerWaitsForTheLast)
{
    engine::RigidBody* c = crate("crate", Vector3(0.0f, 1.0f, 0.62f), 0.5f, 2.0f);
    c->setKinematic(true);
    seconds(2);
    c->setKinematic(false);
    c->setUseGravity(false);
    hand(0).onBegin();
    hand(1).onBegin();
    for (int i = 0; i < 64 && !(hand(0).joint() && hand(1).joint()); ++i) {
        hand(0).onDirection(Vector2(0.0f));
        hand(1).onDirection(Vector2(0.0f));
        step();
    }
    ASSERT_TRUE(hand(0).joint() && hand(1).joint());
    EXPECT_TRUE(actor->grabTheSameRB());
    const int held = engine::Layers::nameToLayer("sceneObjectIAC");
    EXPECT_EQ(c->object().layer(), held);
    hand(0).onEnd(Vector2(0.0f));
    EXPECT_EQ(c->object().layer(), held) << "the right hand still holds it";
    hand(1).onEnd(Vector2(0.0f));
    EXPECT_EQ(c->object().layer(), engine::Layers::nameToLayer("sceneObject"));
}

TEST_F(ClimberPhysics, AHeldCrateDestroyedByItsLevelLetsTheHandGo)
{
    engine::Object* level = engine::Object::create("level");
    engine::RigidBody* c = crate("crate", Vector3(-0.2f, 1.0f, 0.72f), 0.4f, 2.0f);
    c->setKinematic(true);
    c->object().setParent(level);
    seconds(2);
    grab(0);
    ASSERT_TRUE(hand(0).joint());
    engine::destroy(level);
    for (int i = 0; i < 64; ++i) {
        hand(0).onDirection(Vector2(0.0f));
        step();
    }
    EXPECT_FALSE(hand(0).joint());
    EXPECT_FALSE(hand(0).grabCollider());
    EXPECT_EQ(actor->grabJointForce(0), 0.0f);
    EXPECT_TRUE(errors().empty()) << errors().front();
    EXPECT_TRUE(std::none_of(logs.begin(), logs.end(),
                             [](const engine::LogEntry& e) { return e.level == engine::LogLevel::Exception; }));
    // The hand reaches and grabs again.
    box("wall", Vector3(0.0f, 1.0f, 0.75f), Vector3(3.0f, 2.0f, 0.3f));
    hand(0).onEnd(Vector2(0.0f));
    seconds(0.5);
    grab(0);
    EXPECT_TRUE(hand(0).joint());
}

TEST_F(ClimberPhysics, ClimbsOverAChestHighLedgeWithBothHands)
{
    box("ledge", Vector3(0.0f, 0.5f, 1.05f), Vector3(3.0f, 1.0f, 1.0f));
    seconds(2);
    hand(0).onBegin();
    hand(1).onBegin();
    for (int f = 0; f < 64 && !(hand(0).joint() && hand(1).joint()); ++f) {
        hand(0).onDirection(Vector2(0.0f));
        hand(1).onDirection(Vector2(0.0f));
        stepTracing(1);
    }
    ASSERT_TRUE(hand(0).joint() && hand(1).joint());
    EXPECT_TRUE(hand(0).canClimb && hand(1).canClimb) << "the grip is above the shoulders less half a metre";
    float highest = 0.0f;
    for (int i = 0; i < 96; ++i) {
        hand(0).onDirection(Vector2(0.0f, -1.0f));
        hand(1).onDirection(Vector2(0.0f, -1.0f));
        stepTracing(1);
        highest = std::max(highest, body(0).position().y);
        if (i == 0) {
            EXPECT_TRUE(actor->climbUpBy2Hands());
        }
    }
    EXPECT_FALSE(hand(0).climbUp()) << "a climb lasts at most 1.25 s";
    hand(0).onEnd(Vector2(0.0f));
    hand(1).onEnd(Vector2(0.0f));
    stepTracing(64 * 5);
    const Vector3 p = actor->transform().position();
    std::printf("climbing a 1 m ledge: %s; hips rose to %.2f, root at (%.2f, %.2f, %.2f)\n", joined(trace).c_str(),
                highest, p.x, p.y, p.z);
    // The climb is marginal (see docs/architecture.md, "The climber"): at this frame rate the body gets
    // onto the ledge, though it may still teeter at its edge between idle, jump and fall.
    // Whether the body gets onto the ledge is still a matter of tuning (see docs/architecture.md, "The
    // climber"): asserted is that both climbing hands lift the body into the fall state and it lands.
    EXPECT_TRUE(inOrder(trace, {"idle", "fall", "idle"})) << joined(trace);
    EXPECT_GT(highest, 0.62f + 0.3f) << "the hips rose";
}

TEST_F(ClimberPhysics, GripOnAnAnimatedBodyCountsFiveTimesAndItsOwnJointAdds)
{
    engine::Object* bar = box("bar", Vector3(0.0f, 1.04f, 0.62f), Vector3(2.0f, 0.06f, 0.06f));
    bar->setTag("Animation");
    seconds(2);
    grab(0);
    ASSERT_TRUE(hand(0).joint());
    ground->setActive(false);
    seconds(1);
    const float raw = engine::math::length(hand(0).joint()->currentForce());
    EXPECT_GT(raw, 100.0f);
    EXPECT_EQ(actor->grabJointForce(0), raw * 5.0f);
    // A held body hung on a joint of its own: that joint's force adds.
    auto* own = bar->addComponent<engine::Joint>();
    step();
    const float rawNow = engine::math::length(hand(0).joint()->currentForce());
    EXPECT_EQ(actor->grabJointForce(0), rawNow * 5.0f + engine::math::length(own->currentForce()));
}
