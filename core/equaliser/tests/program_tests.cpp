// Factory programs, program changes and names.
#include "parameter_law.h"
#include "test_host.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace eqtest {
namespace {

// The order is the program index: the tests use the number they pass to effSetProgram as the
// subscript here, so entry 4, "Telephone", must be the name of program 4.
const char* const kFactoryNames[] = {"Flat",      "Vocal Presence", "Bass Boost", "Bright Air",
                                     "Telephone", "De-Mud",         "Kick Punch", "Gentle Smile"};

// Reads the parameters back in index order, so two of these vectors are equal only when each
// parameter of the current program compares exactly equal.
std::vector<float> valuesOf(TestHost& host)
{
    std::vector<float> v;
    for (int i = 0; i < ParamCount; ++i) v.push_back(host.getParameter(i));
    return v;
}

// Reaches each name by two routes that must agree: by index, without switching, and as the current
// program's name after a switch. The first takes the program in the index argument, effSetProgram
// takes it in the value argument.
TEST(EqualiserPrograms, FactoryProgramsHaveTheirNames)
{
    TestHost host;
    for (int p = 0; p < 8; ++p) {
        char indexed[64] = {};
        EXPECT_EQ(host.dispatch(effGetProgramNameIndexed, p, -1, indexed), 1);
        EXPECT_STREQ(indexed, kFactoryNames[p]);
        host.dispatch(effSetProgram, 0, p);
        EXPECT_EQ(host.dispatch(effGetProgram), p);
        EXPECT_EQ(host.programName(), kFactoryNames[p]);
    }
    // Index 8 is one past the last program; the check is on the return value of 0 alone.
    char none[64] = "untouched";
    EXPECT_EQ(host.dispatch(effGetProgramNameIndexed, 8, -1, none), 0);
}

TEST(EqualiserPrograms, StartsOnAFlatProgram)
{
    TestHost host;
    EXPECT_EQ(host.dispatch(effGetProgram), 0);
    for (int gain : {LowShelfGain, Peak1Gain, Peak2Gain, Peak3Gain, HighShelfGain})
        EXPECT_EQ(host.parameterText(gain), "0.0");
    EXPECT_EQ(host.parameterText(LowCutOn), "Off");
    EXPECT_EQ(host.parameterText(HighCutOn), "Off");
    EXPECT_EQ(host.parameterText(OutputGain), "0.0");
}

TEST(EqualiserPrograms, EveryFactoryProgramIsDifferent)
{
    TestHost host;
    std::vector<std::vector<float>> seen;
    for (int p = 0; p < 8; ++p) {
        host.dispatch(effSetProgram, 0, p);
        const std::vector<float> values = valuesOf(host);
        // Comparing before the push keeps a program from being compared with itself, so each pair
        // is compared once.
        for (const auto& other : seen) EXPECT_NE(values, other) << kFactoryNames[p];
        seen.push_back(values);
    }
}

TEST(EqualiserPrograms, ChangeLoadsTheValuesAndTellsTheHost)
{
    TestHost host;
    // Drops whatever the effect asked while it was being constructed, so the count of 1 below
    // belongs to the program change alone.
    host.clearCalls();
    host.dispatch(effSetProgram, 0, 4); // "Telephone"
    EXPECT_EQ(host.callCount(audioMasterUpdateDisplay), 1);
    EXPECT_EQ(host.parameterText(LowCutOn), "On");
    EXPECT_EQ(host.parameterText(LowCutFreq), "400");
    EXPECT_EQ(host.parameterText(HighCutFreq), "3.40 k");
    EXPECT_EQ(host.parameterText(HighCutSlope), "24");
}

TEST(EqualiserPrograms, ChangesOutsideTheBankAreIgnored)
{
    TestHost host;
    host.dispatch(effSetProgram, 0, 3);
    const std::vector<float> before = valuesOf(host);
    // The valid change to program 3 reports a display update of its own, so the log is cleared
    // after it.
    host.clearCalls();
    for (VstIntPtr program : {VstIntPtr(-1), VstIntPtr(8), VstIntPtr(1000)}) host.dispatch(effSetProgram, 0, program);
    EXPECT_EQ(host.dispatch(effGetProgram), 3);
    EXPECT_EQ(valuesOf(host), before);
    EXPECT_EQ(host.callCount(audioMasterUpdateDisplay), 0);
}

TEST(EqualiserPrograms, EditsBelongToTheCurrentProgram)
{
    TestHost host;
    host.dispatch(effSetProgram, 0, 1);
    host.setParameter(Peak2Gain, bandGainValue(-7));
    host.dispatch(effSetProgram, 0, 5);
    EXPECT_NE(host.parameterText(Peak2Gain), "-7.0") << "program 5 keeps its own values";
    // Both programs now hold an edit of the same parameter, -7 dB in program 1 and +9 dB in
    // program 5. Returning to each in turn shows that neither edit leaked and that leaving a
    // program does not discard it.
    host.setParameter(Peak2Gain, bandGainValue(9));
    host.dispatch(effSetProgram, 0, 1);
    EXPECT_EQ(host.parameterText(Peak2Gain), "-7.0");
    host.dispatch(effSetProgram, 0, 5);
    EXPECT_EQ(host.parameterText(Peak2Gain), "+9.0");
}

struct RenameCase
{
    const char* given;
    const char* stored;
};

void PrintTo(const RenameCase& c, std::ostream* os)
{
    *os << '"' << c.given << '"';
}

class EqualiserRenameTest : public testing::TestWithParam<RenameCase>
{
};

TEST_P(EqualiserRenameTest, StoresAtMost23Characters)
{
    TestHost host;
    host.dispatch(effSetProgram, 0, 2);
    // The dispatcher takes a non-const pointer, so the name is copied to writable memory. The + 1
    // brings the terminator along, which leaves one byte for the empty name.
    std::vector<char> given(GetParam().given, GetParam().given + std::strlen(GetParam().given) + 1);
    host.dispatch(effSetProgramName, 0, 0, given.data());
    unsigned char buffer[64];
    // The fill makes stray writes visible, and it leaves no zero byte behind, so the comparison
    // below also depends on the effect terminating the name itself.
    std::memset(buffer, 0xAA, sizeof buffer);
    host.dispatch(effGetProgramName, 0, 0, buffer);
    EXPECT_STREQ(reinterpret_cast<char*>(buffer), GetParam().stored);
    for (std::size_t b = 25; b < sizeof buffer; ++b) ASSERT_EQ(buffer[b], 0xAA) << "written past 24 characters";
    char indexed[64] = {};
    host.dispatch(effGetProgramNameIndexed, 2, -1, indexed);
    EXPECT_STREQ(indexed, GetParam().stored);
    host.dispatch(effSetProgram, 0, 0);
    EXPECT_EQ(host.programName(), "Flat") << "other programs keep their names";
}

// A short name, an empty one, one of exactly 23 characters and one that must be cut. The cut keeps
// the space after "than", which is the 23rd character.
INSTANTIATE_TEST_SUITE_P(
    EqualiserNames, EqualiserRenameTest,
    testing::Values(RenameCase{"Warm Vox", "Warm Vox"}, RenameCase{"", ""},
                    RenameCase{"Exactly twenty-three ch", "Exactly twenty-three ch"},
                    RenameCase{"A name far longer than any program name may be", "A name far longer than "}));

} // namespace
} // namespace eqtest
