// A property map that keeps every property in the order it was added.
#pragma once

#include "AAX_IPropertyMap.h"
#include "aax_host/DescriptionLog.h"

#include <vector>

namespace aaxhost {

struct PropertyRecord
{
    AAX_EProperty property;
    AAX_CPropertyValue value;
};

class RecordingPropertyMap final : public AAX_IPropertyMap
{
public:
    explicit RecordingPropertyMap(DescriptionLog* log) : log_(log) {}

    AAX_CBoolean AddProperty(AAX_EProperty property, AAX_CPropertyValue value) override;
    // The value added last for the property.
    AAX_CBoolean GetProperty(AAX_EProperty property, AAX_CPropertyValue* value) const override;

    const std::vector<PropertyRecord>& properties() const { return properties_; }

private:
    DescriptionLog* log_;
    std::vector<PropertyRecord> properties_;
};

} // namespace aaxhost
