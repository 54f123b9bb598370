// Where the player finds main.conf's keys against the lines the author wrote
// them on: a key inside a note, a second copy, a line before its search's
// start and a malformed key line, each warned of with both lines; and lines
// the player reads as meant give no such finding.
#include "SkinFolder.h"

#include "KeyPlacement.h"
#include "SkinCheck.h"

#include "support/MainKeys.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{

struct PlacementCase
{
    const char* pName;
    std::string strMain;
    int nLine;          // of the finding
    const char* pText;  // a part of it
    const char* pOther; // a second part: the other line named, or the fix
};

std::string Report(const zskin::CReport& r)
{
    std::ostringstream all;
    r.Print(all);
    return all.str();
}

zskin::CReport Check(const std::string& strMain)
{
    zskin::CReport report;
    zskin::CSkinCheck check;
    check.CheckMain(strMain, report);
    return report;
}

class KeyPlacementWarns : public testing::TestWithParam<PlacementCase>
{
};

TEST_P(KeyPlacementWarns, NamingBothLinesAndTheFix)
{
    const PlacementCase& c = GetParam();
    const zskin::CReport r = Check(c.strMain);
    bool bFound = false;
    for (const zskin::DIAGNOSTIC& d : r.Items())
        if (d.strText.find(c.pText) != std::string::npos)
        {
            bFound = true;
            EXPECT_EQ(zskin::Severity::Warning, d.severity) << d.strText;
            EXPECT_EQ("main.conf", d.strFile);
            EXPECT_EQ(c.nLine, d.nLine) << d.strText;
            EXPECT_NE(std::string::npos, d.strText.find(c.pOther)) << d.strText;
        }
    EXPECT_TRUE(bFound) << "no finding with \"" << c.pText << "\" among:\n" << Report(r);
}

const PlacementCase PLACEMENT_CASES[] = {
    {"FloorInANoteWins", "; write Floor=\"0\" to keep it still\n" + std::string(MAIN) + "Floor=\"1\"\n",
     1, "the player takes \"Floor=\" from inside this line (\"; write Floor=\"0\" to keep it still\")",
     "not from line 10 where it stands as a key: it searches from the start of main.conf"},
    {"SecondChaseIgnored", std::string(MAIN) + "Chase=\"walk,100\"\nChase=\"rest,50\"\n", 10,
     "a second \"Chase=\" line", "on line 9, and never reads this one"},
    {"KeyAtTheEndOfAWord", std::string(MAIN) + "MyStart=\"rest\"\nStart=\"walk\"\n", 9,
     "the player takes \"Start=\" from inside this line", "not from line 10"},
    {"DragBeforeTop",
     Replace(MAIN, "Top=\"1\"\n", "PicCap=\"rest,,,,,32,32,200,0,,0,0,0,0\"\nTop=\"1\"\n"), 4,
     "this \"PicCap=\" line stands before the place the player searches it from",
     "from the line after \"Top=\" (line 5) on, so it never reads this line; move the line below "
     "line 5"},
    {"ListPictureBeforePicNum",
     Replace(MAIN, "PicNum=\"2\"\n", "Pic=\"rest,,,,,32,32,200,5,0,0,0,0,0\"\nPicNum=\"2\"\n"), 6,
     "this \"Pic=\" line stands before the \"PicNum=\" line", "move the line below line 7"},
    {"ListEntryTakenFromANote",
     Replace(MAIN, "PicNum=\"2\"\n", "PicNum=\"2\"\n; each Pic=\"...\" line is a picture\n"), 7,
     "the player takes \"Pic=\" for list picture 0 from inside this line", "not from line 8"},
    {"MenuBeforeVersion", "Menu=\"Menu.conf\"\n" + Replace(MAIN, "Menu=\"Menu.conf\"\n", ""), 1,
     "this \"Menu=\" line stands before the place the player searches it from",
     "from the line after \"VerMinor=\" (line 3) on"},
    {"ScaleInANoteWins", "; Scale=\"2\" doubles it\n" + std::string(MAIN) + "Scale=\"1\"\n", 1,
     "the player takes \"Scale=\" from inside this line", "not from line 10"},
    {"NextInANote", std::string(MAIN) + "; Next=\"walk: rest 1\" would stop it\n", 9,
     "the player takes \"Next=\" as a line of its own from inside this line",
     "it reads every \"Next=\" in main.conf as one"},
    {"BlankBeforeEquals", Replace(MAIN, "PicMain=\"", "PicMain =\""), 5,
     "a blank between \"PicMain\" and its equals sign: the player searches for \"PicMain=\" and "
     "passes this line by",
     "write PicMain=\"...\""},
    {"ColonForEquals", std::string(MAIN) + "Floor: \"1\"\n", 9, "a colon after \"Floor\"",
     "write Floor=\"...\""},
    {"NoEqualsSign", std::string(MAIN) + "Mirror \"right\"\n", 9,
     "no equals sign between \"Mirror\" and its value", "write Mirror=\"...\""},
    {"ValueWithoutQuotes", std::string(MAIN) + "Fullscreen=stay\n", 9,
     "\"Fullscreen=\" line: the value has no double quotes", "write Fullscreen=\"...\""},
    {"NoClosingQuote", std::string(MAIN) + "Fullscreen=\"stay\n", 9,
     "no closing double quote on this line", "write Fullscreen=\"...\""},
    {"TypographicQuotes", std::string(MAIN) + "Fullscreen=\xE2\x80\x9Cstay\xE2\x80\x9D\n", 9,
     "single or typographic quotes", "straight double quotes"},
};

