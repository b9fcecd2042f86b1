// The editor of an AudioSuite process sits 32 pixels higher than that of a
// real-time process; the kind comes from the library's process object.
#include <gtest/gtest.h>

#include <memory>

#include "CEffectProcessAS.h"
#include "CEffectType.h"
#include "OwnerProcessKind.h"
#include "wrapper_test_support.h"

namespace {

// The smallest process that can be created: processing does nothing, since the test needs the
// object just as an owner. Its AudioSuite counterpart differs in its base class.
class RealTimeProcess : public CEffectProcess
{
public:
    std::int32_t ProcessBuffer(bool) override { return 0; }
};

class AudioSuiteProcess : public CEffectProcessAS
{
public:
    std::int32_t ProcessBuffer(bool) override { return 0; }
};

// Plain functions, because DefineCreateProcess takes a pointer to the function that creates the
// process. The new object belongs to the caller of CreateProcess, which holds it in a unique_ptr.
CEffectProcess* MakeRealTime()
{
    return new RealTimeProcess;
}

CEffectProcess* MakeAudioSuite()
{
    return new AudioSuiteProcess;
}

LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

// The host is 400 high and the editor 300, so the top is 100 for a real-time process and 100 - 32
// = 68 for AudioSuite.
struct KindCase
{
    bool audioSuite;
    LONG expectedTop;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter, so it
// must stay in the namespace of KindCase.
void PrintTo(const KindCase& c, std::ostream* out)
{
    *out << (c.audioSuite ? "AudioSuite" : "RealTime");
}

class OwnerKind : public WrapperTest, public ::testing::WithParamInterface<KindCase>
{
};

TEST_P(OwnerKind, DecidesTheEditorsHeight)
{
    // A setting shared by the whole process, so it is put back at the end of the test.
    CProcess::SetBuiltInViewSuppressed(true);
    std::unique_ptr<CEffectType> type;
    if (GetParam().audioSuite)
        type = std::make_unique<CEffectTypeAS>(vstFourCC('Z', 'T', 'V', 'a'), vstFourCC('Z', 'z', 'T', 'V'), 1);
    else
        type = std::make_unique<CEffectTypeRTAS>(vstFourCC('Z', 'T', 'V', 's'), vstFourCC('Z', 'z', 'T', 'V'), 1);
    type->DefineCreateProcess(GetParam().audioSuite ? MakeAudioSuite : MakeRealTime);
    std::unique_ptr<CEffectProcess> process(type->CreateProcess());
    ASSERT_NE(process, nullptr);
    EXPECT_EQ(IsAudioSuiteOwner(process.get()), GetParam().audioSuite);

    probe::Shape shape;
    shape.flags |= effFlagsHasEditor;
    shape.editorRect = ERect{0, 0, 300, 600};
    // The process is passed as the wrapper's owner, which is how the placement learns the kind. It
    // is declared before the wrapper and so outlives it.
    auto wrapper = LoadedWrapper(shape, process.get());
    WNDCLASSA hostClass{};
    hostClass.lpfnWndProc = HostWindowProc;
    hostClass.lpszClassName = "OwnerKindHost";
    RegisterClassA(&hostClass);
    HWND host = CreateWindowExA(0, "OwnerKindHost", "host", WS_POPUP | WS_VISIBLE, 0, 0, 800, 400, nullptr, nullptr,
                                nullptr, nullptr);

    wrapper->OpenEditor(host);

    RECT placed{};
    GetWindowRect(wrapper->editorWindow, &placed);
    EXPECT_EQ(placed.left, 100);
    EXPECT_EQ(placed.top, GetParam().expectedTop);
    EXPECT_EQ(placed.bottom - placed.top, 300);
    EXPECT_EQ(wrapper->editorRect.top, 0); // the raise is not kept
    // The wrapper goes first so that it closes its editor while the host window still exists. The
    // host then goes before its class, which cannot be unregistered while a window uses it.
    wrapper.reset();
    DestroyWindow(host);
    UnregisterClassA("OwnerKindHost", nullptr);
    CProcess::SetBuiltInViewSuppressed(false);
}

INSTANTIATE_TEST_SUITE_P(BothKinds, OwnerKind, ::testing::Values(KindCase{false, 100}, KindCase{true, 68}));

// A wrapper may have no owner, as in tests that pass none, so null must be accepted and must not
// raise the editor.
TEST(OwnerKindWithoutOwner, CountsAsRealTime)
{
    EXPECT_FALSE(IsAudioSuiteOwner(nullptr));
}

} // namespace
