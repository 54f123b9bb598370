// zuvel-skin check --run in-process: small skins that each show one finding
// of the test run, a clean one that shows none, and the same seed playing the
// same run.
#include "SkinFolder.h"

#include <gtest/gtest.h>

using zskin::RGBAIMAGE;

namespace
{

const char* const PLAIN_MENU = "Ver=\"1\"\n"
                               "MenuUI=\"16777215,0,255,65280\"\n"
                               "1=\"Stop\"\n"
                               "2=\"Walk\"\n"
                               "4=\"Quit\"\n";

std::string MainText(const std::string& strMain, const std::vector<std::string>& list,
                     const std::string& strKeys)
{
    std::string s = "VerMajor=\"1\"\nVerMinor=\"0\"\nMenu=\"Menu.conf\"\nTop=\"1\"\n";
    if (!strMain.empty())
        s += "PicMain=\"" + strMain + "\"\n";
    s += "PicNum=\"" + std::to_string(list.size()) + "\"\n";
    for (const std::string& e : list)
        s += "Pic=\"" + e + "\"\n";
    return s + strKeys;
}

// A frame of w x h whose art is a disc of 16 pixels at its right end.
RGBAIMAGE ArtAtRight(int w, int h)
{
    RGBAIMAGE img(w, h);
    img.Paste(DiscStrip(16, h, 1), w - 16, 0);
    return img;
}

struct RunCase
{
    const char* pName;
    std::string strMain;
    std::map<std::string, RGBAIMAGE> images;
    const char* pMinutes;
    std::vector<const char*> expected; // parts of one finding
};

const char* const STAND = "stand,,,100,100,32,32,100,0,,0,0,0,0";

std::vector<RunCase> Cases()
{
    const RGBAIMAGE disc = DiscStrip(32, 32, 2);
    const std::map<std::string, RGBAIMAGE> three = {
        {"stand.png", disc}, {"walk.png", disc}, {"rest.png", disc}};
    return {
        // Walk hands over to itself; nothing leads to rest.
        {"never_shown",
         MainText(STAND, {"walk,,,,,32,32,100,10,0,30,2,0,180", "rest,,,,,32,32,200,5,0,0,0,0,0"},
                  ""),
         three,
         "3",
         {"never shown: \"rest\" (list picture 1)", "only the menu shows it"}},
        // Rest never hands over, so its Next line is never drawn.
        {"choice_never_taken",
         MainText(STAND, {"walk,,,,,32,32,100,10,1,30,2,0,180", "rest,,,,,32,32,200,0,0,0,0,0,0"},
                  "Next=\"rest: walk 1\"\n"),
         three,
         "3",
         {"choice walk 1 on the Next line of \"rest\"", "can never be taken", "repeat of 0"}},
        // Rest leads to walk, which only hands over to itself.
        {"loop_never_left",
         MainText(STAND, {"rest,,,,,32,32,200,5,1,0,0,0,0", "walk,,,,,32,32,100,10,1,30,2,0,180"},
                  ""),
         three,
         "3",
         {"hand-over loop never left", "only goes round \"walk\"", "hands over to \"rest\""}},
        // A taller picture takes over at the same top-left corner.
        {"feet_jump",
         MainText(STAND,
                  {"walk,,,,,32,32,100,10,1,30,2,0,180", "tall,,,,,32,48,100,10,0,30,2,0,180"}, ""),
         {{"stand.png", disc}, {"walk.png", disc}, {"tall.png", DiscStrip(32, 48, 2)}},
         "3",
         {"feet jump:", "\"walk\" to \"tall\" by a hand-over moves the feet 16 px down"}},
        // A taller drag picture keeps the window's top-left corner when it is
        // picked up.
        {"feet_jump_at_drag",
         MainText(STAND, {"walk,,,,,32,32,100,10,0,30,2,0,180"},
                  "PicCap=\"carry,,,,,32,48,120,0,,0,0,0,0\"\n"),
         {{"stand.png", disc}, {"walk.png", disc}, {"carry.png", DiscStrip(32, 48, 2)}},
         "3",
         {"feet jump:", "to \"carry\" by a drag moves the feet 16 px down"}},
        // Its art stands at the far end of a wide frame: off the right side it
        // is gone long before the frame wraps round.
        {"leaves_every_monitor",
         MainText("", {"wide,,,100,100,400,32,100,0,,30,4,0,0"}, ""),
         {{"wide.png", ArtAtRight(400, 32)}},
         "3",
         {"leaves every monitor:", "\"wide\" is shown by no monitor for"}},
        // A climb without a step never reaches the top.
        {"no_way_down",
         MainText(STAND, {"walk,,,,,32,32,100,20,,30,2,0,0", "climb,,,,,32,32,100,0,,0,0,0,90"},
                  "Floor=\"1\"\nPicClimb=\"climb\"\nStart=\"walk\"\nNext=\"walk: walk 1, climb "
                  "1000\"\n"),
         {{"stand.png", disc}, {"walk.png", disc}, {"climb.png", disc}},
         "5",
         {"no way down:", "\"climb\" climbs for", "no step to go on with"}},
        // It stands in mid-air at the start and falls with its own picture.
        {"fall_without_picture",
         MainText(STAND, {"walk,,,,,32,32,100,10,1,30,2,0,180", "rest,,,,,32,32,200,5,0,0,0,0,0"},
                  "Floor=\"1\"\n"),
         three,
         "1",
         {"falls without a fall picture: 0:00.00 \"stand\" falls"}},
        // A fall picture that counts its repeats hands over before it lands.
        {"hands_over_in_mid_air",
         MainText(STAND,
                  {"walk,,,,,32,32,100,10,1,30,2,0,180", "rest,,,,,32,32,200,5,0,0,0,0,0",
                   "fall,,,,,32,32,100,3,1,0,0,0,0"},
                  "Floor=\"1\"\nPicFall=\"fall\"\n"),
         {{"stand.png", disc}, {"walk.png", disc}, {"rest.png", disc}, {"fall.png", disc}},
         "1",
         {"hands over in mid-air: 0:00.", "the falling character hands over to \"rest\""}},
    };
}

TOOLRUN Check(const std::string& strDir, const char* pMinutes, const char* pSeed = "1")
{
    return RunTool({"check", strDir, "--run", pMinutes, "--seed", pSeed, "--player", PlayerExe()});
}

} // namespace

