// Run-length decoding of picture rows straight into the picture's buffer.
//
// A real strip is tens of thousands of short runs, so what counts is the cost
// of one run: its unit is spread once into a 16-byte pattern, and the run is
// written with whole stores of that pattern - one 16-byte store where the
// processor has the vector shuffle, else 4-byte stores - which may run up to
// 15 bytes past the run's end. Those bytes are written over by the next run
// or the filler, or lie past the rows, where the caller clears them. Only
// within the last bytes of the room, where a store would pass its end, are
// runs written unit by unit.
#include "RunLengthDecoder.h"

#include "StoredRow.h"

#include "report/Fatal.h"
#include "util/StrBuf.h"

#include <string.h>

#if defined(__GNUC__) && !defined(__clang__) && (defined(__i386__) || defined(__x86_64__))
#include <cpuid.h>
#include <tmmintrin.h>
#define VECTOR_RUNS 1
#endif

namespace
{

const DWORD RESERVE_FACTOR = 10;
const BYTE EXTENDED_COUNT = 0;
const BYTE COUNT_ADD_255 = 0xFF;
// CStrBuf grows to twice the size it needs, in 32 bits: beyond this the
// doubling would wrap.
const DWORD MAX_OUTPUT = 0x7FFFFFFF;
// Bytes a pattern store may write past the end of its run.
const DWORD STORE_SLACK = 16;

// The player is built for size; the loop that every run of a strip passes
// through is built for speed.
#if defined(__GNUC__) && !defined(__clang__)
#define OPTIMIZED_LOOP __attribute__((optimize("O2")))
#else
#define OPTIMIZED_LOOP
#endif
const DWORD NO_ROW_END = ~0u;

// One unit repeated from its first byte on: four stores of it write 16 bytes,
// of which a pattern step is whole units (12 bytes for 3-byte units).
struct UNITPATTERN
{
    DWORD adw[4];
    DWORD dwStep;
};

void StoreU32(BYTE* p, DWORD dw)
{
    memcpy(p, &dw, sizeof dw);
}

void MakePattern(const BYTE* pUnit, DWORD dwUnit, UNITPATTERN* pPat)
{
    DWORD v = pUnit[0];
    pPat->dwStep = 16;
    if (dwUnit == 1)
        v *= 0x01010101u;
    else if (dwUnit == 2)
        v = (v | DWORD(pUnit[1]) << 8) * 0x00010001u;
    else if (dwUnit == 4)
        memcpy(&v, pUnit, sizeof v);
    else
    {
        v |= DWORD(pUnit[1]) << 8 | DWORD(pUnit[2]) << 16;
        pPat->adw[0] = v | v << 24;
        pPat->adw[1] = v >> 8 | v << 16;
        pPat->adw[2] = v >> 16 | v << 8;
        pPat->adw[3] = pPat->adw[0];
        pPat->dwStep = 12;
        return;
    }
    pPat->adw[0] = pPat->adw[1] = pPat->adw[2] = pPat->adw[3] = v;
}

// Writes dwBytes (whole units) of the pattern at o. With fewer than
// STORE_SLACK bytes of room after them, exactly those bytes.
void FillRun(BYTE* o, const UNITPATTERN& pat, DWORD dwBytes, DWORD dwRoomAfter)
{
    if (dwRoomAfter < STORE_SLACK)
    {
        // A step of the pattern is whole units, so its bytes repeat with it.
        const BYTE* pUnit = reinterpret_cast<const BYTE*>(pat.adw);
        for (DWORD i = 0; i < dwBytes; ++i)
            o[i] = pUnit[i % pat.dwStep];
        return;
    }
    BYTE* const e = o + dwBytes;
    do
    {
        StoreU32(o, pat.adw[0]);
        StoreU32(o + 4, pat.adw[1]);
        StoreU32(o + 8, pat.adw[2]);
        StoreU32(o + 12, pat.adw[3]);
        o += pat.dwStep;
    } while (o < e);
}

// Reads one count at *pp; false when the stream ends inside it.
bool ReadCount(const BYTE** pp, const BYTE* pStop, ULONGLONG* pCount)
{
    const BYTE* p = *pp;
    const BYTE c = *p++;
    if (c != EXTENDED_COUNT)
    {
        *pCount = c;
        *pp = p;
        return true;
    }
    ULONGLONG k = 0;
    while (p < pStop && *p == COUNT_ADD_255)
    {
        ++k;
        ++p;
    }
    if (pStop - p < 2)
        return false;
    // k is below 2^32, so the count stays below 2^48.
    *pCount = (255 * k + p[0]) * 255 + p[1];
    *pp = p + 2;
    return true;
}

// Bytes a run of ullBytes adds when it starts ullRowPos bytes into a row: its
// own and the filler of every row it completes.
ULONGLONG RunOutput(const RUNLAYOUT& l, ULONGLONG ullRowPos, ULONGLONG ullBytes)
{
    if (l.dwFiller == 0)
        return ullBytes;
    return ullBytes + (ullRowPos + ullBytes) / l.dwRowBytes * l.dwFiller;
}

// The common start of both decoders: false with the result when there is
// nothing to decode or the rows cannot be laid out.
bool StartDecoding(DWORD dwLen, LONG nWidth, WORD wBitCount, RUNLAYOUT* pLayout,
                   RUNLENGTHRESULT* pResult)
{
    *pResult = RUNLENGTH_DECODED;
    if (dwLen == 0)
        return false;
    FatalGuard(GetRunUnitSize(wBitCount) != 0);
    if (GetRunLayout(nWidth, wBitCount, pLayout))
        return true;
    *pResult = RUNLENGTH_BAD_WIDTH;
    return false;
}

// Where decoding stands. Without filler no row end is ever reached, and
// dwRowLeft only counts down from NO_ROW_END.
struct RUNDECODE
{
    RUNLAYOUT l;
    const BYTE* p;
    const BYTE* pStop;
    BYTE* o;
    BYTE* pEnd;
    DWORD dwRowLeft;
};

enum RUNSTEP
{
    RUN_WRITTEN,
    RUN_STREAM_END, // the stream ended inside the run's count or unit
    RUN_TOO_LONG
};

// Any one run, however long or wherever it ends: extended counts, row ends,
// the last bytes of the room.
RUNSTEP CarefulRun(RUNDECODE& d)
{
    ULONGLONG ullCount;
    if (!ReadCount(&d.p, d.pStop, &ullCount) || DWORD(d.pStop - d.p) < d.l.dwUnit)
        return RUN_STREAM_END;
    UNITPATTERN pat;
    MakePattern(d.p, d.l.dwUnit, &pat);
    d.p += d.l.dwUnit;
    ULONGLONG ullBytes = ullCount * d.l.dwUnit;
    const ULONGLONG ullRowLeft = d.l.dwFiller != 0 ? d.dwRowLeft : ~0ULL;
    if (RunOutput(d.l, d.l.dwRowBytes - ullRowLeft, ullBytes) > DWORD(d.pEnd - d.o))
        return RUN_TOO_LONG;
    if (d.l.dwFiller == 0)
    {
        FillRun(d.o, pat, DWORD(ullBytes), DWORD(d.pEnd - d.o) - DWORD(ullBytes));
        d.o += ullBytes;
        d.dwRowLeft = NO_ROW_END;
        return RUN_WRITTEN;
    }
    // Rows and runs both hold whole units, so a row end never falls inside
    // a unit and every part starts the pattern afresh.
    while (ullBytes >= d.dwRowLeft)
    {
        const DWORD dwPart = d.dwRowLeft;
        FillRun(d.o, pat, dwPart, DWORD(d.pEnd - d.o) - dwPart);
        d.o += dwPart;
        memset(d.o, 0, d.l.dwFiller);
        d.o += d.l.dwFiller;
        ullBytes -= dwPart;
        d.dwRowLeft = d.l.dwRowBytes;
    }
    FillRun(d.o, pat, DWORD(ullBytes), DWORD(d.pEnd - d.o) - DWORD(ullBytes));
    d.o += ullBytes;
    d.dwRowLeft -= DWORD(ullBytes);
    return RUN_WRITTEN;
}

DWORD LoadU32(const BYTE* p)
{
    DWORD dw;
    memcpy(&dw, p, sizeof dw);
    return dw;
}

// Bytes the next runs may write before they reach a row's end (where the
// filler goes in) or their stores would pass the room: one test a run keeps
// within both. 0, when no run can be written fast: fewer than 8 stream bytes
// are left, the room has no slack for a store, or the row ends after one
// byte.
DWORD FastBudget(const RUNDECODE& d)
{
    if (DWORD(d.pStop - d.p) < 8 || DWORD(d.pEnd - d.o) < STORE_SLACK)
        return 0;
    const DWORD dwRoom = DWORD(d.pEnd - d.o) - STORE_SLACK;
    const DWORD dwInRow = d.dwRowLeft - 1;
    return dwInRow < dwRoom ? dwInRow : dwRoom;
}

// The runs of a real strip, for as long as each has a one-byte count, ends
// inside its row and leaves room for whole stores after it: a few
// instructions a run, with the unit size known. Returns at the first run
// that needs CarefulRun, or when fewer than 8 stream bytes are left, so that
// a unit can be read as 4 bytes.
template <DWORD U> OPTIMIZED_LOOP void FastRuns(RUNDECODE& d)
{
    const DWORD dwStart = FastBudget(d);
    if (dwStart == 0)
        return;
    const BYTE* p = d.p;
    BYTE* o = d.o;
    const BYTE* const pSafe = d.pStop - 8;
    DWORD dwBudget = dwStart;
    while (p < pSafe)
    {
        const DWORD n = DWORD(p[0]) * U;
        // A count of 0 is an extended one.
        if (n - 1 >= dwBudget)
            break;
        dwBudget -= n;
        DWORD v = LoadU32(p + 1);
        p += 1 + U;
        BYTE* const e = o + n;
        if (U == 3)
        {
            // Photo-like rows are mostly runs of one to four pixels: four
            // overlapping stores write them with no branch, each store's
            // fourth byte written over by the next or by what follows.
            StoreU32(o, v);
            StoreU32(o + 3, v);
            StoreU32(o + 6, v);
            StoreU32(o + 9, v);
            if (n > 12)
            {
                v &= 0xFFFFFF;
                const DWORD d0 = v | v << 24, d1 = v >> 8 | v << 16, d2 = v >> 16 | v << 8;
                do
                {
                    StoreU32(o, d0);
                    StoreU32(o + 4, d1);
                    StoreU32(o + 8, d2);
                    o += 12;
                } while (o < e);
            }
        }
        else
        {
            if (U == 1)
                v = (v & 0xFF) * 0x01010101u;
            else if (U == 2)
                v = (v & 0xFFFF) * 0x00010001u;
            do
            {
                StoreU32(o, v);
                StoreU32(o + 4, v);
                StoreU32(o + 8, v);
                StoreU32(o + 12, v);
                o += 16;
            } while (o < e);
        }
        o = e;
    }
    d.p = p;
    d.o = o;
    d.dwRowLeft -= dwStart - dwBudget;
}

#ifdef VECTOR_RUNS
// As FastRuns, with one 16-byte store for a run of up to 16 bytes (15 for
// 3-byte units, whose pattern then starts afresh): most runs of a strip cost
// one shuffle and one store. Windows keeps a 32-bit stack aligned to 4 bytes
// only, so the stack is aligned for the vector registers on entry.
template <DWORD U>
__attribute__((target("ssse3"), force_align_arg_pointer)) OPTIMIZED_LOOP void
VectorRuns(RUNDECODE& d)
{
    const DWORD dwStart = FastBudget(d);
    if (dwStart == 0)
        return;
    const BYTE* p = d.p;
    BYTE* o = d.o;
    const BYTE* const pSafe = d.pStop - 8;
    DWORD dwBudget = dwStart;
    const DWORD STEP = U == 3 ? 15 : 16;
    const __m128i spread = U == 1   ? _mm_setzero_si128()
                           : U == 2 ? _mm_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1)
                           : U == 3 ? _mm_setr_epi8(0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0)
                                    : _mm_setr_epi8(0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3);
    while (p < pSafe)
    {
        const DWORD n = DWORD(p[0]) * U;
        if (n - 1 >= dwBudget)
            break;
        dwBudget -= n;
        const __m128i v =
            _mm_shuffle_epi8(_mm_cvtsi32_si128(static_cast<int>(LoadU32(p + 1))), spread);
        p += 1 + U;
        BYTE* const e = o + n;
        do
        {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o), v);
            o += STEP;
        } while (o < e);
        o = e;
    }
    d.p = p;
    d.o = o;
    d.dwRowLeft -= dwStart - dwBudget;
}

