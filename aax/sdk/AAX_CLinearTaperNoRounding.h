// A linear taper between a minimum and a maximum that clamps to the range
// and never snaps values to a grid, so that the real value of a parameter
// can be the core's own normalized value.
#pragma once

#include "AAX_ITaperDelegate.h"

#include <cstdint>
#include <new>

template <typename T, std::int32_t RealPrecision>
class AAX_CLinearTaperNoRounding : public AAX_ITaperDelegate<T>
{
public:
    AAX_CLinearTaperNoRounding (T minValue, T maxValue) : minimumValue (minValue), maximumValue (maxValue) {}

    AAX_CLinearTaperNoRounding* Clone() const override
    {
        return new (std::nothrow) AAX_CLinearTaperNoRounding (*this);
    }

    T GetMaximumValue() const override { return maximumValue; }
    T GetMinimumValue() const override { return minimumValue; }

    // A NaN fails both comparisons and comes back as it is.
    T ConstrainRealValue (T value) const override
    {
        if (value > maximumValue)
            return maximumValue;

        if (value < minimumValue)
            return minimumValue;

        return value;
    }

    T NormalizedToReal (double normalizedValue) const override
    {
        const double minimum = static_cast<double> (minimumValue);
        const double maximum = static_cast<double> (maximumValue);
        const auto real = static_cast<T> ((maximum - minimum) * normalizedValue + minimum);
        return this->ConstrainRealValue (real);
    }

    double RealToNormalized (T realValue) const override
    {
        const double constrained = static_cast<double> (this->ConstrainRealValue (realValue));
        const double minimum = static_cast<double> (minimumValue);
        const double maximum = static_cast<double> (maximumValue);
        return (constrained - minimum) / (maximum - minimum);
    }

private:
    T minimumValue;
    T maximumValue;
};
