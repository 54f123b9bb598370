// The character on a desktop of windows given by the test: it falls onto a
// window's edge, walks along and off it, falls when the window goes, rides
// it when it moves, flies when thrown, and runs after the cursor.
#include "CharacterFixture.h"

#include "skin/PicConfig.h"

#include <gtest/gtest.h>

namespace
{

const std::vector<RECT> SCREEN = {{0, 0, 1024, 768}};
const std::vector<RECT> WORK = {{0, 0, 1024, 738}};
// A window whose top edge a character of 40 x 30 at (500, 370) stands on.
const RECT UNDER_FEET = {300, 400, 700, 600};

struct FAKEWINDOW
{
    int nId;
    RECT rc;
};
std::vector<FAKEWINDOW> g_windows;
POINT g_ptCursor = {5000, 5000};
int g_nGroundReads = 0;

void ReadFakeGround(GROUNDTABLE& ground, HWND)
{
    ++g_nGroundReads;
    ground.ClearWindows();
    for (const FAKEWINDOW& w : g_windows)
        ground.AddWindow(reinterpret_cast<HWND>(static_cast<INT_PTR>(w.nId)), w.rc);
}

// The cheap look at the ground under a character at rest: unanswered
// (a full read follows) unless a test asks for the answer the windows give.
bool g_bFeetLooked = false;
int g_nFeetLooks = 0;

BOOL FakeGroundHolds(HWND hOn, const RECT& rcOn, POINT ptFeet)
{
    if (!g_bFeetLooked)
        return FALSE;
    ++g_nFeetLooks;
    if (!hOn)
        return TRUE;
    for (const FAKEWINDOW& w : g_windows)
        if (PtInRect(&w.rc, ptFeet))
            return reinterpret_cast<HWND>(static_cast<INT_PTR>(w.nId)) == hOn &&
                   EqualRect(&w.rc, &rcOn);
    return FALSE;
}

BOOL WINAPI FakeCursor(POINT* pt)
{
    *pt = g_ptCursor;
    return TRUE;
}

// The window events: unavailable unless a test says so, and then the test
// sends them through the procedure the window hooked.
bool g_bHooksWork = false;
WINEVENTPROC g_pfnEventProc = nullptr;
int g_nHooks = 0;

HWINEVENTHOOK WINAPI FakeSetWinEventHook(DWORD, DWORD, HMODULE, WINEVENTPROC pfnProc, DWORD, DWORD,
                                         UINT)
{
    if (!g_bHooksWork)
        return nullptr;
    g_pfnEventProc = pfnProc;
    ++g_nHooks;
    return reinterpret_cast<HWINEVENTHOOK>(static_cast<INT_PTR>(g_nHooks));
}

BOOL WINAPI FakeUnhookWinEvent(HWINEVENTHOOK)
{
    --g_nHooks;
    return TRUE;
}

void SendEvent(DWORD dwEvent, HWND hWnd, LONG idObject = OBJID_WINDOW)
{
    g_pfnEventProc(nullptr, dwEvent, hWnd, idObject, CHILDID_SELF, 0, 0);
}

// Whether the system tells of other processes' windows: as Windows does
// unless a test says it is one that tells nothing (as Wine, which the tests
// run on).
bool g_bEventsCome = true;

bool FakeCrossProcessEvents()
{
    return g_bEventsCome;
}

class Desktop : public testing::Test
{
protected:
    Desktop() : layout(SCREEN, WORK)
    {
        g_windows.clear();
        g_ptCursor = POINT{5000, 5000};
        pfnGround = CCharacterWnd::pfnReadGround;
        pfnCursor = CCharacterWnd::pfnGetCursorPos;
        CCharacterWnd::pfnReadGround = ReadFakeGround;
        CCharacterWnd::pfnGetCursorPos = FakeCursor;
        g_bFeetLooked = false;
        g_nFeetLooks = 0;
        pfnHolds = CCharacterWnd::pfnGroundHolds;
        CCharacterWnd::pfnGroundHolds = FakeGroundHolds;
        g_bHooksWork = false;
        g_pfnEventProc = nullptr;
        g_nHooks = 0;
        pfnHook = CCharacterWnd::pfnSetWinEventHook;
        pfnUnhook = CCharacterWnd::pfnUnhookWinEvent;
        CCharacterWnd::pfnSetWinEventHook = FakeSetWinEventHook;
        CCharacterWnd::pfnUnhookWinEvent = FakeUnhookWinEvent;
        g_bEventsCome = true;
        pfnEventsCome = CCharacterWnd::pfnCrossProcessEvents;
        CCharacterWnd::pfnCrossProcessEvents = FakeCrossProcessEvents;
    }
    ~Desktop() override
    {
        CCharacterWnd::pfnReadGround = pfnGround;
        CCharacterWnd::pfnGroundHolds = pfnHolds;
        CCharacterWnd::pfnGetCursorPos = pfnCursor;
        CCharacterWnd::pfnSetWinEventHook = pfnHook;
        CCharacterWnd::pfnUnhookWinEvent = pfnUnhook;
        CCharacterWnd::pfnCrossProcessEvents = pfnEventsCome;
        for (HWND h : others)
            DestroyWindow(h);
    }

    // A top-level window of the test's own for the events to be about,
    // gone with the test.
    HWND OtherWindow()
    {
        others.push_back(CreateWindowExA(0, "STATIC", "other", WS_POPUP, 0, 0, 10, 10, nullptr,
                                         nullptr, nullptr, nullptr));
        return others.back();
    }

    // 40x30 pictures: list picture 0 "walk" (walking nWalk pixels right
    // every 10 ms, or left when negative), 1 "fall", 2 "run" (3 pixels every
    // 10 ms at angle 0, which the chase replaces); a main picture "stand"
    // when bMain. keys follow the list.
    bool Load(const std::string& strKeys, POINT pt, int nWalk, bool bMain = false)
    {
        const int nAngle = nWalk < 0 ? 180 : 0;
        std::string s;
        if (bMain)
            s += "PicMain=\"" + PicEntry("stand", pt.x, pt.y, 40, 30, 100) + "\"\n";
        s += "PicNum=\"3\"\nPic=\"" +
             PicEntry("walk", pt.x, pt.y, 40, 30, 100, 0, -1, nWalk ? 10 : 0, abs(nWalk), 0,
                      nAngle) +
             "\"\nPic=\"" + PicEntry("fall", -1, -1, 40, 30, 100) + "\"\nPic=\"" +
             PicEntry("run", -1, -1, 40, 30, 100, 0, -1, 10, 3, 0, 90) + "\"\n" + strKeys;
        skinkit::SKINPACKAGE pkg;
        pkg.strMainConf = MainConfig(s);
        STRIPLAYOUT strip;
        strip.nFrameWidth = 40;
        strip.nHeight = 30;
        strip.nFrames = 1;
        for (int i = 0; i < (bMain ? 4 : 3); ++i)
            pkg.entries.push_back(MakeEntry(strip));
        if (!wnd.LoadAsCreated(WriteSkinFile("desktop.exe", pkg)))
            return false;
        if (bMain && nWalk)
            wnd.WindowProc(WM_MENUCUSTOMCMD, MAKEWPARAM(0, 2), 0);
        return true;
    }

    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            wnd.WindowProc(WM_TIMER, MOVE_TIMER_ID, 0);
    }
    // Ticks until the character stands (its fall over); false after nMax.
    bool TicksUntilLanded(int nMax = 300)
    {
        for (int i = 0; i < nMax; ++i)
        {
            wnd.WindowProc(WM_TIMER, MOVE_TIMER_ID, 0);
            if (!wnd.bFalling)
                return true;
        }
        return false;
    }

