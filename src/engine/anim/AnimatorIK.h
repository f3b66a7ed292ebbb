#pragma once

namespace engine {

/// The hands the inverse-kinematics pass can reach with.
enum class AvatarIKGoal { LeftHand, RightHand };

/// Implemented by a component on an animator's object to set the animator's hand goals and look-at:
/// the animator calls it once per IK layer (ikPass on) in every evaluation, after it has posed the
/// skeleton and before it solves. Goals not set in the pass are off.
class IAnimatorIK {
public:
    virtual void onAnimatorIK(int layerIndex) = 0;

protected:
    ~IAnimatorIK() = default;
};

} // namespace engine