INSTANTIATE_TEST_SUITE_P(Cases, KeyPlacementWarns, testing::ValuesIn(PLACEMENT_CASES),
                         [](const testing::TestParamInfo<PlacementCase>& i)
                         { return std::string(i.param.pName); });

// Keys the player reads where they stand: in any case (its search ignores
// case), notes without equals signs anywhere, a Next line per picture, the
// list after PicNum.
TEST(KeyPlacement, KeysReadWhereTheyStandGiveNoFinding)
{
    const std::string strMain = "; the character's keys; Floor and Chase below\n" +
                                Replace(Replace(MAIN, "PicMain=", "picmain="), "Top=", "TOP=") +
                                "; the desktop\nfloor=\"1\"\nChase=\"walk,100\"\n"
                                "Next=\"walk: rest 1\"\nNext=\"rest: walk 1\"\n";
    const zskin::CReport r = Check(strMain);
    EXPECT_EQ(0u, r.Items().size()) << Report(r);
}

// The check asks the player's own search: a byte its either-case match
// takes for a letter ('0' for 'P', 32 below it) makes a key there too.
TEST(KeyPlacement, TheMatchIsThePlayersOwn)
{
    const zskin::CReport r = Check(std::string(MAIN) + "; 0icFall=\"rest\" is no key\nPicFall=\"walk\"\n");
    EXPECT_TRUE(r.Has("the player takes \"PicFall=\" from inside this line")) << Report(r);
}

// Each key's table row matches the player's reading: every key the player
// reads has a place to be searched from, the extra keys from the start.
TEST(KeyPlacement, EveryKnownKeyHasItsPlace)
{
    for (const std::string& strKey : MainConfKeys())
    {
        DWORD dwFound = 0;
        for (const zskin::KEYPLACE& place : zskin::KeyPlaces())
            if (strKey == place.pKey)
                ++dwFound;
        EXPECT_EQ(1u, dwFound) << strKey;
    }
    for (const EXTRAKEY& key : EXTRA_KEYS)
        for (const zskin::KEYPLACE& place : zskin::KeyPlaces())
        {
            if (place.pKey != std::string(key.pKey))
                continue;
            EXPECT_EQ(key.bEveryMatch ? zskin::SearchFrom::EveryMatch : zskin::SearchFrom::Start,
                      place.from)
                << key.pKey;
        }
}

// check names them from the command line too, and writes no character.
TEST(KeyPlacement, CheckCommandSaysFileAndLine)
{
    SKINFILES files;
    files.texts["main.conf"] = "; write Floor=\"0\" to keep it still\n" + std::string(MAIN) + "Floor=\"1\"\n";
    const std::string strDir = MakeSkinDir("placement-check", files.texts, files.images);
    const TOOLRUN run = RunTool({"check", strDir, "--player", PlayerExe()});
    EXPECT_EQ(0, run.nExit) << run.strErr;
    EXPECT_NE(std::string::npos, run.strErr.find("main.conf:1: warning: the player takes \"Floor=\""))
        << run.strErr;
    EXPECT_NE(std::string::npos, run.strOut.find("0 errors, 1 warning")) << run.strOut;
    const TOOLRUN help = RunTool({"check", "--help"});
    EXPECT_EQ(0, help.nExit);
    EXPECT_NE(std::string::npos, help.strOut.find("usage: zuvel-skin check SKIN_DIR"));

    // A refused skin: exit code 1, as build's.
    files.texts["main.conf"] = Replace(MAIN, "Top=\"1\"\n", "");
    const TOOLRUN bad = RunTool({"check", MakeSkinDir("placement-check-bad", files.texts, files.images),
                                 "--player", PlayerExe()});
    EXPECT_EQ(1, bad.nExit) << bad.strErr;
    EXPECT_NE(std::string::npos, bad.strErr.find("no \"Top=\" line")) << bad.strErr;
}

} // namespace
