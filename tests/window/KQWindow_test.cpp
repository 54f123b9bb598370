// The framework with real windows: binding at WM_NCCREATE, message and timer
// routing, the fatal guards, and the geometry bookkeeping.
#include "window/KQWindow.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{

// Drives KQWindow through real windows of one test class. The class procedure notes each message
// and hands it to FrameworkWndProc, which finds the object through a window property and calls its
// WindowProc, where TestWnd records it. Comparing the two records shows what arrived before the
// object was bound. The fixture owns one window object per test; SetInstance comes before Create,
// and geometry must be bound before the calls that move or resize.
const char* const TEST_CLASS = "ZuvelFrameworkTest";

// Every message the class procedure sees, before the framework routes it.
std::vector<UINT> g_SeenByClass;

LRESULT CALLBACK TracingWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    g_SeenByClass.push_back(uMsg);
    return FrameworkWndProc(hWnd, uMsg, wParam, lParam);
}

void RegisterTestClass()
{
    // A window class stays registered for the whole process and a second registration of the name
    // fails, so later tests skip it. The flag is set only on success.
    static bool bDone = false;
    if (bDone)
        return;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = TracingWndProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = TEST_CLASS;
    bDone = RegisterClassA(&wc) != 0;
}

struct SeenMessage
{
    UINT uMsg;
    WPARAM wParam;
    LPARAM lParam;
    HWND hWndAtThatTime;
};

// Records each message together with the handle held at that moment, then lets Windows handle it.
// The default handling matters: WM_NCCREATE must return nonzero, or the window is not created.
class TestWnd : public KQWindow
{
public:
    LRESULT WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) override
    {
        seen.push_back({uMsg, wParam, lParam, hWnd});
        // Returning -1 from WM_CREATE makes Windows destroy the new window, so that its creation
        // fails.
        if (uMsg == WM_CREATE && bFailCreate)
            return -1;
        return DefWindowProcA(hWnd, uMsg, wParam, lParam);
    }
    bool ReservedOp3() override { return true; }
    DWORD ReservedOp4(DWORD, DWORD) override { return 1; }

    HWND Raw() const { return hWnd; }
    bool TimerPropertySet() const { return bTimerHandlerSet != 0; }

    std::vector<SeenMessage> seen;
    bool bFailCreate = false;
};

class KQWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterTestClass();
        g_SeenByClass.clear();
    }
    void TearDown() override
    {
        // A test may have destroyed the window already, so the handle is checked first.
        if (IsWindow(wnd.Raw()))
            wnd.Destroy();
    }

    // Hidden unless a test shows it: nothing else here needs it on screen.
    HWND CreateTestWindow(DWORD dwStyle = WS_POPUP)
    {
        wnd.SetInstance(GetModuleHandleA(nullptr), nullptr);
        return wnd.Create(TEST_CLASS, "test", WS_EX_TOOLWINDOW, dwStyle, nullptr);
    }

    TestWnd wnd;
};

TEST_F(KQWindowTest, BindsAtNcCreateAndEarlierMessagesGetTheDefault)
{
    // An overlapped, sizeable window is asked WM_GETMINMAXINFO before WM_NCCREATE.
    HWND hWnd = CreateTestWindow(WS_OVERLAPPEDWINDOW);
    ASSERT_NE(nullptr, hWnd);
    ASSERT_FALSE(wnd.seen.empty());
    EXPECT_EQ(static_cast<UINT>(WM_NCCREATE), wnd.seen[0].uMsg);
    EXPECT_EQ(hWnd, wnd.seen[0].hWndAtThatTime) << "hWnd is stored before the object sees it";

    // Messages ahead of WM_NCCREATE are in the class record but not in the object's, whose first
    // entry is WM_NCCREATE.
    bool bEarlyMessage = false;
    for (UINT uMsg : g_SeenByClass)
    {
        if (uMsg == WM_NCCREATE)
            break;
        bEarlyMessage = true;
    }
    EXPECT_TRUE(bEarlyMessage) << "the class saw nothing before WM_NCCREATE";
    EXPECT_EQ(&wnd, GetPropA(hWnd, KQWINDOW_PROP));
}