// -1 until the processor is asked.
int g_nVectorRuns = -1;
bool g_bVectorsOff = false;

bool ProcessorHasShuffle()
{
    if (g_nVectorRuns < 0)
    {
        unsigned a, b, c, dx;
        g_nVectorRuns = __get_cpuid(1, &a, &b, &c, &dx) && (c & bit_SSSE3) != 0;
    }
    return g_nVectorRuns != 0;
}
#endif

typedef void (*RUNSFN)(RUNDECODE&);

// The unit is 1 to 4 bytes.
RUNSFN RunsFor(DWORD dwUnit)
{
#ifdef VECTOR_RUNS
    static const RUNSFN s_apfnVector[] = {VectorRuns<1>, VectorRuns<2>, VectorRuns<3>,
                                          VectorRuns<4>};
    if (VectorRunsInUse())
        return s_apfnVector[dwUnit - 1];
#endif
    static const RUNSFN s_apfnPlain[] = {FastRuns<1>, FastRuns<2>, FastRuns<3>, FastRuns<4>};
    return s_apfnPlain[dwUnit - 1];
}

} // namespace

bool VectorRunsInUse()
{
#ifdef VECTOR_RUNS
    return !g_bVectorsOff && ProcessorHasShuffle();
#else
    return false;
#endif
}

