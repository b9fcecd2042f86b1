// The equaliser's parameters: what the host sees (names, units, texts,
// steps) and how a normalised 0..1 value maps onto a real setting.
#pragma once

#include <vst2/vst2.h>

#include <array>
#include <cstddef>

namespace tarvine {

enum ParameterId : int
{
    kLowCutFreq,
    kLowCutSlope,
    kLowCutOn,
    kLowShelfFreq,
    kLowShelfGain,
    kLowShelfOn,
    kPeak1Freq,
    kPeak1Gain,
    kPeak1Q,
    kPeak1On,
    kPeak2Freq,
    kPeak2Gain,
    kPeak2Q,
    kPeak2On,
    kPeak3Freq,
    kPeak3Gain,
    kPeak3Q,
    kPeak3On,
    kHighShelfFreq,
    kHighShelfGain,
    kHighShelfOn,
    kHighCutFreq,
    kHighCutSlope,
    kHighCutOn,
    kOutputGain,
    kParameterCount
};

// How a normalised value becomes a real one.
enum class Law
{
    Logarithmic, // min * (max / min) ^ v: frequencies and Q
    Linear,      // min + (max - min) * v: gains in dB
    Stepped,     // step k of n for v in [k / n, (k + 1) / n); v = 1 is the last step
};

enum class TextStyle
{
    Frequency, // "20.0", "250", "1.25 k", "12.5 k"
    Decibels,  // "-3.5", "0.0", "+6.0"
    Quality,   // "0.71", "10.0"
    Slope,     // "12", "24", "36", "48"
    Switch,    // "Off", "On"
};

struct ParameterInfo
{
    const char* name;  // at most 31 characters
    const char* label; // unit, at most 15 characters
    Law law;
    TextStyle style;
    double minimum; // real range; for a stepped parameter the first and last step's value
    double maximum;
    int steps;      // stepped parameters only
    int group;      // the band it belongs to, for hosts that show categories
};

constexpr int kGroupCount = 8;

const ParameterInfo& parameterInfo(int index);
const char* groupName(int group);
int groupSize(int group);

bool isValidParameter(int index);
bool isStepped(int index);

// Normalised value of a real setting, clamped to the range; for a stepped
// parameter the nearest step is taken and step k of n gives k / (n - 1).
float toNormalised(int index, double real);
// Real setting of a normalised value (for a stepped parameter: its step's
// real value, e.g. 24 for the second slope step).
double toReal(int index, float normalised);
// Step number (0 .. steps - 1) of a normalised value of a stepped parameter.
int stepOf(int index, float normalised);

// A value from a host, brought into 0..1; NaN becomes 0.
float clampNormalised(float value);

// The value's text, without its unit. Every text with its terminating zero
// fits kVstMaxParamStrLen bytes, the smallest buffer a host may pass.
void formatValue(int index, float normalised, char* text, std::size_t capacity);

void fillProperties(int index, VstParameterProperties& properties);

using ParameterValues = std::array<float, kParameterCount>;

} // namespace tarvine
