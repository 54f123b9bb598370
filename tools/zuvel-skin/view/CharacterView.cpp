#include "CharacterView.h"

#include "Guard.h"
#include "Paths.h"

#include "character/CharacterSkin.h"
#include "picture/DibImage.h"
#include "picture/DibLayout.h"
#include "skin/PicConfig.h"
#include "skin/TextScanner.h"

#include <algorithm>
#include <cstring>

namespace zskin
{

namespace
{

template <class T> T ReadAt(const unsigned char* p, std::size_t at)
{
    T v;
    std::memcpy(&v, p + at, sizeof v);
    return v;
}

// The player's pictures, released whatever happens.
class CPlayerCharacter
{
public:
    ~CPlayerCharacter()
    {
        // After a fault the pictures may be half made: they are left behind.
        if (bFaulted)
            return;
        try
        {
            Guarded([this] { skin.ReleasePictures(nullptr); });
        }
        catch (const PlayerFault&)
        {
        }
    }
    CCharacterSkin skin;
    bool bFaulted = false;
};

// Alpha from the region's rectangles: asking for each pixel took seconds
// for a frame of a million pixels.
void ApplyRegion(HRGN hRgn, RGBAIMAGE& frame)
{
    for (std::size_t i = 3; i < frame.pixels.size(); i += 4)
        frame.pixels[i] = 0;
    const DWORD dwSize = GetRegionData(hRgn, 0, nullptr);
    std::vector<DWORD> data((dwSize + sizeof(DWORD) - 1) / sizeof(DWORD) + 1);
    RGNDATA* pData = reinterpret_cast<RGNDATA*>(data.data());
    if (!dwSize || GetRegionData(hRgn, dwSize, pData) == 0)
    {
        for (int y = 0; y < frame.nHeight; ++y)
            for (int x = 0; x < frame.nWidth; ++x)
                frame.At(x, y)[3] = PtInRegion(hRgn, x, y) ? 255 : 0;
        return;
    }
    const RECT* pRects = reinterpret_cast<const RECT*>(pData->Buffer);
    for (DWORD i = 0; i < pData->rdh.nCount; ++i)
    {
        const RECT& r = pRects[i];
        for (LONG y = std::max<LONG>(r.top, 0); y < std::min<LONG>(r.bottom, frame.nHeight); ++y)
            for (LONG x = std::max<LONG>(r.left, 0); x < std::min<LONG>(r.right, frame.nWidth); ++x)
                frame.At(int(x), int(y))[3] = 255;
    }
}

std::vector<long> OutlineCounts(const SKINBLOB& shape, DWORD dwFrames)
{
    std::vector<long> counts(dwFrames, -1);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(shape.strData.PtrAt(0));
    const std::size_t len = shape.dwDataLen;
    if (len < 4)
        return counts;
    std::size_t at = 4;
    for (DWORD i = 0; i < dwFrames && at + 4 <= len; ++i)
    {
        const DWORD n = ReadAt<DWORD>(p, at);
        counts[i] = static_cast<long>(n);
        at += 4 + std::size_t(n) * 16;
    }
    return counts;
}

void Describe(const CCharacterSkin& skin, PICSLOT* pSlot, const std::string& strRole, int nEntry,
              PICTUREVIEW& v)
{
    const PICCONFIG& c = *pSlot->pConfig;
    v.strName = c.strName.HasData() ? c.strName.GetStr() : "";
    v.strRole = strRole;
    v.nEntry = nEntry;
    v.nX = c.nX;
    v.nY = c.nY;
    v.nWidth = c.dwWidth;
    v.nHeight = c.dwHeight;
    v.dwFrameDelay = c.dwFrameDelay;
    v.dwRepeat = c.dwRepeat;
    v.dwMoveInterval = c.dwMoveInterval;
    v.dwStepLen = c.dwStepLen;
    v.dwMoveMode = c.dwMoveMode;
    v.nNext = c.nNext;
    v.dStepX = c.dStepX;
    v.dStepY = c.dStepY;
    v.bMaskName = c.strMaskName.HasData();
    if (DWORD(nEntry) < skin.package.dwPicBlobCount)
    {
        v.dwPictureBytes = skin.package.pPicBlobs[nEntry].dwDataLen;
        v.dwShapeBytes = skin.package.pShapeBlobs[nEntry].dwDataLen;
    }
    v.bLoaded = pSlot->phRgnFrames != nullptr;
    if (!v.bLoaded)
        return;

    // The strip's headers now describe one frame when it was cut: read the
    // strip as the package holds it instead.
    const SKINBLOB& blob = skin.package.pPicBlobs[nEntry];
    CDibImage strip;
    RGBAIMAGE whole;
    if (strip.Load(nullptr, blob.strData.GetStr(), blob.dwDataLen, true))
    {
        DibToRgba(strip.pImage, strip.dwDataSize, whole);
        v.nBits = DibRead<WORD>(strip.pImage, DIB_AT_BIT_COUNT);
        strip.Release();
    }
    v.nStripWidth = whole.nWidth;
    v.nStripHeight = whole.nHeight;

    v.bShapes = pSlot->dwFrameCount != 0;
    for (DWORD i = 0; i < pSlot->dwFrameCount; ++i)
    {
        RGBAIMAGE frame;
        if (pSlot->pFramePics)
            DibToRgba(pSlot->pFramePics[i].pImage, pSlot->pFramePics[i].dwDataSize, frame);
        else
            frame = whole.Crop(int(i) * c.dwWidth, 0, c.dwWidth, c.dwHeight);
        if (HRGN hRgn = pSlot->phRgnFrames[i])
            ApplyRegion(hRgn, frame);
        else
            v.bShapes = false;
        v.frames.push_back(frame);
    }
    if (DWORD(nEntry) < skin.package.dwShapeBlobCount)
        v.outlineRects = OutlineCounts(skin.package.pShapeBlobs[nEntry], pSlot->dwFrameCount);
}

// Why the player's LoadPictureFrames gave up on a picture.
std::string WhyNotLoaded(const CCharacterSkin& skin, const PICTUREVIEW& v)
{
    const std::string strWho = v.strRole + " \"" + v.strName + "\"";
    if (DWORD(v.nEntry) >= skin.package.dwPicBlobCount)
        return strWho + " has no package entry " + std::to_string(v.nEntry) + " (the package has " +
               std::to_string(skin.package.dwPicBlobCount) + ")";
    const SKINBLOB& blob = skin.package.pPicBlobs[v.nEntry];
    CDibImage strip;
    if (!blob.dwDataLen || !strip.Load(nullptr, blob.strData.GetStr(), blob.dwDataLen, true))
        return strWho + ": entry " + std::to_string(v.nEntry) +
               " holds no picture the player can decode";
    strip.Release();
    return strWho + ": its picture holds no whole frame of " + std::to_string(v.nWidth) + "x" +
           std::to_string(v.nHeight);
}

// Why a file the player's reader found no package in cannot be opened, or
// empty when it opens: a path the system refuses says so, not "no package".
std::string WhyNotOpened(const std::wstring& path)
{
    const HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return "cannot be opened: " + SystemReason(GetLastError());
    CloseHandle(h);
    return std::string();
}

void ReadInto(const std::string& strPath, CHARACTERVIEW& view, CPlayerCharacter& pc)
{
    CCharacterSkin& skin = pc.skin;
    const std::wstring path = LongPath(strPath);
    const bool bRead = skin.package.ReadFromW(path.c_str());
    view.header = skin.package.pkgHeader;
    if (skin.package.strConfigText.HasData())
        view.strMainText.assign(skin.package.strConfigText.GetStr(), skin.package.strConfigText.GetLength());
    if (skin.package.strMenuText.HasData())
        view.strMenuText.assign(skin.package.strMenuText.GetStr(), skin.package.strMenuText.GetLength());
    view.dwEntries = skin.package.dwPicBlobCount;
    view.bPackage = !view.strMainText.empty();
    if (!view.bPackage)
    {
        view.strProblem = WhyNotOpened(path);
        if (view.strProblem.empty())
            view.strProblem = "the file carries no skin package the player can read";
        return;
    }
    if (!bRead)
        view.strProblem = "the player's reader refuses the package's entries (a block past its "
                          "64 MB ceiling, or a damaged entry table)";

    MAINCONFIG config;
    view.bParsed = ParseMainConfig(skin.package.strConfigText, skin.package.dwPicBlobCount, config);
    view.error = config.error;
    if (config.strMenuName.HasData())
        view.strMenuName = config.strMenuName.GetStr();
    skin.TakePictures(config);
    const bool bLoaded = view.bParsed && skin.LoadPictures();
    if (view.bParsed)
    {
        ParseDesktopConfig(skin.package.strConfigText, skin.pPics, skin.dwPicCount, view.desktop);
        ParseScaleConfig(skin.package.strConfigText, view.scale);
        ParseBehaviourConfig(skin.package.strConfigText, skin.pPics, skin.dwPicCount, view.behave);
    }

    int nEntry = 0;
    auto add = [&](PICSLOT* pSlot, const std::string& strRole)
    {
        PICTUREVIEW v;
        Describe(skin, pSlot, strRole, nEntry++, v);
        view.pictures.push_back(v);
    };
    if (view.bParsed)
    {
        if (skin.pPicMain)
            add(skin.pPicMain, "main picture");
        if (skin.pPicDrag)
            add(skin.pPicDrag, "drag picture");
        for (DWORD i = 0; i < skin.dwPicCount; ++i)
            add(&skin.pPics[i], "list picture " + std::to_string(i));
    }

    if (!view.bParsed)
        view.strProblem = "the player cannot parse its main configuration";
    else if (!bLoaded)
    {
        // A refused entry table says more than the picture it left without data.
        for (const PICTUREVIEW& v : view.pictures)
            if (!v.bLoaded && view.strProblem.empty())
                view.strProblem = WhyNotLoaded(skin, v);
    }
    else
    {
        CTextScanner name;
        config.strMenuName.AttachScanner(name);
        if (config.strMenuName.HasData() && name.RestEquals("Menu.conf") &&
            !skin.package.strMenuText.HasData())
            view.strProblem = "its main configuration names \"Menu.conf\" but the package has no "
                              "menu text";
        else
            view.bStarts = true;
    }
}

} // namespace

bool DibToRgba(const unsigned char* p, unsigned long dwSize, RGBAIMAGE& out)
{
    if (!p || dwSize < DIB_AT_CORE_BIT_COUNT + sizeof(WORD))
        return false;
    const DWORD dwOffBits = DibRead<DWORD>(p, DIB_AT_OFF_BITS);
    const DWORD dwHeader = DibRead<DWORD>(p, DIB_AT_HEADER_SIZE);
    long nWidth, nHeight;
    WORD wBits;
    DWORD dwColours = 0;
    std::size_t entry = 4;
    if (dwHeader == DIB_CORE_HEADER_SIZE)
    {
        nWidth = DibRead<WORD>(p, DIB_AT_CORE_WIDTH);
        nHeight = DibRead<WORD>(p, DIB_AT_CORE_HEIGHT);
        wBits = DibRead<WORD>(p, DIB_AT_CORE_BIT_COUNT);
        entry = 3;
    }
    else
    {
        if (dwSize < DIB_INFO_HEADER_END)
            return false;
        nWidth = DibRead<LONG>(p, DIB_AT_WIDTH);
        nHeight = DibRead<LONG>(p, DIB_AT_HEIGHT);
        wBits = DibRead<WORD>(p, DIB_AT_BIT_COUNT);
        dwColours = DibRead<DWORD>(p, DIB_AT_CLR_USED);
    }
    const bool bTopDown = nHeight < 0;
    if (bTopDown)
        nHeight = -nHeight;
    // Bounded as build bounds what it writes: at 8 bits a pixel, the least
    // it stores, a picture within the player's ceiling has at most
    // MAX_PICTURE_BYTES pixels, in any shape (a strip of 256 frames is wide,
    // a frame may be 1 x 200000).
    if (nWidth <= 0 || nHeight <= 0 || ULONGLONG(nWidth) * ULONGLONG(nHeight) > MAX_PICTURE_BYTES)
        return false;
    if (wBits <= 8 && dwColours == 0)
        dwColours = 1u << wBits;
    const std::size_t palette = DIB_FILE_HEADER_SIZE + std::size_t(dwHeader);
    const std::size_t stride = ((std::size_t(nWidth) * wBits + 31) / 32) * 4;
    if (dwOffBits > dwSize || stride * std::size_t(nHeight) > dwSize - dwOffBits)
        return false;
    auto colour = [&](DWORD i) -> std::uint32_t
    {
        const std::size_t at = palette + std::size_t(i) * entry;
        if (i >= dwColours || at + 3 > dwSize)
            return 0;
        return (std::uint32_t(p[at + 2]) << 16) | (std::uint32_t(p[at + 1]) << 8) | p[at];
    };
    out = RGBAIMAGE(int(nWidth), int(nHeight));
    for (long y = 0; y < nHeight; ++y)
    {
        const unsigned char* row =
            p + dwOffBits + stride * std::size_t(bTopDown ? y : nHeight - 1 - y);
        for (long x = 0; x < nWidth; ++x)
        {
            std::uint32_t rgb = 0;
            switch (wBits)
            {
            case 1:
                rgb = colour((row[x / 8] >> (7 - x % 8)) & 1);
                break;
            case 4:
                rgb = colour((row[x / 2] >> (x % 2 ? 0 : 4)) & 15);
                break;
            case 8:
                rgb = colour(row[x]);
                break;
            case 16:
            {
                const WORD w = ReadAt<WORD>(row, std::size_t(x) * 2);
                const auto c5 = [](unsigned v) { return (v << 3) | (v >> 2); };
                rgb = (c5((w >> 10) & 31) << 16) | (c5((w >> 5) & 31) << 8) | c5(w & 31);
                break;
            }
            case 24:
            case 32:
            {
                const unsigned char* px = row + std::size_t(x) * (wBits / 8);
                rgb = (std::uint32_t(px[2]) << 16) | (std::uint32_t(px[1]) << 8) | px[0];
                break;
            }
            default:
                return false;
            }
            out.Set(int(x), int(y), rgb, 255);
        }
    }
    return true;
}

CHARACTERVIEW ReadCharacter(const std::string& strPath)
{
    CHARACTERVIEW view;
    CPlayerCharacter pc;
    try
    {
        Guarded([&] { ReadInto(strPath, view, pc); });
    }
    catch (const PlayerFault& e)
    {
        pc.bFaulted = true;
        view.bStarts = false;
        view.strProblem = e.what();
    }
    return view;
}

} // namespace zskin
