#include "ValueText.h"

#include <cstdio>
#include <cstring>

#include "CPluginWrapperInterface.h"

namespace rtas {
namespace {

constexpr std::size_t kDisplaySize = 36;
constexpr std::size_t kLabelSize = 16;
// Room for the longest display text, the blank, the longest label and a zero.
constexpr std::size_t kJoinedSize = (kDisplaySize - 1) + 1 + (kLabelSize - 1) + 1;
// How a value is shown that the core gave no text for.
constexpr const char* kPlainValueFormat = "%.3f";

} // namespace

void WriteValueText(CPluginWrapperInterface& wrapper, std::int32_t index, float coreValue,
                    char* destination, std::int32_t maxLength)
{
    char display[kDisplaySize];
    std::memcpy(display, kValueDisplayTag, kValueDisplayTagSize);
    std::memcpy(display + kValueDisplayValueOffset, &coreValue, sizeof coreValue);
    wrapper.GetParamDisplayFor(index, display);
    display[kDisplaySize - 1] = '\0';
    // A core that does not know the request leaves it as it was: its tag is
    // no text of the core's, so the value is shown as a plain number.
    if (std::memcmp(display, kValueDisplayTag, kValueDisplayTagSize) == 0)
        std::snprintf(display, sizeof display, kPlainValueFormat, static_cast<double>(coreValue));

    char label[kLabelSize];
    wrapper.GetParamLabel(index, label);
    label[kLabelSize - 1] = '\0';

    char joined[kJoinedSize];
    std::size_t length = std::strlen(display);
    std::memcpy(joined, display, length);
    joined[length++] = ' ';
    const std::size_t labelLength = std::strlen(label);
    std::memcpy(joined + length, label, labelLength);
    length += labelLength;
    joined[length] = '\0';

    if (static_cast<std::uint32_t>(maxLength) <= length)
        joined[static_cast<std::uint32_t>(maxLength)] = '\0';
    std::strcpy(destination, joined);
}

} // namespace rtas
