// A display delegate bound to one parameter of one core instance: the text
// of any value comes from the core through the value-display request, a
// request buffer that carries the value to be shown behind a tag.
#pragma once

#include "AAX_IDisplayDelegate.h"
#include "sdk/TypedValueSearch.h"
#include "vst2/vst2.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

constexpr std::size_t valueDisplayBufferSize = 1024;

// How a value is shown when the core gives no text for it: the core's own
// normalized value.
constexpr const char* unansweredValueFormat = "%.3f";

// Asks the core for the text of `value` for one parameter. The reply is
// the zero-terminated text written from byte 0 of the buffer; it is read no
// further than the buffer's end. A reply that still begins with the
// request's tag is no text of the core's (it did not answer, or its record
// has no dispatcher to ask): the value is shown as a number instead.
inline void requestValueDisplay (AEffect* effect, VstInt32 index, float value, char (&buffer)[valueDisplayBufferSize])
{
    std::memcpy (buffer, kValueDisplayTag, kValueDisplayTagSize);
    std::memcpy (buffer + kValueDisplayValueOffset, &value, sizeof value);
    buffer[kValueDisplayRequestSize - 1] = '\0';

    if (effect->dispatcher != nullptr)
        effect->dispatcher (effect, effGetParamDisplay, index, 0, buffer, 0.0f);

    buffer[valueDisplayBufferSize - 1] = '\0';

    if (std::memcmp (buffer, kValueDisplayTag, kValueDisplayTagSize) == 0)
        std::snprintf (buffer, sizeof buffer, unansweredValueFormat, static_cast<double> (value));
}

template <typename T>
class AAX_CVST_Bound_DisplayDelegate : public AAX_IDisplayDelegate<T>
{
public:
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

    // No core call turns text into a value: the value is searched among the
    // core's texts (see TypedValueSearch). A text that the search cannot
    // place reports failure and leaves `value`.
    bool StringToValue (const AAX_CString& valueString, T* value) const override
    {
        const auto showText = [this] (double at, char (&buffer)[valueDisplayBufferSize])
        {
            requestValueDisplay (coreEffect, index, static_cast<float> (at), buffer);
        };

        double found = 0.0;

        if (! findTypedValue<valueDisplayBufferSize> (valueString.Get(), showText, found))
            return false;

        *value = static_cast<T> (found);
        return true;
    }

private:
    AEffect* coreEffect;
    std::int32_t index;
};
