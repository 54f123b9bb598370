// The text scanner: cursor moves bounded by the range, searches that reject
// hits at or beyond the range end, value extraction into buffers, the
// reader of a key's quoted value, and the value readers' digit checks.
#include "skin/TextScanner.h"

#include "util/StrBuf.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string.h>
#include <string>

namespace
{

// A text and a scanner over all of it, as the parsers make them.
struct Text
{
    explicit Text(const char* pText) : buf(pText, MEASURE) { buf.AttachScanner(scan); }
    const char* At(DWORD i) const { return buf.GetStr() + i; }

    CStrBuf buf;
    CTextScanner scan;
};

std::string Contents(const CStrBuf& b)
{
    return b.HasData() ? std::string(b.GetStr(), b.GetLength()) : std::string();
}

TEST(TextScannerEmpty, ReportsMissesEverywhere)
{
    CTextScanner s;
    EXPECT_EQ(nullptr, s.GetRange());
    EXPECT_EQ(0u, s.GetRangeLen());
    EXPECT_EQ(0u, s.GetCursor());
    EXPECT_FALSE(s.HasMore());
    EXPECT_EQ(0u, s.SkipSpace());
    EXPECT_FALSE(s.NextLine());
    EXPECT_EQ(nullptr, s.FindText("a").GetRange());
    EXPECT_EQ(nullptr, s.FindChar('a').GetRange());
    EXPECT_FALSE(s.RestEquals(""));

    CStrBuf target;
    EXPECT_FALSE(s.ReadQuoted(target, 0));
    EXPECT_FALSE(s.ReadUntil(target, ',', 0));
    EXPECT_TRUE(s.CopyTo(target, 0)) << "nothing left is nothing to copy";
    EXPECT_FALSE(s.CopyTo(target, 1));
    EXPECT_FALSE(target.HasData());
}

TEST(TextScannerCursor, StepAndSkipStopAtTheRangeEnd)
{
    Text t("0123456789");
    t.scan.Skip(4);
    EXPECT_EQ(4u, t.scan.GetCursor());
    t.scan.Skip(100);
    EXPECT_EQ(10u, t.scan.GetCursor());
    EXPECT_FALSE(t.scan.HasMore());
    t.scan.Step();
    EXPECT_EQ(10u, t.scan.GetCursor());

    // A count that would wrap the cursor around still stops at the end.
    Text u("0123456789");
    u.scan.Skip(4);
    u.scan.Skip(0xFFFFFFFF);
    EXPECT_EQ(10u, u.scan.GetCursor());
}

struct SkipSpaceCase
{
    const char* pText;
    DWORD dwRangeLen; // 0: the whole text
    DWORD dwSkipped;
};

TEST(TextScannerCursor, SkipSpaceCrossesLineEndsWithinTheRange)
{
    const SkipSpaceCase cases[] = {
        {"\r\nx", 0, 2}, {" \t\v\fx", 0, 4}, {"x  ", 0, 0},
        {"   ", 0, 3},   {"  \xA0", 0, 2},   {"    x", 2, 2},
    };
    for (const SkipSpaceCase& c : cases)
    {
        CTextScanner s;
        s.SetRange(c.pText, c.dwRangeLen ? c.dwRangeLen : static_cast<DWORD>(strlen(c.pText)));
        EXPECT_EQ(c.dwSkipped, s.SkipSpace()) << c.pText;
        EXPECT_EQ(c.dwSkipped, s.GetCursor()) << c.pText;
    }
}

TEST(TextScannerCursor, NextLineMovesPastTheLineFeedOrStays)
{
    Text t("ab\r\ncd");
    EXPECT_TRUE(t.scan.NextLine());
    EXPECT_EQ(4u, t.scan.GetCursor());
    EXPECT_FALSE(t.scan.NextLine()) << "last line without a final line feed";
    EXPECT_EQ(4u, t.scan.GetCursor());

    Text u("ab\n");
    EXPECT_TRUE(u.scan.NextLine());
    EXPECT_FALSE(u.scan.HasMore());
    EXPECT_FALSE(u.scan.NextLine());

    // A line feed just past a shorter range does not count.
    CTextScanner s;
    s.SetRange("ab\ncd", 2);
    EXPECT_FALSE(s.NextLine());
    EXPECT_EQ(0u, s.GetCursor());
}

TEST(TextScannerSearch, FindTextIgnoresCaseAndStartsTheResultAtTheHit)
{
    Text t("VerMajor=\"1\"\r\nVerMinor=\"2\"");
    const CTextScanner hit = t.scan.FindText("verminor=");
    ASSERT_TRUE(hit.HasMore());
    EXPECT_EQ(t.At(14), hit.GetRange());
    EXPECT_EQ(0u, hit.GetCursor());
    EXPECT_EQ(t.buf.GetLength() - 14, hit.GetRangeLen());
    EXPECT_EQ(0u, t.scan.GetCursor()) << "the searching scanner does not move";

    // Searching starts at the cursor.
    CTextScanner later = hit;
    later.Step();
    EXPECT_FALSE(later.FindText("VERMINOR").HasMore());
    EXPECT_EQ(nullptr, t.scan.FindText("Menu=").GetRange());
}

TEST(TextScannerSearch, HitsAtOrBeyondTheRangeEndAreMisses)
{
    const char* pText = "abc,Key=1";
    CTextScanner s;
    s.SetRange(pText, 4);
    const CTextScanner key = s.FindText("key=");
    EXPECT_FALSE(key.HasMore());
    EXPECT_EQ(nullptr, key.GetRange());

    s.SetRange(pText, 3);
    EXPECT_FALSE(s.FindChar(',').HasMore()) << "a hit exactly at the range end";
    s.SetRange(pText, 4);
    EXPECT_EQ(pText + 3, s.FindChar(',').GetRange());
}

TEST(TextScannerSearch, FindCharIsCaseSensitiveAndNeverFindsTheTerminator)
{
    Text t("abA");
    const CTextScanner hit = t.scan.FindChar('A');
    EXPECT_EQ(t.At(2), hit.GetRange());
    EXPECT_EQ(1u, hit.GetRangeLen());
    EXPECT_FALSE(t.scan.FindChar('\0').HasMore());
    EXPECT_FALSE(t.scan.FindChar('z').HasMore());
}

TEST(TextScannerSearch, DistanceComparesCursorAddresses)
{
    Text t("Key=\"value\"\nNext=\"x\"");
    CTextScanner key = t.scan.FindText("Key=");
    CTextScanner next = t.scan.FindText("Next=");
    EXPECT_EQ(12, Distance(next, key));
    EXPECT_EQ(-12, Distance(key, next));
    key.Skip(4);
    EXPECT_EQ(8, Distance(next, key));
    EXPECT_EQ(0, Distance(t.scan, t.scan));
}

TEST(TextScannerCopy, CopyCountsAreCheckedAgainstTheRest)
{
    Text t("abcdef");
    t.scan.Skip(2);
    {
        CStrBuf target;
        EXPECT_TRUE(t.scan.CopyTo(target, 0));
        EXPECT_EQ("cdef", Contents(target));
    }
    {
        CStrBuf target;
        EXPECT_TRUE(t.scan.CopyTo(target, 4));
        EXPECT_EQ("cdef", Contents(target));
    }
    {
        CStrBuf target;
        EXPECT_FALSE(t.scan.CopyTo(target, 5));
        EXPECT_FALSE(target.HasData());
    }
    {
        CStrBuf target("x", MEASURE);
        EXPECT_FALSE(t.scan.CopyTo(target, 2)) << "a target holding text refuses";
        EXPECT_EQ("x", Contents(target));
    }
    {
        // An empty buffer is not text, but the copy into it is refused
        // quietly: the result is still true.
        CStrBuf target;
        target.AllocBuffer(8);
        EXPECT_TRUE(t.scan.CopyTo(target, 2));
        EXPECT_EQ(0u, target.GetLength());
    }
    {
        CTextScanner end = t.scan;
        end.Skip(100);
        CStrBuf target;
        EXPECT_TRUE(end.CopyTo(target, 0));
        EXPECT_EQ(nullptr, target.PtrAt(0)) << "nothing allocated for nothing";
    }
}

struct ReadCase
{
    const char* pText;
    DWORD dwRangeLen; // 0: the whole text
    char chDelimiter; // '"' selects ReadQuoted
    DWORD nMaxLen;
    bool bOk;
    const char* pValue;
};

void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << "\"" << c.pText << "\" delimiter " << c.chDelimiter << " max " << c.nMaxLen;
}

