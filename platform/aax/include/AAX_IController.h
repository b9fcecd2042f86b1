// The host's side of one instance: its rates and formats, its latency, the
// packets that feed the algorithm's data-in ports, and its transport.
#pragma once

#include "AAX_Enums.h"

#include <cstdint>

class AAX_ITransport;
class IACFUnknown;

class AAX_IController
{
public:
    virtual AAX_Result GetSampleRate(AAX_CSampleRate* sampleRate) const = 0;
    virtual AAX_Result GetInputStemFormat(AAX_EStemFormat* format) const = 0;
    virtual AAX_Result GetOutputStemFormat(AAX_EStemFormat* format) const = 0;
    virtual AAX_Result GetSignalLatency(std::int32_t* samples) const = 0;
    virtual AAX_Result SetSignalLatency(std::int32_t samples) = 0;
    // Copies size bytes into the data-in port of the given field; they
    // reach the algorithm context of the next block.
    virtual AAX_Result PostPacket(AAX_CFieldIndex field, const void* data, std::uint32_t size) = 0;
    virtual AAX_ITransport* GetTransport() = 0;
    // The instance's parameters object, as the host holds it.
    virtual IACFUnknown* GetEffectParameters() = 0;

protected:
    ~AAX_IController() = default;
};
