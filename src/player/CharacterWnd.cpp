// The character window's message dispatch, creation handler and close
// sequence. Each handler lives with what it handles, in a unit of the same
// class: timer ticks with the animation (CharacterAnimation.cpp), the mouse
// (CharacterMouse.cpp), the menu's messages and commands (CharacterMenu.cpp),
// the notification icon (CharacterTray.cpp), the monitors
// (CharacterMonitors.cpp); the character itself is the skin it owns
// (CharacterSkin.h).
#include "CharacterWnd.h"

#include "menu/MenuCustomMgr.h"
#include "character/MenuLook.h"
#include "skin/PicConfig.h"

#include <windowsx.h>

CCharacterWnd::CCharacterWnd()
    : motion(skin, monitors, *this), shown(skin, slotNone, motion.nShown, motion.nScale),
      bFrozenBeforeTray(0), bInTray(0), hMenuPopup(nullptr), bMenuOpen(0), bCloseAfterMenu(0),
      bWasFrozen(0), uMenuUsers(0), pMenuHook(nullptr), pSkinSource(nullptr), bFrameTimerOn(0),
      bMoveTimerOn(0), uTaskbarCreatedMsg(RegisterWindowMessageA("TaskbarCreated"))
{
    dwGroundAge = GROUND_SAFETY_MS;
    for (HWINEVENTHOOK& h : hDesktopHooks)
        h = nullptr;
    bWatchingDesktop = 0;
    dwChangesSeen = dwDesktopChanges;
    dwGroundPrint = 0;
    bGroundPrinted = 0;
    armFrame = TIMERARM{0, 0, 0};
    armMove = TIMERARM{0, 0, 0};
}

// The close sequence has released everything the window held; the hooks
// go here too for a window that was never closed, so no hook procedure
// reaches a deleted window.
CCharacterWnd::~CCharacterWnd()
{
    UnwatchFullScreen();
    StopWatchingCursor();
    if (pDesktopWatcher == this)
        pDesktopWatcher = nullptr;
}

LRESULT CCharacterWnd::WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg)
    {
    case WM_CREATE:
        return OnCreateMessage();
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_PAINT:
        return OnPaintMessage();
    case WM_QUERYENDSESSION:
        // Only a question: the log-off may still be cancelled, and the
        // character must then still be there. It never holds the session up.
        return TRUE;
    case WM_ENDSESSION:
        return OnEndSession(wParam);
    case WM_ERASEBKGND:
        // Never erased: the shaped window shows only what Paint draws.
        return 1;
    case WM_DRAWITEM:
        return OnDrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    case WM_MEASUREITEM:
        return OnMeasureItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
    case WM_WINDOWPOSCHANGED:
        return OnWindowPosChanged(reinterpret_cast<const WINDOWPOS*>(lParam), wParam, lParam);
    case WM_DISPLAYCHANGE:
        return OnDisplayChange(wParam, lParam);
    case WM_DPICHANGED:
        return OnDpiChanged(wParam, lParam);
    case WM_SETTINGCHANGE:
        return OnSettingChange(wParam, lParam);
    case WM_TIMER:
        return OnTimer(wParam, lParam);
    case WM_MENUCOMMAND:
        return OnMenuCommandMessage(wParam, lParam);
    case WM_ACTIVATEAPP:
        return OnActivateApp(wParam, lParam);
    case WM_CAPTURECHANGED:
        return OnCaptureChanged(reinterpret_cast<HWND>(lParam));
    case WM_MOUSEMOVE:
        // lParam: the mouse in client coordinates, as for the buttons.
        if (motion.bDragging)
            DragMove(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_LBUTTONDOWN:
        return OnLeftButtonDown(lParam);
    case WM_LBUTTONUP:
        return OnLeftButtonUp(lParam);
    case WM_LBUTTONDBLCLK:
        // With an end-program item on the menu, a double-click ends nothing.
        if (!skin.bHasCloseItem)
            Close();
        return 0;
    case WM_RBUTTONDOWN:
        return OnRightButtonDown(wParam, lParam);
    case WM_MENUCUSTOMCMD:
        return OnMenuCustomCommand(wParam, lParam);
    case WM_TRAYICON:
        return OnTrayIcon(lParam);
    }
    if (uMsg == uTaskbarCreatedMsg && uMsg != 0)
        return OnTaskbarCreated();
    return Default(uMsg, wParam, lParam);
}

LRESULT(WINAPI* CCharacterWnd::pfnDefWindowProc)(HWND, UINT, WPARAM, LPARAM) = DefWindowProcA;

