#include "MoveStep.h"

#include "skin/PicConfig.h"

namespace
{

// Whole pixels out of a carried amount, truncated toward zero.
LONG TakeWholePixels(double& dAcc, LONG& nDir, LONG nPositiveDir)
{
    if (dAcc >= 1.0)
    {
        const LONG n = static_cast<LONG>(dAcc);
        dAcc -= n;
        nDir = nPositiveDir;
        return n;
    }
    if (dAcc <= -1.0)
    {
        const LONG n = static_cast<LONG>(-dAcc);
        dAcc += n;
        nDir = -nPositiveDir;
        return n;
    }
    nDir = 0;
    return 0;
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
    }
    else
    {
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
    }
    if (pt.x + nWidth < 0 && dStepX < 0)
        pt.x = nScreenW;
    if (pt.y + nHeight < 0 && dStepY > 0)
        pt.y = nScreenH;
    if (pt.x > nScreenW && dStepX > 0)
        pt.x = -nWidth;
    if (pt.y > nScreenH && dStepY < 0)
        pt.y = -nHeight;
    return true;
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
