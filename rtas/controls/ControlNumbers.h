// Where the host controls of a process stand in its control list, counted
// from 1: the master bypass first, then one control per core parameter.
#pragma once

#include <cstdint>

namespace rtas {

constexpr std::int32_t kMasterBypassControl = 1;
// The control number of core parameter 0; parameter i is control i + 2.
constexpr std::int32_t kFirstCoreControl = kMasterBypassControl + 1;

} // namespace rtas