TEST_F(KQWindowTest, TimerTicksReachTheHandlerUntilThePropertyGoes)
{
    HWND hWnd = CreateTestWindow();
    wnd.SetTimerHandler();
    EXPECT_TRUE(wnd.TimerPropertySet());
    EXPECT_EQ(&wnd, GetPropA(hWnd, KQWINDOW_TIMER_PROP));

    wnd.seen.clear();
    // Called directly with the arguments Windows would pass, so no timer has to run: the id 2
    // arrives as wParam and the tick count 12345 as lParam.
    FrameworkTimerProc(hWnd, WM_TIMER, 2, 12345);
    ASSERT_EQ(1u, wnd.seen.size());
    EXPECT_EQ(static_cast<UINT>(WM_TIMER), wnd.seen[0].uMsg);
    EXPECT_EQ(2u, wnd.seen[0].wParam);
    EXPECT_EQ(12345, wnd.seen[0].lParam);

    wnd.RemoveTimerHandler();
    EXPECT_FALSE(wnd.TimerPropertySet());
    wnd.seen.clear();
    FrameworkTimerProc(hWnd, WM_TIMER, 2, 12346);
    EXPECT_TRUE(wnd.seen.empty());
}

TEST_F(KQWindowTest, ARealTimerTicksThroughTheTimerProcedure)
{
    HWND hWnd = CreateTestWindow();
    wnd.SetTimerHandler();
    EXPECT_EQ(7u, wnd.StartTimer(7, 10));
    wnd.seen.clear();
    const DWORD dwEnd = GetTickCount() + 5000;
    bool bTicked = false;
    // The signed difference survives the wrap of the tick count: with a start at 0xFFFFFC18 the
    // end is 4000, and the difference is still -5000.
    while (!bTicked && static_cast<LONG>(GetTickCount() - dwEnd) < 0)
    {
        // Timer messages appear only when the thread fetches messages, so the loop must pump;
        // DispatchMessageA then calls the timer procedure.
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        for (const SeenMessage& m : wnd.seen)
            bTicked = bTicked || (m.uMsg == WM_TIMER && m.wParam == 7);
        Sleep(5);
    }
    EXPECT_TRUE(bTicked);
    EXPECT_NE(0, wnd.StopTimer(7));
    wnd.RemoveTimerHandler();
    (void)hWnd;
}

TEST_F(KQWindowTest, MoveToStoresThePositionOnlyWhenTheMoveWorks)
{
    CreateTestWindow();
    POINT pt = {0, 0};
    SIZE size = {40, 30};
    BYTE bShown = 1;
    // The window object keeps working on these variables through the pointers, so they must
    // outlive the calls below. MoveTo also takes the size from them, which is why the rectangle
    // comes out as 40 by 30.
    wnd.BindGeometry(&pt, &size, &bShown);

    EXPECT_TRUE(wnd.MoveTo(POINT{120, 80}, TRUE));
    EXPECT_EQ(120, pt.x);
    EXPECT_EQ(80, pt.y);
    RECT rc = wnd.GetWindowRectCopy();
    EXPECT_EQ(120, rc.left);
    EXPECT_EQ(80, rc.top);
    EXPECT_EQ(40, rc.right - rc.left);
    EXPECT_EQ(30, rc.bottom - rc.top);

    wnd.Destroy();
    // With the window gone the move fails, and the stored position stays at 120, 80.
    EXPECT_FALSE(wnd.MoveTo(POINT{5, 6}, TRUE));
    EXPECT_EQ(120, pt.x);
    EXPECT_EQ(80, pt.y);
    EXPECT_TRUE(wnd.SetTopmost(true)) << "reports true whatever the call did";
}

TEST_F(KQWindowTest, ShowAndHideKeepTheShownFlag)
{
    CreateTestWindow(WS_POPUP);
    POINT pt = {0, 0};
    SIZE size = {10, 10};
    // 7 is neither of the values Show and Hide store, so it reveals that hiding a hidden window
    // leaves the flag untouched.
    BYTE bShown = 7;
    wnd.BindGeometry(&pt, &size, &bShown);

    EXPECT_FALSE(wnd.Hide()) << "the window was never visible";
    EXPECT_EQ(7, bShown);
    EXPECT_TRUE(wnd.Show(SW_SHOWNOACTIVATE));
    EXPECT_EQ(1, bShown);
    EXPECT_TRUE(wnd.IsVisible());
    EXPECT_TRUE(wnd.Hide());
    EXPECT_EQ(0, bShown);
    EXPECT_FALSE(wnd.IsVisible());
    bShown = 7;
    EXPECT_FALSE(wnd.Hide());
    EXPECT_EQ(7, bShown);
}

