/*
 * Checks the value sequences that easing plays give, by moving the engine clock by hand and
 * reading one element a frame. Most tests go through take(), which advances the fixture's own
 * clock, runs a world frame and collects the values; one test runs a play inside a routine
 * instead, to show how elements and frames line up. The time steps in the tables are binary
 * fractions, so the sums are exact and whole sequences can be compared with EXPECT_EQ.
 */
#include "QuelFixture.h"

#include "engine/core/Routine.h"
#include "engine/core/Type.h"
#include "foundation/easing/TimeEquation.h"

using namespace engine;
using Quel::Equations;
using Quel::TimeEquation;

namespace {

// Eases a value in a routine the way the framework's fades do: one element a frame.
class Fader : public Script {
public:
    std::vector<float> seen;
    // The play is taken by value, so the coroutine frame holds its own copy; a reference to the
    // caller's temporary would dangle after the first suspension.
    Routine fadeE(TimeEquation::Play play)
    {
        for (float v : play) {
            // Stored before the suspension, so the first value is there as soon as the routine
            // starts.
            seen.push_back(v);
            co_await nextFrame();
        }
    }
};

} // namespace

class TimeEquationTest : public QuelFixture {
protected:
    // Takes up to `n` elements, one a frame, each frame `dt` seconds long.
    std::vector<float> take(const TimeEquation::Play& play, int n, double dt)
    {
        std::vector<float> out;
        auto it = play.begin();
        for (int i = 0; i < n && it != play.end(); ++i) {
            // The value is read before the clock moves, so the first element belongs to the moment
            // of begin(). The world frame has to run before ++it, or the iterator would step on
            // with the old time.
            out.push_back(*it);
            now += dt;
            world.frame(now);
            ++it;
        }
        return out;
    }
    // Keeps growing through all take() calls of one test, so later plays begin at a nonzero clock
    // and their expected values count from their own start.
    double now = 0.0;
    using V = std::vector<float>;
};

