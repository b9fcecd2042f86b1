// The value text both control kinds show: the core's display text for a
// value, a blank and the core's unit label.
#pragma once

#include <cstdint>

class CPluginWrapperInterface;

namespace rtas {

// Asks the core (parameter index) for the text of coreValue and writes at
// most maxLength characters and a zero into destination.
void WriteValueText(CPluginWrapperInterface& wrapper, std::int32_t index, float coreValue,
                    char* destination, std::int32_t maxLength);

} // namespace rtas
