// File set mutations. Values are chosen where readers go wrong: at zero,
// at one past what is there, at the ends of 16 and 32 bits, at the
// ceilings of the player (256 frames, 4096 pixels) and beyond them.
#include "FileSetMutator.h"

#include "Base64.h"
#include "TextSpans.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>

namespace fuzz
{

using skinkit::Bytes;
using skinkit::CRandom;

namespace
{

template <class T> const T& Pick(CRandom& rng, const std::vector<T>& v)
{
    return v[rng.Below(std::uint32_t(v.size()))];
}

std::size_t SomePos(CRandom& rng, std::size_t n)
{
    return rng.Below(std::uint32_t(n + 1));
}

// How often a line, an element or a frame is repeated: mostly a few times,
// now and then past a ceiling, rarely by the thousand.
std::uint32_t Copies(CRandom& rng)
{
    if (rng.OneIn(40))
        return 1000 + rng.Below(4000);
    if (rng.OneIn(4))
        return 250 + rng.Below(12);
    return 1 + rng.Below(rng.OneIn(3) ? 60 : 4);
}

const std::vector<std::string> TELLING_NUMBERS = {"0",
                                                  "1",
                                                  "2",
                                                  "-1",
                                                  "3",
                                                  "7",
                                                  "16",
                                                  "31",
                                                  "32",
                                                  "33",
                                                  "64",
                                                  "128",
                                                  "255",
                                                  "256",
                                                  "257",
                                                  "1000",
                                                  "4095",
                                                  "4096",
                                                  "4097",
                                                  "10000",
                                                  "32767",
                                                  "32768",
                                                  "65535",
                                                  "65536",
                                                  "2147483647",
                                                  "2147483648",
                                                  "4294967295",
                                                  "4294967296",
                                                  "-2147483648",
                                                  "99999999999999999999",
                                                  "1e308",
                                                  "1e309",
                                                  "-1e309",
                                                  "nan",
                                                  "inf",
                                                  "0.0001",
                                                  "0.5",
                                                  "-0.5",
                                                  "1.5e3",
                                                  "0x10",
                                                  "",
                                                  " ",
                                                  "1,2",
                                                  "1 2",
                                                  "+5",
                                                  "--5",
                                                  "5-",
                                                  "00000000000000000001"};

const std::vector<char> TELLING_CHARS = {
    '\0', '\x01', '\x1A', '\x1B', '\x7F', '\r', '\n', '\t', '"',    '\'',   '<',    '>', '&', ';',
    '=',  ',',    '[',    ']',    '{',    '}',  '\\', '/',  '\xFF', '\x80', '\xC3', '%', '$', '#'};

// --- Texts ---------------------------------------------------------------------

using skinkit::DigitRuns;
using skinkit::Lines;
using skinkit::SPAN;

// Values: between quotes, between an element's > and the next <, after an
// equals sign or a comma up to the next comma or the line's end; at most
// MAX_VALUE long, which also bounds the search for each value's end (a
// text of a hundred thousand commas must not take a square of that).
const std::size_t MAX_VALUE = 400;

std::vector<SPAN> Values(const std::string& s)
{
    std::vector<SPAN> v;
    for (std::size_t i = 0; i < s.size() && v.size() < 20000; ++i)
    {
        const char c = s[i];
        const char* pEnds = c == '"'               ? "\"\n"
                            : c == '>'             ? "<\n"
                            : c == '=' || c == ',' ? ",\r\n"
                                                   : nullptr;
        if (!pEnds)
            continue;
        const std::size_t n = std::min(MAX_VALUE, s.size() - i - 1);
        const std::size_t end = s.substr(i + 1, n).find_first_of(pEnds);
        if (end != std::string::npos)
            v.push_back({i + 1, end});
    }
    return v;
}

// An element from its start tag to its end tag on the same or a later line,
// or an empty one.
bool SomeElement(CRandom& rng, const std::string& s, SPAN& out)
{
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i + 1 < s.size(); ++i)
        if (s[i] == '<' && std::isalpha(static_cast<unsigned char>(s[i + 1])))
            starts.push_back(i);
    if (starts.empty())
        return false;
    const std::size_t at = Pick(rng, starts);
    std::size_t nameEnd = at + 1;
    while (nameEnd < s.size() && (std::isalnum(static_cast<unsigned char>(s[nameEnd])) ||
                                  s[nameEnd] == ':' || s[nameEnd] == '_' || s[nameEnd] == '-'))
        ++nameEnd;
    const std::string strName = s.substr(at + 1, nameEnd - at - 1);
    const std::size_t gt = s.find('>', nameEnd);
    if (gt == std::string::npos)
        return false;
    std::size_t end = gt + 1;
    if (s[gt - 1] != '/')
    {
        const std::size_t close = s.find("</" + strName + ">", gt);
        if (close == std::string::npos)
            return false;
        end = close + strName.size() + 3;
    }
    out = {at, end - at};
    return out.len < 200000;
}

std::string Short(const std::string& s)
{
    std::string t;
    for (char c : s.substr(0, 60))
        t += c == '\n' ? ' ' : c;
    return t;
}

// --- Images --------------------------------------------------------------------

std::uint32_t Crc32(const std::uint8_t* p, std::size_t n)
{
    static std::uint32_t table[256];
    if (!table[1])
        for (std::uint32_t i = 0; i < 256; ++i)
        {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i)
        c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::uint32_t GetU32BE(const Bytes& b, std::size_t at)
{
    return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 |
           std::uint32_t(b[at + 2]) << 8 | b[at + 3];
}

void SetU32BE(Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        b[at + std::size_t(k)] = std::uint8_t(v >> (24 - 8 * k));
}

void SetU16LE(Bytes& b, std::size_t at, std::uint32_t v)
{
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}

const std::uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool IsPng(const Bytes& b)
{
    return b.size() >= 8 && std::memcmp(b.data(), PNG_SIGNATURE, 8) == 0;
}

bool IsGif(const Bytes& b)
{
    return b.size() >= 13 && std::memcmp(b.data(), "GIF8", 4) == 0;
}

struct CHUNK
{
    std::size_t at;  // its length word
    std::size_t len; // the whole chunk, length word to checksum
};

std::vector<CHUNK> Chunks(const Bytes& b)
{
    std::vector<CHUNK> chunks;
    for (std::size_t at = 8; at + 12 <= b.size();)
    {
        const std::uint64_t len = 12ull + GetU32BE(b, at);
        if (at + len > b.size())
            break;
        chunks.push_back({at, std::size_t(len)});
        at += std::size_t(len);
    }
    return chunks;
}

void FixCrc(Bytes& b, const CHUNK& c)
{
    SetU32BE(b, c.at + c.len - 4, Crc32(b.data() + c.at + 4, c.len - 8));
}

// A valid PNG of w x h opaque pixels of one colour, small however large:
// each row is filtered as the difference to the pixel before, so it is the
// colour once and then zeros, told in one deflate block as repeats of 258.
Bytes HugePng(std::uint32_t w, std::uint32_t h)
{
    Bytes zlib = {0x78, 0x01};
    std::uint32_t acc = 0, nBits = 0;
    auto bits = [&](std::uint32_t v, std::uint32_t n)
    {
        acc |= v << nBits;
        nBits += n;
        while (nBits >= 8)
        {
            zlib.push_back(std::uint8_t(acc));
            acc >>= 8;
            nBits -= 8;
        }
    };
    // Huffman codes go most significant bit first.
    auto code = [&](std::uint32_t c, std::uint32_t n)
    {
        std::uint32_t r = 0;
        for (std::uint32_t i = 0; i < n; ++i)
            r |= ((c >> i) & 1) << (n - 1 - i);
        bits(r, n);
    };
    auto literal = [&](std::uint8_t v) { v < 144 ? code(0x30 + v, 8) : code(0x190 + v - 144, 9); };
    bits(1, 1);                                             // the last block
    bits(1, 2);                                             // fixed codes
    const std::uint8_t row[] = {1, 0x30, 0x80, 0x50, 0xFF}; // filter Sub, then the colour
    std::uint32_t adlerA = 1, adlerB = 0;
    auto adler = [&](std::uint8_t v, std::uint64_t n)
    {
        if (v == 0)
        {
            // Zeros leave the sum and add it n times to the sum of sums.
            adlerB = std::uint32_t((adlerB + n % 65521 * adlerA) % 65521);
            return;
        }
        for (std::uint64_t i = 0; i < n; ++i)
        {
            adlerA = (adlerA + v) % 65521;
            adlerB = (adlerB + adlerA) % 65521;
        }
    };
    for (std::uint32_t y = 0; y < h; ++y)
    {
        for (std::uint8_t v : row)
        {
            literal(v);
            adler(v, 1);
        }
        std::uint64_t left = 4ull * w - 4;
        adler(0, left);
        if (left)
        {
            literal(0);
            --left;
        }
        for (; left >= 258; left -= 258)
        {
            code(0xC5, 8); // length 258
            code(0, 5);    // distance 1
        }
        for (; left; --left)
            literal(0);
    }
    code(0, 7); // end of block
    if (nBits)
        zlib.push_back(std::uint8_t(acc));
    const std::uint32_t sum = adlerB << 16 | adlerA;
    for (int k = 0; k < 4; ++k)
        zlib.push_back(std::uint8_t(sum >> (24 - 8 * k)));

    Bytes png(PNG_SIGNATURE, PNG_SIGNATURE + 8);
    auto chunk = [&](const char* pType, const Bytes& data)
    {
        const std::size_t at = png.size();
        png.resize(at + 4);
        SetU32BE(png, at, std::uint32_t(data.size()));
        png.insert(png.end(), pType, pType + 4);
        png.insert(png.end(), data.begin(), data.end());
        png.resize(png.size() + 4);
        FixCrc(png, {at, data.size() + 12});
    };
    Bytes ihdr(13);
    SetU32BE(ihdr, 0, w);
    SetU32BE(ihdr, 4, h);
    ihdr[8] = 8;
    ihdr[9] = 6;
    chunk("IHDR", ihdr);
    chunk("IDAT", zlib);
    chunk("IEND", Bytes());
    return png;
}

std::string MutatePng(CRandom& rng, Bytes& b)
{
    static const std::vector<std::uint32_t> sizes = {
        0,     1,     2,     255,      256,        4095,       4096,      4097,
        16384, 65535, 65536, 1u << 20, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
    const std::vector<CHUNK> chunks = Chunks(b);
    const std::uint32_t how = rng.Below(10);
    if (how == 0)
    {
        // Valid and small, but larger than any picture the player holds.
        static const std::vector<std::pair<std::uint32_t, std::uint32_t>> huge = {
            {4097, 8}, {8, 4097}, {4096, 4096}, {5000, 3000}, {20000, 1}, {1, 200000}};
        const auto wh = Pick(rng, huge);
        b = HugePng(wh.first, wh.second);
        return "a valid PNG of " + std::to_string(wh.first) + " x " + std::to_string(wh.second);
    }
    if (chunks.empty() || how == 1)
    {
        const std::size_t at = rng.Below(std::uint32_t(b.size()));
        b.resize(at);
        return "PNG cut at " + std::to_string(at);
    }
    const CHUNK& ihdr = chunks[0];
    const bool bFix = !rng.OneIn(4);
    std::string what;
    if (how <= 4 && ihdr.len == 25)
    {
        const std::uint32_t field = rng.Below(5);
        if (field < 2)
        {
            const std::uint32_t v = Pick(rng, sizes);
            SetU32BE(b, ihdr.at + 8 + 4 * field, v);
            what = std::string(field ? "height" : "width") + " -> " + std::to_string(v);
        }
        else
        {
            static const std::vector<std::uint8_t> depth = {0, 1, 2, 3, 4, 8, 16, 32, 255};
            static const std::vector<std::uint8_t> type = {0, 1, 2, 3, 4, 5, 6, 7, 255};
            const std::size_t at = ihdr.at + 8 + 8 + (field - 2) * (field == 4 ? 2 : 1);
            const std::uint8_t v = field == 2   ? Pick(rng, depth)
                                   : field == 3 ? Pick(rng, type)
                                                : std::uint8_t(rng.Below(3));
            b[at] = v;
            what = std::string(field == 2   ? "bit depth"
                               : field == 3 ? "colour type"
                                            : "interlace") +
                   " -> " + std::to_string(v);
        }
        if (bFix)
            FixCrc(b, ihdr);
        return "PNG header " + what + (bFix ? "" : ", checksum left wrong");
    }
    const CHUNK c = chunks[rng.Below(std::uint32_t(chunks.size()))];
    switch (how)
    {
    case 5:
    {
        const std::uint32_t len = GetU32BE(b, c.at);
        const std::uint32_t v = rng.OneIn(2) ? Pick(rng, sizes) : len + 1 - 2 * rng.Below(2);
        SetU32BE(b, c.at, v);
        return "PNG chunk at " + std::to_string(c.at) + ": length " + std::to_string(len) + " -> " +
               std::to_string(v);
    }
    case 6:
    {
        const Bytes copy(b.begin() + std::ptrdiff_t(c.at),
                         b.begin() + std::ptrdiff_t(c.at + c.len));
        const std::uint32_t n = Copies(rng);
        for (std::uint32_t i = 0; i < n && b.size() < (64u << 20); ++i)
            b.insert(b.begin() + std::ptrdiff_t(c.at), copy.begin(), copy.end());
        return "PNG chunk at " + std::to_string(c.at) + " repeated " + std::to_string(n) + " times";
    }
    case 7:
        b.erase(b.begin() + std::ptrdiff_t(c.at), b.begin() + std::ptrdiff_t(c.at + c.len));
        return "PNG chunk at " + std::to_string(c.at) + " dropped";
    default:
    {
        // Inside a chunk's data, its checksum made true again.
        if (c.len <= 12)
            return "PNG chunk at " + std::to_string(c.at) + " left as it is";
        const std::uint32_t n = 1 + rng.Below(8);
        for (std::uint32_t i = 0; i < n; ++i)
            b[c.at + 8 + rng.Below(std::uint32_t(c.len - 12))] ^= std::uint8_t(1u << rng.Below(8));
        if (bFix)
            FixCrc(b, c);
        return "PNG chunk at " + std::to_string(c.at) + ": " + std::to_string(n) + " bits flipped";
    }
    }
}

struct GIFBLOCK
{
    std::size_t at, len;
    std::uint8_t kind; // 0x21 an extension, 0x2C an image
};

// The blocks after the header and the global colours, up to the trailer.
std::vector<GIFBLOCK> GifBlocks(const Bytes& b)
{
    std::vector<GIFBLOCK> blocks;
    std::size_t at = 13;
    if (b[10] & 0x80)
        at += 3u << ((b[10] & 7) + 1);
    auto subBlocks = [&](std::size_t p)
    {
        while (p < b.size() && b[p])
            p += 1u + b[p];
        return p + 1;
    };
    while (at < b.size() && blocks.size() < 100000)
    {
        const std::uint8_t kind = b[at];
        std::size_t end;
        if (kind == 0x21 && at + 2 <= b.size())
            end = subBlocks(at + 2);
        else if (kind == 0x2C && at + 10 <= b.size())
        {
            std::size_t p = at + 10;
            if (b[at + 9] & 0x80)
                p += 3u << ((b[at + 9] & 7) + 1);
            end = subBlocks(p + 1);
        }
        else
            break;
        if (end > b.size())
            break;
        blocks.push_back({at, end - at, kind});
        at = end;
    }
    return blocks;
}

std::string MutateGif(CRandom& rng, Bytes& b)
{
    static const std::vector<std::uint32_t> sizes16 = {0,    1,    2,     255,   256,  4095,
                                                       4096, 4097, 32767, 32768, 65535};
    const std::vector<GIFBLOCK> blocks = GifBlocks(b);
    std::vector<std::size_t> images;
    for (std::size_t i = 0; i < blocks.size(); ++i)
        if (blocks[i].kind == 0x2C)
            images.push_back(i);
    const std::uint32_t how = rng.Below(9);
    if (how == 0 || images.empty())
    {
        const std::uint32_t v = Pick(rng, sizes16);
        const std::size_t at = 6 + 2 * rng.Below(2);
        SetU16LE(b, at, v);
        return std::string("GIF screen ") + (at == 6 ? "width" : "height") + " -> " +
               std::to_string(v);
    }
    const std::size_t k = Pick(rng, images);
    const GIFBLOCK& img = blocks[k];
    // The frame with its control extension, when it has one.
    const std::size_t from = k > 0 && blocks[k - 1].kind == 0x21 && b[blocks[k - 1].at + 1] == 0xF9
                                 ? blocks[k - 1].at
                                 : img.at;
    const std::size_t to = img.at + img.len;
    switch (how)
    {
    case 1:
    case 2:
    {
        const Bytes frame(b.begin() + std::ptrdiff_t(from), b.begin() + std::ptrdiff_t(to));
        const std::uint32_t n = Copies(rng);
        Bytes copies;
        for (std::uint32_t i = 0; i < n; ++i)
            copies.insert(copies.end(), frame.begin(), frame.end());
        b.insert(b.begin() + std::ptrdiff_t(to), copies.begin(), copies.end());
        return "GIF frame at " + std::to_string(img.at) + " repeated " + std::to_string(n) +
               " times";
    }
    case 3:
    {
        const std::uint32_t field = rng.Below(4);
        const std::uint32_t v = Pick(rng, sizes16);
        SetU16LE(b, img.at + 1 + 2 * field, v);
        static const char* const names[] = {"left", "top", "width", "height"};
        return "GIF frame at " + std::to_string(img.at) + ": " + names[field] + " -> " +
               std::to_string(v);
    }
    case 4:
    {
        std::size_t p = img.at + 10;
        if (b[img.at + 9] & 0x80)
            p += 3u << ((b[img.at + 9] & 7) + 1);
        static const std::vector<std::uint8_t> codeSizes = {0, 1, 2, 7, 9, 11, 12, 13, 255};
        const std::uint8_t v = Pick(rng, codeSizes);
        if (p < b.size())
            b[p] = v;
        return "GIF frame at " + std::to_string(img.at) + ": code size -> " + std::to_string(v);
    }
    case 5:
        if (from != img.at)
        {
            static const std::vector<std::uint32_t> delays = {0, 1, 2, 65535};
            const std::uint32_t v = Pick(rng, delays);
            SetU16LE(b, from + 4, v);
            b[from + 3] = std::uint8_t(rng.Below(256));
            return "GIF frame at " + std::to_string(img.at) + ": delay -> " + std::to_string(v) +
                   ", flags " + std::to_string(b[from + 3]);
        }
        return "GIF frame at " + std::to_string(img.at) + " has no control block";
    case 6:
    {
        const std::size_t at = from + rng.Below(std::uint32_t(to - from));
        b.resize(at);
        return "GIF cut inside the frame at " + std::to_string(img.at) + ", at " +
               std::to_string(at);
    }
    case 7:
        b.erase(b.begin() + std::ptrdiff_t(from), b.begin() + std::ptrdiff_t(to));
        return "GIF frame at " + std::to_string(img.at) + " dropped";
    default:
    {
        // Every frame gone: a header and the trailer.
        b.erase(b.begin() + std::ptrdiff_t(blocks.front().at),
                b.begin() + std::ptrdiff_t(blocks.back().at + blocks.back().len));
        return "GIF without frames";
    }
    }
}

bool IsText(const std::string& strPath)
{
    const std::string::size_type dot = strPath.find_last_of('.');
    std::string ext = dot == std::string::npos ? "" : strPath.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](char c) { return char(std::tolower(c)); });
    return ext == ".xml" || ext == ".ini" || ext == ".txt" || ext == ".conf";
}

std::string FlipBytes(CRandom& rng, Bytes& b)
{
    if (b.empty())
    {
        b.push_back(std::uint8_t(rng.Below(256)));
        return "empty file given a byte";
    }
    const std::uint32_t n = 1 + rng.Below(8);
    for (std::uint32_t i = 0; i < n; ++i)
        b[rng.Below(std::uint32_t(b.size()))] ^= std::uint8_t(1u << rng.Below(8));
    return std::to_string(n) + " bits flipped";
}

// The words of the seeds' texts: names, quoted values and whole lines, for
// text steps to put elsewhere.
void Harvest(const std::string& s, std::set<std::string>& out)
{
    for (std::size_t i = 0; i < s.size() && out.size() < 4000;)
    {
        if (std::isalpha(static_cast<unsigned char>(s[i])))
        {
            std::size_t j = i;
            while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '_'))
                ++j;
            if (j - i >= 2)
                out.insert(s.substr(i, j - i));
            i = j;
        }
        else
            ++i;
    }
    for (const SPAN& l : Lines(s))
        if (l.len > 2 && l.len < 160)
            out.insert(s.substr(l.at, l.len));
}

} // namespace

