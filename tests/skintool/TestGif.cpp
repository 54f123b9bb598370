#include "TestGif.h"

#include <algorithm>
#include <map>

namespace
{

// Codes packed low bit first, cut into sub-blocks of at most 255 bytes.
class CCodeWriter
{
public:
    void Put(int code, int nBits)
    {
        acc |= std::uint32_t(code) << nAcc;
        nAcc += nBits;
        while (nAcc >= 8)
        {
            bytes.push_back(std::uint8_t(acc));
            acc >>= 8;
            nAcc -= 8;
        }
    }
    void SubBlocks(std::vector<std::uint8_t>& out)
    {
        if (nAcc)
            bytes.push_back(std::uint8_t(acc));
        for (std::size_t at = 0; at < bytes.size(); at += 255)
        {
            const std::size_t n = std::min<std::size_t>(255, bytes.size() - at);
            out.push_back(std::uint8_t(n));
            out.insert(out.end(), bytes.begin() + long(at), bytes.begin() + long(at + n));
        }
        out.push_back(0);
    }

private:
    std::vector<std::uint8_t> bytes;
    std::uint32_t acc = 0;
    int nAcc = 0;
};

int TableBits(std::size_t nColours)
{
    int n = 1;
    while ((std::size_t(1) << n) < nColours)
        ++n;
    return n;
}

void PutColours(const GIFCOLOURS& colours, std::vector<std::uint8_t>& out)
{
    const std::size_t n = std::size_t(1) << TableBits(colours.size());
    for (std::size_t i = 0; i < n; ++i)
        for (int k = 0; k < 3; ++k)
            out.push_back(i < colours.size() ? colours[i][std::size_t(k)] : 0);
}

// A decoder widens its codes when its table reaches the next power of two,
// one code after the writer has added that entry: so the writer widens
// when the entry it is about to add is that power.
void Compress(const std::vector<std::uint8_t>& indices, int nMinBits, bool bBadCode,
              std::vector<std::uint8_t>& out)
{
    out.push_back(std::uint8_t(nMinBits));
    const int clear = 1 << nMinBits, end = clear + 1;
    CCodeWriter codes;
    std::map<int, int> table; // prefix code * 256 + index -> code
    int nBits = nMinBits + 1, next = clear + 2;
    codes.Put(clear, nBits);
    if (bBadCode)
        codes.Put(next + 1, nBits);
    if (indices.empty())
    {
        codes.Put(end, nBits);
        codes.SubBlocks(out);
        return;
    }
    int w = indices[0];
    auto emit = [&](int code)
    {
        codes.Put(code, nBits);
        if (next == (1 << nBits) && nBits < 12)
            ++nBits;
    };
    for (std::size_t i = 1; i < indices.size(); ++i)
    {
        const int key = w * 256 + indices[i];
        const auto it = table.find(key);
        if (it != table.end())
        {
            w = it->second;
            continue;
        }
        emit(w);
        table[key] = next++;
        if (next == 4096)
        {
            codes.Put(clear, nBits);
            table.clear();
            nBits = nMinBits + 1, next = clear + 2;
        }
        w = indices[i];
    }
    emit(w);
    codes.Put(end, nBits);
    codes.SubBlocks(out);
}

void PutWord(int v, std::vector<std::uint8_t>& out)
{
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}

} // namespace

std::vector<std::uint8_t> EncodeGif(const TESTGIF& gif)
{
    std::vector<std::uint8_t> out{'G', 'I', 'F', '8', '9', 'a'};
    PutWord(gif.nWidth, out);
    PutWord(gif.nHeight, out);
    const int nGlobalBits = TableBits(gif.global.size());
    out.push_back(std::uint8_t(gif.global.empty() ? 0 : 0x80 | (nGlobalBits - 1)));
    out.push_back(std::uint8_t(gif.nBackground));
    out.push_back(0);
    if (!gif.global.empty())
        PutColours(gif.global, out);
    for (const TESTGIFFRAME& f : gif.frames)
    {
        if (f.bControl)
        {
            out.insert(out.end(), {0x21, 0xF9, 4});
            out.push_back(std::uint8_t(f.nDisposal << 2 | (f.nTransparent >= 0 ? 1 : 0)));
            PutWord(f.nDelayCs, out);
            out.push_back(std::uint8_t(f.nTransparent >= 0 ? f.nTransparent : 0));
            out.push_back(0);
        }
        out.push_back(0x2C);
        PutWord(f.x, out);
        PutWord(f.y, out);
        PutWord(f.w, out);
        PutWord(f.h, out);
        const int nLocalBits = TableBits(f.local.size());
        out.push_back(std::uint8_t((f.local.empty() ? 0 : 0x80 | (nLocalBits - 1)) |
                                   (f.bInterlaced ? 0x40 : 0)));
        if (!f.local.empty())
            PutColours(f.local, out);
        // Interlaced rows are stored in their four passes.
        std::vector<std::uint8_t> rows;
        if (f.bInterlaced)
        {
            const int starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
            for (int p = 0; p < 4; ++p)
                for (int y = starts[p]; y < f.h; y += steps[p])
                    rows.insert(rows.end(), f.indices.begin() + long(y) * f.w,
                                f.indices.begin() + long(y + 1) * f.w);
        }
        else
            rows = f.indices;
        const int nBits =
            std::max(2, TableBits(f.local.empty() ? gif.global.size() : f.local.size()));
        Compress(rows, nBits, f.bBadCode, out);
    }
    if (gif.bEndMark)
        out.push_back(0x3B);
    return out;
}

TESTGIFFRAME SolidFrame(int x, int y, int w, int h, std::uint8_t index, int nDisposal,
                        int nTransparent)
{
    TESTGIFFRAME f;
    f.x = x, f.y = y, f.w = w, f.h = h;
    f.indices.assign(std::size_t(w) * h, index);
    f.nDisposal = nDisposal;
    f.nTransparent = nTransparent;
    return f;
}

TESTGIF ManyFrames(int nFrames, int nSide)
{
    TESTGIF gif;
    gif.nWidth = gif.nHeight = nSide;
    gif.global = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    for (int i = 0; i < nFrames; ++i)
        gif.frames.push_back(
            SolidFrame(i % nSide, i / nSide % nSide, 1, 1, std::uint8_t(1 + i % 3), 1));
    return gif;
}

std::vector<std::uint8_t> ManyFrameGif(int nFrames, int nSide)
{
    return EncodeGif(ManyFrames(nFrames, nSide));
}
