#include "CharacterIcon.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zskin
{

namespace
{

// A pixel with its colour multiplied by its alpha, so that averages and
// blends of transparent and opaque pixels keep the opaque ones' colour.
struct PREMUL
{
    double r = 0, g = 0, b = 0, a = 0;
    void Add(const std::uint8_t* p, double w)
    {
        const double a0 = p[3] * w;
        r += p[0] * a0;
        g += p[1] * a0;
        b += p[2] * a0;
        a += a0;
    }
    // Back to a straight-alpha pixel; dwWeight is the sum of the weights.
    void Store(std::uint8_t* p, double dWeight) const
    {
        auto byte = [](double v) { return std::uint8_t(std::lround(std::clamp(v, 0.0, 255.0))); };
        p[3] = byte(dWeight > 0 ? a / dWeight : 0);
        if (a <= 0)
        {
            p[0] = p[1] = p[2] = 0;
            return;
        }
        p[0] = byte(r / a);
        p[1] = byte(g / a);
        p[2] = byte(b / a);
    }
};

// Area averaging: each target pixel is the mean of the source area it
// covers, partly covered pixels by the part they give.
RGBAIMAGE Shrink(const RGBAIMAGE& src, int dw, int dh)
{
    RGBAIMAGE out(dw, dh);
    const double fx = double(src.nWidth) / dw, fy = double(src.nHeight) / dh;
    for (int y = 0; y < dh; ++y)
    {
        const double y0 = y * fy, y1 = (y + 1) * fy;
        for (int x = 0; x < dw; ++x)
        {
            const double x0 = x * fx, x1 = (x + 1) * fx;
            PREMUL sum;
            double dWeight = 0;
            for (int sy = int(y0); sy < std::min(src.nHeight, int(std::ceil(y1))); ++sy)
            {
                const double wy = std::min(y1, sy + 1.0) - std::max(y0, double(sy));
                for (int sx = int(x0); sx < std::min(src.nWidth, int(std::ceil(x1))); ++sx)
                {
                    const double w = wy * (std::min(x1, sx + 1.0) - std::max(x0, double(sx)));
                    sum.Add(src.At(sx, sy), w);
                    dWeight += w;
                }
            }
            sum.Store(out.At(x, y), dWeight);
        }
    }
    return out;
}

// Bilinear: each target pixel's centre placed in the source, between the
// four nearest source pixels.
RGBAIMAGE Grow(const RGBAIMAGE& src, int dw, int dh)
{
    RGBAIMAGE out(dw, dh);
    for (int y = 0; y < dh; ++y)
    {
        const double sy = std::clamp((y + 0.5) * src.nHeight / dh - 0.5, 0.0, src.nHeight - 1.0);
        const int y0 = int(sy), y1 = std::min(y0 + 1, src.nHeight - 1);
        const double ty = sy - y0;
        for (int x = 0; x < dw; ++x)
        {
            const double sx = std::clamp((x + 0.5) * src.nWidth / dw - 0.5, 0.0, src.nWidth - 1.0);
            const int x0 = int(sx), x1 = std::min(x0 + 1, src.nWidth - 1);
            const double tx = sx - x0;
            PREMUL sum;
            sum.Add(src.At(x0, y0), (1 - tx) * (1 - ty));
            sum.Add(src.At(x1, y0), tx * (1 - ty));
            sum.Add(src.At(x0, y1), (1 - tx) * ty);
            sum.Add(src.At(x1, y1), tx * ty);
            sum.Store(out.At(x, y), 1.0);
        }
    }
    return out;
}

} // namespace

RGBAIMAGE FitSquare(const RGBAIMAGE& src, int nSize)
{
    RGBAIMAGE out(nSize, nSize);
    if (src.nWidth <= 0 || src.nHeight <= 0)
        return out;
    const double scale = std::min(double(nSize) / src.nWidth, double(nSize) / src.nHeight);
    const int dw = std::clamp(int(std::lround(src.nWidth * scale)), 1, nSize);
    const int dh = std::clamp(int(std::lround(src.nHeight * scale)), 1, nSize);
    const RGBAIMAGE scaled = dw == src.nWidth && dh == src.nHeight ? src
                             : scale < 1                          ? Shrink(src, dw, dh)
                                                                  : Grow(src, dw, dh);
    out.Paste(scaled, (nSize - dw) / 2, (nSize - dh) / 2);
    return out;
}

RGBAIMAGE TrimToVisible(const RGBAIMAGE& src)
{
    int x0 = src.nWidth, y0 = src.nHeight, x1 = -1, y1 = -1;
    for (int y = 0; y < src.nHeight; ++y)
        for (int x = 0; x < src.nWidth; ++x)
            if (src.At(x, y)[3] >= 128)
            {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0)
        return src;
    return src.Crop(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

ICONIMAGE MakeIconImage(const RGBAIMAGE& square)
{
    const int n = square.nWidth;
    const std::size_t maskStride = std::size_t((n + 31) / 32) * 4;
    BITMAPINFOHEADER bi = {};
    bi.biSize = sizeof bi;
    bi.biWidth = n;
    bi.biHeight = 2 * n; // the colours and the mask, one above the other
    bi.biPlanes = 1;
    bi.biBitCount = 32;
    bi.biCompression = BI_RGB;
    bi.biSizeImage = DWORD(std::size_t(n) * n * 4 + maskStride * n);
    ICONIMAGE icon;
    icon.nWidth = icon.nHeight = n;
    icon.nBits = 32;
    icon.data.resize(sizeof bi + bi.biSizeImage, 0);
    std::memcpy(icon.data.data(), &bi, sizeof bi);
    std::uint8_t* pColours = icon.data.data() + sizeof bi;
    std::uint8_t* pMask = pColours + std::size_t(n) * n * 4;
    for (int y = 0; y < n; ++y)
    {
        const int row = n - 1 - y; // bottom row first
        for (int x = 0; x < n; ++x)
        {
            const std::uint8_t* p = square.At(x, y);
            std::uint8_t* q = pColours + (std::size_t(row) * n + x) * 4;
            // Alpha draws the icon; the mask, for a system that draws
            // without alpha, takes the desktop where the picture is mostly
            // clear.
            q[0] = p[3] ? p[2] : 0;
            q[1] = p[3] ? p[1] : 0;
            q[2] = p[3] ? p[0] : 0;
            q[3] = p[3];
            if (p[3] < 128)
                pMask[std::size_t(row) * maskStride + std::size_t(x / 8)] |=
                    std::uint8_t(0x80 >> (x % 8));
        }
    }
    return icon;
}

std::vector<ICONIMAGE> MakeIconImages(const RGBAIMAGE& src)
{
    std::vector<ICONIMAGE> images;
    for (int n : ICON_SIZES)
        images.push_back(MakeIconImage(FitSquare(src, n)));
    return images;
}

bool IconToRgba(const ICONIMAGE& icon, RGBAIMAGE& out)
{
    BITMAPINFOHEADER bi;
    if (icon.data.size() < sizeof bi)
        return false;
    std::memcpy(&bi, icon.data.data(), sizeof bi);
    const int w = bi.biWidth, h = bi.biHeight / 2;
    if (bi.biBitCount != 32 || w <= 0 || h <= 0 || w > 256 || h > 256 ||
        icon.data.size() < bi.biSize + std::size_t(w) * h * 4)
        return false;
    out = RGBAIMAGE(w, h);
    const std::uint8_t* p = icon.data.data() + bi.biSize;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const std::uint8_t* q = p + (std::size_t(h - 1 - y) * w + x) * 4;
            std::uint8_t* o = out.At(x, y);
            o[0] = q[2];
            o[1] = q[1];
            o[2] = q[0];
            o[3] = q[3];
        }
    return true;
}

std::vector<ICONIMAGE> FrameIconImages(const RGBAIMAGE& frame)
{
    RGBAIMAGE visible = frame;
    for (int y = 0; y < visible.nHeight; ++y)
        for (int x = 0; x < visible.nWidth; ++x)
            visible.At(x, y)[3] = visible.At(x, y)[3] >= 128 ? 255 : 0;
    return MakeIconImages(TrimToVisible(visible));
}

bool IconFileFor(const std::vector<ICONIMAGE>& icon, const RGBAIMAGE* pFirstFrame,
                 RGBAIMAGE& out)
{
    if (icon.empty())
        return false;
    if (pFirstFrame)
    {
        const std::vector<ICONIMAGE> made = FrameIconImages(*pFirstFrame);
        if (made.size() == icon.size() &&
            std::equal(made.begin(), made.end(), icon.begin(),
                       [](const ICONIMAGE& a, const ICONIMAGE& b) { return a.data == b.data; }))
            return false;
    }
    const ICONIMAGE* pLargest = nullptr;
    for (const ICONIMAGE& i : icon)
        if (i.nBits == 32 && (!pLargest || i.nWidth > pLargest->nWidth))
            pLargest = &i;
    return pLargest && IconToRgba(*pLargest, out);
}

} // namespace zskin
