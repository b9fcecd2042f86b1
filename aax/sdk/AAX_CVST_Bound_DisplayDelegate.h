// A display delegate bound to one parameter of one core instance: the text
// of any value comes from the core through the value-display request, a
// request buffer that carries the value to be shown behind a tag.
#pragma once

#include "AAX_IDisplayDelegate.h"
#include "sdk/DisplayTextNumber.h"
#include "vst2/vst2.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>

constexpr std::size_t valueDisplayBufferSize = 1024;

// Asks the core for the text of `value` for one parameter. The reply is
// the zero-terminated text written from byte 0 of the buffer; it is read no
// further than the buffer's end.
inline void requestValueDisplay (AEffect* effect, VstInt32 index, float value, char (&buffer)[valueDisplayBufferSize])
{
    std::memcpy (buffer, kValueDisplayTag, kValueDisplayTagSize);
    std::memcpy (buffer + kValueDisplayValueOffset, &value, sizeof value);
    buffer[kValueDisplayRequestSize - 1] = '\0';
    effect->dispatcher (effect, effGetParamDisplay, index, 0, buffer, 0.0f);
    buffer[valueDisplayBufferSize - 1] = '\0';
}

template <typename T>
class AAX_CVST_Bound_DisplayDelegate : public AAX_IDisplayDelegate<T>
{
public:
    // Steps of the search for a typed value; 2^-24 is below a float's
    // resolution near 1.
    static constexpr int searchSteps = 24;

    AAX_CVST_Bound_DisplayDelegate (AEffect* effect, std::int32_t parameterIndex)
        : coreEffect (effect), index (parameterIndex)
    {
    }

    AAX_CVST_Bound_DisplayDelegate* Clone() const override
    {
        return new (std::nothrow) AAX_CVST_Bound_DisplayDelegate (*this);
    }

    // The full text, however long: the core's texts are not cut here.
    bool ValueToString (T value, std::int32_t /*maxNumChars*/, AAX_CString* valueString) const override
    {
        return ValueToString (value, valueString);
    }

    bool ValueToString (T value, AAX_CString* valueString) const override
    {
        char buffer[valueDisplayBufferSize];
        requestValueDisplay (coreEffect, index, static_cast<float> (value), buffer);
        valueString->Clear();
        valueString->Set (buffer);
        return true;
    }

    // No core call turns text into a value. When the typed text is a number
    // and the core's texts at 0 and 1 are numbers, the value whose text comes
    // nearest is found by bisection over 0..1, which holds only for a core
    // text that rises or falls steadily with the value; a number beyond the
    // texts of the two ends gives that end. Any text that is not wholly a
    // number, a core text that is no number, or one that leaves the range
    // between the texts around it (the text does not follow the value)
    // reports failure and leaves `value`.
    bool StringToValue (const AAX_CString& valueString, T* value) const override
    {
        const auto typed = readDisplayTextNumber (valueString.Get());

        if (! typed.found || ! typed.wholeText)
            return false;

        double lowValue = 0.0, highValue = 1.0;
        double lowText = 0.0, highText = 0.0;

        if (! displayedNumber (lowValue, lowText) || ! displayedNumber (highValue, highText))
            return false;

        const double target = typed.value;

        if (lowText == highText)
        {
            if (target != lowText)
                return false;

            *value = static_cast<T> (lowValue);
            return true;
        }

        const bool rising = highText > lowText;

        if (rising ? target <= lowText : target >= lowText)
            return store (lowValue, value);

        if (rising ? target >= highText : target <= highText)
            return store (highValue, value);

        for (int step = 0; step < searchSteps; ++step)
        {
            const double middleValue = 0.5 * (lowValue + highValue);
            double middleText = 0.0;

            if (! displayedNumber (middleValue, middleText) || ! liesBetween (middleText, lowText, highText))
                return false;

            if ((middleText < target) == rising)
            {
                lowValue = middleValue;
                lowText = middleText;
            }
            else
            {
                highValue = middleValue;
                highText = middleText;
            }
        }

        return store (std::fabs (target - lowText) <= std::fabs (highText - target) ? lowValue : highValue, value);
    }

private:
    bool displayedNumber (double at, double& number) const
    {
        char buffer[valueDisplayBufferSize];
        requestValueDisplay (coreEffect, index, static_cast<float> (at), buffer);
        const auto reply = readDisplayTextNumber (buffer);
        number = reply.value;
        return reply.found;
    }

    // Inclusive, for texts at either end that rise or fall.
    static bool liesBetween (double text, double oneEnd, double otherEnd)
    {
        return oneEnd <= otherEnd ? oneEnd <= text && text <= otherEnd : otherEnd <= text && text <= oneEnd;
    }

    static bool store (double found, T* value)
    {
        *value = static_cast<T> (found);
        return true;
    }

    AEffect* coreEffect;
    std::int32_t index;
};