void UseVectorRuns(bool bUse)
{
#ifdef VECTOR_RUNS
    g_bVectorsOff = !bUse;
#else
    (void)bUse;
#endif
}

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

RUNLENGTHRESULT DecodeRunLengthInto(const BYTE* pStream, DWORD dwLen, LONG nWidth, WORD wBitCount,
                                    BYTE* pOut, DWORD dwRoom, DWORD* pdwLength)
{
    *pdwLength = 0;
    RUNDECODE d;
    RUNLENGTHRESULT result;
    if (!StartDecoding(dwLen, nWidth, wBitCount, &d.l, &result))
        return result;
    d.p = pStream;
    d.pStop = pStream + dwLen;
    d.o = pOut;
    d.pEnd = pOut + dwRoom;
    d.dwRowLeft = d.l.dwFiller != 0 ? d.l.dwRowBytes : NO_ROW_END;
    const RUNSFN pfnRuns = RunsFor(d.l.dwUnit);
    for (;;)
    {
        pfnRuns(d);
        if (d.p >= d.pStop)
            break;
        const RUNSTEP step = CarefulRun(d);
        if (step == RUN_TOO_LONG)
            return RUNLENGTH_TOO_LONG;
        if (step == RUN_STREAM_END)
            break;
    }
    *pdwLength = DWORD(d.o - pOut);
    return RUNLENGTH_DECODED;
}

