#include "ModelDesktop.h"

#include "desktop/GroundTable.h"

#include <cmath>
#include <cstdint>

namespace zskin
{

namespace
{

const DWORD TICKS_PER_SECOND = 100;

// A laptop beside a larger screen, tops in line: below the laptop lies a
// place no monitor shows, and its side is a wall for a walker on the larger
// one's task bar.
const RECT MONITORS[2][2] = {
    {{0, 0, 1024, 768}, {0, 0, 1024, 728}},
    {{1024, 0, 1824, 600}, {1024, 0, 1824, 570}},
};
const RECT VIRTUAL_SCREEN = {0, 0, 1824, 768};

// Overlapping, one standing on the task bar, one on the smaller monitor.
const RECT WINDOWS[4] = {
    {380, 260, 760, 520},
    {120, 420, 520, 700},
    {640, 500, 980, 728},
    {1150, 300, 1600, 520},
};

HWND WindowHandle(std::size_t i)
{
    // Only told apart, never used as a window.
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x1000 + i * 4));
}

POINT Centre(const RECT& rc)
{
    return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

} // namespace

CModelDesktop::CModelDesktop(DWORD dwSeed) : random(dwSeed)
{
    monitors.Clear(VIRTUAL_SCREEN);
    for (const auto& m : MONITORS)
        monitors.Add(m[0], m[1]);
    for (const RECT& rc : WINDOWS)
        windows.push_back(MODELWINDOW{rc, true});
    dwNextWindowChange = Between(10, 40) * TICKS_PER_SECOND;
    ptCursor = POINT{512, 384};
    dCursorX = ptCursor.x;
    dCursorY = ptCursor.y;
    ptTarget = RandomPoint();
    dSpeed = 400;
    dwNextDrag = Between(15, 45) * TICKS_PER_SECOND;
    dwNextVisit = Between(5, 20) * TICKS_PER_SECOND;
    dwDragLeft = 0;
    dwGoingLeft = 0;
}

void CModelDesktop::ReadGround(GROUNDTABLE& ground) const
{
    ground.ClearWindows();
    for (std::size_t i = 0; i < windows.size(); ++i)
        if (windows[i].bOpen)
            ground.AddWindow(WindowHandle(i), windows[i].rc);
}

POINT CModelDesktop::RandomPoint()
{
    const RECT& rc = MONITORS[random.Below(2)][0];
    return POINT{rc.left + LONG(random.Below(rc.right - rc.left)),
                 rc.top + LONG(random.Below(rc.bottom - rc.top))};
}

// A window closes, opens again, or moves somewhere else on its monitor's
// work area.
void CModelDesktop::ChangeAWindow()
{
    MODELWINDOW& w = windows[random.Below(DWORD(windows.size()))];
    ++dwChanges;
    if (!w.bOpen || random.Below(4) == 0)
    {
        w.bOpen = !w.bOpen;
        return;
    }
    const LONG cx = w.rc.right - w.rc.left, cy = w.rc.bottom - w.rc.top;
    const RECT& work = MONITORS[w.rc.left >= MONITORS[1][0].left ? 1 : 0][1];
    const LONG x = work.left + LONG(random.Below(DWORD(work.right - work.left - cx)));
    const LONG y = work.top + LONG(random.Below(DWORD(work.bottom - work.top - cy)));
    w.rc = RECT{x, y, x + cx, y + cy};
}

void CModelDesktop::MoveToward(POINT ptTo, double dPxPerSecond)
{
    const double dx = ptTo.x - dCursorX, dy = ptTo.y - dCursorY;
    const double d = std::sqrt(dx * dx + dy * dy);
    const double dStep = dPxPerSecond / TICKS_PER_SECOND;
    if (d <= dStep)
    {
        dCursorX = ptTo.x;
        dCursorY = ptTo.y;
    }
    else
    {
        dCursorX += dx * dStep / d;
        dCursorY += dy * dStep / d;
    }
    ptCursor = POINT{LONG(std::lround(dCursorX)), LONG(std::lround(dCursorY))};
}

HANDACT CModelDesktop::Tick(const RECT& rcCharacter)
{
    if (--dwNextWindowChange == 0)
    {
        ChangeAWindow();
        dwNextWindowChange = Between(10, 40) * TICKS_PER_SECOND;
    }
    switch (hand)
    {
    case WANDERING:
        MoveToward(ptTarget, dSpeed);
        if (ptCursor.x == ptTarget.x && ptCursor.y == ptTarget.y)
        {
            ptTarget = RandomPoint();
            dSpeed = Between(200, 900);
        }
        // Now and then it passes by the character, which a chaser notices.
        if (--dwNextVisit == 0)
        {
            ptTarget = Centre(rcCharacter);
            dwNextVisit = Between(5, 20) * TICKS_PER_SECOND;
        }
        if (--dwNextDrag == 0)
        {
            hand = GOING_TO_DRAG;
            dwGoingLeft = 5 * TICKS_PER_SECOND;
        }
        return HAND_NONE;
    case GOING_TO_DRAG:
        MoveToward(Centre(rcCharacter), 1500);
        if (PtInRect(&rcCharacter, ptCursor))
        {
            hand = DRAGGING;
            dwDragLeft = Between(30, 150);
            // Mostly set down gently; a fast one throws.
            ptTarget = RandomPoint();
            dSpeed = random.Below(3) == 0 ? Between(2000, 5000) : Between(100, 600);
            return HAND_PRESS;
        }
        if (--dwGoingLeft == 0)
        {
            hand = WANDERING;
            dwNextDrag = Between(5, 15) * TICKS_PER_SECOND;
        }
        return HAND_NONE;
    case DRAGGING:
        MoveToward(ptTarget, dSpeed);
        if (--dwDragLeft)
            return HAND_MOVE;
        hand = WANDERING;
        dwNextDrag = Between(20, 60) * TICKS_PER_SECOND;
        ptTarget = RandomPoint();
        return HAND_RELEASE;
    }
    return HAND_NONE;
}

} // namespace zskin
