// The algorithm context of one instance as the native process procedure
// reads it: one pointer per field, in the order the component description
// declares them.
#pragma once

#include "AAX.h"

#include <cstddef>
#include <cstdint>

namespace AAXClasses {

class JuceAAX_Processor;

enum : AAX_CFieldIndex
{
    kFieldInputChannels = 0,
    kFieldOutputChannels = 1,
    kFieldBufferLength = 2,
    kFieldBypass = 3,
    kFieldPrivateData = 4,
};

constexpr std::uint32_t kBypassPacketSize = sizeof(std::int32_t);
constexpr std::int32_t kPrivateDataSize = 8;

struct JuceAlgorithmContext
{
    float* const* inputChannels;
    float* const* outputChannels;
    const std::int32_t* bufferLength;
    const std::int32_t* bypass;
    JuceAAX_Processor* const* processor; // the private data: the parameters object
};

static_assert(sizeof(void*) == kPrivateDataSize, "the private data holds one 64-bit pointer");
static_assert(offsetof(JuceAlgorithmContext, inputChannels) == kFieldInputChannels * sizeof(void*), "field 0");
static_assert(offsetof(JuceAlgorithmContext, outputChannels) == kFieldOutputChannels * sizeof(void*), "field 1");
static_assert(offsetof(JuceAlgorithmContext, bufferLength) == kFieldBufferLength * sizeof(void*), "field 2");
static_assert(offsetof(JuceAlgorithmContext, bypass) == kFieldBypass * sizeof(void*), "field 3");
static_assert(offsetof(JuceAlgorithmContext, processor) == kFieldPrivateData * sizeof(void*), "field 4");

// The native process procedure: serves each context in turn.
void algorithmProcessCallback(void* const instancesBegin[], const void* instancesEnd);

} // namespace AAXClasses