    FakeMonitors layout;
    TestCharacterWnd wnd;
    void (*pfnGround)(GROUNDTABLE&, HWND);
    BOOL (*pfnHolds)(HWND, const RECT&, POINT);
    std::vector<HWND> others;
    BOOL(WINAPI* pfnCursor)(POINT*);
    HWINEVENTHOOK(WINAPI* pfnHook)(DWORD, DWORD, HMODULE, WINEVENTPROC, DWORD, DWORD, UINT);
    BOOL(WINAPI* pfnUnhook)(HWINEVENTHOOK);
    bool (*pfnEventsCome)();
};

// Told of the desktop's changes, a character standing on unchanged ground
// reads no window; an event about a top-level window makes it read once,
// and so does a long enough time without any. Without the events it polls.
TEST_F(Desktop, WatchingTheDesktopItReadsTheGroundOnlyAfterItChanged)
{
    g_bHooksWork = true;
    g_windows = {{1, {300, 400, 700, 600}}};
    ASSERT_TRUE(Load("Floor=\"1\"\n", POINT{500, 370}, 0, true));
    EXPECT_EQ(4, g_nHooks);
    Ticks(1);
    g_nGroundReads = 0;
    Ticks(200);
    EXPECT_EQ(0, g_nGroundReads) << "nothing changed";
    EXPECT_EQ((POINT{500, 370}), wnd.ptPos);

    // The cursor and a control inside a window move all the time.
    HWND hOther = OtherWindow();
    HWND hChild = CreateWindowExA(0, "STATIC", "child", WS_CHILD, 0, 0, 5, 5, hOther, nullptr,
                                  nullptr, nullptr);
    SendEvent(EVENT_OBJECT_LOCATIONCHANGE, nullptr, OBJID_CURSOR);
    SendEvent(EVENT_OBJECT_LOCATIONCHANGE, hChild);
    Ticks(20);
    EXPECT_EQ(0, g_nGroundReads);

    // The window under it moves: one read, and the character rides along.
    g_windows = {{1, {300, 350, 700, 600}}};
    SendEvent(EVENT_OBJECT_LOCATIONCHANGE, hOther);
    SendEvent(EVENT_OBJECT_LOCATIONCHANGE, hOther);
    Ticks(1);
    EXPECT_EQ(1, g_nGroundReads);
    EXPECT_EQ(320, wnd.ptPos.y);
    const DWORD events[] = {EVENT_OBJECT_SHOW,        EVENT_OBJECT_HIDE,
                            EVENT_OBJECT_DESTROY,     EVENT_SYSTEM_MINIMIZESTART,
                            EVENT_SYSTEM_MINIMIZEEND, EVENT_SYSTEM_FOREGROUND,
                            EVENT_OBJECT_REORDER};
    for (DWORD dwEvent : events)
    {
        g_nGroundReads = 0;
        SendEvent(dwEvent, hOther);
        Ticks(1);
        EXPECT_EQ(1, g_nGroundReads) << dwEvent;
    }

    // Nothing heard for a while: read once all the same.
    g_nGroundReads = 0;
    Ticks(GROUND_SAFETY_MS / ANIMATION_TICK_MS);
    EXPECT_EQ(1, g_nGroundReads);
    wnd.ReleaseAll(true);
    EXPECT_EQ(0, g_nHooks) << "the hooks go with the character";
}

// Watching the events, a standing character's movement timer sleeps until
// the safety read (as long as a timer sleeps at most); an event wakes it for
// the read at once, or a poll's time after the read before, so a window
// dragged brings a read a poll and not one an event.
DWORD g_dwNowUs = 0;
DWORD FakeMicroClock()
{
    return g_dwNowUs;
}

TEST_F(Desktop, WatchedItSleepsUntilAnEventWakesIt)
{
    const UINT nPoll = GROUND_REFRESH_MS / ANIMATION_TICK_MS;
    g_bHooksWork = true;
    g_windows = {{1, UNDER_FEET}};
    ASSERT_TRUE(Load("Floor=\"1\"\n", POINT{500, 370}, 0, true));
    HWND hOther = OtherWindow();
    Ticks(1);
    EXPECT_EQ(MAX_BATCH_TICKS, wnd.MoveTicksDue()) << "nothing to look at";
    SendEvent(EVENT_OBJECT_LOCATIONCHANGE, hOther);
    EXPECT_EQ(nPoll, wnd.MoveTicksDue()) << "just after a read";
    Ticks(1);
    EXPECT_EQ(MAX_BATCH_TICKS, wnd.MoveTicksDue()) << "read";
    Ticks(2 * nPoll);
    SendEvent(EVENT_OBJECT_LOCATIONCHANGE, hOther);
    EXPECT_EQ(1u, wnd.MoveTicksDue()) << "long after the read before";
    Ticks(1);

    // On the system's timer: the event that finds it asleep counts the ticks
    // that have passed and sets it to wake for the read; the next ones leave
    // it as it is.
    DWORD (*pfnClock)() = CCharacterWnd::pfnMicroClock;
    CCharacterWnd::pfnMicroClock = FakeMicroClock;
    g_dwNowUs = 0;
    wnd.pace.dwPeriodUs = 10000;
    wnd.SyncTimers();
    EXPECT_EQ(MAX_BATCH_TICKS, wnd.armMove.uTicks);
    const DWORD dwAge = wnd.dwGroundAge;
    g_dwNowUs = 3 * 10000 + 5000;
    SendEvent(EVENT_OBJECT_LOCATIONCHANGE, hOther);
    EXPECT_EQ(dwAge + 3 * ANIMATION_TICK_MS, wnd.dwGroundAge) << "the ticks slept so far";
    EXPECT_EQ(nPoll - 3, wnd.armMove.uTicks);
    const UINT uSerial = wnd.armMove.uSerial;
    g_dwNowUs += 15000;
    SendEvent(EVENT_OBJECT_LOCATIONCHANGE, hOther);
    EXPECT_EQ(uSerial, wnd.armMove.uSerial) << "set again by a later event";
    EXPECT_EQ(dwAge + 3 * ANIMATION_TICK_MS, wnd.dwGroundAge);
    CCharacterWnd::pfnMicroClock = pfnClock;
}

TEST_F(Desktop, WithoutTheEventsItPollsTheGround)
{
    g_windows = {{1, {300, 400, 700, 600}}};
    ASSERT_TRUE(Load("Floor=\"1\"\n", POINT{500, 370}, 0, true));
    Ticks(1);
    g_nGroundReads = 0;
    Ticks(200);
    EXPECT_EQ(200 / int(GROUND_REFRESH_MS / ANIMATION_TICK_MS), g_nGroundReads);
}

