// The keys of a character that lives on its own: which way its art faces,
// its weighted choices of what follows a picture, and its first picture;
// every fault named with its place, and nothing the other keys find.
#include "SkinFixture.h"

#include "character/BehaviourConfig.h"
#include "character/MainConfig.h"
#include "character/PicSlot.h"
#include "skin/PicConfig.h"
#include "skin/TextScanner.h"
#include "support/MainKeys.h"
#include "util/RandomSource.h"

#include <gtest/gtest.h>

namespace
{

const std::string LIST = "PicNum=\"3\"\nPic=\"" + PicEntry("walk", -1, -1, 8, 6, 100) +
                         "\"\nPic=\"" + PicEntry("Sit", -1, -1, 8, 6, 100) + "\"\nPic=\"" +
                         PicEntry("stand", -1, -1, 8, 6, 100) + "\"\n";

// The parse of the keys after LIST.
struct PARSED
{
    explicit PARSED(const std::string& strKeys) : strText(MainConfig(LIST + strKeys))
    {
        CStrBuf text(strText.data(), static_cast<DWORD>(strText.size()));
        EXPECT_TRUE(ParseMainConfig(text, 4, main));
        bClean = ParseBehaviourConfig(text, main.pList, main.dwListLen, behave);
    }
    ~PARSED()
    {
        delete[] main.pListConfigs;
        delete[] main.pList;
    }
    std::string strText;
    MAINCONFIG main;
    BEHAVIOURCONFIG behave;
    bool bClean;
};

TEST(BehaviourKeys, MirrorAndStart)
{
    const struct
    {
        const char* pKeys;
        bool bClean;
        ARTFACING facing;
        LONG nStart;
    } cases[] = {
        {"", true, ART_UNSAID, -1},
        {"Mirror=\"right\"\n", true, ART_FACES_RIGHT, -1},
        {"mirror=\"Left\"\n", true, ART_FACES_LEFT, -1},
        {"Mirror=\"up\"\n", false, ART_UNSAID, -1},
        {"Mirror=right\n", false, ART_UNSAID, -1},
        {"Start=\"sit\"\n", true, ART_UNSAID, 1},
        {"Start=\"run\"\n", false, ART_UNSAID, -1},
        {"Start=\"\"\n", false, ART_UNSAID, -1},
        // One bad value leaves only its own behaviour off.
        {"Mirror=\"up\"\nStart=\"stand\"\n", false, ART_UNSAID, 2},
    };
    for (const auto& c : cases)
    {
        const PARSED p(c.pKeys);
        EXPECT_EQ(c.bClean, p.bClean) << c.pKeys;
        EXPECT_EQ(c.facing, p.behave.facing) << c.pKeys;
        EXPECT_EQ(c.nStart, p.behave.nStartPic) << c.pKeys;
    }
}

// The climbing pictures are list pictures by name; a bad one leaves only
// its own behaviour off, with the fault where its value stands.
TEST(BehaviourKeys, ClimbAndHangPictures)
{
    const struct
    {
        const char* pKeys;
        LONG nClimb;
        LONG nHang;
        BEHAVEFAULT fault;
        const char* pFaultAt; // the text the fault's offset points at
    } cases[] = {
        {"", -1, -1, BEHAVE_FAULT_NONE, nullptr},
        {"PicClimb=\"Sit\"\n", 1, -1, BEHAVE_FAULT_NONE, nullptr},
        {"picclimb=\"walk\"\nPICHANG=\"STAND\"\n", 0, 2, BEHAVE_FAULT_NONE, nullptr},
        {"PicClimb=\"run\"\nPicHang=\"stand\"\n", -1, 2, BEHAVE_FAULT_PICTURE, "\"run\""},
        {"PicClimb=\"sit\"\nPicHang=\"\"\n", 1, -1, BEHAVE_FAULT_VALUE, "\"\"\n"},
        {"PicClimb=sit\nPicHang=\"stand\"\n", -1, 2, BEHAVE_FAULT_VALUE, "sit\n"},
    };
    for (const auto& c : cases)
    {
        const PARSED p(c.pKeys);
        EXPECT_EQ(c.nClimb, p.behave.nClimbPic) << c.pKeys;
        EXPECT_EQ(c.nHang, p.behave.nHangPic) << c.pKeys;
        EXPECT_EQ(c.fault == BEHAVE_FAULT_NONE, p.bClean) << c.pKeys;
        if (c.fault == BEHAVE_FAULT_NONE)
            continue;
        ASSERT_EQ(1u, p.behave.dwFaults) << c.pKeys;
        EXPECT_EQ(c.fault, p.behave.faults[0].fault) << c.pKeys;
        EXPECT_EQ(p.strText.find(c.pFaultAt), p.behave.faults[0].dwAt) << c.pKeys;
    }
}

TEST(BehaviourKeys, NextLines)
{
    const PARSED p("Next=\"walk: walk 4, ~walk 2, sit 1, stand 2\"\n"
                   "Next=\" SIT :stand 1000 \"\n");
    ASSERT_TRUE(p.bClean);
    ASSERT_EQ(2u, p.behave.dwLines);
    const NEXTLINE* pWalk = p.behave.LineOf(0);
    ASSERT_NE(nullptr, pWalk);
    ASSERT_EQ(4u, pWalk->dwCount);
    EXPECT_EQ(9u, pWalk->dwTotal);
    const NEXTCHOICE expected[] = {{0, 0, 4}, {0, 1, 2}, {1, 0, 1}, {2, 0, 2}};
    for (DWORD i = 0; i < 4; ++i)
    {
        EXPECT_EQ(expected[i].nPic, pWalk->choices[i].nPic) << i;
        EXPECT_EQ(expected[i].bTurned, pWalk->choices[i].bTurned) << i;
        EXPECT_EQ(expected[i].wWeight, pWalk->choices[i].wWeight) << i;
    }
    const NEXTLINE* pSit = p.behave.LineOf(1);
    ASSERT_NE(nullptr, pSit);
    EXPECT_EQ(1u, pSit->dwCount);
    EXPECT_EQ(2, pSit->choices[0].nPic);
    EXPECT_EQ(nullptr, p.behave.LineOf(2)) << "stand hands over as its entry says";
}

// Every syntax error is named, where its line stands; the bad line is left
// out and the others are taken.
TEST(BehaviourKeys, EveryNextFaultNamed)
{
    const struct
    {
        const char* pName;
        const char* pLine;
        BEHAVEFAULT fault;
    } cases[] = {
        {"Unquoted", "Next=walk: sit 1", BEHAVE_FAULT_VALUE},
        {"Empty", "Next=\"\"", BEHAVE_FAULT_VALUE},
        {"NoColon", "Next=\"walk sit 1\"", BEHAVE_FAULT_NO_COLON},
        {"UnknownFrom", "Next=\"run: sit 1\"", BEHAVE_FAULT_PICTURE},
        {"UnknownTo", "Next=\"walk: run 1\"", BEHAVE_FAULT_PICTURE},
        {"NoWeight", "Next=\"walk: sit\"", BEHAVE_FAULT_WEIGHT},
        {"WeightZero", "Next=\"walk: sit 0\"", BEHAVE_FAULT_WEIGHT},
        {"WeightTooHigh", "Next=\"walk: sit 1001\"", BEHAVE_FAULT_WEIGHT},
        {"WeightNotDigits", "Next=\"walk: sit 1.5\"", BEHAVE_FAULT_WEIGHT},
        {"TrailingComma", "Next=\"walk: sit 1,\"", BEHAVE_FAULT_WEIGHT},
        {"NoChoices", "Next=\"walk:\"", BEHAVE_FAULT_WEIGHT},
    };
    for (const auto& c : cases)
    {
        const std::string strKeys = std::string("Next=\"stand: sit 1\"\n") + c.pLine + "\n";
        const PARSED p(strKeys);
        EXPECT_FALSE(p.bClean) << c.pName;
        ASSERT_EQ(1u, p.behave.dwFaults) << c.pName;
        EXPECT_EQ(c.fault, p.behave.faults[0].fault) << c.pName;
        const size_t at = p.strText.find(c.pLine) + 5;
        EXPECT_EQ(at, p.behave.faults[0].dwAt) << c.pName;
        EXPECT_EQ(1u, p.behave.dwLines) << c.pName << ": the good line is kept";
        EXPECT_EQ(nullptr, p.behave.LineOf(0)) << c.pName;
    }
    const PARSED second("Next=\"walk: sit 1\"\nNext=\"walk: stand 1\"\n");
    ASSERT_EQ(1u, second.behave.dwFaults);
    EXPECT_EQ(BEHAVE_FAULT_SECOND_LINE, second.behave.faults[0].fault);
    ASSERT_NE(nullptr, second.behave.LineOf(0));
    EXPECT_EQ(1, second.behave.LineOf(0)->choices[0].nPic) << "the first line holds";
}

// Over many draws from a seeded source each choice comes up as often as its
// weight says, within a tolerance.
TEST(BehaviourKeys, DrawsFollowTheWeights)
{
    const PARSED p("Next=\"walk: walk 4, ~walk 2, sit 1, stand 3\"\n");
    const NEXTLINE* pLine = p.behave.LineOf(0);
    ASSERT_NE(nullptr, pLine);
    RANDOMSOURCE random(12345);
    int counts[4] = {};
    const int nDraws = 100000;
    for (int i = 0; i < nDraws; ++i)
    {
        const NEXTCHOICE& c = ChoiceAt(*pLine, random.Below(pLine->dwTotal));
        ++counts[&c - pLine->choices];
    }
    const double weights[] = {0.4, 0.2, 0.1, 0.3};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(weights[i], double(counts[i]) / nDraws, 0.01) << i;
    // The draw falls on the choices in the order of the line.
    EXPECT_EQ(&pLine->choices[0], &ChoiceAt(*pLine, 3));
    EXPECT_EQ(&pLine->choices[1], &ChoiceAt(*pLine, 4));
    EXPECT_EQ(&pLine->choices[3], &ChoiceAt(*pLine, 9));
    // The same seed, the same draws.
    RANDOMSOURCE a(7), b(7);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(a.Next(), b.Next());
}

// The new keys change nothing the other keys find.
TEST(BehaviourKeys, TheOtherKeysFindNothingInThem)
{
    const std::string strKeys = "Mirror=\"right\"\nNext=\"walk: walk 4, ~walk 2, sit 1\"\n"
                                "Start=\"walk\"\n";
    const PARSED p(strKeys);
    EXPECT_EQ(3u, p.main.dwListLen);
    EXPECT_EQ(nullptr, p.main.pMain);
    for (const std::string& strOther : MainConfKeys())
    {
        if (strOther == MIRROR_KEY || strOther == NEXT_KEY || strOther == START_KEY)
            continue;
        const char* pKey = strOther.c_str();
        CStrBuf keys(strKeys.data(), static_cast<DWORD>(strKeys.size()));
        CTextScanner s;
        keys.AttachScanner(s);
        EXPECT_FALSE(s.FindText(pKey).HasMore()) << pKey;
    }
}

} // namespace
