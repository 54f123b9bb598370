// The player's window and the skin tool's model character play the same
// character on the same model desk (its monitors, windows and hand, one seed
// for both), the window through its seams for the monitors, the ground, the
// cursor, the window events and the random seed; on every tick both must
// show the same picture, frame and facing at the same place. Each session
// runs a minute: the hand wanders, comes near, drags and throws, the windows
// move, close and open, at scale 1 and 2.
#include "CharacterFixture.h"

#include "CharacterView.h"
#include "ModelCharacter.h"
#include "ModelDesktop.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

const DWORD SEED = 7;
const int SESSION_TICKS = 6000;

// The desk the window reads: the player's copy of the model desk.
zskin::CModelDesktop* g_pDesk = nullptr;

void ReadDeskMonitors(MONITORTABLE& table)
{
    table = g_pDesk->Monitors();
}

void ReadDeskGround(GROUNDTABLE& ground, HWND)
{
    g_pDesk->ReadGround(ground);
}

// Every read is a whole one, as the model's are.
BOOL NeverHolds(HWND, const RECT&, POINT)
{
    return FALSE;
}

BOOL WINAPI DeskCursor(POINT* pt)
{
    *pt = g_pDesk->Cursor();
    return TRUE;
}

UINT PlainDpi(POINT)
{
    return 96;
}

// The window events are set, and the test tells of every change of the desk.
HWINEVENTHOOK WINAPI FakeSetHook(DWORD, DWORD, HMODULE, WINEVENTPROC, DWORD, DWORD, UINT)
{
    return reinterpret_cast<HWINEVENTHOOK>(1);
}

BOOL WINAPI FakeUnhook(HWINEVENTHOOK)
{
    return TRUE;
}

struct SESSION
{
    const char* pName;
    std::string strKeys; // after the list
};

// 40x30 pictures of two frames: "walk" (2 px every 10 ms, a repeat of 20
// frame steps), "fall", "climb" (30x40, up 5 px), "hang" (along 4 px),
// "run" (3 px), and the main picture "stand".
std::string Pictures()
{
    return "PicMain=\"" + PicEntry("stand", 300, 300, 40, 30, 100) + "\"\nPicNum=\"5\"\nPic=\"" +
           PicEntry("walk", -1, -1, 40, 30, 100, 20, -1, 10, 2) + "\"\nPic=\"" +
           PicEntry("fall", -1, -1, 40, 30, 100) + "\"\nPic=\"" +
           PicEntry("climb", -1, -1, 30, 40, 100, 12, -1, 10, 5, 0, 90) + "\"\nPic=\"" +
           PicEntry("hang", -1, -1, 40, 30, 100, 12, -1, 10, 4) + "\"\nPic=\"" +
           PicEntry("run", -1, -1, 40, 30, 50, 0, -1, 10, 3) + "\"\n";
}

std::string WriteCharacter(const SESSION& s)
{
    skinkit::SKINPACKAGE pkg;
    pkg.strMainConf = MainConfig(Pictures() + s.strKeys);
    const int sizes[6][2] = {{40, 30}, {40, 30}, {40, 30}, {30, 40}, {40, 30}, {40, 30}};
    for (const auto& size : sizes)
    {
        STRIPLAYOUT strip;
        strip.nFrameWidth = size[0];
        strip.nHeight = size[1];
        strip.nFrames = 2;
        pkg.entries.push_back(MakeEntry(strip));
    }
    return WriteSkinFile(std::string("diff_") + s.pName + ".exe", pkg);
}

const char* const LIVING = "Floor=\"1\"\nPicFall=\"fall\"\nStart=\"walk\"\n";

std::vector<SESSION> Sessions()
{
    std::vector<SESSION> list = {
        {"walk", "Start=\"walk\"\nNext=\"walk: walk 3, ~walk 2\"\n"},
        {"fall", std::string(LIVING) + "Next=\"walk: walk 3, ~walk 2\"\n"},
        {"climb", std::string(LIVING) + "PicClimb=\"climb\"\nPicHang=\"hang\"\n"
                                        "Next=\"walk: walk 2, ~walk 1, climb 3\"\n"
                                        "Next=\"climb: climb 3, fall 1\"\nNext=\"hang: hang 3, fall 1\"\n"},
        {"chase", std::string(LIVING) + "Chase=\"run,200\"\nNext=\"walk: walk 3, ~walk 2\"\n"},
    };
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i)
    {
        SESSION s = list[i];
        s.strKeys += "Scale=\"2\"\n";
        list.push_back(SESSION{i == 0   ? "walk_x2"
                               : i == 1 ? "fall_x2"
                               : i == 2 ? "climb_x2"
                                        : "chase_x2",
                               s.strKeys});
    }
    return list;
}

// A seam set to a stand-in while it lives.
template <typename T> class Seam
{
public:
    Seam(T& slot, T value) : slot(slot), saved(slot) { slot = value; }
    ~Seam() { slot = saved; }
    Seam(const Seam&) = delete;
    Seam& operator=(const Seam&) = delete;

private:
    T& slot;
    T saved;
};

class MotionDiff : public testing::TestWithParam<SESSION>
{
protected:
    ~MotionDiff() override { g_pDesk = nullptr; }

