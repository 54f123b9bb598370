// Picture entries: which entries are valid, what each field turns into, and
// the movement step derived from step length and angle.
#include "skin/PicConfig.h"

#include "skin/TextScanner.h"

#include <gtest/gtest.h>
#include <math.h>
#include <string>

namespace
{

const char* const WALK = "walk,,,,,64,48,100,10,,30,2,0,0";

// An entry text in its own buffer, parsed into a fresh record, the way the
// configuration load does it.
struct Parsed
{
    explicit Parsed(const std::string& strEntry) : entry(strEntry.c_str(), MEASURE)
    {
        CTextScanner s;
        entry.AttachScanner(s);
        bOk = ParsePicConfig(s, c);
    }

    CStrBuf entry;
    PICCONFIG c;
    bool bOk;
};

// The walk entry with its angle replaced.
std::string WalkWithAngle(const char* pAngle)
{
    return std::string("walk,,,,,64,48,100,10,,30,2,0,") + pAngle;
}

std::string Name(const CStrBuf& b)
{
    return b.HasData() ? std::string(b.GetStr(), b.GetLength()) : std::string();
}

TEST(PicConfigRecord, NewRecordsHaveNoNamesAndNoStep)
{
    PICCONFIG* p = new PICCONFIG[3];
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_FALSE(p[i].strName.HasData());
        EXPECT_FALSE(p[i].strMaskName.HasData());
        EXPECT_EQ(0.0, p[i].dStepX);
        EXPECT_EQ(0.0, p[i].dStepY);
    }
    delete[] p;
}

TEST(PicConfigParse, WalkEntryFillsEveryField)
{
    Parsed p(WALK);
    ASSERT_TRUE(p.bOk);
    const PICCONFIG& c = p.c;
    EXPECT_EQ("walk", Name(c.strName));
    EXPECT_FALSE(c.strMaskName.HasData());
    EXPECT_EQ(0xFFFFFFFFu, c.crColor);
    EXPECT_EQ(-1, c.nX);
    EXPECT_EQ(-1, c.nY);
    EXPECT_EQ(64, c.dwWidth);
    EXPECT_EQ(48, c.dwHeight);
    EXPECT_EQ(100u, c.dwFrameDelay);
    EXPECT_EQ(10u, c.dwRepeat);
    EXPECT_EQ(-1, c.nNext);
    EXPECT_EQ(30u, c.dwMoveInterval);
    EXPECT_EQ(2u, c.dwStepLen);
    EXPECT_EQ(0u, c.dwMoveMode);
    EXPECT_EQ(2.0, c.dStepX);
    EXPECT_EQ(0.0, c.dStepY);
}

TEST(PicConfigParse, EveryFieldGivenAndBlanksBeforeEach)
{
    Parsed p("  stand , mask 1 ,\t255, -5,\r\n 7,  32, 16,  50, 3, 4, 20,  5, 1,  90");
    ASSERT_TRUE(p.bOk);
    const PICCONFIG& c = p.c;
    EXPECT_EQ("stand ", Name(c.strName)) << "trailing blanks stay in a name";
    EXPECT_EQ("mask 1 ", Name(c.strMaskName));
    EXPECT_EQ(255u, c.crColor);
    EXPECT_EQ(-5, c.nX);
    EXPECT_EQ(7, c.nY);
    EXPECT_EQ(32, c.dwWidth);
    EXPECT_EQ(16, c.dwHeight);
    EXPECT_EQ(50u, c.dwFrameDelay);
    EXPECT_EQ(3u, c.dwRepeat);
    EXPECT_EQ(4, c.nNext);
    EXPECT_EQ(20u, c.dwMoveInterval);
    EXPECT_EQ(5u, c.dwStepLen);
    EXPECT_EQ(1u, c.dwMoveMode);
    EXPECT_DOUBLE_EQ(5.0, c.dStepY);
}

