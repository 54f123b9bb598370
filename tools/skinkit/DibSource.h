// Bitmap pictures as the package carries them: an uncompressed source (stored
// pixel rows plus colour table), pixel access in screen coordinates, and the
// two file images built from it - the plain one the player ends up holding
// after decoding, and the picture blob whose rows are run-length compressed.
#pragma once

#include "ByteWriter.h"

#include <cstdint>
#include <vector>

namespace skinkit
{

const std::uint32_t DIB_FILE_HEADER_SIZE = 14;
const std::uint32_t DIB_INFO_HEADER_SIZE = 40;

// One bitmap picture before compression. Rows are stored as Windows lays them
// out: bottom row first (top row first when bTopDown), each StoredRowSize
// bytes. The image builders check the record and throw std::invalid_argument
// when it is inconsistent.
struct DIBSOURCE
{
    std::int32_t nWidth = 0;  // pixels, at least 1
    std::int32_t nHeight = 0; // rows, at least 1
    // Written as a negative height, rows stored top row first; set it before
    // the first SetPixel.
    bool bTopDown = false;
    std::uint16_t wBitCount = 0; // 1, 4, 8, 16, 24 or 32
    // 0x00RRGGBB per colour; 1 to 2^wBitCount entries for 8 bits and below,
    // none above.
    std::vector<std::uint32_t> palette;
    Bytes rows;
};

// Bytes per stored row: ((bitCount * width + 31) / 32) * 4. Throws
// std::invalid_argument for a width below 1 or a row that outgrows 32 bits.
std::uint32_t StoredRowSize(std::int32_t width, std::uint16_t bitCount);

// True for the bit counts the player's run-length decoder reads.
bool IsSupportedBitCount(std::uint16_t bitCount);

// A source with all rows zeroed and no palette (the caller adds one for 8 bits
// and below).
DIBSOURCE CreateDibSource(std::int32_t width, std::int32_t height, std::uint16_t bitCount);

// Pixel values: the palette index for 8 bits and below, otherwise the pixel's
// stored bytes read little-endian (24 bits: 0xRRGGBB). x and y count from the
// top-left pixel of the picture, whichever way its rows are stored.
std::uint32_t GetPixel(const DIBSOURCE& src, std::int32_t x, std::int32_t y);
void SetPixel(DIBSOURCE& src, std::int32_t x, std::int32_t y, std::uint32_t value);

// BITMAPFILEHEADER, BITMAPINFOHEADER and colour table: the first bfOffBits
// bytes of both file images. bfSize is the size of the uncompressed image.
Bytes BuildDibHeaders(const DIBSOURCE& src);

// The uncompressed bitmap file image: headers followed by src.rows unchanged.
Bytes BuildDibImage(const DIBSOURCE& src);

// The picture blob of a package entry: headers followed by the run-length
// stream of src.rows.
Bytes BuildPictureBlob(const DIBSOURCE& src);

} // namespace skinkit