    Seam<void (*)(MONITORTABLE&)> monitors{CCharacterWnd::pfnReadMonitors, ReadDeskMonitors};
    Seam<void (*)(GROUNDTABLE&, HWND)> ground{CCharacterWnd::pfnReadGround, ReadDeskGround};
    Seam<BOOL (*)(HWND, const RECT&, POINT)> holds{CCharacterWnd::pfnGroundHolds, NeverHolds};
    Seam<BOOL(WINAPI*)(POINT*)> cursor{CCharacterWnd::pfnGetCursorPos, DeskCursor};
    Seam<UINT (*)(POINT)> dpi{CCharacterWnd::pfnMonitorDpi, PlainDpi};
    Seam<HWINEVENTHOOK(WINAPI*)(DWORD, DWORD, HMODULE, WINEVENTPROC, DWORD, DWORD, UINT)> hook{
        CCharacterWnd::pfnSetWinEventHook, FakeSetHook};
    Seam<BOOL(WINAPI*)(HWINEVENTHOOK)> unhook{CCharacterWnd::pfnUnhookWinEvent, FakeUnhook};
    Seam<DWORD> seed{CCharacterWnd::dwRandomSeed, SEED};
    FakeCursorHook cursorHook{false};
};

LPARAM ClientPoint(const TestCharacterWnd& wnd, POINT ptScreen)
{
    return MAKELPARAM(ptScreen.x - wnd.ptPos.x, ptScreen.y - wnd.ptPos.y);
}

std::string Describe(LONG nPic, DWORD dwFrame, bool bMirrored, POINT pt)
{
    return "picture " + std::to_string(nPic) + " frame " + std::to_string(dwFrame) +
           (bMirrored ? " mirrored" : "") + " at " + std::to_string(pt.x) + "," +
           std::to_string(pt.y);
}

TEST_P(MotionDiff, SameOnEveryTick)
{
    const SESSION& s = GetParam();
    const std::string strPath = WriteCharacter(s);
    const zskin::CHARACTERVIEW view = zskin::ReadCharacter(strPath);
    ASSERT_TRUE(view.bStarts) << view.strProblem;

    // The model on a desk of its own, the window on a copy of it.
    zskin::CModelDesktop modelDesk(SEED), playerDesk(SEED);
    zskin::CModelCharacter model(view, modelDesk, SEED, zskin::MODELWATCH());
    g_pDesk = &playerDesk;
    TestCharacterWnd wnd;
    ASSERT_TRUE(wnd.LoadAsCreated(strPath));

    DWORD dwChangesTold = playerDesk.Changes();
    int nDrags = 0, nFalls = 0, nClimbs = 0, nHangs = 0, nChases = 0;
    for (int t = 0; t < SESSION_TICKS; ++t)
    {
        model.Tick();

        const PICCONFIG* c = wnd.skin.Slot(wnd.ShownIndex())->pConfig;
        const RECT rc = {wnd.ptPos.x, wnd.ptPos.y, wnd.ptPos.x + c->dwWidth,
                         wnd.ptPos.y + c->dwHeight};
        switch (playerDesk.Tick(rc))
        {
        case zskin::HAND_PRESS:
            wnd.WindowProc(WM_LBUTTONDOWN, MK_LBUTTON, ClientPoint(wnd, playerDesk.Cursor()));
            ++nDrags;
            break;
        case zskin::HAND_MOVE:
            wnd.WindowProc(WM_MOUSEMOVE, MK_LBUTTON, ClientPoint(wnd, playerDesk.Cursor()));
            break;
        case zskin::HAND_RELEASE:
            wnd.WindowProc(WM_LBUTTONUP, 0, ClientPoint(wnd, playerDesk.Cursor()));
            break;
        case zskin::HAND_NONE:
            break;
        }
        for (; dwChangesTold != playerDesk.Changes(); ++dwChangesTold)
            CCharacterWnd::OnDesktopEvent(nullptr, EVENT_OBJECT_REORDER, nullptr, OBJID_WINDOW,
                                          CHILDID_SELF, 0, 0);
        // The frame step before the movement step, each on a timer that runs.
        if (wnd.bFrameTimerOn)
            wnd.WindowProc(WM_TIMER, FRAME_TIMER_ID, 0);
        if (wnd.bMoveTimerOn)
            wnd.WindowProc(WM_TIMER, MOVE_TIMER_ID, 0);

        const zskin::SHOWNSTATE m = model.Shown();
        const PICSLOT* pSlot = wnd.skin.Slot(wnd.ShownIndex());
        const std::string strModel = Describe(m.nPic, m.dwFrame, m.bMirrored, m.pt);
        const std::string strPlayer = Describe(wnd.ShownIndex(), pSlot->dwCurFrame,
                                               wnd.motion.bMirrored != 0, wnd.ptPos);
        ASSERT_EQ(strModel, strPlayer) << "tick " << t;
        nFalls += wnd.motion.bFalling ? 1 : 0;
        nClimbs += wnd.motion.climb == MotionClimb::Up ? 1 : 0;
        nHangs += wnd.motion.climb == MotionClimb::Hanging ? 1 : 0;
        nChases += wnd.motion.chase.state != CHASE_OFF ? 1 : 0;
    }
    // The sessions show what they are for.
    EXPECT_GT(nDrags, 0);
    if (view.desktop.bFloor)
    {
        EXPECT_GT(nFalls, 0);
    }
    if (view.behave.nClimbPic >= 0)
    {
        EXPECT_GT(nClimbs, 0);
    }
    if (view.behave.nHangPic >= 0)
    {
        EXPECT_GT(nHangs, 0);
    }
    if (view.desktop.nChasePic >= 0)
    {
        EXPECT_GT(nChases, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Sessions, MotionDiff, testing::ValuesIn(Sessions()),
                         [](const testing::TestParamInfo<SESSION>& i)
                         { return std::string(i.param.pName); });

} // namespace