LRESULT CCharacterWnd::Default(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return pfnDefWindowProc(hWnd, uMsg, wParam, lParam);
}

// WM_CREATE, inside CreateWindowEx: a failure here fails the creation.
LRESULT CCharacterWnd::OnCreateMessage()
{
    SetTimerHandler();
    return OnCreate() ? 0 : -1;
}

LRESULT CCharacterWnd::OnPaintMessage()
{
    PAINTSTRUCT ps;
    HDC hDC = BeginPaint(hWnd, &ps);
    Paint(hDC);
    EndPaint(hWnd, &ps);
    return 0;
}

// Keeps the motion's ptPos in step with moves made by anyone, the system included.
LRESULT CCharacterWnd::OnWindowPosChanged(const WINDOWPOS* pPos, WPARAM wParam, LPARAM lParam)
{
    motion.ptPos.x = pPos->x;
    motion.ptPos.y = pPos->y;
    return Default(WM_WINDOWPOSCHANGED, wParam, lParam);
}

// A monitor came or went, or a resolution changed: the new desktop governs
// where the walking character wraps, a character that no monitor shows any
// more comes onto one, and it takes the scale of the monitor it is on (its
// DPI may have changed with the display).
LRESULT CCharacterWnd::OnDisplayChange(WPARAM wParam, LPARAM lParam)
{
    motion.nScreenW = LOWORD(lParam);
    motion.nScreenH = HIWORD(lParam);
    ReadMonitors();
    KeepInReach();
    FollowMonitorScale(true);
    ForceGroundRead();
    return Default(WM_DISPLAYCHANGE, wParam, lParam);
}

// A task bar moved or changed size: the work areas a lost character is
// brought into.
LRESULT CCharacterWnd::OnSettingChange(WPARAM wParam, LPARAM lParam)
{
    if (wParam == SPI_SETWORKAREA)
    {
        ReadMonitors();
        ForceGroundRead();
    }
    return Default(WM_SETTINGCHANGE, wParam, lParam);
}

// After every window answered WM_QUERYENDSESSION: wParam is TRUE when the
// session really ends, FALSE when the log-off was cancelled.
LRESULT CCharacterWnd::OnEndSession(WPARAM wParam)
{
    if (wParam)
        Close();
    return 0;
}

bool CCharacterWnd::OnCreate()
{
    motion.nScreenW = GetSystemMetrics(SM_CXSCREEN);
    motion.nScreenH = GetSystemMetrics(SM_CYSCREEN);
    // Before the first picture takes its place, which must be on a monitor.
    ReadMonitors();
    // An unreadable package leaves the configuration text empty, and the
    // load below fails on that.
    ReadSkinPackage();
    skin.pMenuLook = new MENULOOK;
    return LoadConfig();
}

void CCharacterWnd::Close()
{
    // An icon left behind would stay in the notification area, dead, until
    // the mouse passes over it.
    if (bInTray)
    {
        DeleteTrayIcon();
        bInTray = 0;
    }
    // While the menu's modal loop or a command's handler still uses the
    // manager or the window, the close waits for them (EndMenuUse); an open
    // menu is ended first.
    if (uMenuUsers)
    {
        bCloseAfterMenu = 1;
        if (bMenuOpen)
            EndMenu();
        return;
    }
    bCloseAfterMenu = 0;
    motion.bFrameAnim = 0;
    motion.bMoveAnim = 0;
    motion.bFrozen = 1;
    // Whichever timers still run stop.
    SyncTimers();
    // From here on no tick reaches the object, stopped timers or not.
    RemoveTimerHandler();
    ReleaseAll(true);
    Destroy();
}

void CCharacterWnd::ReleaseAll(bool bDestroyMenu)
{
    StopWatchingDesktop();
    StopWatchingCursor();
    UnwatchFullScreen();
    ReleasePictures();
    if (bDestroyMenu)
    {
        DestroyMenu();
        if (skin.pMenuLook)
            delete skin.pMenuLook;
        skin.pMenuLook = nullptr;
    }
    motion.Select(PIC_NONE);
    skin.package.ReleaseEntries();
}

void CCharacterWnd::ReleasePictures()
{
    // The shown frame's region is the window's: a copy of it goes back into
    // its slot, and the window keeps the handle it holds.
    PICSLOT* pShown = skin.Slot(shown.Index());
    if (pShown && pShown->phRgnFrames && pShown->phRgnFrames[pShown->dwCurFrame])
        shown.KeepWindowRegion(hWnd, pShown);
    skin.ReleasePictures(shown.WindowRegion());
}
