/*
 * Drives DAEHost against the fake module: opening and closing, type listing, process set-up,
 * controls, rendering, chunks and views. The fixture holds its own load of the module and uses its
 * exports to choose how the next open behaves and to read a log of the calls that arrived. A
 * typical test opens the module, creates a process by type index, acts through the host wrapper,
 * then compares the answers with that log. Processes have to go before the host closes; as locals
 * of the test bodies they are destroyed before TearDown runs.
 */
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <vector>

#include "CEffectGroup.h"
#include "CEffectProcess.h"
#include "CPluginControl.h"
#include "DAEHost.h"
#include "FicGestalt.h"
#include "dae_host_ext.h"
#include "fake_module_control.h"

namespace {
// Keeps the fake module loaded for the whole test, so that its settings and
// its log outlive the host's own load and free.
class DaeFakeModuleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        module = LoadLibraryA(FAKE_MODULE_PATH);
        ASSERT_NE(nullptr, module);
        setMode = Proc<FakeModule_SetModeProc>("FakeModule_SetMode");
        getLog = Proc<FakeModule_GetLogProc>("FakeModule_GetLog");
        suppressView = Proc<FakeModule_SuppressViewProc>("FakeModule_SuppressView");
        // Mode, log and view flag are module globals, so they are cleared in case an earlier
        // test's image is still loaded.
        Proc<FakeModule_ResetProc>("FakeModule_Reset")();
    }
    void TearDown() override
    {
        // The host lets go first, while the fixture's own load still keeps the module's code in
        // place. The host member itself is destroyed only after TearDown, which would be too late
        // for that order.
        host.Close();
        FreeLibrary(module);
    }
    // A missing export is reported under its name, but as a non-fatal failure, so the caller still
    // gets a null pointer back.
    template <typename T>
    T Proc(const char* name)
    {
        FARPROC found = GetProcAddress(module, name);
        EXPECT_NE(nullptr, found) << name;
        return reinterpret_cast<T>(reinterpret_cast<void*>(found));
    }
    // Answers a snapshot: a copy taken earlier does not follow later calls, so tests fetch a new
    // one after each step they check.
    FakeModuleLog Log()
    {
        FakeModuleLog log;
        getLog(&log);
        return log;
    }
    // Index 0 is the stereo real-time type and 1 the mono offline type. A failed open is recorded
    // without stopping the test, so callers assert that the process is not null before using it.
    std::unique_ptr<DAEHostProcess> OpenAndCreate(int32_t typeIndex)
    {
        EXPECT_EQ(kDAENoError, host.Open(FAKE_MODULE_PATH));
        return host.CreateProcess(typeIndex);
    }

    HMODULE module = nullptr;
    FakeModule_SetModeProc setMode = nullptr;
    FakeModule_GetLogProc getLog = nullptr;
    FakeModule_SuppressViewProc suppressView = nullptr;
    DAEHost host;
};

struct OpenCase {
    const char* name;
    int32_t mode;
    int32_t code;
    // A returned code and the code of a thrown CDAEError both reach the host unchanged; any other
    // exception becomes kDAEOpenFailed.
    int32_t openResult;
};