class TextScannerReadValue : public testing::TestWithParam<ReadCase>
{
};

TEST_P(TextScannerReadValue, CopiesTheValueWithoutMoving)
{
    const ReadCase& c = GetParam();
    CTextScanner s;
    s.SetRange(c.pText, c.dwRangeLen ? c.dwRangeLen : static_cast<DWORD>(strlen(c.pText)));
    CStrBuf target;
    const bool bOk = c.chDelimiter == '"' ? s.ReadQuoted(target, c.nMaxLen)
                                          : s.ReadUntil(target, c.chDelimiter, c.nMaxLen);
    EXPECT_EQ(c.bOk, bOk);
    EXPECT_EQ(c.pValue, Contents(target));
    EXPECT_EQ(0u, s.GetCursor());
}

INSTANTIATE_TEST_SUITE_P(Quoted, TextScannerReadValue,
                         testing::Values(ReadCase{"\"abc\"", 0, '"', 0, true, "abc"},
                                         ReadCase{"\"\"", 0, '"', 0, false, ""},
                                         ReadCase{"\"abc\"", 0, '"', 3, false, ""},
                                         ReadCase{"\"ab\"", 0, '"', 3, true, "ab"},
                                         ReadCase{"\"a b\" tail \"c\"", 0, '"', 0, true, "a b"},
                                         ReadCase{"abc\"", 0, '"', 0, false, ""},
                                         ReadCase{"\"abc", 0, '"', 0, false, ""},
                                         ReadCase{"\"ab\"", 3, '"', 0, false, ""},
                                         ReadCase{"\"a\r\nb\"", 0, '"', 0, true, "a\r\nb"}));

