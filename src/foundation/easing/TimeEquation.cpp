/*
 * Advances a play frame by frame. Construction sets the start time and computes the first value;
 * each increment moves the time, then computes the next. Finite plays go from Curve through End to
 * Done, while endless ones stay in Curve.
 */
#include "foundation/easing/TimeEquation.h"

#include "engine/core/Math.h"
#include "engine/core/Time.h"

namespace Quel {

TimeEquation::Play::iterator::iterator(const Spec& spec) : spec_(spec)
{
    const bool endless = spec.direction == Direction::Repeat || spec.direction == Direction::PingPong;
    if (endless && !(spec.time > 0.0f)) {
        return; // nothing to wrap round: ends at once
    }
    t_ = spec.direction == Direction::Inverse ? spec.time : 0.0f;
    state_ = State::Curve;
    produce();
}

TimeEquation::Play::iterator& TimeEquation::Play::iterator::operator++()
{
    // End lasts one step, so the loop body receives the closing value before the sentinel matches.
    if (state_ != State::Curve) {
        state_ = State::Done;
        return *this;
    }
    const float dt = spec_.realtime ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
    t_ = spec_.direction == Direction::Inverse ? t_ - dt : t_ + dt;
    produce();
    return *this;
}

void TimeEquation::Play::iterator::produce()
{
    const Spec& p = spec_;
    float v = 0.0f;
    switch (p.direction) {
    case Direction::Forward:
        // The negated test also catches a zero or NaN duration before the division: play(0) yields
        // just 1.
        if (!(t_ < p.time)) {
            value_ = p.delta ? p.f(1.0f) - last_ : 1.0f;
            state_ = State::End;
            return;
        }
        v = p.f(t_ / p.time);
        break;
    case Direction::Inverse:
        if (!(t_ > 0.0f)) {
            value_ = p.delta ? p.f(0.0f) - last_ : 0.0f;
            state_ = State::End;
            return;
        }
        v = p.f(t_ / p.time);
        break;
    case Direction::Repeat:
        v = p.f(engine::math::repeat(t_, p.time) / p.time);
        break;
    case Direction::PingPong:
        v = p.f(engine::math::pingPong(t_, p.time) / p.time);
        break;
    }
    // As last_ starts at 0, deltas sum to the latest curve value: linear progress 0, 0.4, end
    // gives 0, 0.4, 0.6.
    value_ = p.delta ? v - last_ : v;
    last_ = v;
}

} // namespace Quel
