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
    motion.LoadDesktopConfig(text);
    ForceGroundRead();
    // Where no event of another program's window would come, the ground is
    // polled from the first tick.
    bDesktopPolled = bEventsFromOthers ? 0 : 1;
    if (motion.desktop.bFloor)
        WatchDesktop();
}

bool CCharacterWnd::OnDesktopStep()
{
    // A carried character is where the mouse puts it: nothing is read.
    if (motion.bDragging)
        return false;
    if (motion.desktop.bFloor)
    {
        dwGroundAge += ANIMATION_TICK_MS;
        if (GroundStale())
            RefreshGround();
    }
    return motion.DesktopStep(!bInTray);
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
    return !bGroundForced && !motion.bFalling && motion.climb == MotionClimb::Off && motion.ptPos.x == ptGroundRead.x &&
           motion.ptPos.y == ptGroundRead.y;
}

void CCharacterWnd::RefreshGround()
{
    const bool bAnnounced = dwChangesSeen != dwDesktopChanges;
    dwGroundAge = 0;
    dwChangesSeen = dwDesktopChanges;
    const PICCONFIG* pConfig = shown.Slot()->pConfig;
    const SIZE size = pConfig ? SIZE{pConfig->dwWidth, pConfig->dwHeight} : SIZE{0, 0};
    const POINT ptFeet = {motion.ptPos.x + size.cx / 2, motion.ptPos.y + size.cy};
    // At rest only the ground under the feet matters, and asking after it
    // costs the same on a crowded desk as on an empty one. A change it
    // passes over (elsewhere on the desk) cannot be compared with the next
    // full read's print: that read must not take it for a missed event.
    if (AtRest() && pfnGroundHolds(motion.hWndGround, motion.rcGround, ptFeet))
    {
        if (bAnnounced)
            bGroundPrinted = 0;
        else if (!bWatchingDesktop)
            ++dwQuietReads;
        return;
    }
    bGroundForced = 0;
    motion.ground.SetNear(ptFeet);
    pfnReadGround(motion.ground, hWnd);
    // The hooks can be set and yet bring nothing: Wine sends none of these
    // events to another process. A read that finds the windows changed
    // though no event told of it shows that; the ground is polled from then
    // on. (Where the events come, a miss costs only that polling.)
    const DWORD dwPrint = motion.ground.WindowsPrint();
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
    ptGroundRead = motion.ptPos;
    dwGroundPrint = dwPrint;
    bGroundPrinted = 1;
    motion.AfterGroundRead();
}

void CCharacterWnd::ReadGroundNow()
{
    ForceGroundRead();
    RefreshGround();
}