INSTANTIATE_TEST_SUITE_P(Until, TextScannerReadValue,
                         testing::Values(ReadCase{"12,34", 0, ',', 0, true, "12"},
                                         ReadCase{"12", 0, ',', 0, true, "12"},
                                         ReadCase{",12", 0, ',', 0, false, ""},
                                         ReadCase{"a\nb\r\nc", 0, ',', 0, true, "a\nb\r\nc"},
                                         ReadCase{"123,", 0, ',', 3, false, ""},
                                         ReadCase{"12,", 0, ',', 3, true, "12"},
                                         ReadCase{"12,34", 2, ',', 0, true, "12"},
                                         ReadCase{"ab=cd", 0, '=', 0, true, "ab"}));

TEST(TextScannerRead, ReadUntilWithoutDelimiterIgnoresTheCopyResult)
{
    Text t("12");
    CStrBuf target("x", MEASURE);
    EXPECT_TRUE(t.scan.ReadUntil(target, ',', 0));
    EXPECT_EQ("x", Contents(target));

    Text u("12,");
    EXPECT_FALSE(u.scan.ReadUntil(target, ',', 0));

    Text end("12");
    end.scan.Skip(2);
    CStrBuf empty;
    EXPECT_FALSE(end.scan.ReadUntil(empty, ',', 0)) << "nothing more to read";
}

TEST(TextScannerRead, RestEqualsComparesTheWholeRestIgnoringCase)
{
    Text t("menu.CONF");
    EXPECT_TRUE(t.scan.RestEquals("Menu.conf"));
    Text u("Menu.conf2");
    EXPECT_FALSE(u.scan.RestEquals("Menu.conf"));
    Text v("Menu=Menu.conf");
    EXPECT_FALSE(v.scan.RestEquals("Menu.conf"));
    v.scan.Skip(5);
    EXPECT_TRUE(v.scan.RestEquals("MENU.CONF"));
}

enum Reader
{
    UINT_VALUE,
    ULONG_VALUE,
    LONG_VALUE,
    SHORT_VALUE
};

struct ValueCase
{
    Reader reader;
    const char* pText;
    char chDelimiter;
    bool bOk;
    long long nValue;
};

const long long UNTOUCHED = 0x5A5A;

// Runs one reader; the output keeps UNTOUCHED unless the reader writes it.
bool RunReader(Reader reader, char chDelimiter, const CTextScanner& s, long long* pValue)
{
    bool bOk = false;
    switch (reader)
    {
    case UINT_VALUE:
    {
        UINT u = UNTOUCHED;
        bOk = ReadUIntValue(chDelimiter, s, &u);
        *pValue = u;
        break;
    }
    case ULONG_VALUE:
    {
        ULONG u = UNTOUCHED;
        bOk = ReadULongValue(chDelimiter, s, &u);
        *pValue = u;
        break;
    }
    case LONG_VALUE:
    {
        LONG n = UNTOUCHED;
        bOk = ReadLongValue(chDelimiter, s, &n);
        *pValue = n;
        break;
    }
    case SHORT_VALUE:
    {
        SHORT n = UNTOUCHED;
        bOk = ReadShortValue(chDelimiter, s, &n);
        *pValue = n;
        break;
    }
    }
    return bOk;
}

