#pragma once

#include "foundation/easing/Equations.h"

#include <cstdint>
#include <iterator>

namespace Quel {

/// One easing curve turned into eased values, one per frame, as a routine takes them:
///
///     for (float v : TimeEquation().outCubic().playRealtime(0.3f)) {
///         group.alpha = v;
///         co_await nextFrame();
///     }
///
/// A play is a lazy sequence holding a copy of the curve and the duration (seconds). Its first value
/// comes from the start time; each later one first moves the time on by the frame time of the frame
/// it is asked for in (scaled, or unscaled for the `Realtime` forms). Finite forward plays end on
/// exactly 1 and inverse ones on exactly 0 (the delta forms on f(1) or f(0) minus the last value);
/// the repeat and ping-pong forms never end, except that with a duration of 0 or less they end at
/// once. Each enumeration starts over. A value without a curve eases linearly.
class TimeEquation {
public:
    TimeEquation() = default;
    /// For a number the factory refuses, no curve (the factory logs it).
    explicit TimeEquation(Equations::Enum e) : _equation(Equations::getEquation(e)) {}

    // Each selects its curve and returns this value: `TimeEquation().outBack().play(0.2f)`.
    TimeEquation& linear() { return select(Equations::Enum::linear); }
    TimeEquation& sin() { return select(Equations::Enum::sin); }
    TimeEquation& sinOnePi() { return select(Equations::Enum::sinOnePi); }
    TimeEquation& cos() { return select(Equations::Enum::cos); }
    TimeEquation& cosOnePi() { return select(Equations::Enum::cosOnePi); }
    TimeEquation& spring() { return select(Equations::Enum::spring); }
    TimeEquation& inQuad() { return select(Equations::Enum::inQuad); }
    TimeEquation& outQuad() { return select(Equations::Enum::outQuad); }
    TimeEquation& inOutQuad() { return select(Equations::Enum::inOutQuad); }
    TimeEquation& outInQuad() { return select(Equations::Enum::outInQuad); }
    TimeEquation& inCubic() { return select(Equations::Enum::inCubic); }
    TimeEquation& outCubic() { return select(Equations::Enum::outCubic); }
    TimeEquation& inOutCubic() { return select(Equations::Enum::inOutCubic); }
    TimeEquation& outInCubic() { return select(Equations::Enum::outInCubic); }
    TimeEquation& inQuart() { return select(Equations::Enum::inQuart); }
    TimeEquation& outQuart() { return select(Equations::Enum::outQuart); }
    TimeEquation& inOutQuart() { return select(Equations::Enum::inOutQuart); }
    TimeEquation& outInQuart() { return select(Equations::Enum::outInQuart); }
    TimeEquation& inQuint() { return select(Equations::Enum::inQuint); }
    TimeEquation& outQuint() { return select(Equations::Enum::outQuint); }
    TimeEquation& inOutQuint() { return select(Equations::Enum::inOutQuint); }
    TimeEquation& outInQuint() { return select(Equations::Enum::outInQuint); }
    TimeEquation& inSine() { return select(Equations::Enum::inSine); }
    TimeEquation& outSine() { return select(Equations::Enum::outSine); }
    TimeEquation& inOutSine() { return select(Equations::Enum::inOutSine); }
    TimeEquation& outInSine() { return select(Equations::Enum::outInSine); }
    TimeEquation& inExpo() { return select(Equations::Enum::inExpo); }
    TimeEquation& outExpo() { return select(Equations::Enum::outExpo); }
    TimeEquation& inOutExpo() { return select(Equations::Enum::inOutExpo); }
    TimeEquation& outInExpo() { return select(Equations::Enum::outInExpo); }
    TimeEquation& inCirc() { return select(Equations::Enum::inCirc); }
    TimeEquation& outCirc() { return select(Equations::Enum::outCirc); }
    TimeEquation& inOutCirc() { return select(Equations::Enum::inOutCirc); }
    TimeEquation& outInCirc() { return select(Equations::Enum::outInCirc); }
    TimeEquation& inBounce() { return select(Equations::Enum::inBounce); }
    TimeEquation& outBounce() { return select(Equations::Enum::outBounce); }
    TimeEquation& inOutBounce() { return select(Equations::Enum::inOutBounce); }
    TimeEquation& outInBounce() { return select(Equations::Enum::outInBounce); }
    TimeEquation& inElastic() { return select(Equations::Enum::inElastic); }
    TimeEquation& outElastic() { return select(Equations::Enum::outElastic); }
    TimeEquation& inOutElastic() { return select(Equations::Enum::inOutElastic); }
    TimeEquation& outInElastic() { return select(Equations::Enum::outInElastic); }
    TimeEquation& inBack() { return select(Equations::Enum::inBack); }
    TimeEquation& outBack() { return select(Equations::Enum::outBack); }
    TimeEquation& inOutBack() { return select(Equations::Enum::inOutBack); }
    TimeEquation& outInBack() { return select(Equations::Enum::outInBack); }
    TimeEquation& inBack2() { return select(Equations::Enum::inBack2); }
    TimeEquation& outBack2() { return select(Equations::Enum::outBack2); }
    TimeEquation& inOutBack2() { return select(Equations::Enum::inOutBack2); }
    TimeEquation& outInBack2() { return select(Equations::Enum::outInBack2); }

