/*
 * Checks the life cycle, repeatability and look of particle effects in a headless world. The
 * helper builds a stopped system, so a test decides when emission starts, either by a direct emit
 * or by play. Time then moves in fixed steps of 1/60 s, and the step counts are picked to land
 * just before or just after a lifetime or cycle ends.
 */
#include "RenderFixture.h"

#include "engine/core/Random.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace {
ParticleSystem* effect(const char* name, Object* parent = nullptr)
{
    Object* o = Object::create(name, parent);
    auto* p = o->addComponent<ParticleSystem>();
    p->stop(); // it began playing when it was added
    return p;
}
} // namespace

TEST_F(RenderTest, ParticlesEmitAndDieOnGameTime)
{
    ParticleSystem* p = effect("fx");
    p->startLifetime = 0.5f;
    EXPECT_FALSE(p->isAlive());
    p->emit(5);
    EXPECT_EQ(p->particleCount(), 5);
    EXPECT_TRUE(p->isAlive());
    EXPECT_FALSE(p->isPlaying());
    // 29 steps are 0.483 s, just short of the 0.5 s lifetime; two more make 0.517 s and kill all
    // five.
    step(29);
    EXPECT_EQ(p->particleCount(), 5);
    step(2);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->isAlive());
}

TEST_F(RenderTest, ClearingLoopEndsTheSystemAfterItsCycle)
{
    ParticleSystem* p = effect("fx");
    p->duration = 1.0f;
    p->rateOverTime = 30.0f;
    p->startLifetime = 0.25f;
    p->play();
    step(90);
    EXPECT_TRUE(p->isPlaying()) << "looping";
    // 90 steps put the system 1.5 s in, halfway through its second cycle. Clearing the flag lets
    // that cycle finish: 31 more steps reach 2.017 s, just past its end at 2 s.
    p->loop = false;
    step(31);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_TRUE(p->isAlive()) << "its last particles still live";
    // A particle lives 0.25 s, or 15 steps, so 20 steps outlast the final ones.
    step(20);
    EXPECT_FALSE(p->isAlive());
}

TEST_F(RenderTest, StopLetsLiveParticlesPlayOutAndChildrenFollow)
{
    ParticleSystem* parent = effect("fx");
    ParticleSystem* child = effect("spark", &parent->object());
    child->startLifetime = 2.0f;
    parent->startLifetime = 0.1f;
    parent->play();
    EXPECT_TRUE(child->isPlaying());
    step(30);
    parent->stop();
    EXPECT_FALSE(child->isPlaying());
    step(10);
    EXPECT_EQ(parent->particleCount(), 0);
    // Passing false asks about this system alone; the default also counts its children. The
    // parent's particles live 6 steps and are gone after 10, while the child's live up to 120.
    EXPECT_FALSE(parent->isAlive(false));
    EXPECT_TRUE(parent->isAlive()) << "a child's particles keep the effect alive";
    step(120);
    EXPECT_FALSE(parent->isAlive());
}

TEST_F(RenderTest, ParticlesRepeatForTheSameSeed)
{
    auto run = [this]() {
        // Both runs must start from the same seed, and the destroy below keeps the first system
        // out of the second run.
        Random::seed(42);
        ParticleSystem* p = effect("fx");
        p->play();
        step(20);
        std::vector<uint8_t> counts{static_cast<uint8_t>(p->particleCount())};
        p->updateMesh();
        std::vector<Vector3> v = p->object().getComponent<MeshRenderer>()->mesh->vertices();
        destroyImmediate(&p->object());
        return std::make_pair(counts, v);
    };
    auto a = run();
    auto b = run();
    EXPECT_EQ(a.first, b.first);
    ASSERT_FALSE(a.second.empty());
    EXPECT_EQ(a.second, b.second);
}

TEST_F(RenderTest, ParticlesDrawAsSoftSprites)
{
    orthoCamera();
    ParticleSystem* p = effect("fx");
    p->transform().setPosition(Vector3(0.0f, 0.0f, 5.0f));
    // Zero speed and zero radius keep the single particle at the view's centre, where it is
    // sampled.
    p->startSpeed = 0.0f;
    p->radius = 0.0f;
    p->startSize = 1.0f;
    p->startColor = Color::white;
    p->endColor = Color::white;
    p->startLifetime = 10.0f;
    p->emit(1);
    draw();
    EXPECT_GT(pixel(32, 32).r, 200);
    EXPECT_EQ(pixel(2, 2), Color32(0, 0, 0, 255));
}
