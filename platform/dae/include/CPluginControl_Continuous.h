// A control over a real range. The mapping between real and control value is
// the subclass's; typed numbers may carry a prefix from the prefix table.
#pragma once

#include "CPluginControl.h"

// One prefix of typed entry: "k" scales by 1e3 and so on.
struct SDAEValuePrefix {
    const char* prefix;
    double factor;
};
// The standard table: none x1, k, M, G, T, P, E; ends with a null prefix.
extern const SDAEValuePrefix kDAEStandardPrefixes[];

class CPluginControl_Continuous : public CPluginControl {
public:
    CPluginControl_Continuous(int32_t controlNumber, const char* names, double minReal, double maxReal,
                              double defaultReal, bool automatable, const char* unit = "",
                              const SDAEValuePrefix* prefixes = kDAEStandardPrefixes);

    int32_t GetDefaultValue() const override;
    void SetDefaultValue(int32_t value) override;
    int32_t ConvertStringToValue(const char* text, int32_t* value) const override;
    bool IsKeyValid(char key) const override;
    int32_t GetControlType() const override;
    // The real of value with the unit text after it.
    void GetValueString(char* text, int32_t maxLength, int32_t value) const override;
    ~CPluginControl_Continuous() override;
    virtual int32_t ConvertRealToControlValue(double real) const = 0;
    virtual double ConvertControlValueToReal(int32_t value) const = 0;

    double GetMinReal() const { return fMinReal; }
    double GetMaxReal() const { return fMaxReal; }
    double GetDefaultReal() const { return fDefaultReal; }

private:
    double fMinReal;
    double fMaxReal;
    double fDefaultReal;
    std::string fUnit;
    const SDAEValuePrefix* fPrefixes;
};
