// How fast picture strips decode at load, against the fastest possible copy
// of the same bytes. Two strips the size of a long walking animation
// (2000 x 200, twenty 100-pixel frames): a figure of short colour runs on a
// transparent background, once at 24 bits and once at 8 bits.
#include "picture/DibImage.h"
#include "picture/RunLengthDecoder.h"
#include "util/StrBuf.h"

// skinkit's picture builder, not the player's picture/DibImage.h.
#include "DibSource.h"
#include "RunLengthEncoder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>
#include <windows.h>

namespace
{

const int STRIP_W = 2000;
const int STRIP_H = 200;
const int FRAME_W = 100;
const int REPEATS = 101;
const double MB = 1e6;

volatile unsigned g_uSink;

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to)
{
    LARGE_INTEGER freq;
    QueryPerformanceFrequency(&freq);
    return double(to.QuadPart - from.QuadPart) / double(freq.QuadPart);
}

struct TIMING
{
    double dBest;
    double dMedian;
};

// Best and median of REPEATS timed calls; under Wine single runs scatter
// widely, mostly with the page faults of freshly allocated buffers.
template <class F> TIMING Time(F f)
{
    std::vector<double> times;
    for (int i = 0; i < REPEATS; ++i)
    {
        LARGE_INTEGER t0, t1;
        QueryPerformanceCounter(&t0);
        f();
        QueryPerformanceCounter(&t1);
        times.push_back(Seconds(t0, t1));
    }
    std::sort(times.begin(), times.end());
    return {times.front(), times[times.size() / 2]};
}

void Print(const char* pWhat, const TIMING& t, DWORD dwBytes)
{
    std::printf("  %-34s best %8.3f ms %9.1f MB/s   median %8.3f ms %9.1f MB/s\n", pWhat,
                t.dBest * 1e3, dwBytes / t.dBest / MB, t.dMedian * 1e3, dwBytes / t.dMedian / MB);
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

void Measure(const char* pName, std::uint16_t wBits)
{
    const skinkit::DIBSOURCE src = MakeStrip(wBits);
    const skinkit::Bytes stream = skinkit::EncodeRunLength(src.rows, STRIP_W, STRIP_H, wBits);
    const skinkit::Bytes blob = skinkit::BuildPictureBlob(src);
    const DWORD dwRows = static_cast<DWORD>(src.rows.size());

    CStrBuf out;
    const TIMING decode = Time(
        [&]
        {
            DecodeRunLength(stream.data(), static_cast<DWORD>(stream.size()), STRIP_W, wBits,
                            dwRows, out);
            g_uSink = static_cast<unsigned char>(out.GetStr()[dwRows / 2]);
        });
    const bool bSame =
        out.GetLength() == dwRows && memcmp(out.GetStr(), src.rows.data(), dwRows) == 0;

    std::vector<unsigned char> from(src.rows.begin(), src.rows.end());
    std::vector<unsigned char> to(dwRows);
    const TIMING copy = Time(
        [&]
        {
            memcpy(to.data(), from.data(), dwRows);
            g_uSink = to[dwRows / 2];
        });

    // What the output buffer alone costs: the decoder reserves and clears it
    // afresh for every strip.
    const TIMING reserve = Time(
        [&]
        {
            CStrBuf buf;
            buf.AllocBuffer(dwRows + 1);
            g_uSink = static_cast<unsigned char>(buf.GetStr()[dwRows / 2]);
        });

    const TIMING load = Time(
        [&]
        {
            CDibImage pic;
            pic.Load(nullptr, blob.data(), static_cast<DWORD>(blob.size()), true);
            g_uSink = pic.pImage ? pic.pImage[pic.dwDataSize / 2] : 0;
            pic.Release();
        });

    std::printf("%s: %d x %d, %lu bytes of rows from a %lu-byte stream (%.1f : 1)%s\n", pName,
                STRIP_W, STRIP_H, static_cast<unsigned long>(dwRows),
                static_cast<unsigned long>(stream.size()), double(dwRows) / stream.size(),
                bSame ? "" : "  ** DECODED ROWS DIFFER **");
    Print("DecodeRunLength", decode, dwRows);
    Print("memcpy of the decoded bytes", copy, dwRows);
    Print("of which: reserving the output", reserve, dwRows);
    Print("CDibImage::Load (decode + image)", load, dwRows);
    std::printf("  decode takes %.0f x (best) / %.0f x (median) the time of memcpy\n",
                decode.dBest / copy.dBest, decode.dMedian / copy.dMedian);
}

} // namespace

int main()
{
    if (!MemInit())
        return 1;
    std::printf("Run-length decode, %d runs each (MB = 10^6 bytes of decoded rows)\n", REPEATS);
    Measure("24-bit strip", 24);
    Measure("8-bit strip", 8);
    MemShutdown();
    return 0;
}