void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class DaeOpenProcedure : public DaeFakeModuleTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(DaeOpenProcedure, FailureDeletesTheGroupAndSuccessWaitsForTheLastClose)
{
    const OpenCase& c = GetParam();
    setMode(c.mode, c.code);
    EXPECT_EQ(c.openResult, host.Open(FAKE_MODULE_PATH));
    FakeModuleLog log = Log();
    EXPECT_EQ(1, log.newPlugInCalls);
    EXPECT_EQ(0, log.newPlugInArgument);
    const bool succeeded = c.openResult == kDAENoError;
    // A failed open cleans up by itself: the group that NewPlugIn had already built is deleted
    // before Open returns, without any close from the host.
    EXPECT_EQ(succeeded ? 0 : 1, log.deleteCalls);
    EXPECT_EQ(succeeded ? 0 : 1, log.groupsDeleted);
    EXPECT_EQ(succeeded, host.Group() != nullptr);

    // Open counts as the first open, and the two CallOpen calls raise the count to 3. Two closes
    // bring it down to 1 with the group still alive, the third deletes the group, and a fourth
    // finds nothing open.
    if (succeeded) {
        // Later opens are counted, not passed on; only the last close deletes.
        EXPECT_EQ(kDAENoError, host.CallOpen());
        EXPECT_EQ(kDAENoError, host.CallOpen());
        EXPECT_EQ(kDAENoError, host.CallClose());
        EXPECT_EQ(kDAENoError, host.CallClose());
        EXPECT_EQ(1, Log().newPlugInCalls);
        EXPECT_EQ(0, Log().deleteCalls);
        EXPECT_NE(nullptr, host.Group());
        EXPECT_EQ(kDAENoError, host.CallClose());
        EXPECT_EQ(1, Log().deleteCalls);
        EXPECT_EQ(nullptr, host.Group());
        EXPECT_EQ(kDAENotOpen, host.CallClose());
    } else {
        // A close after a failed open deletes nothing; the next open tries again.
        EXPECT_EQ(kDAENotOpen, host.CallClose());
        EXPECT_EQ(1, Log().deleteCalls);
        // The failed open left the count at zero, so this CallOpen is passed on to NewPlugIn
        // again, and the new mode lets it succeed. TearDown closes what it opened.
        setMode(kFakeSucceed, 0);
        EXPECT_EQ(kDAENoError, host.CallOpen());
        EXPECT_EQ(2, Log().newPlugInCalls);
        EXPECT_NE(nullptr, host.Group());
    }
}

