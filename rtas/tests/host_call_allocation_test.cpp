// Every call the host makes into the module may meet exhausted memory, in
// the module itself or beneath it (the library, the window system, the
// core). No exception may reach the host: a call that answers a result
// answers an error code instead, and the module and its instances go on
// working. Each run fails one allocation further on, until the call gets
// through without meeting the failure.
#include "module_test_support.h"

#include <memory>
#include <new>

#include "CEffectType.h"
#include "CPluginControl.h"
#include "DAEHostWindow.h"
#include "failing_allocator.h"

namespace {

constexpr OSType kStateChunk = DAEFourCC("All ");
constexpr int32_t kFrames = 64;
constexpr float kCoreGain = 2.0f;
// No call of the module allocates more often than this.
constexpr long kMostAllocations = failingAllocator::kMostAllocations;

// What one call works on, all made before the allocator is armed.
struct Session {
    // The process keeps using the sample buffers below after Connect, since RenderAudio is given
    // none itself. They must not be resized or replaced once connected.
    DAEHost* host = nullptr;
    std::unique_ptr<DAEHostProcess> process;
    probe::Instance* core = nullptr;
    std::vector<float> left = Ramp(kFrames), right = Ramp(kFrames, 100);
    std::vector<float> outLeft = std::vector<float>(kFrames), outRight = std::vector<float>(kFrames);
    std::vector<unsigned char> stateRecord;
    std::vector<unsigned char> controlsRecord;
    std::unique_ptr<DAEHostWindow> window;

    CEffectProcess* Process() const { return process->Process(); }
    void Connect()
    {
        CEffectProcess* p = Process();
        p->ClearConnections();
        p->SetInputConnection(0, left.data(), kFrames);
        p->SetInputConnection(1, right.data(), kFrames);
        p->SetOutputConnection(0, outLeft.data(), kFrames);
        p->SetOutputConnection(1, outRight.data(), kFrames);
    }
    // Views the bytes of a saved record as the chunk the process reads or fills. The vector is
    // never resized here, so it must already have the full size, which StartSession gets by saving
    // once beforehand.
    SFicPlugInChunk* Record(std::vector<unsigned char>& record)
    {
        return reinterpret_cast<SFicPlugInChunk*>(record.data());
    }
};

struct HostCall {
    const char* name;
    // The answer of a call that got through; void calls answer 0.
    int32_t answer;
    // A plain function pointer: the lambdas capture nothing and reach their objects through the
    // session alone. It can also be compared, which the test uses to recognise one entry.
    int32_t (*call)(Session&);
};

// The test finds "close the view" by its index, 11 when counted from 0. An entry inserted or
// removed above it shifts that index, and the test has to follow.
const HostCall kHostCalls[] = {
    {"render", kFrames, [](Session& s) { return s.Process()->RenderAudio(); }},
    {"save the state", kDAENoError, [](Session& s) { return s.Process()->GetChunk(kStateChunk, s.Record(s.stateRecord)); }},
    {"restore the state", kDAENoError,
     [](Session& s) { return s.Process()->SetChunk(kStateChunk, s.Record(s.stateRecord)); }},
    {"save the controls", kDAENoError,
     [](Session& s) { return s.Process()->GetChunk(kDAEControlsChunkID, s.Record(s.controlsRecord)); }},
    {"restore the controls", kDAENoError,
     [](Session& s) { return s.Process()->SetChunk(kDAEControlsChunkID, s.Record(s.controlsRecord)); }},
    {"move a control", kDAENoError, [](Session& s) { return s.Process()->HostSetControlValue(2, 12345); }},
    {"show a value", 0,
     [](Session& s) {
         // The text lives on the stack, so the test adds no allocation of its own to those being
         // counted.
         char text[32];
         s.Process()->GetControl(2)->GetValueString(text, 31, 0);
         return 0;
     }},
    {"idle", 0,
     [](Session& s) {
         s.Process()->DoIdle(0);
         return 0;
     }},
    {"ask the view size", 0,
     [](Session& s) {
         Rect rect{};
         s.Process()->GetViewRect(&rect);
         return 0;
     }},
    {"open the view", 0,
     [](Session& s) {
         s.Process()->SetViewPort(s.window->Port());
         return 0;
     }},
    {"redraw", kDAENoError, [](Session& s) { return s.Process()->Redraw(0); }},
    {"close the view", 0,
     [](Session& s) {
         s.Process()->SetViewPort(nullptr);
         return 0;
     }},
    {"change the sample rate", kDAENoError, [](Session& s) { return s.Process()->ApplySampleRate(48000); }},
    {"ask the latency", kDAENoError,
     [](Session& s) {
         int32_t samples = 0;
         return s.Process()->GetDelaySamplesLong(&samples);
     }},
    {"delete the process", 0,
     [](Session& s) {
         // Leaves the session without a process, by which the test knows to look for a closed core
         // instead of a working one.
         s.process.reset();
         return 0;
     }},
};

class HostCallAllocationTest : public ModuleTest {
protected:
    // The module has to be loaded before FailInLibrary, which on Windows looks it up among the
    // loaded libraries. Hence the base SetUp runs first.
    void SetUp() override
    {
        ModuleTest::SetUp();
        if (!failingAllocator::FailuresCanBeInjected())
            GTEST_SKIP() << "the allocator is not ours";
        // The module's own allocations fail, not only the host's.
        ASSERT_TRUE(failingAllocator::FailInLibrary(WRAPPER_MODULE_PATH));
    }

