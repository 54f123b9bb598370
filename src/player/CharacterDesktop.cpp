// The character noticing its desktop, when its configuration asks for it:
// standing and walking on the top edges of windows and on the bottoms of the
// work areas, falling when the ground goes away, riding a window that moves,
// flying when a drag lets it go in mid-air, and running after the cursor.
//
// Everything here runs from the movement tick. The ground is read from the
// window list into the window's fixed table when window events say the
// desktop changed (and every GROUND_SAFETY_MS of ticks besides), or, where
// the system is known to tell no events of other processes' windows (Wine),
// the events cannot be had or a safety read finds a change they did not
// tell of, every GROUND_REFRESH_MS of ticks, or GROUND_STILL_MS while it
// has stood still on unchanged ground for GROUND_QUIET_READS reads; at once
// after a display or work-area change. Frozen, aside or hidden the character
// reads nothing and its hooks are removed; set again, they start with a
// whole read. A character at rest asks only after the window under its feet
// (SystemGroundHolds), and reads the whole list only when that changed. The
// fall and the chase are the arithmetic of FallStep.h and ChaseStep.h.
#include "CharacterWnd.h"

#include "character/DesktopConfig.h"
#include "desktop/MoveStep.h"
#include "skin/PicConfig.h"
#include "util/CrossProcessEvents.h"
#include "util/SystemEntry.h"