RUNLENGTHRESULT MeasureRunLength(const BYTE* pStream, DWORD dwLen, LONG nWidth, WORD wBitCount,
                                 DWORD dwMaxOut, DWORD* pdwLength)
{
    *pdwLength = 0;
    RUNLAYOUT l;
    RUNLENGTHRESULT result;
    if (!StartDecoding(dwLen, nWidth, wBitCount, &l, &result))
        return result;

    const BYTE* p = pStream;
    const BYTE* const pStop = pStream + dwLen;
    ULONGLONG ullOut = 0;
    ULONGLONG ullRowPos = 0;
    while (p < pStop)
    {
        ULONGLONG ullCount;
        if (!ReadCount(&p, pStop, &ullCount) || DWORD(pStop - p) < l.dwUnit)
            break;
        p += l.dwUnit;
        const ULONGLONG ullBytes = ullCount * l.dwUnit;
        ullOut += RunOutput(l, ullRowPos, ullBytes);
        if (ullOut > dwMaxOut)
            return RUNLENGTH_TOO_LONG;
        if (l.dwFiller != 0)
            ullRowPos = (ullRowPos + ullBytes) % l.dwRowBytes;
    }
    *pdwLength = DWORD(ullOut);
    return RUNLENGTH_DECODED;
}

RUNLENGTHRESULT DecodeRunLength(const BYTE* pStream, DWORD dwLen, LONG nWidth, WORD wBitCount,
                                DWORD dwMaxOut, CStrBuf& out)
{
    out.Release();
    RUNLAYOUT l;
    RUNLENGTHRESULT result;
    if (!StartDecoding(dwLen, nWidth, wBitCount, &l, &result))
        return result;

    // Room for the terminator too; more than the output may ever hold would
    // only sit unused.
    const DWORD dwMax = dwMaxOut < MAX_OUTPUT ? dwMaxOut : MAX_OUTPUT;
    ULONGLONG ullReserve = ULONGLONG(dwLen) * RESERVE_FACTOR;
    if (ullReserve > ULONGLONG(dwMax) + 1)
        ullReserve = ULONGLONG(dwMax) + 1;
    out.AllocBuffer(static_cast<DWORD>(ullReserve));
    DWORD dwRows;
    result =
        DecodeRunLengthInto(pStream, dwLen, nWidth, wBitCount,
                            reinterpret_cast<BYTE*>(out.GetStr()), out.GetBufSize() - 1, &dwRows);
    if (result == RUNLENGTH_TOO_LONG && out.GetBufSize() - 1 < dwMax &&
        MeasureRunLength(pStream, dwLen, nWidth, wBitCount, dwMax, &dwRows) == RUNLENGTH_DECODED)
    {
        out.Release();
        out.AllocBuffer(dwRows + 1);
        result = DecodeRunLengthInto(pStream, dwLen, nWidth, wBitCount,
                                     reinterpret_cast<BYTE*>(out.GetStr()), dwRows, &dwRows);
    }
    if (result != RUNLENGTH_DECODED)
    {
        out.Release();
        return result;
    }
    out.SetLength(dwRows);
    return result;
}