    // A core with an editor, programs and both kinds of parameter.
    void ShapeTheCore()
    {
        // The shape applies to the next core made, so this has to run before each process is
        // created. Parameter 1 describes itself as an integer of up to 3; parameters 0 and 2 give
        // no properties.
        probe::reset();
        Shape().flags = effFlagsCanReplacing | effFlagsHasEditor;
        Shape().numParams = 3;
        Shape().numPrograms = 2;
        Shape().parameters.resize(3);
        Shape().parameters[1].answersProperties = true;
        Shape().parameters[1].properties.flags = kVstParameterUsesIntStep;
        Shape().parameters[1].properties.maxInteger = 3;
        Shape().processGain = kCoreGain;
    }

    // Runs with the allocator disarmed. The two records saved here serve the restoring calls as
    // input and the saving calls as a buffer of the right size.
    void StartSession(Session& session)
    {
        ShapeTheCore();
        session.host = &host;
        session.process = CreateProcess(kStereoType);
        ASSERT_NE(session.process, nullptr);
        // Kept because Probe() answers the latest core only, and a further process is created
        // before the session ends.
        session.core = Probe();
        session.stateRecord = session.process->GetChunk(kStateChunk);
        session.controlsRecord = session.process->GetChunk(kDAEControlsChunkID);
        ASSERT_FALSE(session.stateRecord.empty());
        ASSERT_FALSE(session.controlsRecord.empty());
        session.window.reset(new DAEHostWindow(500, 300));
        session.Connect();
    }

    // A process that renders through its core, carries a host change to
    // it, saves and restores its state and opens and closes its editor.
    void ExpectWorking(DAEHostProcess& process, probe::Instance* core)
    {
        std::vector<float> in = Ramp(kFrames), outLeft(kFrames), outRight(kFrames);
        EXPECT_EQ(process.Render({in.data(), in.data()}, {outLeft.data(), outRight.data()}, kFrames), kFrames);
        // The ramp runs from 1 to 64, so the output must run from 2 to 128. Floats hold these
        // values exactly, which allows an exact comparison.
        for (int32_t n = 0; n < kFrames; ++n)
            ASSERT_EQ(outLeft[n], kCoreGain * in[n]) << n;
        // Control 4 is expected to drive the core's parameter 2, where the control value 0 arrives
        // as 0.5.
        EXPECT_EQ(process.SetControlValue(4, 0), kDAENoError);
        EXPECT_NEAR(probe::parameterValue(core, 2), 0.5f, 1e-6f);
        int32_t result = -1;
        const std::vector<unsigned char> record = process.GetChunk(kStateChunk, &result);
        EXPECT_EQ(result, kDAENoError);
        // Two programs of 64 + 3 * 4 = 76 bytes make 152, and with 56 and 16 the record has 224
        // bytes. A state left incomplete by an earlier failure would show in the size.
        EXPECT_EQ(record.size(), 56u + 2 * (64 + 3 * 4) + 16);
        EXPECT_EQ(process.SetChunkRecord(kStateChunk, record), kDAENoError);
        // The call under test may have opened or closed the editor already; only the pair made
        // below may count.
        probe::clearCalls(core);
        process.OpenView(500, 300);
        process.CloseView();
        std::vector<VstInt32> editorCalls;
        for (VstInt32 opcode : probe::dispatcherOpcodes(core))
            if (opcode == effEditOpen || opcode == effEditClose)
                editorCalls.push_back(opcode);
        EXPECT_EQ(editorCalls, (std::vector<VstInt32>{effEditOpen, effEditClose}));
    }

