// One parameter of an effect as its parameter manager holds it.
#pragma once

#include "AAX_CString.h"
#include "AAX_Enums.h"

#include <cstdint>

class AAX_IParameter
{
public:
    virtual ~AAX_IParameter() = default;

    virtual AAX_CParamID Identifier() const = 0;
    virtual const AAX_CString& Name() const = 0;
    virtual void SetName(const AAX_CString& name) = 0;
    virtual void AddShortenedName(const AAX_CString& name) = 0;
    virtual void ClearShortenedNames() = 0;
    // The longest of the full name and the shortened names that has at most
    // length characters; the shortest of them when none fits.
    virtual const AAX_CString& GetShortenedName(std::int32_t length) const = 0;

    virtual bool Automatable() const = 0;
    virtual void SetNumberOfSteps(std::uint32_t steps) = 0;
    virtual std::uint32_t GetNumberOfSteps() const = 0;
    virtual void SetType(AAX_EParameterType type) = 0;
    virtual AAX_EParameterType GetType() const = 0;

    virtual double GetNormalizedValue() const = 0;
    virtual void SetNormalizedValue(double normalizedValue) = 0;
    virtual double GetNormalizedDefaultValue() const = 0;
    virtual void SetToDefaultValue() = 0;

    // The text of the current value, or of a given normalized value; a
    // maxLength of 0 or less asks for the full text.
    virtual bool GetValueString(std::int32_t maxLength, AAX_CString* text) const = 0;
    virtual bool GetNormalizedValueString(double normalizedValue, std::int32_t maxLength, AAX_CString* text) const = 0;
    virtual bool GetNormalizedValueFromString(const AAX_CString& text, double* normalizedValue) const = 0;
    // The unit that the parameter's display appends, or the empty text.
    virtual AAX_CString Unit() const = 0;
};
