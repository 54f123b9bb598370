// The string buffer: growth by doubling, embedded zeros, refusals, and the
// decimal conversions with and without the digit check.
#include "util/StrBuf.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>

namespace
{

TEST(StrBufGrowth, DoublesTheRequiredSizeOnlyWhenFull)
{
    CStrBuf s;
    EXPECT_TRUE(s.AppendStr("abc", MEASURE));
    EXPECT_EQ(3u, s.GetLength());
    EXPECT_EQ(6u, s.GetBufSize());
    const char* pFirst = s.GetStr();

    EXPECT_TRUE(s.AppendStr("de", MEASURE));
    EXPECT_EQ(5u, s.GetLength());
    EXPECT_EQ(6u, s.GetBufSize());
    EXPECT_EQ(pFirst, s.GetStr()) << "a fitting append must not reallocate";

    // 5 + 1 equals the buffer size: the terminator would not fit, so it grows.
    EXPECT_TRUE(s.AppendStr("f", MEASURE));
    EXPECT_EQ(6u, s.GetLength());
    EXPECT_EQ(12u, s.GetBufSize());
    EXPECT_STREQ("abcdef", s.GetStr());
    EXPECT_EQ(0, s.GetStr()[6]);
}

TEST(StrBufGrowth, EmptyAppendOnFreshObjectAllocatesNothing)
{
    CStrBuf s;
    EXPECT_TRUE(s.AppendStr("", MEASURE));
    EXPECT_FALSE(s.HasData());
    EXPECT_EQ(nullptr, s.PtrAt(0));
    EXPECT_EQ(0u, s.GetBufSize());
}

TEST(StrBufGrowth, CountBeyondTextStoresZerosAndCountsThem)
{
    CStrBuf s;
    // A count of 0 takes the whole text, but 5 is taken literally: two letters, then three zeros
    // that belong to the length.
    s.AppendStr("ab", 5);
    ASSERT_EQ(5u, s.GetLength());
    EXPECT_EQ(std::string("ab\0\0\0", 5), std::string(s.GetStr(), 5));
}

TEST(StrBufBytes, KeepsEmbeddedZeros)
{
    CStrBuf s;
    // AppendBytes needs an existing buffer and ends the process without one. One byte is enough,
    // since the append grows it, and the length still starts at 0.
    ASSERT_TRUE(s.AllocBuffer(1));
    const char data[] = {'a', 0, 'b', 0, 'c'};
    s.AppendBytes(data, sizeof data);
    EXPECT_EQ(5u, s.GetLength());
    EXPECT_STREQ("a", s.GetStr());
    EXPECT_EQ(std::string(data, 5), std::string(s.GetStr(), 5));
    EXPECT_EQ(0, s.GetStr()[5]);
}

TEST(StrBufBytes, ReplaceCharStopsAtTheFirstZero)
{
    CStrBuf s;
    s.AllocBuffer(1);
    const char data[] = {'a', 0, 'a'};
    s.AppendBytes(data, 3);
    EXPECT_EQ(1u, s.ReplaceChar('a', 'x'));
    EXPECT_EQ('x', s.GetStr()[0]);
    EXPECT_EQ('a', s.GetStr()[2]);
}

TEST(StrBufFill, AllocBufferOnlyOnceUntilReleased)
{
    CStrBuf s;
    EXPECT_TRUE(s.AllocBuffer(8));
    EXPECT_FALSE(s.AllocBuffer(8));
    EXPECT_EQ(nullptr, s.AssignIfEmpty("x", MEASURE));
    s.Release();
    EXPECT_EQ(0u, s.GetBufSize());
    EXPECT_TRUE(s.AllocBuffer(4));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(0, s.GetStr()[i]);
}

TEST(StrBufFill, AssignCopiesUpToZeroAndPads)
{
    CStrBuf s("hello", MEASURE);
    EXPECT_EQ(5u, s.GetLength());
    EXPECT_EQ(6u, s.GetBufSize());
    CStrBuf t("hi", 4);
    EXPECT_EQ(4u, t.GetLength());
    EXPECT_EQ(std::string("hi\0\0", 4), std::string(t.GetStr(), 4));
}

// A literal 0 reads as "no count given": it must not compile, whichever
// operation it is given to. Each tag picks the check of one operation; where
// its call does not compile, the fallback answers.
struct BUILDS
{
};
struct APPENDS
{
};
struct ASSIGNS
{
};
template <class T>
constexpr auto TakesZero(BUILDS) -> decltype(T("x", 0), true)
{
    return true;
}
template <class T>
constexpr auto TakesZero(APPENDS) -> decltype(std::declval<T&>().AppendStr("x", 0), true)
{
    return true;
}
template <class T>
constexpr auto TakesZero(ASSIGNS) -> decltype(std::declval<T&>().AssignIfEmpty("x", 0), true)
{
    return true;
}
template <class T>
constexpr bool TakesZero(...)
{
    return false;
}
static_assert(!TakesZero<CStrBuf>(BUILDS{}) && !TakesZero<CStrBuf>(APPENDS{}) &&
                  !TakesZero<CStrBuf>(ASSIGNS{}),
              "a count of literal 0 is refused");

TEST(StrBufFill, ACountOfZeroIsEmptyAndMeasuringIsAskedFor)
{
    const DWORD n = 0;
    CStrBuf s("hello", n);
    EXPECT_EQ(0u, s.GetLength());
    EXPECT_STREQ("", s.GetStr());
    CStrBuf t;
    EXPECT_NE(nullptr, t.AssignIfEmpty("hello", n));
    EXPECT_EQ(0u, t.GetLength());
    EXPECT_TRUE(t.AppendStr("abc", n));
    EXPECT_EQ(0u, t.GetLength());
    EXPECT_TRUE(t.AppendStr("abc", MEASURE));
    EXPECT_STREQ("abc", t.GetStr());
    CStrBuf u;
    u.AssignIfEmpty("hello", MEASURE);
    EXPECT_EQ(5u, u.GetLength());
}

TEST(StrBufFill, EmptyKeepsTheBufferForReuse)
{
    CStrBuf s;
    s.AppendStr("abcdef", MEASURE);
    const char* p = s.GetStr();
    const DWORD dwSize = s.GetBufSize();
    s.Empty();
    EXPECT_EQ(0u, s.GetLength());
    EXPECT_EQ(dwSize, s.GetBufSize());
    EXPECT_EQ(0, p[0]);
    s.AppendStr("xy", MEASURE);
    EXPECT_EQ(p, s.GetStr());
}

TEST(StrBufAccess, PtrAtBeyondTheLengthIsTheTerminator)
{
    CStrBuf s("abc", MEASURE);
    EXPECT_EQ(s.GetStr() + 1, s.PtrAt(1));
    EXPECT_EQ(s.GetStr() + 3, s.PtrAt(3));
    EXPECT_EQ(s.GetStr() + 3, s.PtrAt(1000));
}

TEST(StrBufAccess, SetLengthWritesTheTerminator)
{
    CStrBuf s;
    s.AllocBuffer(8);
    // Writing through GetStr does not change the stored length, so SetLength has to follow to set
    // it and place the terminator.
    memcpy(s.GetStr(), "abcdefg", 7);
    s.SetLength(3);
    EXPECT_STREQ("abc", s.GetStr());
    // A length at or past the buffer is held to its last byte.
    s.SetLength(100);
    EXPECT_EQ(7u, s.GetLength());
    EXPECT_EQ(0, s.GetStr()[7]);
}

// One text with one setting of the digit check, and the outcome expected from each conversion; the
// value fields count only where success is expected.
struct ConversionCase
{
    const char* pText;
    bool bCheck;
    bool bExpectLong;
    LONG lLong;
    bool bExpectUInt;
    UINT uUInt;
};

class StrBufConversion : public testing::TestWithParam<ConversionCase>
{
};

TEST_P(StrBufConversion, ConvertsOrRefuses)
{
    const ConversionCase& c = GetParam();
    CStrBuf s(c.pText, MEASURE);
    LONG l = 777;
    UINT u = 777;
    EXPECT_EQ(c.bExpectLong, s.ToLong(&l, c.bCheck));
    EXPECT_EQ(c.bExpectLong ? c.lLong : 777, l);
    EXPECT_EQ(c.bExpectUInt, s.ToUInt(&u, c.bCheck));
    EXPECT_EQ(c.bExpectUInt ? c.uUInt : 777u, u);
}

// Without the check, out-of-range values wrap in 32 bits: -12 becomes 4294967296 - 12 = 0xFFFFFFF4
// as unsigned, and 4294967295 becomes -1 as signed. The check also refuses a leading blank or plus
// sign.
INSTANTIATE_TEST_SUITE_P(Table, StrBufConversion,
                         testing::Values(ConversionCase{"-12", true, true, -12, false, 0},
                                         ConversionCase{"-12", false, true, -12, true, 0xFFFFFFF4u},
                                         ConversionCase{"-", true, false, 0, false, 0},
                                         ConversionCase{"1-2", true, false, 0, false, 0},
                                         ConversionCase{"1-2", false, true, 1, true, 1},
                                         ConversionCase{"+5", true, false, 0, false, 0},
                                         ConversionCase{" 42", true, false, 0, false, 0},
                                         ConversionCase{" 42", false, true, 42, true, 42},
                                         ConversionCase{"4294967295", false, true, -1, true,
                                                        0xFFFFFFFFu},
                                         ConversionCase{"0", true, true, 0, true, 0}));

TEST(StrBufConversion, EmptyObjectRefusesEveryConversion)
{
    CStrBuf s;
    LONG l = 5;
    UINT u = 5;
    ULONG ul = 5;
    SHORT sh = 5;
    EXPECT_FALSE(s.ToLong(&l, false));
    EXPECT_FALSE(s.ToUInt(&u, false));
    EXPECT_FALSE(s.ToULong(&ul, false));
    EXPECT_FALSE(s.ToShort(&sh, false));
    EXPECT_EQ(5, l);
    EXPECT_EQ(5u, u);
    EXPECT_EQ(5u, ul);
    EXPECT_EQ(5, sh);
}

TEST(StrBufConversion, ShortKeepsTheLowSixteenBits)
{
    CStrBuf s("65537", MEASURE);
    SHORT sh = 0;
    EXPECT_TRUE(s.ToShort(&sh, true));
    EXPECT_EQ(1, sh);
}

TEST(IsNumber, SignRules)
{
    // Empty text passes, so a true result does not prove that there is a digit to convert.
    EXPECT_TRUE(IsNumber("", 0, true));
    EXPECT_TRUE(IsNumber("123", 3, false));
    EXPECT_FALSE(IsNumber("-1", 2, false));
    EXPECT_TRUE(IsNumber("-1", 2, true));
    EXPECT_FALSE(IsNumber("--1", 3, true));
    EXPECT_FALSE(IsNumber("12a", 3, true));
    // Only the counted bytes are looked at.
    EXPECT_TRUE(IsNumber("12a", 2, false));
}

using StrBufDeathTest = testing::Test;

TEST_F(StrBufDeathTest, MisuseEndsTheProcessSilently)
{
    EXPECT_EXIT(
        {
            CStrBuf s;
            s.GetStr();
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            CStrBuf s;
            s.AppendBytes("x", 1);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            CStrBuf s;
            s.AllocBuffer(1);
            s.AppendBytes("x", 0);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            CStrBuf s;
            s.AssignIfEmpty(nullptr, MEASURE);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
