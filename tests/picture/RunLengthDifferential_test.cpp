// The decoder that writes straight into a picture's image against the one it
// replaced, kept here as it was: it expanded every run through a scratch
// area into a string buffer reserved at 10 times the stream. On hundreds of
// thousands of random streams - every depth, widths with and without filler,
// extended and empty counts, runs cut off by the stream's end, limits just
// below, at and above the rows' length - both must give the same result and,
// when decoded, the same bytes; the new one must never write past its room.
// Pictures loaded with CDibImage::Load must hold what the old decoder made
// of their rows, whether they fit the image, outgrow it or pass bfSize.
#include "picture/RunLengthDecoder.h"

#include "PictureTestData.h"

#include "report/Fatal.h"
#include "util/StrBuf.h"

#include <gtest/gtest.h>

#include <string.h>

namespace old_decoder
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

RUNLENGTHRESULT OldDecodeRunLength(const BYTE* pStream, DWORD dwLen, LONG nWidth, WORD wBitCount,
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

} // namespace old_decoder

namespace
{

using picture_test::Bytes;

const WORD DEPTHS[] = {1, 4, 8, 16, 24, 32};
const DWORD NO_LIMIT = 0x7FFFFFFF;
// Rows of the random streams stay below this, so that one guarded buffer
// serves every case.
const DWORD MAX_ROOM = 1 << 20;

// Writable bytes directly followed by a PAGE_NOACCESS page: Room(n) is the
// start of the last n of them, so a write past n bytes faults.
class CGuardedRoom
{
public:
    CGuardedRoom()
    {
        SYSTEM_INFO si;
        GetSystemInfo(&si);
        const DWORD dwPage = si.dwPageSize;
        const DWORD dwPages = (MAX_ROOM + dwPage - 1) / dwPage;
        pBase = static_cast<BYTE*>(VirtualAlloc(nullptr, (dwPages + 1) * dwPage,
                                                MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        pGuard = pBase + dwPages * dwPage;
        DWORD dwOld;
        VirtualProtect(pGuard, dwPage, PAGE_NOACCESS, &dwOld);
    }
    ~CGuardedRoom() { VirtualFree(pBase, 0, MEM_RELEASE); }
    CGuardedRoom(const CGuardedRoom&) = delete;
    CGuardedRoom& operator=(const CGuardedRoom&) = delete;
    BYTE* Room(DWORD n) const { return pGuard - n; }

private:
    BYTE* pBase;
    BYTE* pGuard;
};

// A count: mostly short plain ones as real strips have, sometimes an empty
// or extended one, rarely one whose extended count adds 255s.
void AddCount(std::mt19937& rng, Bytes& s)
{
    const unsigned r = rng() % 100;
    if (r < 70)
        s.push_back(static_cast<std::uint8_t>(1 + rng() % (rng() % 4 == 0 ? 255 : 8)));
    else if (r < 80)
        s.insert(s.end(), {0, 0, static_cast<std::uint8_t>(rng() % 256)});
    else if (r < 85)
        s.insert(s.end(), {0, 0, 0});
    else if (r < 99)
        s.insert(s.end(),
                 {0, static_cast<std::uint8_t>(rng() % 2), static_cast<std::uint8_t>(rng() % 256)});
    else if (rng() % 8 != 0)
        s.insert(s.end(), {0, 0, static_cast<std::uint8_t>(rng() % 256)});
    else
        s.insert(s.end(), {0, 0xFF, 0, static_cast<std::uint8_t>(rng() % 256)});
}

Bytes RandomStream(std::mt19937& rng, DWORD dwUnit)
{
    Bytes s;
    const int nRuns = int(rng() % 40);
    for (int i = 0; i < nRuns; ++i)
    {
        AddCount(rng, s);
        for (DWORD b = 0; b < dwUnit; ++b)
            s.push_back(static_cast<std::uint8_t>(rng()));
    }
    // Often cut anywhere, inside a count or a unit.
    if (!s.empty() && rng() % 3 == 0)
        s.resize(rng() % s.size());
    return s;
}

LONG RandomWidth(std::mt19937& rng)
{
    const unsigned r = rng() % 20;
    if (r == 0)
        return -LONG(rng() % 5) - 1;
    if (r == 1)
        return 0x60000000;
    return LONG(rng() % 70);
}

// Limits about the rows' length, where the outcome changes.
DWORD RandomLimit(std::mt19937& rng, DWORD dwRows)
{
    switch (rng() % 6)
    {
    case 0:
        return dwRows;
    case 1:
        return dwRows ? dwRows - 1 : 0;
    case 2:
        return dwRows + 1 + rng() % 40;
    case 3:
        return dwRows > 4 ? dwRows - 1 - rng() % 4 : 0;
    case 4:
        return DWORD(rng() % (2 * dwRows + 2));
    }
    return MAX_ROOM;
}

struct DECODED
{
    RUNLENGTHRESULT result;
    Bytes rows;
};

DECODED Old(const Bytes& s, LONG nWidth, WORD wBits, DWORD dwMaxOut)
{
    CStrBuf out;
    DECODED d;
    d.result =
        old_decoder::OldDecodeRunLength(s.data(), DWORD(s.size()), nWidth, wBits, dwMaxOut, out);
    d.rows = picture_test::FromStrBuf(out);
    return d;
}

std::string Describe(const Bytes& s, LONG nWidth, WORD wBits, DWORD dwLimit)
{
    std::string str = std::to_string(wBits) + " bits, width " + std::to_string(nWidth) +
                      ", limit " + std::to_string(dwLimit) + ", stream";
    for (std::uint8_t b : s)
        str += " " + std::to_string(b);
    return str;
}

// The new decoder on each of its paths: the 16-byte vector stores, which run
// only where the processor has them, and the 4-byte stores every processor
// takes otherwise.
class RunLengthStores : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        UseVectorRuns(true);
        if (GetParam() && !VectorRunsInUse())
            GTEST_SKIP() << "this processor has no vector shuffle";
        UseVectorRuns(GetParam());
    }
    void TearDown() override { UseVectorRuns(true); }
};

INSTANTIATE_TEST_SUITE_P(RunLengthDifferential, RunLengthStores, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info)
                         { return std::string(info.param ? "Vector" : "Plain"); });

