// The core's editor in the host's window: open, size, wake-ups with the
// resize hand-over, close, and an instance without a core.
#include "ModuleTestSupport.h"
#include "WindowFrame.h"

#include <win32_testing.h>

namespace moduletest {
namespace {

// Client size for windows opened over the probe. It differs from the probe's 500 by 300 rectangle
// and from the 700 by 320 of the resize test, so a size taken from the wrong place shows up.
constexpr int kWindowWidth = 640;
constexpr int kWindowHeight = 480;

// Keeps only the four editor opcodes, in call order, so a test can compare a whole sequence
// without other dispatcher traffic getting into it.
std::vector<VstInt32> editorCalls(probe::Instance* core)
{
    std::vector<VstInt32> found;
    for (VstInt32 opcode : opcodesOf(core))
        if (opcode == effEditOpen || opcode == effEditClose || opcode == effEditGetRect || opcode == effEditIdle)
            found.push_back(opcode);
    return found;
}

class EditorTest : public ModuleTest
{
protected:
    // Brings a test to the point where the GUI exists but has no window yet. Changes to
    // probe::nextShape() have to be made before this call, because the core is created in here. It
    // returns void because the ASSERT macros need that.
    void open(Core kind)
    {
        module = std::make_unique<LoadedModule>(kind);
        ASSERT_TRUE(module->ok()) << module->error();
        instance = module->instance(2);
        ASSERT_TRUE(instance);
        // Only the probe records calls. With the other kinds core stays null, and those tests
        // judge by results, windows and message boxes instead.
        core = kind == Core::Probe ? probe::lastInstance() : nullptr;
        gui = std::make_unique<aaxhost::HostedGui>(*instance);
        ASSERT_EQ(gui->create(), AAX_SUCCESS);
        // Drops what was recorded during creation, so the counts and sequences in the tests start
        // at zero.
        if (core != nullptr)
            probe::clearCalls(core);
    }
    // The GUI was built on the instance and the instance on the module's library, so they go in
    // that order. The base resets the probe last, after the close calls have been made.
    void TearDown() override
    {
        gui.reset();
        instance.reset();
        module.reset();
        ModuleTest::TearDown();
    }

