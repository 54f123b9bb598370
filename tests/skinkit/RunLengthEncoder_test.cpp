// Tests of the run-length encoder: streams checked by hand against the format,
// and round trips through a reference decoder, written here from the format
// rather than from the encoder, over random pictures of every depth.
#include "RunLengthEncoder.h"

#include "DibSource.h"
#include "TestBytes.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <stdexcept>

using namespace skinkit;
using namespace skinkit_test;

namespace
{

// The package's decoder: runs of (count, unit value) until the stream is used
// up; for 8 bits and up, zero filler after every R bytes of run data. Returns
// nothing when a run is cut short by the end of the stream.
std::optional<Bytes> DecodeReference(const Bytes& stream, std::int32_t width, std::uint16_t bits)
{
    std::size_t unitSize = bits >= 8 ? bits / 8 : 1;
    std::size_t rowData = unitSize * std::size_t(width);
    std::size_t stored = (std::size_t(bits) * std::size_t(width) + 31) / 32 * 4;
    std::size_t filler = bits >= 8 ? stored - rowData : 0;

    Bytes out;
    std::size_t pos = 0;
    std::size_t inRow = 0;
    while (pos < stream.size())
    {
        std::uint64_t count = stream[pos++];
        if (count == 0)
        {
            std::uint64_t sum = 0;
            while (pos < stream.size() && stream[pos] == 0xFF)
                sum += 255, ++pos;
            if (pos + 2 > stream.size())
                return std::nullopt;
            sum += stream[pos++];
            count = sum * 255 + stream[pos++];
        }
        if (pos + unitSize > stream.size())
            return std::nullopt;
        const std::uint8_t* unit = &stream[pos];
        pos += unitSize;
        for (std::uint64_t n = 0; n < count; ++n)
        {
            for (std::size_t i = 0; i < unitSize; ++i)
            {
                out.push_back(unit[i]);
                if (filler > 0 && ++inRow == rowData)
                {
                    out.insert(out.end(), filler, 0);
                    inRow = 0;
                }
            }
        }
    }
    return out;
}

struct StreamCase
{
    const char* name;
    std::uint16_t bits;
    std::int32_t width;
    std::int32_t height;
    Bytes rows;
    Bytes stream;
};

std::ostream& operator<<(std::ostream& os, const StreamCase& c)
{
    return os << c.name;
}

class EncodedStream : public ::testing::TestWithParam<StreamCase>
{
};

TEST_P(EncodedStream, MatchesTheHandCheckedBytes)
{
    const StreamCase& c = GetParam();
    Bytes stream = EncodeRunLength(c.rows, c.width, c.height, c.bits);
    EXPECT_EQ(Hex(stream), Hex(c.stream));
    EXPECT_EQ(DecodeReference(c.stream, c.width, c.bits), c.rows);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, EncodedStream,
    ::testing::Values(
        // 8 bits, 5 wide: R 5, S 8, 3 filler bytes per row that the stream omits.
        StreamCase{"FillerLeftOut", 8, 5, 1, Cat({Fill(5, 0xAA), Fill(3, 0)}), {0x05, 0xAA}},
        StreamCase{"RunCrossesRowEnd",
                   8,
                   5,
                   2,
                   {0x11, 0x11, 0x11, 0x22, 0x22, 0, 0, 0, 0x22, 0x22, 0x33, 0x33, 0x33, 0, 0, 0},
                   {0x03, 0x11, 0x04, 0x22, 0x03, 0x33}},
        StreamCase{"OnePixelRowsOf24Bits", 24, 1, 2, {1, 2, 3, 0, 1, 2, 3, 0}, {0x02, 1, 2, 3}},
        StreamCase{"ThirtyTwoBitUnits",
                   32,
                   2,
                   1,
                   {1, 2, 3, 4, 5, 6, 7, 8},
                   {1, 1, 2, 3, 4, 1, 5, 6, 7, 8}},
        StreamCase{"SixteenBitUnitsInStoredOrder",
                   16,
                   3,
                   1,
                   {0xAB, 0xCD, 0xAB, 0xCD, 0x12, 0x34, 0, 0},
                   {0x02, 0xAB, 0xCD, 0x01, 0x12, 0x34}},
        StreamCase{
            "LongestPlainCount", 8, 255, 1, Cat({Fill(255, 0xAA), Fill(1, 0)}), {0xFF, 0xAA}},
        // 300 one-byte units: two plain runs and one extended count both take
        // 4 bytes; the plain form is kept.
        StreamCase{"PlainWhenNoLonger", 8, 300, 1, Fill(300, 0xAA), {0xFF, 0xAA, 0x2D, 0xAA}},
        // 300 two-byte units: (0 * 255 + 1) * 255 + 45 in 5 bytes beats 6.
        StreamCase{
            "ExtendedWhenShorter", 16, 300, 1, Fill(300 * 2, 0xAB), {0x00, 0x01, 0x2D, 0xAB, 0xAB}},
        // (255 * 1 + 1) * 255 + 2 = 65282.
        StreamCase{"ExtendedWithOneFF",
                   8,
                   65282,
                   1,
                   Cat({Fill(65282, 0xAA), Fill(2, 0)}),
                   {0x00, 0xFF, 0x01, 0x02, 0xAA}},
        // (255 * 2 + 0) * 255 + 0 = 130050.
        StreamCase{"ExtendedWithTwoFF",
                   8,
                   130050,
                   1,
                   Cat({Fill(130050, 0xAA), Fill(2, 0)}),
                   {0x00, 0xFF, 0xFF, 0x00, 0x00, 0xAA}},
        // 1 and 4 bits: byte units over whole stored rows, padding included,
        // and runs go on across rows.
        StreamCase{"OneBitRowsKeepPadding",
                   1,
                   10,
                   2,
                   {0xFF, 0xC0, 0, 0, 0xFF, 0xC0, 0, 0},
                   {0x01, 0xFF, 0x01, 0xC0, 0x02, 0x00, 0x01, 0xFF, 0x01, 0xC0, 0x02, 0x00}},
        StreamCase{"FourBitPaddingJoinsNextRow",
                   4,
                   3,
                   2,
                   {0x12, 0x30, 0, 0, 0, 0, 0, 0},
                   {0x01, 0x12, 0x01, 0x30, 0x06, 0x00}}),
    [](const ::testing::TestParamInfo<StreamCase>& info) { return std::string(info.param.name); });

TEST(RunLengthEncoder, PutRunChoosesTheShorterCountForm)
{
    struct Case
    {
        std::uint32_t count;
        std::size_t unitSize;
        Bytes expected;
    } cases[] = {
        {0, 1, {0x00, 0x00, 0x00, 0x5A}}, // the empty run
        {1, 1, {0x01, 0x5A}},
        {510, 1, {0xFF, 0x5A, 0xFF, 0x5A}},
        {511, 1, {0x00, 0x02, 0x01, 0x5A}},
        {256, 4, {0x00, 0x01, 0x01, 0x5A, 0x5A, 0x5A, 0x5A}},
        {255 * 255 - 1, 1, {0x00, 0xFE, 0xFE, 0x5A}},
        {255 * 255, 1, {0x00, 0xFF, 0x00, 0x00, 0x5A}},
        // 0xFFFFFFFF = (255 * 66051 + 4) * 255 + 0.
        {0xFFFFFFFF, 1, Cat({{0x00}, Fill(66051, 0xFF), {0x04, 0x00, 0x5A}})},
    };
    const std::uint8_t unit[4] = {0x5A, 0x5A, 0x5A, 0x5A};
    for (const Case& c : cases)
    {
        CByteWriter w;
        PutRun(w, c.count, unit, c.unitSize);
        EXPECT_EQ(Hex(w.Data()), Hex(c.expected)) << c.count << " x " << c.unitSize;
    }
}

TEST(RunLengthEncoder, RefusesWhatTheDecoderCannotRead)
{
    EXPECT_THROW(EncodeRunLength(Bytes(8), 2, 1, 2), std::invalid_argument);
    EXPECT_THROW(EncodeRunLength(Bytes(8), 2, 1, 0), std::invalid_argument);
    EXPECT_THROW(EncodeRunLength(Bytes(7), 2, 1, 32), std::invalid_argument);
    EXPECT_THROW(EncodeRunLength(Bytes(16), 2, 1, 32), std::invalid_argument);
    EXPECT_THROW(EncodeRunLength(Bytes(), 0, 1, 8), std::invalid_argument);
    EXPECT_THROW(EncodeRunLength(Bytes(), 4, 0, 8), std::invalid_argument);
}

struct RoundTripCase
{
    std::uint16_t bits;
    std::int32_t width;
    std::int32_t height;
    std::uint32_t maxRun; // longest run the random picture is built from
};

std::ostream& operator<<(std::ostream& os, const RoundTripCase& c)
{
    return os << c.bits << " bits " << c.width << "x" << c.height << " runs up to " << c.maxRun;
}

class RoundTrip : public ::testing::TestWithParam<RoundTripCase>
{
};

// Fills the picture with runs of a few unit values; for 8 bits and up the
// filler stays zero, as the decoder writes it, while for 1 and 4 bits the
// padding bytes are random too, since the stream must carry them.
DIBSOURCE RandomPicture(const RoundTripCase& c, std::uint32_t seed)
{
    std::mt19937 rng(seed);
    DIBSOURCE src = CreateDibSource(c.width, c.height, c.bits);
    if (c.bits <= 8)
        src.palette.assign(std::size_t(1) << c.bits, 0x808080);

    std::size_t unitSize = c.bits >= 8 ? c.bits / 8 : 1;
    std::size_t stored = StoredRowSize(c.width, c.bits);
    std::size_t rowData = c.bits >= 8 ? unitSize * std::size_t(c.width) : stored;
    std::size_t units = rowData / unitSize * std::size_t(c.height);

    std::vector<Bytes> values(3, Bytes(unitSize));
    for (Bytes& v : values)
        for (std::uint8_t& b : v)
            b = static_cast<std::uint8_t>(rng());

    std::size_t left = 0;
    const Bytes* value = &values[0];
    for (std::size_t u = 0; u < units; ++u, --left)
    {
        if (left == 0)
        {
            left = 1 + rng() % c.maxRun;
            value = &values[rng() % values.size()];
        }
        std::size_t at = u / (rowData / unitSize) * stored + u % (rowData / unitSize) * unitSize;
        std::copy(value->begin(), value->end(), src.rows.begin() + at);
    }
    return src;
}

TEST_P(RoundTrip, PictureBlobDecodesToTheUncompressedImage)
{
    const RoundTripCase& c = GetParam();
    for (std::uint32_t seed = 1; seed <= 3; ++seed)
    {
        SCOPED_TRACE(seed);
        DIBSOURCE src = RandomPicture(c, seed);
        Bytes blob = BuildPictureBlob(src);
        Bytes image = BuildDibImage(src);

        std::uint32_t offBits = U32At(blob, 10);
        std::uint32_t fileSize = U32At(blob, 2);
        ASSERT_EQ(fileSize, image.size());
        ASSERT_LT(offBits, blob.size());
        Bytes stream(blob.begin() + offBits, blob.end());

        std::optional<Bytes> rows = DecodeReference(stream, c.width, c.bits);
        ASSERT_TRUE(rows.has_value());
        ASSERT_EQ(offBits + rows->size(), fileSize);
        EXPECT_TRUE(Cat({Bytes(blob.begin(), blob.begin() + offBits), *rows}) == image);
    }
}

std::vector<RoundTripCase> RoundTripCases()
{
    std::vector<RoundTripCase> cases;
    for (std::uint16_t bits : {1, 4, 8, 16, 24, 32})
        for (std::int32_t width : {1, 2, 3, 5, 8, 13, 33})
            cases.push_back({bits, width, 6, std::uint32_t(2 * width + 1)});
    // Runs long enough for extended counts, spanning many rows.
    cases.push_back({1, 100, 5000, 100000});
    cases.push_back({4, 99, 2000, 70000});
    cases.push_back({8, 257, 300, 100000});
    cases.push_back({16, 301, 200, 70000});
    cases.push_back({24, 1001, 80, 70000});
    cases.push_back({32, 300, 250, 70000});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryDepth, RoundTrip, ::testing::ValuesIn(RoundTripCases()));

} // namespace
