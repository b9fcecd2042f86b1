// A setting on its way to a target: two one-pole stages in a row, so that
// the movement starts and ends gently instead of leaping off at full speed.
// Moved once per sub-block; the filters interpolate in between.
#pragma once

#include <cmath>

namespace tarvine {

class Glide
{
public:
    double value() const { return value_; }
    bool settled(double target) const { return value_ == target && middle_ == target; }

    void jump(double target) { value_ = middle_ = target; }

    // One step toward target; `smoothing` is each stage's share of its
    // remaining distance. Lands exactly on the target once both stages are
    // within epsilon of it. Returns whether the value changed.
    bool move(double target, double smoothing, double epsilon)
    {
        if (settled(target)) return false;
        middle_ += (target - middle_) * smoothing;
        value_ += (middle_ - value_) * smoothing;
        if (std::fabs(target - middle_) < epsilon && std::fabs(target - value_) < epsilon) jump(target);
        return true;
    }

private:
    double value_ = 0.0;
    double middle_ = 0.0;
};

// The shape of a fade: flat at both ends, so the cross-fade has no corners.
inline double smoothstep(double u)
{
    return u * u * (3.0 - 2.0 * u);
}

} // namespace tarvine
