/*
 * Keeps properties in the order they were added, repeats included, and logs each addition. Lookups
 * run backwards, so a property set to 5 and then to 7 reads 7.
 */
#include "aax_host/RecordingPropertyMap.h"

#include <string>

namespace aaxhost {

AAX_CBoolean RecordingPropertyMap::AddProperty(AAX_EProperty property, AAX_CPropertyValue value)
{
    properties_.push_back(PropertyRecord{property, value});
    log_->push_back("AddProperty " + std::to_string(property) + " " + std::to_string(value));
    return 1;
}

AAX_CBoolean RecordingPropertyMap::GetProperty(AAX_EProperty property, AAX_CPropertyValue* value) const
{
    for (auto it = properties_.rbegin(); it != properties_.rend(); ++it)
        if (it->property == property)
        {
            // A null pointer merely asks whether the property exists.
            if (value != nullptr)
                *value = it->value;
            return 1;
        }
    return 0;
}

} // namespace aaxhost
