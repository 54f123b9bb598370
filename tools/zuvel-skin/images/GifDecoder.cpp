#include "GifDecoder.h"

#include <cstdio>
#include <cstring>

namespace zskin
{

namespace
{

// The blocks of a GIF after its header, by their first byte.
const std::uint8_t EXTENSION = 0x21, IMAGE = 0x2C, TRAILER = 0x3B;
const std::uint8_t GRAPHIC_CONTROL = 0xF9;
// Screen and image flags.
const std::uint8_t HAS_COLOUR_TABLE = 0x80, INTERLACED = 0x40, TABLE_SIZE = 0x07;
// Graphic control flags.
const std::uint8_t HAS_TRANSPARENCY = 0x01, DISPOSAL = 0x1C;
const int DISPOSAL_SHIFT = 2, RESTORE_BACKGROUND = 2, RESTORE_PREVIOUS = 3;
// The largest LZW minimum code size whose codes fit the 12 bits.
const std::uint8_t MAX_MIN_CODE_SIZE = 11;
// The header, the screen descriptor; an image descriptor after its 0x2C.
const std::size_t HEADER_SIZE = 13, IMAGE_DESCRIPTOR_SIZE = 9;
// A pixel is drawn when its colour's alpha is above this, as stb drew it.
const std::uint8_t DRAWN_ALPHA = 128;

void ReadColours(const std::uint8_t* p, int nColours, int nTransparent, std::uint8_t (*out)[4])
{
    for (int i = 0; i < nColours; ++i)
    {
        out[i][0] = p[3 * i];
        out[i][1] = p[3 * i + 1];
        out[i][2] = p[3 * i + 2];
        out[i][3] = i == nTransparent ? 0 : 255;
    }
}

int TableColours(std::uint8_t bFlags)
{
    return 2 << (bFlags & TABLE_SIZE);
}

// Where the codes of a patch go: rows top to bottom, or the four passes of
// an interlaced image (every 8th row from 0, every 8th from 4, every 4th
// from 2, every 2nd from 1). Codes past the patch's end are dropped.
struct PATCHWALK
{
    int w, h, x = 0, y = 0, nStep, nPass;
    PATCHWALK(int w, int h, bool bInterlaced)
        : w(w), h(h), y(w > 0 ? 0 : h), nStep(bInterlaced ? 8 : 1), nPass(bInterlaced ? 3 : 0)
    {
    }
    bool Done() const { return y >= h; }
    void Advance()
    {
        if (++x < w)
            return;
        x = 0;
        y += nStep;
        while (y >= h && nPass > 0)
        {
            nStep = 1 << nPass;
            y = nStep >> 1;
            --nPass;
        }
    }
};

} // namespace

bool CGifDecoder::CURSOR::Byte(std::uint8_t& b)
{
    if (at >= n)
        return false;
    b = p[at++];
    return true;
}

bool CGifDecoder::CURSOR::Word(int& w)
{
    std::uint8_t lo = 0, hi = 0;
    if (!Byte(lo) || !Byte(hi))
        return false;
    w = lo | (hi << 8);
    return true;
}

bool CGifDecoder::CURSOR::Skip(std::size_t k)
{
    if (k > n - at)
        return false;
    at += k;
    return true;
}

bool CGifDecoder::CURSOR::SkipSubBlocks()
{
    for (;;)
    {
        std::uint8_t len = 0;
        if (!Byte(len))
            return false;
        if (!len)
            return true;
        if (!Skip(len))
            return false;
    }
}

bool CGifDecoder::Open(const std::uint8_t* pData, std::size_t nSize, std::string& strError)
{
    *this = CGifDecoder();
    data.p = pData;
    data.n = nSize;
    if (nSize < 6 || std::memcmp(pData, "GIF8", 4) != 0 || (pData[4] != '7' && pData[4] != '9') ||
        pData[5] != 'a')
        return strError = "is no GIF: it does not begin with GIF87a or GIF89a", false;
    if (nSize < HEADER_SIZE)
        return strError = "is cut short: it ends inside the GIF's header", false;
    nWidth = pData[6] | (pData[7] << 8);
    nHeight = pData[8] | (pData[9] << 8);
    bScreenFlags = pData[10];
    bBackground = pData[11];
    data.at = HEADER_SIZE;
    if (bScreenFlags & HAS_COLOUR_TABLE)
    {
        const int nColours = TableColours(bScreenFlags);
        if (!data.Skip(std::size_t(nColours) * 3))
            return strError = "is cut short: it ends inside the GIF's colour table", false;
        ReadColours(pData + HEADER_SIZE, nColours, -1, global);
    }
    nFirstBlock = data.at;
    return true;
}

bool CGifDecoder::CountFrames(int& nFrames, bool& bEndMark, std::string& strError) const
{
    nFrames = 0;
    bEndMark = false;
    CURSOR c = data;
    c.at = nFirstBlock;
    for (;;)
    {
        std::uint8_t b = 0, flags = 0;
        if (!c.Byte(b))
            return true;
        if (b == TRAILER)
            return bEndMark = true, true;
        if (b == EXTENSION)
        {
            // An extension cut short holds no pixels: the frames before it
            // are whole.
            if (!c.Byte(flags) || !c.SkipSubBlocks())
                return true;
            continue;
        }
        char sz[160];
        if (b != IMAGE)
        {
            std::snprintf(sz, sizeof sz,
                          "is damaged: after frame %d the byte %02X at offset %lu begins no GIF "
                          "block",
                          nFrames, b, static_cast<unsigned long>(c.at - 1));
            return strError = sz, false;
        }
        const bool bWhole =
            c.Skip(IMAGE_DESCRIPTOR_SIZE - 1) && c.Byte(flags) &&
            (!(flags & HAS_COLOUR_TABLE) || c.Skip(std::size_t(TableColours(flags)) * 3)) &&
            c.Skip(1) && c.SkipSubBlocks();
        if (!bWhole)
        {
            std::snprintf(sz, sizeof sz,
                          "is cut short: its data ends inside frame %d, after %d whole frame%s; "
                          "save the GIF again",
                          nFrames + 1, nFrames, nFrames == 1 ? "" : "s");
            return strError = sz, false;
        }
        ++nFrames;
    }
}

std::string CGifDecoder::Damaged(const std::string& strWhat) const
{
    return "is damaged: frame " + std::to_string(nFrame + 1) + " " + strWhat;
}

bool CGifDecoder::ReadControl(CURSOR& c)
{
    std::uint8_t len = 0, flags = 0, index = 0;
    int nDelay = 0;
    if (!c.Byte(len))
        return false;
    if (len != 4)
        return c.Skip(len) && c.SkipSubBlocks();
    if (!c.Byte(flags) || !c.Word(nDelay) || !c.Byte(index))
        return false;
    bControl = flags;
    nDelayMs = nDelay * 10;
    // The transparent index is marked in the global table itself, and
    // unmarked by the next control block.
    if (nTransparent >= 0)
        global[nTransparent][3] = 255;
    nTransparent = -1;
    if (flags & HAS_TRANSPARENCY)
    {
        nTransparent = index;
        global[nTransparent][3] = 0;
    }
    return c.SkipSubBlocks();
}

bool CGifDecoder::NextFrame(int& nFrameDelayMs, std::string& strError)
{
    strError.clear();
    if (nFrame > 0)
        Dispose();
    for (;;)
    {
        std::uint8_t b = 0, label = 0;
        if (!data.Byte(b) || b == TRAILER)
            return false;
        if (b == IMAGE)
        {
            if (!ReadFrame(data, strError))
                return false;
            nFrameDelayMs = nDelayMs;
            ++nFrame;
            return true;
        }
        bool bRead = b == EXTENSION && data.Byte(label);
        if (bRead)
            bRead = label == GRAPHIC_CONTROL ? ReadControl(data) : data.SkipSubBlocks();
        if (!bRead)
            return strError = Damaged("is preceded by a block that is cut short or unknown"), false;
    }
}

bool CGifDecoder::ReadFrame(CURSOR& c, std::string& strError)
{
    int x = 0, y = 0, w = 0, h = 0;
    std::uint8_t flags = 0;
    if (!c.Word(x) || !c.Word(y) || !c.Word(w) || !c.Word(h) || !c.Byte(flags))
        return strError = Damaged("is cut short"), false;
    if (x + w > nWidth || y + h > nHeight)
    {
        char sz[160];
        std::snprintf(sz, sizeof sz, "(%dx%d at %d,%d) lies outside the GIF's %dx%d screen", w, h,
                      x, y, nWidth, nHeight);
        return strError = Damaged(sz), false;
    }
    const std::uint8_t(*pColours)[4] = global;
    if (flags & HAS_COLOUR_TABLE)
    {
        const int nColours = TableColours(flags);
        const std::size_t at = c.at;
        if (!c.Skip(std::size_t(nColours) * 3))
            return strError = Damaged("is cut short"), false;
        ReadColours(c.p + at, nColours, bControl & HAS_TRANSPARENCY ? nTransparent : -1, local);
        pColours = local;
    }
    else if (!(bScreenFlags & HAS_COLOUR_TABLE))
        return strError = Damaged("has no colour table, nor has the GIF"), false;

    if (canvas.pixels.empty())
        canvas = RGBAIMAGE(nWidth, nHeight);
    patch.x = x, patch.y = y, patch.w = w, patch.h = h;
    patch.bInterlaced = (flags & INTERLACED) != 0;
    patch.drawn.assign(std::size_t(w) * h, 0);
    patch.under.resize(std::size_t(w) * h * 4);
    for (int r = 0; r < h; ++r)
        std::memcpy(&patch.under[std::size_t(r) * w * 4], canvas.At(x, y + r), std::size_t(w) * 4);
    if (!DecodeRaster(c, pColours, strError))
        return false;
    if (nFrame == 0 && bBackground > 0)
        FillBackground();
    return true;
}

bool CGifDecoder::DecodeRaster(CURSOR& c, const std::uint8_t (*pColours)[4], std::string& strError)
{
    std::uint8_t bMinBits = 0;
    if (!c.Byte(bMinBits))
        return strError = Damaged("is cut short"), false;
    if (bMinBits > MAX_MIN_CODE_SIZE)
        return strError = Damaged("has an LZW code size above 11"), false;
    short* prefix = codes.prefix;
    std::uint8_t *first = codes.first, *suffix = codes.suffix, *stack = codes.stack;
    const int clear = 1 << bMinBits;
    for (int i = 0; i < clear; ++i)
        prefix[i] = -1, first[i] = suffix[i] = std::uint8_t(i);
    int nBits = bMinBits + 1, mask = (1 << nBits) - 1, avail = clear + 2, old = -1;
    std::uint32_t bits = 0;
    int nValid = 0;
    std::uint8_t left = 0; // bytes left in the current sub-block
    PATCHWALK walk(patch.w, patch.h, patch.bInterlaced);
    for (;;)
    {
        if (nValid < nBits)
        {
            std::uint8_t b = 0;
            if (!left && !c.Byte(left))
                return strError = Damaged("is cut short"), false;
            if (!left)
                return true; // the sub-blocks end without an end code
            --left;
            if (!c.Byte(b))
                return strError = Damaged("is cut short"), false;
            bits |= std::uint32_t(b) << nValid;
            nValid += 8;
            continue;
        }
        const int code = int(bits & std::uint32_t(mask));
        bits >>= nBits;
        nValid -= nBits;
        if (code == clear)
        {
            nBits = bMinBits + 1, mask = (1 << nBits) - 1, avail = clear + 2, old = -1;
            continue;
        }
        if (code == clear + 1)
        {
            if (!c.Skip(left) || !c.SkipSubBlocks())
                return strError = Damaged("is cut short"), false;
            return true;
        }
        if (code > avail || (old < 0 && code == avail))
            return strError = Damaged("holds a code its LZW table does not have"), false;
        if (old >= 0 && avail < MAX_CODES)
        {
            prefix[avail] = short(old);
            first[avail] = first[old];
            suffix[avail] = code == avail ? first[old] : first[code];
            ++avail;
        }
        int n = 0;
        for (int k = code; k >= 0; k = prefix[k])
            stack[n++] = suffix[k];
        while (n > 0 && !walk.Done())
        {
            const std::uint8_t* pColour = pColours[stack[--n]];
            patch.drawn[std::size_t(walk.y) * patch.w + walk.x] = 1;
            if (pColour[3] > DRAWN_ALPHA)
                std::memcpy(canvas.At(patch.x + walk.x, patch.y + walk.y), pColour, 4);
            walk.Advance();
        }
        if ((avail & mask) == 0 && avail < MAX_CODES)
            mask = (1 << ++nBits) - 1;
        old = code;
    }
}

// Disposals 2 and 3 put back what was under the frame's drawn pixels; 0
// and 1 leave them for the next frame to draw over.
void CGifDecoder::Dispose()
{
    const int nDisposal = (bControl & DISPOSAL) >> DISPOSAL_SHIFT;
    if (nDisposal != RESTORE_BACKGROUND && nDisposal != RESTORE_PREVIOUS)
        return;
    for (int r = 0; r < patch.h; ++r)
        for (int k = 0; k < patch.w; ++k)
        {
            const std::size_t i = std::size_t(r) * patch.w + k;
            if (patch.drawn[i])
                std::memcpy(canvas.At(patch.x + k, patch.y + r), &patch.under[i * 4], 4);
        }
}

// The first frame's canvas where the frame did not reach: the background
// colour, opaque, which stays opaque in the table until a control block
// marks a transparent index again.
void CGifDecoder::FillBackground()
{
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x)
        {
            const bool bInPatch =
                x >= patch.x && x < patch.x + patch.w && y >= patch.y && y < patch.y + patch.h;
            if (bInPatch && patch.drawn[std::size_t(y - patch.y) * patch.w + (x - patch.x)])
                continue;
            global[bBackground][3] = 255;
            std::memcpy(canvas.At(x, y), global[bBackground], 4);
        }
}

} // namespace zskin
