// What the probe answers: texts, value texts, programs, chunks, the editor
// rectangle, automation and parameter properties.
#include "probe_test_host.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace probe_test;

namespace {

// Checks the probe's answers to a host's requests against the shape it was given. The fixture
// shapes three parameters, of which two are described, and three programs, of which one is named,
// so that both the shaped answers and the fallbacks can be seen. Tests then send opcodes through
// the record as a host would and compare the result with the controls' view of the same instance.
// The shape must be filled before the library's entry is called, because the instance takes its
// own copy; later changes go through shapeOf. Each test ends with a reset, so that no shape or
// live instance carries over to the next.
class ProbeAnswersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetHost();
        probe::Shape& shape = probe::nextShape();
        shape.numParams = 3;
        shape.numPrograms = 3;
        // No display text is set, so the display has to be made from the current value; automation
        // is refused to differ from the other parameters.
        probe::ParameterShape gain;
        gain.name = "Gain";
        gain.label = "dB";
        gain.initialValue = 0.25f;
        gain.canBeAutomated = 0;
        // Has a fixed display text and answers the properties request, but gives no initial value,
        // which leaves it at 0.
        probe::ParameterShape mode;
        mode.name = "Mode";
        mode.display = "Wide";
        mode.answersProperties = true;
        mode.properties.flags = kVstParameterUsesIntStep;
        mode.properties.minInteger = 0;
        mode.properties.maxInteger = 3;
        // Two descriptions for three parameters: index 2 is announced but has none, which brings
        // out the fallback name Param2.
        shape.parameters = {gain, mode};
        shape.programNames = {"Init"};
        effect = probeLibrary.create();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use effect
        // without a null check.
        ASSERT_NE(effect, nullptr);
        instance = probe::instanceFor(effect);
    }
    void TearDown() override { probe::reset(); }

    // Sends a text request with a zeroed buffer, so a request that writes nothing comes back as an
    // empty string.
    std::string ask(VstInt32 opcode, VstInt32 index)
    {
        char buffer[1024] = {};
        dispatch(effect, opcode, index, 0, buffer);
        return buffer;
    }

    ProbeFixtureLibrary probeLibrary;
    AEffect* effect = nullptr;
    probe::Instance* instance = nullptr;
};

// One text request and the answer it should get; an empty expected text stands for an index that
// is out of range or a text that was not shaped.
struct TextCase
{
    VstInt32 opcode;
    VstInt32 index;
    const char* expected;
};

class ProbeTextTest : public ProbeAnswersTest, public ::testing::WithParamInterface<TextCase>
{
};

TEST_P(ProbeTextTest, AnswersTheShapesTexts)
{
    const TextCase& c = GetParam();
    EXPECT_EQ(ask(c.opcode, c.index), c.expected);
    // The call is copied out because callsOf returns a temporary vector, which is gone after this
    // statement. The last entry is the request just sent by ask.
    const probe::Call call = probe::callsOf(instance).back();
    EXPECT_STREQ(call.writtenText, c.expected);
}

// GoogleTest does not accept a minus sign in a test name, so index -1 is spelled Minus1. Opcode
// and index together keep the names unique.
std::string nameOfProbeTextTest(const ::testing::TestParamInfo<ProbeTextTest::ParamType>& info)
{
    return "Opcode" + std::to_string(info.param.opcode) + "Index" +
           (info.param.index < 0 ? std::string("Minus1") : std::to_string(info.param.index));
}

// Indices 0 and 1 are described, 2 is announced without a description, and 3 and -1 lie outside
// the range on either side.
INSTANTIATE_TEST_SUITE_P(
    Texts, ProbeTextTest,
    ::testing::Values(TextCase{effGetParamName, 0, "Gain"}, TextCase{effGetParamName, 1, "Mode"},
                      TextCase{effGetParamName, 2, "Param2"}, TextCase{effGetParamName, 3, ""},
                      TextCase{effGetParamName, -1, ""}, TextCase{effGetParamLabel, 0, "dB"},
                      TextCase{effGetParamLabel, 2, ""}, TextCase{effGetParamDisplay, 0, "0.250"},
                      TextCase{effGetParamDisplay, 1, "Wide"}, TextCase{effGetParamDisplay, 2, "0.000"},
                      TextCase{effGetParamDisplay, 3, ""}, TextCase{effGetProgramName, 0, "Init"}), nameOfProbeTextTest);

