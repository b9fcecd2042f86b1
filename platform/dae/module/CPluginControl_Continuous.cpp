/*
 * Turns typed text into the value of a control whose range is real numbers, and such a value into
 * display text. The mapping between reals and control values comes from a subclass; typed text,
 * the default and the display string all pass through it.
 */
#include "CPluginControl_Continuous.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "DAEText.h"
#include "dae_types.h"

// The null entry ends the table, and the loops below rely on it. Matching is case-sensitive.
const SDAEValuePrefix kDAEStandardPrefixes[] = {
    {"k", 1e3}, {"M", 1e6}, {"G", 1e9}, {"T", 1e12}, {"P", 1e15}, {"E", 1e18}, {nullptr, 0.0},
};

CPluginControl_Continuous::CPluginControl_Continuous(int32_t controlNumber, const char* names, double minReal,
                                                     double maxReal, double defaultReal, bool automatable,
                                                     const char* unit, const SDAEValuePrefix* prefixes)
    : CPluginControl(controlNumber, names),
      fMinReal(minReal),
      fMaxReal(maxReal),
      fDefaultReal(defaultReal),
      fUnit(unit != nullptr ? unit : ""),
      fPrefixes(prefixes)
{
    // The current value is not set here: subclasses override the mapping, and a base constructor
    // cannot reach an override.
    fAutomatable = automatable;
}

CPluginControl_Continuous::~CPluginControl_Continuous() = default;

// The default is kept as a real and converted at each call, so it follows the mapping if that
// changes.
int32_t CPluginControl_Continuous::GetDefaultValue() const { return ConvertRealToControlValue(fDefaultReal); }

void CPluginControl_Continuous::SetDefaultValue(int32_t value) { fDefaultReal = ConvertControlValueToReal(value); }

int32_t CPluginControl_Continuous::GetControlType() const { return kControlTypeContinuous; }

static const char* SkipBlanks(const char* text)
{
    while (*text == ' ' || *text == '\t')
        ++text;
    return text;
}

// The value is written only on success. With the unit Hz, "5 kHz" reads 5, the prefix k makes it
// 5000, and the remaining Hz matches the unit; in "5 kk" the second k matches nothing and the text
// is refused.
int32_t CPluginControl_Continuous::ConvertStringToValue(const char* text, int32_t* value) const
{
    if (text == nullptr || value == nullptr)
        return kDAEBadParameter;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it, so an old ERANGE would reject a
    // good number.
    errno = 0;
    double real = std::strtod(text, &end);
    if (end == text || errno == ERANGE)
        return kDAEBadParameter;
    const char* rest = SkipBlanks(end);
    if (*rest != '\0' && fPrefixes != nullptr) {
        for (const SDAEValuePrefix* p = fPrefixes; p->prefix != nullptr; ++p) {
            const size_t length = std::strlen(p->prefix);
            if (std::strncmp(rest, p->prefix, length) == 0) {
                real *= p->factor;
                rest = SkipBlanks(rest + length);
                break;
            }
        }
    }
    // The unit may follow the number; anything else is no number of ours.
    if (*rest != '\0' && !(fUnit.size() > 0 && std::strcmp(rest, fUnit.c_str()) == 0))
        return kDAEBadParameter;
    *value = ConvertRealToControlValue(real);
    return kDAENoError;
}

bool CPluginControl_Continuous::IsKeyValid(char key) const
{
    // The cast is needed because isdigit is undefined for a negative char.
    if (std::isdigit(static_cast<unsigned char>(key)) || key == '.' || key == '-' || key == '+' || key == ' ' ||
        key == 'e')
        return true;
    if (fPrefixes != nullptr)
        for (const SDAEValuePrefix* p = fPrefixes; p->prefix != nullptr; ++p)
            if (p->prefix[0] == key)
                return true;
    return false;
}

void CPluginControl_Continuous::GetValueString(char* text, int32_t maxLength, int32_t value) const
{
    char buffer[64];
    // A real of 0.25 with the unit Hz becomes "0.250 Hz".
    std::snprintf(buffer, sizeof buffer, "%.3f%s%s", ConvertControlValueToReal(value), fUnit.empty() ? "" : " ",
                  fUnit.c_str());
    DAECopyCut(text, maxLength, buffer);
}
