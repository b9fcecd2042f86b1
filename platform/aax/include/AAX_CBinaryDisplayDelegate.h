// The display of a two-state parameter: one text for false, one for true.
#pragma once

#include "AAX_CString.h"
#include "AAX_IDisplayDelegate.h"

template <typename T>
class AAX_CBinaryDisplayDelegate : public AAX_IDisplayDelegate<T>
{
public:
    AAX_CBinaryDisplayDelegate(const char* falseString, const char* trueString)
        : falseString_(falseString), trueString_(trueString)
    {
    }

    // The copy is made with new and returned as a plain pointer, so the caller has to take
    // ownership of it.
    AAX_CBinaryDisplayDelegate* Clone() const override { return new AAX_CBinaryDisplayDelegate(*this); }

    // A maximum length cuts the text.
    bool ValueToString(T value, std::int32_t maxNumChars, AAX_CString* valueString) const override
    {
        // Writes the full text first, then cuts it. A negative maximum means no limit and 0 leaves
        // an empty text; "Bypassed" with a maximum of 3 becomes "Byp".
        ValueToString(value, valueString);
        if (maxNumChars >= 0 && valueString->Length() > static_cast<std::uint32_t>(maxNumChars))
            *valueString = valueString->SubString(0, static_cast<std::uint32_t>(maxNumChars));
        return true;
    }

    bool ValueToString(T value, AAX_CString* valueString) const override
    {
        *valueString = value ? trueString_ : falseString_;
        return true;
    }

    bool StringToValue(const AAX_CString& valueString, T* value) const override
    {
        // The true text is tried first and wins if both texts are equal. An unknown text returns
        // false and leaves *value untouched, so callers must check the result.
        if (valueString == trueString_)
            *value = T(true);
        else if (valueString == falseString_)
            *value = T(false);
        else
            return false;
        return true;
    }

private:
    AAX_CString falseString_;
    AAX_CString trueString_;
};