TEST(PicConfigParse, ValidityOfWholeEntries)
{
    struct
    {
        const char* pEntry;
        bool bOk;
    } const cases[] = {
        {"walk,,,,,64,48,100,10,,30,2,0,0,extra", true},
        {"walk,,,,,64,48,100,10,,30,2,0", false},
        {"walk,,,,,64,48,100,10,,30,2,0,", false},
        {"walk,,,,,64,48,100,10,,30,2,0,  ", false},
        {",,,,,64,48,100,10,,30,2,0,0", false},
        {"  ,,,,,64,48,100,10,,30,2,0,0", false},
        {"", false},
        {" \r\n ", false},
        {"walk", false},
        {"walk,", false},
        {"walk,,,,,64 ,48,100,10,,30,2,0,0", false},
        {"walk,,,,,,48,100,10,,30,2,0,0", false},
        {"walk,,,,,64,,100,10,,30,2,0,0", false},
        {"walk,,,,,64,48,,10,,30,2,0,0", false},
        {"walk,,,,,64,48,100,,,30,2,0,0", false},
        {"walk,,,,,64,48,100,10,,,2,0,0", false},
        {"walk,,,,,64,48,100,10,,30,,0,0", false},
        {"walk,,,,,64,48,100,10,,30,2,,0", false},
        {"walk,,,,,64,48,-100,10,,30,2,0,0", false},
        {"walk,,,,,0,-1,100,10,,30,2,0,0", true},
        {"walk,,,,,64,48,100,10,,30,2,0,-90", false},
        {"walk,,,,,64,48,100,10,,30,2,0,90 ", false},
        {"walk,,,,,64,48,100,10,,30,2,0,x", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.bOk, Parsed(c.pEntry).bOk) << c.pEntry;
}

struct FieldCase
{
    const char* pEntry;
    long long (*pfnField)(const PICCONFIG&);
    long long nExpected;
};

long long Color(const PICCONFIG& c)
{
    return c.crColor;
}
long long X(const PICCONFIG& c)
{
    return c.nX;
}
long long Y(const PICCONFIG& c)
{
    return c.nY;
}
long long Next(const PICCONFIG& c)
{
    return c.nNext;
}
long long MoveMode(const PICCONFIG& c)
{
    return c.dwMoveMode;
}

TEST(PicConfigParse, OptionalAndClampedFields)
{
    const FieldCase cases[] = {
        {"walk,,16777216,,,64,48,100,10,,30,2,0,0", Color, 0},
        {"walk,,16777471,,,64,48,100,10,,30,2,0,0", Color, 255},
        {"walk,,255,,,64,48,100,10,,30,2,0,0", Color, 255},
        {"walk,,-1,,,64,48,100,10,,30,2,0,0", Color, 0xFFFFFFFF},
        {"walk,,255 ,,,64,48,100,10,,30,2,0,0", Color, 0xFFFFFFFF},
        {"walk,,,-5,,64,48,100,10,,30,2,0,0", X, -5},
        {"walk,,,5 ,,64,48,100,10,,30,2,0,0", X, -1},
        {"walk,,,abc,,64,48,100,10,,30,2,0,0", X, -1},
        {"walk,,,,12,64,48,100,10,,30,2,0,0", Y, 12},
        {"walk,,,,1 2,64,48,100,10,,30,2,0,0", Y, -1},
        {"walk,,,,,64,48,100,10,3,30,2,0,0", Next, 3},
        {"walk,,,,,64,48,100,10,-1,30,2,0,0", Next, -1},
        {"walk,,,,,64,48,100,10,-3,30,2,0,0", Next, -1},
        {"walk,,,,,64,48,100,10,,30,2,1,0", MoveMode, 1},
        {"walk,,,,,64,48,100,10,,30,2,2,0", MoveMode, 0},
        {"walk,,,,,64,48,100,10,,30,2,77,0", MoveMode, 0},
    };
    for (const FieldCase& c : cases)
    {
        Parsed p(c.pEntry);
        ASSERT_TRUE(p.bOk) << c.pEntry;
        EXPECT_EQ(c.nExpected, c.pfnField(p.c)) << c.pEntry;
    }
}

TEST(PicConfigParse, SecondNameMayBeEmptyOrBlank)
{
    Parsed blank("walk,   ,,,,64,48,100,10,,30,2,0,0");
    ASSERT_TRUE(blank.bOk);
    EXPECT_FALSE(blank.c.strMaskName.HasData());

    Parsed given("walk,walk_mask,,,,64,48,100,10,,30,2,0,0");
    ASSERT_TRUE(given.bOk);
    EXPECT_EQ("walk_mask", Name(given.c.strMaskName));
}

struct AngleCase
{
    const char* pAngle;
    double dX;
    double dY;
};

// The step uses the shortened pi 3.1415926535: with it a right angle leaves
// a cosine near 4.5e-11 instead of near 6e-17, which tells the two apart.
// The runtime's sine and cosine may differ from these folded ones in the last
// bits near zero, far below the tolerance.
const double STEP_TOLERANCE = 1e-14;

double Cos(double dDegrees)
{
    return cos(dDegrees * 3.1415926535 / 180);
}
double Sin(double dDegrees)
{
    return sin(dDegrees * 3.1415926535 / 180);
}

TEST(PicConfigParse, StepFollowsTheAngleInsideTheWindow)
{
    const AngleCase cases[] = {
        {"0", 2, 0},
        {"90", 2 * Cos(90), 2},
        {"180", -2, 2 * Sin(180)},
        {"270", 2 * Cos(270), -2},
        {"359", 2 * Cos(359), 2 * Sin(359)},
        {"360", 0, 0},
        {"1000", 0, 0},
        // Only the low 16 bits of the number count, so large values wrap
        // into negative angles: 65177 is -359, 65176 is -360.
        {"65177", 2 * Cos(-359), 2 * Sin(-359)},
        {"65176", 0, 0},
        {"90,ignored", 2 * Cos(90), 2},
    };
    for (const AngleCase& c : cases)
    {
        Parsed p(WalkWithAngle(c.pAngle));
        ASSERT_TRUE(p.bOk) << c.pAngle;
        EXPECT_NEAR(c.dX, p.c.dStepX, STEP_TOLERANCE) << c.pAngle;
        EXPECT_NEAR(c.dY, p.c.dStepY, STEP_TOLERANCE) << c.pAngle;
    }

    Parsed right(WalkWithAngle("90"));
    EXPECT_GT(right.c.dStepX, 8.9e-11) << "computed with the shortened pi";
    EXPECT_LT(right.c.dStepX, 9.0e-11);
}

TEST(PicConfigParse, StepLengthIsTakenUnsigned)
{
    Parsed p("walk,,,,,64,48,100,10,,30,3000000000,0,0");
    ASSERT_TRUE(p.bOk);
    EXPECT_DOUBLE_EQ(static_cast<double>(p.c.dwStepLen), p.c.dStepX);
    EXPECT_GT(p.c.dStepX, 0.0);
}

TEST(PicConfigParse, StartsAtTheCursorAndLeavesTheScanner)
{
    CStrBuf text("Pic=walk,,,,,64,48,100,10,,30,2,0,0", MEASURE);
    CTextScanner s;
    text.AttachScanner(s);
    CTextScanner at = s.FindText("pic=");
    at.Skip(4);
    PICCONFIG c;
    EXPECT_TRUE(ParsePicConfig(at, c));
    EXPECT_EQ("walk", Name(c.strName));
    EXPECT_EQ(4u, at.GetCursor()) << "the caller's scanner does not move";
}

} // namespace