    enum class Direction : uint8_t { Forward, Inverse, Repeat, PingPong };

    /// One play: iterate it with range-for. It allocates nothing, and its iterators hold their own
    /// copy of it, so they may outlive it.
    class Play {
    public:
        Play(Equations::Function curve, float time, Direction direction, bool delta, bool realtime)
            : spec_{curve, time, direction, delta, realtime}
        {
        }

        struct Spec {
            Equations::Function curve;
            float time; ///< Seconds.
            Direction direction;
            bool delta;
            bool realtime;
            float f(float p) const { return curve ? curve(p) : p; }
        };

        class iterator {
        public:
            using value_type = float;
            using difference_type = std::ptrdiff_t;

            iterator() = default;
            explicit iterator(const Spec& spec);
            float operator*() const { return value_; }
            iterator& operator++();
            void operator++(int) { ++*this; }
            friend bool operator==(const iterator& i, std::default_sentinel_t)
            {
                return i.state_ == State::Done;
            }

        private:
            enum class State : uint8_t { Curve, End, Done };
            void produce();

            Spec spec_{};
            float t_ = 0.0f;    ///< Seconds into the play.
            float last_ = 0.0f; ///< The previous curve value, for the delta forms.
            float value_ = 0.0f;
            State state_ = State::Done;
        };

        iterator begin() const { return iterator(spec_); }
        std::default_sentinel_t end() const { return {}; }

    private:
        Spec spec_;
    };

    Play play(float time) const { return make(time, Direction::Forward, false, false); }
    Play playRealtime(float time) const { return make(time, Direction::Forward, false, true); }
    Play playInverse(float time) const { return make(time, Direction::Inverse, false, false); }
    Play playInverseRealtime(float time) const { return make(time, Direction::Inverse, false, true); }
    Play play(float time, bool inverse) const { return inverse ? playInverse(time) : play(time); }
    Play playRealtime(float time, bool inverse) const
    {
        return inverse ? playInverseRealtime(time) : playRealtime(time);
    }
    Play playRepeat(float time) const { return make(time, Direction::Repeat, false, false); }
    Play playRepeatRealtime(float time) const { return make(time, Direction::Repeat, false, true); }
    Play playPingPong(float time) const { return make(time, Direction::PingPong, false, false); }
    Play playPingPongRealtime(float time) const { return make(time, Direction::PingPong, false, true); }

    /// The change of the value each step: the steps of `playDelta` add up to f(1).
    Play playDelta(float time) const { return make(time, Direction::Forward, true, false); }
    Play playDeltaRealtime(float time) const { return make(time, Direction::Forward, true, true); }
    Play playInverseDelta(float time) const { return make(time, Direction::Inverse, true, false); }
    Play playInverseDeltaRealtime(float time) const { return make(time, Direction::Inverse, true, true); }
    Play playDelta(float time, bool inverse) const
    {
        return inverse ? playInverseDelta(time) : playDelta(time);
    }
    Play playDeltaRealtime(float time, bool inverse) const
    {
        return inverse ? playInverseDeltaRealtime(time) : playDeltaRealtime(time);
    }
    Play playRepeatDelta(float time) const { return make(time, Direction::Repeat, true, false); }
    Play playRepeatDeltaRealtime(float time) const { return make(time, Direction::Repeat, true, true); }
    Play playPingPongDelta(float time) const { return make(time, Direction::PingPong, true, false); }
    Play playPingPongDeltaRealtime(float time) const { return make(time, Direction::PingPong, true, true); }

private:
    TimeEquation& select(Equations::Enum e)
    {
        _equation = Equations::getEquation(e);
        return *this;
    }
    Play make(float time, Direction direction, bool delta, bool realtime) const
    {
        return Play(_equation, time, direction, delta, realtime);
    }

    Equations::Function _equation;
};

} // namespace Quel