const std::vector<std::string>& HostileNames()
{
    // Absolute paths name only places the driver watches; "..", however
    // many, stays inside the run's deep sandbox.
    static const std::vector<std::string> names = {"com1",
                                                   "COM1",
                                                   "nul",
                                                   "NUL.png",
                                                   "aux",
                                                   "con",
                                                   "Con.gif",
                                                   "prn",
                                                   "lpt1",
                                                   "LPT9.txt",
                                                   "com1.png",
                                                   "conin$",
                                                   "..",
                                                   ".",
                                                   "../",
                                                   "..\\",
                                                   "../evil",
                                                   "..\\..\\evil",
                                                   "../../../../evil",
                                                   "../../../../../etc/passwd",
                                                   "../outside/secret.gif",
                                                   "/zuvel-fuzz-outside/x.gif",
                                                   "\\zuvel-fuzz-outside\\x",
                                                   "C:\\zuvel-fuzz-outside\\x.png",
                                                   "C:zuvel-fuzz-outside",
                                                   "Z:\\tmp\\zuvel-fuzz-outside\\x.gif",
                                                   "\\\\zuvel-fuzz-outside\\share\\x.gif",
                                                   "\\\\?\\C:\\zuvel-fuzz-outside\\x",
                                                   "a:b",
                                                   "walk:stream",
                                                   "x.",
                                                   "x ",
                                                   " ",
                                                   "",
                                                   "<>|?*",
                                                   "a\"b",
                                                   "tab\there",
                                                   "\xC3\xA9t\xC3\xA9",
                                                   "\xE7\x8C\xAB",
                                                   "\xF0\x9F\x90\x88",
                                                   "\xFF\xFE",
                                                   "\xC3",
                                                   std::string(300, 'n'),
                                                   std::string(5000, 'x')};
    return names;
}

