// Pictures on screen: loading a picture's frames and shapes, the two timer
// steps, freezing and resuming, switching and painting. Which picture shows
// and who owns its frame's region is CShownPicture's (ShownPicture.h).
#include "CharacterWnd.h"

#include "character/FrameLayout.h"
#include "skin/PicConfig.h"
#include "report/Fatal.h"

#include <stddef.h>
#include <string.h>

static_assert(offsetof(PICCONFIG, dwHeight) == offsetof(PICCONFIG, dwWidth) + sizeof(LONG),
              "width and height are bound together as the window's SIZE");

// The shown picture; with APPLY_GEOMETRY the window also takes its size
// (and, with USE_POSITION, its own configured place).
PICSLOT* CCharacterWnd::CurrentPicture(bool bApplyGeometry, bool bUsePosition)
{
    PICSLOT* pSlot = shown.Slot();
    PICCONFIG* pConfig = pSlot->pConfig;
    if (bApplyGeometry && pConfig)
    {
        POINT pt = motion.ptPos;
        if (bUsePosition && pConfig->nX >= 0 && pConfig->nY >= 0 && shown.Index() != PIC_DRAG)
            pt = POINT{pConfig->nX, pConfig->nY};
        BindGeometry(&motion.ptPos, reinterpret_cast<SIZE*>(&pConfig->dwWidth), &pConfig->bShown);
        // A configured place made on a larger desk, or a drop beyond every
        // monitor, would leave the character where nobody can reach it.
        monitors.BringIntoReach(pt, SIZE{pConfig->dwWidth, pConfig->dwHeight});
        PlaceAt(pt);
    }
    return pSlot;
}

void CCharacterWnd::PlaceAt(POINT pt)
{
    // The framework's MoveTo stores the place through the bound geometry
    // (and WM_WINDOWPOSCHANGED sees it again); before the window has a size,
    // or when the move fails, the place is taken all the same.
    if (!pPos || !MoveTo(pt, TRUE))
        motion.ptPos = pt;
}

void CCharacterWnd::StartAnimation(bool bApplyGeometry, bool bUsePosition)
{
    CurrentPicture(bApplyGeometry, bUsePosition);
    shown.GiveFrameRegion(hWnd);
    motion.Start();
    SyncTimers();
}

void CCharacterWnd::Freeze()
{
    shown.KeepWindowRegion(hWnd, shown.Slot());
    motion.Freeze();
    SyncTimers();
}

void CCharacterWnd::Resume(bool bApplyGeometry, bool bUsePosition)
{
    CurrentPicture(bApplyGeometry, bUsePosition);
    shown.GiveFrameRegion(hWnd);
    motion.Resume();
    SyncTimers();
}

// A timer runs only while its ticks can change something, so a frozen,
// hidden or standing character does not wake the processor 100 times a
// second for ticks it would ignore; and once the pace of the system's ticks
// is known, a running timer sleeps over the ticks that would only count time
// and its wake counts them all. Every tick still counts as 10 ms, so the
// frames, moves and hand-overs are those of one wake per tick. Freeze has set
// both counts back, so a resumed picture goes on exactly as it would have.
void CCharacterWnd::SyncTimers()
{
    const PICSLOT* pSlot = shown.Slot();
    const PICCONFIG* pConfig = pSlot->pConfig;
    // One frame needs no steps, unless a list picture counts them toward
    // its hand-over.
    const bool bFrames = !motion.bFrozen && pConfig && pConfig->dwFrameDelay &&
                         (pSlot->dwFrameCount > 1 || (shown.Index() >= 0 && pConfig->dwRepeat));
    // The desktop's ground, falls and chase step on the movement timer
    // whatever the picture, and a throw needs the way a carried character
    // took, frozen or not.
    const bool bMoves = (!motion.bFrozen && pConfig &&
                         (motion.desktop.IsOn() || (motion.bMoving && pConfig->dwMoveInterval))) ||
                        (motion.bDragging && motion.desktop.bFloor);
    if (!motion.bFrozen)
        SyncWatches();
    SyncCursorHook();
    RunTimer(FRAME_TIMER_ID, bFrames ? FrameTicksDue() : 0, bFrameTimerOn);
    RunTimer(MOVE_TIMER_ID, bMoves ? MoveTicksDue() : 0, bMoveTimerOn);
}

