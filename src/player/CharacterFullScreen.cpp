// Stepping aside for full-screen programs. The character is topmost, so a
// game, a film or a presentation would have it standing over the picture:
// while the foreground window covers a whole monitor that shows the
// character, it hides with its timers stopped (no icon: it comes back by
// itself), and it comes back where it was when that window leaves full
// screen, closes or loses the foreground. Fullscreen="stay" keeps it on top.
//
// The system tells of every foreground change; of the foreground window's
// own moves, hiding and end only its thread's events are asked for, out of
// context, so the character's thread wakes only when something that
// matters happens. The events arrive through the message loop of the
// thread that set the hooks, as window messages do. Wine sets the hooks
// but sends none of these events to another process, so until the first
// foreground event has come the foreground window is also looked at every
// FOREGROUND_POLL_MS: two cheap calls, and no wake at all once the events
// are known to come.
#include "CharacterWnd.h"

#include "desktop/FullScreen.h"

namespace
{

// The characters watching, for the hook procedure, which has no context of
// its own. A character past the table is not watched and stays on top, as
// with Fullscreen="stay".
const DWORD WATCHER_SLOTS = 8;
CCharacterWnd* g_apWatchers[WATCHER_SLOTS];

bool AddWatcher(CCharacterWnd* pWnd)
{
    for (CCharacterWnd*& pSlot : g_apWatchers)
        if (!pSlot)
        {
            pSlot = pWnd;
            return true;
        }
    return false;
}

void RemoveWatcher(CCharacterWnd* pWnd)
{
    for (CCharacterWnd*& pSlot : g_apWatchers)
        if (pSlot == pWnd)
            pSlot = nullptr;
}

void CALLBACK OnWinEvent(HWINEVENTHOOK, DWORD dwEvent, HWND hWnd, LONG idObject, LONG, DWORD,
                         DWORD)
{
    for (CCharacterWnd* pWnd : g_apWatchers)
        if (pWnd)
            pWnd->OnForegroundEvent(dwEvent, hWnd, idObject);
}

HWINEVENTHOOK Hook(DWORD dwFirst, DWORD dwLast, DWORD dwProcess, DWORD dwThread)
{
    return SetWinEventHook(dwFirst, dwLast, nullptr, OnWinEvent, dwProcess, dwThread,
                           WINEVENT_OUTOFCONTEXT);
}

void Unhook(HWINEVENTHOOK& hHook)
{
    if (hHook)
        UnhookWinEvent(hHook);
    hHook = nullptr;
}

// The desktop and the shell cover every monitor and are no program; on
// newer systems a click on the desktop makes a "WorkerW" window of the
// shell's the foreground.
bool IsDesktop(HWND hWnd)
{
    if (hWnd == GetDesktopWindow() || hWnd == GetShellWindow())
        return true;
    char szClass[16] = {};
    GetClassNameA(hWnd, szClass, sizeof szClass);
    return lstrcmpA(szClass, "WorkerW") == 0 || lstrcmpA(szClass, "Progman") == 0;
}

FOREGROUND DescribeForeground(HWND hWnd)
{
    FOREGROUND fg = {};
    if (!hWnd)
        return fg;
    DWORD dwProcess = 0;
    GetWindowThreadProcessId(hWnd, &dwProcess);
    fg.bOwn = dwProcess == GetCurrentProcessId();
    fg.bDesktop = IsDesktop(hWnd);
    fg.bShown = IsWindowVisible(hWnd) && !IsIconic(hWnd);
    GetWindowRect(hWnd, &fg.rc);
    return fg;
}

} // namespace

void CCharacterWnd::LoadFullScreenConfig(const CStrBuf& text)
{
    ParseFullScreenConfig(text, fullScreen);
    if (!fullScreen.bStay)
        WatchFullScreen();
}

void CCharacterWnd::WatchFullScreen()
{
    if (hForegroundHook || !AddWatcher(this))
        return;
    hForegroundHook = Hook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, 0, 0);
    if (!hForegroundHook)
    {
        RemoveWatcher(this);
        return;
    }
    StartTimer(FOREGROUND_TIMER_ID, FOREGROUND_POLL_MS);
    bForegroundPolled = 1;
    CheckFullScreen();
}

void CCharacterWnd::StopForegroundPoll()
{
    // Not StopTimer: on the way out the window may be gone, and its timers
    // with it.
    if (bForegroundPolled)
        KillTimer(hWnd, FOREGROUND_TIMER_ID);
    bForegroundPolled = 0;
}

void CCharacterWnd::UnwatchFullScreen()
{
    RemoveWatcher(this);
    StopForegroundPoll();
    Unhook(hForegroundHook);
    Unhook(hForegroundMoveHook);
    Unhook(hForegroundGoneHook);
    hWndForeground = nullptr;
    // Only on the way out: the window goes as it is.
    bAside = 0;
}

void CCharacterWnd::OnForegroundEvent(DWORD dwEvent, HWND hWndEvent, LONG idObject)
{
    // The foreground window's thread reports its carets, cursors and child
    // windows too: only the window itself matters.
    if (dwEvent != EVENT_SYSTEM_FOREGROUND &&
        (hWndEvent != hWndForeground || idObject != OBJID_WINDOW))
        return;
    if (dwEvent == EVENT_SYSTEM_FOREGROUND)
        StopForegroundPoll();
    CheckFullScreen();
}

void CCharacterWnd::CheckFullScreen()
{
    HWND hFg = GetForegroundWindow();
    if (hFg != hWndForeground)
    {
        Unhook(hForegroundMoveHook);
        Unhook(hForegroundGoneHook);
        hWndForeground = hFg;
        DWORD dwProcess = 0;
        const DWORD dwThread = hFg ? GetWindowThreadProcessId(hFg, &dwProcess) : 0;
        // Our own windows need no watching: they never send the character
        // aside. The hide and the end come as one range, moves apart, so no
        // focus or value events of the program's wake the character.
        if (dwThread && dwProcess != GetCurrentProcessId())
        {
            hForegroundMoveHook =
                Hook(EVENT_OBJECT_LOCATIONCHANGE, EVENT_OBJECT_LOCATIONCHANGE, dwProcess, dwThread);
            hForegroundGoneHook = Hook(EVENT_OBJECT_DESTROY, EVENT_OBJECT_HIDE, dwProcess, dwThread);
        }
    }
    RECT rcSelf = {};
    GetWindowRect(hWnd, &rcSelf);
    const bool bStepAside = StepsAside(DescribeForeground(hFg), monitors, rcSelf);
    if (bStepAside && !bAside)
        StepAside();
    else if (!bStepAside && bAside)
        ComeBack();
}

void CCharacterWnd::StepAside()
{
    // A hidden character is already out of the way, and one being carried
    // stays in the hand that holds it.
    if (bInTray || motion.bDragging || !IsWindowVisible(hWnd))
        return;
    bFrozenBeforeAside = motion.bFrozen;
    if (!motion.bFrozen)
        FreezeShown();
    bAside = 1;
    Hide();
}

void CCharacterWnd::ComeBack()
{
    bAside = 0;
    if (!bFrozenBeforeAside)
        ResumeShown();
    // The program may have changed the display mode meanwhile.
    KeepInReach();
    Show(SW_SHOWNA);
}
