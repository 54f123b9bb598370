// Dragging the character, driven through its mouse messages: the window
// follows the mouse, the drag picture shows while it is held, and the
// character goes back to what it was doing (or stays frozen) afterwards.
#include "CharacterFixture.h"

#include "character/MenuRes.h"
#include "skin/PicConfig.h"

#include <gtest/gtest.h>

#include <stdio.h>

#include <set>
#include <string>
#include <utility>

namespace
{

// A main picture 8x6 at (40, 50), optionally a drag picture 12x10, and a
// walker 8x6 at (200, 300) moving right one pixel per 10 ms.
class MouseTest : public testing::Test
{
protected:
    bool LoadCharacter(bool bDragPicture)
    {
        STRIPLAYOUT strip;
        strip.nFrames = 3;
        STRIPLAYOUT drag;
        drag.nFrameWidth = 12;
        drag.nHeight = 10;
        std::string pics = "PicMain=\"" + PicEntry("stand", 40, 50, 8, 6, 10) + "\"\n";
        if (bDragPicture)
            pics += "PicCap=\"" + PicEntry("carry", -1, -1, 12, 10, 10) + "\"\n";
        pics += "PicNum=\"1\"\nPic=\"" +
                PicEntryOf("walk").At(200, 300).Delay(10).Moving(10, 1).Text() + "\"\n";
        skinkit::SKINPACKAGE pkg;
        pkg.strMainConf = MainConfig(pics);
        pkg.entries.push_back(MakeEntry(strip));
        if (bDragPicture)
            pkg.entries.push_back(MakeEntry(drag));
        pkg.entries.push_back(MakeEntry(strip));
        return wnd.Load(WriteSkinFile("mouse.exe", pkg));
    }
    LRESULT Mouse(UINT uMsg, int x, int y)
    {
        return wnd.WindowProc(uMsg, uMsg == WM_MOUSEMOVE ? 0 : MK_LBUTTON, MAKELPARAM(x, y));
    }
    RECT WindowRect()
    {
        RECT rc;
        GetWindowRect(wnd.Window(), &rc);
        return rc;
    }
    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i)
        {
            wnd.WindowProc(WM_TIMER, FRAME_TIMER_ID, 0);
            wnd.WindowProc(WM_TIMER, MOVE_TIMER_ID, 0);
        }
    }

    TestCharacterWnd wnd;
};

TEST_F(MouseTest, DragMovesByTheMouseDeltaAndShowsTheDragPicture)
{
    ASSERT_TRUE(LoadCharacter(true));
    EXPECT_EQ(0, Mouse(WM_LBUTTONDOWN, 2, 3));
    EXPECT_EQ(PIC_DRAG, wnd.ShownIndex());
    EXPECT_EQ((RECT{40, 50, 52, 60}), WindowRect()) << "own size, same top-left corner";
    EXPECT_EQ(0, wnd.bFrozen) << "the drag picture animates while carried";
    EXPECT_EQ(GetCapture(), wnd.Window());

    // The mouse goes 3 right and 4 down; the window follows, so in client
    // coordinates the mouse is back where it was pressed.
    Mouse(WM_MOUSEMOVE, 5, 7);
    EXPECT_EQ((POINT{43, 54}), wnd.ptPos);
    EXPECT_EQ((RECT{43, 54, 55, 64}), WindowRect());
    Mouse(WM_MOUSEMOVE, 2, 3);
    EXPECT_EQ((POINT{43, 54}), wnd.ptPos);
    Ticks(1);
    EXPECT_EQ(1u, wnd.CurrentPicture(false, false)->dwCurFrame);

    EXPECT_EQ(0, Mouse(WM_LBUTTONUP, 2, 3));
    EXPECT_EQ(PIC_MAIN, wnd.ShownIndex());
    EXPECT_EQ((RECT{43, 54, 51, 60}), WindowRect()) << "dropped where carried, its own size";
    EXPECT_EQ(0, wnd.bDragging);
    EXPECT_EQ(0, wnd.bFrozen);
    EXPECT_EQ(nullptr, GetCapture());
}

TEST_F(MouseTest, ClickWithoutMovementChangesNothing)
{
    ASSERT_TRUE(LoadCharacter(false));
    Mouse(WM_LBUTTONDOWN, 2, 3);
    EXPECT_EQ(1, wnd.bFrozen) << "without a drag picture the character stands frozen";
    Mouse(WM_LBUTTONUP, 2, 3);
    EXPECT_EQ((RECT{40, 50, 48, 56}), WindowRect());
    EXPECT_EQ(PIC_MAIN, wnd.ShownIndex());
    EXPECT_EQ(0, wnd.bFrozen);

    // A press and release on one spot is a click; moving away and back is not.
    wnd.BeginDrag(POINT{2, 3});
    EXPECT_TRUE(wnd.EndDrag(POINT{2, 3}));
    wnd.BeginDrag(POINT{2, 3});
    wnd.DragMove(POINT{4, 3});
    wnd.DragMove(POINT{0, 3});
    EXPECT_FALSE(wnd.EndDrag(POINT{2, 3}));
}