// A value set by the host and one set through the control must end in the same place. Both values
// are exact in binary, so the three decimals involve no rounding.
TEST_F(ProbeAnswersTest, PlainDisplayFollowsTheCurrentValue)
{
    effect->setParameter(effect, 0, 0.75f);
    EXPECT_EQ(ask(effGetParamDisplay, 0), "0.750");
    probe::setParameterValue(instance, 0, 0.125f);
    EXPECT_EQ(ask(effGetParamDisplay, 0), "0.125");
}

// A parameter index, the value carried inside the request's own buffer, and the text expected in
// return. The carried value differs from the stored one in most cases, so the two sources cannot
// be confused.
struct TagCase
{
    VstInt32 index;
    float carried;
    const char* expected;
};

class ProbeValueDisplayTest : public ProbeAnswersTest, public ::testing::WithParamInterface<TagCase>
{
};

TEST_P(ProbeValueDisplayTest, TagRequestAnswersTheCarriedValue)
{
    const TagCase& c = GetParam();
    char buffer[36];
    // The filler makes a missing terminator visible: after 0.5000 the comparison would run on into
    // leftover bytes instead of ending.
    std::memset(buffer, 'x', sizeof buffer);
    std::memcpy(buffer, kValueDisplayTag, kValueDisplayTagSize);
    // memcpy places the float's bytes without asking for alignment at that offset.
    std::memcpy(buffer + kValueDisplayValueOffset, &c.carried, sizeof c.carried);
    buffer[8] = 0;
    dispatch(effect, effGetParamDisplay, c.index, 0, buffer);
    EXPECT_STREQ(buffer, c.expected);
}

// Parameter 1 has a display text of its own: the tag request still answers
// the carried value. The last case shows that a long text stays within the
// display buffer.
std::string nameOfProbeValueDisplayTest(const ::testing::TestParamInfo<ProbeValueDisplayTest::ParamType>& info)
{
    // The position serves as the name, because values such as -2.0 contain characters that a test
    // name may not have.
    return "Case" + std::to_string(info.index);
}

// As a float, 1.0e20 is 100000002004087734272; the expected text is its first 15 digits, which
// with the terminator take 16 bytes.
INSTANTIATE_TEST_SUITE_P(Values, ProbeValueDisplayTest,
                         ::testing::Values(TagCase{0, 0.5f, "0.5000"}, TagCase{0, 1.0f, "1.0000"},
                                           TagCase{1, 0.3f, "0.3000"}, TagCase{2, 0.0f, "0.0000"},
                                           TagCase{0, -2.0f, "-2.0000"}, TagCase{0, 1.0e20f, "100000002004087"}), nameOfProbeValueDisplayTest);

// Selection, naming and range checks share one state, the current program, so the order of the
// steps matters. Once program 2 is selected, both the name request and the renaming apply to it,
// whatever index is passed.
TEST_F(ProbeAnswersTest, ProgramsAreSelectedAndNamed)
{
    EXPECT_EQ(dispatch(effect, effGetProgram), 0);
    dispatch(effect, effSetProgram, 0, 2);
    EXPECT_EQ(dispatch(effect, effGetProgram), 2);
    EXPECT_EQ(probe::currentProgram(instance), 2);
    EXPECT_EQ(ask(effGetProgramName, 0), "Program2") << "the index is not the program";

    // A writable array, because the dispatcher takes a non-const pointer.
    char name[] = "Bright";
    dispatch(effect, effSetProgramName, 0, 0, name);
    EXPECT_EQ(probe::programName(instance, 2), "Bright");
    EXPECT_EQ(probe::programName(instance, 0), "Init");

    // Neither request may move the selection: with three programs the valid numbers are 0 to 2.
    dispatch(effect, effSetProgram, 0, 3); // beyond numPrograms
    dispatch(effect, effSetProgram, 0, -1);
    EXPECT_EQ(dispatch(effect, effGetProgram), 2);
    EXPECT_EQ(probe::programName(instance, 3), "");
}