namespace
{

// DWMWA_CLOAKED: a window on another virtual desktop, or a store app
// suspended, is visible by its style yet shows nothing. dwmapi is not there
// on every system (nor needed by anything else), so it is asked for late.
const DWORD CLOAKED_ATTRIBUTE = 14;
typedef HRESULT(WINAPI* DWMGETATTRIBUTE)(HWND, DWORD, void*, DWORD);

bool IsCloaked(HWND hWnd)
{
    static DWMGETATTRIBUTE pfnGet = nullptr;
    static bool bLooked = false;
    if (!bLooked)
    {
        bLooked = true;
        if (HMODULE hDwm = LoadLibraryA("dwmapi.dll"))
            pfnGet = reinterpret_cast<DWMGETATTRIBUTE>(
                reinterpret_cast<void*>(GetProcAddress(hDwm, "DwmGetWindowAttribute")));
    }
    DWORD dwCloaked = 0;
    return pfnGet && pfnGet(hWnd, CLOAKED_ATTRIBUTE, &dwCloaked, sizeof dwCloaked) == S_OK &&
           dwCloaked;
}

struct GROUNDREAD
{
    GROUNDTABLE* pGround;
    HWND hSelf;
};

// EnumWindows gives the top-level windows from the top of the z-order down.
// The cheap tests come first: most windows on a desk are hidden. A top-level
// window's parent is the desktop, so its own style says whether it is
// visible or minimised: one read instead of IsWindowVisible and IsIconic,
// each a round trip to the Wine server for another process's window.
BOOL CALLBACK AddGroundWindow(HWND hWnd, LPARAM lParam)
{
    GROUNDREAD& read = *reinterpret_cast<GROUNDREAD*>(lParam);
    if (hWnd == read.hSelf ||
        (GetWindowLongA(hWnd, GWL_STYLE) & (WS_VISIBLE | WS_MINIMIZE)) != WS_VISIBLE)
        return TRUE;
    if (GetWindowLongA(hWnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW)
        return TRUE;
    RECT rc;
    if (!GetWindowRect(hWnd, &rc) || IsCloaked(hWnd))
        return TRUE;
    // A full table still takes a window nearer the feet than one it keeps.
    read.pGround->AddWindow(hWnd, rc);
    return TRUE;
}

void ReadSystemGround(GROUNDTABLE& ground, HWND hSelf)
{
    GROUNDREAD read = {&ground, hSelf};
    ground.ClearWindows();
    EnumWindows(AddGroundWindow, reinterpret_cast<LPARAM>(&read));
}

// Under the middle of the feet lies the top row of the window stood on, so
// that window is the top one there unless another has come over its edge.
// A work area's bottom changes only with the monitors, and that change
// forces a full read.
BOOL SystemGroundHolds(HWND hOn, const RECT& rcOn, POINT ptFeet)
{
    if (!hOn)
        return TRUE;
    // The point can be in a control of the window stood on.
    const HWND hAt = WindowFromPoint(ptFeet);
    RECT rc;
    return hAt && (hAt == hOn || IsChild(hOn, hAt)) && GetWindowRect(hOn, &rc) &&
           EqualRect(&rc, &rcOn) &&
           (GetWindowLongA(hOn, GWL_STYLE) & (WS_VISIBLE | WS_MINIMIZE)) == WS_VISIBLE &&
           !IsCloaked(hOn);
}

// The events after which the ground may be different: a window moved or
// changed size, came, went, was minimised or restored, or the z-order
// changed. Four ranges, so the frequent events between them (focus,
// selection, state, names) are not sent to the character at all.
const DWORD DESKTOP_EVENTS[4][2] = {
    {EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND},
    {EVENT_SYSTEM_MINIMIZESTART, EVENT_SYSTEM_MINIMIZEEND},
    {EVENT_OBJECT_DESTROY, EVENT_OBJECT_REORDER},
    {EVENT_OBJECT_LOCATIONCHANGE, EVENT_OBJECT_LOCATIONCHANGE},
};

// SetWinEventHook is not there on every system the player runs on, so it is
// asked for late; without it the ground is polled.
template <typename T> T User32Entry(const char* pName)
{
    return SystemEntry<T>(GetModuleHandleA("user32.dll"), pName);
}

HWINEVENTHOOK WINAPI SystemSetWinEventHook(DWORD dwMin, DWORD dwMax, HMODULE hModule,
                                           WINEVENTPROC pfnProc, DWORD dwProcess, DWORD dwThread,
                                           UINT uFlags)
{
    typedef HWINEVENTHOOK(WINAPI * SETHOOK)(DWORD, DWORD, HMODULE, WINEVENTPROC, DWORD, DWORD,
                                            UINT);
    // Looked up on each call (a load or a close): a function-local static
    // with a run-time value would bring the runtime's thread-safe guards.
    const SETHOOK pfn = User32Entry<SETHOOK>("SetWinEventHook");
    return pfn ? pfn(dwMin, dwMax, hModule, pfnProc, dwProcess, dwThread, uFlags) : nullptr;
}

BOOL WINAPI SystemUnhookWinEvent(HWINEVENTHOOK hHook)
{
    typedef BOOL(WINAPI * UNHOOK)(HWINEVENTHOOK);
    const UNHOOK pfn = User32Entry<UNHOOK>("UnhookWinEvent");
    return pfn ? pfn(hHook) : FALSE;
}

LONG Tallest(const PICSLOT* pSlot, LONG nTallest)
{
    return pSlot && pSlot->pConfig && pSlot->pConfig->dwHeight > nTallest
               ? pSlot->pConfig->dwHeight
               : nTallest;
}

} // namespace

void (*CCharacterWnd::pfnReadGround)(GROUNDTABLE&, HWND) = ReadSystemGround;
BOOL (*CCharacterWnd::pfnGroundHolds)(HWND, const RECT&, POINT) = SystemGroundHolds;
BOOL(WINAPI* CCharacterWnd::pfnGetCursorPos)(POINT*) = GetCursorPos;
HWINEVENTHOOK(WINAPI* CCharacterWnd::pfnSetWinEventHook)(DWORD, DWORD, HMODULE, WINEVENTPROC,
                                                         DWORD, DWORD,
                                                         UINT) = SystemSetWinEventHook;
BOOL(WINAPI* CCharacterWnd::pfnUnhookWinEvent)(HWINEVENTHOOK) = SystemUnhookWinEvent;
bool (*CCharacterWnd::pfnCrossProcessEvents)() = CrossProcessEventsCome;
DWORD CCharacterWnd::dwDesktopChanges = 0;
CCharacterWnd* CCharacterWnd::pDesktopWatcher = nullptr;

void CCharacterWnd::WatchDesktop()
{
    if (bWatchingDesktop || bDesktopPolled)
        return;
    // Out of context the events come through this thread's message loop, as
    // the ticks do; the player's own windows are not ground.
    for (DWORD i = 0; i < 4; ++i)
    {
        hDesktopHooks[i] =
            pfnSetWinEventHook(DESKTOP_EVENTS[i][0], DESKTOP_EVENTS[i][1], nullptr, OnDesktopEvent,
                               0, 0, WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
        if (!hDesktopHooks[i])
        {
            StopWatchingDesktop();
            bDesktopPolled = 1;
            return;
        }
    }
    bWatchingDesktop = 1;
    pDesktopWatcher = this;
    // What changed before the hooks were set was told to nobody: the next
    // read is a whole one, and a change it finds is no missed event.
    ForceGroundRead();
    bGroundPrinted = 0;
}

void CCharacterWnd::StopWatchingDesktop()
{
    for (HWINEVENTHOOK& h : hDesktopHooks)
    {
        if (h)
            pfnUnhookWinEvent(h);
        h = nullptr;
    }
    bWatchingDesktop = 0;
    if (pDesktopWatcher == this)
        pDesktopWatcher = nullptr;
}

void CALLBACK CCharacterWnd::OnDesktopEvent(HWINEVENTHOOK, DWORD dwEvent, HWND hWndOf,
                                            LONG idObject, LONG idChild, DWORD, DWORD)
{
    // The foreground and the z-order concern top-level windows as they are.
    // The rest must be about a top-level window itself: the caret, the
    // cursor and the controls inside a window move far more often.
    if (dwEvent != EVENT_SYSTEM_FOREGROUND && dwEvent != EVENT_OBJECT_REORDER &&
        (idObject != OBJID_WINDOW || idChild != CHILDID_SELF || !hWndOf ||
         (GetWindowLongA(hWndOf, GWL_STYLE) & WS_CHILD)))
        return;
    ++dwDesktopChanges;
    if (pDesktopWatcher)
        pDesktopWatcher->OnDesktopChange();
}

void CCharacterWnd::LoadDesktopConfig(const CStrBuf& text)
{
    ParseDesktopConfig(text, skin.pPics, skin.dwPicCount, desktop);
    nHeadroom = Tallest(skin.pPicMain, Tallest(skin.pPicDrag, 0));
    for (DWORD i = 0; i < skin.dwPicCount; ++i)
        nHeadroom = Tallest(&skin.pPics[i], nHeadroom);
    ForceGroundRead();
    // Where no event of another program's window would come, the ground is
    // polled from the first tick.
    bDesktopPolled = bEventsFromOthers ? 0 : 1;
    if (desktop.bFloor)
        WatchDesktop();
}

bool CCharacterWnd::OnDesktopStep()
{
    // A carried character is where the mouse puts it.
    if (bDragging)
        return false;
    if (desktop.bFloor)
    {
        dwGroundAge += ANIMATION_TICK_MS;
        if (GroundStale())
            RefreshGround();
        if (bFalling)
        {
            FallOneStep();
            return true;
        }
        if (bClimb != CLIMB_OFF)
        {
            ClimbOneStep();
            return true;
        }
        if (!TakeGround(GroundUnderFeet()))
        {
            StartFall(0.0, 0.0);
            return true;
        }
        ptFeetChecked = ptPos;
    }
    if (desktop.nChasePic >= 0 && !bInTray)
        ChaseCursor();
    return false;
}

bool CCharacterWnd::GroundStale() const
{
    return dwGroundAge >= GroundInterval() || dwChangesSeen != dwDesktopChanges;
}

DWORD CCharacterWnd::GroundInterval() const
{
    if (bWatchingDesktop)
        return GROUND_SAFETY_MS;
    const bool bStill = dwQuietReads >= GROUND_QUIET_READS && AtRest();
    return bStill ? GROUND_STILL_MS : GROUND_REFRESH_MS;
}

void CCharacterWnd::ForceGroundRead()
{
    dwGroundAge = GROUND_SAFETY_MS;
    bGroundForced = 1;
}

bool CCharacterWnd::AtRest() const
{
    return !bGroundForced && !bFalling && bClimb == CLIMB_OFF && ptPos.x == ptGroundRead.x &&
           ptPos.y == ptGroundRead.y;
}

void CCharacterWnd::RefreshGround()
{
    const bool bAnnounced = dwChangesSeen != dwDesktopChanges;
    dwGroundAge = 0;
    dwChangesSeen = dwDesktopChanges;
    const PICCONFIG* pConfig = shown.Slot()->pConfig;
    const SIZE size = pConfig ? SIZE{pConfig->dwWidth, pConfig->dwHeight} : SIZE{0, 0};
    const POINT ptFeet = {ptPos.x + size.cx / 2, ptPos.y + size.cy};
    // At rest only the ground under the feet matters, and asking after it
    // costs the same on a crowded desk as on an empty one. A change it
    // passes over (elsewhere on the desk) cannot be compared with the next
    // full read's print: that read must not take it for a missed event.
    if (AtRest() && pfnGroundHolds(hWndGround, rcGround, ptFeet))
    {
        if (bAnnounced)
            bGroundPrinted = 0;
        else if (!bWatchingDesktop)
            ++dwQuietReads;
        return;
    }
    bGroundForced = 0;
    ground.SetNear(ptFeet);
    pfnReadGround(ground, hWnd);
    // The hooks can be set and yet bring nothing: Wine sends none of these
    // events to another process. A read that finds the windows changed
    // though no event told of it shows that; the ground is polled from then
    // on. (Where the events come, a miss costs only that polling.)
    const DWORD dwPrint = ground.WindowsPrint();
    if (bWatchingDesktop && bGroundPrinted && !bAnnounced && dwPrint != dwGroundPrint)
    {
        StopWatchingDesktop();
        bDesktopPolled = 1;
    }
    // Polled, the unchanged ground of a character standing still is read
    // less often (GroundInterval); a walk, a fall, a climb or a change of
    // the windows brings the reads back to every GROUND_REFRESH_MS.
    const bool bQuiet = !bWatchingDesktop && bGroundPrinted && dwPrint == dwGroundPrint && AtRest();
    dwQuietReads = bQuiet ? dwQuietReads + 1 : 0;
    ptGroundRead = ptPos;
    dwGroundPrint = dwPrint;
    bGroundPrinted = 1;
    ground.Build(monitors, nHeadroom);
    CheckWall();
    // The window stood on moved: the character keeps its place on it, as
    // far as the work area it stands in; there it steps off and falls.
    POINT pt = ptPos;
    if (!bFalling && ground.Ride(hWndGround, rcGround, pt))
    {
        RECT rcWork;
        const LONG xFeet = pt.x + size.cx / 2;
        if (ground.WorkAreaAt(ptPos.x + size.cx / 2, rcWork) &&
            (xFeet < rcWork.left || xFeet >= rcWork.right))
            pt.x = xFeet < rcWork.left ? rcWork.left : rcWork.right - size.cx;
        bRounding = 0;
        PlaceAt(pt);
    }
}

bool CCharacterWnd::FeetBeyondSides() const
{
    const PICCONFIG* pConfig = shown.Config();
    if (!pConfig || !monitors.dwCount)
        return false;
    const LONG xFeet = ptPos.x + pConfig->dwWidth / 2;
    return xFeet < monitors.rcVirtual.left || xFeet >= monitors.rcVirtual.right;
}

LONG CCharacterWnd::GroundUnderFeet() const
{
    const PICCONFIG* pConfig = shown.Config();
    if (!pConfig)
        return ON_ITS_WAY;
    // Beyond the desktop's sides there is no ground. Only a walker that the
    // wrap takes round a side keeps its height until it is back.
    if (FeetBeyondSides())
        return bRounding ? ON_ITS_WAY : NO_GROUND;
    return ground.SegmentAt(POINT{ptPos.x + pConfig->dwWidth / 2, ptPos.y + pConfig->dwHeight});
}

bool CCharacterWnd::TakeGround(LONG nGround)
{
    if (nGround == NO_GROUND)
        return false;
    if (nGround != ON_ITS_WAY)
        hWndGround = ground.WindowOf(nGround, rcGround);
    return true;
}

void CCharacterWnd::StartFall(double dVX, double dVY)
{
    // A chaser that loses its ground stops chasing; after the fall the
    // picture from before the chase goes on. A fall that starts while the
    // fall picture still shows (it was caught in mid-air while frozen) goes
    // back to the picture from before the first one.
    if (chase.state != CHASE_OFF)
    {
        chase.state = CHASE_OFF;
        nPicBeforeFall = nPicBeforeChase;
    }
    else if (!(desktop.nFallPic >= 0 && shown.Index() == desktop.nFallPic))
        nPicBeforeFall = shown.Index();
    bFalling = 1;
    hWndGround = nullptr;
    if (desktop.nFallPic >= 0 && shown.Index() != desktop.nFallPic)
        ShowKeepingFeet(desktop.nFallPic);
    nFallShown = shown.Index();
    const PICCONFIG* pConfig = shown.Slot()->pConfig;
    fall.Start(ptPos, pConfig ? SIZE{pConfig->dwWidth, pConfig->dwHeight} : SIZE{0, 0}, dVX, dVY);
}

void CCharacterWnd::FallOneStep()
{
    const LONG nLeft = monitors.dwCount ? monitors.rcVirtual.left : 0;
    const LONG nRight = monitors.dwCount ? monitors.rcVirtual.right : nScreenW;
    POINT pt = ptPos;
    const bool bLanded =
        fall.Step(ground, nLeft, nRight, desktop.dGravity * Scale(), desktop.dTopFallSpeed * Scale(), pt);
    Face(fall.dVX);
    PlaceAt(pt);
    if (!bLanded)
        return;
    bFalling = 0;
    // Unless something else was chosen meanwhile (the menu), the picture
    // from before the fall goes on.
    if (shown.Index() == nFallShown && nPicBeforeFall != shown.Index() && nPicBeforeFall != PIC_NONE)
        ShowKeepingFeet(nPicBeforeFall);
    TakeGround(GroundUnderFeet());
}

void CCharacterWnd::ShowKeepingFeet(LONG nIndex)
{
    ShowAt(nIndex, FeetKeptPlace(nIndex));
}

POINT CCharacterWnd::FeetKeptPlace(LONG nIndex) const
{
    const PICCONFIG* pOld = shown.Slot()->pConfig;
    const PICSLOT* pNext = skin.Slot(nIndex);
    const PICCONFIG* pNew = pNext ? pNext->pConfig : nullptr;
    if (!pOld || !pNew || (pOld->dwWidth == pNew->dwWidth && pOld->dwHeight == pNew->dwHeight))
        return ptPos;
    const POINT ptFeet = {ptPos.x + pOld->dwWidth / 2, ptPos.y + pOld->dwHeight};
    return POINT{ptFeet.x - pNew->dwWidth / 2, ptFeet.y - pNew->dwHeight};
}

void CCharacterWnd::ShowAt(LONG nIndex, POINT pt)
{
    // The move that applies the new picture's size takes the place too.
    ptPos = pt;
    ShowPicture(nIndex, KEEP_POSITION);
}

void CCharacterWnd::ChaseCursor()
{
    // The picture was changed by something else (the menu): the chase is over.
    const LONG nCaughtPic = skin.pPicMain ? PIC_MAIN : nPicBeforeChase;
    if ((chase.state == CHASE_RUNNING && shown.Index() != desktop.nChasePic) ||
        (chase.state == CHASE_CAUGHT && shown.Index() != nCaughtPic))
        chase.state = CHASE_OFF;
    const POINT ptBefore = ptCursor;
    bCursorNear = 0;
    if (!pfnGetCursorPos(&ptCursor))
        return;
    const PICCONFIG* pConfig = shown.Slot()->pConfig;
    if (!pConfig)
        return;
    const bool bWasOff = chase.state == CHASE_OFF;
    const POINT ptCentre = {ptPos.x + pConfig->dwWidth / 2, ptPos.y + pConfig->dwHeight / 2};
    NoteCursorLook(ptBefore, ptCentre);
    const CHASEMOVE move = chase.Next(ptCentre, ptCursor, desktop.nChaseRadius * Scale(),
                                      pConfig->dwWidth / 2, desktop.bFloor != 0);
    if (move == CHASE_STAY)
        return;
    if (bWasOff)
        nPicBeforeChase = shown.Index();
    const LONG nShow = move == CHASE_START   ? desktop.nChasePic
                       : move == CHASE_CATCH ? (skin.pPicMain ? PIC_MAIN : nPicBeforeChase)
                                             : nPicBeforeChase;
    if (nShow != shown.Index() && nShow != PIC_NONE)
        ShowKeepingFeet(nShow);
}

bool CCharacterWnd::MeetsWall(POINT ptFrom, POINT ptTo) const
{
    const PICCONFIG* pConfig = shown.Config();
    if (!desktop.bFloor || bFalling || !pConfig || ptFrom.x == ptTo.x)
        return false;
    const LONG nHalf = pConfig->dwWidth / 2;
    return ground.MeetsWall(ptFrom.x + nHalf, ptTo.x + nHalf, ptFrom.y + pConfig->dwHeight);
}

void CCharacterWnd::TurnAtWall()
{
    dAccX = 0.0;
    // A chaser waits at the wall for the cursor to come back.
    if (chase.state != CHASE_RUNNING)
        nWalkDir = -nWalkDir;
}

void CCharacterWnd::AimStep(MOVESTEP& step)
{
    step.dStepX *= nWalkDir;
    if (chase.state == CHASE_RUNNING)
    {
        const PICCONFIG* pConfig = shown.Slot()->pConfig;
        const POINT ptCentre = {ptPos.x + pConfig->dwWidth / 2, ptPos.y + pConfig->dwHeight / 2};
        CHASESTEP::Aim(ptCentre, ptCursor, static_cast<double>(pConfig->dwStepLen),
                       desktop.bFloor != 0, step.dStepX, step.dStepY);
    }
    // On the ground only the horizontal part of a walk applies.
    if (desktop.bFloor)
        step.dStepY = 0.0;
}

void CCharacterWnd::StopDesktopMotion()
{
    trail.Clear();
    hWndGround = nullptr;
    bRounding = 0;
    if (bClimb != CLIMB_OFF)
    {
        bClimb = CLIMB_OFF;
        if (!bFrozen && nPicBeforeClimb != shown.Index() && nPicBeforeClimb != PIC_NONE)
            ShowPicture(nPicBeforeClimb, KEEP_POSITION);
    }
    if (bFalling)
    {
        bFalling = 0;
        if (!bFrozen && shown.Index() == nFallShown && nPicBeforeFall != shown.Index() &&
            nPicBeforeFall != PIC_NONE)
            ShowPicture(nPicBeforeFall, KEEP_POSITION);
    }
    if (chase.state != CHASE_OFF)
    {
        chase.state = CHASE_OFF;
        if (!bFrozen && nPicBeforeChase != shown.Index() && nPicBeforeChase != PIC_NONE)
            ShowPicture(nPicBeforeChase, KEEP_POSITION);
    }
}

void CCharacterWnd::AfterDrop()
{
    // The desk was not read while the character was carried.
    ForceGroundRead();
    RefreshGround();
    if (TakeGround(GroundUnderFeet()))
        return;
    double dVX, dVY;
    trail.Velocity(ptPos, dVX, dVY);
    StartFall(dVX, dVY);
}
