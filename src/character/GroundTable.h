// The ground a character with a floor stands on, as plain segments: the
// bottom edge of every monitor's work area (the task bar's top, never behind
// it) and the visible parts of the top edges of the desktop's windows. The
// window fills it from the window list at most every 100 ms, into fixed
// arrays, so a movement step asks the system nothing and allocates nothing.
#pragma once

#include "MonitorTable.h"

#include <windows.h>

// More windows than a desk shows at once; those past it are left out, the
// lowest in the z-order first.
const DWORD GROUND_WINDOWS = 256;
const DWORD GROUND_SEGMENTS = 768;
// The window of a work area's bottom edge.
const DWORD GROUND_WORK_AREA = 0xFFFFFFFF;

struct GROUNDSEGMENT
{
    LONG y;
    LONG nLeft; // the segment is [nLeft, nRight)
    LONG nRight;
    DWORD dwWindow; // index into the windows, or GROUND_WORK_AREA
};

struct GROUNDTABLE
{
    GROUNDTABLE();

    // The windows, in z-order from the top; false when the table is full.
    void ClearWindows();
    bool AddWindow(HWND hWnd, const RECT& rc);
    // The segments from the windows added and the monitors' work areas. A
    // window's edge counts where no window above it covers it, inside a work
    // area, and not where a character nHeadroom high standing on it would
    // reach above that work area's top.
    void Build(const MONITORTABLE& monitors, LONG nHeadroom);

    // The segment under a point (the middle of the character's feet),
    // -1 when there is none.
    LONG SegmentAt(POINT pt) const;
    // The highest ground under x from below yFrom down to yTo: the smallest
    // segment y with yFrom < y <= yTo. False when none lies there.
    bool Landing(LONG x, LONG yFrom, LONG yTo, LONG& yLand) const;
    // The work area's bottom nearest to x: where a character that has no
    // ground below it at all comes down. False without monitors.
    bool NearestFloor(LONG x, LONG& xLand, LONG& yLand) const;
    // The window hOn was at rcOn; when it is still in the table somewhere
    // else, pt moves with it and rcOn becomes its place. True when pt moved.
    bool Ride(HWND hOn, RECT& rcOn, POINT& pt) const;
    // The window of a segment and its rectangle; null for a work area.
    HWND WindowOf(LONG nSegment, RECT& rc) const;

    HWND hWindows[GROUND_WINDOWS];
    RECT rcWindows[GROUND_WINDOWS];
    DWORD dwWindows;
    GROUNDSEGMENT segments[GROUND_SEGMENTS];
    DWORD dwSegments;
    // The work areas' bottoms, for NearestFloor.
    RECT rcWork[MONITOR_SLOTS];
    DWORD dwWork;
};
