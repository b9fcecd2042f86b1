// What the wrapper answers a core that asks its host for its capabilities.
#pragma once

#include <cstdint>

struct HostCapability
{
    const char* text;
    std::int32_t answer; // negative: the end of the table
};

// The rows in the order they are compared, ending with the "end" row.
extern const HostCapability kHostCapabilities[];

// The table's answer for a capability text; 0 for null or unknown texts.
std::int32_t HostCapabilityAnswer(const char* text);
