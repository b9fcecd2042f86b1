/*
 * Links a stepped host control to one core parameter by dividing the core's 0..1 range into equal
 * bands, one per step. The constructor turns the core's current value into a step; GetValueString
 * goes the other way, from a control value to a core value the core can describe. The base class
 * holds the integer range and converts between integers and control values.
 */
#include "CPluginControl_DiscreteVST.h"

#include "CPluginWrapperInterface.h"
#include "ControlNumbers.h"
#include "ValueText.h"

CPluginControl_DiscreteVST::CPluginControl_DiscreteVST(std::int32_t controlNumber, const char* name,
                                                       CPluginWrapperInterface* wrapper_, std::int32_t minInteger,
                                                       std::int32_t maxInteger)
    : CPluginControl_Discrete(controlNumber, name, minInteger, maxInteger, 0, true), wrapper(wrapper_)
{
    if (wrapper == nullptr)
        return;
    const std::int32_t index = GetControlNumber() - rtas::kFirstCoreControl;
    const float coreValue = wrapper->GetParameter(index);
    const std::int32_t steps = GetNumSteps();
    // The integer is a step number counted from 0; an empty range starts at 0.
    std::int32_t step = 0;
    if (steps > 0) {
        // Truncation picks the band: with 4 steps 0.6 gives 2.4, so step 2. A core value of 1.0
        // gives 4, one past the end, and is pulled back to 3.
        step = static_cast<std::int32_t>(coreValue * static_cast<float>(steps));
        if (step >= steps)
            step = steps - 1;
    }
    const std::int32_t value = ConvertIntToControlValue(step);
    SetDefaultValue(value);
    SetValue(value);
    automatable = wrapper->CanBeAutomated(index);
}

CPluginControl_DiscreteVST::~CPluginControl_DiscreteVST() = default;

bool CPluginControl_DiscreteVST::IsAutomatable() const
{
    return automatable;
}

void CPluginControl_DiscreteVST::GetValueString(char* text, std::int32_t maxLength, std::int32_t value) const
{
    if (wrapper == nullptr)
        return;
    const std::int32_t steps = GetNumSteps();
    float coreValue = 0.0f;
    if (steps > 0) {
        // The middle of the step's band of the core's 0..1 range.
        const double n = static_cast<double>(steps);
        // With 4 steps, step 2 starts at 0.5 and is shown as 0.625. The middle stays clear of the
        // band's edges, where rounding could land on a neighbouring step.
        const float start = static_cast<float>(static_cast<double>(ConvertControlValueToInt(value)) / n);
        coreValue = static_cast<float>(static_cast<double>(start) + 0.5 / n);
    }
    rtas::WriteValueText(*wrapper, GetControlNumber() - rtas::kFirstCoreControl, coreValue, text, maxLength);
}
