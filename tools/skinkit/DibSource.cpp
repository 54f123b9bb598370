// Bitmap file images and pixel access for DIBSOURCE.
#include "DibSource.h"

#include "RunLengthEncoder.h"

#include <limits>
#include <stdexcept>
#include <string>

namespace skinkit
{

namespace
{

// Keeps a bitmap as stored rows, reads and writes its pixels by screen position, and turns it into
// file images. CreateDibSource sizes the rows, SetPixel fills them, and a picture of 8 bits or
// fewer needs its palette added before it is built. BuildDibHeaders runs CheckSource before
// writing anything, and both image builders call it before they use the rows. Inconsistent records
// end in std::invalid_argument through Reject, bad coordinates in std::out_of_range through
// CheckPoint.
const std::uint32_t BI_RGB_COMPRESSION = 0;

[[noreturn]] void Reject(const std::string& what)
{
    throw std::invalid_argument("skinkit: " + what);
}

void CheckSource(const DIBSOURCE& src)
{
    // The bit count comes first because the row size and the palette limit are worked out from it.
    // The width has no test here: StoredRowSize rejects one below 1.
    if (!IsSupportedBitCount(src.wBitCount))
        Reject("bit count " + std::to_string(src.wBitCount) + " is not one of 1, 4, 8, 16, 24, 32");
    if (src.nHeight < 1)
        Reject("picture height " + std::to_string(src.nHeight) + " is below 1");
    // Row size and height each fit 32 bits, but their product may not. At 24 bits 10 pixels take
    // 32 bytes a row, so 3 rows must hold 96.
    std::uint64_t expected =
        std::uint64_t(StoredRowSize(src.nWidth, src.wBitCount)) * std::uint64_t(src.nHeight);
    if (src.rows.size() != expected)
        Reject("picture rows hold " + std::to_string(src.rows.size()) + " bytes, " +
               std::to_string(expected) + " expected");
    if (src.wBitCount <= 8)
    {
        std::size_t maxColours = std::size_t(1) << src.wBitCount;
        if (src.palette.empty() || src.palette.size() > maxColours)
            Reject("a " + std::to_string(src.wBitCount) + "-bit picture needs 1 to " +
                   std::to_string(maxColours) + " palette colours, not " +
                   std::to_string(src.palette.size()));
    }
    else if (!src.palette.empty())
    {
        Reject("a " + std::to_string(src.wBitCount) + "-bit picture takes no palette");
    }
}

void CheckPoint(const DIBSOURCE& src, std::int32_t x, std::int32_t y)
{
    if (x < 0 || x >= src.nWidth || y < 0 || y >= src.nHeight)
        throw std::out_of_range("skinkit: pixel " + std::to_string(x) + "," + std::to_string(y) +
                                " is outside a " + std::to_string(src.nWidth) + "x" +
                                std::to_string(src.nHeight) + " picture");
}

// Index of the first stored byte of pixel (x, y); y counts from the top, the
// stored rows from the bottom unless the picture is top-down.
std::size_t PixelOffset(const DIBSOURCE& src, std::int32_t x, std::int32_t y)
{
    // In a bottom-up picture of 48 rows y = 0 is stored row 47.
    const std::int32_t stored = src.bTopDown ? y : src.nHeight - 1 - y;
    std::size_t row = std::size_t(stored) * StoredRowSize(src.nWidth, src.wBitCount);
    // Multiplying before dividing lets packed pixels share a byte: at 4 bits x = 3 gives 12 / 8 =
    // byte 1, at 24 bits x = 2 gives byte 6.
    return row + std::size_t(x) * src.wBitCount / 8;
}

// Packed pixels sit high bits first: pixel 0 of a 1-bit byte is bit 7.
unsigned PackedShift(std::int32_t x, std::uint16_t bitCount)
{
    // At 4 bits x = 2 gives shift 4 and x = 3 gives shift 0, the low half. A bit count above 8
    // would make perByte 0 and the modulo below undefined, so callers come here for packed pixels
    // alone.
    unsigned perByte = 8u / bitCount;
    return (perByte - 1 - unsigned(x) % perByte) * bitCount;
}

} // namespace

bool IsSupportedBitCount(std::uint16_t bitCount)
{
    switch (bitCount)
    {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        return true;
    default:
        return false;
    }
}

std::uint32_t StoredRowSize(std::int32_t width, std::uint16_t bitCount)
{
    if (width < 1)
        Reject("picture width " + std::to_string(width) + " is below 1");
    // Rounds up to whole 32-bit words: 48 pixels at 24 bits give (1152 + 31) / 32 * 4 = 144 bytes.
    // The product needs 64 bits, since a width near 2^31 at 32 bits reaches about 2^36.
    std::uint64_t size = (std::uint64_t(bitCount) * std::uint64_t(width) + 31) / 32 * 4;
    if (size > std::numeric_limits<std::uint32_t>::max())
        Reject("a row of " + std::to_string(width) + " pixels does not fit in 32 bits");
    return static_cast<std::uint32_t>(size);
}

DIBSOURCE CreateDibSource(std::int32_t width, std::int32_t height, std::uint16_t bitCount)
{
    // The pixel functions do not check the bit count again, and PackedShift divides by it, so 0
    // has to be stopped here.
    if (!IsSupportedBitCount(bitCount))
        Reject("bit count " + std::to_string(bitCount) + " is not one of 1, 4, 8, 16, 24, 32");
    if (height < 1)
        Reject("picture height " + std::to_string(height) + " is below 1");
    DIBSOURCE src;
    src.nWidth = width;
    src.nHeight = height;
    src.wBitCount = bitCount;
    src.rows.assign(std::size_t(StoredRowSize(width, bitCount)) * std::size_t(height), 0);
    return src;
}

std::uint32_t GetPixel(const DIBSOURCE& src, std::int32_t x, std::int32_t y)
{
    CheckPoint(src, x, y);
    std::size_t at = PixelOffset(src, x, y);
    if (src.wBitCount < 8)
    {
        unsigned mask = (1u << src.wBitCount) - 1;
        return (src.rows.at(at) >> PackedShift(x, src.wBitCount)) & mask;
    }
    std::uint32_t value = 0;
    // Lowest byte first: stored bytes 4A A0 2E read as 0x2EA04A. at() throws if rows is shorter
    // than the sizes claim.
    for (unsigned i = 0; i < src.wBitCount / 8u; ++i)
        value |= std::uint32_t(src.rows.at(at + i)) << (8 * i);
    return value;
}

void SetPixel(DIBSOURCE& src, std::int32_t x, std::int32_t y, std::uint32_t value)
{
    CheckPoint(src, x, y);
    std::size_t at = PixelOffset(src, x, y);
    if (src.wBitCount < 8)
    {
        unsigned mask = (1u << src.wBitCount) - 1;
        unsigned shift = PackedShift(x, src.wBitCount);
        std::uint8_t& b = src.rows.at(at);
        // Clears the pixel's own bits and leaves its neighbours: at 4 bits, value 3 at an even x
        // turns 0xAB into 0x3B. Bits of value above the pixel's width are dropped.
        b = static_cast<std::uint8_t>((b & ~(mask << shift)) | ((value & mask) << shift));
        return;
    }
    for (unsigned i = 0; i < src.wBitCount / 8u; ++i)
        src.rows.at(at + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

Bytes BuildDibHeaders(const DIBSOURCE& src)
{
    CheckSource(src);
    std::uint32_t colours = static_cast<std::uint32_t>(src.palette.size());
    // Without a palette this is 54; 16 colours make it 14 + 40 + 64 = 118.
    std::uint32_t offBits = DIB_FILE_HEADER_SIZE + DIB_INFO_HEADER_SIZE + 4 * colours;
    std::uint64_t imageSize = src.rows.size();
    if (offBits + imageSize > std::numeric_limits<std::uint32_t>::max())
        Reject("a bitmap file image of " + std::to_string(offBits + imageSize) +
               " bytes does not fit in 32 bits");

    const std::int32_t height = src.bTopDown ? -src.nHeight : src.nHeight;
    CByteWriter w;
    w.PutU8('B');
    w.PutU8('M');
    w.PutU32(static_cast<std::uint32_t>(offBits + imageSize)); // bfSize
    w.PutU16(0);                                               // bfReserved1
    w.PutU16(0);                                               // bfReserved2
    w.PutU32(offBits);                                         // bfOffBits

    w.PutU32(DIB_INFO_HEADER_SIZE);                  // biSize
    w.PutI32(src.nWidth);                            // biWidth
    w.PutI32(height);                                // biHeight
    w.PutU16(1);                                     // biPlanes
    w.PutU16(src.wBitCount);                         // biBitCount
    w.PutU32(BI_RGB_COMPRESSION);                    // biCompression
    w.PutU32(static_cast<std::uint32_t>(imageSize)); // biSizeImage
    w.PutI32(0);                                     // biXPelsPerMeter
    w.PutI32(0);                                     // biYPelsPerMeter
    w.PutU32(colours);                               // biClrUsed
    w.PutU32(0);                                     // biClrImportant

    // RGBQUAD is blue, green, red, reserved: 0x00RRGGBB written little-endian,
    // with the reserved byte kept zero as Windows asks.
    for (std::uint32_t rgb : src.palette)
        w.PutU32(rgb & 0x00FFFFFF);
    return w.Take();
}

Bytes BuildDibImage(const DIBSOURCE& src)
{
    CByteWriter w;
    w.PutBytes(BuildDibHeaders(src));
    w.PutBytes(src.rows);
    return w.Take();
}

Bytes BuildPictureBlob(const DIBSOURCE& src)
{
    CByteWriter w;
    // The headers describe the rows as they are after decoding, so biCompression stays 0 and
    // biSizeImage counts the plain rows. Building them first also means the encoder gets rows that
    // have passed CheckSource.
    w.PutBytes(BuildDibHeaders(src));
    w.PutBytes(EncodeRunLength(src.rows, src.nWidth, src.nHeight, src.wBitCount));
    return w.Take();
}

} // namespace skinkit
