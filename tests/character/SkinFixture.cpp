#include "SkinFixture.h"

#include "OutlineBuilder.h"
#include "report/LogFile.h"
#include "support/TempFile.h"

#include <gtest/gtest.h>

uint32_t FrameColour(int nFrame)
{
    static const uint32_t aColours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF};
    return aColours[nFrame % 6];
}

COLORREF Rgb(uint32_t rrggbb)
{
    return RGB((rrggbb >> 16) & 0xFF, (rrggbb >> 8) & 0xFF, rrggbb & 0xFF);
}

skinkit::SKINENTRY MakeEntry(const STRIPLAYOUT& strip)
{
    const int nStripWidth =
        strip.nStripWidth ? strip.nStripWidth : strip.nFrameWidth * strip.nFrames;
    skinkit::DIBSOURCE dib = skinkit::CreateDibSource(nStripWidth, strip.nHeight, strip.wBits);
    dib.bTopDown = strip.bTopDown;
    if (strip.wBits <= 8)
    {
        for (int i = 0; i < (1 << strip.wBits) && i < 256; ++i)
            dib.palette.push_back(FrameColour(i));
    }
    for (int x = 0; x < nStripWidth; ++x)
    {
        const int nFrame = x / strip.nFrameWidth;
        for (int y = 0; y < strip.nHeight; ++y)
        {
            const int nColour = y < strip.nTopRows ? nFrame + 1 : nFrame;
            const bool bHidden =
                strip.bHiddenBlack && !strip.mask.empty() &&
                !strip.mask[static_cast<size_t>(y * strip.nFrameWidth + x % strip.nFrameWidth)];
            skinkit::SetPixel(dib, x, y,
                              strip.wBits <= 8 ? static_cast<uint32_t>(nColour % (1 << strip.wBits))
                              : bHidden        ? 0u
                                               : FrameColour(nColour));
        }
    }
    skinkit::SKINENTRY entry;
    entry.picture = skinkit::BuildPictureBlob(dib);
    if (strip.bShapes)
    {
        std::vector<bool> visible(static_cast<size_t>(nStripWidth * strip.nHeight), true);
        if (!strip.mask.empty())
        {
            for (int y = 0; y < strip.nHeight; ++y)
                for (int x = 0; x < nStripWidth; ++x)
                    visible[static_cast<size_t>(y * nStripWidth + x)] =
                        strip.mask[static_cast<size_t>(y * strip.nFrameWidth +
                                                       x % strip.nFrameWidth)];
        }
        const skinkit::FRAMEMASK mask = skinkit::MaskFromBools(nStripWidth, strip.nHeight, visible);
        entry.shape = skinkit::BuildShapeBlob(
            skinkit::BuildOutlines(skinkit::SplitFrames(mask, strip.nFrameWidth)));
    }
    return entry;
}

std::string PicEntry(const std::string& strName, int nX, int nY, int nW, int nH, int nDelay,
                     int nRepeat, int nNext, int nInterval, int nStepLen, int nMode, int nAngle,
                     const std::string& strMask)
{
    auto opt = [](int n) { return n < 0 ? std::string() : std::to_string(n); };
    return strName + "," + strMask + ",," + opt(nX) + "," + opt(nY) + "," + std::to_string(nW) +
           "," + std::to_string(nH) + "," + std::to_string(nDelay) + "," + std::to_string(nRepeat) +
           "," + opt(nNext) + "," + std::to_string(nInterval) + "," + std::to_string(nStepLen) +
           "," + std::to_string(nMode) + "," + std::to_string(nAngle);
}

PicEntryOf& PicEntryOf::At(int x, int y)
{
    nX = x;
    nY = y;
    return *this;
}

PicEntryOf& PicEntryOf::Size(int w, int h)
{
    nW = w;
    nH = h;
    return *this;
}

PicEntryOf& PicEntryOf::Delay(int nMs)
{
    nDelay = nMs;
    return *this;
}

PicEntryOf& PicEntryOf::Repeat(int n)
{
    nRepeat = n;
    return *this;
}

PicEntryOf& PicEntryOf::Next(int nIndex)
{
    nNext = nIndex;
    return *this;
}

PicEntryOf& PicEntryOf::Moving(int nIntervalMs, int nStep)
{
    nInterval = nIntervalMs;
    nStepLen = nStep;
    return *this;
}

PicEntryOf& PicEntryOf::Jumping()
{
    nMode = 1;
    return *this;
}

PicEntryOf& PicEntryOf::Angle(int nDegrees)
{
    nAngle = nDegrees;
    return *this;
}

PicEntryOf& PicEntryOf::Mask(const std::string& strMaskName)
{
    strMask = strMaskName;
    return *this;
}

std::string PicEntryOf::Text() const
{
    return PicEntry(strName, nX, nY, nW, nH, nDelay, nRepeat, nNext, nInterval, nStepLen, nMode,
                    nAngle, strMask);
}

std::string MainConfig(const std::string& strPictures, const std::string& strMenu)
{
    std::string s = "VerMajor=\"1\"\nVerMinor=\"0\"\n";
    if (!strMenu.empty())
        s += "Menu=\"" + strMenu + "\"\n";
    return s + "Top=\"1\"\n" + strPictures;
}

std::string WritePlayerFile(const std::string& strName, const skinkit::Bytes& package)
{
    skinkit::Bytes player(4096, 'M');
    const skinkit::Bytes file = skinkit::AppendPackage(player, package);
    const std::string strPath = TestPath(strName);
    EXPECT_TRUE(WriteWholeFile(strPath, file));
    return strPath;
}

std::string WriteSkinFile(const std::string& strName, const skinkit::SKINPACKAGE& package)
{
    return WritePlayerFile(strName, skinkit::BuildPackage(package));
}

std::string WriteSparseSkinFile(const std::string& strName, const skinkit::Bytes& player,
                                const skinkit::SPARSEPACKAGE& package)
{
    const std::string strPath = TestPath(strName);
    std::vector<FILEPIECE> pieces = {{0, player.data(), player.size()}};
    for (const skinkit::STOREDRUN& run : skinkit::StoredRuns(package))
        pieces.push_back({skinkit::SKIN_PACKAGE_OFFSET + run.ullAt, run.p, run.n});
    EXPECT_TRUE(WriteSparseFile(strPath, pieces, skinkit::SKIN_PACKAGE_OFFSET + package.Size()));
    return strPath;
}

ZuvelLogWatch::ZuvelLogWatch()
    : dwStart(SetFilePointer(g_ZuvelLog.GetHandle(), 0, nullptr, FILE_CURRENT))
{
}

std::string ZuvelLogWatch::Text() const
{
    HANDLE h = g_ZuvelLog.GetHandle();
    const DWORD dwEnd = SetFilePointer(h, 0, nullptr, FILE_CURRENT);
    std::string s(dwEnd - dwStart, '\0');
    SetFilePointer(h, static_cast<LONG>(dwStart), nullptr, FILE_BEGIN);
    DWORD dwRead = 0;
    if (!s.empty())
        ReadFile(h, &s[0], static_cast<DWORD>(s.size()), &dwRead, nullptr);
    SetFilePointer(h, static_cast<LONG>(dwEnd), nullptr, FILE_BEGIN);
    s.resize(dwRead);
    return s;
}