    // Declared first and so destroyed last: it takes the message boxes from before the module is
    // loaded until after it is gone.
    MessageBoxes boxes;
    std::unique_ptr<LoadedModule> module;
    std::unique_ptr<aaxhost::HostedInstance> instance;
    std::unique_ptr<aaxhost::HostedGui> gui;
    probe::Instance* core = nullptr;
};

TEST_F(EditorTest, OpensOnceInTheHostWindow)
{
    open(Core::Probe);
    ASSERT_EQ(gui->openWindow(kWindowWidth, kWindowHeight), AAX_SUCCESS);
    std::vector<probe::Call> opens;
    for (const probe::Call& call : probe::callsOf(core))
        if (call.kind == probe::CallKind::Dispatcher && call.opcode == effEditOpen)
            opens.push_back(call);
    ASSERT_EQ(opens.size(), 1u);
    // The host window's own handle has to arrive as the pointer argument, since the core creates
    // its editor inside it.
    EXPECT_EQ(opens[0].ptr, static_cast<void*>(gui->window()));
    EXPECT_EQ(opens[0].index, 0);
    EXPECT_EQ(opens[0].value, 0);
}

TEST_F(EditorTest, OnlyAWindowHandleContainerOpensTheEditor)
{
    open(Core::Probe);
    // The container is accepted with success although its type does not fit; the only sign of the
    // mismatch is that no open reaches the core.
    ASSERT_EQ(gui->openWindow(kWindowWidth, kWindowHeight, AAX_eViewContainer_Type_NSView), AAX_SUCCESS);
    EXPECT_EQ(countOf(opcodesOf(core), effEditOpen), 0);
}

TEST_F(EditorTest, SizeFromTheCoreRectangle)
{
    open(Core::Probe);
    AAX_Point size(1.0f, 2.0f);
    ASSERT_EQ(gui->viewSize(&size), AAX_SUCCESS);
    // The shape is left alone here, so 500 by 300 is the probe's default rectangle. The start
    // values 2 and 1 would show an output that was never written.
    EXPECT_EQ(size.horz, 500.0f);
    EXPECT_EQ(size.vert, 300.0f);
}

TEST_F(EditorTest, NoRectangleIsNotFollowed)
{
    probe::nextShape().rect = probe::RectAnswer::StoreNull;
    open(Core::Probe);
    // The constructor takes vert first, so 1 is the height and 2 the width. Both must survive the
    // failed call.
    AAX_Point size(1.0f, 2.0f);
    EXPECT_EQ(gui->viewSize(&size), AAX_ERROR_NULL_OBJECT);
    EXPECT_EQ(size.vert, 1.0f);
    EXPECT_EQ(size.horz, 2.0f);
}

TEST_F(EditorTest, AResizeRequestReplacesTheNextIdle)
{
    open(Core::Probe);
    ASSERT_EQ(gui->openWindow(kWindowWidth, kWindowHeight), AAX_SUCCESS);
    // Removes the effEditOpen of the line above, leaving only what the wake-ups cause.
    probe::clearCalls(core);
    // ERect runs top, left, bottom, right, so this is 320 high and 700 wide. The request below
    // names the width in index and the height in value.
    probe::shapeOf(core).editorRect = ERect{0, 0, 320, 700};
    probe::HostRequest resize;
    resize.opcode = audioMasterSizeWindow;
    resize.index = 700;
    resize.value = 320;
    EXPECT_EQ(probe::callHost(core, resize), 1);
    EXPECT_EQ(probe::callHost(core, resize), 1); // two requests, one resize

    EXPECT_EQ(gui->wakeup(), AAX_SUCCESS);
    // The first wake-up spends itself on the resize: it asks for the rectangle and sends no idle.
    EXPECT_EQ(editorCalls(core), std::vector<VstInt32>{effEditGetRect});
    ASSERT_EQ(gui->container()->sizeRequests().size(), 1u);
    EXPECT_EQ(gui->container()->sizeRequests()[0].horz, 700.0f);
    EXPECT_EQ(gui->container()->sizeRequests()[0].vert, 320.0f);
    // The window was opened 640 wide, so a client width of 700 shows that the size request was
    // carried out and not just recorded.
    RECT client{};
    ASSERT_TRUE(GetClientRect(gui->window(), &client));
    EXPECT_EQ(client.right - client.left, 700);

    EXPECT_EQ(gui->wakeup(), AAX_SUCCESS);
    // The calls add up over both wake-ups. The second one finds no request pending and goes back
    // to idling, and the number of size requests stays at one.
    EXPECT_EQ(editorCalls(core), (std::vector<VstInt32>{effEditGetRect, effEditIdle}));
    EXPECT_EQ(gui->container()->sizeRequests().size(), 1u);
}

TEST_F(EditorTest, ARequestWithoutAContainerIsDropped)
{
    open(Core::Probe);
    probe::HostRequest resize;
    resize.opcode = audioMasterSizeWindow;
    probe::callHost(core, resize);
    EXPECT_EQ(gui->wakeup(), AAX_SUCCESS);
    EXPECT_EQ(gui->wakeup(), AAX_SUCCESS);
    // No window was opened, so nobody can take the new size. The request is still used up by the
    // first wake-up, rectangle query included; otherwise the second would query again instead of
    // idling.
    EXPECT_EQ(editorCalls(core), (std::vector<VstInt32>{effEditGetRect, effEditIdle}));
}

TEST_F(EditorTest, RemovingTheContainerAndDestroyingCloseTwice)
{
    open(Core::Probe);
    ASSERT_EQ(gui->openWindow(kWindowWidth, kWindowHeight), AAX_SUCCESS);
    ASSERT_EQ(gui->closeWindow(), AAX_SUCCESS);
    EXPECT_EQ(countOf(opcodesOf(core), effEditClose), 1);
    // The editor is already closed here, yet destroying the GUI sends a second close. A core
    // therefore has to accept effEditClose without an open editor.
    gui->destroy();
    EXPECT_EQ(countOf(opcodesOf(core), effEditClose), 2);
    EXPECT_EQ(editorCalls(core), (std::vector<VstInt32>{effEditOpen, effEditClose, effEditClose}));
}

TEST_F(EditorTest, WithoutACoreNothingReachesAnEditor)
{
    // Taken before open() because only the comparison at the end counts; the pointer itself may be
    // null or left from an earlier instance.
    probe::Instance* before = probe::lastInstance();
    open(Core::None);
    AAX_Point size(1.0f, 2.0f);
    EXPECT_EQ(gui->viewSize(&size), AAX_ERROR_NULL_OBJECT);
    EXPECT_EQ(size.horz, 2.0f);
    ASSERT_EQ(gui->openWindow(kWindowWidth, kWindowHeight), AAX_SUCCESS);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(gui->wakeup(), AAX_SUCCESS);
    EXPECT_EQ(gui->closeWindow(), AAX_SUCCESS);
    gui->destroy();
    EXPECT_EQ(probe::lastInstance(), before); // no core was ever made
    // One box for the whole life of the instance: opening, waking and closing add no further ones.
    EXPECT_EQ(boxes.texts().size(), 1u);
}

// The equaliser's own editor: the window the host sizes from GetViewSize
// holds it whole, and the wake-ups that follow ask for no other size.
TEST_F(EditorTest, TheEqualisersEditorFillsAWindowOfTheSizeItAsksFor)
{
    open(Core::Equaliser);
    AAX_Point size;
    ASSERT_EQ(gui->viewSize(&size), AAX_SUCCESS);
    ASSERT_GT(size.horz, 0.0f);
    ASSERT_GT(size.vert, 0.0f);
    // The same order a host follows: ask for the size first, then make the window from it. The
    // casts drop any fraction, and the comparisons below cast in the same way.
    ASSERT_EQ(gui->openWindow(static_cast<std::int32_t>(size.horz), static_cast<std::int32_t>(size.vert)),
              AAX_SUCCESS);
    HWND editor = Win32Testing_GetChild(gui->window(), 0);
    ASSERT_NE(editor, nullptr);
    RECT placed{};
    // GetWindowRect answers in screen coordinates, which is why the client origin is converted to
    // the screen before comparing.
    ASSERT_TRUE(GetWindowRect(editor, &placed));
    // The editor starts where the host window's client area does, inside
    // its frame, and has the client area's size.
    const POINT origin = tolvartesting::clientOriginOnScreen(gui->window());
    EXPECT_EQ(placed.left, origin.x);
    EXPECT_EQ(placed.top, origin.y);
    EXPECT_EQ(placed.right - placed.left, static_cast<LONG>(size.horz));
    EXPECT_EQ(placed.bottom - placed.top, static_cast<LONG>(size.vert));
    RECT client{};
    ASSERT_TRUE(GetClientRect(gui->window(), &client));
    // A client rectangle starts at 0, 0, so right and bottom are its width and height.
    EXPECT_EQ(client.right, static_cast<LONG>(size.horz));
    EXPECT_EQ(client.bottom, static_cast<LONG>(size.vert));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(gui->wakeup(), AAX_SUCCESS);
    EXPECT_TRUE(gui->container()->sizeRequests().empty());
    EXPECT_EQ(gui->closeWindow(), AAX_SUCCESS);
    // The handle was kept from before the close; it must no longer name a window, so closing has
    // destroyed the editor and not merely hidden it.
    EXPECT_FALSE(IsWindow(editor));
}

TEST_F(EditorTest, HighlightInfoIsRefused)
{
    open(Core::Probe);
    // Both flag values with two colours for a core parameter, then the bypass with a third colour:
    // the refusal depends on none of them.
    for (AAX_CBoolean highlighted : {0, 1})
        for (AAX_EHighlightColor colour : {AAX_eHighlightColor_Red, AAX_eHighlightColor_Yellow})
            EXPECT_EQ(gui->gui()->SetControlHighlightInfo("0", highlighted, colour), AAX_ERROR_NULL_OBJECT);
    EXPECT_EQ(gui->gui()->SetControlHighlightInfo(kBypassID, 1, AAX_eHighlightColor_Blue), AAX_ERROR_NULL_OBJECT);
}

} // namespace
} // namespace moduletest
