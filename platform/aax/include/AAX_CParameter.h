// A parameter whose real value is of type T: a taper maps it to and from
// the normalized value, a display turns it into text.
#pragma once

#include "AAX_CParameterNames.h"
#include "AAX_CUnitDisplayDelegateDecorator.h"
#include "AAX_IDisplayDelegate.h"
#include "AAX_IParameter.h"
#include "AAX_ITaperDelegate.h"

#include <memory>
#include <string>

// Stores one real value of type T and converts it whenever the host's side of the interface is
// used. Normalized values pass through the taper and texts through the display, so a text entered
// by the user goes from display to real value to taper. Names are delegated to a separate holder,
// while steps and type are plain settings that no conversion here reads. Setters change only the
// stored state and notify nobody, so a caller that needs the new value posted must do that itself.
template <typename T>
class AAX_CParameter : public AAX_IParameter
{
public:
    // Keeps clones of taper and display.
    AAX_CParameter(AAX_CParamID identifier, const AAX_CString& name, T defaultValue,
                   const AAX_ITaperDelegate<T>& taper, const AAX_IDisplayDelegate<T>& display, bool automatable)
        : identifier_(identifier != nullptr ? identifier : ""),
          names_(name),
          defaultValue_(defaultValue),
          value_(defaultValue),
          taper_(taper.Clone()),
          display_(display.Clone()),
          automatable_(automatable)
    {
    }

    AAX_CParamID Identifier() const override { return identifier_.c_str(); }
    const AAX_CString& Name() const override { return names_.Name(); }
    void SetName(const AAX_CString& name) override { names_.SetName(name); }
    void AddShortenedName(const AAX_CString& name) override { names_.Add(name); }
    void ClearShortenedNames() override { names_.Clear(); }
    const AAX_CString& GetShortenedName(std::int32_t length) const override { return names_.OfLength(length); }

    bool Automatable() const override { return automatable_; }
    void SetNumberOfSteps(std::uint32_t steps) override { steps_ = steps; }
    std::uint32_t GetNumberOfSteps() const override { return steps_; }
    void SetType(AAX_EParameterType type) override { type_ = type; }
    AAX_EParameterType GetType() const override { return type_; }

    double GetNormalizedValue() const override { return taper_->RealToNormalized(value_); }
    // The taper's result is stored as it comes, without ConstrainRealValue, so the range here
    // rests on NormalizedToReal. Reading back converts again and may differ from the number passed
    // in if the taper rounds.
    void SetNormalizedValue(double normalizedValue) override { value_ = taper_->NormalizedToReal(normalizedValue); }
    double GetNormalizedDefaultValue() const override { return taper_->RealToNormalized(defaultValue_); }
    // Neither this nor the constructor constrains the default, so it must already lie in the
    // taper's range.
    void SetToDefaultValue() override { value_ = defaultValue_; }

    bool GetValueString(std::int32_t maxLength, AAX_CString* text) const override
    {
        return TextOf(value_, maxLength, text);
    }
    bool GetNormalizedValueString(double normalizedValue, std::int32_t maxLength, AAX_CString* text) const override
    {
        return TextOf(taper_->NormalizedToReal(normalizedValue), maxLength, text);
    }
    bool GetNormalizedValueFromString(const AAX_CString& text, double* normalizedValue) const override
    {
        T real{};
        // On failure the caller's normalizedValue stays untouched.
        if (!display_->StringToValue(text, &real))
            return false;
        *normalizedValue = taper_->RealToNormalized(real);
        return true;
    }
    AAX_CString Unit() const override
    {
        // Only the outermost display is examined: a unit decorator wrapped inside another display
        // yields an empty unit.
        const auto* decorator = dynamic_cast<const AAX_CUnitDisplayDelegateDecorator<T>*>(display_.get());
        return decorator != nullptr ? decorator->Unit() : AAX_CString();
    }

    T GetValue() const { return value_; }
    void SetValue(T value) { value_ = taper_->ConstrainRealValue(value); }
    const AAX_ITaperDelegate<T>& Taper() const { return *taper_; }
    const AAX_IDisplayDelegate<T>& Display() const { return *display_; }

private:
    bool TextOf(T real, std::int32_t maxLength, AAX_CString* text) const
    {
        // Zero or less means unlimited and must take the overload without a length, since a unit
        // decorator given 0 would treat it as a real limit and drop its unit.
        return maxLength > 0 ? display_->ValueToString(real, maxLength, text) : display_->ValueToString(real, text);
    }

    // An own copy, so the pointer from Identifier() doesn't depend on the caller's string and
    // lasts as long as the parameter.
    std::string identifier_;
    AAX_CParameterNames names_;
    T defaultValue_;
    T value_;
    std::unique_ptr<AAX_ITaperDelegate<T>> taper_;
    std::unique_ptr<AAX_IDisplayDelegate<T>> display_;
    bool automatable_;
    std::uint32_t steps_ = 2;
    AAX_EParameterType type_ = AAX_eParameterType_Continuous;
};
