// Run-length encoding of stored pixel rows.
#include "RunLengthEncoder.h"

#include "DibSource.h"

#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

namespace skinkit
{

namespace
{

const std::uint32_t PLAIN_COUNT_MAX = 255;

} // namespace

void PutRun(CByteWriter& out, std::uint32_t count, const std::uint8_t* unit, std::size_t unitSize)
{
    // The extended count splits count as ((255k + b1) * 255 + b2), with b1 and
    // b2 below 255 so that b1 can never be mistaken for another 0xFF.
    std::uint32_t q = count / 255;
    std::uint8_t b2 = static_cast<std::uint8_t>(count % 255);
    std::uint32_t k = q / 255;
    std::uint8_t b1 = static_cast<std::uint8_t>(q % 255);

    std::uint64_t plainRuns = (std::uint64_t(count) + PLAIN_COUNT_MAX - 1) / PLAIN_COUNT_MAX;
    std::uint64_t plainCost = plainRuns * (1 + unitSize);
    std::uint64_t extendedCost = 3 + std::uint64_t(k) + unitSize;

    if (count > 0 && plainCost <= extendedCost)
    {
        while (count > 0)
        {
            std::uint32_t n = count < PLAIN_COUNT_MAX ? count : PLAIN_COUNT_MAX;
            out.PutU8(static_cast<std::uint8_t>(n));
            out.PutBytes(unit, unitSize);
            count -= n;
        }
        return;
    }
    out.PutU8(0);
    out.PutFill(0xFF, k);
    out.PutU8(b1);
    out.PutU8(b2);
    out.PutBytes(unit, unitSize);
}

Bytes EncodeRunLength(const Bytes& rows, std::int32_t width, std::int32_t height,
                      std::uint16_t bitCount)
{
    if (!IsSupportedBitCount(bitCount))
        throw std::invalid_argument("skinkit: bit count " + std::to_string(bitCount) +
                                    " is not one of 1, 4, 8, 16, 24, 32");
    if (height < 1)
        throw std::invalid_argument("skinkit: picture height " + std::to_string(height) +
                                    " is below 1");
    std::size_t stored = StoredRowSize(width, bitCount);
    std::uint64_t expected = std::uint64_t(stored) * std::uint64_t(height);
    if (rows.size() != expected)
        throw std::invalid_argument("skinkit: " + std::to_string(rows.size()) + " bytes are not " +
                                    std::to_string(height) + " rows of " + std::to_string(stored) +
                                    " bytes");
    // Run counts are 32-bit, as is every size in a bitmap file image.
    if (expected > std::numeric_limits<std::uint32_t>::max())
        throw std::invalid_argument("skinkit: " + std::to_string(expected) +
                                    " bytes of rows do not fit in 32 bits");

    std::size_t unitSize = bitCount >= 8 ? bitCount / 8 : 1;
    std::size_t encoded = bitCount >= 8 ? unitSize * std::size_t(width) : stored;

    CByteWriter out;
    const std::uint8_t* runUnit = nullptr;
    std::uint32_t runCount = 0;
    for (std::size_t r = 0; r < std::size_t(height); ++r)
    {
        const std::uint8_t* row = rows.data() + r * stored;
        for (std::size_t at = 0; at < encoded; at += unitSize)
        {
            const std::uint8_t* unit = row + at;
            if (runCount > 0 && std::memcmp(unit, runUnit, unitSize) == 0)
            {
                ++runCount;
                continue;
            }
            if (runCount > 0)
                PutRun(out, runCount, runUnit, unitSize);
            runUnit = unit;
            runCount = 1;
        }
    }
    PutRun(out, runCount, runUnit, unitSize);
    return out.Take();
}

} // namespace skinkit