TEST_F(TimeEquationTest, FinitePlaysEndExactlyOnTheirLastValue)
{
    const TimeEquation linear = TimeEquation().linear();
    struct Case {
        const char* name;
        TimeEquation::Play play;
        double dt;
        V expected;
    };
    // Delta rows give the start value first, then the change since the previous element, so
    // running sums rebuild the plain play: 1, then four times -0.25, comes down to 0. A step
    // beyond the duration is held at the end: 0.3125 s into a 0.25 s play gives 1, not 1.25.
    const Case cases[] = {
        {"play", linear.play(1.0f), 0.25, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
        {"playInverse", linear.playInverse(1.0f), 0.25, {1.0f, 0.75f, 0.5f, 0.25f, 0.0f}},
        {"play(time, inverse)", linear.play(1.0f, true), 0.25, {1.0f, 0.75f, 0.5f, 0.25f, 0.0f}},
        {"playDelta", linear.playDelta(1.0f), 0.25, {0.0f, 0.25f, 0.25f, 0.25f, 0.25f}},
        {"playInverseDelta", linear.playInverseDelta(1.0f), 0.25, {1.0f, -0.25f, -0.25f, -0.25f, -0.25f}},
        {"playDelta(time, inverse)",
         linear.playDelta(1.0f, true),
         0.25,
         {1.0f, -0.25f, -0.25f, -0.25f, -0.25f}},
        {"a step past the end", linear.play(0.25f), 0.3125, {0.0f, 1.0f}},
        {"playRealtime", linear.playRealtime(0.5f), 0.125, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
        {"playInverseRealtime", linear.playInverseRealtime(0.5f), 0.25, {1.0f, 0.5f, 0.0f}},
        {"playRealtime(time, inverse)", linear.playRealtime(0.5f, true), 0.25, {1.0f, 0.5f, 0.0f}},
        {"playDeltaRealtime", linear.playDeltaRealtime(0.5f), 0.25, {0.0f, 0.5f, 0.5f}},
        {"playInverseDeltaRealtime", linear.playInverseDeltaRealtime(0.5f), 0.25, {1.0f, -0.5f, -0.5f}},
        {"playDeltaRealtime(time, inverse)",
         linear.playDeltaRealtime(0.5f, true),
         0.25,
         {1.0f, -0.5f, -0.5f}},
        // Durations of 0 or less give the end alone and divide by nothing.
        {"play(0)", linear.play(0.0f), 0.25, {1.0f}},
        {"playInverse(-1)", linear.playInverse(-1.0f), 0.25, {0.0f}},
        {"playDelta(0) of inBack", TimeEquation().inBack().playDelta(0.0f), 0.25, {Equations::inBack(1.0f)}},
        {"playInverseDelta(0) of cos", TimeEquation().cos().playInverseDelta(0.0f), 0.25, {1.0f}},
        // A value without a curve eases linearly.
        {"no curve", TimeEquation().play(1.0f), 0.25, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
    };
    for (const Case& c : cases) {
        // 100 is only a ceiling: the longest row here ends after five elements, and surplus values
        // would fail the comparison.
        EXPECT_EQ(take(c.play, 100, c.dt), c.expected) << c.name;
    }
}

TEST_F(TimeEquationTest, EndlessPlaysWrapAndNeverEnd)
{
    const TimeEquation linear = TimeEquation().linear();
    struct Case {
        const char* name;
        TimeEquation::Play play;
        double dt;
        V expected;
    };
    // A repeat keeps what runs past the end: 0.1875 s of 0.5 s is 0.375 a frame, so 0.75 is
    // followed by 1.125, which wraps to 0.125 with a delta of -0.625. Landing exactly on the end
    // gives 0, not 1. A ping-pong spends the duration on each leg, so it does touch 1 before it
    // turns.
    const Case cases[] = {
        {"playPingPong", linear.playPingPong(0.5f), 0.25, {0.0f, 0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f}},
        {"playRepeat", linear.playRepeat(0.5f), 0.1875, {0.0f, 0.375f, 0.75f, 0.125f, 0.5f, 0.875f, 0.25f}},
        {"playPingPongRealtime", linear.playPingPongRealtime(0.5f), 0.25, {0.0f, 0.5f, 1.0f, 0.5f, 0.0f}},
        {"playRepeatRealtime", linear.playRepeatRealtime(0.5f), 0.25, {0.0f, 0.5f, 0.0f, 0.5f, 0.0f}},
        {"playRepeatDelta", linear.playRepeatDelta(0.5f), 0.1875, {0.0f, 0.375f, 0.375f, -0.625f, 0.375f}},
        {"playRepeatDeltaRealtime",
         linear.playRepeatDeltaRealtime(0.5f),
         0.1875,
         {0.0f, 0.375f, 0.375f, -0.625f}},
        {"playPingPongDelta", linear.playPingPongDelta(0.5f), 0.25, {0.0f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f}},
        {"playPingPongDeltaRealtime",
         linear.playPingPongDeltaRealtime(0.5f),
         0.25,
         {0.0f, 0.5f, 0.5f, -0.5f}},
        {"playRepeat(0) ends at once", linear.playRepeat(0.0f), 0.25, {}},
        {"playPingPongDelta(-1) ends at once", linear.playPingPongDelta(-1.0f), 0.25, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(take(c.play, static_cast<int>(c.expected.size()), c.dt), c.expected) << c.name;
    }
    // Still going after many wraps.
    auto ping = linear.playPingPong(0.5f);
    // 1000 frames of 0.25 s are 250 s, or 500 legs of 0.5 s.
    EXPECT_EQ(take(ping, 1000, 0.25).size(), 1000u);
}

TEST_F(TimeEquationTest, OvershootThenExactEnd)
{
    const V values = take(TimeEquation().outBack().play(1.0f), 100, 0.125);
    // Frames of 0.125 s over 1 s give nine elements, counting both ends. A wrong count stops the
    // test here, because elements are read by position below.
    ASSERT_EQ(values.size(), 9u);
    EXPECT_GT(*std::max_element(values.begin(), values.end()), 1.0f);
    EXPECT_EQ(values.back(), 1.0f);
    EXPECT_EQ(values[1], Equations::outBack(0.125f));
}

TEST_F(TimeEquationTest, APlayStartsOverAndKeepsTheCurveItWasMadeWith)
{
    TimeEquation te = TimeEquation().inQuad();
    const auto play = te.play(1.0f);
    // Changing te now must not reach the play made above: at 0.25 inQuad gives 0.0625, where
    // outQuad would give 0.4375.
    te.outQuad();
    const V first = take(play, 100, 0.25);
    const V again = take(play, 100, 0.25);
    EXPECT_EQ(first, again);
    EXPECT_EQ(first, (V{0.0f, 0.0625f, 0.25f, 0.5625f, 1.0f}));
    EXPECT_EQ(TimeEquation(Equations::Enum::outQuad).play(1.0f).begin() == std::default_sentinel, false);
}

TEST_F(TimeEquationTest, ScaledPlaysFreezeAtTimeScaleZeroUnscaledOnesGoOn)
{
    Time::setTimeScale(0.0f);
    const TimeEquation linear = TimeEquation().linear();
    // At scale 0 this play makes no progress and has no end to reach, so the limit of 4 is what
    // stops the loop.
    EXPECT_EQ(take(linear.play(1.0f), 4, 0.25), (V{0.0f, 0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(take(linear.playRealtime(1.0f), 100, 0.25), (V{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}));
    Time::setTimeScale(0.5f);
    // Half speed turns each 0.25 s frame into 0.125 s of play, hence nine values instead of five.
    EXPECT_EQ(take(linear.play(1.0f), 100, 0.25),
              (V{0.0f, 0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.875f, 1.0f}));
    Time::setTimeScale(1.0f);
}

TEST_F(TimeEquationTest, ARoutineTakesOneValueAFrameStartingInItsFirstStep)
{
    Fader* fader = Object::create("fader")->addComponent<Fader>();
    // The play lasts four frames, so each frame adds a quarter.
    fader->startRoutine(
        fader->fadeE(TimeEquation().linear().playRealtime(4.0f * static_cast<float>(kFrame))));
    EXPECT_EQ(fader->seen, (V{0.0f})) << "the first value comes at once";
    step(4);
    EXPECT_EQ(fader->seen, (V{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}));
    // Further frames add nothing, since the loop has ended with the play.
    step(3);
    EXPECT_EQ(fader->seen.size(), 5u);
}

TEST_F(TimeEquationTest, ARefusedCurveIsLoggedAndEasesLinearly)
{
    TimeEquation te(Equations::Enum::curve);
    EXPECT_EQ(errors(), std::vector<std::string>{"unknow e.  e=curve"});
    EXPECT_EQ(take(te.playInverse(1.0f), 100, 0.25), (V{1.0f, 0.75f, 0.5f, 0.25f, 0.0f}));
}