TEST_F(KQWindowTest, SizeAndPositionServicesWriteBackWhatChanged)
{
    CreateTestWindow();
    POINT pt = {10, 20};
    SIZE size = {30, 40};
    BYTE bShown = 1;
    wnd.BindGeometry(&pt, &size, &bShown);
    EXPECT_TRUE(wnd.SetSize(SIZE{50, 60}, true));
    EXPECT_EQ(50, size.cx);
    EXPECT_TRUE(wnd.SetPosition(POINT{70, 90}, false));
    EXPECT_EQ(70, pt.x);
    // The rectangle is split into position and size: 11 - 1 = 10 wide and 22 - 2 = 20 high.
    EXPECT_TRUE(wnd.MoveToRect(RECT{1, 2, 11, 22}, TRUE));
    EXPECT_EQ(1, pt.x);
    EXPECT_EQ(2, pt.y);
    EXPECT_EQ(10, size.cx);
    EXPECT_EQ(20, size.cy);
    const RECT rc = wnd.GetWindowRectCopy();
    EXPECT_EQ(11, rc.right);
    EXPECT_EQ(22, rc.bottom);
}

TEST_F(KQWindowTest, SubclassedControlAnswersThroughTheObject)
{
    HWND hParent = CreateTestWindow();
    HWND hControl =
        CreateWindowExA(0, "STATIC", "plain", WS_CHILD, 0, 0, 10, 10, hParent,
                        reinterpret_cast<HMENU>(42), GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, hControl);
    TestWnd control;
    control.AttachControl(hControl);
    // The handle must be attached first; from here on the control's messages go to this object.
    control.Subclass();
    control.seen.clear();
    SendMessageA(hControl, WM_USER + 5, 1, 2);
    ASSERT_EQ(1u, control.seen.size());
    EXPECT_EQ(static_cast<UINT>(WM_USER + 5), control.seen[0].uMsg);
    EXPECT_EQ(hControl, control.GetHwnd());

    // This object goes out of scope before TearDown destroys the parent and the control with it,
    // so the control must be detached by then.
    EXPECT_TRUE(control.Unsubclass());
    control.seen.clear();
    SendMessageA(hControl, WM_USER + 5, 1, 2);
    EXPECT_TRUE(control.seen.empty());
    EXPECT_EQ(nullptr, GetPropA(hControl, KQWINDOW_PROP));
}

using KQWindowDeathTest = KQWindowTest;

// Each statement runs in a child process of its own, so a window or timer handler made in one does
// not exist in the next.
TEST_F(KQWindowDeathTest, FrameworkMisuseEndsTheProcessSilently)
{
    EXPECT_EXIT(
        {
            CreateTestWindow();
            wnd.StopTimer(99);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            CreateTestWindow();
            wnd.SetTimerHandler();
            wnd.SetTimerHandler();
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            CreateTestWindow();
            wnd.RemoveTimerHandler();
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EXIT(wnd.SetInstance(nullptr, nullptr), testing::ExitedWithCode(0), "");
    // A valid instance is set first, so that the unknown class name is what ends the process.
    EXPECT_EXIT(
        {
            wnd.SetInstance(GetModuleHandleA(nullptr), nullptr);
            wnd.Create("NoSuchClassAnywhere", "x", 0, WS_POPUP, nullptr);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            POINT pt = {};
            wnd.BindGeometry(&pt, nullptr, nullptr);
            wnd.MoveTo(pt, TRUE);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(KQWindowDeathTest, AFailingCreationHandlerEndsTheProcess)
{
    EXPECT_EXIT(
        {
            wnd.bFailCreate = true;
            CreateTestWindow();
            ExitProcess(3);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
