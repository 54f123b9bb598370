#include "Image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include "GifDecoder.h"
#include "Paths.h"
#include "StbImpl.h"
#include "picture/DibImage.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <stdexcept>

namespace zskin
{

namespace
{

// One handle, closed with its owner.
class CFileHandle
{
public:
    explicit CFileHandle(HANDLE h) : h(h) {}
    ~CFileHandle()
    {
        if (Valid())
            CloseHandle(h);
    }
    CFileHandle(const CFileHandle&) = delete;
    CFileHandle& operator=(const CFileHandle&) = delete;
    bool Valid() const { return h != INVALID_HANDLE_VALUE; }
    HANDLE h;
};

std::string Megabytes(unsigned long long n)
{
    return std::to_string((n + 1024 * 1024 - 1) / (1024 * 1024)) + " MB";
}

bool Failed(std::string* pReason)
{
    if (pReason)
        *pReason = SystemReason(GetLastError());
    return false;
}

// What stb_image could not read, in words; it sometimes gives no reason.
std::string Unreadable(const char* pWhat, const std::vector<std::uint8_t>& data)
{
    const char* pReason = stbi_failure_reason();
    std::string s = std::string("is no readable ") + pWhat;
    if (pReason && *pReason)
        return s + " (" + pReason + ")";
    if (data.empty())
        return s + ": the file is empty";
    char sz[64];
    std::snprintf(sz, sizeof sz, ": it starts with the bytes %02X %02X %02X %02X", data[0],
                  data.size() > 1 ? data[1] : 0, data.size() > 2 ? data[2] : 0,
                  data.size() > 3 ? data[3] : 0);
    return s + sz + "; save it as PNG or GIF";
}

// A size whose bytes a 32-bit size cannot count is more memory than there
// is: refused as such, never allocated short.
std::size_t PixelBytes(int w, int h)
{
    if (w < 0 || h < 0)
        throw std::length_error("an image of " + std::to_string(w) + "x" + std::to_string(h));
    const unsigned long long n = 4ull * std::uint32_t(w) * std::uint32_t(h);
    if (n > std::vector<std::uint8_t>().max_size())
        throw std::bad_alloc();
    return std::size_t(n);
}

} // namespace

RGBAIMAGE::RGBAIMAGE(int w, int h) : nWidth(w), nHeight(h), pixels(PixelBytes(w, h), 0) {}

std::uint32_t RGBAIMAGE::Rgb(int x, int y) const
{
    const std::uint8_t* p = At(x, y);
    return (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
}

void RGBAIMAGE::Set(int x, int y, std::uint32_t rgb, std::uint8_t alpha)
{
    if (x < 0 || y < 0 || x >= nWidth || y >= nHeight)
        return;
    std::uint8_t* p = At(x, y);
    p[0] = std::uint8_t(rgb >> 16);
    p[1] = std::uint8_t(rgb >> 8);
    p[2] = std::uint8_t(rgb);
    p[3] = alpha;
}

void RGBAIMAGE::Paste(const RGBAIMAGE& src, int x0, int y0)
{
    for (int y = 0; y < src.nHeight; ++y)
    {
        const int ty = y0 + y;
        if (ty < 0 || ty >= nHeight)
            continue;
        for (int x = 0; x < src.nWidth; ++x)
        {
            const int tx = x0 + x;
            if (tx >= 0 && tx < nWidth)
                std::memcpy(At(tx, ty), src.At(x, y), 4);
        }
    }
}

RGBAIMAGE RGBAIMAGE::Crop(int x0, int y0, int w, int h) const
{
    RGBAIMAGE out(w, h);
    for (int y = 0; y < h && y0 + y < nHeight; ++y)
        for (int x = 0; x < w && x0 + x < nWidth; ++x)
            std::memcpy(out.At(x, y), At(x0 + x, y0 + y), 4);
    return out;
}

bool ReadFileBytes(const std::string& strPath, std::vector<std::uint8_t>& out,
                   std::string* pReason)
{
    return ReadFileHead(strPath, 0x7FFFFFFF, out, pReason);
}

bool ReadFileHead(const std::string& strPath, std::size_t nMax, std::vector<std::uint8_t>& out,
                  std::string* pReason)
{
    CFileHandle file(CreateFileW(LongPath(strPath).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size = {};
    if (!file.Valid() || !GetFileSizeEx(file.h, &size))
        return Failed(pReason);
    if (nMax >= 0x7FFFFFFF && size.QuadPart > 0x7FFFFFFF)
    {
        if (pReason)
            *pReason = "it is larger than 2 GB";
        return false;
    }
    try
    {
        out.resize(std::size_t(std::min<LONGLONG>(size.QuadPart, LONGLONG(nMax))));
    }
    catch (const std::bad_alloc&)
    {
        if (pReason)
            *pReason = "the tool ran out of memory for its " +
                       Megabytes(static_cast<unsigned long long>(size.QuadPart));
        return false;
    }
    std::size_t done = 0;
    while (done < out.size())
    {
        DWORD dwRead = 0;
        const DWORD dwWant = DWORD(std::min<std::size_t>(out.size() - done, 1u << 24));
        if (!ReadFile(file.h, out.data() + done, dwWant, &dwRead, nullptr))
            return Failed(pReason);
        if (!dwRead)
            break;
        done += dwRead;
    }
    out.resize(done);
    return true;
}

bool WriteFileBytes(const std::string& strPath, const std::vector<std::uint8_t>& data,
                    std::string* pReason)
{
    CFileHandle file(CreateFileW(LongPath(strPath).c_str(), GENERIC_WRITE, 0, nullptr,
                                 CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid())
        return Failed(pReason);
    std::size_t done = 0;
    while (done < data.size())
    {
        DWORD dwWritten = 0;
        const DWORD dwWant = DWORD(std::min<std::size_t>(data.size() - done, 1u << 24));
        if (!WriteFile(file.h, data.data() + done, dwWant, &dwWritten, nullptr) || !dwWritten)
            return Failed(pReason);
        done += dwWritten;
    }
    return true;
}

bool ReadFileText(const std::string& strPath, std::string& out)
{
    std::vector<std::uint8_t> data;
    if (!ReadFileBytes(strPath, data))
        return false;
    out.assign(data.begin(), data.end());
    return true;
}

bool IsImageData(const std::vector<std::uint8_t>& data)
{
    static const std::uint8_t png[] = {0x89, 'P', 'N', 'G'};
    return (data.size() >= 4 && std::equal(png, png + 4, data.begin())) ||
           (data.size() >= 4 && std::memcmp(data.data(), "GIF8", 4) == 0);
}

bool LoadImageFile(const std::string& strPath, IMAGEFILE& out, std::string& strError,
                   int nMaxFrames)
{
    std::vector<std::uint8_t> data;
    std::string strReason;
    if (!ReadFileBytes(strPath, data, &strReason))
    {
        strError = "cannot be read: " + strReason;
        return false;
    }
    return LoadImageData(data, out, strError, nMaxFrames);
}

namespace
{

std::string Size(unsigned long long w, unsigned long long h)
{
    return std::to_string(w) + "x" + std::to_string(h);
}

// The least the player holds of a strip of w x h pixels: its rows at 8
// bits a pixel, the smallest depth build writes. What is past the ceiling
// even so is refused before its pixels are decoded.
bool WithinPlayer(unsigned long long w, unsigned long long h, const std::string& strWhat,
                  std::string& strError)
{
    const unsigned long long n = (w * 8 + 31) / 32 * 4 * h;
    if (n <= MAX_PICTURE_BYTES)
        return true;
    strError = "is too large: " + strWhat + " take at least " + Megabytes(n) +
               " in the player, which takes at most " + Megabytes(MAX_PICTURE_BYTES) +
               " for a picture and for its frames; make the image smaller or split it into "
               "pictures";
    return false;
}

std::string OutOfMemory(const std::string& strWhat, unsigned long long nBytes)
{
    return "cannot be decoded: the tool ran out of memory for " + strWhat +
           (nBytes ? " (" + Megabytes(nBytes) + " decoded)" : std::string());
}

// A PNG's size from its header chunk, which the format puts first.
bool PngSize(const std::vector<std::uint8_t>& data, unsigned long& w, unsigned long& h)
{
    if (data.size() < 24 || std::memcmp(data.data() + 12, "IHDR", 4) != 0)
        return false;
    auto be32 = [&](std::size_t at)
    {
        return (unsigned long)data[at] << 24 | (unsigned long)data[at + 1] << 16 |
               (unsigned long)data[at + 2] << 8 | data[at + 3];
    };
    w = be32(16), h = be32(20);
    return true;
}

// The bit depths PNG allows each colour type; stb_image reads any of 1 to
// 16 bits with any type, and a depth the type does not allow comes out as
// something else than the author saw, often nothing visible.
bool PngDepthAllowed(const std::vector<std::uint8_t>& data, std::string& strError)
{
    if (data.size() < 26 || std::memcmp(data.data() + 12, "IHDR", 4) != 0)
        return true;
    struct COLOURTYPE
    {
        unsigned nType;
        const char* pName;
        unsigned nDepths; // bit n: n bits a sample allowed
        const char* pDepths;
    };
    static const COLOURTYPE TYPES[] = {
        {0, "grey", 0x10116, "1, 2, 4, 8 or 16"},
        {2, "RGB", 0x10100, "8 or 16"},
        {3, "palette", 0x00116, "1, 2, 4 or 8"},
        {4, "grey with alpha", 0x10100, "8 or 16"},
        {6, "RGB with alpha", 0x10100, "8 or 16"},
    };
    const unsigned nDepth = data[24], nType = data[25];
    for (const COLOURTYPE& t : TYPES)
        if (t.nType == nType)
        {
            if (nDepth < 17 && (t.nDepths >> nDepth & 1))
                return true;
            strError = "is no valid PNG: its header gives " + std::to_string(nDepth) +
                       " bits a sample for colour type " + std::to_string(nType) + " (" + t.pName +
                       "), which PNG allows only " + t.pDepths +
                       "; save it again with a paint program";
            return false;
        }
    strError = "is no valid PNG: its header gives colour type " + std::to_string(nType) +
               ", which PNG does not have";
    return false;
}

bool LoadGif(const std::vector<std::uint8_t>& data, IMAGEFILE& out, std::string& strError,
             int nMaxFrames, std::string& strWhat, unsigned long long& nBytes)
{
    CGifDecoder gif;
    if (!gif.Open(data.data(), data.size(), strError))
        return false;
    const int w = gif.Width(), h = gif.Height();
    if (!w || !h)
        return strError = "is a GIF of " + Size(w, h) + " pixels: it shows nothing", false;
    int nFrames = 0;
    bool bEndMark = false;
    if (!gif.CountFrames(nFrames, bEndMark, strError))
        return false;
    if (!nFrames)
        return strError = "is a GIF without a frame: it shows nothing", false;
    out.bGif = true;
    out.nFrames = nFrames;
    out.nFrameWidth = w;
    if (nMaxFrames > 0 && nFrames > nMaxFrames)
        return true;
    strWhat = "its " + std::to_string(nFrames) + " frame" + (nFrames == 1 ? "" : "s") + " of " +
              Size(w, h) + " pixels";
    nBytes = 4ull * w * h * nFrames;
    if (!WithinPlayer(1ull * w * nFrames, h, strWhat, strError))
        return false;
    if (!bEndMark)
        out.strWarning = "ends after frame " + std::to_string(nFrames) +
                         " without the GIF's end mark: it may be cut short; its " +
                         std::to_string(nFrames) + " frames are taken";
    out.strip = RGBAIMAGE(w * nFrames, h);
    for (int f = 0; f < nFrames; ++f)
    {
        int nDelay = 0;
        if (!gif.NextFrame(nDelay, strError))
            return false;
        for (int y = 0; y < h; ++y)
            std::memcpy(out.strip.At(f * w, y), gif.Canvas().At(0, y), std::size_t(w) * 4);
        out.delays.push_back(nDelay);
    }
    return true;
}

bool LoadPng(const std::vector<std::uint8_t>& data, IMAGEFILE& out, std::string& strError,
             std::string& strWhat, unsigned long long& nBytes)
{
    if (!PngDepthAllowed(data, strError))
        return false;
    unsigned long w = 0, h = 0;
    if (PngSize(data, w, h))
    {
        strWhat = "its " + Size(w, h) + " pixels";
        nBytes = 4ull * w * h;
        if (!WithinPlayer(w, h, strWhat, strError))
            return false;
    }
    int nWidth = 0, nHeight = 0, comp = 0;
    StbRanOutOfMemory();
    stbi_uc* p = stbi_load_from_memory(data.data(), int(data.size()), &nWidth, &nHeight, &comp, 4);
    if (!p)
    {
        strError =
            StbRanOutOfMemory() ? OutOfMemory(strWhat, nBytes) : Unreadable("PNG or GIF", data);
        return false;
    }
    // The decoded pixels are freed however the copy ends.
    std::unique_ptr<stbi_uc, void (*)(void*)> owner(p, stbi_image_free);
    out.strip = RGBAIMAGE(nWidth, nHeight);
    std::memcpy(out.strip.pixels.data(), p, std::size_t(nWidth) * nHeight * 4);
    out.nFrameWidth = nWidth;
    return true;
}

} // namespace

bool LoadImageData(const std::vector<std::uint8_t>& data, IMAGEFILE& out, std::string& strError,
                   int nMaxFrames)
{
    if (data.size() > 0x7FFFFFFF)
    {
        strError = "is too large";
        return false;
    }
    out = IMAGEFILE();
    std::string strWhat = "its pixels";
    unsigned long long nBytes = 0;
    try
    {
        if (data.size() >= 4 && std::memcmp(data.data(), "GIF8", 4) == 0)
            return LoadGif(data, out, strError, nMaxFrames, strWhat, nBytes);
        return LoadPng(data, out, strError, strWhat, nBytes);
    }
    catch (const std::bad_alloc&)
    {
        out = IMAGEFILE();
        strError = OutOfMemory(strWhat, nBytes);
        return false;
    }
}

namespace
{
void AppendBytes(void* pContext, void* pData, int nSize)
{
    auto* pOut = static_cast<std::vector<std::uint8_t>*>(pContext);
    const auto* p = static_cast<const std::uint8_t*>(pData);
    pOut->insert(pOut->end(), p, p + nSize);
}
} // namespace

bool WritePng(const std::string& strPath, const RGBAIMAGE& image, std::string& strError)
{
    std::vector<std::uint8_t> png;
    if (!stbi_write_png_to_func(AppendBytes, &png, image.nWidth, image.nHeight, 4,
                                image.pixels.data(), image.nWidth * 4))
    {
        strError = "cannot be encoded";
        return false;
    }
    std::string strReason;
    if (!WriteFileBytes(strPath, png, &strReason))
    {
        strError = "cannot be written: " + strReason;
        return false;
    }
    return true;
}

std::string OtherFormatNote(const std::string& strDir, const std::string& strName)
{
    const std::wstring wName = PathOf(strName).wstring();
    std::error_code ec;
    for (std::filesystem::directory_iterator it(PathOf(strDir), ec), end; !ec && it != end;
         it.increment(ec))
    {
        const std::filesystem::path p = it->path().filename();
        // The system's own comparison: a name matches as the file system
        // would match it, in any script.
        if (CompareStringOrdinal(p.stem().c_str(), -1, wName.c_str(), -1, TRUE) != CSTR_EQUAL ||
            !p.has_extension())
            continue;
        const std::string ext = Utf8(p.extension());
        if (_stricmp(ext.c_str(), ".png") == 0 || _stricmp(ext.c_str(), ".gif") == 0)
            continue;
        return "; " + Utf8(p) + " is there, but build reads only PNG and GIF images: save it as " +
               strName + ".png";
    }
    return std::string();
}

bool ReadPngSize(const std::string& strPath, int& nWidth, int& nHeight)
{
    static const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> head;
    std::string strError;
    unsigned long w = 0, h = 0;
    if (!ReadFileHead(strPath, 32, head) || head.size() < 26 ||
        !std::equal(signature, signature + 8, head.begin()) || !PngSize(head, w, h) ||
        !PngDepthAllowed(head, strError) || !w || !h || !WithinPlayer(w, h, "", strError))
        return false;
    nWidth = int(w), nHeight = int(h);
    return true;
}

} // namespace zskin