TEST_P(RunLengthStores, SameResultsAndBytesAsTheOldDecoder)
{
    ASSERT_EQ(GetParam(), VectorRunsInUse());
    std::mt19937 rng(20240611);
    CGuardedRoom room;
    int nTooLong = 0, nDecoded = 0, nFiller = 0;
    for (int i = 0; i < 300000; ++i)
    {
        const WORD wBits = DEPTHS[rng() % 6];
        const LONG nWidth = RandomWidth(rng);
        const Bytes s = RandomStream(rng, GetRunUnitSize(wBits));
        const DECODED full = Old(s, nWidth, wBits, NO_LIMIT);
        if (full.rows.size() > MAX_ROOM)
            continue;
        const DWORD dwLimit = RandomLimit(rng, DWORD(full.rows.size()));
        const DECODED expected = Old(s, nWidth, wBits, dwLimit);
        RUNLAYOUT l;
        nFiller += GetRunLayout(nWidth, wBits, &l) && l.dwFiller != 0;

        // Straight into exactly dwLimit bytes of room.
        DWORD dwRows = 0;
        BYTE* pOut = room.Room(dwLimit);
        const RUNLENGTHRESULT result =
            DecodeRunLengthInto(s.data(), DWORD(s.size()), nWidth, wBits, pOut, dwLimit, &dwRows);
        ASSERT_EQ(expected.result, result) << Describe(s, nWidth, wBits, dwLimit);
        if (result == RUNLENGTH_DECODED)
        {
            ++nDecoded;
            ASSERT_EQ(expected.rows, Bytes(pOut, pOut + dwRows))
                << Describe(s, nWidth, wBits, dwLimit);
        }
        else
            nTooLong += result == RUNLENGTH_TOO_LONG;

        DWORD dwMeasured = 0;
        ASSERT_EQ(expected.result,
                  MeasureRunLength(s.data(), DWORD(s.size()), nWidth, wBits, dwLimit, &dwMeasured))
            << Describe(s, nWidth, wBits, dwLimit);
        if (expected.result == RUNLENGTH_DECODED)
        {
            ASSERT_EQ(expected.rows.size(), dwMeasured) << Describe(s, nWidth, wBits, dwLimit);
        }

        // Through the string buffer, whose reserve the rows may outgrow.
        CStrBuf out;
        ASSERT_EQ(expected.result,
                  DecodeRunLength(s.data(), DWORD(s.size()), nWidth, wBits, dwLimit, out));
        if (expected.result == RUNLENGTH_DECODED)
        {
            ASSERT_EQ(expected.rows, picture_test::FromStrBuf(out))
                << Describe(s, nWidth, wBits, dwLimit);
        }
    }
    // The cases reach every outcome, not only the easy one.
    EXPECT_GT(nDecoded, 100000);
    EXPECT_GT(nTooLong, 30000);
    EXPECT_GT(nFiller, 50000);
}