    void ExpectANewProcessWorks()
    {
        ShapeTheCore();
        auto process = CreateProcess(kStereoType);
        ASSERT_NE(process, nullptr);
        ExpectWorking(*process, Probe());
    }
};

// The result of a call that met the failure: its ordinary answer, when the
// failure was dealt with beneath it, or an error code.
void ExpectAnswerOrError(int32_t result, int32_t answer, bool failureMet)
{
    // For render, whose answer is 64, a met failure allows 64 or a negative code that fits 16
    // bits, but not 0. Without a failure only 64 will do.
    if (failureMet && result != answer) {
        EXPECT_LT(result, 0);
        EXPECT_GE(result, INT16_MIN);
    } else {
        EXPECT_EQ(result, answer);
    }
}

TEST_F(HostCallAllocationTest, OpeningTheModuleAnswersAnErrorAndALaterOpenWorks)
{
    ASSERT_EQ(host.CallClose(), kDAENoError);
    bool through = false;
    // Were the call to allocate three times, 0, 1 and 2 would each make one allocation fail. With
    // 3 the count ends at 0, not below it, so no failure was met and the loop stops.
    for (long allowed = 0; allowed < kMostAllocations && !through; ++allowed) {
        SCOPED_TRACE(allowed);
        int32_t result = 0;
        failingAllocator::Arm(allowed);
        EXPECT_NO_THROW(result = host.CallOpen());
        // Disarmed before the checks, which may allocate themselves. The count stands still from
        // here on, so FailureMet still tells about the call alone.
        failingAllocator::Disarm();
        through = !failingAllocator::FailureMet();
        ExpectAnswerOrError(result, kDAENoError, !through);
        // After a failed open the module must open at the next attempt. Either way it is open once
        // here, and the close at the end of the round makes the next open a first one again.
        if (result != kDAENoError) {
            ASSERT_EQ(host.CallOpen(), kDAENoError);
        }
        ExpectANewProcessWorks();
        ASSERT_EQ(host.CallClose(), kDAENoError);
    }
    EXPECT_TRUE(through);
    // Gives TearDown the open module it expects to close.
    ASSERT_EQ(host.CallOpen(), kDAENoError);
}

TEST_F(HostCallAllocationTest, CreatingAProcessAnswersAnErrorAndTheModuleGoesOnWorking)
{
    for (int32_t type : {kStereoType, kAudioSuiteType}) {
        bool through = false;
        for (long allowed = 0; allowed < kMostAllocations && !through; ++allowed) {
            SCOPED_TRACE(allowed);
            ShapeTheCore();
            // Fetched before arming, so that only the creation itself is counted.
            CEffectType* effectType = host.GetEffectType(type);
            ASSERT_NE(effectType, nullptr);
            CEffectProcess* created = nullptr;
            int32_t result = 0;
            failingAllocator::Arm(allowed);
            EXPECT_NO_THROW(created = effectType->CreateProcess(&result));
            failingAllocator::Disarm();
            through = !failingAllocator::FailureMet();
            if (created != nullptr) {
                EXPECT_EQ(result, kDAENoError);
                DAEHostProcess process(created);
                // ExpectWorking renders two channels, so only the stereo type goes through it. The
                // AudioSuite process just has to come into being and go away again.
                if (type == kStereoType)
                    ExpectWorking(process, Probe());
            } else {
                // No process may be missing unless an allocation really failed.
                EXPECT_FALSE(through);
                ExpectAnswerOrError(result, kDAENoError, true);
            }
            ExpectANewProcessWorks();
        }
        EXPECT_TRUE(through) << type;
    }
}

TEST_F(HostCallAllocationTest, EveryCallOnAProcessAnswersAnErrorAndLeavesItWorking)
{
    for (const HostCall& hostCall : kHostCalls) {
        SCOPED_TRACE(hostCall.name);
        bool through = false;
        for (long allowed = 0; allowed < kMostAllocations && !through; ++allowed) {
            SCOPED_TRACE(allowed);
            // Each round needs a fresh session, because the calls change it: one opens the view,
            // another deletes the process.
            Session session;
            StartSession(session);
            if (hostCall.call == kHostCalls[11].call) // closing needs an open view
                session.Process()->SetViewPort(session.window->Port());
            int32_t result = 0;
            failingAllocator::Arm(allowed);
            EXPECT_NO_THROW(result = hostCall.call(session));
            failingAllocator::Disarm();
            through = !failingAllocator::FailureMet();
            ExpectAnswerOrError(result, hostCall.answer, !through);
            if (session.process) {
                // Closes a view the call left open, so that ExpectWorking starts without one. It
                // also has to happen while the window exists: members are destroyed in reverse
                // order, the window before the process.
                session.Process()->SetViewPort(nullptr);
                ExpectWorking(*session.process, session.core);
            } else {
                // Deleting the process must close its core even when an allocation failed on the
                // way.
                EXPECT_TRUE(probe::isClosed(session.core));
            }
            ExpectANewProcessWorks();
            // A fatal failure in a helper only leaves that helper. Returning here keeps the
            // remaining rounds from repeating it.
            if (HasFatalFailure())
                return;
        }
        // Tells a call that got through from a loop that merely reached its limit.
        EXPECT_TRUE(through);
    }
}

} // namespace