// Where the system is known to tell no events of other processes' windows
// (Wine), the hooks are not asked for and the ground is read every poll from
// the first tick: a window closing under a walker is noticed within a poll,
// not at the first safety read.
TEST_F(Desktop, KnownToHearNoEventsItPollsFromTheStart)
{
    const int nPoll = GROUND_REFRESH_MS / ANIMATION_TICK_MS;
    g_bHooksWork = true;
    g_bEventsCome = false;
    g_windows = {{1, UNDER_FEET}};
    ASSERT_TRUE(Load("Floor=\"1\"\n", POINT{400, 370}, 1));
    EXPECT_EQ(0, g_nHooks);
    Ticks(1);
    g_nGroundReads = 0;
    Ticks(2 * nPoll);
    EXPECT_EQ(2, g_nGroundReads);
    ASSERT_FALSE(wnd.bFalling);

    g_windows = {};
    int nTicks = 0;
    while (!wnd.bFalling && nTicks < 2 * int(GROUND_SAFETY_MS / ANIMATION_TICK_MS))
    {
        Ticks(1);
        ++nTicks;
    }
    EXPECT_LE(nTicks, nPoll) << "walked on air for " << nTicks << " ticks";
}

// Polled, a character that has stood still on unchanged ground for
// GROUND_QUIET_READS reads reads it every GROUND_STILL_MS: the window under
// it closing is noticed within that, and a change, or a walk, brings the
// reads back to every GROUND_REFRESH_MS.
TEST_F(Desktop, PolledStandingStillItReadsLessOften)
{
    const int nPoll = GROUND_REFRESH_MS / ANIMATION_TICK_MS;
    const int nStill = GROUND_STILL_MS / ANIMATION_TICK_MS;
    g_windows = {{1, {300, 400, 700, 600}}};
    ASSERT_TRUE(Load("Floor=\"1\"\n", POINT{500, 370}, 0, true));
    Ticks(1 + GROUND_QUIET_READS * nPoll);
    g_nGroundReads = 0;
    Ticks(3 * nStill);
    EXPECT_EQ(3, g_nGroundReads);
    EXPECT_EQ(UINT(nStill), wnd.MoveTicksDue());

    // The window under it moves: seen within a second, ridden, and read
    // every 100 ms again.
    g_windows = {{1, {300, 350, 700, 600}}};
    Ticks(nStill);
    EXPECT_EQ(320, wnd.ptPos.y);
    g_nGroundReads = 0;
    Ticks(10 * nPoll);
    EXPECT_EQ(10, g_nGroundReads);

    // Still again, then the window closes: the fall starts within a second.
    Ticks(GROUND_QUIET_READS * nPoll);
    g_windows = {};
    int nTicks = 0;
    while (!wnd.bFalling && nTicks < 2 * nStill)
    {
        Ticks(1);
        ++nTicks;
    }
    EXPECT_TRUE(wnd.bFalling);
    EXPECT_LE(nTicks, nStill);
}

// The hooks are set but bring nothing (as under Wine, which sends these
// events to no other process): the safety read finds the windows changed
// with no event said, and from then on the ground is polled. A change an
// event told of, or a safety read of an unchanged desk, keeps the events.
TEST_F(Desktop, ChangesNoEventToldOfMakeItPoll)
{
    g_bHooksWork = true;
    g_windows = {{1, {300, 400, 700, 600}}};
    ASSERT_TRUE(Load("Floor=\"1\"\n", POINT{500, 370}, 0, true));
    HWND hOther = OtherWindow();
    Ticks(1);
    g_windows = {{1, {300, 350, 700, 600}}};
    SendEvent(EVENT_OBJECT_LOCATIONCHANGE, hOther);
    Ticks(1);
    g_nGroundReads = 0;
    Ticks(GROUND_SAFETY_MS / ANIMATION_TICK_MS);
    EXPECT_EQ(1, g_nGroundReads) << "an unchanged desk at the safety read";
    EXPECT_EQ(4, g_nHooks);

    g_windows = {{1, {300, 300, 700, 600}}};
    g_nGroundReads = 0;
    Ticks(GROUND_SAFETY_MS / ANIMATION_TICK_MS);
    EXPECT_EQ(1, g_nGroundReads);
    EXPECT_EQ(270, wnd.ptPos.y) << "the safety read found the window moved";
    EXPECT_EQ(0, g_nHooks) << "the events that did not come are no longer asked for";

    g_nGroundReads = 0;
    Ticks(200);
    EXPECT_EQ(200 / int(GROUND_REFRESH_MS / ANIMATION_TICK_MS), g_nGroundReads);
    g_windows = {{1, {300, 320, 700, 600}}};
    Ticks(GROUND_REFRESH_MS / ANIMATION_TICK_MS);
    EXPECT_EQ(290, wnd.ptPos.y) << "a move is seen within a poll";
}

// At rest a character asks only after the window under its feet (a few
// calls, however crowded the desk): the whole list is read when that window
// moved or went or another came over its edge there, never for a change
// elsewhere. Feet at (520, 400) on the edge of window 1.
struct ATREST
{
    const char* pChange;
    std::vector<FAKEWINDOW> after;
    bool bReads;
    LONG yAfter;
    bool bFalls;
};

void PrintTo(const ATREST& c, std::ostream* os)
{
    *os << c.pChange;
}

class DesktopAtRest : public Desktop, public testing::WithParamInterface<ATREST>
{
};

TEST_P(DesktopAtRest, ReadsTheDeskOnlyWhenTheGroundUnderItsFeetChanged)
{
    const ATREST& c = GetParam();
    const int nPoll = GROUND_REFRESH_MS / ANIMATION_TICK_MS;
    g_bFeetLooked = true;
    g_windows = {{1, UNDER_FEET}};
    g_nGroundReads = 0;
    ASSERT_TRUE(Load("Floor=\"1\"\n", POINT{500, 370}, 0, true));
    Ticks(1);
    ASSERT_EQ(1, g_nGroundReads) << "the first read is a whole one";
    g_nGroundReads = 0;
    Ticks(10 * nPoll);
    EXPECT_EQ(0, g_nGroundReads);
    EXPECT_EQ(10, g_nFeetLooks);

    g_windows = c.after;
    Ticks(nPoll);
    EXPECT_EQ(c.bReads ? 1 : 0, g_nGroundReads) << c.pChange;
    EXPECT_EQ(c.yAfter, wnd.ptPos.y) << c.pChange;
    EXPECT_EQ(c.bFalls, wnd.bFalling != 0) << c.pChange;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, DesktopAtRest,
    testing::Values(
        ATREST{"a window opens far from its feet", {{2, {0, 0, 200, 200}}, {1, UNDER_FEET}}, false,
               370, false},
        ATREST{"a window opens just beside its feet", {{2, {521, 380, 600, 420}}, {1, UNDER_FEET}},
               false, 370, false},
        ATREST{"a window opens over its feet", {{2, {510, 390, 530, 420}}, {1, UNDER_FEET}}, true,
               370, true},
        ATREST{"the window under it moves", {{1, {300, 350, 700, 600}}}, true, 320, false},
        ATREST{"the window under it closes", {}, true, 370, true}));

