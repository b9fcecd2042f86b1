/*
 * Links a continuous host control to one core parameter. The constructor reads the parameter's
 * current value, step size and automation right from the wrapper once; later calls use the stored
 * step count and ask the wrapper only for texts. Both conversions go through the shared mapping,
 * so the control and its process agree on what a control value means.
 */
#include "CPluginControl_ContinuousVST.h"

#include <cmath>

#include "CPluginWrapperInterface.h"
#include "ControlNumbers.h"
#include "ControlValueMapping.h"
#include "ValueText.h"
#include "vst2/vst2.h"

namespace {

// The reciprocal of the core's float step, truncated. A step of 0, a
// negative one or one whose reciprocal leaves int32 has no meaningful count;
// such a control reports the default count instead.
std::int32_t StepCountFor(float stepFloat, std::int32_t fallback)
{
    // A step of 0.3 gives 3.33 and so 3 steps; a step of 0 gives infinity, which the upper bound
    // turns away. The negated comparison also catches NaN, which must not reach the integer cast.
    const double steps = 1.0 / static_cast<double>(stepFloat);
    if (!(steps >= 1.0) || steps > static_cast<double>(INT32_MAX))
        return fallback;
    return static_cast<std::int32_t>(steps);
}

} // namespace

CPluginControl_ContinuousVST::CPluginControl_ContinuousVST(std::int32_t controlNumber, const char* name,
                                                           CPluginWrapperInterface* wrapper_)
    : CPluginControl_Continuous(controlNumber, name, 0.0, 1.0, 0.0, true, "", kDAEStandardPrefixes),
      wrapper(wrapper_)
{
    if (wrapper == nullptr)
        return;
    // Control 5 stands for core parameter 3. Whatever the core holds at this moment becomes both
    // default and value: 0.5 turns into control value 0.
    const std::int32_t index = GetControlNumber() - rtas::kFirstCoreControl;
    const float coreValue = wrapper->GetParameter(index);
    const std::int32_t value = ConvertRealToControlValue(coreValue);
    SetDefaultValue(value);
    SetValue(value);

    // Zeroed first, so if the core fills in nothing the flag is clear and the default count stays.
    VstParameterProperties properties{};
    wrapper->GetParamProperties(index, &properties);
    if ((properties.flags & kVstParameterUsesFloatStep) != 0)
        stepCount = StepCountFor(properties.stepFloat, kDefaultStepCount);

    if (!wrapper->CanBeAutomated(index))
        SetAutomatable(false);
}

CPluginControl_ContinuousVST::~CPluginControl_ContinuousVST() = default;

std::int32_t CPluginControl_ContinuousVST::GetNumSteps() const
{
    return stepCount;
}

// Shows any value asked for without changing the control. The buffer needs room for maxLength
// characters and a zero; without a wrapper it is left unwritten.
void CPluginControl_ContinuousVST::GetValueString(char* text, std::int32_t maxLength, std::int32_t value) const
{
    if (wrapper == nullptr)
        return;
    const float coreValue = static_cast<float>(ConvertControlValueToReal(value));
    rtas::WriteValueText(*wrapper, GetControlNumber() - rtas::kFirstCoreControl, coreValue, text, maxLength);
}

std::int32_t CPluginControl_ContinuousVST::ConvertRealToControlValue(double real) const
{
    return rtas::CoreValueToControlValue(real);
}

double CPluginControl_ContinuousVST::ConvertControlValueToReal(std::int32_t value) const
{
    return rtas::ControlValueToCoreValue(value);
}