TEST_F(MouseTest, FrozenBeforeTheDragIsFrozenAfterIt)
{
    ASSERT_TRUE(LoadCharacter(true));
    wnd.Freeze();
    Mouse(WM_LBUTTONDOWN, 1, 1);
    Mouse(WM_MOUSEMOVE, 11, 1);
    Mouse(WM_LBUTTONUP, 1, 1);
    EXPECT_EQ(1, wnd.bFrozen);
    EXPECT_EQ(PIC_MAIN, wnd.ShownIndex());
    EXPECT_EQ(50, wnd.ptPos.x);
    Ticks(3);
    EXPECT_EQ(0u, wnd.CurrentPicture(false, false)->dwCurFrame);
}

TEST_F(MouseTest, WalkerStopsWhileCarriedAndWalksOnFromTheDrop)
{
    ASSERT_TRUE(LoadCharacter(false));
    wnd.OnMenuCommand(MAKEWPARAM(MENU_ROOT_ID, 2), MENU_ROOT_ID);
    ASSERT_EQ(0, wnd.ShownIndex());
    const POINT ptStart = wnd.ptPos;
    Mouse(WM_LBUTTONDOWN, 1, 1);
    Ticks(5);
    EXPECT_EQ(ptStart.x, wnd.ptPos.x) << "no walking while carried";
    Mouse(WM_MOUSEMOVE, 1, 21);
    Mouse(WM_LBUTTONUP, 1, 1);
    EXPECT_EQ(0, wnd.ShownIndex());
    EXPECT_EQ((POINT{ptStart.x, ptStart.y + 20}), wnd.ptPos)
        << "the picture's own position is not applied";
    Ticks(2);
    EXPECT_EQ(ptStart.x + 2, wnd.ptPos.x);
}

TEST_F(MouseTest, MovesAndReleasesWithoutADragDoNothing)
{
    ASSERT_TRUE(LoadCharacter(true));
    Mouse(WM_MOUSEMOVE, 5, 5);
    Mouse(WM_LBUTTONUP, 5, 5);
    EXPECT_EQ((RECT{40, 50, 48, 56}), WindowRect());
    EXPECT_EQ(PIC_MAIN, wnd.ShownIndex());
    // After a double-click's second press, its release finds no drag.
    Mouse(WM_LBUTTONDOWN, 1, 1);
    Mouse(WM_LBUTTONUP, 1, 1);
    wnd.skin.bHasCloseItem = 1;
    Mouse(WM_LBUTTONDBLCLK, 1, 1);
    Mouse(WM_LBUTTONUP, 1, 1);
    EXPECT_EQ(PIC_MAIN, wnd.ShownIndex());
    EXPECT_EQ(0, wnd.bFrozen);
}

// Another window takes the mouse in mid-drag: the drag ends as a release
// where the mouse was last seen, and the character goes on as after a drop.
TEST_F(MouseTest, LostCaptureEndsTheDragWhereTheMouseWasLast)
{
    ASSERT_TRUE(LoadCharacter(true));
    wnd.RouteMessages();
    Mouse(WM_LBUTTONDOWN, 2, 2);
    Mouse(WM_MOUSEMOVE, 12, 7);
    ASSERT_EQ(PIC_DRAG, wnd.ShownIndex());
    HWND hOther = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(nullptr, hOther);
    SetCapture(hOther);
    EXPECT_EQ(0, wnd.bDragging);
    EXPECT_EQ(PIC_MAIN, wnd.ShownIndex()) << "the picture from before the drag";
    EXPECT_EQ(0, wnd.bFrozen);
    EXPECT_EQ((RECT{50, 55, 58, 61}), WindowRect()) << "where it was carried to";
    ReleaseCapture();
    DestroyWindow(hOther);
    Mouse(WM_LBUTTONUP, 30, 30);
    EXPECT_EQ((RECT{50, 55, 58, 61}), WindowRect()) << "a later release is no drag";
}

