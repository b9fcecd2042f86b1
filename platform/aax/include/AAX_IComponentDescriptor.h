// One configuration of an effect: the fields of its algorithm context, its
// properties and its native process procedure.
#pragma once

#include "AAX_Callbacks.h"
#include "AAX_Enums.h"

#include <cstdint>

class AAX_IPropertyMap;

class AAX_IComponentDescriptor
{
public:
    virtual AAX_Result AddAudioIn(AAX_CFieldIndex field) = 0;
    virtual AAX_Result AddAudioOut(AAX_CFieldIndex field) = 0;
    virtual AAX_Result AddAudioBufferLength(AAX_CFieldIndex field) = 0;
    virtual AAX_Result AddDataInPort(AAX_CFieldIndex field, std::uint32_t packetSize, AAX_EDataInPortType type) = 0;
    virtual AAX_Result AddPrivateData(AAX_CFieldIndex field, std::int32_t dataSize, std::uint32_t options) = 0;
    // The map belongs to the descriptor.
    virtual AAX_IPropertyMap* NewPropertyMap() = 0;
    virtual AAX_Result AddProcessProc_Native(AAX_CProcessProc processProc, AAX_IPropertyMap* properties,
                                             AAX_CInstanceInitProc instanceInitProc = nullptr,
                                             AAX_CBackgroundProc backgroundProc = nullptr,
                                             AAX_CSelector* procID = nullptr) = 0;

protected:
    ~AAX_IComponentDescriptor() = default;
};