// Some changes make the next read a whole one at rest: the monitors (the
// work areas are ground), and a drop (nothing was read while it was carried).
// A change the events told of that the look at the feet passed over leaves
// the next whole read nothing to compare, so it is not taken for a missed
// event.
TEST_F(Desktop, AtRestSomeChangesStillReadTheWholeDesk)
{
    g_bFeetLooked = true;
    g_bHooksWork = true;
    g_windows = {{1, UNDER_FEET}};
    ASSERT_TRUE(Load("Floor=\"1\"\n", POINT{500, 370}, 0, true));
    HWND hOther = OtherWindow();
    Ticks(1);
    g_nGroundReads = 0;
    wnd.WindowProc(WM_DISPLAYCHANGE, 32, MAKELPARAM(1024, 768));
    Ticks(1);
    EXPECT_EQ(1, g_nGroundReads) << "after a display change";

    // Told of a window elsewhere: only the feet are looked at.
    g_windows = {{2, {0, 0, 200, 200}}, {1, UNDER_FEET}};
    SendEvent(EVENT_OBJECT_SHOW, hOther);
    g_nGroundReads = 0;
    Ticks(1);
    EXPECT_EQ(0, g_nGroundReads);
    // The character steps along its edge: the next safety read is a whole
    // one, and the window that came is no sign of events missed.
    wnd.PlaceAt(POINT{510, 370});
    Ticks(GROUND_SAFETY_MS / ANIMATION_TICK_MS);
    EXPECT_GE(g_nGroundReads, 1);
    EXPECT_EQ(4, g_nHooks);
}

// Hidden to the icon, nothing of the character wakes its thread: no timer,
// no poll, no hook (the icon's messages come all the same). Frozen, only the
// full-screen watch does, looking at the foreground (where no event tells of
// it) less often than while it runs, and still within a second. Back, every
// watch is as it was, and a character that heard the events reads the whole
// ground at once: none told it what changed while it was away.
struct STILL
{
    const char* pName;
    bool bEventsCome;
    bool bHidden;
};

void PrintTo(const STILL& c, std::ostream* os)
{
    *os << c.pName;
}

class Still : public Desktop, public testing::WithParamInterface<STILL>
{
protected:
    // The system's timer uTimerId was armed for the window (and is no more).
    bool TimerWasArmed(UINT_PTR uTimerId) { return KillTimer(wnd.Window(), uTimerId) != FALSE; }
};

TEST_P(Still, WakesForNothingButWhatCanChangeIt)
{
    const STILL& c = GetParam();
    const int nDesktopHooks = c.bEventsCome ? 4 : 0;
    g_bHooksWork = true;
    g_bEventsCome = c.bEventsCome;
    g_bFeetLooked = true;
    g_windows = {{1, UNDER_FEET}};
    FakeCursorHook cursor;
    TrayRecorder tray;
    ASSERT_TRUE(Load("Floor=\"1\"\nChase=\"run,100\"\n", POINT{500, 370}, 0, true));
    Ticks(1);
    ASSERT_EQ(nDesktopHooks, g_nHooks);
    ASSERT_EQ(1, FakeCursorHook::nLive);
    ASSERT_NE(nullptr, wnd.hForegroundHook);
    // Where the events come, the first foreground event ends the poll.
    const UINT uPoll = wnd.uForegroundPollMs;
    if (!c.bEventsCome)
    {
        ASSERT_EQ(FOREGROUND_POLL_MS, uPoll);
    }

    if (c.bHidden)
    {
        ASSERT_TRUE(wnd.HideToTray());
    }
    else
        wnd.ToggleFreeze();
    EXPECT_FALSE(TimerWasArmed(FRAME_TIMER_ID));
    EXPECT_FALSE(TimerWasArmed(MOVE_TIMER_ID));
    EXPECT_EQ(0, g_nHooks) << "the desktop's events";
    EXPECT_EQ(0, FakeCursorHook::nLive) << "the cursor's hook";
    if (c.bHidden)
    {
        EXPECT_EQ(nullptr, wnd.hForegroundHook);
        EXPECT_EQ(0u, wnd.uForegroundPollMs);
        EXPECT_FALSE(TimerWasArmed(FOREGROUND_TIMER_ID));
    }
    else
    {
        EXPECT_NE(nullptr, wnd.hForegroundHook);
        if (!c.bEventsCome)
        {
            EXPECT_GT(wnd.uForegroundPollMs, FOREGROUND_POLL_MS) << "no cheaper than running";
            EXPECT_LE(wnd.uForegroundPollMs, 1000u) << "stepping aside within a second";
        }
    }

    g_nGroundReads = 0;
    if (c.bHidden)
    {
        ASSERT_TRUE(wnd.RestoreFromTray());
    }
    else
        wnd.ToggleFreeze();
    EXPECT_EQ(nDesktopHooks, g_nHooks);
    EXPECT_EQ(1, FakeCursorHook::nLive);
    EXPECT_NE(nullptr, wnd.hForegroundHook);
    EXPECT_EQ(uPoll, wnd.uForegroundPollMs);
    Ticks(1);
    EXPECT_EQ(c.bEventsCome ? 1 : 0, g_nGroundReads) << "a whole read after the events' gap";
    EXPECT_TRUE(TimerWasArmed(MOVE_TIMER_ID));
    wnd.ReleaseAll(true);
}

INSTANTIATE_TEST_SUITE_P(Desktop, Still,
                         testing::Values(STILL{"hidden, events told", true, true},
                                         STILL{"frozen, events told", true, false},
                                         STILL{"hidden, no events told", false, true},
                                         STILL{"frozen, no events told", false, false}));

// The foreground is looked at until a foreground event shows that they come;
// where the system is known to tell none of other programs (Wine), an event
// of the character's own windows shows nothing, and the looks go on.
class ForegroundEvent : public Desktop, public testing::WithParamInterface<bool>
{
};

TEST_P(ForegroundEvent, EndsTheLooksOnlyWhereTheEventsCome)
{
    g_bEventsCome = GetParam();
    ASSERT_TRUE(Load("", POINT{500, 370}, 0, true));
    ASSERT_EQ(FOREGROUND_POLL_MS, wnd.uForegroundPollMs);
    wnd.OnForegroundEvent(EVENT_SYSTEM_FOREGROUND, wnd.Window(), OBJID_WINDOW);
    EXPECT_EQ(g_bEventsCome ? 0u : FOREGROUND_POLL_MS, wnd.uForegroundPollMs);
}

INSTANTIATE_TEST_SUITE_P(Desktop, ForegroundEvent, testing::Bool());

TEST_F(Desktop, WithoutTheKeysItWalksThroughEverything)
{
    g_windows = {{1, {50, 400, 300, 600}}};
    ASSERT_TRUE(Load("", POINT{100, 100}, 2));
    Ticks(50);
    EXPECT_EQ((POINT{200, 100}), wnd.ptPos);
    EXPECT_FALSE(wnd.bFalling);
}

