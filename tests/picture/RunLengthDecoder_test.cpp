// The run-length decoder on its own: units per bit depth, filler after every
// complete row, extended counts, runs cut off by the end of the stream, the
// output limit and the reserve.
#include "picture/RunLengthDecoder.h"

#include "PictureTestData.h"
#include "RunLengthEncoder.h"

#include <gtest/gtest.h>

namespace
{

using picture_test::Bytes;
using picture_test::Cat;
using picture_test::CGuardedBytes;
using picture_test::Fill;
using picture_test::FromStrBuf;

const DWORD NO_LIMIT = 0x7FFFFFFF;

struct DECODECASE
{
    const char* pName;
    LONG nWidth;
    WORD wBits;
    Bytes stream;
    Bytes expected;
};

Bytes Decode(const Bytes& stream, LONG nWidth, WORD wBits, RUNLENGTHRESULT* pResult = nullptr,
             DWORD dwMaxOut = NO_LIMIT)
{
    // Every stream sits against an inaccessible page: a read past its end
    // faults instead of passing unnoticed.
    CGuardedBytes guarded(stream);
    CStrBuf out;
    RUNLENGTHRESULT result =
        DecodeRunLength(guarded.Data(), guarded.Size(), nWidth, wBits, dwMaxOut, out);
    if (pResult)
        *pResult = result;
    return FromStrBuf(out);
}

// clang-format off
const DECODECASE DECODE_CASES[] = {
    {"8 bits width 5: one row and its filler", 5, 8, {0x05, 0xAA},
     Cat({Fill(5, 0xAA), Fill(3, 0)})},
    {"a run crossing the row end is split by the filler", 5, 8,
     {0x03, 0x11, 0x04, 0x22, 0x03, 0x33},
     {0x11, 0x11, 0x11, 0x22, 0x22, 0, 0, 0, 0x22, 0x22, 0x33, 0x33, 0x33, 0, 0, 0}},
    {"24 bits width 1", 1, 24, {0x02, 0x01, 0x02, 0x03},
     {0x01, 0x02, 0x03, 0, 0x01, 0x02, 0x03, 0}},
    {"16 bits width 3: two filler bytes", 3, 16, {0x04, 0x34, 0x12},
     {0x34, 0x12, 0x34, 0x12, 0x34, 0x12, 0, 0, 0x34, 0x12}},
    {"32 bits never gets filler", 3, 32, {0x04, 0x0A, 0x0B, 0x0C, 0x0D},
     Cat({Bytes{0x0A, 0x0B, 0x0C, 0x0D}, Bytes{0x0A, 0x0B, 0x0C, 0x0D},
          Bytes{0x0A, 0x0B, 0x0C, 0x0D}, Bytes{0x0A, 0x0B, 0x0C, 0x0D}})},
    {"an incomplete last row gets no filler", 5, 8, {0x07, 0xAA},
     Cat({Fill(5, 0xAA), Fill(3, 0), Fill(2, 0xAA)})},
    {"extended count with one 0xFF", 4, 8, {0x00, 0xFF, 0x01, 0x02, 0xAB}, Fill(65282, 0xAB)},
    {"extended count without 0xFF", 8, 8, {0x00, 0x00, 0x05, 0x7E}, Fill(5, 0x7E)},
    {"an empty run still reads its unit", 2, 8, {0x00, 0x00, 0x00, 0x55, 0x02, 0x66},
     {0x66, 0x66, 0, 0}},
    {"a long run over several rows in pieces of 255", 301, 8, {0x00, 0x02, 0x5C, 0x11},
     Cat({Fill(301, 0x11), Fill(3, 0), Fill(301, 0x11), Fill(3, 0)})},
    {"1 bit: bytes pass through, no filler inserted", 3, 1, {0x03, 0x80, 0x02, 0x00},
     {0x80, 0x80, 0x80, 0x00, 0x00}},
    {"4 bits: bytes pass through, no filler inserted", 5, 4, {0x02, 0x12, 0x01, 0x30, 0x01, 0x00},
     {0x12, 0x12, 0x30, 0x00}},
    {"1 bit ignores the width", -7, 1, {0x02, 0xF0}, {0xF0, 0xF0}},
    {"a width of 0 has no rows to fill", 0, 24, {0x02, 1, 2, 3}, {1, 2, 3, 1, 2, 3}},
    {"cut in a plain count's unit", 4, 24, {0x01, 1, 2, 3, 0x02, 4, 5}, {1, 2, 3}},
    {"cut among the 0xFF bytes", 4, 8, {0x02, 0xAA, 0x00, 0xFF, 0xFF}, {0xAA, 0xAA}},
    {"cut before b2", 4, 8, {0x02, 0xAA, 0x00, 0x01}, {0xAA, 0xAA}},
    {"cut before the unit of an extended count", 4, 8, {0x02, 0xAA, 0x00, 0x00, 0x05},
     {0xAA, 0xAA}},
    {"a lone extended-count byte", 4, 8, {0x00}, {}},
    {"an empty stream", 4, 8, {}, {}},
};
// clang-format on

void PrintTo(const DECODECASE& c, std::ostream* os)
{
    *os << c.pName;
}

class DecodeTable : public testing::TestWithParam<DECODECASE>
{
};

TEST_P(DecodeTable, DecodesToTheExpectedRows)
{
    const DECODECASE& c = GetParam();
    RUNLENGTHRESULT result = RUNLENGTH_TOO_LONG;
    const Bytes out = Decode(c.stream, c.nWidth, c.wBits, &result);
    EXPECT_EQ(RUNLENGTH_DECODED, result);
    EXPECT_EQ(c.expected, out) << c.pName;
}

INSTANTIATE_TEST_SUITE_P(RunLengthDecoder, DecodeTable, testing::ValuesIn(DECODE_CASES));

TEST(RunLengthDecoderLimit, OutputMayReachTheLimitButNotPassIt)
{
    struct
    {
        DWORD dwMaxOut;
        RUNLENGTHRESULT expected;
    } const cases[] = {
        {8, RUNLENGTH_DECODED},
        {7, RUNLENGTH_TOO_LONG}, // only the filler passes it
        {4, RUNLENGTH_TOO_LONG}, // the run itself passes it
        {0, RUNLENGTH_TOO_LONG},
    };
    for (const auto& c : cases)
    {
        RUNLENGTHRESULT result = RUNLENGTH_DECODED;
        Decode({0x05, 0xAA}, 5, 8, &result, c.dwMaxOut);
        EXPECT_EQ(c.expected, result) << "limit " << c.dwMaxOut;
    }
}

TEST(RunLengthDecoderLimit, HugeExtendedCountFailsWithoutExpanding)
{
    // 40000 bytes 0xFF: about 2.6 billion units of 4 bytes, far beyond what a
    // 32-bit count or the buffer could hold.
    const Bytes stream = Cat({Bytes{0x00}, Fill(40000, 0xFF), Bytes{0x01, 0x02, 1, 2, 3, 4}});
    RUNLENGTHRESULT result = RUNLENGTH_DECODED;
    const Bytes out = Decode(stream, 1, 32, &result, NO_LIMIT);
    EXPECT_EQ(RUNLENGTH_TOO_LONG, result);
    EXPECT_TRUE(out.empty());
}

TEST(RunLengthDecoderLimit, EmptyRunsFitAnyLimit)
{
    RUNLENGTHRESULT result = RUNLENGTH_TOO_LONG;
    EXPECT_TRUE(Decode({0x00, 0x00, 0x00, 0x55, 0x00, 0x00, 0x00, 0x66}, 4, 8, &result, 0).empty());
    EXPECT_EQ(RUNLENGTH_DECODED, result);
}

TEST(RunLengthDecoderReserve, TenTimesTheStreamButNoMoreThanTheLimitAllows)
{
    const BYTE stream[] = {0x05, 0xAA};
    CStrBuf out;
    ASSERT_EQ(RUNLENGTH_DECODED, DecodeRunLength(stream, 2, 5, 8, 1000, out));
    EXPECT_EQ(20u, out.GetBufSize());

    ASSERT_EQ(RUNLENGTH_DECODED, DecodeRunLength(stream, 2, 5, 8, 8, out));
    EXPECT_EQ(9u, out.GetBufSize()) << "8 bytes of rows and the terminator";
    EXPECT_EQ(8u, out.GetLength());
}

TEST(RunLengthDecoderWidth, RefusesWidthsWhoseRowsCannotBeLaidOut)
{
    struct
    {
        LONG nWidth;
        WORD wBits;
    } const cases[] = {
        {-1, 8},
        {-5, 24},
        {0x7FFFFFFF, 32}, // the stored row passes 32 bits
        {0x60000000, 24},
    };
    for (const auto& c : cases)
    {
        RUNLENGTHRESULT result = RUNLENGTH_DECODED;
        Decode({0x01, 1, 2, 3, 4}, c.nWidth, c.wBits, &result);
        EXPECT_EQ(RUNLENGTH_BAD_WIDTH, result) << c.nWidth << " x " << c.wBits;
    }
}

TEST(RunLengthDecoderDepth, UnknownBitCountIsFatal)
{
    const BYTE stream[] = {0x01, 0x00};
    for (WORD wBits : {0, 2, 15, 33})
    {
        EXPECT_EXIT(
            {
                CStrBuf out;
                DecodeRunLength(stream, sizeof stream, 4, wBits, NO_LIMIT, out);
            },
            testing::ExitedWithCode(0), "")
            << wBits << " bits";
    }
}

TEST(RunLengthDecoderRoundTrip, EncoderOutputDecodesToTheRows)
{
    std::mt19937 rng(7);
    for (WORD wBits : {1, 4, 8, 16, 24, 32})
    {
        for (LONG nWidth : {1, 2, 3, 5, 7, 8, 13, 31, 64, 301})
        {
            for (int nMaxRun : {1, 6, 700})
            {
                const skinkit::DIBSOURCE src =
                    picture_test::RandomPicture(rng, nWidth, 5, wBits, nMaxRun);
                const Bytes stream = skinkit::EncodeRunLength(src.rows, nWidth, 5, wBits);
                RUNLENGTHRESULT result = RUNLENGTH_TOO_LONG;
                ASSERT_EQ(src.rows, Decode(stream, nWidth, wBits, &result))
                    << wBits << " bits, width " << nWidth << ", runs up to " << nMaxRun;
                EXPECT_EQ(RUNLENGTH_DECODED, result);
            }
        }
    }
}

TEST(RunLengthDecoderRoundTrip, StoredFillerOfPackedRowsSurvives)
{
    // 1 and 4 bits carry whole stored rows: bytes that only pad a row come
    // back as they were encoded, whatever they hold.
    for (WORD wBits : {1, 4})
    {
        skinkit::DIBSOURCE src = skinkit::CreateDibSource(3, 4, wBits);
        for (std::size_t i = 0; i < src.rows.size(); ++i)
            src.rows[i] = static_cast<std::uint8_t>(0x5A + 7 * i);
        const Bytes stream = skinkit::EncodeRunLength(src.rows, 3, 4, wBits);
        EXPECT_EQ(src.rows, Decode(stream, 3, wBits)) << wBits << " bits";
    }
}

} // namespace
