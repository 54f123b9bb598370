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
// but sends none of these events to another process, so there, and
// elsewhere until the first foreground event has come, the foreground
// window is also looked at every FOREGROUND_POLL_MS (FOREGROUND_STILL_POLL_MS
// while the character is frozen or aside): a few cheap calls, and no wake at
// all once the events are known to come. Hidden to the icon, the character
// watches nothing: it is out of the way already.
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

// What can change of another program's foreground window while it keeps the
// foreground: whose it is was settled when it came.
FOREGROUND DescribeProgram(HWND hWnd)
{
    FOREGROUND fg = {};
    fg.bShown = IsWindowVisible(hWnd) && !IsIconic(hWnd);
    GetWindowRect(hWnd, &fg.rc);
    return fg;
}

} // namespace

void CCharacterWnd::LoadFullScreenConfig(const CStrBuf& text)
{
    ParseFullScreenConfig(text, fullScreen);
    WatchFullScreen();
}

void CCharacterWnd::WatchFullScreen()
{
    if (fullScreen.bStay || hForegroundHook || !AddWatcher(this))
        return;
    hForegroundHook = Hook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, 0, 0);
    if (!hForegroundHook)
    {
        RemoveWatcher(this);
        return;
    }
    SyncForegroundPoll();
    CheckFullScreen();
}

void CCharacterWnd::SyncForegroundPoll()
{
    const UINT uMs = !hForegroundHook || !bForegroundPolled ? 0
                     : bWakes == WAKES_ALL                  ? FOREGROUND_POLL_MS
                                                            : FOREGROUND_STILL_POLL_MS;
    if (uMs == uForegroundPollMs)
        return;
    // Not StopTimer: on the way out the window may be gone, and its timers
    // with it.
    if (uMs)
        StartTimer(FOREGROUND_TIMER_ID, uMs);
    else
        KillTimer(hWnd, FOREGROUND_TIMER_ID);
    uForegroundPollMs = uMs;
}

void CCharacterWnd::UnwatchFullScreen()
{
    RemoveWatcher(this);
    Unhook(hForegroundHook);
    Unhook(hForegroundMoveHook);
    Unhook(hForegroundGoneHook);
    SyncForegroundPoll();
    hWndForeground = nullptr;
    bForegroundProgram = 0;
    // Never aside while hidden to the icon, so this is the way out: the
    // window goes as it is.
    bAside = 0;
}

void CCharacterWnd::OnForegroundEvent(DWORD dwEvent, HWND hWndEvent, LONG idObject)
{
    // The foreground window's thread reports its carets, cursors and child
    // windows too: only the window itself matters.
    if (dwEvent != EVENT_SYSTEM_FOREGROUND &&
        (hWndEvent != hWndForeground || idObject != OBJID_WINDOW))
        return;
    // Under Wine the foreground events of this process's own windows come,
    // and tell nothing of the others'.
    if (dwEvent == EVENT_SYSTEM_FOREGROUND && bEventsFromOthers)
    {
        bForegroundPolled = 0;
        SyncForegroundPoll();
    }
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
        const bool bOthers = dwThread && dwProcess != GetCurrentProcessId();
        if (bOthers)
        {
            hForegroundMoveHook =
                Hook(EVENT_OBJECT_LOCATIONCHANGE, EVENT_OBJECT_LOCATIONCHANGE, dwProcess, dwThread);
            hForegroundGoneHook = Hook(EVENT_OBJECT_DESTROY, EVENT_OBJECT_HIDE, dwProcess, dwThread);
        }
        // None, the desktop or a window of our own never sends the character
        // aside: while it keeps the foreground, a look asks only that.
        bForegroundProgram = bOthers && !IsDesktop(hFg) ? 1 : 0;
    }
    bool bStepAside = false;
    if (bForegroundProgram)
    {
        RECT rcSelf = {};
        GetWindowRect(hWnd, &rcSelf);
        bStepAside = StepsAside(DescribeProgram(hFg), monitors, rcSelf);
    }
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