TEST(TextScannerValues, DigitsOnlyWithOptionalMinusForLong)
{
    const ValueCase cases[] = {
        {UINT_VALUE, "12,5", ',', true, 12},
        {UINT_VALUE, "12 ,5", ',', false, UNTOUCHED},
        {UINT_VALUE, " 12,5", ',', false, UNTOUCHED},
        {UINT_VALUE, "-7,0", ',', false, UNTOUCHED},
        {UINT_VALUE, "+7,0", ',', false, UNTOUCHED},
        {UINT_VALUE, ",5", ',', false, UNTOUCHED},
        {UINT_VALUE, "30", ',', true, 30},
        {UINT_VALUE, "\"42\"\r\n", '"', true, 42},
        {UINT_VALUE, "\"4 2\"", '"', false, UNTOUCHED},
        {UINT_VALUE, "\"\"", '"', false, UNTOUCHED},
        {ULONG_VALUE, "16777216,", ',', true, 16777216},
        {ULONG_VALUE, "abc,", ',', false, UNTOUCHED},
        {LONG_VALUE, "-7,0", ',', true, -7},
        {LONG_VALUE, "-,0", ',', false, UNTOUCHED},
        {LONG_VALUE, "--7,0", ',', false, UNTOUCHED},
        {LONG_VALUE, "1-2,0", ',', false, UNTOUCHED},
        {LONG_VALUE, "\"-12\"", '"', true, -12},
        {SHORT_VALUE, "90", ',', true, 90},
        {SHORT_VALUE, "-90,", ',', false, UNTOUCHED},
        {SHORT_VALUE, "65446,", ',', true, -90}, // only the low 16 bits are kept
    };
    for (const ValueCase& c : cases)
    {
        Text t(c.pText);
        long long nValue = 0;
        EXPECT_EQ(c.bOk, RunReader(c.reader, c.chDelimiter, t.scan, &nValue))
            << c.reader << " " << c.pText;
        EXPECT_EQ(c.nValue, nValue) << c.reader << " " << c.pText;
        EXPECT_EQ(0u, t.scan.GetCursor());
    }
}

TEST(TextScannerValues, ReadsAtTheCursorAfterASkippedKey)
{
    Text t("VerMajor=\"3\"\r\nVerMinor=\"14\"\r\n");
    CTextScanner s = t.scan.FindText("VERMINOR=");
    s.Skip(9);
    UINT u = 0;
    EXPECT_TRUE(ReadUIntValue('"', s, &u));
    EXPECT_EQ(14u, u);
    EXPECT_TRUE(s.NextLine());
    EXPECT_FALSE(s.HasMore());
}

TEST(TextScannerKey, FindKeyStandsOnTheValueInTheSameRange)
{
    Text t("VerMajor=\"3\"\nverminor=\"14\"\n");
    CTextScanner value;
    ASSERT_TRUE(t.scan.FindKey("VerMinor=", value));
    EXPECT_EQ(t.scan.GetRange(), value.GetRange());
    EXPECT_EQ(t.scan.GetRangeLen(), value.GetRangeLen());
    EXPECT_EQ(22u, value.GetCursor());

    CTextScanner untouched = t.scan;
    untouched.Skip(3);
    EXPECT_FALSE(value.FindKey("VerMajor=", untouched)) << "searched from the cursor on";
    EXPECT_EQ(3u, untouched.GetCursor());

    // The result may replace the scanner searched.
    CTextScanner s = t.scan;
    ASSERT_TRUE(s.FindKey("VERMAJOR=", s));
    EXPECT_EQ(9u, s.GetCursor());
}

struct KeyCase
{
    const char* pName;
    const char* pText;
    DWORD dwRangeLen; // 0: the whole text
    DWORD dwFrom;     // the cursor searched from
    KEYVALUERESULT result;
    const char* pValue;
    DWORD dwAt; // the result's cursor, with a match
};