// Every hook and poll of the character wakes its thread, and under Wine a
// wake through the server costs more than what it then does. Frozen or aside
// nothing but a full-screen program can change the character, and hidden
// not even that; back, it reads the whole ground again (WatchDesktop), since
// no event told it of what changed meanwhile.
void CCharacterWnd::SyncWatches()
{
    const BYTE bNow = bInTray ? WAKES_NOTHING : motion.bFrozen || bAside ? WAKES_FULLSCREEN : WAKES_ALL;
    if (bNow == bWakes)
        return;
    bWakes = bNow;
    if (bWakes == WAKES_ALL && motion.desktop.bFloor)
        WatchDesktop();
    else
        StopWatchingDesktop();
    if (bWakes == WAKES_NOTHING)
        UnwatchFullScreen();
    else
        WatchFullScreen();
    SyncForegroundPoll();
    SyncCursorHook();
}

void CCharacterWnd::RunTimer(UINT_PTR uTimerId, UINT uTicks, BYTE& bOn)
{
    TIMERARM& arm = uTimerId == FRAME_TIMER_ID ? armFrame : armMove;
    if (!uTicks)
    {
        if (bOn)
            StopTimer(uTimerId);
        bOn = 0;
        return;
    }
    if (!pace.dwPeriodUs)
        uTicks = 1;
    // A running timer set to the same sleep goes on: its wakes keep their
    // rhythm.
    if (bOn && arm.uTicks == uTicks)
        return;
    StartTimer(uTimerId, pace.ElapseMs(uTicks));
    arm.uTicks = uTicks;
    arm.dwSinceUs = pfnMicroClock();
    ++arm.uSerial;
    bOn = 1;
}

namespace
{

UINT TicksUntil(DWORD dwElapsed, DWORD dwDue)
{
    const DWORD dwLeft = dwElapsed < dwDue ? dwDue - dwElapsed : 0;
    const UINT n = static_cast<UINT>((dwLeft + ANIMATION_TICK_MS - 1) / ANIMATION_TICK_MS);
    return n < 1 ? 1 : n > MAX_BATCH_TICKS ? MAX_BATCH_TICKS : n;
}

UINT Fewer(UINT a, UINT b)
{
    return a < b ? a : b;
}

DWORD SystemMicroClock()
{
    static LARGE_INTEGER freq = {};
    static bool bAsked = false;
    if (!bAsked)
    {
        bAsked = true;
        if (!QueryPerformanceFrequency(&freq))
            freq.QuadPart = 0;
    }
    LARGE_INTEGER now;
    if (freq.QuadPart <= 0 || !QueryPerformanceCounter(&now))
        return GetTickCount() * 1000;
    return static_cast<DWORD>(now.QuadPart * 1000000 / freq.QuadPart);
}

} // namespace

DWORD (*CCharacterWnd::pfnMicroClock)() = SystemMicroClock;

UINT CCharacterWnd::FrameTicksDue() const
{
    const PICCONFIG* pConfig = shown.Config();
    return pConfig ? TicksUntil(motion.dwFrameElapsed, pConfig->dwFrameDelay) : 1;
}

// Mirrors OnMoveStep and OnDesktopStep: whatever a tick would do besides
// counting time makes it due, except a read the window events call for,
// which waits until a poll's time after the read before.
UINT CCharacterWnd::MoveTicksDue() const
{
    const PICCONFIG* pConfig = shown.Config();
    UINT n = MAX_BATCH_TICKS;
    if (motion.desktop.IsOn())
    {
        if (motion.bDragging || motion.bFalling || motion.chase.state != CHASE_OFF)
            return 1;
        if (motion.desktop.bFloor)
        {
            if (dwGroundAge >= GroundInterval() || motion.ptFeetChecked.x != motion.ptPos.x ||
                motion.ptFeetChecked.y != motion.ptPos.y)
                return 1;
            n = TicksUntil(dwGroundAge, GroundInterval());
            // A change the events told of is read at once, but no sooner than
            // a poll's time after the read before: a dragged window brings a
            // read a poll, not one an event. The events themselves wake the
            // timer (OnDesktopChange).
            if (dwChangesSeen != dwDesktopChanges)
                n = Fewer(n, TicksUntil(dwGroundAge, GROUND_REFRESH_MS));
        }
        if (motion.desktop.nChasePic >= 0 && !bInTray)
        {
            if (CursorLookDue())
                return 1;
            if (!CursorHooked())
                n = Fewer(n, CHASE_POLL_MS / ANIMATION_TICK_MS);
        }
    }
    if (motion.bMoving && pConfig && pConfig->dwMoveInterval)
        n = Fewer(n, TicksUntil(motion.dwMoveElapsed, pConfig->dwMoveInterval));
    return n;
}

