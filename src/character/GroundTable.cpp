#include "GroundTable.h"

namespace
{

// Pieces one edge can fall into between the windows above it; an edge cut
// into more keeps the first ones.
const DWORD MAX_PIECES = 64;

struct PIECES
{
    LONG nLeft[MAX_PIECES];
    LONG nRight[MAX_PIECES];
    DWORD n;

    // Takes [l, r) out of every piece.
    void Cut(LONG l, LONG r)
    {
        DWORD nOut = 0;
        LONG aLeft[MAX_PIECES], aRight[MAX_PIECES];
        for (DWORD i = 0; i < n; ++i)
        {
            const LONG a = nLeft[i], b = nRight[i];
            if (r <= a || l >= b)
            {
                aLeft[nOut] = a;
                aRight[nOut++] = b;
                continue;
            }
            if (a < l)
            {
                aLeft[nOut] = a;
                aRight[nOut++] = l;
            }
            if (r < b && nOut < MAX_PIECES)
            {
                aLeft[nOut] = r;
                aRight[nOut++] = b;
            }
        }
        for (DWORD i = 0; i < nOut; ++i)
        {
            nLeft[i] = aLeft[i];
            nRight[i] = aRight[i];
        }
        n = nOut;
    }
};

bool IsEmpty(const RECT& rc)
{
    return rc.right <= rc.left || rc.bottom <= rc.top;
}

} // namespace

GROUNDTABLE::GROUNDTABLE() : dwWindows(0), dwSegments(0), dwWork(0) {}

void GROUNDTABLE::ClearWindows()
{
    dwWindows = 0;
}

bool GROUNDTABLE::AddWindow(HWND hWnd, const RECT& rc)
{
    if (dwWindows == GROUND_WINDOWS)
        return false;
    hWindows[dwWindows] = hWnd;
    rcWindows[dwWindows++] = rc;
    return true;
}

void GROUNDTABLE::Build(const MONITORTABLE& monitors, LONG nHeadroom)
{
    dwSegments = 0;
    dwWork = 0;
    for (DWORD m = 0; m < monitors.dwCount; ++m)
    {
        const RECT& rc = monitors.rcWork[m];
        rcWork[dwWork++] = rc;
        segments[dwSegments++] = GROUNDSEGMENT{rc.bottom, rc.left, rc.right, GROUND_WORK_AREA};
    }
    PIECES pieces;
    for (DWORD i = 0; i < dwWindows; ++i)
    {
        const RECT& rc = rcWindows[i];
        const LONG y = rc.top;
        if (IsEmpty(rc))
            continue;
        for (DWORD m = 0; m < dwWork; ++m)
        {
            const RECT& rcIn = rcWork[m];
            if (y < rcIn.top + nHeadroom || y >= rcIn.bottom)
                continue;
            pieces.nLeft[0] = rc.left > rcIn.left ? rc.left : rcIn.left;
            pieces.nRight[0] = rc.right < rcIn.right ? rc.right : rcIn.right;
            pieces.n = pieces.nLeft[0] < pieces.nRight[0] ? 1 : 0;
            // A window above covers the edge where its rows include the edge's.
            for (DWORD j = 0; j < i && pieces.n; ++j)
            {
                const RECT& rcAbove = rcWindows[j];
                if (!IsEmpty(rcAbove) && rcAbove.top <= y && y < rcAbove.bottom)
                    pieces.Cut(rcAbove.left, rcAbove.right);
            }
            for (DWORD k = 0; k < pieces.n && dwSegments < GROUND_SEGMENTS; ++k)
                segments[dwSegments++] = GROUNDSEGMENT{y, pieces.nLeft[k], pieces.nRight[k], i};
        }
    }
}

LONG GROUNDTABLE::SegmentAt(POINT pt) const
{
    for (DWORD i = 0; i < dwSegments; ++i)
    {
        const GROUNDSEGMENT& s = segments[i];
        if (s.y == pt.y && s.nLeft <= pt.x && pt.x < s.nRight)
            return static_cast<LONG>(i);
    }
    return -1;
}

bool GROUNDTABLE::Landing(LONG x, LONG yFrom, LONG yTo, LONG& yLand) const
{
    bool bFound = false;
    for (DWORD i = 0; i < dwSegments; ++i)
    {
        const GROUNDSEGMENT& s = segments[i];
        if (s.y > yFrom && s.y <= yTo && s.nLeft <= x && x < s.nRight && (!bFound || s.y < yLand))
        {
            yLand = s.y;
            bFound = true;
        }
    }
    return bFound;
}

bool GROUNDTABLE::NearestFloor(LONG x, LONG& xLand, LONG& yLand) const
{
    LONGLONG nBest = -1;
    for (DWORD m = 0; m < dwWork; ++m)
    {
        const RECT& rc = rcWork[m];
        const LONG xIn = x < rc.left ? rc.left : x >= rc.right ? rc.right - 1 : x;
        const LONGLONG d = xIn > x ? LONGLONG(xIn) - x : LONGLONG(x) - xIn;
        if (nBest < 0 || d < nBest)
        {
            nBest = d;
            xLand = xIn;
            yLand = rc.bottom;
        }
    }
    return nBest >= 0;
}

bool GROUNDTABLE::Ride(HWND hOn, RECT& rcOn, POINT& pt) const
{
    if (!hOn)
        return false;
    for (DWORD i = 0; i < dwWindows; ++i)
    {
        if (hWindows[i] != hOn)
            continue;
        const LONG dx = rcWindows[i].left - rcOn.left, dy = rcWindows[i].top - rcOn.top;
        rcOn = rcWindows[i];
        pt.x += dx;
        pt.y += dy;
        return dx != 0 || dy != 0;
    }
    return false;
}

HWND GROUNDTABLE::WindowOf(LONG nSegment, RECT& rc) const
{
    if (nSegment < 0 || static_cast<DWORD>(nSegment) >= dwSegments)
        return nullptr;
    const DWORD w = segments[nSegment].dwWindow;
    if (w == GROUND_WORK_AREA)
        return nullptr;
    rc = rcWindows[w];
    return hWindows[w];
}
