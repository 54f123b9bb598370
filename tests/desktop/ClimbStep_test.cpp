// Climbing over rectangles: the wall a walker meets (a work area's side, a
// window's visible side), the climb up it and what it ends in (onto a
// window's top or a shorter monitor's floor, or hanging under a work area's
// top), the hang along that top, and a wall that moves or closes.
#include "DeskLayouts.h"
#include "support/Geometry.h"

#include "desktop/ClimbStep.h"
#include "desktop/GroundTable.h"

#include <gtest/gtest.h>

namespace
{

const SIZE WALKER = {40, 30};

// Beside SINGLE's work area: a monitor whose top is level with its floor.
const DESKLAYOUT BELOW_BESIDE = {"a monitor beside, below the floor",
                                 {{0, 0, 1024, 768}, {1024, 738, 1824, 1338}},
                                 {{0, 0, 1024, 738}, {1024, 738, 1824, 1338}}};
// Beside SINGLE's work area three shorter monitors stacked, listed middle,
// lowest, highest: the climb steps onto the lowest floor whatever the order.
const DESKLAYOUT STACKED_BESIDE = {
    "three stacked beside",
    {{0, 0, 1024, 768}, {1024, 150, 1824, 450}, {1024, 450, 1824, 600}, {1024, 0, 1824, 150}},
    {{0, 0, 1024, 738}, {1024, 150, 1824, 450}, {1024, 450, 1824, 600}, {1024, 0, 1824, 150}}};
// A monitor lower down with one beside it whose floor is above its top.
const DESKLAYOUT HIGH_BESIDE = {"a floor beside above the top",
                                {{0, 300, 1024, 1068}, {1024, 0, 1824, 200}},
                                {{0, 300, 1024, 1038}, {1024, 0, 1824, 200}}};

GROUNDTABLE Ground(const DESKLAYOUT& layout, const std::vector<RECT>& windows)
{
    GROUNDTABLE g;
    g.ClearWindows();
    for (size_t i = 0; i < windows.size(); ++i)
        g.AddWindow(Id(static_cast<int>(i) + 1), windows[i]);
    g.Build(Table(layout), WALKER.cy);
    return g;
}

struct WALLCASE
{
    const char* pName;
    const DESKLAYOUT* pLayout;
    std::vector<RECT> windows; // top of the z-order first
    LONG xFrom;                // the walker's left, one pixel to go
    LONG nDir;
    LONG yFeet;
    bool bWall;
    LONG x; // the wall's line, where it ends and how, whose it is
    LONG yTop;
    CLIMBEND end;
    int nWindow; // 0 for a work area's
};

const WALLCASE WALLS[] = {
    {"AreaRightSide", &SINGLE, {}, 984, 1, 738, true, 1024, 0, CLIMB_HANGS, 0},
    {"AreaRightSideNotYet", &SINGLE, {}, 983, 1, 738, false, 0, 0, CLIMB_GOING, 0},
    {"AreaLeftSide", &SINGLE, {}, 0, -1, 738, true, 0, 0, CLIMB_HANGS, 0},
    {"AreaSideOnAWindowTop",
     &SINGLE,
     {{900, 500, 1100, 738}},
     984,
     1,
     500,
     true,
     1024,
     0,
     CLIMB_HANGS,
     0},
    // Side by side at the same height the ground goes on; beside a shorter
    // one the climb ends on its floor.
    {"EqualNeighbour", &TWO_TASK_BARS, {}, 984, 1, 738, false, 0, 0, CLIMB_GOING, 0},
    {"ShorterNeighbour", &SIDE_TASK_BAR, {}, 984, 1, 738, true, 1024, 600, CLIMB_STEPS_ONTO, 0},
    {"TallerNeighbourIsNoWall", &SIDE_TASK_BAR, {}, 1024, -1, 600, false, 0, 0, CLIMB_GOING, 0},
    // A work area that begins at the feet holds no ground for them: the side
    // is a wall, and with no floor beside above the feet the climb hangs.
    {"NeighbourTopLevelWithTheFeet", &BELOW_BESIDE, {}, 984, 1, 738, true, 1024, 0, CLIMB_HANGS, 0},
    {"LowestOfThreeFloors", &STACKED_BESIDE, {}, 984, 1, 738, true, 1024, 600, CLIMB_STEPS_ONTO, 0},
    // A floor beside above the work area's top is out of the climb's reach:
    // it hangs under its own top.
    {"FloorBesideAboveTheAreaTop", &HIGH_BESIDE, {}, 984, 1, 1038, true, 1024, 300, CLIMB_HANGS, 0},
    {"WindowLeftSide",
     &SINGLE,
     {{500, 400, 700, 738}},
     460,
     1,
     738,
     true,
     500,
     400,
     CLIMB_STEPS_ONTO,
     1},
    {"WindowRightSide",
     &SINGLE,
     {{500, 400, 700, 738}},
     700,
     -1,
     738,
     true,
     700,
     400,
     CLIMB_STEPS_ONTO,
     1},
    {"WindowReachingBelow",
     &SINGLE,
     {{500, 400, 700, 768}},
     460,
     1,
     738,
     true,
     500,
     400,
     CLIMB_STEPS_ONTO,
     1},
    {"WindowToTheAreaTop",
     &SINGLE,
     {{500, 0, 700, 738}},
     460,
     1,
     738,
     true,
     500,
     0,
     CLIMB_HANGS,
     1},
    // A window reaching above the work area's top: it hangs under that top,
    // not the window's.
    {"WindowAboveTheAreaTop",
     &SINGLE,
     {{500, -50, 700, 738}},
     460,
     1,
     738,
     true,
     500,
     0,
     CLIMB_HANGS,
     1},
    {"WindowLowerThanTheHead",
     &SINGLE,
     {{500, 720, 700, 738}},
     460,
     1,
     738,
     false,
     0,
     0,
     CLIMB_GOING,
     0},
    {"WindowAboveTheGround",
     &SINGLE,
     {{500, 400, 700, 737}},
     460,
     1,
     738,
     false,
     0,
     0,
     CLIMB_GOING,
     0},
    {"WindowSideCovered",
     &SINGLE,
     {{450, 600, 550, 738}, {500, 400, 700, 738}},
     410,
     1,
     738,
     true,
     450,
     600,
     CLIMB_STEPS_ONTO,
     1},
    {"WindowSideCoveredOnly",
     &SINGLE,
     {{480, 700, 520, 738}, {500, 400, 700, 738}},
     460,
     1,
     738,
     false,
     0,
     0,
     CLIMB_GOING,
     0},
    // Two windows with one side: the upper one shows it.
    {"TheUpperOfTwoSides",
     &SINGLE,
     {{500, 300, 600, 738}, {500, 400, 700, 738}},
     460,
     1,
     738,
     true,
     500,
     300,
     CLIMB_STEPS_ONTO,
     1},
};

TEST(ClimbStep, TheWallAhead)
{
    for (const WALLCASE& c : WALLS)
    {
        const GROUNDTABLE g = Ground(*c.pLayout, c.windows);
        const POINT ptFrom = {c.xFrom, c.yFeet - WALKER.cy};
        CLIMBWALL wall;
        ASSERT_EQ(c.bWall, FindWall(g, ptFrom, POINT{c.xFrom + c.nDir, ptFrom.y}, WALKER, wall))
            << c.pName;
        if (!c.bWall)
            continue;
        EXPECT_EQ(c.x, wall.x) << c.pName;
        EXPECT_EQ(c.nDir, wall.nDir) << c.pName;
        EXPECT_EQ(c.yTop, wall.yTop) << c.pName;
        EXPECT_EQ(c.end, wall.end) << c.pName;
        EXPECT_EQ(c.nWindow ? Id(c.nWindow) : nullptr, wall.hWnd) << c.pName;
        EXPECT_EQ(c.xFrom, wall.ClimberX(WALKER.cx)) << c.pName << ": it climbs where it stood";
    }
}

// Up a wall at its step, to where the wall ends: onto the top beyond the
// side, or hanging under the work area's top.
TEST(ClimbStep, UpToTheEnd)
{
    const GROUNDTABLE g = Ground(SINGLE, {{500, 400, 700, 738}});
    const struct
    {
        const char* pName;
        LONG xFrom;
        LONG nDir;
        std::vector<CLIMBEND> ends; // each step of 100 px
        POINT ptEnd;
    } cases[] = {
        {"OntoAWindowFromItsLeft",
         460,
         1,
         {CLIMB_GOING, CLIMB_GOING, CLIMB_GOING, CLIMB_STEPS_ONTO},
         {500, 370}},
        {"OntoAWindowFromItsRight",
         700,
         -1,
         {CLIMB_GOING, CLIMB_GOING, CLIMB_GOING, CLIMB_STEPS_ONTO},
         {660, 370}},
        {"UnderTheAreaTop",
         984,
         1,
         {CLIMB_GOING, CLIMB_GOING, CLIMB_GOING, CLIMB_GOING, CLIMB_GOING, CLIMB_GOING, CLIMB_GOING,
          CLIMB_HANGS},
         {984, 0}},
    };
    for (const auto& c : cases)
    {
        CLIMBWALL wall;
        POINT pt = {c.xFrom, 738 - WALKER.cy};
        ASSERT_TRUE(FindWall(g, pt, POINT{pt.x + c.nDir, pt.y}, WALKER, wall)) << c.pName;
        for (size_t i = 0; i < c.ends.size(); ++i)
        {
            const LONG yBefore = pt.y;
            EXPECT_EQ(c.ends[i], wall.Up(WALKER, 100, pt)) << c.pName << " " << i;
            if (c.ends[i] == CLIMB_GOING)
            {
                EXPECT_EQ((POINT{c.xFrom, yBefore - 100}), pt) << c.pName << " " << i;
            }
        }
        EXPECT_EQ(c.ptEnd, pt) << c.pName;
    }
}

// Along the top at its step, either way, until the far side stops it.
TEST(ClimbStep, HangsAlongTheTopToTheSide)
{
    const GROUNDTABLE g = Ground(SINGLE, {});
    CLIMBWALL wall;
    ASSERT_TRUE(FindWall(g, POINT{984, 708}, POINT{985, 708}, WALKER, wall));
    const struct
    {
        LONG nDir;
        LONG xFrom;
        LONG nAlong;
        bool bGoesOn;
        LONG xTo;
    } cases[] = {
        {-1, 984, 50, true, 934}, {-1, 30, 30, true, 0},    {-1, 30, 31, false, 0},
        {1, 900, 84, true, 984},  {1, 900, 85, false, 984},
    };
    for (const auto& c : cases)
    {
        POINT pt = {c.xFrom, 5};
        EXPECT_EQ(c.bGoesOn, wall.Along(c.nDir, WALKER, c.nAlong, pt)) << c.xFrom << " " << c.nDir;
        EXPECT_EQ((POINT{c.xTo, 0}), pt) << c.xFrom << " " << c.nDir;
    }
}

// A climber lets go when its wall moves or closes; a hanger only when the
// work area's top does.
TEST(ClimbStep, AWallThatMovesOrCloses)
{
    const RECT rcWindow = {500, 400, 700, 738};
    CLIMBWALL onWindow, onSide;
    {
        const GROUNDTABLE g = Ground(SINGLE, {rcWindow});
        ASSERT_TRUE(FindWall(g, POINT{460, 708}, POINT{461, 708}, WALKER, onWindow));
        ASSERT_TRUE(FindWall(g, POINT{984, 708}, POINT{985, 708}, WALKER, onSide));
    }
    const DESKLAYOUT OTHER_BAR = {
        "task bar on the left", {{0, 0, 1024, 768}}, {{60, 0, 1024, 768}}};
    const struct
    {
        const char* pName;
        const DESKLAYOUT* pLayout;
        std::vector<RECT> windows;
        bool bWindow, bWindowHanging, bSide;
    } cases[] = {
        {"Unchanged", &SINGLE, {rcWindow}, true, true, true},
        {"AnotherWindowCame", &SINGLE, {rcWindow, {0, 0, 10, 10}}, true, true, true},
        {"Moved", &SINGLE, {{520, 400, 720, 738}}, false, true, true},
        {"Resized", &SINGLE, {{500, 450, 700, 738}}, false, true, true},
        {"Closed", &SINGLE, {}, false, true, true},
        {"TheWorkAreaChanged", &OTHER_BAR, {rcWindow}, false, false, false},
    };
    for (const auto& c : cases)
    {
        const GROUNDTABLE g = Ground(*c.pLayout, c.windows);
        EXPECT_EQ(c.bWindow, WallStands(g, onWindow, false)) << c.pName;
        EXPECT_EQ(c.bWindowHanging, WallStands(g, onWindow, true)) << c.pName;
        EXPECT_EQ(c.bSide, WallStands(g, onSide, false)) << c.pName;
        EXPECT_EQ(c.bSide, WallStands(g, onSide, true)) << c.pName;
    }
}

} // namespace
