// The arithmetic of one movement step: the fractional distance carried
// between steps, whole pixels per axis, one-pixel or one-jump moves, and the
// wrap-around at the screen edges. Positive y steps move up the screen.
#pragma once

#include <windows.h>

struct PICCONFIG;

struct MOVESTEP
{
    MOVESTEP(const PICCONFIG& config, LONG nScreenW, LONG nScreenH);

    // Adds the picture's step to the carried amounts and takes their whole
    // pixels out; false when the picture has no step at all.
    bool Begin(double& dAccX, double& dAccY);
    // Makes the next move of this step on pt; false when nothing is left.
    bool Next(POINT& pt);
    // Round the screen at its edges, the way the step goes.
    void Wrap(POINT& pt) const;

    double dStepX;
    double dStepY;
    LONG nWidth;
    LONG nHeight;
    LONG nScreenW;
    LONG nScreenH;
    bool bJump;
    LONG nx;
    LONG ny;
    LONG nDirX;
    LONG nDirY;
    bool bDone;
};

// The list picture after nCur: nNext when it names one, else the following
// one, wrapping to 0.
LONG NextListPicture(LONG nCur, LONG nNext, DWORD dwPicCount);
