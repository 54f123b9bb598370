// Dragging the character with the left button. The window system sends mouse
// messages only for points inside the frame's region, so transparent parts
// of the character are never hit. While it is carried the character shows
// its drag picture when it has one, or stands frozen.
//
// And the cursor's hook of a chaser that is not chasing: looking for the
// cursor means waking, and under Wine the wake itself (a timer message
// through the server) costs more than the look, so a chaser sleeps until
// the hook tells of a move within its radius.
#include "CharacterWnd.h"

#include "skin/PicConfig.h"

#include <windowsx.h>

HHOOK(WINAPI* CCharacterWnd::pfnSetWindowsHookEx)(int, HOOKPROC, HINSTANCE,
                                                   DWORD) = SetWindowsHookExA;
BOOL(WINAPI* CCharacterWnd::pfnUnhookWindowsHookEx)(HHOOK) = UnhookWindowsHookEx;
HHOOK CCharacterWnd::hCursorHook = nullptr;
CCharacterWnd* CCharacterWnd::pCursorWatcher = nullptr;
DWORD CCharacterWnd::dwCursorMoves = 0;

void CCharacterWnd::BeginDrag(POINT pt)
{
    ClientToScreen(hWnd, &pt);
    motion.Grab(pt);
    SetCapture(hWnd);
}

void CCharacterWnd::DragMove(POINT pt)
{
    ClientToScreen(hWnd, &pt);
    motion.Carry(pt);
}

bool CCharacterWnd::EndDrag(POINT pt)
{
    const PICCONFIG* pConfig = shown.Slot()->pConfig;
    ClientToScreen(hWnd, &pt);
    const bool bClick = motion.Drop(pt);
    if (!bClick && pConfig)
        MoveWindow(hWnd, motion.ptPos.x, motion.ptPos.y, pConfig->dwWidth, pConfig->dwHeight, TRUE);
    // The drag is over before the capture goes, so the WM_CAPTURECHANGED
    // that releasing sends finds nothing to end.
    motion.bDragging = 0;
    KQWindow::ReleaseCapture();
    return bClick;
}

