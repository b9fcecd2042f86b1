// The VST 2 host callback that every processor hands to its core: one free
// function for all instances, which finds its processor through the effect
// record's resvd1.
#pragma once

#include "vst2/vst2.h"

#include <cstdint>

struct CoreCapability
{
    const char* text;
    std::int32_t answer; // negative only in the end row
};

constexpr int coreCapabilityRows = 14; // thirteen capabilities and the end row
extern const CoreCapability coreCapabilities[coreCapabilityRows];

constexpr const char* coreHostVendor = "ZRVtonecraft";
constexpr const char* coreHostProduct = "ZRV_AAX";
constexpr VstIntPtr coreHostVersion = 2;
constexpr VstInt32 coreHostCurrentId = vstFourCC ('Z', 'z', 'T', 'V');
constexpr VstIntPtr sampleRateWithoutProcessor = 44100;
constexpr VstIntPtr blockSizeWithoutProcessor = 1024;

// The answer of the capability table for a text; 0 for any other text and
// for a null text.
VstIntPtr lookUpCoreCapability (const char* text);

VstIntPtr VSTCALLBACK coreHostCallback (AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                                        void* ptr, float opt);
