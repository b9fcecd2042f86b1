// A host control for a core parameter with integer steps.
#pragma once

#include <cstdint>

#include "CPluginControl_Discrete.h"

class CPluginWrapperInterface;

class CPluginControl_DiscreteVST : public CPluginControl_Discrete {
public:
    CPluginControl_DiscreteVST(std::int32_t controlNumber, const char* name, CPluginWrapperInterface* wrapper,
                               std::int32_t minInteger, std::int32_t maxInteger);

    void GetValueString(char* text, std::int32_t maxLength, std::int32_t value) const override;
    bool IsAutomatable() const override;
    ~CPluginControl_DiscreteVST() override;

private:
    // May be null; the control does not delete it, so it must outlive any call that uses it.
    CPluginWrapperInterface* wrapper;
    // Set once from the core's answer in the constructor; stays true when there is no wrapper.
    bool automatable = true;
};