const KeyCase KEY_CASES[] = {
    {"Found", "Scale=\"2\"\n", 0, 0, KEYVALUE_READ, "2", 6},
    {"AnyCaseAfterOtherText", "Top=\"1\"\nsCALE=\"3\"", 0, 0, KEYVALUE_READ, "3", 14},
    {"TheFirstMatchWins", "Scale=\"1\"\nScale=\"2\"\n", 0, 0, KEYVALUE_READ, "1", 6},
    {"SearchedFromTheCursor", "Scale=\"1\"\nScale=\"2\"\n", 0, 1, KEYVALUE_READ, "2", 16},
    {"ValueAcrossALineEnd", "Scale=\"a\r\nb\"", 0, 0, KEYVALUE_READ, "a\r\nb", 6},
    {"NotFound", "Scal=\"2\"\nScale \"2\"\n", 0, 0, KEYVALUE_ABSENT, "", 0},
    {"OnlyBeforeTheCursor", "Scale=\"1\"\n", 0, 1, KEYVALUE_ABSENT, "", 0},
    {"OnlyBeyondTheRange", "Top=\"1\"\nScale=\"2\"", 8, 0, KEYVALUE_ABSENT, "", 0},
    {"Unquoted", "Scale=2\n", 0, 0, KEYVALUE_BAD, "", 6},
    {"BlankBeforeTheQuote", "Scale= \"2\"\n", 0, 0, KEYVALUE_BAD, "", 6},
    {"UnterminatedQuote", "Scale=\"2\n", 0, 0, KEYVALUE_BAD, "", 6},
    {"ClosingQuoteBeyondTheRange", "Scale=\"2\"", 8, 0, KEYVALUE_BAD, "", 6},
    {"Empty", "Scale=\"\"\n", 0, 0, KEYVALUE_BAD, "", 6},
    {"AtTheEndOfTheText", "Top=\"1\"\nScale=", 0, 0, KEYVALUE_BAD, "", 14},
};

class TextScannerReadKey : public testing::TestWithParam<KeyCase>
{
};

TEST_P(TextScannerReadKey, ReadsTheQuotedValueAndSaysWhere)
{
    const KeyCase& c = GetParam();
    CTextScanner s;
    s.SetRange(c.pText, c.dwRangeLen ? c.dwRangeLen : static_cast<DWORD>(strlen(c.pText)));
    s.Skip(c.dwFrom);
    CStrBuf target("held before", MEASURE);
    const KEYVALUE key = ReadQuotedKey(s, "Scale=", target);
    EXPECT_EQ(c.result, key.result);
    EXPECT_EQ(c.pValue, Contents(target)) << "what the target held is dropped";
    EXPECT_EQ(c.dwFrom, s.GetCursor()) << "the scanner searched does not move";
    if (c.result == KEYVALUE_ABSENT)
    {
        EXPECT_EQ(nullptr, key.at.GetRange());
        return;
    }
    EXPECT_EQ(s.GetRange(), key.at.GetRange());
    EXPECT_EQ(c.dwAt, key.at.GetCursor());
}

INSTANTIATE_TEST_SUITE_P(Cases, TextScannerReadKey, testing::ValuesIn(KEY_CASES),
                         [](const testing::TestParamInfo<KeyCase>& i)
                         { return std::string(i.param.pName); });

TEST(TextScannerKey, EveryMatchInTurnFromTheOneBefore)
{
    Text t("Next=\"a\"\nnext=b\nNEXT=\"c\"\n");
    std::string strSeen;
    CStrBuf value;
    for (KEYVALUE key = ReadQuotedKey(t.scan, "Next=", value); key.result != KEYVALUE_ABSENT;
         key = ReadQuotedKey(key.at, "Next=", value))
        strSeen += std::to_string(key.at.GetCursor()) + ":" +
                   (key.result == KEYVALUE_READ ? Contents(value) : std::string("-")) + " ";
    EXPECT_EQ("5:a 14:- 21:c ", strSeen);
}

TEST(TextScannerKey, NoTextHoldsNoKey)
{
    CStrBuf value("held", MEASURE);
    EXPECT_EQ(KEYVALUE_ABSENT, ReadQuotedKey(CTextScanner(), "Scale=", value).result);
    EXPECT_FALSE(value.HasData());
    const CStrBuf none;
    EXPECT_EQ(KEYVALUE_ABSENT, ReadQuotedKey(none, "Scale=", value).result);
    const CStrBuf text("Scale=\"4\"", MEASURE);
    EXPECT_EQ(KEYVALUE_READ, ReadQuotedKey(text, "Scale=", value).result);
    EXPECT_EQ("4", Contents(value));
}

using TextScannerDeathTest = testing::Test;

TEST_F(TextScannerDeathTest, MisuseEndsTheProcessSilently)
{
    EXPECT_EXIT(
        {
            Text t("abc");
            CTextScanner empty;
            Distance(t.scan, empty);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            Text t("abc");
            CTextScanner empty;
            Distance(empty, t.scan);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            Text t("abc");
            CTextScanner& self = t.scan;
            t.scan = self;
        },
        testing::ExitedWithCode(0), "");
}

TEST(TextScannerCopy, AssignmentCopiesAllThreeFields)
{
    Text t("abc");
    t.scan.Skip(2);
    CTextScanner s;
    s = t.scan;
    EXPECT_EQ(t.scan.GetRange(), s.GetRange());
    EXPECT_EQ(3u, s.GetRangeLen());
    EXPECT_EQ(2u, s.GetCursor());
}

} // namespace
