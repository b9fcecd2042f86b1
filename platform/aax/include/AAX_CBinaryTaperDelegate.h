// The taper of a two-state parameter: normalized values from 0.5 up are
// true, and true is 1.
#pragma once

#include "AAX_ITaperDelegate.h"

template <typename T>
class AAX_CBinaryTaperDelegate : public AAX_ITaperDelegate<T>
{
public:
    AAX_CBinaryTaperDelegate* Clone() const override { return new AAX_CBinaryTaperDelegate(*this); }
    T GetMaximumValue() const override { return T(true); }
    T GetMinimumValue() const override { return T(false); }
    T ConstrainRealValue(T value) const override { return value; }
    T NormalizedToReal(double normalizedValue) const override { return T(normalizedValue >= 0.5); }
    double RealToNormalized(T realValue) const override { return realValue ? 1.0 : 0.0; }
};
