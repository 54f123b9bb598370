// Shared helpers of the picture tests: byte buffers, bytes placed against an
// inaccessible page so that any read past their end faults, and random
// pictures with runs of equal pixels as real character strips have.
#pragma once

#include "DibSource.h"
#include "picture/DibImage.h"
#include "support/ByteParts.h"
#include "util/StrBuf.h"

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include <windows.h>

namespace picture_test
{

using skinkit::Bytes;

using test_bytes::Cat;
using test_bytes::Fill;
using test_bytes::U32At;

inline Bytes FromStrBuf(const CStrBuf& s)
{
    if (s.GetLength() == 0)
        return Bytes();
    const std::uint8_t* p = reinterpret_cast<const std::uint8_t*>(s.GetStr());
    return Bytes(p, p + s.GetLength());
}

inline void PatchU16(Bytes& b, std::size_t pos, std::uint16_t v)
{
    b.at(pos) = static_cast<std::uint8_t>(v);
    b.at(pos + 1) = static_cast<std::uint8_t>(v >> 8);
}

// Bytes whose last one is followed directly by a PAGE_NOACCESS page.
class CGuardedBytes
{
public:
    explicit CGuardedBytes(const Bytes& bytes) : dwSize(static_cast<DWORD>(bytes.size()))
    {
        SYSTEM_INFO si;
        GetSystemInfo(&si);
        const std::size_t page = si.dwPageSize;
        const std::size_t pages = (bytes.size() + page - 1) / page + 1;
        pBase = static_cast<BYTE*>(
            VirtualAlloc(nullptr, pages * page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        BYTE* pGuard = pBase + (pages - 1) * page;
        DWORD dwOld;
        VirtualProtect(pGuard, page, PAGE_NOACCESS, &dwOld);
        pData = pGuard - bytes.size();
        if (!bytes.empty())
            std::memcpy(pData, bytes.data(), bytes.size());
    }
    ~CGuardedBytes() { VirtualFree(pBase, 0, MEM_RELEASE); }
    CGuardedBytes(const CGuardedBytes&) = delete;
    CGuardedBytes& operator=(const CGuardedBytes&) = delete;

    const BYTE* Data() const { return pData; }
    DWORD Size() const { return dwSize; }

private:
    BYTE* pBase;
    BYTE* pData;
    DWORD dwSize;
};

// The held image as bytes, dwDataSize long.
inline Bytes HeldImage(const CDibImage& pic)
{
    if (!pic.pImage)
        return Bytes();
    return Bytes(pic.pImage, pic.pImage + pic.dwDataSize);
}

// A picture whose pixels come in runs of 1 to nMaxRun equal values, in row
// order from the top-left; palettes are full and random.
inline skinkit::DIBSOURCE RandomPicture(std::mt19937& rng, std::int32_t width, std::int32_t height,
                                        std::uint16_t bits, int nMaxRun)
{
    skinkit::DIBSOURCE src = skinkit::CreateDibSource(width, height, bits);
    if (bits <= 8)
    {
        for (std::uint32_t i = 0; i < (1u << bits); ++i)
            src.palette.push_back(rng() & 0xFFFFFF);
    }
    const std::uint32_t mask = bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
    std::uniform_int_distribution<int> run(1, nMaxRun);
    std::uint32_t value = 0;
    int left = 0;
    for (std::int32_t y = 0; y < height; ++y)
    {
        for (std::int32_t x = 0; x < width; ++x)
        {
            if (left-- == 0)
            {
                value = rng() & mask;
                left = run(rng) - 1;
            }
            skinkit::SetPixel(src, x, y, value);
        }
    }
    return src;
}

} // namespace picture_test