TEST(TestRun, EachSmallSkinShowsItsFinding)
{
    for (const RunCase& c : Cases())
    {
        SCOPED_TRACE(c.pName);
        const std::string strDir =
            MakeSkinDir(std::string("run_") + c.pName,
                        {{"main.conf", c.strMain}, {"menu.conf", PLAIN_MENU}}, c.images);
        const TOOLRUN r = Check(strDir, c.pMinutes);
        EXPECT_EQ(r.nExit, 1) << r.strOut << r.strErr;
        EXPECT_EQ(r.strOut.find("no findings"), std::string::npos) << r.strOut;
        // Every part stands in one finding line.
        bool bFound = false;
        std::size_t at = 0;
        while (!bFound && at < r.strOut.size())
        {
            const std::size_t end = r.strOut.find('\n', at);
            const std::string line = r.strOut.substr(at, end - at);
            bFound = true;
            for (const char* p : c.expected)
                bFound = bFound && line.find(p) != std::string::npos;
            at = end == std::string::npos ? r.strOut.size() : end + 1;
        }
        EXPECT_TRUE(bFound) << r.strOut << r.strErr;
    }
}

TEST(TestRun, CleanCharacterHasNoFindings)
{
    const SKINFILES files;
    const std::string strDir = MakeSkinDir("run_clean", files.texts, files.images);
    const TOOLRUN r = Check(strDir, "10");
    EXPECT_EQ(r.nExit, 0) << r.strOut << r.strErr;
    EXPECT_NE(r.strOut.find("test run: 10 minutes"), std::string::npos) << r.strOut;
    EXPECT_NE(r.strOut.find("  no findings\n"), std::string::npos) << r.strOut;
}

TEST(TestRun, SameSeedPlaysTheSameRun)
{
    const SKINFILES files;
    const std::string strDir = MakeSkinDir("run_seed", files.texts, files.images);
    EXPECT_EQ(Check(strDir, "4", "17").strOut, Check(strDir, "4", "17").strOut);
}

TEST(TestRun, CommandLine)
{
    const SKINFILES files;
    const std::string strDir = MakeSkinDir("run_args", files.texts, files.images);
    EXPECT_EQ(RunTool({"check", strDir, "--run", "0"}).nExit, 2);
    EXPECT_EQ(RunTool({"check", strDir, "--run", "ten"}).nExit, 2);
    EXPECT_EQ(RunTool({"check", strDir, "--seed", "-1"}).nExit, 2);
    const TOOLRUN plain = RunTool({"check", strDir, "--player", PlayerExe()});
    EXPECT_EQ(plain.nExit, 0) << plain.strErr;
    EXPECT_NE(plain.strOut.find("0 errors"), std::string::npos) << plain.strOut;
    // A skin with errors is not played.
    SKINFILES broken;
    broken.images.erase("rest.png");
    const std::string strBroken = MakeSkinDir("run_broken", broken.texts, broken.images);
    const TOOLRUN r = RunTool({"check", strBroken, "--run", "1", "--player", PlayerExe()});
    EXPECT_EQ(r.nExit, 1);
    EXPECT_NE(r.strErr.find("not played"), std::string::npos) << r.strErr;
}
