// A character window object bound to a plain window so its loading and
// animation can be driven directly, without going through the program's own
// file, and stand-ins for the system's monitors and notification area.
#pragma once

#include "player/CharacterWnd.h"

#include "SkinFixture.h"

#include <string>
#include <vector>

class TestCharacterWnd : public CCharacterWnd
{
public:
    TestCharacterWnd();
    ~TestCharacterWnd() override;

    // The state the tests look at and set up.
    using CCharacterWnd::armFrame;
    using CCharacterWnd::armMove;
    using CCharacterWnd::bFrameTimerOn;
    using CCharacterWnd::bFrozenBeforeTray;
    using CCharacterWnd::bInTray;
    using CCharacterWnd::bMenuOpen;
    using CCharacterWnd::bMoveTimerOn;
    using CCharacterWnd::dwGroundAge;
    using CCharacterWnd::hForegroundHook;
    using CCharacterWnd::hMenuPopup;
    using CCharacterWnd::motion;
    using CCharacterWnd::pace;
    using CCharacterWnd::pMenuMgr;
    using CCharacterWnd::Scale;
    using CCharacterWnd::skin;
    using CCharacterWnd::TIMERARM;
    using CCharacterWnd::uForegroundPollMs;
    // The motion's state, by the names the window held it under.
    MotionClimb& bClimb = motion.climb;
    BYTE& bDragging = motion.bDragging;
    BYTE& bFalling = motion.bFalling;
    BYTE& bFrameAnim = motion.bFrameAnim;
    BYTE& bFrozen = motion.bFrozen;
    BYTE& bMoveAnim = motion.bMoveAnim;
    BYTE& bMoving = motion.bMoving;
    DWORD& dwRepeatCount = motion.dwRepeatCount;
    LONG& nScreenH = motion.nScreenH;
    LONG& nScreenW = motion.nScreenW;
    POINT& ptPos = motion.ptPos;

    // Gives the object a plain window of its own (as creation would) and
    // reads the package file.
    bool Open(const std::string& strPackagePath);
    // Open plus the configuration load.
    bool Load(const std::string& strPackagePath);
    // Open, then as creation does: the monitors before the first picture's
    // place, the configuration, and messages routed to the object.
    bool LoadAsCreated(const std::string& strPackagePath);
    HWND Window() const { return hWnd; }
    // The window's current region as rectangles in window coordinates;
    // empty when the window has none.
    std::vector<RECT> WindowRegionRects() const;
    bool HasWindowRegion() const;
    // Messages sent to the window reach the object, as the framework's
    // window procedure would route them.
    void RouteMessages() { Subclass(); }
    // The module the icon is loaded from.
    void SetModule(HINSTANCE hModule) { hInstance = hModule; }
};

// Stands in for the system's monitors while it lives: the window reads these
// rectangles (and work areas, the monitors themselves when none are given).
class FakeMonitors
{
public:
    explicit FakeMonitors(const std::vector<RECT>& monitors, const std::vector<RECT>& work = {});
    ~FakeMonitors();
    // Another layout, as after a monitor was unplugged or a task bar moved.
    void Set(const std::vector<RECT>& monitors, const std::vector<RECT>& work = {});

    static std::vector<RECT> monitors;
    static std::vector<RECT> work;

private:
    void (*pfnSystem)(MONITORTABLE&);
};

// Records the notification-area calls instead of making them; the answer
// for NIM_ADD is set by the test.
class TrayRecorder
{
public:
    explicit TrayRecorder(BOOL bAddResult = TRUE);
    ~TrayRecorder();

    struct CALL
    {
        DWORD dwMessage;
        NOTIFYICONDATAA data;
    };
    static std::vector<CALL> calls;
    static BOOL bAddResult;
};

// Stands in for the cursor's low-level hook while it lives: setting it
// succeeds when bWorks, and Move hands the procedure the window set a move
// to pt, as the system would before the cursor goes there.
class FakeCursorHook
{
public:
    explicit FakeCursorHook(bool bWorks = true);
    ~FakeCursorHook();
    void Move(POINT pt) const;

    static bool bWorks;
    static HOOKPROC pfnProc;
    // Hooks set and not yet removed, and every attempt to set one.
    static int nLive;
    static int nSets;

private:
    HHOOK(WINAPI* pfnSet)(int, HOOKPROC, HINSTANCE, DWORD);
    BOOL(WINAPI* pfnUnhook)(HHOOK);
};

// Paints the current frame into a memory bitmap of 24 bits, nWidth by
// nHeight, filled with crBack first: its pixels, top row first.
std::vector<COLORREF> PaintedPixels(CCharacterWnd& wnd, int nWidth, int nHeight, COLORREF crBack);
// Paints the current frame into a white 64 by 64 memory bitmap and reads one
// pixel.
COLORREF PaintedPixel(CCharacterWnd& wnd, int x, int y);
