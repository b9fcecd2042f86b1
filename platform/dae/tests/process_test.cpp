/*
 * Tests the library's process, type and group classes directly, without a host or a loaded module.
 * TestProcess records what the library hands to its overrides, and the fixture plays the module's
 * part by placing a group in gProcessGroup. Calls such as SetControlValue, DoIdle, RenderAudio or
 * SetChunk go in at the public side, and the recorded notifications, bypass states and set-up
 * values show what came out. The group pointer and the view suppression flag are shared by all
 * processes, so the fixture restores both after each test.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "CDAEError.h"
#include "CEffectGroup.h"
#include "CEffectProcessAS.h"
#include "CEffectType.h"
#include "CPluginControl_Discrete.h"
#include "CPluginControl_OnOff.h"
#include "DAEModule.h"

namespace {
struct Push {
    int32_t number;
    int32_t valueSeen;
};

class TestProcess : public CEffectProcessAS {
public:
    TestProcess()
    {
        // Control 1 serves as the bypass, and 2 and 3 are plain discrete controls; the tests rely
        // on 1 to 3 being the full set of valid numbers.
        AddControl(new CPluginControl_OnOff(1, "Bypass", false, true));
        DefineMasterBypassControl(1);
        AddControl(new CPluginControl_Discrete(2, "A", 0, 9, 0, true));
        AddControl(new CPluginControl_Discrete(3, "B", 0, 9, 0, true));
    }
    // Reads the value back inside the notification, so a push recorded with the new value proves
    // that storing came first.
    void PushControlToCore(int32_t number) override
    {
        int32_t value = 0;
        GetControlValue(number, &value);
        pushes.push_back(Push{number, value});
    }
    // Counts the call before passing on to the library's own handling, which lets a test tell a
    // module-level idle from the group's service.
    void Idle() override
    {
        ++idles;
        CEffectProcessAS::Idle();
    }
    // Captures the set-up as it stands during the call; reading it after creation could not show
    // whether the type had filled it in before EffectInit.
    void EffectInit() override
    {
        initKind = GetProcessType();
        initInputs = GetNumInputs();
        initOutputs = GetNumOutputs();
        initSideChainIndex = GetSideChainConnectionIndex();
    }
    // Touches no samples and no connections, so rendering can be tested without buffers; the
    // answer is what the library adds to its frame count.
    int32_t ProcessBuffer(bool bypassed) override
    {
        bypassStates.push_back(bypassed);
        return framesToReport;
    }
    std::vector<Push> pushes;
    std::vector<bool> bypassStates;
    int32_t framesToReport = 64;
    int idles = 0;
    int32_t initKind = 0;
    // Starting at -1 makes a value that EffectInit never recorded stand out, since no real channel
    // count is negative.
    int16_t initInputs = -1;
    int16_t initOutputs = -1;
    int32_t initSideChainIndex = -1;
};

class TestGroup : public CEffectGroup {
protected:
    // Empty because tests that need types add them to the group themselves.
    void CreateEffectTypes() override {}
};

// A group in the library's pointer while a test runs, as a module has one.
class DaeProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A rate unlike the ones tests set later, so a process that reports 96000 must have taken
        // it from this group.
        group.SetSampleRate(96000);
        gProcessGroup = &group;
    }
    void TearDown() override
    {
        // The group is a member and is destroyed after TearDown, so the shared pointer is cleared
        // while it is still valid. The suppression flag is static and would otherwise reach the
        // next test.
        gProcessGroup = nullptr;
        CProcess::SetBuiltInViewSuppressed(false);
    }
    TestGroup group;
};

TEST_F(DaeProcessTest, SetControlValueStoresThenNotifies)
{
    TestProcess process;
    const std::pair<int32_t, int32_t> cases[] = {{2, 12345}, {3, INT32_MIN}, {1, INT32_MAX}, {2, -7}};
    for (const auto& c : cases) {
        // Cleared so that each round can check for exactly one notification per change.
        process.pushes.clear();
        EXPECT_EQ(kDAENoError, process.SetControlValue(c.first, c.second));
        ASSERT_EQ(1u, process.pushes.size());
        EXPECT_EQ(c.first, process.pushes[0].number);
        EXPECT_EQ(c.second, process.pushes[0].valueSeen);
    }
}

TEST_F(DaeProcessTest, UnknownControlNumbersAreRefused)
{
    TestProcess process;
    for (int32_t number : {0, -1, 4, 1000}) {
        EXPECT_EQ(kDAEControlNotFound, process.SetControlValue(number, 5));
        // A failed read overwrites the caller's variable with 0, so the old 77 must be gone.
        // GetChunkSize behaves differently: on an unknown id it leaves the caller's size alone.
        int32_t value = 77;
        EXPECT_EQ(kDAEControlNotFound, process.GetControlValue(number, &value));
        EXPECT_EQ(0, value);
    }
    EXPECT_TRUE(process.pushes.empty());
}

TEST_F(DaeProcessTest, HostIsToldRegisteredSizePlusHeader)
{
    TestProcess process;
    const std::pair<OSType, int32_t> chunks[] = {
        {DAEFourCC("All "), 168}, {DAEFourCC("Zero"), 0}, {DAEFourCC("Big "), 100000}};
    for (const auto& c : chunks)
        process.AddChunk(c.first, "name", c.second);
    for (const auto& c : chunks) {
        int32_t size = -1;
        EXPECT_EQ(kDAENoError, process.GetChunkSize(c.first, &size));
        // Even an empty chunk costs a header: sizes 168, 0 and 100000 are told as 224, 56 and
        // 100056.
        EXPECT_EQ(c.second + 56, size);
    }
    // Registering an id again replaces its size.
    process.AddChunk(DAEFourCC("All "), "name", 8);
    int32_t size = -1;
    process.GetChunkSize(DAEFourCC("All "), &size);
    // The new 8 bytes plus 56, not the earlier 168 plus 56.
    EXPECT_EQ(64, size);
}

TEST_F(DaeProcessTest, UnknownChunkIdsAnswerAnError)
{
    TestProcess process;
    process.AddChunk(DAEFourCC("All "), "Complete State", 8);
    SFicPlugInChunk record = {};
    int32_t size = -1;
    EXPECT_EQ(kDAEChunkNotFound, process.GetChunkSize(DAEFourCC("None"), &size));
    EXPECT_EQ(-1, size);
    // The library holds no data for a module's chunk: the module answers it.
    EXPECT_EQ(kDAEChunkNotFound, process.GetChunk(DAEFourCC("All "), &record));
    EXPECT_EQ(kDAEChunkNotFound, process.SetChunk(DAEFourCC("None"), &record));
}

TEST_F(DaeProcessTest, ControlChunkRestoresEveryControlThroughTheNotification)
{
    TestProcess process;
    process.SetControlValue(1, 1);
    process.SetControlValue(2, -1000);
    process.SetControlValue(3, 424242);
    int32_t size = 0;
    ASSERT_EQ(kDAENoError, process.GetChunkSize(kDAEControlsChunkID, &size));
    EXPECT_EQ(56 + 4 + 3 * 4, size);
    // The caller supplies the buffer, sized by the answer from GetChunkSize; GetChunk fills it and
    // writes the total size into the header.
    std::vector<unsigned char> record(static_cast<size_t>(size));
    auto* chunk = reinterpret_cast<SFicPlugInChunk*>(record.data());
    ASSERT_EQ(kDAENoError, process.GetChunk(kDAEControlsChunkID, chunk));
    EXPECT_EQ(size, chunk->fSize);
    // Big-endian count then values.
    const unsigned char expectedStart[] = {0, 0, 0, 3, 0, 0, 0, 1, 0xFF, 0xFF, 0xFC, 0x18};
    // Compares the count and the first two values. In 32-bit two's complement -1000 is FF FF FC
    // 18, so the bytes show both the sign and the byte order.
    EXPECT_EQ(0, std::memcmp(expectedStart, record.data() + 56, sizeof expectedStart));

    TestProcess other;
    ASSERT_EQ(kDAENoError, other.SetChunk(kDAEControlsChunkID, chunk));
    // Restoring runs through the same notification as a normal change, one push for each control
    // in ascending number.
    ASSERT_EQ(3u, other.pushes.size());
    const int32_t expected[] = {1, -1000, 424242};
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(i + 1, other.pushes[size_t(i)].number);
        EXPECT_EQ(expected[i], other.pushes[size_t(i)].valueSeen);
    }
}

TEST_F(DaeProcessTest, ControlChunkNeverReadsPastItsRecord)
{
    TestProcess source;
    source.SetControlValue(2, 5);
    source.SetControlValue(3, 6);
    std::vector<unsigned char> record(56 + 16);
    auto* chunk = reinterpret_cast<SFicPlugInChunk*>(record.data());
    source.GetChunk(kDAEControlsChunkID, chunk);
    // The buffer always holds all 72 bytes and only the claimed size changes. 12 data bytes hold
    // the count and two values, so two are restored although the count says three; 7 hold the
    // count and a partial value, which is dropped without an error; 3 cannot hold the count.
    // Taking 56 from INT32_MIN + 33 would go below the int32 range, so such sizes must be refused
    // before the header is subtracted.
    const struct {
        int32_t size;
        int32_t result;
        size_t restored;
    } cases[] = {{56 + 16, kDAENoError, 3}, {56 + 12, kDAENoError, 2}, {56 + 7, kDAENoError, 0},
                 {56 + 3, kDAEChunkTooSmall, 0}, {-5, kDAEChunkTooSmall, 0},
                 {INT32_MIN + 33, kDAEChunkTooSmall, 0}, {INT32_MIN, kDAEChunkTooSmall, 0}};
    for (const auto& c : cases) {
        // A fresh target for each case keeps the pushes of one size out of the next count.
        TestProcess target;
        chunk->fSize = c.size;
        EXPECT_EQ(c.result, target.SetChunk(kDAEControlsChunkID, chunk)) << c.size;
        EXPECT_EQ(c.restored, target.pushes.size()) << c.size;
    }
}

TEST_F(DaeProcessTest, PostedControlChangesApplyAtIdleInOrder)
{
    TestProcess process;
    EXPECT_EQ(kDAENoError, process.PostControlChange(2, 10));
    EXPECT_EQ(kDAENoError, process.PostControlChange(3, 20));
    EXPECT_EQ(kDAENoError, process.PostControlChange(2, 30));
    EXPECT_TRUE(process.pushes.empty());
    process.DoIdle(0);
    EXPECT_EQ(1, process.idles);
    // Both changes to control 2 are delivered, not merged, so there are three pushes and the later
    // value, 30, is the one that stays.
    ASSERT_EQ(3u, process.pushes.size());
    EXPECT_EQ(30, process.pushes[2].valueSeen);
    int32_t value = 0;
    process.GetControlValue(2, &value);
    EXPECT_EQ(30, value);
}

TEST_F(DaeProcessTest, PendingQueueRefusesWhenFullAndRecovers)
{
    TestProcess process;
    int32_t accepted = 0;
    // The posts with values 0 to 255 are taken and the next one is refused, which ends the loop at
    // 256. The limit of 1000 ends it even if the queue never refuses.
    while (process.PostControlChange(2, accepted) == kDAENoError && accepted < 1000)
        ++accepted;
    EXPECT_EQ(256, accepted);
    group.ServiceIdle();  // the group service runs the library's handling
    EXPECT_EQ(256u, process.pushes.size());
    EXPECT_EQ(0, process.idles);  // and never the module's idle override
    // Draining the queue makes room again.
    EXPECT_EQ(kDAENoError, process.PostControlChange(2, 1));
}

TEST_F(DaeProcessTest, RenderHandsTheBypassStateAndCountsFrames)
{
    TestProcess process;
    const struct {
        int32_t bypassValue;
        bool bypassed;
    } cases[] = {{INT32_MIN, false}, {0, false}, {1, true}, {INT32_MAX, true}};
    int64_t total = 0;
    for (const auto& c : cases) {
        process.SetControlValue(1, c.bypassValue);
        EXPECT_EQ(64, process.RenderAudio());
        total += 64;
        EXPECT_EQ(c.bypassed, process.bypassStates.back());
    }
    EXPECT_EQ(total, process.GetRenderedFrames());
    // Four renders of 64 frames have brought the count to 256; starting an offline pass sets it
    // back to zero.
    process.BeginOfflinePass();
    EXPECT_EQ(0, process.GetRenderedFrames());
}

TEST_F(DaeProcessTest, ConnectionsExistOnlyWhereConnected)
{
    TestProcess process;
    float samples[4] = {};
    // Valid indices run from 0 to 47, so these are the nearest ones on either side.
    for (int32_t index : {-1, 48})
        EXPECT_EQ(kDAEBadParameter, process.SetInputConnection(index, samples, 4));
    EXPECT_EQ(nullptr, process.GetInputConnection(0));
    // Connecting the last index creates no connection at the lower ones; each index stands alone.
    process.SetInputConnection(47, samples, 4);
    process.SetOutputConnection(0, samples, 3);
    ASSERT_NE(nullptr, process.GetInputConnection(47));
    EXPECT_EQ(4, process.GetInputConnection(47)->frameCount);
    EXPECT_EQ(3, process.GetOutputConnection(0)->frameCount);
    EXPECT_EQ(nullptr, process.GetInputConnection(48));
    EXPECT_EQ(nullptr, process.GetOutputConnection(-1));
    process.ClearConnections();
    EXPECT_EQ(nullptr, process.GetInputConnection(47));
}

TEST_F(DaeProcessTest, SideChainIndexIsMinus42UnlessConnected)
{
    TestProcess process;
    EXPECT_EQ(kDAENoSideChain, process.GetSideChainConnectionIndex());
    process.ConnectSideChain(2);
    EXPECT_EQ(2, process.GetSideChainConnectionIndex());
    // Disconnecting keeps the index, so connecting again brings back 2 without naming it.
    // Connecting a negative index amounts to no side chain.
    process.SetSideChainConnected(false);
    EXPECT_EQ(kDAENoSideChain, process.GetSideChainConnectionIndex());
    process.SetSideChainConnected(true);
    EXPECT_EQ(2, process.GetSideChainConnectionIndex());
    process.ConnectSideChain(-1);
    EXPECT_EQ(kDAENoSideChain, process.GetSideChainConnectionIndex());
}

TEST_F(DaeProcessTest, SampleRateComesFromTheGroupAndChangesStoreIt)
{
    TestProcess process;
    EXPECT_EQ(96000, process.GetSampleRate());
    EXPECT_EQ(kDAENoError, process.ApplySampleRate(48000));
    EXPECT_EQ(48000, process.GetSampleRate());
    // With no group there is nowhere to take a rate from, and a new process answers 0 instead of
    // reading through the null pointer.
    gProcessGroup = nullptr;
    TestProcess orphan;
    EXPECT_EQ(0, orphan.GetSampleRate());
}

CEffectProcess* CreateTestProcess() { return new TestProcess; }

// Creates a process from each kind of type and compares what EffectInit saw with the formats
// defined. The processes are deleted here, while the types are handed to the group.
TEST_F(DaeProcessTest, TypesSetProcessesUpBeforeTheirInitAndBuildTheView)
{
    struct TypeCase {
        bool audioSuite;
        int32_t inFormat;
        int32_t outFormat;
        int32_t kind;
        int16_t inputs;
        int16_t outputs;
        bool suppressView;
    };
    const TypeCase cases[] = {
        {false, kDAEStemFormatMono, kDAEStemFormatMono, kDAEProcessKindRTAS, 1, 1, false},
        {false, kDAEStemFormatStereo, kDAEStemFormatStereo, kDAEProcessKindRTAS, 2, 2, true},
        {true, kDAEStemFormatMono, kDAEStemFormatStereo, kDAEProcessKindAudioSuite, 1, 2, false},
    };
    for (const TypeCase& c : cases) {
        // Set before creation, because the type decides about the built-in view while it creates
        // the process.
        CProcess::SetBuiltInViewSuppressed(c.suppressView);
        // The casts give both branches of the conditional the same pointer type, which the two
        // unrelated classes would not have by themselves.
        CEffectType* type = c.audioSuite ? static_cast<CEffectType*>(new CEffectTypeAS(1, 2, 1))
                                         : static_cast<CEffectType*>(new CEffectTypeRTAS(1, 2, 1));
        group.AddEffectType(type);
        type->DefineStemFormats(c.inFormat, c.outFormat, 0);
        EXPECT_EQ(nullptr, type->CreateProcess());  // no factory yet
        type->DefineCreateProcess(CreateTestProcess);
        CEffectProcess* created = type->CreateProcess();
        auto* process = dynamic_cast<TestProcess*>(created);
        ASSERT_NE(nullptr, process);
        EXPECT_EQ(c.kind, process->initKind);
        EXPECT_EQ(c.inputs, process->initInputs);
        EXPECT_EQ(c.outputs, process->initOutputs);
        EXPECT_EQ(c.kind, process->GetProcessType());
        // The side chain would come right after the main inputs, so its index equals their number:
        // 1 for mono, 2 for stereo.
        EXPECT_EQ(c.inputs, process->initSideChainIndex);
        EXPECT_EQ(!c.suppressView, process->HasBuiltInView());
        delete created;
    }
}

// Four ways for a factory to fail. The code of a CDAEError passes through, running out of memory
// and a null answer both give kDAEOutOfMemory, and any other thrown type gives kDAECallFailed.
CEffectProcess* ThrowLibraryError() { throw CDAEError(-1234); }
CEffectProcess* ThrowOutOfMemory() { throw std::bad_alloc(); }
CEffectProcess* ThrowSomethingElse() { throw 7; }
CEffectProcess* YieldNone() { return nullptr; }

// The host gets a code, never the exception of a process that fails to build.
TEST_F(DaeProcessTest, AProcessThatFailsToBuildGivesTheHostACode)
{
    struct FactoryCase {
        DAECreateProcessProc factory;
        int32_t result;
    };
    const FactoryCase cases[] = {
        {ThrowLibraryError, -1234},
        {ThrowOutOfMemory, kDAEOutOfMemory},
        {ThrowSomethingElse, kDAECallFailed},
        {YieldNone, kDAEOutOfMemory},
        {CreateTestProcess, kDAENoError},
    };
    CEffectType* type = new CEffectTypeRTAS(1, 2, 1);
    group.AddEffectType(type);
    type->DefineStemFormats(kDAEStemFormatMono, kDAEStemFormatMono, 0);
    for (const FactoryCase& c : cases) {
        SCOPED_TRACE(c.result);
        // Replaces the factory of the previous case on the same type, so the last case also shows
        // that earlier failures do not stop a later success.
        type->DefineCreateProcess(c.factory);
        // Starts at 1 so that success has to be written as well, not just left in place.
        int32_t result = 1;
        CEffectProcess* created = nullptr;
        EXPECT_NO_THROW(created = type->CreateProcess(&result));
        EXPECT_EQ(c.result, result);
        EXPECT_EQ(c.result == kDAENoError, created != nullptr);
        delete created;
    }
}

// Capabilities keep the order in which they were added: 7 is there from the start, and 29 comes
// last because the stem formats are defined after 8 and 48.
TEST(DaeEffectType, CapabilitiesStartWith7AndStemFormatsAdd29)
{
    CEffectTypeRTAS type(DAEFourCC("ZTVs"), DAEFourCC("ZzTV"), 1);
    type.AddCapability(8);
    type.AddCapability(48);
    type.SetTypeAttribute(6);
    type.DefineStemFormats(0, 0, 0);
    const int32_t expected[] = {7, 8, 48, 29};
    ASSERT_EQ(4, type.GetNumCapabilities());
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(expected[i], type.GetCapability(i));
    EXPECT_EQ(6, type.GetTypeAttribute());
    // The first character lands in the highest byte: Z, T, V and s are 5A, 54, 56 and 73.
    EXPECT_EQ(0x5A545673u, type.GetTypeCode());
    // An unsupported input format is refused by an exception, not a result code, so a module's
    // set-up code has to expect one.
    EXPECT_THROW(type.DefineStemFormats(2, 0, 0), CDAEError);
}
}  // namespace