TEST_F(Desktop, FallsOntoAnEdgeWalksOffItAndOn)
{
    g_windows = {{1, {50, 400, 300, 600}}};
    ASSERT_TRUE(Load("Floor=\"1\"\nPicFall=\"fall\"\n", POINT{100, 100}, 2));
    Ticks(1);
    EXPECT_TRUE(wnd.bFalling);
    EXPECT_EQ(1, wnd.ShownIndex()) << "the fall picture";
    const LONG xStart = wnd.ptPos.x;
    ASSERT_TRUE(TicksUntilLanded());
    EXPECT_EQ(370, wnd.ptPos.y) << "its bottom on the window's top";
    EXPECT_EQ(xStart, wnd.ptPos.x) << "a fall from a walk goes straight down";
    EXPECT_EQ(0, wnd.ShownIndex()) << "the walk goes on";
    RECT rc;
    GetWindowRect(wnd.Window(), &rc);
    EXPECT_EQ(400, rc.bottom);

    // Along the edge, 2 px a tick, height kept, until the feet (x + 20)
    // pass its end at 300.
    Ticks(10);
    EXPECT_EQ((POINT{xStart + 20, 370}), wnd.ptPos);
    while (!wnd.bFalling && wnd.ptPos.x < 400)
        Ticks(1);
    EXPECT_EQ(280, wnd.ptPos.x) << "its feet just past the end";
    ASSERT_TRUE(TicksUntilLanded());
    EXPECT_EQ(708, wnd.ptPos.y) << "on the work area's bottom, above the task bar";
    Ticks(10);
    EXPECT_EQ((POINT{300, 708}), wnd.ptPos);
}

TEST_F(Desktop, TheWindowUnderItClosesOrMoves)
{
    g_windows = {{1, {50, 400, 300, 600}}};
    ASSERT_TRUE(Load("Floor=\"1\"\n", POINT{100, 370}, 0, true));
    Ticks(20);
    EXPECT_FALSE(wnd.bFalling);
    EXPECT_EQ((POINT{100, 370}), wnd.ptPos);

    // Moved: it rides along within a refresh and keeps standing.
    g_windows = {{1, {150, 300, 400, 500}}};
    Ticks(10);
    EXPECT_EQ((POINT{200, 270}), wnd.ptPos);
    EXPECT_FALSE(wnd.bFalling);
    EXPECT_EQ(PIC_MAIN, wnd.ShownIndex());

    // Covered where its feet are: it falls to the work area.
    g_windows = {{2, {210, 250, 260, 350}}, {1, {150, 300, 400, 500}}};
    Ticks(10);
    EXPECT_TRUE(wnd.bFalling);
    g_windows = {{1, {150, 300, 400, 500}}};
    ASSERT_TRUE(TicksUntilLanded());
    EXPECT_EQ(708, wnd.ptPos.y) << "the fall began, so it goes on down past the edge";

    // Closed under it.
    wnd.ptPos = POINT{200, 400};
    MoveWindow(wnd.Window(), 200, 400, 40, 30, TRUE);
    g_windows = {{3, {100, 430, 400, 500}}};
    wnd.dwGroundAge = GROUND_REFRESH_MS;
    Ticks(1);
    ASSERT_TRUE(TicksUntilLanded());
    EXPECT_EQ(400, wnd.ptPos.y) << "it fell onto window 3";
    g_windows = {};
    Ticks(10);
    EXPECT_TRUE(wnd.bFalling);
    ASSERT_TRUE(TicksUntilLanded());
    EXPECT_EQ(708, wnd.ptPos.y);
    EXPECT_EQ(PIC_MAIN, wnd.ShownIndex());
}

