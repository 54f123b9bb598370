#include "ScaleConfig.h"

#include "skin/TextScanner.h"
#include "util/StrBuf.h"

bool ParseScaleConfig(const CStrBuf& text, SCALECONFIG& out)
{
    out = SCALECONFIG();
    CStrBuf value;
    const KEYVALUE key = ReadQuotedKey(text, SCALE_KEY, value);
    if (key.result == KEYVALUE_ABSENT)
        return true;
    if (key.result == KEYVALUE_READ && value.GetLength() == 1)
    {
        const LONG n = value.GetStr()[0] - '0';
        if (n >= MIN_AUTHOR_SCALE && n <= MAX_AUTHOR_SCALE)
        {
            out.nScale = n;
            return true;
        }
    }
    out.fault = DESK_FAULT_VALUE;
    out.dwFaultAt = key.at.GetCursor();
    return false;
}
