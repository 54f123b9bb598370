// Reading a picture entry into a PICCONFIG. Fields are found by walking from
// comma to comma; a value reader leaves the scanner where the value starts,
// so the search for the next comma runs over the value as it stands.
#include "PicConfig.h"

#include "skin/TextScanner.h"

#include <math.h>

namespace
{

const char COMMA = ',';
const DWORD COLOR_MASK = 0x00FFFFFF;
// Step directions use this shortened pi, not a more precise one: the steps
// skins are made for come from it.
const double PI_SHORT = 3.1415926535;
const SHORT ANGLE_LIMIT = 360;

// Moves past the comma that ends the current field; false when there is no
// comma or nothing follows it.
bool NextField(CTextScanner& s)
{
    const CTextScanner comma = s.FindChar(COMMA);
    if (!comma.HasMore())
        return false;
    s = comma;
    s.Step();
    return s.HasMore();
}

// Blanks, tabs and line ends before a field are allowed; false at the end.
bool StartField(CTextScanner& s)
{
    s.SkipSpace();
    return s.HasMore();
}

bool ReadRequiredUInt(CTextScanner& s, DWORD& dwOut)
{
    UINT u;
    if (!StartField(s) || !ReadUIntValue(COMMA, s, &u))
        return false;
    dwOut = u;
    return NextField(s);
}

bool ReadRequiredLong(CTextScanner& s, LONG& nOut)
{
    return StartField(s) && ReadLongValue(COMMA, s, &nOut) && NextField(s);
}

bool ReadOptionalLong(CTextScanner& s, LONG& nOut)
{
    if (!StartField(s))
        return false;
    if (!ReadLongValue(COMMA, s, &nOut))
        nOut = -1;
    return NextField(s);
}

} // namespace

PICCONFIG::PICCONFIG()
    : crColor(0), nX(0), nY(0), dwWidth(0), dwHeight(0), dwFrameDelay(0), dwMoveInterval(0),
      dwMoveMode(0), dwRepeat(0), nNext(0), dwStepLen(0), dStepX(0), dStepY(0), bShown(0)
{
}

bool ParsePicConfig(const CTextScanner& scanner, PICCONFIG& c)
{
    CTextScanner s(scanner);

    if (!StartField(s) || !s.ReadUntil(c.strName, COMMA, 0))
        return false;
    s.Skip(c.strName.GetLength());
    if (!NextField(s))
        return false;

    // An empty second name is allowed.
    if (!StartField(s))
        return false;
    if (s.ReadUntil(c.strMaskName, COMMA, 0))
        s.Skip(c.strMaskName.GetLength());
    if (!NextField(s))
        return false;

    if (!StartField(s))
        return false;
    ULONG ulColor;
    c.crColor = ReadULongValue(COMMA, s, &ulColor) ? (ulColor & COLOR_MASK) : 0xFFFFFFFF;
    if (!NextField(s))
        return false;

    if (!ReadOptionalLong(s, c.nX) || !ReadOptionalLong(s, c.nY) ||
        !ReadRequiredLong(s, c.dwWidth) || !ReadRequiredLong(s, c.dwHeight) ||
        !ReadRequiredUInt(s, c.dwFrameDelay) || !ReadRequiredUInt(s, c.dwRepeat))
        return false;

    if (!StartField(s))
        return false;
    UINT uNext;
    c.nNext = ReadUIntValue(COMMA, s, &uNext) ? static_cast<LONG>(uNext) : -1;
    if (!NextField(s))
        return false;

    if (!ReadRequiredUInt(s, c.dwMoveInterval) || !ReadRequiredUInt(s, c.dwStepLen) ||
        !ReadRequiredUInt(s, c.dwMoveMode))
        return false;
    if (c.dwMoveMode > 1)
        c.dwMoveMode = 0;

    // The angle is the last field: read up to a comma or the end of the entry.
    SHORT nAngle;
    if (!StartField(s) || !ReadShortValue(COMMA, s, &nAngle))
        return false;
    if (nAngle > -ANGLE_LIMIT && nAngle < ANGLE_LIMIT)
    {
        const double r = nAngle * PI_SHORT / 180;
        const double dStepLen = static_cast<double>(c.dwStepLen);
        c.dStepX = cos(r) * dStepLen;
        c.dStepY = sin(r) * dStepLen;
    }
    return true;
}
