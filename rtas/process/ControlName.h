// The host name of a core parameter's control: three lines by length.
#pragma once

#include <cstddef>
#include <cstdint>

namespace rtas {

// Room of a control name: at most 127 characters and a zero.
constexpr std::size_t kControlNameSize = 128;

// "<index>: <name>\n<first 5>\n<first 3>\n" into out (kControlNameSize bytes).
void BuildControlName(std::int32_t index, const char* parameterName, char* out);

} // namespace rtas