// A picture blob with the given rows' stream, its bfSize set as given.
Bytes Blob(const skinkit::DIBSOURCE& src, const Bytes& stream, std::uint32_t dwFileSize)
{
    Bytes blob = skinkit::BuildDibHeaders(src);
    blob[2] = std::uint8_t(dwFileSize);
    blob[3] = std::uint8_t(dwFileSize >> 8);
    blob[4] = std::uint8_t(dwFileSize >> 16);
    blob[5] = std::uint8_t(dwFileSize >> 24);
    blob.insert(blob.end(), stream.begin(), stream.end());
    return blob;
}

TEST(RunLengthDifferential, LoadedImagesHoldWhatTheOldDecoderMade)
{
    std::mt19937 rng(77);
    int nOutgrown = 0, nRefused = 0;
    for (int i = 0; i < 20000; ++i)
    {
        const WORD wBits = DEPTHS[rng() % 6];
        const LONG nWidth = 1 + LONG(rng() % 40);
        const LONG nHeight = 1 + LONG(rng() % 6);
        skinkit::DIBSOURCE src = skinkit::CreateDibSource(nWidth, nHeight, wBits);
        if (wBits <= 8)
            src.palette.assign(1u << wBits, 0x123456);
        const Bytes headers = skinkit::BuildDibHeaders(src);
        const DWORD dwOffBits = picture_test::U32At(headers, 10);
        const DWORD dwUsed = dwOffBits + DWORD(src.rows.size());
        const Bytes stream = RandomStream(rng, GetRunUnitSize(wBits));
        if (stream.empty())
            continue;
        const DECODED full = Old(stream, nWidth, wBits, NO_LIMIT);
        // bfSize about the rows' end: streams that fit the image, outgrow
        // it within bfSize, or pass it.
        const DWORD dwRowsEnd = dwOffBits + DWORD(full.rows.size());
        const DWORD dwFileSize =
            std::max(dwUsed, rng() % 2 ? dwRowsEnd + DWORD(rng() % 3) - 1 : dwUsed);
        const Bytes blob = Blob(src, stream, dwFileSize);
        const DECODED old = Old(stream, nWidth, wBits, dwFileSize - dwOffBits);

        CDibImage pic;
        const bool bLoaded = pic.Load(nullptr, blob.data(), DWORD(blob.size()), true);
        ASSERT_EQ(old.result == RUNLENGTH_DECODED, bLoaded)
            << Describe(stream, nWidth, wBits, dwFileSize - dwOffBits);
        if (!bLoaded)
        {
            ++nRefused;
            EXPECT_EQ(nullptr, pic.pImage);
            continue;
        }
        const DWORD dwSize = std::max(dwUsed, dwOffBits + DWORD(old.rows.size()));
        nOutgrown += dwSize > dwUsed;
        Bytes expected(blob.begin(), blob.begin() + dwOffBits);
        expected.insert(expected.end(), old.rows.begin(), old.rows.end());
        expected.resize(dwSize, 0);
        for (int b = 0; b < 4; ++b)
            expected[2 + b] = std::uint8_t(dwSize >> (8 * b));
        ASSERT_EQ(expected, picture_test::HeldImage(pic))
            << Describe(stream, nWidth, wBits, dwFileSize - dwOffBits);
        pic.Release();
    }
    EXPECT_GT(nOutgrown, 1000);
    EXPECT_GT(nRefused, 1000);
}

} // namespace
