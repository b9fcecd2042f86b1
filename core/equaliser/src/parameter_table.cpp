/*
 * Holds one constant table row per parameter and derives from it the conversion between normalised
 * and real values, the display texts and the properties reported to the host. toReal and
 * toNormalised are inverses for settings within range, apart from rounding and the snapping of
 * stepped parameters. formatValue goes through toReal, so a text shows the setting that the
 * normalised value stands for. Apart from isValidParameter, the functions that take an index or a
 * group use it unchecked, so callers validate it first.
 */
#include "parameter_table.h"

#include "text_copy.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace tarvine {
namespace {

// Normalised values are relative to these ranges, so changing a range moves the real setting
// behind an unchanged value: at 0.75 a band gain of 18 gives +9 dB, while 24 would give +12 dB.
// The lower bounds of frequency and Q must stay above zero for the logarithmic law.
constexpr double kFreqMin = 20.0;
constexpr double kFreqMax = 20000.0;
constexpr double kBandGainDb = 18.0;
constexpr double kOutputGainDb = 24.0;
constexpr double kQMin = 0.1;
constexpr double kQMax = 10.0;

// Only reported to the host; toReal does not round continuous values to these steps.
constexpr float kFloatStep = 0.01f;
constexpr float kSmallFloatStep = 0.001f;
constexpr float kLargeFloatStep = 0.1f;

// The numbers index kGroupNames, so both lists must keep the same order.
enum Group
{
    kGroupLowCut,
    kGroupLowShelf,
    kGroupPeak1,
    kGroupPeak2,
    kGroupPeak3,
    kGroupHighShelf,
    kGroupHighCut,
    kGroupOutput,
};

constexpr const char* kGroupNames[kGroupCount] = {
    "Low Cut", "Low Shelf", "Peak 1", "Peak 2", "Peak 3", "High Shelf", "High Cut", "Output",
};

constexpr ParameterInfo freq(const char* name, int group)
{
    return {name, "Hz", Law::Logarithmic, TextStyle::Frequency, kFreqMin, kFreqMax, 0, group};
}
constexpr ParameterInfo gain(const char* name, int group, double range)
{
    return {name, "dB", Law::Linear, TextStyle::Decibels, -range, range, 0, group};
}
constexpr ParameterInfo quality(const char* name, int group)
{
    return {name, "", Law::Logarithmic, TextStyle::Quality, kQMin, kQMax, 0, group};
}
// Four steps from 12 to 48 lie 12 apart: 12, 24, 36 and 48.
constexpr ParameterInfo slope(const char* name, int group)
{
    return {name, "dB/oct", Law::Stepped, TextStyle::Slope, 12.0, 48.0, 4, group};
}
constexpr ParameterInfo onOff(const char* name, int group)
{
    return {name, "", Law::Stepped, TextStyle::Switch, 0.0, 1.0, 2, group};
}

// Indexed by ParameterId, so the rows must follow the order of that enum. Swapped rows still
// compile. A forgotten row leaves a null name at the end, which stops the build in namesFit.
constexpr ParameterInfo kParameters[kParameterCount] = {
    freq("Low Cut Freq", kGroupLowCut),
    slope("Low Cut Slope", kGroupLowCut),
    onOff("Low Cut On", kGroupLowCut),
    freq("Low Shelf Freq", kGroupLowShelf),
    gain("Low Shelf Gain", kGroupLowShelf, kBandGainDb),
    onOff("Low Shelf On", kGroupLowShelf),
    freq("Peak 1 Freq", kGroupPeak1),
    gain("Peak 1 Gain", kGroupPeak1, kBandGainDb),
    quality("Peak 1 Q", kGroupPeak1),
    onOff("Peak 1 On", kGroupPeak1),
    freq("Peak 2 Freq", kGroupPeak2),
    gain("Peak 2 Gain", kGroupPeak2, kBandGainDb),
    quality("Peak 2 Q", kGroupPeak2),
    onOff("Peak 2 On", kGroupPeak2),
    freq("Peak 3 Freq", kGroupPeak3),
    gain("Peak 3 Gain", kGroupPeak3, kBandGainDb),
    quality("Peak 3 Q", kGroupPeak3),
    onOff("Peak 3 On", kGroupPeak3),
    freq("High Shelf Freq", kGroupHighShelf),
    gain("High Shelf Gain", kGroupHighShelf, kBandGainDb),
    onOff("High Shelf On", kGroupHighShelf),
    freq("High Cut Freq", kGroupHighCut),
    slope("High Cut Slope", kGroupHighCut),
    onOff("High Cut On", kGroupHighCut),
    gain("Output Gain", kGroupOutput, kOutputGainDb),
};

constexpr bool namesFit()
{
    for (const ParameterInfo& p : kParameters) {
        std::size_t n = 0, l = 0;
        while (p.name[n] != 0) ++n;
        while (p.label[l] != 0) ++l;
        if (n > 31 || l > 15) return false;
    }
    return true;
}
static_assert(namesFit(), "names must fit 32 bytes and labels 16 bytes with their zero");

// The longest text comes just below 10 kHz: 9996 Hz rounds to "10.00 k", seven characters and the
// zero.
void formatFrequency(double hz, char* text, std::size_t capacity)
{
    // Precision falls as the value grows so that the text stays short and
    // never reads smaller for a larger value.
    if (hz < 100.0)
        std::snprintf(text, capacity, "%.1f", hz);
    else if (hz < 1000.0)
        std::snprintf(text, capacity, "%.0f", hz);
    else if (hz < 10000.0)
        std::snprintf(text, capacity, "%.2f k", hz / 1000.0);
    else
        std::snprintf(text, capacity, "%.1f k", hz / 1000.0);
}

void formatDecibels(double db, char* text, std::size_t capacity)
{
    // Half of the last printed digit: -0.04 would otherwise come out as "-0.0".
    if (std::fabs(db) < 0.05)
        copyText(text, "0.0", capacity); // no "-0.0" or "+0.0"
    else
        std::snprintf(text, capacity, "%+.1f", db);
}

void formatQuality(double q, char* text, std::size_t capacity)
{
    std::snprintf(text, capacity, q < 10.0 ? "%.2f" : "%.1f", q);
}

} // namespace