// A character whose art faces right and is black where its outline is
// transparent, as an imported one often is; every message it handles (the
// outermost only: one sent from inside a change comes while it is under
// way) and every paint is checked: the window's region must let through
// exactly the pixels its frame paints, so a region on the other side, of
// another size or place than the frame shows the black or cuts the frame.
class WatchedCharacterWnd : public TestCharacterWnd
{
public:
    LRESULT WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) override
    {
        ++nDepth;
        const LRESULT lResult = TestCharacterWnd::WindowProc(uMsg, wParam, lParam);
        if (--nDepth == 0)
            Check(uMsg);
        return lResult;
    }
    void Paint(HDC hDC) override
    {
        TestCharacterWnd::Paint(hDC);
        if (bChecking)
            return;
        ++nPaints;
        Check(WM_PAINT);
    }
    void Check(UINT uMsg)
    {
        if (!hWnd || bChecking)
            return;
        bChecking = true;
        const std::string strWrong = Disagreement();
        bChecking = false;
        ++nChecks;
        seen.insert(std::make_pair(shown.IsMirrored(), shown.Slot()->dwCurFrame));
        if (!strWrong.empty() && failures.size() < 5)
        {
            char szMsg[16];
            snprintf(szMsg, sizeof szMsg, "0x%04X", uMsg);
            failures.push_back("check " + std::to_string(nChecks) + ", message " + szMsg + ": " +
                               strWrong);
        }
    }
    std::string Disagreement()
    {
        // Larger than every frame and window here.
        const int nSide = 32;
        RECT rc;
        GetWindowRect(hWnd, &rc);
        HRGN hRgn = CreateRectRgn(0, 0, 0, 0);
        const bool bShaped = GetWindowRgn(hWnd, hRgn) != ERROR;
        const std::vector<COLORREF> pixels = PaintedPixels(*this, nSide, nSide, RGB(0, 0, 0));
        std::string strWrong;
        for (int y = 0; y < nSide && strWrong.empty(); ++y)
            for (int x = 0; x < nSide && strWrong.empty(); ++x)
            {
                const bool bThrough = x < rc.right - rc.left && y < rc.bottom - rc.top &&
                                      (!bShaped || PtInRegion(hRgn, x, y));
                const bool bDrawn = pixels[static_cast<size_t>(y * nSide + x)] != RGB(0, 0, 0);
                if (bThrough != bDrawn)
                    strWrong = "at (" + std::to_string(x) + ", " + std::to_string(y) + ") " +
                               (bDrawn ? "the frame is cut away" : "black shows") +
                               (shown.IsMirrored() ? ", mirrored" : "") + ", frame " +
                               std::to_string(shown.Slot()->dwCurFrame);
            }
        DeleteObject(hRgn);
        return strWrong;
    }

    int nDepth = 0;
    bool bChecking = false;
    int nChecks = 0;
    int nPaints = 0;
    std::set<std::pair<bool, DWORD>> seen;
    std::vector<std::string> failures;
};

// The outline is what the mask leaves: the left nColumns columns and the top
// row.
STRIPLAYOUT BlackOutside(int nWidth, int nHeight, int nFrames, int nColumns)
{
    STRIPLAYOUT strip;
    strip.nFrameWidth = nWidth;
    strip.nHeight = nHeight;
    strip.nFrames = nFrames;
    strip.bHiddenBlack = true;
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x)
            strip.mask.push_back(x < nColumns || y == 0);
    return strip;
}

void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
}

// Carried left and right, the drag picture turns round again and again and
// steps its two frames meanwhile: at no message do the region and the frame
// it paints disagree, on either side, through the press and the drop.
TEST(MouseDrag, RegionAndFrameTurnRoundTogether)
{
    skinkit::SKINPACKAGE pkg;
    pkg.strMainConf =
        MainConfig("PicMain=\"" + PicEntry("stand", 40, 50, 8, 6, 10) + "\"\nPicCap=\"" +
                   PicEntry("carry", -1, -1, 12, 10, 10) + "\"\nPicNum=\"1\"\nPic=\"" +
                   PicEntry("walk", 200, 300, 8, 6, 10) + "\"\nMirror=\"right\"\n");
    pkg.entries.push_back(MakeEntry(BlackOutside(8, 6, 2, 3)));
    pkg.entries.push_back(MakeEntry(BlackOutside(12, 10, 2, 4)));
    pkg.entries.push_back(MakeEntry(BlackOutside(8, 6, 2, 3)));
    WatchedCharacterWnd wnd;
    ASSERT_TRUE(wnd.LoadAsCreated(WriteSkinFile("turning.exe", pkg)));
    HWND hWnd = wnd.Window();
    ShowWindow(hWnd, SW_SHOWNOACTIVATE);
    Pump();

    // The mouse is pressed at (2, 3); the window follows it, so each move
    // finds it there again.
    SendMessageA(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 3));
    Pump();
    ASSERT_EQ(PIC_DRAG, wnd.ShownIndex());
    for (int dx : {-3, -3, 3, 3, -3, 3, -3, -3, 3, -3})
    {
        SendMessageA(hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(2 + dx, 3));
        Pump();
        SendMessageA(hWnd, WM_TIMER, FRAME_TIMER_ID, 0);
        Pump();
    }
    SendMessageA(hWnd, WM_LBUTTONUP, 0, MAKELPARAM(2, 3));
    Pump();
    for (int i = 0; i < 3; ++i)
    {
        SendMessageA(hWnd, WM_TIMER, FRAME_TIMER_ID, 0);
        Pump();
    }

    for (const std::string& strFailure : wnd.failures)
        ADD_FAILURE() << strFailure;
    EXPECT_GT(wnd.nPaints, 0) << "the system painted the window";
    // Both frames were seen on both sides.
    for (bool bMirrored : {false, true})
        for (DWORD dwFrame : {0u, 1u})
            EXPECT_EQ(1u, wnd.seen.count(std::make_pair(bMirrored, dwFrame)))
                << (bMirrored ? "mirrored" : "plain") << ", frame " << dwFrame;
}

} // namespace
