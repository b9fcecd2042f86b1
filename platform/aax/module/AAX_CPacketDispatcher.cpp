/*
 * Sends parameter values to the host as 32-bit words, each on the field its route names.
 * RegisterPacket adds a route and posts at once; Dispatch posts again for the routes of a changed
 * parameter. Both end in Post, which finds the parameter by identifier and reads its current
 * value. Until Initialize has supplied controller and parameters, Post returns
 * AAX_ERROR_NOT_INITIALIZED.
 */
#include "AAX_CPacketDispatcher.h"

#include "AAX_CParameter.h"
#include "AAX_CParameterManager.h"
#include "AAX_IController.h"

#include <cstring>

namespace {

// The packet of a parameter: a two-state or integer parameter as a 32-bit
// word, a float parameter as its 32-bit float, anything else as its
// normalized value in a 32-bit float.
std::int32_t PacketWord(const AAX_IParameter& parameter)
{
    if (const auto* binary = dynamic_cast<const AAX_CParameter<bool>*>(&parameter))
        return binary->GetValue() ? 1 : 0;
    if (const auto* integer = dynamic_cast<const AAX_CParameter<std::int32_t>*>(&parameter))
        return integer->GetValue();
    // The normalized value is the fallback; a float parameter replaces it with its real value
    // below.
    float real = static_cast<float>(parameter.GetNormalizedValue());
    if (const auto* continuous = dynamic_cast<const AAX_CParameter<float>*>(&parameter))
        real = continuous->GetValue();
    std::int32_t word = 0;
    // Carries the float's bits, not a rounded integer: 1.0f becomes the word 0x3F800000.
    std::memcpy(&word, &real, sizeof word);
    return word;
}

} // namespace

void AAX_CPacketDispatcher::Initialize(AAX_IController* controller, const AAX_CParameterManager* parameters)
{
    controller_ = controller;
    parameters_ = parameters;
}

AAX_Result AAX_CPacketDispatcher::RegisterPacket(AAX_CParamID parameterID, AAX_CFieldIndex portField)
{
    if (parameterID == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;
    routes_.push_back(Route{parameterID, portField});
    // Gives the port a value before the first change. The route is kept even when this post fails.
    return Post(routes_.back());
}

AAX_Result AAX_CPacketDispatcher::Dispatch(AAX_CParamID parameterID) const
{
    if (parameterID == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;
    AAX_Result result = AAX_SUCCESS;
    // A parameter may feed several fields. A failed post does not stop the others, and the last
    // failure is returned.
    for (const Route& route : routes_)
        if (route.parameterID == parameterID)
        {
            const AAX_Result posted = Post(route);
            if (posted != AAX_SUCCESS)
                result = posted;
        }
    return result;
}

AAX_Result AAX_CPacketDispatcher::Post(const Route& route) const
{
    if (controller_ == nullptr || parameters_ == nullptr)
        return AAX_ERROR_NOT_INITIALIZED;
    const AAX_IParameter* parameter = parameters_->GetParameterByID(route.parameterID.c_str());
    if (parameter == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;
    const std::int32_t word = PacketWord(*parameter);
    return controller_->PostPacket(route.field, &word, sizeof word);
}
