#include "MoveStep.h"

#include "skin/PicConfig.h"

namespace
{

// More than any screen: a larger step only goes round the screen more often.
const double MAX_STEP_PIXELS = 1000000000.0;

// Whole pixels out of a carried amount, truncated toward zero, at most
// MAX_STEP_PIXELS so the count always fits.
LONG TakeWholePixels(double& dAcc, LONG& nDir, LONG nPositiveDir)
{
    if (dAcc >= 1.0)
    {
        const LONG n = static_cast<LONG>(dAcc < MAX_STEP_PIXELS ? dAcc : MAX_STEP_PIXELS);
        dAcc -= n;
        nDir = nPositiveDir;
        return n;
    }
    if (dAcc <= -1.0)
    {
        const LONG n = static_cast<LONG>(-dAcc < MAX_STEP_PIXELS ? -dAcc : MAX_STEP_PIXELS);
        dAcc += n;
        nDir = -nPositiveDir;
        return n;
    }
    nDir = 0;
    return 0;
}

// One-pixel moves left on an axis, less the whole trips around the screen:
// once the window is on its way round (between -nSize and nScreen) and moves
// the way it wraps, every nScreen + nSize + 1 moves bring it back where it
// was, so they can be left out without changing where the step ends.
LONG LessWholeTrips(LONG n, LONG nPos, LONG nDir, LONG nWrapDir, LONG nSize, LONG nScreen)
{
    const LONG nTrip = nScreen + nSize + 1;
    if (n <= nTrip || nTrip <= 0 || nDir != nWrapDir || nPos < -nSize || nPos > nScreen)
        return n;
    return n % nTrip;
}

} // namespace

MOVESTEP::MOVESTEP(const PICCONFIG& config, LONG nScreenWidth, LONG nScreenHeight)
    : dStepX(config.dStepX), dStepY(config.dStepY), nWidth(config.dwWidth),
      nHeight(config.dwHeight), nScreenW(nScreenWidth), nScreenH(nScreenHeight),
      bJump(config.dwMoveMode == 1), nx(0), ny(0), nDirX(0), nDirY(0), bDone(false)
{
}

bool MOVESTEP::Begin(double& dAccX, double& dAccY)
{
    if (dStepX == 0.0 && dStepY == 0.0)
        return false;
    dAccX += dStepX;
    dAccY += dStepY;
    nx = TakeWholePixels(dAccX, nDirX, 1);
    // Screen y grows downward; a positive step goes up.
    ny = TakeWholePixels(dAccY, nDirY, -1);
    return true;
}

bool MOVESTEP::Next(POINT& pt)
{
    if (bDone || (nx == 0 && ny == 0))
        return false;
    if (bJump)
    {
        pt.x += nDirX * nx;
        pt.y += nDirY * ny;
        nx = 0;
        ny = 0;
        bDone = true;
        Wrap(pt);
        return true;
    }
    // A step longer than the way round the screen cannot be watched pixel by
    // pixel: the window goes at once to where its pixels end.
    const bool bAtOnce = nx > nScreenW + nWidth + 1 || ny > nScreenH + nHeight + 1;
    do
    {
        // The axes wrap apart from each other, so each can drop its trips.
        nx = LessWholeTrips(nx, pt.x, nDirX, dStepX > 0 ? 1 : -1, nWidth, nScreenW);
        ny = LessWholeTrips(ny, pt.y, nDirY, dStepY > 0 ? -1 : 1, nHeight, nScreenH);
        if (nx > 0)
        {
            pt.x += nDirX;
            --nx;
        }
        if (ny > 0)
        {
            pt.y += nDirY;
            --ny;
        }
        Wrap(pt);
    } while (bAtOnce && (nx > 0 || ny > 0));
    return true;
}

void MOVESTEP::Wrap(POINT& pt) const
{
    if (pt.x + nWidth < 0 && dStepX < 0)
        pt.x = nScreenW;
    if (pt.y + nHeight < 0 && dStepY > 0)
        pt.y = nScreenH;
    if (pt.x > nScreenW && dStepX > 0)
        pt.x = -nWidth;
    if (pt.y > nScreenH && dStepY < 0)
        pt.y = -nHeight;
}

LONG NextListPicture(LONG nCur, LONG nNext, DWORD dwPicCount)
{
    if (nNext == -1 || static_cast<DWORD>(nNext) >= dwPicCount)
    {
        const LONG n = nCur + 1;
        return static_cast<DWORD>(n) >= dwPicCount ? 0 : n;
    }
    return nNext;
}
