// zuvel-skin check --run in-process: small skins that each show one finding
// of the test run, a clean one that shows none, what chance left out as a
// note, the demo passing its own run, and the same seed playing the same
// run.
#include "SkinFolder.h"

#include "support/TempFile.h"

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
        // The same at Scale="2": judged as it shows, in pixels twice the art's.
        {"feet_jump_scaled",
         MainText(STAND,
                  {"walk,,,,,32,32,100,10,1,30,2,0,180", "tall,,,,,32,48,100,10,0,30,2,0,180"},
                  "Scale=\"2\"\n"),
         {{"stand.png", disc}, {"walk.png", disc}, {"tall.png", DiscStrip(32, 48, 2)}},
         "3",
         {"feet jump:", "\"walk\" to \"tall\" by a hand-over moves the feet 32 px down"}},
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

// Every part stands in one line of the output.
bool HasLine(const std::string& strOut, const std::vector<const char*>& parts)
{
    std::size_t at = 0;
    while (at < strOut.size())
    {
        const std::size_t end = strOut.find('\n', at);
        const std::string line = strOut.substr(at, end - at);
        bool bAll = true;
        for (const char* p : parts)
            bAll = bAll && line.find(p) != std::string::npos;
        if (bAll)
            return true;
        at = end == std::string::npos ? strOut.size() : end + 1;
    }
    return false;
}

// A climber that takes every wall, with a hang and a fall of the walker's
// round art; the climb's frames are drawn by climbFrame.
std::string ClimberDir(const std::string& strName, RGBAIMAGE climbFrame)
{
    const RGBAIMAGE disc = DiscStrip(32, 32, 2);
    RGBAIMAGE climb(64, 32);
    climb.Paste(climbFrame, 0, 0);
    climb.Paste(climbFrame, 32, 0);
    const std::string strMain = MainText(
        STAND,
        {"walk,,,,,32,32,100,20,,30,2,0,0", "climb,,,,,32,32,100,0,,30,2,0,90",
         "hang,,,,,32,32,100,8,,30,2,0,0", "fall,,,,,32,32,100,0,,0,0,0,0"},
        "Floor=\"1\"\nPicFall=\"fall\"\nPicClimb=\"climb\"\nPicHang=\"hang\"\nStart=\"walk\"\n"
        "Next=\"walk: walk 1, climb 1000\"\nNext=\"hang: hang 1, fall 1\"\n");
    return MakeSkinDir(strName, {{"main.conf", strMain}, {"menu.conf", PLAIN_MENU}},
                       {{"stand.png", disc},
                        {"walk.png", disc},
                        {"climb.png", climb},
                        {"hang.png", disc},
                        {"fall.png", disc}});
}

// A round body of 24 pixels at (x, y) in a 32 x 32 frame, with a foot of
// 8 x 4 at the frame's bottom right when bFoot.
RGBAIMAGE ClimbFrame(int x, int y, bool bFoot)
{
    RGBAIMAGE f(32, 32);
    f.Paste(DiscStrip(24, 24, 1), x, y);
    if (bFoot)
        for (int fy = 28; fy < 32; ++fy)
            for (int fx = 24; fx < 32; ++fx)
                f.Set(fx, fy, 0x204020, 255);
    return f;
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
        EXPECT_TRUE(HasLine(r.strOut, c.expected)) << r.strOut << r.strErr;
    }
}