CFileSetMutator::CFileSetMutator(std::vector<TOOLSEED> s, std::vector<std::string> given)
    : seeds(std::move(s)), words(std::move(given))
{
    std::set<std::string> harvest;
    for (const TOOLSEED& seed : seeds)
        for (const FUZZFILE& f : seed.set.files)
            if (IsText(f.strPath) && f.data.size() < 100000)
                Harvest(std::string(f.data.begin(), f.data.end()), harvest);
    words.insert(words.end(), harvest.begin(), harvest.end());
    if (words.empty())
        words.push_back("x");
}

std::string CFileSetMutator::MutateText(CRandom& rng, std::string& s) const
{
    auto word = [&]() -> std::string
    {
        const std::uint32_t k = rng.Below(6);
        return k == 0   ? Pick(rng, HostileNames())
               : k == 1 ? Pick(rng, TELLING_NUMBERS)
                        : Pick(rng, words);
    };
    const std::vector<SPAN> lines = Lines(s);
    switch (rng.Below(14))
    {
    case 0:
    case 1:
    {
        const std::vector<SPAN> runs = DigitRuns(s);
        if (runs.empty())
            break;
        const SPAN r = Pick(rng, runs);
        const std::string v = Pick(rng, TELLING_NUMBERS);
        s.replace(r.at, r.len, v);
        return "number at " + std::to_string(r.at) + " -> \"" + Short(v) + "\"";
    }
    case 2:
    case 3:
    case 4:
    {
        const std::vector<SPAN> values = Values(s);
        if (values.empty())
            break;
        const SPAN v = Pick(rng, values);
        const std::string w = rng.OneIn(3) ? Pick(rng, HostileNames()) : word();
        s.replace(v.at, v.len, w);
        return "value at " + std::to_string(v.at) + " -> \"" + Short(w) + "\"";
    }
    case 5:
    {
        const std::size_t at = SomePos(rng, s.size());
        const std::string w = word();
        s.insert(at, w);
        return "\"" + Short(w) + "\" inserted at " + std::to_string(at);
    }
    case 6:
    {
        // A line of any seed, where a line starts.
        const std::size_t at = lines.empty() ? 0 : Pick(rng, lines).at;
        std::string l = Pick(rng, words);
        if (l.empty() || l.back() != '\n')
            l += "\n";
        s.insert(at, l);
        return "line inserted at " + std::to_string(at) + ": " + Short(l);
    }
    case 7:
    {
        SPAN span;
        const bool bElement = rng.OneIn(2) && SomeElement(rng, s, span);
        if (!bElement)
        {
            if (lines.empty())
                break;
            span = Pick(rng, lines);
        }
        const std::string copy = s.substr(span.at, span.len);
        const std::uint32_t n = Copies(rng);
        std::string all;
        for (std::uint32_t i = 0; i < n && all.size() < (32u << 20); ++i)
            all += copy;
        s.insert(span.at, all);
        return std::string(bElement ? "element" : "line") + " at " + std::to_string(span.at) +
               " repeated " + std::to_string(n) + " times";
    }
    case 8:
    {
        if (lines.empty())
            break;
        const SPAN l = Pick(rng, lines);
        const std::string line = s.substr(l.at, l.len);
        s.erase(l.at, l.len);
        if (rng.OneIn(2))
            return "line at " + std::to_string(l.at) + " removed";
        const std::size_t to = SomePos(rng, s.size());
        s.insert(to, line);
        return "line at " + std::to_string(l.at) + " moved to " + std::to_string(to);
    }
    case 9:
    {
        if (s.empty())
            break;
        const std::size_t at = rng.Below(std::uint32_t(s.size()));
        if (rng.OneIn(3))
        {
            s.resize(at);
            return "text cut at " + std::to_string(at);
        }
        const std::size_t n =
            1 + rng.Below(std::uint32_t(std::min<std::size_t>(s.size() - at, 40)));
        s.erase(at, n);
        return std::to_string(n) + " bytes cut at " + std::to_string(at);
    }
    case 10:
    {
        const std::size_t at = SomePos(rng, s.size());
        const char c = Pick(rng, TELLING_CHARS);
        s.insert(at, 1, c);
        return "byte " + std::to_string(static_cast<unsigned char>(c)) + " inserted at " +
               std::to_string(at);
    }
    case 11:
    {
        const std::size_t at = SomePos(rng, s.size());
        const std::size_t n = rng.OneIn(5) ? 60000 + rng.Below(100000) : 100 + rng.Below(3000);
        const char c = rng.OneIn(2) ? 'A' : Pick(rng, TELLING_CHARS);
        s.insert(at, n, c);
        return std::to_string(n) + " bytes " + std::to_string(static_cast<unsigned char>(c)) +
               " inserted at " + std::to_string(at);
    }
    case 12:
    {
        if (s.empty())
            break;
        const std::size_t from = rng.Below(std::uint32_t(s.size()));
        const std::size_t n = std::min<std::size_t>(s.size() - from, 1 + rng.Below(400));
        const std::string span = s.substr(from, n);
        const std::size_t to = SomePos(rng, s.size());
        s.insert(to, span);
        return std::to_string(n) + " bytes from " + std::to_string(from) + " copied to " +
               std::to_string(to);
    }
    default:
    {
        // The PNG a pet carries in base64, bent as a PNG and carried again.
        const std::size_t open = s.find("<![CDATA[");
        const std::size_t close = open == std::string::npos ? open : s.find("]]>", open);
        if (close == std::string::npos)
            break;
        std::vector<std::uint8_t> png;
        std::string strError;
        if (!zskin::CBase64::Decode(s.substr(open + 9, close - open - 9), png, strError) ||
            !IsPng(png))
            break;
        const std::string what = MutatePng(rng, png);
        s.replace(open + 9, close - open - 9, Base64Text(png));
        return "the carried PNG: " + what;
    }
    }
    // Nothing of the chosen kind in the text: a bit flip still changes it.
    if (s.empty())
    {
        s = Pick(rng, words);
        return "empty text given \"" + Short(s) + "\"";
    }
    const std::size_t at = rng.Below(std::uint32_t(s.size()));
    s[at] = char(s[at] ^ (1 << rng.Below(8)));
    return "bit flipped at " + std::to_string(at);
}

