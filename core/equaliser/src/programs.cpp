/*
 * Builds the factory bank: each program is a short list of real settings laid over a shared
 * neutral list, and toNormalised turns both into the stored values. The neutral list is checked at
 * compile time to hold every parameter, so no value of a built program is left unset. The tables
 * are constant, and nothing here keeps state between calls.
 */
#include "programs.h"

#include "text_copy.h"

#include <initializer_list>

namespace tarvine {
namespace {

// Real settings, converted to normalised values when the bank is built.
struct Setting
{
    int parameter;
    double value;
};

// Every program starts from this: all bands at unity, both cuts off.
constexpr Setting kNeutral[] = {
    {kLowCutFreq, 30.0},     {kLowCutSlope, 12.0},     {kLowCutOn, 0.0},       {kLowShelfFreq, 100.0},
    {kLowShelfGain, 0.0},    {kLowShelfOn, 1.0},       {kPeak1Freq, 250.0},    {kPeak1Gain, 0.0},
    {kPeak1Q, 1.0},          {kPeak1On, 1.0},          {kPeak2Freq, 1000.0},   {kPeak2Gain, 0.0},
    {kPeak2Q, 1.0},          {kPeak2On, 1.0},          {kPeak3Freq, 4000.0},   {kPeak3Gain, 0.0},
    {kPeak3Q, 1.0},          {kPeak3On, 1.0},          {kHighShelfFreq, 8000.0}, {kHighShelfGain, 0.0},
    {kHighShelfOn, 1.0},     {kHighCutFreq, 18000.0},  {kHighCutSlope, 12.0},  {kHighCutOn, 0.0},
    {kOutputGain, 0.0},
};
// Runs in the static_assert below, so adding or moving a parameter without its neutral row stops
// the build. The size is compared first, which keeps the loop within the table.
constexpr bool neutralCoversEveryParameterInOrder()
{
    if (sizeof kNeutral / sizeof kNeutral[0] != kParameterCount) return false;
    for (int p = 0; p < kParameterCount; ++p)
        if (kNeutral[p].parameter != p) return false;
    return true;
}
static_assert(neutralCoversEveryParameterInOrder(), "every parameter needs a neutral value, in order");

struct FactoryProgram
{
    const char* name;
    std::initializer_list<Setting> changes;
};

// A row's position is its program number. Too many rows fail to compile, but with too few the rest
// would get a null name, which copyText reads from, so raise kProgramCount and add rows together.
const FactoryProgram kFactory[kProgramCount] = {
    {"Flat", {}},
    {"Vocal Presence",
     {{kLowCutFreq, 80.0}, {kLowCutSlope, 24.0}, {kLowCutOn, 1.0}, {kPeak1Gain, -2.0}, {kPeak2Freq, 3000.0},
      {kPeak2Gain, 3.0}, {kPeak2Q, 1.2}, {kHighShelfFreq, 10000.0}, {kHighShelfGain, 2.0}}},
    {"Bass Boost",
     {{kLowCutFreq, 25.0}, {kLowCutOn, 1.0}, {kLowShelfFreq, 90.0}, {kLowShelfGain, 6.0}, {kPeak1Gain, -1.5},
      {kOutputGain, -3.0}}},
    {"Bright Air", {{kHighShelfFreq, 12000.0}, {kHighShelfGain, 4.5}, {kPeak3Freq, 5000.0}, {kPeak3Gain, 1.0}}},
    {"Telephone",
     {{kLowCutFreq, 400.0}, {kLowCutSlope, 24.0}, {kLowCutOn, 1.0}, {kHighCutFreq, 3400.0}, {kHighCutSlope, 24.0},
      {kHighCutOn, 1.0}, {kPeak2Freq, 1500.0}, {kPeak2Gain, 4.0}}},
    {"De-Mud", {{kPeak1Freq, 300.0}, {kPeak1Gain, -4.0}, {kPeak1Q, 1.4}}},
    {"Kick Punch",
     {{kPeak1Freq, 60.0}, {kPeak1Gain, 4.0}, {kPeak2Freq, 350.0}, {kPeak2Gain, -5.0}, {kPeak2Q, 1.5},
      {kPeak3Freq, 3500.0}, {kPeak3Gain, 3.0}}},
    {"Gentle Smile",
     {{kLowShelfFreq, 120.0}, {kLowShelfGain, 3.0}, {kHighShelfFreq, 9000.0}, {kHighShelfGain, 3.0},
      {kPeak2Gain, -1.5}, {kPeak2Q, 0.7}}},
};

} // namespace

void setProgramName(Program& program, const char* name)
{
    copyText(program.name, name, sizeof program.name);
}

ProgramBank factoryPrograms()
{
    ProgramBank bank;
    for (int p = 0; p < kProgramCount; ++p) {
        Program& program = bank[p];
        setProgramName(program, kFactory[p].name);
        for (const Setting& s : kNeutral) program.values[s.parameter] = toNormalised(s.parameter, s.value);
        // Runs after the neutral pass because the later write wins: Telephone moves its low cut
        // from 30 to 400 but keeps the low shelf at the neutral 100.
        for (const Setting& s : kFactory[p].changes) program.values[s.parameter] = toNormalised(s.parameter, s.value);
    }
    return bank;
}

} // namespace tarvine
