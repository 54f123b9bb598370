// Pictures as authors make them: PNG strips and animated GIFs, read and
// written through stb_image. Pixels are RGBA, rows top first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zskin
{

struct RGBAIMAGE
{
    int nWidth = 0;
    int nHeight = 0;
    std::vector<std::uint8_t> pixels; // 4 bytes a pixel: R, G, B, A

    RGBAIMAGE() = default;
    // Transparent black; std::bad_alloc for a size whose bytes no memory holds.
    RGBAIMAGE(int w, int h);
    std::uint8_t* At(int x, int y) { return &pixels[(std::size_t(y) * nWidth + x) * 4]; }
    const std::uint8_t* At(int x, int y) const
    {
        return &pixels[(std::size_t(y) * nWidth + x) * 4];
    }
    // 0xRRGGBB
    std::uint32_t Rgb(int x, int y) const;
    // Nothing outside the image.
    void Set(int x, int y, std::uint32_t rgb, std::uint8_t alpha);
    // Copies src with its top-left corner at (x, y), clipped.
    void Paste(const RGBAIMAGE& src, int x, int y);
    RGBAIMAGE Crop(int x, int y, int w, int h) const;
};

// An image file: a PNG is one strip; a GIF's frames are laid side by side
// into one, with each frame's delay.
struct IMAGEFILE
{
    RGBAIMAGE strip;
    bool bGif = false;
    int nFrames = 1;
    int nFrameWidth = 0;
    std::vector<int> delays; // milliseconds per GIF frame
    std::string strWarning;  // what was read but looks wrong, for the caller to pass on
};

// False with a reason when the file cannot be read or decoded, or its
// pixels could never fit the player's ceiling for a picture (told from the
// image's header, before it is decoded). With nMaxFrames, a GIF of more
// frames is not decoded: out has its nFrames, and no strip, for the
// caller's message.
bool LoadImageFile(const std::string& strPath, IMAGEFILE& out, std::string& strError,
                   int nMaxFrames = 0);
// The same from bytes already read (a picture carried inside another file).
bool LoadImageData(const std::vector<std::uint8_t>& data, IMAGEFILE& out, std::string& strError,
                   int nMaxFrames = 0);
// A PNG's size from its header alone, without decoding it: false for
// anything else, and for a header that decoding would refuse.
bool ReadPngSize(const std::string& strPath, int& nWidth, int& nHeight);
bool WritePng(const std::string& strPath, const RGBAIMAGE& image, std::string& strError);
// PNG or GIF by the file's first bytes, whatever its name.
bool IsImageData(const std::vector<std::uint8_t>& data);

// For a picture with no name.png or name.gif: "; name.jpg is there, but..."
// naming a file of that name in another format, which build does not read;
// empty when there is none.
std::string OtherFormatNote(const std::string& strDir, const std::string& strName);

// Paths are UTF-8; pReason gets the system's words for a failure.
bool ReadFileBytes(const std::string& strPath, std::vector<std::uint8_t>& out,
                   std::string* pReason = nullptr);
bool WriteFileBytes(const std::string& strPath, const std::vector<std::uint8_t>& data,
                    std::string* pReason = nullptr);
bool ReadFileText(const std::string& strPath, std::string& out);
// At most the first nMax bytes of a file.
bool ReadFileHead(const std::string& strPath, std::size_t nMax, std::vector<std::uint8_t>& out,
                  std::string* pReason = nullptr);

} // namespace zskin