LRESULT CCharacterWnd::OnLeftButtonDown(LPARAM lParam)
{
    if (motion.desktop.IsOn())
        motion.StopDesktopMotion();
    BeginDrag(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    bWasFrozen = motion.bFrozen;
    Freeze();
    if (skin.pPicDrag)
    {
        motion.nSavedPic = shown.Index();
        motion.Select(PIC_DRAG);
        // The drag picture keeps the window's top-left corner (its own
        // position is never used) and animates while the character is carried.
        Resume(APPLY_GEOMETRY, USE_POSITION);
        ApplyFrameRegion(KEEP_FRAME);
    }
    return 0;
}

// The second button-up of a double-click finds no drag in progress.
LRESULT CCharacterWnd::OnLeftButtonUp(LPARAM lParam)
{
    if (!motion.bDragging)
        return 0;
    EndDrag(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    // The picture from before the drag goes on where it was dropped.
    if (skin.pPicDrag)
        ShowPicture(motion.nSavedPic, KEEP_POSITION);
    else
    {
        Resume(APPLY_GEOMETRY, KEEP_POSITION);
        ApplyFrameRegion(KEEP_FRAME);
    }
    // Dropped on a monitor of another DPI: it takes that one's scale there,
    // not while carried across, which would pull it from under the cursor.
    FollowMonitorScale(false);
    if (bWasFrozen)
        FreezeShown();
    else if (motion.desktop.bFloor)
        motion.AfterDrop();
    return 0;
}

// Another window took the mouse in mid-drag (a task switch, a window that
// captures it): no button-up will come, so the drag ends as a release where
// the mouse was last seen. lParam names the window that now has the capture.
LRESULT CCharacterWnd::OnCaptureChanged(HWND hNewCapture)
{
    if (!motion.bDragging || hNewCapture == hWnd)
        return 0;
    POINT pt = motion.ptLastMouse;
    ScreenToClient(hWnd, &pt);
    return OnLeftButtonUp(MAKELPARAM(pt.x, pt.y));
}

// From SyncTimers: the hook is wanted while a chase can start, and set once
// per need, so the hand-overs of a chase cost no hooking on every picture.
void CCharacterWnd::SyncCursorHook()
{
    const bool bWanted =
        hWnd && motion.desktop.nChasePic >= 0 && bWakes == WAKES_ALL &&
        motion.chase.state == CHASE_OFF && !bCursorPolled;
    if (!bWanted)
    {
        StopWatchingCursor();
        return;
    }
    // Held already, by this window or (looking every CHASE_POLL_MS) another.
    if (pCursorWatcher)
        return;
    // A low-level hook runs in the thread that sets it, through its message
    // loop, as the ticks do; it needs no module of its own.
    hCursorHook = pfnSetWindowsHookEx(WH_MOUSE_LL, OnLowLevelMouse, GetModuleHandleA(nullptr), 0);
    if (!hCursorHook)
    {
        bCursorPolled = 1;
        return;
    }
    pCursorWatcher = this;
    bCursorLooked = 0;
    bCursorNear = 0;
}

void CCharacterWnd::StopWatchingCursor()
{
    if (!CursorHooked())
        return;
    pfnUnhookWindowsHookEx(hCursorHook);
    hCursorHook = nullptr;
    pCursorWatcher = nullptr;
}

LRESULT CALLBACK CCharacterWnd::OnLowLevelMouse(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode == HC_ACTION && wParam == WM_MOUSEMOVE)
    {
        ++dwCursorMoves;
        if (pCursorWatcher)
            pCursorWatcher->OnCursorMove(reinterpret_cast<const MSLLHOOKSTRUCT*>(lParam)->pt);
    }
    return CallNextHookEx(nullptr, nCode, wParam, lParam);
}

void CCharacterWnd::OnCursorMove(POINT pt)
{
    const PICCONFIG* pConfig = shown.Config();
    if (bCursorNear || bInTray || motion.chase.state != CHASE_OFF || !pConfig)
        return;
    const POINT ptCentre = {motion.ptPos.x + pConfig->dwWidth / 2, motion.ptPos.y + pConfig->dwHeight / 2};
    if (!CHASESTEP::Within(ptCentre, pt, motion.desktop.nChaseRadius * Scale()))
        return;
    // Frozen (carried, its menu open) the look waits for the timer to run.
    bCursorNear = 1;
    if (motion.bFrozen || !bMoveTimerOn)
        return;
    // It wakes on the next tick.
    WakeMoveTimer(MoveTicksSlept());
}

bool CCharacterWnd::ReadCursor(POINT& pt)
{
    bCursorNear = 0;
    return pfnGetCursorPos(&pt) != FALSE;
}

void CCharacterWnd::CursorLooked(POINT ptBefore, POINT ptCentre)
{
    // A look that finds the cursor moved with no move told since the last
    // shows the hook deaf to it (Wine tells of moves over its own windows
    // only): the window looks every CHASE_POLL_MS from then on.
    if (CursorHooked() && bCursorLooked && dwCursorMovesSeen == dwCursorMoves &&
        (motion.ptCursor.x != ptBefore.x || motion.ptCursor.y != ptBefore.y))
    {
        StopWatchingCursor();
        bCursorPolled = 1;
    }
    dwCursorMovesSeen = dwCursorMoves;
    ptLookCentre = ptCentre;
    bCursorLooked = 1;
}

bool CCharacterWnd::CursorLookDue() const
{
    if (!CursorHooked())
        return false;
    const PICCONFIG* pConfig = shown.Config();
    const POINT ptCentre =
        pConfig ? POINT{motion.ptPos.x + pConfig->dwWidth / 2, motion.ptPos.y + pConfig->dwHeight / 2} : motion.ptPos;
    // The first look since the hook was set, a move it told of within the
    // radius, and a character that moved or changed its picture since.
    return !bCursorLooked || bCursorNear || ptCentre.x != ptLookCentre.x ||
           ptCentre.y != ptLookCentre.y;
}
