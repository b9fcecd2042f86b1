#include "ValueText.h"

#include <cstring>

#include "CPluginWrapperInterface.h"

namespace rtas {
namespace {

constexpr std::size_t kDisplaySize = 36;
constexpr std::size_t kLabelSize = 16;
// Room for the longest display text, the blank, the longest label and a zero.
constexpr std::size_t kJoinedSize = (kDisplaySize - 1) + 1 + (kLabelSize - 1) + 1;
// The request tag the core recognises in a display buffer ("1EAD" as bytes).
constexpr unsigned char kValueDisplayTag[4] = {0x31, 0x45, 0x41, 0x44};

} // namespace

void WriteValueText(CPluginWrapperInterface& wrapper, std::int32_t index, float coreValue,
                    char* destination, std::int32_t maxLength)
{
    char display[kDisplaySize];
    std::memcpy(display, kValueDisplayTag, sizeof kValueDisplayTag);
    std::memcpy(display + sizeof kValueDisplayTag, &coreValue, sizeof coreValue);
    wrapper.GetParamDisplayFor(index, display);
    display[kDisplaySize - 1] = '\0';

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
