#include "FullScreenConfig.h"

#include "skin/TextScanner.h"
#include "util/StrBuf.h"

#include <string.h>

namespace
{

bool Is(const CStrBuf& value, const char* pWord)
{
    return value.GetLength() == strlen(pWord) && _strnicmp(value.GetStr(), pWord, strlen(pWord)) == 0;
}

} // namespace

bool ParseFullScreenConfig(const CStrBuf& text, FULLSCREENCONFIG& out)
{
    out = FULLSCREENCONFIG();
    CStrBuf value;
    const KEYVALUE key = ReadQuotedKey(text, FULLSCREEN_KEY, value);
    if (key.result == KEYVALUE_ABSENT)
        return true;
    if (key.result == KEYVALUE_READ && (Is(value, "stay") || Is(value, "aside")))
    {
        out.bStay = Is(value, "stay") ? 1 : 0;
        return true;
    }
    out.fault = DESK_FAULT_VALUE;
    out.dwFaultAt = key.at.GetCursor();
    return false;
}
