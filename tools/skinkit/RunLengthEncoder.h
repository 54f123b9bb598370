// Run-length encoder for the pixel rows of a picture blob: the exact inverse
// of the player's decoder.
//
// A stream is a sequence of runs, each a count and one unit value. Counts 1
// to 255 take one byte; an extended count is 0, k bytes 0xFF, b1 (not 0xFF)
// and b2, meaning (255k + b1) * 255 + b2. For 8 bits and up a unit is one
// pixel and only the pixel bytes of each row are encoded: the decoder puts the
// filler back after every row. For 1 and 4 bits a unit is one byte and the
// stream carries whole stored rows, filler included.
#pragma once

#include "ByteWriter.h"

#include <cstddef>
#include <cstdint>

namespace skinkit
{

// Writes one run of count copies of the unitSize bytes at unit, in whichever
// form is shorter: plain counts of at most 255 each, or one extended count.
// A count of 0 writes the empty run 00 00 00 followed by the unit.
void PutRun(CByteWriter& out, std::uint32_t count, const std::uint8_t* unit, std::size_t unitSize);

// Encodes height stored rows (StoredRowSize bytes each, in stored order).
// Runs are maximal and cross row ends freely. Throws std::invalid_argument for
// an unsupported bit count, a width or height below 1, or rows of the wrong
// size. Filler bytes of 8 bits and up are not encoded, so whatever they hold
// decodes as the decoder's filler.
Bytes EncodeRunLength(const Bytes& rows, std::int32_t width, std::int32_t height,
                      std::uint16_t bitCount);

} // namespace skinkit