INSTANTIATE_TEST_SUITE_P(Results, DaeOpenProcedure,
                         ::testing::Values(OpenCase{"Zero", kFakeSucceed, 0, kDAENoError},
                                           OpenCase{"NonZero", kFakeReturnCode, -7003, -7003},
                                           OpenCase{"Positive", kFakeReturnCode, 5, 5},
                                           OpenCase{"DAEError", kFakeThrowDAEError, -4321, -4321},
                                           OpenCase{"OtherException", kFakeThrowOther, 0, kDAEOpenFailed}),
                         [](const ::testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

TEST_F(DaeFakeModuleTest, HostClosesTheModuleOnFreeing)
{
    ASSERT_EQ(kDAENoError, host.Open(FAKE_MODULE_PATH));
    EXPECT_EQ(kDAENoError, host.Close());
    // The log can still be read after the host's close because the fixture holds its own load of
    // the module.
    EXPECT_EQ(1, Log().deleteCalls);
    EXPECT_EQ(1, Log().groupsDeleted);
    EXPECT_EQ(kDAEServiceUnavailable, host.Open("/nonexistent/Module.dll"));
}

TEST_F(DaeFakeModuleTest, ListsTypesWithCodesCapabilitiesAndStemFormats)
{
    ASSERT_EQ(kDAENoError, host.Open(FAKE_MODULE_PATH));
    ASSERT_EQ(2, host.GetNumEffectTypes());
    const DAEHostTypeInfo realTime = host.DescribeType(0);
    EXPECT_EQ(DAEFourCC("FkRs"), realTime.typeCode);
    EXPECT_EQ(DAEFourCC("FkPr"), realTime.productCode);
    EXPECT_EQ(kDAEProcessKindRTAS, realTime.processKind);
    // 7 is there from the start, 8 was added by the module, and 29 comes from defining the stem
    // formats. The offline type adds none of its own and so lists just 7 and 29.
    EXPECT_EQ((std::vector<int32_t>{7, 8, 29}), realTime.capabilities);
    EXPECT_EQ(6, realTime.typeAttribute);
    EXPECT_EQ(kDAEStemFormatStereo, realTime.inputStemFormat);
    const DAEHostTypeInfo offline = host.DescribeType(1);
    EXPECT_EQ(kDAEProcessKindAudioSuite, offline.processKind);
    EXPECT_EQ((std::vector<int32_t>{7, 29}), offline.capabilities);
    EXPECT_EQ(kDAEStemFormatMono, offline.outputStemFormat);
    // An index past the last type answers an empty description instead of failing.
    EXPECT_EQ(0u, host.DescribeType(2).capabilities.size());

    // The first entry that fits is taken, else the last one is cut. At 12, "Fake Product" fits
    // exactly, while "Fake Real Time" has 14 characters and gives way to "FakeRT". At 2 no type
    // name fits, so "FRT" is cut to "FR".
    const struct {
        int32_t maxLength;
        const char* product;
        const char* maker;
        const char* type;
    } names[] = {{31, "Fake Product", "Fake Maker", "Fake Real Time"},
                 {12, "Fake Product", "Fake Maker", "FakeRT"},
                 {6, "FakeP", "FM", "FakeRT"},
                 {2, "FP", "FM", "FR"},
                 {1, "F", "F", "F"}};
    for (const auto& n : names) {
        EXPECT_EQ(n.product, host.ProductName(n.maxLength));
        EXPECT_EQ(n.maker, host.ManufacturerName(n.maxLength));
        EXPECT_EQ(n.type, host.TypeName(0, n.maxLength));
    }
    EXPECT_EQ(DAEFourCC("FkMk"), host.Group()->GetManufacturerCode());
}

TEST_F(DaeFakeModuleTest, ProcessesAreSetUpFromTheirTypeAndTheHostRate)
{
    ASSERT_EQ(kDAENoError, host.Open(FAKE_MODULE_PATH));
    // Set before any process exists, so that each new process starts with this rate.
    host.SetSampleRate(48000);
    for (int32_t type : {0, 1}) {
        std::unique_ptr<DAEHostProcess> process = host.CreateProcess(type);
        ASSERT_NE(nullptr, process);
        const FakeModuleLog log = Log();
        EXPECT_EQ(type == 0 ? kDAEProcessKindRTAS : kDAEProcessKindAudioSuite, log.effectInitKind);
        EXPECT_EQ(type == 0 ? 2 : 1, log.effectInitInputs);
        EXPECT_EQ(48000, process->Process()->GetSampleRate());
        // Changes this process alone: the second round expects its new process to start at 48000
        // again.
        process->SetSampleRate(44100);
        EXPECT_EQ(44100, process->Process()->GetSampleRate());
    }
    EXPECT_EQ(nullptr, host.CreateProcess(2));
}

TEST_F(DaeFakeModuleTest, ControlsAnswerNamesTextsStepsAndNotifyOnChange)
{
    std::unique_ptr<DAEHostProcess> process = OpenAndCreate(0);
    ASSERT_NE(nullptr, process);
    ASSERT_EQ(3, process->NumControls());
    EXPECT_EQ("Master Bypass", process->ControlName(kFakeBypass, 31));
    EXPECT_EQ("Byp", process->ControlName(kFakeBypass, 4));
    EXPECT_EQ("Gn", process->ControlName(kFakeGain, 3));
    // The mode control runs from 0 to 3, which makes four steps.
    EXPECT_EQ(4, process->NumSteps(kFakeMode));
    EXPECT_EQ(100, process->NumSteps(kFakeGain));
    EXPECT_FALSE(process->IsAutomatable(kFakeMode));
    EXPECT_TRUE(process->IsAutomatable(kFakeGain));
    EXPECT_EQ("Off", process->ValueText(kFakeBypass, 8, INT32_MIN));
    EXPECT_EQ("3", process->ValueText(kFakeMode, 8, INT32_MAX));
    // INT32_MAX converts to exactly 1.0 in the fake gain, and the control's unit follows the
    // number.
    EXPECT_EQ("1.000 x", process->ValueText(kFakeGain, 31, INT32_MAX));

    EXPECT_EQ(kDAENoError, process->SetControlValue(kFakeGain, 99));
    EXPECT_EQ(kFakeGain, Log().lastPushNumber);
    EXPECT_EQ(99, Log().lastPushValue);
    EXPECT_EQ(99, process->ControlValue(kFakeGain));

    // A posted change waits in a queue: the push count stays at 1 until Idle applies it, whereas
    // SetControlValue above notified at once. The value 1234 is kept as posted, not snapped to one
    // of the four steps.
    process->PostControlChange(kFakeMode, 1234);
    EXPECT_EQ(1, Log().pushCount);
    process->Idle();
    EXPECT_EQ(2, Log().pushCount);
    EXPECT_EQ(1234, process->ControlValue(kFakeMode));
}

TEST_F(DaeFakeModuleTest, RendersWithTheBypassStateOfControlOne)
{
    std::unique_ptr<DAEHostProcess> process = OpenAndCreate(0);
    ASSERT_NE(nullptr, process);
    std::vector<float> left = {1, 2, 3, 4, 5}, right(5, 0.0f), outLeft(5), outRight(5);
    for (int32_t bypass : {0, 1}) {
        // The two ends of the range switch bypass off and on. The last sample, 5, then comes out
        // as 10 when processed and as 5 when bypassed.
        process->SetControlValue(kFakeBypass, bypass ? INT32_MAX : INT32_MIN);
        EXPECT_EQ(5, process->Render({left.data(), right.data()}, {outLeft.data(), outRight.data()}, 5));
        EXPECT_EQ(bypass, Log().lastBypassed);
        EXPECT_FLOAT_EQ(bypass ? 5.0f : 10.0f, outLeft[4]);
        EXPECT_EQ(0, process->InputCountAfterRender(0));
        EXPECT_EQ(5, process->OutputCountAfterRender(0));
        // A stereo render connects inputs 0 and 1, so index 2 has no connection and answers -1.
        EXPECT_EQ(-1, process->InputCountAfterRender(2));
    }
    // Two renders of 5 frames each; the count runs on across separate renders.
    EXPECT_EQ(10, process->Process()->GetRenderedFrames());
    std::vector<float> side(5, 0.5f);
    process->Render({left.data(), right.data()}, {outLeft.data(), outRight.data()}, 5, side.data());
    // The side chain takes the index after the two main inputs. It lasts for one render: the next,
    // given no side chain, must report none again.
    EXPECT_EQ(2, process->Process()->GetSideChainConnectionIndex());
    process->Render({left.data(), right.data()}, {outLeft.data(), outRight.data()}, 5);
    EXPECT_EQ(kDAENoSideChain, process->Process()->GetSideChainConnectionIndex());
}

TEST_F(DaeFakeModuleTest, OfflinePassRendersBufferByBufferFromTheRunningPosition)
{
    std::unique_ptr<DAEHostProcess> process = OpenAndCreate(1);
    ASSERT_NE(nullptr, process);
    std::vector<std::vector<float>> input(1, std::vector<float>(100));
    for (size_t n = 0; n < 100; ++n)
        input[0][n] = float(n);
    std::vector<std::vector<float>> output;
    EXPECT_EQ(kDAENoError, process->RunOfflinePass(input, output, 32));
    // 100 frames in buffers of 32 make three full buffers and a last one of 4, starting at 0, 32,
    // 64 and 96.
    EXPECT_EQ((std::vector<int32_t>{32, 32, 32, 4}), process->LastPassResults());
    // The library's default position query leaves the asked position as it is.
    EXPECT_EQ((std::vector<int32_t>{0, 32, 64, 96}), process->LastPassPositions());
    ASSERT_EQ(1u, output.size());
    for (size_t n = 0; n < 100; ++n)
        ASSERT_FLOAT_EQ(2.0f * float(n), output[0][n]) << n;
    // The pass start restarts the running count.
    EXPECT_EQ(100, process->Process()->GetRenderedFrames());
    // Without a restart at the beginning of the pass the count would now be 200.
    process->RunOfflinePass(input, output, 50);
    EXPECT_EQ(100, process->Process()->GetRenderedFrames());
}

TEST_F(DaeFakeModuleTest, ChunkSizesAndTheLibraryControlChunk)
{
    std::unique_ptr<DAEHostProcess> process = OpenAndCreate(0);
    ASSERT_NE(nullptr, process);
    int32_t size = 0;
    EXPECT_EQ(kDAENoError, process->ChunkSize(DAEFourCC("Fake"), &size));
    // The host is told the registered 100 bytes plus the 56 of the record header, 156 in all.
    EXPECT_EQ(kFakeChunkSize + 56, size);
    int32_t result = 0;
    EXPECT_TRUE(process->GetChunk(DAEFourCC("Fake"), &result).empty());
    EXPECT_EQ(kDAEChunkNotFound, result);

    process->SetControlValue(kFakeGain, 4242);
    std::vector<unsigned char> record = process->GetChunk(kDAEControlsChunkID, &result);
    EXPECT_EQ(kDAENoError, result);
    // Header, then a 4-byte count, then 4 bytes for each of the three controls: 72 bytes.
    EXPECT_EQ(56u + 4 + 12, record.size());
    // Moves the gain away first, so that 4242 below can have come from the record alone.
    process->SetControlValue(kFakeGain, 0);
    EXPECT_EQ(kDAENoError, process->SetChunkRecord(kDAEControlsChunkID, record));
    EXPECT_EQ(4242, process->ControlValue(kFakeGain));
}

TEST_F(DaeFakeModuleTest, AChunkTooLongForTheSizeFieldIsRefusedBeforeAnyRecordIsMade)
{
    std::unique_ptr<DAEHostProcess> process = OpenAndCreate(0);
    ASSERT_NE(nullptr, process);
    // Four zero bytes form a complete control count of none, so the last call is accepted and
    // restores nothing.
    const unsigned char data[4] = {};
    // The data pointer is never read for these: no record could hold them.
    for (int32_t dataSize : {INT_MAX - 55, INT_MAX})
        EXPECT_EQ(kDAEBadParameter, process->SetChunk(kDAEControlsChunkID, data, dataSize)) << dataSize;
    EXPECT_EQ(kDAENoError, process->SetChunk(kDAEControlsChunkID, data, 4));
}

TEST_F(DaeFakeModuleTest, ViewPortsReachTheBuiltInViewUnlessSuppressed)
{
    // The unsuppressed round has to come first: the module's EffectInit turns the library's static
    // flag on but never off, so a suppressed round would carry over into the next.
    for (bool suppressed : {false, true}) {
        suppressView(suppressed);
        std::unique_ptr<DAEHostProcess> process = OpenAndCreate(0);
        ASSERT_NE(nullptr, process);
        EXPECT_EQ(!suppressed, process->Process()->HasBuiltInView());
        process->OpenView(800, 400);
        ASSERT_NE(nullptr, process->View());
        GrafPtr port = process->View()->Port();
        EXPECT_EQ(process->View()->Window(), HostExtGetNativeWindow(port));
        RECT client = {};
        GetClientRect(process->View()->Window(), &client);
        EXPECT_EQ(800, client.right - client.left);
        // Suppression withholds the port from the process, yet the host's own view and window
        // still open.
        EXPECT_EQ(suppressed ? nullptr : port, process->Process()->GetBuiltInViewPort());
        process->CloseView();
        EXPECT_EQ(nullptr, process->Process()->GetBuiltInViewPort());
        // The port pointer was saved before the close; looking it up afterwards must no longer
        // find a window.
        EXPECT_EQ(nullptr, HostExtGetNativeWindow(port));
        const Rect rect = process->ViewRect();
        EXPECT_EQ(0, rect.right);
        // The process goes before the close, which deletes the group its type belongs to. Closing
        // here also lets the next round open the module afresh.
        process.reset();
        host.Close();
    }
    EXPECT_EQ(nullptr, HostExtGetNativeWindow(nullptr));
}

TEST_F(DaeFakeModuleTest, DaeDllIsPlacedBesideTheHost)
{
    // No SetDllDirectoryA call in this test, so the DLL has to be found through the default search
    // order.
    HMODULE dll = LoadLibraryA(DAE_DLL_NAME);
    ASSERT_NE(nullptr, dll);
    EXPECT_NE(nullptr, GetProcAddress(dll, DAE_MAX_QUANTUM_EXPORT));
    EXPECT_NE(nullptr, GetProcAddress(dll, "FicGestalt"));
    FreeLibrary(dll);
}
}  // namespace