struct ProgramChangeCase
{
    bool updateDisplay;
    int hostCalls;
};

class ProbeProgramChangeTest : public ProbeAnswersTest, public ::testing::WithParamInterface<ProgramChangeCase>
{
};

// The flag is changed after the instance was made, which works because it is read from the shape
// when the program changes. SetUp cleared the host's log, so the count covers this instance alone.
TEST_P(ProbeProgramChangeTest, ProgramChangeUpdatesTheDisplayOnlyWhenShaped)
{
    probe::shapeOf(instance).updateDisplayOnProgramChange = GetParam().updateDisplay;
    dispatch(effect, effSetProgram, 0, 1);
    ASSERT_EQ(hostLog.count.load(), GetParam().hostCalls);
    // The first log slot has a meaning only if the host was called, so it is read just in that
    // case.
    if (GetParam().hostCalls > 0)
    {
        EXPECT_EQ(hostLog.opcodes[0], audioMasterUpdateDisplay);
        ASSERT_EQ(probe::hostAnswersOf(instance).size(), 1u);
    }
}

std::string nameOfProbeProgramChangeTest(const ::testing::TestParamInfo<ProbeProgramChangeTest::ParamType>& info)
{
    return std::string(info.param.updateDisplay ? "On" : "Off");
}

INSTANTIATE_TEST_SUITE_P(Flag, ProbeProgramChangeTest,
                         ::testing::Values(ProgramChangeCase{false, 0}, ProgramChangeCase{true, 1}), nameOfProbeProgramChangeTest);

// One shaped chunk answer with the length and address the host should see. nullLength is the
// length shaped to go with a null address, so a probe can claim 64 bytes and still hand out none.
struct ChunkCase
{
    probe::ChunkAnswer answer;
    std::vector<std::uint8_t> bytes;
    VstIntPtr nullLength;
    VstIntPtr expectedLength;
    bool expectAddress;
};

// Has a fixture of its own because each case sets the chunk flag before the entry is called; the
// record's flags are copied at that moment.
class ProbeChunkTest : public ::testing::TestWithParam<ChunkCase>
{
protected:
    void SetUp() override { resetHost(); }
    void TearDown() override { probe::reset(); }
};

TEST_P(ProbeChunkTest, GetChunkAnswersAsShaped)
{
    const ChunkCase& c = GetParam();
    ProbeFixtureLibrary probeLibrary;
    probe::nextShape().flags |= effFlagsProgramChunks;
    probe::nextShape().chunk = c.answer;
    probe::nextShape().chunkBytes = c.bytes;
    probe::nextShape().chunkNullLength = c.nullLength;
    AEffect* effect = probeLibrary.create();

    // The address starts at a known non-null place, so storing null can be told apart from storing
    // nothing.
    int sentinel = 0;
    void* address = &sentinel;
    EXPECT_EQ(dispatch(effect, effGetChunk, 0, 0, &address), c.expectedLength);
    ASSERT_NE(address, &sentinel) << "the address is always stored";
    ASSERT_EQ(address != nullptr, c.expectAddress);
    // Without an address there are no bytes to compare, and the cases that expect null end here.
    if (!address)
        return;
    EXPECT_EQ(std::memcmp(address, c.bytes.data(), c.bytes.size()), 0);
    EXPECT_NE(address, static_cast<const void*>(probe::shapeOf(probe::instanceFor(effect)).chunkBytes.data()))
        << "a copy, so that a test may change the shape meanwhile";

    void* again = nullptr;
    EXPECT_EQ(dispatch(effect, effGetChunk, 0, 0, &again), c.expectedLength);
    EXPECT_EQ(again, address) << "two requests in a row hand out the same chunk";
}

