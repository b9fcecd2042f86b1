// The coefficients of one second-order section, as the designs give them
// and the filters run them (in double precision: low corners at high sample
// rates need the resolution that float lacks).
#pragma once

namespace tarvine {

// Normalised so that a0 = 1.
struct BiquadCoefficients
{
    double b0 = 1.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double a1 = 0.0;
    double a2 = 0.0;
};

} // namespace tarvine