std::string CFileSetMutator::MutateFile(CRandom& rng, FUZZFILE& f) const
{
    if (rng.OneIn(12))
        return f.strPath + ": " + FlipBytes(rng, f.data);
    if (IsPng(f.data))
        return f.strPath + ": " + MutatePng(rng, f.data);
    if (IsGif(f.data))
        return f.strPath + ": " + MutateGif(rng, f.data);
    if (IsText(f.strPath))
    {
        std::string s(f.data.begin(), f.data.end());
        const std::string what = MutateText(rng, s);
        f.data.assign(s.begin(), s.end());
        return f.strPath + ": " + what;
    }
    return f.strPath + ": " + FlipBytes(rng, f.data);
}

std::string CFileSetMutator::MutateSet(CRandom& rng, FILESET& set) const
{
    if (set.files.empty())
        return "no file to change";
    const std::size_t k = rng.Below(std::uint32_t(set.files.size()));
    FUZZFILE& f = set.files[k];
    switch (rng.Below(4))
    {
    case 0:
    {
        const std::string strPath = f.strPath;
        set.files.erase(set.files.begin() + std::ptrdiff_t(k));
        return strPath + " dropped";
    }
    case 1:
        f.data.clear();
        return f.strPath + " emptied";
    case 2:
    {
        FUZZFILE& g = set.files[rng.Below(std::uint32_t(set.files.size()))];
        std::swap(f.data, g.data);
        return f.strPath + " and " + g.strPath + " swapped";
    }
    default:
    {
        // Another file beside it with the same bytes.
        static const std::vector<std::string> extra = {"shime47.png",    "shime0.png", "copy.gif",
                                                       "extra.png",      "x.xml",      "second.ini",
                                                       "img/shime1.png", "main.conf"};
        const std::string strDir = f.strPath.find('/') == std::string::npos
                                       ? std::string()
                                       : f.strPath.substr(0, f.strPath.rfind('/') + 1);
        FUZZFILE copy{strDir + Pick(rng, extra), f.data};
        const std::string what = f.strPath + " copied to " + copy.strPath;
        if (!set.Find(copy.strPath))
            set.files.push_back(std::move(copy));
        return what;
    }
    }
}

