// Wraps a display and appends a unit to its texts, directly, without a
// separator. With a maximum length the unit is appended only when the text
// and the unit fit together.
#pragma once

#include "AAX_CString.h"
#include "AAX_IDisplayDelegate.h"

#include <memory>

template <typename T>
class AAX_CUnitDisplayDelegateDecorator : public AAX_IDisplayDelegate<T>
{
public:
    // Keeps a clone of the wrapped display.
    AAX_CUnitDisplayDelegateDecorator(const AAX_IDisplayDelegate<T>& display, const AAX_CString& unit)
        : display_(display.Clone()), unit_(unit)
    {
    }

    AAX_CUnitDisplayDelegateDecorator(const AAX_CUnitDisplayDelegateDecorator& other)
        : display_(other.display_->Clone()), unit_(other.unit_)
    {
    }
    AAX_CUnitDisplayDelegateDecorator& operator=(const AAX_CUnitDisplayDelegateDecorator&) = delete;

    AAX_CUnitDisplayDelegateDecorator* Clone() const override { return new AAX_CUnitDisplayDelegateDecorator(*this); }

    bool ValueToString(T value, std::int32_t maxNumChars, AAX_CString* valueString) const override
    {
        const bool ok = display_->ValueToString(value, maxNumChars, valueString);
        if (maxNumChars < 0 || valueString->Length() + unit_.Length() <= static_cast<std::uint32_t>(maxNumChars))
            valueString->Append(unit_);
        return ok;
    }

    bool ValueToString(T value, AAX_CString* valueString) const override
    {
        const bool ok = display_->ValueToString(value, valueString);
        valueString->Append(unit_);
        return ok;
    }

    // A text that ends with the unit is handed on without it.
    bool StringToValue(const AAX_CString& valueString, T* value) const override
    {
        const std::string& text = valueString.StdString();
        const std::string& unit = unit_.StdString();
        if (!unit.empty() && text.size() >= unit.size()
            && text.compare(text.size() - unit.size(), unit.size(), unit) == 0)
            return display_->StringToValue(AAX_CString(text.substr(0, text.size() - unit.size())), value);
        return display_->StringToValue(valueString, value);
    }

    const AAX_CString& Unit() const { return unit_; }

private:
    std::unique_ptr<AAX_IDisplayDelegate<T>> display_;
    AAX_CString unit_;
};