// The names must follow the order of the ChunkAnswer values, since the answer is used as the
// index. The position is added because three cases share Bytes, giving Bytes0, Bytes1 and Bytes2.
std::string nameOfProbeChunkTest(const ::testing::TestParamInfo<ProbeChunkTest::ParamType>& info)
{
    const char* answers[] = {"Bytes", "NullAddress", "Empty"};
    return answers[static_cast<int>(info.param.answer)] + std::to_string(info.index);
}

// Bytes with an empty vector gives length 0 and a null address. NullAddress reports the shaped 64,
// while Empty reports 0 even though 64 is shaped.
INSTANTIATE_TEST_SUITE_P(
    Answers, ProbeChunkTest,
    ::testing::Values(ChunkCase{probe::ChunkAnswer::Bytes, std::vector<std::uint8_t>(100, 0x5A), 0, 100, true},
                      ChunkCase{probe::ChunkAnswer::Bytes, {1, 2, 3}, 0, 3, true},
                      ChunkCase{probe::ChunkAnswer::Bytes, {}, 0, 0, false},
                      ChunkCase{probe::ChunkAnswer::NullAddress, {1, 2, 3}, 64, 64, false},
                      ChunkCase{probe::ChunkAnswer::Empty, {1, 2, 3}, 64, 0, false}), nameOfProbeChunkTest);

// The chunk is taken from the shape at each request, not once when the instance is made: the
// length goes from 2 to 3 and the first byte becomes 9. The first address is not read again after
// the second request.
TEST_F(ProbeAnswersTest, ChangedChunkBytesReachTheNextRequest)
{
    probe::shapeOf(instance).chunkBytes = {1, 2};
    void* address = nullptr;
    EXPECT_EQ(dispatch(effect, effGetChunk, 0, 0, &address), 2);
    probe::shapeOf(instance).chunkBytes = {9, 8, 7};
    EXPECT_EQ(dispatch(effect, effGetChunk, 0, 0, &address), 3);
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(static_cast<const std::uint8_t*>(address)[0], 9);
}

struct RectCase
{
    probe::RectAnswer answer;
    VstIntPtr expectedAnswer;
};

class ProbeRectTest : public ProbeAnswersTest, public ::testing::WithParamInterface<RectCase>
{
};

// Store hands out the address of the shape's own rectangle, unlike a chunk, which is copied. The
// bounds of 300 and 500 are the default shape's, as the fixture sets none.
TEST_P(ProbeRectTest, EditGetRectAnswersAsShaped)
{
    const RectCase& c = GetParam();
    probe::Shape& shape = probe::shapeOf(instance);
    shape.rect = c.answer;
    ERect untouched{};
    // Starting at a local rectangle separates the answer that leaves the pointer alone from the
    // one that stores null; both return 0.
    ERect* rect = &untouched;
    EXPECT_EQ(dispatch(effect, effEditGetRect, 0, 0, &rect), c.expectedAnswer);
    switch (c.answer)
    {
    case probe::RectAnswer::Store:
        ASSERT_EQ(rect, &shape.editorRect);
        EXPECT_EQ(rect->top, 0);
        EXPECT_EQ(rect->left, 0);
        EXPECT_EQ(rect->bottom, 300);
        EXPECT_EQ(rect->right, 500);
        break;
    case probe::RectAnswer::Untouched:
        EXPECT_EQ(rect, &untouched);
        break;
    case probe::RectAnswer::StoreNull:
        EXPECT_EQ(rect, nullptr);
        break;
    }
}