FILESETMUTANT CFileSetMutator::Make(std::uint64_t runSeed, std::uint64_t index) const
{
    if (index < seeds.size())
        return {seeds[index].set, std::size_t(index), "seed unchanged\n"};
    CRandom rng(runSeed ^ (index * 0x9E3779B97F4A7C15ULL) ^ 0x70015EED);
    rng.Next();
    const std::size_t nSeed = rng.Below(std::uint32_t(seeds.size()));
    FILESETMUTANT m{seeds[nSeed].set, nSeed, ""};
    // Mostly one step: a strict reader refuses at the first wrong thing,
    // and a single change says best which one it was.
    static const std::vector<std::uint32_t> counts = {1, 1, 1, 1, 1, 1, 2, 2, 3, 4};
    const std::uint32_t n = Pick(rng, counts);
    for (std::uint32_t i = 0; i < n; ++i)
    {
        if (m.set.files.empty())
            break;
        if (rng.OneIn(10))
        {
            m.strSteps += MutateSet(rng, m.set) + "\n";
            continue;
        }
        // Texts are where most of a character is said: three steps in four
        // go to one when there is one, however many pictures stand beside.
        std::vector<std::size_t> texts, all;
        for (std::size_t k = 0; k < m.set.files.size(); ++k)
            (IsText(m.set.files[k].strPath) ? texts : all).push_back(k);
        const bool bText = !texts.empty() && (all.empty() || !rng.OneIn(4));
        m.strSteps += MutateFile(rng, m.set.files[Pick(rng, bText ? texts : all)]) + "\n";
    }
    return m;
}

} // namespace fuzz
