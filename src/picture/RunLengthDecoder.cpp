// Run-length decoding of picture rows through a small scratch area.
#include "RunLengthDecoder.h"

#include "StoredRow.h"

#include "util/Fatal.h"
#include "util/StrBuf.h"

#include <string.h>

namespace
{

const DWORD PIECE_UNITS = 255;
const DWORD SCRATCH_SIZE = 1024; // 255 units of at most 4 bytes
const DWORD RESERVE_FACTOR = 10;
const BYTE EXTENDED_COUNT = 0;
const BYTE COUNT_ADD_255 = 0xFF;
// CStrBuf grows to twice the size it needs, in 32 bits: beyond this the
// doubling would wrap.
const DWORD MAX_OUTPUT = 0x7FFFFFFF;

const BYTE ZERO_FILLER[4] = {0, 0, 0, 0};

// The output and where it stands in the current row.
struct RUNOUTPUT
{
    CStrBuf* pOut;
    RUNLAYOUT layout;
    DWORD dwRowPos;
    DWORD dwMaxOut;
};

// Reads one count at *pPos; false when the stream ends inside it.
bool ReadCount(const BYTE* pStream, DWORD dwLen, DWORD* pPos, ULONGLONG* pCount)
{
    DWORD i = *pPos;
    const BYTE c = pStream[i++];
    if (c != EXTENDED_COUNT)
    {
        *pCount = c;
        *pPos = i;
        return true;
    }
    ULONGLONG k = 0;
    while (i < dwLen && pStream[i] == COUNT_ADD_255)
    {
        ++k;
        ++i;
    }
    if (dwLen - i < 2)
        return false;
    const BYTE b1 = pStream[i];
    const BYTE b2 = pStream[i + 1];
    // k is below 2^32, so the count stays below 2^48.
    *pCount = (255 * k + b1) * 255 + b2;
    *pPos = i + 2;
    return true;
}

bool Append(RUNOUTPUT& o, const BYTE* p, DWORD n)
{
    if (n > o.dwMaxOut - o.pOut->GetLength())
        return false;
    o.pOut->AppendBytes(p, n);
    return true;
}

// Writes n bytes of run data, splitting them where a row's pixel bytes end to
// put the filler in. Rows and pieces both hold whole units, so the split
// never falls inside a unit.
bool WritePiece(RUNOUTPUT& o, const BYTE* p, DWORD n)
{
    const RUNLAYOUT& l = o.layout;
    if (l.dwFiller == 0)
        return Append(o, p, n);
    while (n != 0)
    {
        DWORD dwPart = l.dwRowBytes - o.dwRowPos;
        if (dwPart > n)
            dwPart = n;
        if (!Append(o, p, dwPart))
            return false;
        p += dwPart;
        n -= dwPart;
        o.dwRowPos += dwPart;
        if (o.dwRowPos == l.dwRowBytes)
        {
            if (!Append(o, ZERO_FILLER, l.dwFiller))
                return false;
            o.dwRowPos = 0;
        }
    }
    return true;
}

// Most runs are a few units long, so the scratch is filled byte by byte
// rather than through a call per unit.
void FillUnits(BYTE* pTo, const BYTE* pUnit, DWORD dwUnit, DWORD dwUnits)
{
    if (dwUnit == 1)
    {
        memset(pTo, pUnit[0], dwUnits);
        return;
    }
    for (DWORD i = 0; i < dwUnits; ++i)
    {
        for (DWORD b = 0; b < dwUnit; ++b)
            *pTo++ = pUnit[b];
    }
}

bool ExpandRun(RUNOUTPUT& o, BYTE* pScratch, const BYTE* pUnit, ULONGLONG ullCount)
{
    const DWORD dwUnit = o.layout.dwUnit;
    // Fillers only add to the run's bytes: a run that alone passes the limit
    // fails before any of it is written.
    if (ullCount * dwUnit > o.dwMaxOut - o.pOut->GetLength())
        return false;
    const DWORD dwFill = ullCount < PIECE_UNITS ? static_cast<DWORD>(ullCount) : PIECE_UNITS;
    FillUnits(pScratch, pUnit, dwUnit, dwFill);
    while (ullCount != 0)
    {
        const DWORD dwPiece = ullCount < PIECE_UNITS ? static_cast<DWORD>(ullCount) : PIECE_UNITS;
        if (!WritePiece(o, pScratch, dwPiece * dwUnit))
            return false;
        ullCount -= dwPiece;
    }
    return true;
}

} // namespace

DWORD GetRunUnitSize(WORD wBitCount)
{
    switch (wBitCount)
    {
    case 1:
    case 4:
    case 8:
        return 1;
    case 16:
        return 2;
    case 24:
        return 3;
    case 32:
        return 4;
    }
    return 0;
}

bool GetRunLayout(LONG nWidth, WORD wBitCount, RUNLAYOUT* pLayout)
{
    const DWORD dwUnit = GetRunUnitSize(wBitCount);
    if (dwUnit == 0)
        return false;
    pLayout->dwUnit = dwUnit;
    pLayout->dwRowBytes = 0;
    pLayout->dwFiller = 0;
    if (wBitCount < 8)
        return true;
    if (nWidth < 0)
        return false;
    const ULONGLONG ullStored = StoredRowSize(static_cast<ULONGLONG>(nWidth), wBitCount);
    if (ullStored > MAXDWORD)
        return false;
    pLayout->dwRowBytes = dwUnit * static_cast<DWORD>(nWidth);
    pLayout->dwFiller = static_cast<DWORD>(ullStored) - pLayout->dwRowBytes;
    return true;
}

RUNLENGTHRESULT DecodeRunLength(const BYTE* pStream, DWORD dwLen, LONG nWidth, WORD wBitCount,
                                DWORD dwMaxOut, CStrBuf& out)
{
    out.Release();
    if (dwLen == 0)
        return RUNLENGTH_DECODED;
    FatalGuard(GetRunUnitSize(wBitCount) != 0);

    RUNOUTPUT o = {&out, {0, 0, 0}, 0, dwMaxOut < MAX_OUTPUT ? dwMaxOut : MAX_OUTPUT};
    if (!GetRunLayout(nWidth, wBitCount, &o.layout))
        return RUNLENGTH_BAD_WIDTH;

    // Room for the terminator too; more than the output may ever hold would
    // only sit unused.
    ULONGLONG ullReserve = ULONGLONG(dwLen) * RESERVE_FACTOR;
    if (ullReserve > ULONGLONG(o.dwMaxOut) + 1)
        ullReserve = ULONGLONG(o.dwMaxOut) + 1;
    out.AllocBuffer(static_cast<DWORD>(ullReserve));

    BYTE abScratch[SCRATCH_SIZE];
    DWORD dwPos = 0;
    while (dwPos < dwLen)
    {
        ULONGLONG ullCount;
        if (!ReadCount(pStream, dwLen, &dwPos, &ullCount) || dwLen - dwPos < o.layout.dwUnit)
            break;
        const BYTE* pUnit = pStream + dwPos;
        dwPos += o.layout.dwUnit;
        if (!ExpandRun(o, abScratch, pUnit, ullCount))
            return RUNLENGTH_TOO_LONG;
    }
    return RUNLENGTH_DECODED;
}