// The array follows the order of the RectAnswer values, so a new value there needs its name at the
// same position here.
std::string nameOfProbeRectTest(const ::testing::TestParamInfo<ProbeRectTest::ParamType>& info)
{
    const char* answers[] = {"Store", "Untouched", "StoreNull"};
    return std::string(answers[static_cast<int>(info.param.answer)]);
}

INSTANTIATE_TEST_SUITE_P(Answers, ProbeRectTest,
                         ::testing::Values(RectCase{probe::RectAnswer::Store, 1},
                                           RectCase{probe::RectAnswer::Untouched, 0},
                                           RectCase{probe::RectAnswer::StoreNull, 0}), nameOfProbeRectTest);

// Four different numbers, so that a mix-up of the fields would show; ERect is filled in the order
// top, left, bottom, right.
TEST_F(ProbeAnswersTest, ShapedRectangleChangesReachTheHost)
{
    probe::shapeOf(instance).editorRect = ERect{10, 20, 310, 620};
    ERect* rect = nullptr;
    dispatch(effect, effEditGetRect, 0, 0, &rect);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->top, 10);
    EXPECT_EQ(rect->left, 20);
    EXPECT_EQ(rect->bottom, 310);
    EXPECT_EQ(rect->right, 620);
}

struct AutomationCase
{
    VstInt32 index;
    VstIntPtr canBeAutomated;
    VstIntPtr propertiesAnswer;
};

class ProbeParameterInfoTest : public ProbeAnswersTest, public ::testing::WithParamInterface<AutomationCase>
{
};

// A request that is refused must leave the host's record as it was, while an answered one replaces
// it, including the stepFloat mark, which goes back to 0.
TEST_P(ProbeParameterInfoTest, AutomationAndPropertiesFollowTheShape)
{
    const AutomationCase& c = GetParam();
    EXPECT_EQ(dispatch(effect, effCanBeAutomated, c.index), c.canBeAutomated);

    VstParameterProperties properties{};
    properties.stepFloat = 0.5f; // shows whether the record was written
    EXPECT_EQ(dispatch(effect, effGetParameterProperties, c.index, 0, &properties), c.propertiesAnswer);
    if (c.propertiesAnswer)
    {
        EXPECT_EQ(properties.flags, kVstParameterUsesIntStep);
        EXPECT_EQ(properties.maxInteger, 3);
        EXPECT_EQ(properties.stepFloat, 0.0f);
    }
    else
    {
        EXPECT_EQ(properties.flags, 0);
        EXPECT_EQ(properties.stepFloat, 0.5f);
    }
}

std::string nameOfProbeParameterInfoTest(const ::testing::TestParamInfo<ProbeParameterInfoTest::ParamType>& info)
{
    return info.param.index < 0 ? std::string("IndexMinus1")
                                : "Index" + std::to_string(info.param.index);
}

// Index 0 refuses automation by its shape and index 2 allows it by default; 3 and -1 are no
// parameters and get 0 for both.
INSTANTIATE_TEST_SUITE_P(Parameters, ProbeParameterInfoTest,
                         ::testing::Values(AutomationCase{0, 0, 0}, AutomationCase{1, 1, 1},
                                           AutomationCase{2, 1, 0}, AutomationCase{3, 0, 0},
                                           AutomationCase{-1, 0, 0}), nameOfProbeParameterInfoTest);

// Reads the values through the record and through the control, which must agree, also on 0 for an
// index out of range.
TEST_F(ProbeAnswersTest, ParametersStartAtTheirInitialValues)
{
    EXPECT_EQ(effect->getParameter(effect, 0), 0.25f);
    EXPECT_EQ(effect->getParameter(effect, 1), 0.0f);
    effect->setParameter(effect, 2, 0.5f);
    effect->setParameter(effect, 3, 0.5f); // beyond numParams: not stored anywhere
    EXPECT_EQ(probe::parameterValue(instance, 2), 0.5f);
    EXPECT_EQ(effect->getParameter(effect, 3), 0.0f);
    EXPECT_EQ(probe::parameterValue(instance, 3), 0.0f);
}

} // namespace
