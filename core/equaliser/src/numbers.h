// Mathematical constants the library's code shares.
#pragma once

namespace tarvine {

constexpr double kPi = 3.14159265358979323846;

} // namespace tarvine