void CCharacterWnd::OnDesktopChange()
{
    if (motion.bFrozen || !bMoveTimerOn || armMove.uTicks <= 1)
        return;
    // A dragged window sends events far faster than the ticks: once the
    // timer wakes in time for the read, the later ones change nothing.
    const UINT n = MoveTicksSlept();
    if (n + TicksUntil(dwGroundAge + n * ANIMATION_TICK_MS, GROUND_REFRESH_MS) >= armMove.uTicks)
        return;
    WakeMoveTimer(n);
}

UINT CCharacterWnd::MoveTicksSlept() const
{
    return armMove.uTicks > 1
               ? pace.TicksPassed(armMove.dwSinceUs, pfnMicroClock(), armMove.uTicks - 1)
               : 0;
}

void CCharacterWnd::WakeMoveTimer(UINT nSlept)
{
    for (UINT i = 0; i < nSlept; ++i)
        QuietMoveTick();
    SyncTimers();
}

void CCharacterWnd::QuietFrameTick()
{
    motion.dwFrameElapsed += ANIMATION_TICK_MS;
}

void CCharacterWnd::QuietMoveTick()
{
    const PICCONFIG* pConfig = shown.Config();
    if (motion.desktop.bFloor && !motion.bDragging)
        dwGroundAge += ANIMATION_TICK_MS;
    if (motion.bMoving && pConfig && pConfig->dwMoveInterval)
        motion.dwMoveElapsed += ANIMATION_TICK_MS;
}

UINT CCharacterWnd::WakeTicks(TIMERARM& arm, LPARAM lParam)
{
    const DWORD dwNow = pfnMicroClock();
    // lParam is the system's time of a real tick; a tick sent by other
    // code tells nothing of the pace.
    if (arm.uTicks <= 1)
    {
        if (lParam)
            pace.Note(dwNow, &arm == &armFrame ? FRAME_TIMER_ID : MOVE_TIMER_ID, arm.uSerial);
        return 1;
    }
    const UINT n = pace.TicksBetween(arm.dwSinceUs, dwNow, arm.uTicks);
    arm.dwSinceUs = dwNow;
    return n;
}

void CCharacterWnd::ApplyFrameRegion(LONG nFrame)
{
    PICSLOT* pSlot = shown.Slot();
    if (nFrame != KEEP_FRAME && static_cast<DWORD>(nFrame) < pSlot->dwFrameCount)
        pSlot->dwCurFrame = static_cast<DWORD>(nFrame);
    shown.GiveFrameRegion(hWnd);
    Invalidate(nullptr, TRUE);
}

void CCharacterWnd::ShowPicture(LONG nIndex, bool bUsePosition)
{
    Freeze();
    motion.Switch(nIndex);
    Resume(APPLY_GEOMETRY, bUsePosition);
    ApplyFrameRegion(KEEP_FRAME);
}

void CCharacterWnd::SwitchTo(LONG nIndex, bool bUsePosition, MotionCause)
{
    ShowPicture(nIndex, bUsePosition);
}

void CCharacterWnd::ShowFrame(DWORD dwFrame)
{
    PICSLOT* pSlot = shown.Slot();
    shown.KeepWindowRegion(hWnd, pSlot);
    pSlot->dwCurFrame = dwFrame;
    shown.GiveFrameRegion(hWnd);
    Invalidate(nullptr, FALSE);
}

void CCharacterWnd::FreezeShown()
{
    Freeze();
    ApplyFrameRegion(KEEP_FRAME);
    SyncWatches();
}

void CCharacterWnd::ResumeShown()
{
    Resume(KEEP_GEOMETRY, USE_POSITION);
    ApplyFrameRegion(KEEP_FRAME);
}