// A drag: carried along the mouse; let go in mid-air with a sideways
// motion it flies on sideways; let go on the ground it stands.
TEST_F(Desktop, ThrownItFliesOnLetGoOnTheGroundItStands)
{
    ASSERT_TRUE(Load("Floor=\"1\"\nPicFall=\"fall\"\n", POINT{500, 708}, 0, true));
    Ticks(20);
    ASSERT_EQ((POINT{500, 708}), wnd.ptPos);

    // Along the ground only: it stands where it is let go.
    wnd.WindowProc(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    wnd.WindowProc(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(25, 5));
    Ticks(3);
    wnd.WindowProc(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    Ticks(20);
    EXPECT_EQ((POINT{520, 708}), wnd.ptPos);
    EXPECT_FALSE(wnd.bFalling);

    // Up into the air, then 5 px to the right on every tick: 500 px/s.
    wnd.WindowProc(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    wnd.WindowProc(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, -295));
    for (int i = 0; i < 12; ++i)
    {
        Ticks(1);
        wnd.WindowProc(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(10, 5));
    }
    ASSERT_EQ((POINT{580, 408}), wnd.ptPos);
    wnd.WindowProc(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_TRUE(wnd.bFalling);
    EXPECT_EQ(1, wnd.ShownIndex()) << "the fall picture while it flies";
    ASSERT_TRUE(TicksUntilLanded());
    EXPECT_EQ(708, wnd.ptPos.y);
    // 300 px down at 2000 px/s^2 take about 0.55 s: some 270 px sideways.
    EXPECT_GT(wnd.ptPos.x, 580 + 200);
    EXPECT_LT(wnd.ptPos.x, 580 + 350);
    EXPECT_EQ(PIC_MAIN, wnd.ShownIndex());
}

TEST_F(Desktop, AChaserRunsToTheCursorAndBackToItsWalk)
{
    ASSERT_TRUE(Load("Chase=\"run,100\"\n", POINT{500, 500}, -1));
    Ticks(10);
    EXPECT_EQ((POINT{490, 500}), wnd.ptPos);
    EXPECT_EQ(0, wnd.ShownIndex());

    // Within 100 px of the centre (510, 515): the chase picture runs right,
    // toward the cursor, 3 px a step, and not up as its own angle says.
    g_ptCursor = POINT{590, 515};
    Ticks(1);
    EXPECT_EQ(2, wnd.ShownIndex());
    Ticks(10);
    EXPECT_GT(wnd.ptPos.x, 510);
    EXPECT_EQ(500, wnd.ptPos.y);
    // Caught within half its width: the walk shows (it has no main picture).
    Ticks(30);
    EXPECT_EQ(0, wnd.ShownIndex());
    EXPECT_LE(abs(wnd.ptPos.x + 20 - 590), 24);

    // Gone beyond 200 px: the walk goes on.
    g_ptCursor = POINT{590, 515};
    g_ptCursor = POINT{1000, 100};
    Ticks(2);
    EXPECT_EQ(0, wnd.ShownIndex());
    const LONG x = wnd.ptPos.x;
    Ticks(10);
    EXPECT_EQ(x - 10, wnd.ptPos.x);
}

// While it is not chasing, a chaser whose cursor hook is set sleeps as long
// as a timer can, and a move the hook tells of within the radius makes it
// look at the next tick; the hook goes while it chases and comes back after.
// A look that finds the cursor moved with no move told (Wine tells of moves
// over its own windows only), or a hook that cannot be set, has it look
// every CHASE_POLL_MS instead, as it does without one.
TEST_F(Desktop, AChaserListensToTheCursorsHookUntilItMissesAMove)
{
    FakeCursorHook hook;
    ASSERT_TRUE(Load("Chase=\"run,100\"\n", POINT{500, 500}, 0, true));
    Ticks(1);
    EXPECT_EQ(1, FakeCursorHook::nLive);
    EXPECT_EQ(MAX_BATCH_TICKS, wnd.MoveTicksDue());
    g_ptCursor = POINT{900, 100};
    hook.Move(g_ptCursor);
    EXPECT_EQ(MAX_BATCH_TICKS, wnd.MoveTicksDue()) << "a move far away";
    Ticks(1);
    EXPECT_EQ(MAX_BATCH_TICKS, wnd.MoveTicksDue());

    g_ptCursor = POINT{580, 515};
    hook.Move(g_ptCursor);
    EXPECT_EQ(1u, wnd.MoveTicksDue()) << "a move within the radius";
    Ticks(1);
    EXPECT_EQ(2, wnd.ShownIndex());
    EXPECT_EQ(0, FakeCursorHook::nLive) << "chasing, it looks on every tick";
    g_ptCursor = POINT{5000, 5000};
    Ticks(2);
    EXPECT_EQ(PIC_MAIN, wnd.ShownIndex());
    EXPECT_EQ(1, FakeCursorHook::nLive);
    Ticks(1);
    EXPECT_EQ(MAX_BATCH_TICKS, wnd.MoveTicksDue());

    // A move the hook did not tell of.
    g_ptCursor = POINT{4000, 4000};
    Ticks(1);
    EXPECT_EQ(0, FakeCursorHook::nLive);
    EXPECT_EQ(CHASE_POLL_MS / ANIMATION_TICK_MS, wnd.MoveTicksDue());
    const int nSets = FakeCursorHook::nSets;
    g_ptCursor = POINT{580, 515};
    Ticks(1);
    EXPECT_EQ(2, wnd.ShownIndex());
    g_ptCursor = POINT{5000, 5000};
    Ticks(10);
    EXPECT_EQ(CHASE_POLL_MS / ANIMATION_TICK_MS, wnd.MoveTicksDue());
    EXPECT_EQ(nSets, FakeCursorHook::nSets) << "given up for good";
    wnd.ReleaseAll(true);
}

TEST_F(Desktop, AChaserWithoutTheCursorsHookLooksEveryFiftyMilliseconds)
{
    FakeCursorHook none(false);
    ASSERT_TRUE(Load("Chase=\"run,100\"\n", POINT{500, 500}, 0, true));
    Ticks(20);
    EXPECT_EQ(1, FakeCursorHook::nSets) << "one try";
    EXPECT_EQ(CHASE_POLL_MS / ANIMATION_TICK_MS, wnd.MoveTicksDue());
    wnd.ReleaseAll(true);
}

TEST_F(Desktop, AChaserOnTheGroundRunsOnlyAlongIt)
{
    ASSERT_TRUE(Load("Floor=\"1\"\nChase=\"run,150\"\n", POINT{500, 708}, 0, true));
    Ticks(10);
    g_ptCursor = POINT{420, 640};
    Ticks(1);
    EXPECT_EQ(2, wnd.ShownIndex());
    Ticks(10);
    EXPECT_LT(wnd.ptPos.x, 500);
    EXPECT_EQ(708, wnd.ptPos.y);
    EXPECT_FALSE(wnd.bFalling);
    Ticks(40);
    EXPECT_EQ(PIC_MAIN, wnd.ShownIndex()) << "caught: the main picture";
}

// A window that is stood on moves, up or down only: the character rides it.
TEST_F(Desktop, ItRidesAWindowThatMovesOnlyUpOrDown)
{
    g_windows = {{1, {50, 400, 300, 600}}};
    ASSERT_TRUE(Load("Floor=\"1\"\n", POINT{100, 370}, 0, true));
    Ticks(20);
    for (const LONG y : {350L, 450L})
    {
        g_windows = {{1, {50, y, 300, y + 200}}};
        Ticks(10);
        EXPECT_EQ((POINT{100, y - 30}), wnd.ptPos);
        EXPECT_FALSE(wnd.bFalling);
    }
}

// A ledge carried past a side of the desktop takes the character only as far
// as the work area: there it steps off, and once the ledge is gone it is on
// a monitor, never where none shows it.
struct RIDECASE
{
    LONG xWindow;
    LONG xStop; // where the ride leaves it
    bool bStands;
};

template <class T> class DesktopCase : public Desktop, public testing::WithParamInterface<T>
{
};

using Ride = DesktopCase<RIDECASE>;

TEST_P(Ride, StopsAtTheSideOfTheDesktop)
{
    const RIDECASE& c = GetParam();
    g_windows = {{1, {600, 400, 900, 600}}};
    ASSERT_TRUE(Load("Floor=\"1\"\n", POINT{700, 370}, 0, true));
    Ticks(20);
    g_windows = {{1, {c.xWindow, 400, c.xWindow + 300, 600}}};
    Ticks(10);
    EXPECT_EQ(c.xStop, wnd.ptPos.x);
    EXPECT_EQ(!c.bStands, wnd.bFalling != 0);
    g_windows = {};
    Ticks(10);
    ASSERT_TRUE(TicksUntilLanded());
    EXPECT_EQ((POINT{c.xStop, 708}), wnd.ptPos);
}

INSTANTIATE_TEST_SUITE_P(Desktop, Ride,
                         testing::Values(
                             // the ledge's edge still reaches under its feet
                             RIDECASE{1000, 984, true},
                             // moved by a program far off the right, and the left
                             RIDECASE{3000, 984, false}, RIDECASE{-3000, 0, false}));

// Let go with its feet just past a side, it falls back onto the monitor.
using Drop = DesktopCase<int>;

TEST_P(Drop, WithTheFeetPastASideFallsBackOn)
{
    const int dx = GetParam();
    ASSERT_TRUE(Load("Floor=\"1\"\n", POINT{500, 708}, 0, true));
    Ticks(20);
    wnd.WindowProc(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    wnd.WindowProc(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5 + dx, 5));
    // Held still long enough that the drop throws nothing.
    Ticks(15);
    ASSERT_EQ(500 + dx, wnd.ptPos.x);
    wnd.WindowProc(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    Ticks(1);
    ASSERT_TRUE(TicksUntilLanded());
    EXPECT_GE(wnd.ptPos.x, 0);
    EXPECT_LE(wnd.ptPos.x + 40, 1024);
    EXPECT_EQ(708, wnd.ptPos.y);
}

INSTANTIATE_TEST_SUITE_P(Desktop, Drop, testing::Values(514, -530));

// From the floor of a taller monitor the side of a shorter one is a wall:
// the walker turns round instead of stepping up onto the shorter floor.
TEST_F(Desktop, TheSideOfAShorterMonitorIsAWall)
{
    layout.Set({{0, 0, 1024, 768}, {1024, 0, 1824, 600}},
               {{0, 0, 1024, 738}, {1024, 0, 1824, 600}});
    ASSERT_TRUE(Load("Floor=\"1\"\n", POINT{900, 708}, 2));
    LONG xRightmost = 0;
    for (int i = 0; i < 200; ++i)
    {
        Ticks(1);
        EXPECT_EQ(708, wnd.ptPos.y) << i;
        xRightmost = wnd.ptPos.x > xRightmost ? wnd.ptPos.x : xRightmost;
    }
    EXPECT_EQ(1024 - 20 - 1, xRightmost) << "its feet reached the side and no further";
    EXPECT_LT(wnd.ptPos.x, 900) << "and it walks back";
    EXPECT_FALSE(wnd.bFalling);
}

TEST_F(Desktop, WithoutAFloorTheShorterMonitorIsNoWall)
{
    layout.Set({{0, 0, 1024, 768}, {1024, 0, 1824, 600}},
               {{0, 0, 1024, 738}, {1024, 0, 1824, 600}});
    ASSERT_TRUE(Load("", POINT{900, 100}, 2));
    Ticks(100);
    EXPECT_EQ((POINT{1100, 100}), wnd.ptPos);
}

// A chase ends with a fall or a drag: what shows afterwards is the picture
// from before the chase, never the chase picture.
using ChaseEnd = DesktopCase<bool>;

TEST_P(ChaseEnd, BackOnThePictureBeforeIt)
{
    const bool bDrag = GetParam();
    g_windows = {{1, {400, 400, 700, 600}}};
    ASSERT_TRUE(
        Load("Floor=\"1\"\nPicFall=\"fall\"\nChase=\"run,150\"\n", POINT{500, 370}, 0, true));
    Ticks(20);
    g_ptCursor = POINT{600, 380};
    Ticks(2);
    ASSERT_EQ(2, wnd.ShownIndex()) << "running after the cursor";
    if (bDrag)
    {
        wnd.WindowProc(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        EXPECT_EQ(PIC_MAIN, wnd.ShownIndex()) << "the drag ends the chase";
        wnd.WindowProc(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    }
    else
    {
        g_windows = {};
        Ticks(10);
        EXPECT_EQ(1, wnd.ShownIndex()) << "the fall picture takes over from the chase";
    }
    g_ptCursor = POINT{5000, 5000};
    ASSERT_TRUE(TicksUntilLanded());
    Ticks(5);
    EXPECT_EQ(PIC_MAIN, wnd.ShownIndex());
}

INSTANTIATE_TEST_SUITE_P(Desktop, ChaseEnd, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& i)
                         { return std::string(i.param ? "Drag" : "Fall"); });

// A climber on a desk: list pictures 0 "walk" (2 px every 10 ms, right or
// at nWalkAngle, 40 by 30), 1 "fall", 2 "climb" (5 px every 10 ms, 30 by
// 40; with bHands its outline is only its two rightmost columns, its
// hands' side as drawn) and 3 "hang" (4 px every 10 ms, 40 by 30, three
// frames of 100 ms before its Next line chooses); keys follow.
class Climber : public Desktop
{
protected:
    bool LoadClimber(const std::string& strKeys, POINT pt, int nWalkAngle = 0, bool bHands = false)
    {
        const std::string s =
            "PicNum=\"4\"\nPic=\"" +
            PicEntry("walk", pt.x, pt.y, 40, 30, 100, 0, -1, 10, 2, 0, nWalkAngle) + "\"\nPic=\"" +
            PicEntry("fall", -1, -1, 40, 30, 100) + "\"\nPic=\"" +
            PicEntry("climb", -1, -1, 30, 40, 100, 0, -1, 10, 5, 0, 90) + "\"\nPic=\"" +
            PicEntry("hang", -1, -1, 40, 30, 100, 3, -1, 10, 4) + "\"\nFloor=\"1\"\n" +
            "PicFall=\"fall\"\n" + strKeys;
        skinkit::SKINPACKAGE pkg;
        pkg.strMainConf = MainConfig(s);
        const int sizes[4][2] = {{40, 30}, {40, 30}, {30, 40}, {40, 30}};
        for (const auto& size : sizes)
        {
            STRIPLAYOUT strip;
            strip.nFrameWidth = size[0];
            strip.nHeight = size[1];
            strip.nFrames = 1;
            if (bHands && size[0] == 30)
                for (int y = 0; y < strip.nHeight; ++y)
                    for (int x = 0; x < strip.nFrameWidth; ++x)
                        strip.mask.push_back(x >= 28);
            pkg.entries.push_back(MakeEntry(strip));
        }
        return wnd.LoadAsCreated(WriteSkinFile("climber.exe", pkg));
    }
    // Both timers, as the system would run them.
    void BothTicks(int n)
    {
        for (int i = 0; i < n; ++i)
        {
            wnd.WindowProc(WM_TIMER, FRAME_TIMER_ID, 0);
            wnd.WindowProc(WM_TIMER, MOVE_TIMER_ID, 0);
        }
    }
    // Ticks until the climb state is b; false after nMax.
    bool TicksUntilClimb(MotionClimb b, int nMax)
    {
        for (int i = 0; i < nMax && wnd.bClimb != b; ++i)
            BothTicks(1);
        return wnd.bClimb == b;
    }
};

// A window standing on the work area's bottom: the walker climbs its left
// side, its right hand at the side, and walks on along its top.
TEST_F(Climber, ClimbsAWindowAndWalksOnItsTop)
{
    g_windows = {{1, {500, 400, 700, 738}}};
    ASSERT_TRUE(LoadClimber("PicClimb=\"climb\"\nNext=\"walk: climb 1\"\n", POINT{300, 708}));
    ASSERT_TRUE(TicksUntilClimb(MotionClimb::Up, 200));
    EXPECT_EQ(2, wnd.ShownIndex());
    EXPECT_EQ((POINT{470, 698}), wnd.ptPos) << "its side at the window's, its feet kept";
    BothTicks(10);
    EXPECT_EQ((POINT{470, 648}), wnd.ptPos) << "up at the climb's own step";
    ASSERT_TRUE(TicksUntilClimb(MotionClimb::Off, 200));
    EXPECT_FALSE(wnd.bFalling);
    EXPECT_EQ(0, wnd.ShownIndex()) << "the walk goes on";
    EXPECT_EQ((POINT{495, 370}), wnd.ptPos) << "on the window's top";
    BothTicks(10);
    EXPECT_EQ((POINT{515, 370}), wnd.ptPos) << "the way it walked";
    EXPECT_FALSE(wnd.bFalling);
}

// At the screen's side it climbs to the work area's top, hangs along it away
// from the side, and lets go when the hang's Next line chooses the fall.
TEST_F(Climber, ClimbsTheScreenSideHangsAndFalls)
{
    ASSERT_TRUE(LoadClimber("PicClimb=\"climb\"\nPicHang=\"hang\"\n"
                            "Next=\"walk: climb 1\"\nNext=\"hang: fall 1\"\n",
                            POINT{900, 708}));
    ASSERT_TRUE(TicksUntilClimb(MotionClimb::Up, 200));
    EXPECT_EQ((POINT{994, 698}), wnd.ptPos);
    ASSERT_TRUE(TicksUntilClimb(MotionClimb::Hanging, 200));
    EXPECT_EQ(3, wnd.ShownIndex());
    EXPECT_EQ((POINT{984, 0}), wnd.ptPos) << "under the top, at the side";
    BothTicks(10);
    EXPECT_EQ((POINT{944, 0}), wnd.ptPos) << "along the top at the hang's step";
    ASSERT_TRUE(TicksUntilClimb(MotionClimb::Off, 100));
    EXPECT_TRUE(wnd.bFalling);
    EXPECT_EQ(1, wnd.ShownIndex()) << "the fall picture takes over";
    ASSERT_TRUE(TicksUntilLanded());
    EXPECT_EQ(708, wnd.ptPos.y);
    EXPECT_EQ(0, wnd.ShownIndex()) << "the walk from before the climb goes on";
}

// Every place the window took, as WM_WINDOWPOSCHANGED reports it.
std::vector<RECT> g_places;
LRESULT WINAPI RecordPlaces(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_WINDOWPOSCHANGED)
    {
        const WINDOWPOS& wp = *reinterpret_cast<const WINDOWPOS*>(lParam);
        g_places.push_back(RECT{wp.x, wp.y, wp.x + wp.cx, wp.y + wp.cy});
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

// A picture of another size takes over in one move: the climb's and the
// hang's size are never seen at the place the walk or the climb had.
TEST_F(Climber, TakesANewSizeWhereItGoes)
{
    ASSERT_TRUE(LoadClimber("PicClimb=\"climb\"\nPicHang=\"hang\"\n"
                            "Next=\"walk: climb 1\"\nNext=\"hang: fall 1\"\n",
                            POINT{900, 708}));
    auto pfnDef = CCharacterWnd::pfnDefWindowProc;
    CCharacterWnd::pfnDefWindowProc = RecordPlaces;
    for (const MotionClimb b : {MotionClimb::Up, MotionClimb::Hanging})
    {
        g_places.clear();
        ASSERT_TRUE(TicksUntilClimb(b, 200));
        const RECT rcWant = {wnd.ptPos.x, wnd.ptPos.y,
                             wnd.ptPos.x + static_cast<LONG>(wnd.skin.Slot(wnd.ShownIndex())->pConfig->dwWidth),
                             wnd.ptPos.y + static_cast<LONG>(wnd.skin.Slot(wnd.ShownIndex())->pConfig->dwHeight)};
        for (const RECT& rc : g_places)
            if (rc.right - rc.left == rcWant.right - rcWant.left &&
                rc.bottom - rc.top == rcWant.bottom - rcWant.top)
            {
                EXPECT_TRUE(EqualRect(&rc, &rcWant))
                    << "state " << int(b) << ": the new size shown at " << rc.left << ", " << rc.top
                    << " on the way to " << rcWant.left << ", " << rcWant.top;
            }
    }
    CCharacterWnd::pfnDefWindowProc = pfnDef;
}

// Without a climb in its Next line the walker turns at the side as before.
TEST_F(Climber, WithoutTheChoiceItTurns)
{
    ASSERT_TRUE(LoadClimber("PicClimb=\"climb\"\n", POINT{900, 708}));
    LONG xRightmost = 0;
    for (int i = 0; i < 100; ++i)
    {
        BothTicks(1);
        EXPECT_EQ(MotionClimb::Off, wnd.bClimb) << i;
        EXPECT_EQ(708, wnd.ptPos.y) << i;
        xRightmost = wnd.ptPos.x > xRightmost ? wnd.ptPos.x : xRightmost;
    }
    EXPECT_EQ(984, xRightmost) << "its side reached the screen's";
    EXPECT_LT(wnd.ptPos.x, 984) << "and it walks back";
}

// A climber whose art faces right keeps its hands' side on the wall: up a
// wall on its right its outline is as drawn, up a wall on its left (a
// window's right side, the screen's left side) it is mirrored, every tick
// of the climb.
struct MIRRORCLIMB
{
    const char* pName;
    POINT pt;
    int nAngle;
    LONG xClimb; // where the climber keeps to the wall
    LONG nRegionLeft;
};

class MirroredClimb : public Climber, public testing::WithParamInterface<MIRRORCLIMB>
{
};

TEST_P(MirroredClimb, OutlineOnTheWallsSide)
{
    const MIRRORCLIMB& c = GetParam();
    g_windows = {{1, {500, 400, 700, 738}}};
    ASSERT_TRUE(LoadClimber("Mirror=\"right\"\nPicClimb=\"climb\"\nNext=\"walk: climb 1\"\n", c.pt,
                            c.nAngle, true));
    ASSERT_TRUE(TicksUntilClimb(MotionClimb::Up, 300));
    EXPECT_EQ(c.xClimb, wnd.ptPos.x);
    for (int i = 0; i < 5; ++i)
    {
        const std::vector<RECT> rects = wnd.WindowRegionRects();
        ASSERT_FALSE(rects.empty());
        EXPECT_EQ(c.nRegionLeft, rects.front().left) << "tick " << i;
        EXPECT_EQ(c.nRegionLeft + 2, rects.front().right) << "tick " << i;
        BothTicks(3);
        ASSERT_EQ(MotionClimb::Up, wnd.bClimb);
    }
}

INSTANTIATE_TEST_SUITE_P(Desktop, MirroredClimb,
                         testing::Values(MIRRORCLIMB{"WindowsLeftSide", {300, 708}, 0, 470, 28},
                                         MIRRORCLIMB{"WindowsRightSide", {800, 708}, 180, 700, 0},
                                         MIRRORCLIMB{"ScreensLeftSide", {100, 708}, 180, 0, 0}),
                         [](const testing::TestParamInfo<MIRRORCLIMB>& i)
                         { return std::string(i.param.pName); });

// A wall that closes under a climber, a picture command and a drag each end
// the climb; on the ground the walk goes on.
enum CLIMBENDING
{
    WALL_CLOSES,
    PICTURE_COMMAND,
    DRAG,
};

class ClimbEnd : public Climber, public testing::WithParamInterface<CLIMBENDING>
{
};

TEST_P(ClimbEnd, BackOnTheWalk)
{
    g_windows = {{1, {500, 400, 700, 738}}};
    ASSERT_TRUE(LoadClimber("PicClimb=\"climb\"\nNext=\"walk: climb 1\"\n", POINT{300, 708}));
    ASSERT_TRUE(TicksUntilClimb(MotionClimb::Up, 200));
    BothTicks(10);
    switch (GetParam())
    {
    case WALL_CLOSES:
        g_windows = {};
        Ticks(GROUND_REFRESH_MS / ANIMATION_TICK_MS);
        EXPECT_TRUE(wnd.bFalling);
        EXPECT_EQ(1, wnd.ShownIndex()) << "the fall picture";
        break;
    case PICTURE_COMMAND:
        wnd.ShowChosenPicture(0);
        EXPECT_TRUE(wnd.bFalling);
        break;
    case DRAG:
        wnd.WindowProc(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        EXPECT_EQ(0, wnd.ShownIndex()) << "the walk shows while carried";
        wnd.WindowProc(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        break;
    }
    EXPECT_EQ(MotionClimb::Off, wnd.bClimb);
    ASSERT_TRUE(TicksUntilLanded());
    EXPECT_EQ(708, wnd.ptPos.y);
    EXPECT_EQ(0, wnd.ShownIndex());
}

std::string ClimbEndName(const testing::TestParamInfo<CLIMBENDING>& i)
{
    const char* names[] = {"WallCloses", "PictureCommand", "Drag"};
    return names[i.param];
}

INSTANTIATE_TEST_SUITE_P(Desktop, ClimbEnd, testing::Values(WALL_CLOSES, PICTURE_COMMAND, DRAG),
                         ClimbEndName);

} // namespace