// The player puts a climb's frame against the wall and a hang's top on the
// top: a climber's feet stand on the wall, so a switch to or from a climb
// or hang keeps the art's box (its middle across, its bottom, and its top
// where a climb hangs), and only a box that moves is a jump.
TEST(TestRun, SwitchesOnAWallKeepTheArtsBox)
{
    const struct
    {
        const char* pName;
        RGBAIMAGE climbFrame;
        std::vector<const char*> jump; // empty: no jump
    } cases[] = {
        // The body over the walker's, a foot out on the wall.
        {"feet_on_the_wall", ClimbFrame(4, 4, true), {}},
        // Drawn 8 pixels above the walk's feet.
        {"climb_drawn_high",
         ClimbFrame(4, 0, false),
         {"art jump:", "\"walk\" to \"climb\"", "8 px up"}},
        // Its top 8 pixels below the hang's, which holds on at the top.
        {"hands_below_the_top",
         ClimbFrame(4, 8, false),
         {"art jump:", "\"climb\" to \"hang\"", "8 px up"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pName);
        const TOOLRUN r = Check(ClimberDir(std::string("run_wall_") + c.pName, c.climbFrame), "10");
        // It climbed and hung.
        EXPECT_EQ(r.strOut.find("not drawn"), std::string::npos) << r.strOut;
        if (c.jump.empty())
        {
            EXPECT_EQ(r.strOut.find("jump"), std::string::npos) << r.strOut;
            EXPECT_EQ(r.nExit, 0) << r.strOut << r.strErr;
        }
        else
            EXPECT_TRUE(HasLine(r.strOut, c.jump)) << r.strOut << r.strErr;
    }
}

// A finding means it cannot happen or went wrong: a picture that can come
// but did not is a note with its odds, and the run still ends 0.
TEST(TestRun, ChanceIsANoteWithItsOdds)
{
    std::string strError;
    std::vector<std::string> images;
    for (const char* pName : {"stand", "walk", "fall", "climb", "hang"})
    {
        images.push_back(TestPath(std::string("odds-") + pName + ".png"));
        ASSERT_TRUE(zskin::WritePng(images.back(), DiscStrip(32, 32, 4), strError)) << strError;
    }
    const std::string strInit = TestPath("run_odds_init");
    std::vector<std::string> init = {"init", strInit};
    for (const std::string& s : images)
        init.push_back(s + ":4");
    const TOOLRUN made = RunTool(init);
    ASSERT_EQ(0, made.nExit) << made.strOut << made.strErr;

    const RGBAIMAGE disc = DiscStrip(32, 32, 2);
    const struct
    {
        const char* pName;
        std::string strDir;
        const char* pSeed;
        int nExit;
        std::vector<const char*> line;
    } cases[] = {
        // Its hang follows a climb drawn by 1 in 6 at a wall, and only at
        // the screen's sides: seed 12 does not come to it in 10 minutes.
        {"init_made",
         strInit,
         "12",
         0,
         {"note: \"odds-hang\" (list picture 3) not drawn in 10 minutes; expected about once in",
          "so a run this long misses it"}},
        // Walk hands over to itself; nothing leads to rest.
        {"unreachable",
         MakeSkinDir("run_never_shown",
                     {{"main.conf", MainText(STAND,
                                             {"walk,,,,,32,32,100,10,0,30,2,0,180",
                                              "rest,,,,,32,32,200,5,0,0,0,0,0"},
                                             "")},
                      {"menu.conf", PLAIN_MENU}},
                     {{"stand.png", disc}, {"walk.png", disc}, {"rest.png", disc}}),
         "1",
         1,
         {"never shown: \"rest\" (list picture 1)", "only the menu shows it"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pName);
        const TOOLRUN r = Check(c.strDir, "10", c.pSeed);
        EXPECT_EQ(c.nExit, r.nExit) << r.strOut << r.strErr;
        EXPECT_TRUE(HasLine(r.strOut, c.line)) << r.strOut;
        EXPECT_EQ(c.nExit == 0, r.strOut.find("  no findings\n") != std::string::npos) << r.strOut;
    }
}

// The demo is the example every author copies: it passes its own run.
TEST(TestRun, DemoHasNoFindings)
{
    for (const char* pSeed : {"1", "2", "3"})
    {
        SCOPED_TRACE(pSeed);
        const TOOLRUN r = Check(ZUVEL_DEMO_SKIN, "10", pSeed);
        EXPECT_EQ(r.nExit, 0) << r.strOut << r.strErr;
        EXPECT_NE(r.strOut.find("  no findings\n"), std::string::npos) << r.strOut;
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