const ParameterInfo& parameterInfo(int index)
{
    return kParameters[index];
}

const char* groupName(int group)
{
    return kGroupNames[group];
}

int groupSize(int group)
{
    return static_cast<int>(std::count_if(std::begin(kParameters), std::end(kParameters),
                                          [group](const ParameterInfo& p) { return p.group == group; }));
}

bool isValidParameter(int index)
{
    return index >= 0 && index < kParameterCount;
}

bool isStepped(int index)
{
    return kParameters[index].law == Law::Stepped;
}

float clampNormalised(float value)
{
    // The negated test is what catches NaN, since each ordered comparison with NaN is false; value
    // <= 0 would let it through.
    if (!(value > 0.0f)) return 0.0f; // NaN too
    return value < 1.0f ? value : 1.0f;
}

int stepOf(int index, float normalised)
{
    const int steps = kParameters[index].steps;
    const int step = static_cast<int>(clampNormalised(normalised) * static_cast<float>(steps));
    return std::min(step, steps - 1);
}

// Examples: a frequency at 0.5 is 20 * sqrt(1000), about 632 Hz; the output gain at 0.5 is -24 +
// 48 * 0.5 = 0 dB; a slope at 0.3 is step 1, so 12 + 36 * 1 / 3 = 24.
double toReal(int index, float normalised)
{
    const ParameterInfo& p = kParameters[index];
    const double v = clampNormalised(normalised);
    switch (p.law) {
    case Law::Logarithmic:
        return p.minimum * std::pow(p.maximum / p.minimum, v);
    case Law::Linear:
        return p.minimum + (p.maximum - p.minimum) * v;
    case Law::Stepped:
        return p.minimum + (p.maximum - p.minimum) * stepOf(index, normalised) / (p.steps - 1);
    }
    return p.minimum;
}

