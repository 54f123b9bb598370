// The string search helpers: the byte-based either-case rule (upper-case
// pattern letters also match the byte 32 below them), the bounds of the
// counted searches, and the buffer comparisons with their fatal guards.
#include "skin/StringSearch.h"

#include "util/StrBuf.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace
{

typedef const char* (*SearchFn)(const char*, const char*, DWORD);

const char* FindNoCaseN(const char* pText, const char* pPattern, DWORD)
{
    return FindNoCase(pText, pPattern);
}

struct SearchCase
{
    const char* pName;
    SearchFn pfn;
    const char* pText;
    const char* pPattern;
    DWORD n;
    int nHit; // offset into the text, -1 for none
};

void PrintTo(const SearchCase& c, std::ostream* os)
{
    *os << c.pName << "(\"" << c.pText << "\", \"" << c.pPattern << "\", " << c.n << ")";
}

class PatternSearch : public testing::TestWithParam<SearchCase>
{
};

TEST_P(PatternSearch, FindsTheFirstMatch)
{
    const SearchCase& c = GetParam();
    const char* pHit = c.pfn(c.pText, c.pPattern, c.n);
    if (c.nHit < 0)
        EXPECT_EQ(nullptr, pHit);
    else
        EXPECT_EQ(c.pText + c.nHit, pHit);
}

std::string CaseName(const testing::TestParamInfo<SearchCase>& info)
{
    return std::string(info.param.pName) + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(
    NoCase, PatternSearch,
    testing::Values(SearchCase{"FindNoCase", FindNoCaseN, "pic=", "Pic=", 0, 0},
                    SearchCase{"FindNoCase", FindNoCaseN, "x PIC=", "Pic=", 0, 2},
                    SearchCase{"FindNoCase", FindNoCaseN, "aab", "AB", 0, 1},
                    // 'P' is 32 above '0': the rule matches them.
                    SearchCase{"FindNoCase", FindNoCaseN, "x0ic=", "Pic=", 0, 1},
                    SearchCase{"FindNoCase", FindNoCaseN, "!", "A", 0, 0},
                    // Only the pattern side decides: '0' and '!' are no letters.
                    SearchCase{"FindNoCase", FindNoCaseN, "P", "0", 0, -1},
                    SearchCase{"FindNoCase", FindNoCaseN, "a", "!", 0, -1},
                    SearchCase{"FindNoCase", FindNoCaseN, "0", "p", 0, -1},
                    SearchCase{"FindNoCase", FindNoCaseN, "[", "{", 0, -1},
                    SearchCase{"FindNoCase", FindNoCaseN, "abc", "", 0, 0},
                    SearchCase{"FindNoCase", FindNoCaseN, "", "", 0, 0},
                    SearchCase{"FindNoCase", FindNoCaseN, "", "a", 0, -1},
                    SearchCase{"FindNoCase", FindNoCaseN, "Pi", "Pic=", 0, -1}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    InFirst, PatternSearch,
    testing::Values(SearchCase{"FindInFirst", FindInFirst, "abcdef", "cd", 4, 2},
                    SearchCase{"FindInFirst", FindInFirst, "abcdef", "cd", 3, -1},
                    SearchCase{"FindInFirst", FindInFirst, "ab", "b", 100, 1},
                    SearchCase{"FindInFirst", FindInFirst, "ab", "abc", 100, -1},
                    SearchCase{"FindInFirst", FindInFirst, "xABC", "abc", 4, -1},
                    SearchCase{"FindInFirst", FindInFirst, "abc", "", 2, 0},
                    SearchCase{"FindInFirst", FindInFirst, "abc", "x", 0, 0},
                    SearchCase{"FindInFirst", FindInFirst, "abc", "abcd", 3, -1},
                    SearchCase{"FindInFirstNoCase", FindInFirstNoCase, "xabc", "ABC", 4, 1},
                    SearchCase{"FindInFirstNoCase", FindInFirstNoCase, "xabc", "ABC", 3, -1},
                    SearchCase{"FindInFirstNoCase", FindInFirstNoCase, "x0", "P", 2, 1},
                    SearchCase{"FindInFirstNoCase", FindInFirstNoCase, "", "a", 5, -1}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    Prefix, PatternSearch,
    testing::Values(SearchCase{"FindPrefix", FindPrefix, "xxabz", "abc", 2, 2},
                    SearchCase{"FindPrefix", FindPrefix, "xxabz", "abc", 3, -1},
                    SearchCase{"FindPrefix", FindPrefix, "xab", "ab", 10, 1},
                    SearchCase{"FindPrefix", FindPrefix, "xa", "ab", 10, -1},
                    SearchCase{"FindPrefix", FindPrefix, "xAB", "ab", 2, -1},
                    SearchCase{"FindPrefix", FindPrefix, "abc", "", 3, 0},
                    SearchCase{"FindPrefix", FindPrefix, "abc", "q", 0, 0},
                    SearchCase{"FindPrefixNoCase", FindPrefixNoCase, "xAB", "abQ", 2, 1},
                    SearchCase{"FindPrefixNoCase", FindPrefixNoCase, "x0", "P", 1, 1},
                    SearchCase{"FindPrefixNoCase", FindPrefixNoCase, "xa", "ab", 2, -1}),
    CaseName);

TEST(FindCharNoCase, TheTextByteIsTheLetterSide)
{
    struct
    {
        const char* pText;
        char ch;
        int nHit;
    } const cases[] = {
        {"xA", 'a', 1}, {"xa", 'A', 1}, {"A", '!', 0},  {"!", 'A', -1},
        {"0", 'P', -1}, {"P", '0', 0},  {"abc", 0, -1}, {"abc", 'z', -1},
    };
    for (const auto& c : cases)
    {
        const char* pHit = FindCharNoCase(c.pText, c.ch);
        EXPECT_EQ(c.nHit < 0 ? nullptr : c.pText + c.nHit, pHit) << c.pText << " " << c.ch;
    }
}

TEST(FindCharReverse, ScansDownToAndIncludingTheStart)
{
    const char* p = ",a,b,";
    EXPECT_EQ(p + 4, FindCharReverse(p, p + 5, ','));
    EXPECT_EQ(p + 2, FindCharReverse(p, p + 4, ',')) << "the end is excluded";
    EXPECT_EQ(p, FindCharReverse(p, p + 2, ','));
    EXPECT_EQ(nullptr, FindCharReverse(p + 1, p + 2, ','));
    EXPECT_EQ(nullptr, FindCharReverse(p + 1, p + 1, ',')) << "an empty range holds nothing";
}

// Raw bytes, zeros included.
void FillBytes(CStrBuf& b, const char* p, DWORD n)
{
    b.AllocBuffer(1);
    b.AppendBytes(p, n);
}

TEST(EqualsText, ComparesByteForByteInEitherOrder)
{
    struct
    {
        const char* pBuf;
        const char* pText;
        bool bEqual;
    } const cases[] = {
        {"abc", "abc", true}, {"abc", "abd", false}, {"abc", "ab", false},
        {"ab", "abc", false}, {"ABC", "abc", false},
    };
    for (const auto& c : cases)
    {
        CStrBuf b(c.pBuf, MEASURE);
        EXPECT_EQ(c.bEqual, EqualsText(b, c.pText)) << c.pBuf << " " << c.pText;
        EXPECT_EQ(c.bEqual, EqualsText(c.pText, b)) << c.pBuf << " " << c.pText;
    }

    // The buffer counts as the text before its first zero byte.
    CStrBuf z;
    FillBytes(z, "ab\0c", 4);
    EXPECT_TRUE(EqualsText(z, "ab"));
}

TEST(EqualsBuf, SameLengthAndEqualUpToACommonZero)
{
    struct
    {
        const char* pA;
        DWORD nA;
        const char* pB;
        DWORD nB;
        bool bEqual;
    } const cases[] = {
        {"abc", 3, "abc", 3, true},    {"abc", 3, "abd", 3, false},  {"ab", 2, "abc", 3, false},
        {"AB", 2, "ab", 2, false},     {"a\0x", 3, "a\0y", 3, true}, {"a\0x", 3, "a\0xy", 4, false},
        {"a\0x", 3, "ab\0", 3, false},
    };
    for (const auto& c : cases)
    {
        CStrBuf a;
        CStrBuf b;
        FillBytes(a, c.pA, c.nA);
        FillBytes(b, c.pB, c.nB);
        EXPECT_EQ(c.bEqual, EqualsBuf(a, b)) << c.pA << " " << c.pB;
        EXPECT_EQ(c.bEqual, EqualsBuf(b, a)) << c.pA << " " << c.pB;
    }
}

using StringSearchDeathTest = testing::Test;

TEST_F(StringSearchDeathTest, ComparingWithoutTextEndsTheProcessSilently)
{
    EXPECT_EXIT(
        {
            CStrBuf empty;
            EqualsText(empty, "a");
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            CStrBuf empty;
            empty.AllocBuffer(4);
            EqualsText("", empty);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            CStrBuf b("a", MEASURE);
            EqualsText(b, nullptr);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            CStrBuf b("a", MEASURE);
            CStrBuf empty;
            EqualsBuf(b, empty);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            CStrBuf b("a", MEASURE);
            CStrBuf empty;
            EqualsBuf(empty, b);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
