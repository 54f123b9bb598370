// How fast pictures load, against the fastest possible writing of the same
// rows. Every picture of two characters - the demo and a large real-art one
// (photo-like 24-bit strips of eight 200 x 200 frames and 8-bit drawn art) -
// is loaded with CDibImage::Load as the player loads it, set beside a memset
// of the rows the pictures decode to; then the whole character load (decode,
// frames cut, outlines built). Last, two synthetic 2000 x 200 strips (short
// colour runs on a transparent background, 24 and 8 bits) through the
// decoder alone, beside a memcpy of their rows. Each figure is taken REPEATS
// times and printed as min/median/max. The decoder's results are used: its
// stop reason and the rows' length are checked on every run, and a checksum
// of the decoded rows is printed beside that of the rows Load made, so a
// decoder that stopped early could not look fast.
//
//   decode_bench.exe [REPEATS]
#include "BenchCharacters.h"

#include "character/CharacterSkin.h"
#include "character/MainConfig.h"
#include "picture/DibImage.h"
#include "picture/RunLengthDecoder.h"
#include "util/StrBuf.h"

// skinkit's picture builder, not the player's picture/DibImage.h.
#include "DibSource.h"
#include "RunLengthEncoder.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <vector>
#include <windows.h>

namespace
{

const int STRIP_W = 2000;
const int STRIP_H = 200;
const int FRAME_W = 100;
// Under Wine single runs scatter widely, mostly with the page faults of
// freshly allocated buffers: every figure is taken many times.
const int DEFAULT_REPEATS = 21;
const double GOAL_TIMES_FLOOR = 15;
const double WHOLE_GOAL_TIMES_FLOOR = 25;
const double MB = 1e6;

volatile unsigned g_uSink;
int g_nRepeats = DEFAULT_REPEATS;

// FNV-1a over the rows, to tell whether two decodings made the same bytes.
unsigned Checksum(const unsigned char* p, size_t n, unsigned uSum = 2166136261u)
{
    for (size_t i = 0; i < n; ++i)
        uSum = (uSum ^ p[i]) * 16777619u;
    return uSum;
}

void Print(const char* pWhat, const bench::SPREAD& t, double dBytes)
{
    std::printf("  %-36s %8.3f / %8.3f / %8.3f ms  %7.0f MB/s (median)\n", pWhat, t.dMin * 1e3,
                t.dMedian * 1e3, t.dMax * 1e3, dBytes / t.dMedian / MB);
}

void PrintRatio(const char* pWhat, const bench::SPREAD& t, const bench::SPREAD& floor)
{
    std::printf("  %-36s %8.1f / %8.1f x the floor (min / median)\n", pWhat, t.dMin / floor.dMin,
                t.dMedian / floor.dMedian);
}

// Every picture of a character, loaded as the player loads it, against a
// memset of the rows they decode to.
void MeasureCharacter(const bench::BENCHCHARACTER& c)
{
    CCharacterSkin skin;
    CSkinPackage& package = skin.package;
    if (!package.ReadFrom(c.strExe.c_str()))
    {
        std::printf("%s: the package cannot be read\n", c.strName.c_str());
        return;
    }
    std::vector<std::vector<unsigned char>> rows;
    double dRows = 0, dStream = 0;
    unsigned uLoaded = 2166136261u;
    for (DWORD i = 0; i < package.dwPicBlobCount; ++i)
    {
        const SKINBLOB& b = package.pPicBlobs[i];
        CDibImage pic;
        if (!pic.Load(nullptr, b.strData.GetStr(), b.dwDataLen, true))
        {
            std::printf("%s: picture %lu does not load\n", c.strName.c_str(),
                        static_cast<unsigned long>(i));
            return;
        }
        DWORD dwOffBits;
        std::memcpy(&dwOffBits, pic.pImage + 10, sizeof dwOffBits);
        rows.emplace_back(pic.dwDataSize - dwOffBits, 1);
        uLoaded = Checksum(pic.pImage + dwOffBits, rows.back().size(), uLoaded);
        dRows += rows.back().size();
        dStream += b.dwDataLen - dwOffBits;
        pic.Release();
    }

    const std::function<double()> fnFloor = bench::Timed(
        [&]
        {
            for (std::vector<unsigned char>& r : rows)
                std::memset(r.data(), 0x5A, r.size());
            g_uSink = rows.back()[rows.back().size() / 2];
        });
    int nFailed = 0;
    const std::function<double()> fnLoad = bench::Timed(
        [&]
        {
            for (DWORD i = 0; i < package.dwPicBlobCount; ++i)
            {
                const SKINBLOB& b = package.pPicBlobs[i];
                CDibImage pic;
                nFailed += pic.Load(nullptr, b.strData.GetStr(), b.dwDataLen, true) ? 0 : 1;
                g_uSink = pic.pImage ? pic.pImage[pic.dwDataSize / 2] : 0;
                pic.Release();
            }
        });
    // What Load costs beside decoding: a fresh image every time, whose
    // pages the system hands out as they are first written.
    const std::function<double()> fnFresh = bench::Timed(
        [&]
        {
            for (std::vector<unsigned char>& r : rows)
            {
                BYTE* p = static_cast<BYTE*>(MemAlloc(DWORD(r.size())));
                std::memset(p, 0x5A, r.size());
                g_uSink = p[r.size() / 2];
                MemFree(p);
            }
        });
    // The decoder alone, into the warm buffers of the floor; a run that
    // stops short of its rows is counted.
    int nShort = 0;
    const auto decodeAll = [&]
    {
        for (DWORD i = 0; i < package.dwPicBlobCount; ++i)
        {
            const BYTE* pBlob =
                reinterpret_cast<const BYTE*>(package.pPicBlobs[i].strData.GetStr());
            DWORD dwOffBits, dwRows;
            LONG nWidth;
            WORD wBits;
            std::memcpy(&dwOffBits, pBlob + 10, sizeof dwOffBits);
            std::memcpy(&nWidth, pBlob + 18, sizeof nWidth);
            std::memcpy(&wBits, pBlob + 28, sizeof wBits);
            const RUNLENGTHRESULT r =
                DecodeRunLengthInto(pBlob + dwOffBits, package.pPicBlobs[i].dwDataLen - dwOffBits,
                                    nWidth, wBits, rows[i].data(), DWORD(rows[i].size()), &dwRows);
            nShort += r == RUNLENGTH_DECODED && dwRows == rows[i].size() ? 0 : 1;
        }
        g_uSink = rows.back()[rows.back().size() / 2];
    };
    const std::function<double()> fnDecode = bench::Timed(decodeAll);
    // The same, on the path of processors without the vector shuffle.
    const std::function<double()> fnDecodePlain = bench::Timed(
        [&]
        {
            UseVectorRuns(false);
            decodeAll();
            UseVectorRuns(true);
        });
    // The same skin loads and releases its pictures again and again, as a
    // character's window would on every start.
    const std::function<double()> fnWhole = bench::Timed(
        [&]
        {
            MAINCONFIG config;
            const bool bParsed =
                ParseMainConfig(package.strConfigText, package.dwPicBlobCount, config);
            skin.TakePictures(config);
            g_uSink = bParsed && skin.LoadPictures();
            skin.ReleasePictures(nullptr);
        });

    std::printf("%s character: %lu pictures, %.1f MB of rows from %.1f MB of runs (%.1f : 1)\n",
                c.strName.c_str(), static_cast<unsigned long>(package.dwPicBlobCount), dRows / MB,
                dStream / MB, dRows / dStream);
    // Run by run, so that the floor and each figure see the same load.
    const std::vector<bench::SPREAD> t =
        bench::Interleave(g_nRepeats, {fnFloor, fnLoad, fnFresh, fnDecode, fnWhole, fnDecodePlain});
    const bench::SPREAD &floor = t[0], &load = t[1], &fresh = t[2], &decode = t[3], &whole = t[4],
                        &plain = t[5];
    unsigned uDecoded = 2166136261u;
    for (const std::vector<unsigned char>& r : rows)
        uDecoded = Checksum(r.data(), r.size(), uDecoded);
    std::printf("  rows checksum %08x after Load, %08x after decoding alone%s\n", uLoaded, uDecoded,
                uLoaded == uDecoded ? "" : "  ** DECODED ROWS DIFFER **");
    if (nFailed || nShort)
        std::printf("  ** %d loads failed and %d decodings stopped short **\n", nFailed, nShort);
    std::printf("  %-36s %8s / %8s / %8s\n", "", "min", "median", "max");
    Print("floor: memset of the rows", floor, dRows);
    Print("of which: fresh images, memset", fresh, dRows);
    Print("of which: decoding alone", decode, dRows);
    if (VectorRunsInUse())
        Print("  the same with 4-byte stores", plain, dRows);
    Print("CDibImage::Load of every picture", load, dRows);
    Print("the whole load (frames, outlines)", whole, dRows);
    PrintRatio("loading the pictures", load, floor);
    PrintRatio("the whole load", whole, floor);
    std::printf("  goal: loading the pictures within %.0f x the floor: %s\n", GOAL_TIMES_FLOOR,
                load.dMedian <= GOAL_TIMES_FLOOR * floor.dMedian ? "met" : "NOT MET");
    std::printf("  goal: the whole load within %.0f x the floor: %s\n", WHOLE_GOAL_TIMES_FLOOR,
                whole.dMedian <= WHOLE_GOAL_TIMES_FLOOR * floor.dMedian ? "met" : "NOT MET");
}

// Each frame shows an upright ellipse filled with runs of 1 to 12 pixels in
// a handful of colours; the rest is one transparent colour.
skinkit::DIBSOURCE MakeStrip(std::uint16_t wBits)
{
    std::mt19937 rng(1234);
    skinkit::DIBSOURCE src = skinkit::CreateDibSource(STRIP_W, STRIP_H, wBits);
    const std::uint32_t transparent = wBits == 8 ? 0 : 0xFF00FF;
    std::vector<std::uint32_t> colours;
    for (int i = 0; i < 24; ++i)
        colours.push_back(wBits == 8 ? 1 + rng() % 255 : rng() & 0xFFFFFF);
    if (wBits == 8)
    {
        for (int i = 0; i < 256; ++i)
            src.palette.push_back(rng() & 0xFFFFFF);
    }
    std::uniform_int_distribution<int> runLength(1, 12);
    for (int y = 0; y < STRIP_H; ++y)
    {
        std::uint32_t value = transparent;
        int left = 0;
        for (int x = 0; x < STRIP_W; ++x)
        {
            const double dx = (x % FRAME_W - FRAME_W / 2.0) / (FRAME_W * 0.4);
            const double dy = (y - STRIP_H / 2.0) / (STRIP_H * 0.45);
            if (dx * dx + dy * dy > 1.0)
            {
                skinkit::SetPixel(src, x, y, transparent);
                left = 0;
                continue;
            }
            if (left-- <= 0)
            {
                value = colours[rng() % colours.size()];
                left = runLength(rng) - 1;
            }
            skinkit::SetPixel(src, x, y, value);
        }
    }
    return src;
}

void MeasureStrip(const char* pName, std::uint16_t wBits)
{
    const skinkit::DIBSOURCE src = MakeStrip(wBits);
    const skinkit::Bytes stream = skinkit::EncodeRunLength(src.rows, STRIP_W, STRIP_H, wBits);
    const DWORD dwRows = static_cast<DWORD>(src.rows.size());

    CStrBuf out;
    int nShort = 0;
    const std::function<double()> fnDecode = bench::Timed(
        [&]
        {
            const RUNLENGTHRESULT r = DecodeRunLength(
                stream.data(), static_cast<DWORD>(stream.size()), STRIP_W, wBits, dwRows, out);
            nShort += r == RUNLENGTH_DECODED && out.GetLength() == dwRows ? 0 : 1;
            g_uSink = static_cast<unsigned char>(out.GetStr()[dwRows / 2]);
        });

    std::vector<unsigned char> from(src.rows.begin(), src.rows.end());
    std::vector<unsigned char> to(dwRows);
    const std::function<double()> fnCopy = bench::Timed(
        [&]
        {
            memcpy(to.data(), from.data(), dwRows);
            g_uSink = to[dwRows / 2];
        });

    const std::vector<bench::SPREAD> t = bench::Interleave(g_nRepeats, {fnCopy, fnDecode});
    const bench::SPREAD &copy = t[0], &decode = t[1];
    const bool bSame =
        out.GetLength() == dwRows && memcmp(out.GetStr(), src.rows.data(), dwRows) == 0;
    std::printf("%s: %d x %d, %lu bytes of rows from a %lu-byte stream (%.1f : 1)%s\n", pName,
                STRIP_W, STRIP_H, static_cast<unsigned long>(dwRows),
                static_cast<unsigned long>(stream.size()), double(dwRows) / stream.size(),
                bSame ? "" : "  ** DECODED ROWS DIFFER **");
    std::printf("  rows checksum %08x (the source's %08x)%s\n",
                Checksum(reinterpret_cast<const unsigned char*>(out.GetStr()), out.GetLength()),
                Checksum(src.rows.data(), src.rows.size()),
                nShort ? "  ** DECODING STOPPED SHORT **" : "");
    Print("floor: memcpy of the decoded bytes", copy, dwRows);
    Print("DecodeRunLength", decode, dwRows);
    PrintRatio("decoding", decode, copy);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1)
        g_nRepeats = std::atoi(argv[1]) > 0 ? std::atoi(argv[1]) : DEFAULT_REPEATS;
    if (!MemInit())
        return 1;
    char szTemp[MAX_PATH];
    GetTempPathA(MAX_PATH, szTemp);
    std::vector<bench::BENCHCHARACTER> characters;
    std::string strWhy;
    std::printf("Picture loading, %d runs each, min / median / max (MB = 10^6 bytes of rows)\n",
                g_nRepeats);
    if (!bench::MakeCharacters(szTemp, characters, &strWhy))
        std::printf("no characters: %s\n", strWhy.c_str());
    for (const bench::BENCHCHARACTER& c : characters)
    {
        MeasureCharacter(c);
        DeleteFileA(c.strExe.c_str());
    }
    MeasureStrip("24-bit strip", 24);
    MeasureStrip("8-bit strip", 8);
    MemShutdown();
    return 0;
}