float toNormalised(int index, double real)
{
    const ParameterInfo& p = kParameters[index];
    // Clamping first keeps the logarithm's argument at 1 or above and the result within 0..1.
    const double r = std::clamp(real, p.minimum, p.maximum);
    switch (p.law) {
    case Law::Logarithmic:
        return static_cast<float>(std::log(r / p.minimum) / std::log(p.maximum / p.minimum));
    case Law::Linear:
        return static_cast<float>((r - p.minimum) / (p.maximum - p.minimum));
    case Law::Stepped: {
        // A slope of 24 gives k = round(12 / 36 * 3) = 1 and so 1/3, which stepOf maps back to
        // step 1, as 1/3 * 4 is about 1.33. Spreading the steps over n - 1 puts the last one at
        // exactly 1.
        const double k = std::round((r - p.minimum) / (p.maximum - p.minimum) * (p.steps - 1));
        return static_cast<float>(k / (p.steps - 1));
    }
    }
    return 0.0f;
}

void formatValue(int index, float normalised, char* text, std::size_t capacity)
{
    if (capacity == 0) return;
    const double real = toReal(index, normalised);
    switch (kParameters[index].style) {
    case TextStyle::Frequency:
        formatFrequency(real, text, capacity);
        break;
    case TextStyle::Decibels:
        formatDecibels(real, text, capacity);
        break;
    case TextStyle::Quality:
        formatQuality(real, text, capacity);
        break;
    case TextStyle::Slope:
        std::snprintf(text, capacity, "%.0f", real);
        break;
    case TextStyle::Switch:
        // A switch is exactly 0 or 1 by now, because toReal has already picked the step; a
        // normalised 0.5 counts as on.
        copyText(text, real >= 0.5 ? "On" : "Off", capacity);
        break;
    }
}

// Clears the whole record first, so that fields which do not apply to this kind of parameter read
// as zero. The flags tell the host which fields to use: integer steps for stepped parameters,
// float steps and ramping for the others.
void fillProperties(int index, VstParameterProperties& properties)
{
    const ParameterInfo& p = kParameters[index];
    std::memset(&properties, 0, sizeof properties);
    copyText(properties.label, p.label, sizeof properties.label);
    copyText(properties.shortLabel, p.label, sizeof properties.shortLabel);
    if (p.law == Law::Stepped) {
        properties.flags = kVstParameterUsesIntStep | kVstParameterUsesIntegerMinMax;
        if (p.style == TextStyle::Switch) properties.flags |= kVstParameterIsSwitch;
        properties.minInteger = 0;
        // The host counts steps from 0, so the four slopes give a maximum of 3 and a switch gives
        // 1.
        properties.maxInteger = p.steps - 1;
        properties.stepInteger = 1;
        properties.largeStepInteger = 1;
    } else {
        properties.flags = kVstParameterUsesFloatStep | kVstParameterCanRamp;
        properties.stepFloat = kFloatStep;
        properties.smallStepFloat = kSmallFloatStep;
        properties.largeStepFloat = kLargeFloatStep;
    }
    // Added with |= because both branches above assign the flags afresh.
    properties.flags |= kVstParameterSupportsDisplayIndex | kVstParameterSupportsDisplayCategory;
    properties.displayIndex = static_cast<VstInt16>(index);
    properties.category = static_cast<VstInt16>(p.group + 1); // categories count from 1; 0 is none
    properties.numParametersInCategory = static_cast<VstInt16>(groupSize(p.group));
    copyText(properties.categoryLabel, kGroupNames[p.group], sizeof properties.categoryLabel);
}

} // namespace tarvine
