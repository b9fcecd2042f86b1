/*
 * Spreads a range of integers over the full int32_t span of control values and maps values back.
 * Typed text becomes an integer and then a value; display goes the other way.
 */
#include "CPluginControl_Discrete.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "DAEText.h"
#include "dae_types.h"

namespace {
// The int32_t range is 2^32 - 1 wide from end to end; adding 2^31 moves its bottom to 0.
constexpr double kControlSpan = 4294967295.0;
constexpr double kControlOffset = 2147483648.0;

int32_t ClampToInt32(double value)
{
    // The negated comparison also catches NaN. Converting NaN or an out-of-range double to int32_t
    // is undefined, so both must be caught before the cast.
    if (!(value > -kControlOffset))
        return INT32_MIN;
    if (value >= kControlOffset)
        return INT32_MAX;
    return int32_t(value);
}
}  // namespace

CPluginControl_Discrete::CPluginControl_Discrete(int32_t controlNumber, const char* names, int32_t minInteger,
                                                 int32_t maxInteger, int32_t defaultInteger, bool automatable)
    : CPluginControl(controlNumber, names), fMinInteger(minInteger), fMaxInteger(maxInteger), fDefaultValue(0)
{
    fAutomatable = automatable;
    // The range must be set before this conversion; a default outside it clamps to an end.
    fDefaultValue = ConvertIntToControlValue(defaultInteger);
    SetValue(fDefaultValue);
}

CPluginControl_Discrete::~CPluginControl_Discrete() = default;

int32_t CPluginControl_Discrete::GetDefaultValue() const { return fDefaultValue; }

// Takes a control value, not an integer of the range, and leaves the current value alone.
void CPluginControl_Discrete::SetDefaultValue(int32_t value) { fDefaultValue = value; }

int32_t CPluginControl_Discrete::GetNumSteps() const
{
    return int32_t(int64_t(fMaxInteger) - int64_t(fMinInteger) + 1);
}

int32_t CPluginControl_Discrete::GetControlType() const { return kControlTypeDiscrete; }

// Rounds to the nearest integer: for 0..3, value 0 gives t just above 0.5, so 3t + 0.5 is just
// above 2 and the answer is 2.
int32_t CPluginControl_Discrete::ConvertControlValueToInt(int32_t value) const
{
    const double t = (double(value) + kControlOffset) / kControlSpan;
    const double span = double(fMaxInteger) - double(fMinInteger);
    return ClampToInt32(std::floor(double(fMinInteger) + span * t + 0.5));
}

int32_t CPluginControl_Discrete::ConvertIntToControlValue(int32_t integer) const
{
    // An empty or reversed range has one integer, at the bottom of the values.
    if (fMaxInteger <= fMinInteger)
        return INT32_MIN;
    const int32_t clamped = integer < fMinInteger ? fMinInteger : integer > fMaxInteger ? fMaxInteger : integer;
    // A double holds this difference exactly, where int32_t could overflow.
    const double span = double(fMaxInteger) - double(fMinInteger);
    // For 1 of 0..3 this is 1431655765 - 2147483648 = -715827883, which ConvertControlValueToInt
    // turns back into 1.
    return ClampToInt32(std::trunc(kControlSpan * (double(clamped) - double(fMinInteger)) / span - kControlOffset));
}

int32_t CPluginControl_Discrete::ConvertStringToValue(const char* text, int32_t* value) const
{
    if (text == nullptr || value == nullptr)
        return kDAEBadParameter;
    char* end = nullptr;
    errno = 0;
    const long long parsed = std::strtoll(text, &end, 10);
    if (end == text)
        return kDAEBadParameter;
    while (*end == ' ' || *end == '\t')
        ++end;
    // Only blanks may follow the digits: "1.5" stops at the point and is refused.
    if (*end != '\0')
        return kDAEBadParameter;
    // Out-of-range input (errno ERANGE included) clamps like any other.
    const long long clamped = parsed < fMinInteger ? fMinInteger : parsed > fMaxInteger ? fMaxInteger : parsed;
    *value = ConvertIntToControlValue(int32_t(clamped));
    return kDAENoError;
}

bool CPluginControl_Discrete::IsKeyValid(char key) const
{
    return std::isdigit(static_cast<unsigned char>(key)) || key == '-' || key == '+' || key == ' ';
}

void CPluginControl_Discrete::GetValueString(char* text, int32_t maxLength, int32_t value) const
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%ld", long(ConvertControlValueToInt(value)));
    DAECopyCut(text, maxLength, buffer);
}
