/*
 * Builds the name that CWrapperProcess gives each core parameter's control.
 */
#include "ControlName.h"

#include <cstdio>
#include <cstring>

namespace rtas {
namespace {

constexpr int kMiddleNameLength = 5;
constexpr int kShortNameLength = 3;

} // namespace

void BuildControlName(std::int32_t index, const char* parameterName, char* out)
{
    // Index 2 with "Cutoff" gives "2: Cutoff", "Cutof" and "Cut"; shorter names appear whole.
    std::snprintf(out, kControlNameSize, "%d: %s\n%.*s\n%.*s\n", static_cast<int>(index), parameterName,
                  kMiddleNameLength, parameterName, kShortNameLength, parameterName);
}

} // namespace rtas
