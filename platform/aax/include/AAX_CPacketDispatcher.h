// Routes parameter values to the data-in ports of the algorithm context:
// on every value change of a registered parameter its value is posted to
// the host, through the controller, as a packet for the port's field.
#pragma once

#include "AAX.h"

#include <string>
#include <vector>

class AAX_IController;
class AAX_CParameterManager;

class AAX_CPacketDispatcher
{
public:
    void Initialize(AAX_IController* controller, const AAX_CParameterManager* parameters);
    // Posts the parameter's current value at once, so the port starts
    // defined.
    AAX_Result RegisterPacket(AAX_CParamID parameterID, AAX_CFieldIndex portField);
    // Posts the parameter's value to every port it is routed to.
    AAX_Result Dispatch(AAX_CParamID parameterID) const;

private:
    struct Route
    {
        std::string parameterID;
        AAX_CFieldIndex field;
    };
    AAX_Result Post(const Route& route) const;

    AAX_IController* controller_ = nullptr;
    const AAX_CParameterManager* parameters_ = nullptr;
    std::vector<Route> routes_;
};
