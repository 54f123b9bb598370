#include "DesktopConfig.h"

#include "ExtraKeys.h"
#include "PicSlot.h"
#include "skin/PicConfig.h"
#include "skin/TextScanner.h"
#include "util/StrBuf.h"

#include <string.h>

namespace
{

// Digits with an optional fraction ("2000", "9.81"), above 0; the whole
// text of n bytes must be the number.
bool ReadPositive(const char* p, DWORD n, double& dOut)
{
    double d = 0.0, dScale = 0.0;
    DWORD nDigits = 0;
    for (DWORD i = 0; i < n; ++i)
    {
        if (p[i] == '.' && dScale == 0.0)
            dScale = 1.0;
        else if (p[i] >= '0' && p[i] <= '9' && nDigits < 12)
        {
            d = d * 10.0 + (p[i] - '0');
            dScale *= 10.0;
            ++nDigits;
        }
        else
            return false;
    }
    if (dScale > 1.0)
        d /= dScale;
    if (nDigits == 0 || d <= 0.0)
        return false;
    dOut = d;
    return true;
}

double Clamped(double d, double dMin, double dMax)
{
    return d < dMin ? dMin : d > dMax ? dMax : d;
}

DESKFAULT ReadFloor(const CStrBuf& value, const DESKPICTURES&, DESKTOPCONFIG& c)
{
    UINT u = 0;
    if (!value.ToUInt(&u, true) || u > 1)
        return DESK_FAULT_VALUE;
    c.bFloor = static_cast<BYTE>(u);
    return DESK_FAULT_NONE;
}

DESKFAULT ReadFall(const CStrBuf& value, const DESKPICTURES& pics, DESKTOPCONFIG& c)
{
    const LONG n = FindListPicture(value.GetStr(), value.GetLength(), pics.pList, pics.dwListLen);
    if (n < 0)
        return DESK_FAULT_PICTURE;
    c.nFallPic = n;
    return DESK_FAULT_NONE;
}

DESKFAULT ReadGravity(const CStrBuf& value, const DESKPICTURES&, DESKTOPCONFIG& c)
{
    double dA = 0.0, dV = 0.0;
    const char* p = value.GetStr();
    const char* pComma = static_cast<const char*>(memchr(p, ',', value.GetLength()));
    if (!pComma || !ReadPositive(p, static_cast<DWORD>(pComma - p), dA) ||
        !ReadPositive(pComma + 1, static_cast<DWORD>(p + value.GetLength() - pComma - 1), dV))
        return DESK_FAULT_VALUE;
    c.dGravity = Clamped(dA, MIN_GRAVITY, MAX_GRAVITY);
    c.dTopFallSpeed = Clamped(dV, MIN_TOP_FALL_SPEED, MAX_TOP_FALL_SPEED);
    c.bGravityClamped = c.dGravity != dA || c.dTopFallSpeed != dV;
    return DESK_FAULT_NONE;
}

DESKFAULT ReadChase(const CStrBuf& value, const DESKPICTURES& pics, DESKTOPCONFIG& c)
{
    const char* p = value.GetStr();
    const char* pComma = static_cast<const char*>(memchr(p, ',', value.GetLength()));
    const DWORD nName = pComma ? static_cast<DWORD>(pComma - p) : 0;
    const DWORD nRadius = pComma ? value.GetLength() - nName - 1 : 0;
    LONG nRadiusValue = 0;
    if (nName == 0 || nRadius == 0 || nRadius > 6 || !IsNumber(pComma + 1, nRadius, false))
        return DESK_FAULT_VALUE;
    for (DWORD i = 0; i < nRadius; ++i)
        nRadiusValue = nRadiusValue * 10 + (pComma[1 + i] - '0');
    if (nRadiusValue <= 0)
        return DESK_FAULT_VALUE;
    const LONG n = FindListPicture(p, nName, pics.pList, pics.dwListLen);
    if (n < 0)
        return DESK_FAULT_PICTURE;
    c.nChasePic = n;
    c.nChaseRadius = nRadiusValue;
    return DESK_FAULT_NONE;
}

} // namespace

const DESKKEYROW DESK_KEYS[DESK_KEY_COUNT] = {
    {FLOOR_KEY, "\"1\" or \"0\"", ReadFloor, nullptr, 0},
    {PICFALL_KEY, "the list picture shown while the character falls", ReadFall,
     "the character would fall with no picture of its own", 1},
    {GRAVITY_KEY,
     "the acceleration in pixels per second squared and the top speed in pixels per second, as "
     "in \"2000,1500\"",
     ReadGravity, nullptr, 0},
    {CHASE_KEY, "a list picture's name and the radius in pixels, as in \"walk,150\"", ReadChase,
     "the character would chase with no picture of its own", 0},
};

DESKTOPCONFIG::DESKTOPCONFIG()
    : bFloor(0), nFallPic(-1), dGravity(DEFAULT_GRAVITY), dTopFallSpeed(DEFAULT_TOP_FALL_SPEED),
      bGravityClamped(0), nChasePic(-1), nChaseRadius(0), faults(), dwFaultAt()
{
}

bool ParseDesktopConfig(const CStrBuf& text, const PICSLOT* pList, DWORD dwListLen,
                        DESKTOPCONFIG& out)
{
    out = DESKTOPCONFIG();
    if (!text.HasData())
        return true;
    const DESKPICTURES pics = {pList, dwListLen};
    CStrBuf value;
    bool bTaken = true;
    for (DWORD k = 0; k < DESK_KEY_COUNT; ++k)
    {
        const KEYVALUE key = ReadQuotedKey(text, DESK_KEYS[k].pKey, value);
        if (key.result == KEYVALUE_ABSENT)
            continue;
        out.faults[k] =
            key.result == KEYVALUE_READ ? DESK_KEYS[k].pRead(value, pics, out) : DESK_FAULT_VALUE;
        if (out.faults[k] == DESK_FAULT_NONE)
            continue;
        out.dwFaultAt[k] = key.at.GetCursor();
        bTaken = false;
    }
    return bTaken;
}