// WM_TIMER through the framework's timer procedure: wParam is the timer's
// id, FRAME_TIMER_ID, MOVE_TIMER_ID or FOREGROUND_TIMER_ID, lParam the
// system's time. A wake stands for the ticks that passed since the last
// (WakeTicks); all but the last only count time, and the last steps as a
// single tick would.
LRESULT CCharacterWnd::OnTimer(UINT_PTR uTimerId, LPARAM lParam)
{
    // A carried character may stand frozen; the throw still needs the way
    // the mouse took.
    if (motion.bDragging && uTimerId == MOVE_TIMER_ID && motion.desktop.bFloor)
        motion.trail.Note(motion.ptPos);
    // Looked at aside too, frozen as the character then is: it is how it
    // comes back.
    if (uTimerId == FOREGROUND_TIMER_ID)
    {
        CheckFullScreen();
        return 0;
    }
    if (motion.bFrozen || (uTimerId != FRAME_TIMER_ID && uTimerId != MOVE_TIMER_ID))
        return 0;
    const bool bFrame = uTimerId == FRAME_TIMER_ID;
    TIMERARM& arm = bFrame ? armFrame : armMove;
    const UINT uArmed = arm.uTicks;
    const UINT n = WakeTicks(arm, lParam);
    // Woken early, every tick so far only counted time.
    const UINT uQuiet = n < uArmed ? n : n - 1;
    for (UINT i = 0; i < uQuiet; ++i)
        bFrame ? QuietFrameTick() : QuietMoveTick();
    if (n >= uArmed || uArmed <= 1)
        bFrame ? OnFrameStep() : OnMoveStep();
    // A walk, a fall or a climb that took it onto a monitor of another DPI;
    // a carried character takes its scale where it is dropped.
    if (!bFrame && !motion.bDragging)
        FollowMonitorScale(false);
    SyncTimers();
    return 0;
}

// Timer 1: one tick of 10 ms toward the next frame.
void CCharacterWnd::OnFrameStep()
{
    motion.FrameTick();
}

// Timer 2: one tick of 10 ms toward the next movement step.
void CCharacterWnd::OnMoveStep()
{
    if (motion.desktop.IsOn() && OnDesktopStep())
        return;
    motion.WalkStep();
}

bool CCharacterWnd::LoadPictureFrames(PICSLOT* pSlot, DWORD dwEntry)
{
    return skin.LoadPictureFrames(pSlot, dwEntry);
}

void CCharacterWnd::ReleasePicture(PICSLOT* pSlot)
{
    // The shown frame's region is the window's; a copy goes back to the slot.
    if (pSlot->nIndex == shown.Index() && pSlot->phRgnFrames &&
        pSlot->phRgnFrames[pSlot->dwCurFrame])
        shown.KeepWindowRegion(hWnd, pSlot);
    skin.ReleasePicture(pSlot, shown.WindowRegion());
}

void CCharacterWnd::Paint(HDC hDC)
{
    PICSLOT* pSlot = shown.Slot();
    const DWORD nWidth = static_cast<DWORD>(pSlot->rcFrame.right);
    const DWORD nHeight = static_cast<DWORD>(pSlot->rcFrame.bottom);
    const bool bMirror = shown.IsMirrored();
    const LONG nScale = shown.Scale();
    if (pSlot->pFramePics)
    {
        CDibImage& frame = pSlot->pFramePics[pSlot->dwCurFrame];
        if (bMirror || nScale != 1)
            frame.DrawScaled(hDC, 0, 0, nWidth, nHeight, 0, 0, nScale, bMirror);
        else
            frame.Draw(hDC, 0, 0, nWidth, nHeight, 0, 0, 0, nHeight);
    }
    else if (pSlot->pConfig && pSlot->picStrip.pImage)
    {
        int ySrc;
        UINT uLines;
        StripSourceRows(pSlot->picStrip.pImage, pSlot->rcFrame.bottom, &ySrc, &uLines);
        const int xSrc = static_cast<int>(nWidth * pSlot->dwCurFrame);
        if (bMirror || nScale != 1)
            pSlot->picStrip.DrawScaled(hDC, 0, 0, nWidth, nHeight, xSrc, ySrc, nScale, bMirror);
        else
            pSlot->picStrip.Draw(hDC, 0, 0, nWidth, nHeight, xSrc, ySrc, 0, uLines);
    }
}
