// character.ini, the friendly skin folder: compiled into the main.conf and
// menu.conf texts the player reads, its faults and the checks' findings told
// on its own lines, written back by unpack --ini and by init, and a folder
// with main.conf read as before.
#include "SkinFolder.h"

#include "CharacterView.h"
#include "FriendlyIni.h"
#include "SkinBuild.h"

#include "character/FullScreenConfig.h"
#include "support/TempFile.h"
#include "util/StrBuf.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{

std::string Report(const zskin::CReport& r)
{
    std::ostringstream all;
    r.Print(all);
    return all.str();
}

// The good skin's pictures: stand (2 frames), walk (4), rest (1), 32 x 32.
std::map<std::string, zskin::RGBAIMAGE> Images()
{
    return SKINFILES().images;
}

zskin::BUILDRESULT BuildIni(const std::string& strName, const std::string& strIni)
{
    zskin::BUILDOPTIONS o;
    o.strSkinDir = MakeSkinDir(strName, {{"character.ini", strIni}}, Images());
    o.strOut = TestPath(strName + ".exe");
    o.strPlayer = PlayerExe();
    return zskin::BuildSkin(o);
}

// The good skin written the friendly way.
const char* const INI = "; the good skin\n"                // 1
                        "[picture stand]\n"                // 2
                        "role = main\n"                    // 3
                        "frames = 2\n"                     // 4
                        "x = 100\n"                        // 5
                        "y = 100\n"                        // 6
                        "[picture walk]\n"                 // 7
                        "frames = 4\n"                     // 8
                        "repeat = 10\n"                    // 9
                        "next = rest\n"                    // 10
                        "speed = 2 px every 30 ms\n"       // 11
                        "direction = left\n"               // 12
                        "[picture rest]\n"                 // 13
                        "delay = 200\n"                    // 14
                        "repeat = 5\n"                     // 15
                        "next = walk\n"                    // 16
                        "[menu]\n"                         // 17
                        "background = #FFFFFF\n"           // 18
                        "text = #000000\n"                 // 19
                        "chosen background = #FF0000\n"    // 20
                        "chosen frame = #00FF00\n"         // 21
                        "freeze = Stop\n"                  // 22
                        "walk = Walk\n"                    // 23
                        "quit = Quit\n"                    // 24
                        "pictures = Pictures\n"            // 25
                        "picture stand = Standing\n"       // 26
                        "picture walk = Walking\n"         // 27
                        "picture rest = Resting\n";        // 28

// The friendly form makes exactly the good skin's texts, and the player
// starts it without a finding.
TEST(FriendlyIni, CompilesIntoTheTextsThePlayerReads)
{
    const zskin::BUILDRESULT r = BuildIni("ini-good", INI);
    EXPECT_EQ(0u, r.report.Items().size()) << Report(r.report);
    ASSERT_TRUE(r.bWritten) << Report(r.report);
    EXPECT_TRUE(r.view.bStarts);
    EXPECT_EQ(std::string(MAIN), r.view.strMainText);
    EXPECT_EQ(std::string(MENU), r.view.strMenuText);
}

struct CompileCase
{
    const char* pName;
    std::string strIni;
    const char* pWanted; // in the compiled main.conf, or menu.conf when it starts with "menu:"
};

class IniCompiles : public testing::TestWithParam<CompileCase>
{
};

TEST_P(IniCompiles, NamedFieldsBecomeTheirPlaces)
{
    const CompileCase& c = GetParam();
    const std::string strDir = MakeSkinDir(std::string("ini-compile-") + c.pName, {}, Images());
    zskin::CFriendlyIni ini;
    zskin::CReport report;
    EXPECT_TRUE(ini.Compile(c.strIni, strDir, report)) << Report(report);
    const std::string strWanted = c.pWanted;
    const bool bMenu = strWanted.compare(0, 5, "menu:") == 0;
    const std::string& strIn = bMenu ? ini.MenuText() : ini.MainText();
    EXPECT_NE(std::string::npos, strIn.find(bMenu ? strWanted.substr(5) : strWanted))
        << strWanted << "\n" << strIn;
}

const CompileCase COMPILE_CASES[] = {
    {"DirectionInWords", "[picture walk]\nframes = 4\ndirection = up-left\n",
     "Pic=\"walk,,,,,32,32,100,0,,0,0,0,135\""},
    {"DirectionInDegrees", "[picture walk]\nframes = 4\ndirection = 270 degrees\n",
     "Pic=\"walk,,,,,32,32,100,0,,0,0,0,270\""},
    {"SpeedAndJump", "[picture walk]\nframes = 4\nspeed = 5px / 40ms\nmode = jump\n",
     "Pic=\"walk,,,,,32,32,100,0,,40,5,1,0\""},
    {"WidthAndHeightGiven", "[picture walk]\nwidth = 64\nheight = 16\n",
     "Pic=\"walk,,,,,64,16,100,0,,0,0,0,0\""},
    {"DragPicture", "[picture rest]\nrole = drag\n[picture walk]\nframes = 4\n",
     "PicCap=\"rest,,,,,32,32,100,0,,0,0,0,0\"\nPicNum=\"1\"\n"},
    {"KeysByName",
     "[character]\nFloor = yes\nchase = walk, 150\nGravity = 2000 , 1500\n"
     "next = walk: walk 3, ~walk 2\n[picture walk]\nframes = 4\nstart = yes\n",
     "Floor=\"1\"\nChase=\"walk,150\"\nGravity=\"2000,1500\"\nNext=\"walk: walk 3, ~walk 2\"\n"
     "Start=\"walk\"\n"},
    {"MenuColoursAndItems",
     "[picture walk]\nframes = 4\n[menu]\nchosen frame = #0000FF\nhide = Away\nitem 7 = Seven\n",
     "menu:Ver=\"1\"\nMenuUI=\"15529207,2630431,16245711,16711680\"\n3=\"Away\"\n7=\"Seven\"\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, IniCompiles, testing::ValuesIn(COMPILE_CASES),
                         [](const testing::TestParamInfo<CompileCase>& i)
                         { return std::string(i.param.pName); });

// A PNG's frame size comes from its header, not from decoding it: one large
// image shown by many pictures was decoded again for each, for minutes. A
// PNG cut after its header shows that nothing more is read.
TEST(FriendlyIni, FrameSizeFromThePngHeader)
{
    const std::string strDir = MakeSkinDir("ini-png-header", {}, Images());
    const std::string strPng = strDir + "\\walk.png";
    std::string strError;
    ASSERT_TRUE(zskin::WritePng(strPng, zskin::RGBAIMAGE(64, 16), strError)) << strError;
    std::vector<unsigned char> png = ReadWholeFile(strPng);
    png.resize(33); // the signature and the header chunk
    ASSERT_TRUE(WriteWholeFile(strPng, png));
    zskin::CFriendlyIni ini;
    zskin::CReport report;
    EXPECT_TRUE(ini.Compile("[picture walk]\nframes = 2\n", strDir, report)) << Report(report);
    EXPECT_NE(std::string::npos, ini.MainText().find("Pic=\"walk,,,,,32,16,")) << ini.MainText();
}

struct IniFaultCase
{
    const char* pName;
    std::string strIni;
    int nLine; // in character.ini
    const char* pText;
};

class IniFaults : public testing::TestWithParam<IniFaultCase>
{
};

// Faults of the .ini and what the player's checks find in the texts made
// of it are told on the .ini's line, and nothing is written.
TEST_P(IniFaults, AreToldOnTheIniLine)
{
    const IniFaultCase& c = GetParam();
    const zskin::BUILDRESULT r = BuildIni(std::string("ini-fault-") + c.pName, c.strIni);
    EXPECT_FALSE(r.bWritten);
    bool bFound = false;
    for (const zskin::DIAGNOSTIC& d : r.report.Items())
        if (d.strText.find(c.pText) != std::string::npos)
        {
            bFound = true;
            EXPECT_EQ("character.ini", d.strFile) << d.strText;
            EXPECT_EQ(c.nLine, d.nLine) << d.strText;
        }
    EXPECT_TRUE(bFound) << "no finding with \"" << c.pText << "\" among:\n" << Report(r.report);
}

const IniFaultCase INI_FAULT_CASES[] = {
    {"UnknownField", Replace(INI, "delay = 200\n", "delai = 200\n"), 14,
     "delai = 200: no such field of a picture"},
    {"BadDirection", Replace(INI, "direction = left\n", "direction = sideways\n"), 12,
     "direction is right, left, up, down"},
    {"BadSpeed", Replace(INI, "speed = 2 px every 30 ms\n", "speed = fast\n"), 11,
     "speed is pixels a step and milliseconds a step"},
    {"NextNamesNoListPicture", Replace(INI, "next = walk\n", "next = stand\n"), 16,
     "next names a list picture (walk, rest)"},
    {"LineWithoutEquals", Replace(INI, "repeat = 5\n", "repeat 5\n"), 15, "no equals sign"},
    {"UnknownCharacterKey", std::string("[character]\nFlor = yes\n") + (INI + 16), 2,
     "\"Flor\" is no key of [character]"},
    {"SecondMainPicture", Replace(INI, "[picture rest]\n", "[picture rest]\nrole = main\n"), 14,
     "a second main picture; [picture stand] is the main picture already (line 2)"},
    {"FramesOfUnequalWidth", Replace(INI, "frames = 4\n", "frames = 3\n"), 8,
     "its image is 128 pixels wide, not 3 frames of equal width"},
    {"PlayersFieldCheckOnTheFieldsLine", Replace(INI, "delay = 200\n", "delay = 2oo\n"), 14,
     "field 8 (frame delay)"},
    {"MissingImageOnTheSection", Replace(INI, "[picture rest]\n", "[picture sleep]\n"), 13,
     "list picture 1 \"sleep\" has no image"},
    {"MenuPictureOnItsLine", Replace(INI, "picture rest = Resting\n", "picture nap = Napping\n"), 28,
     "names \"nap\", which is no picture"},
    {"PlaceWarningOnTheXLine", Replace(INI, "x = 100\n", "x = -5\n") + "[character]\nFlor = 1\n", 5,
     "x is -5: the player places a picture only where x and y are both 0 or more"},
    {"CaptionWithAQuote", Replace(INI, "quit = Quit\n", "quit = Say \"bye\"\n"), 24,
     "an item's caption ends at a double quote"},
};

INSTANTIATE_TEST_SUITE_P(Cases, IniFaults, testing::ValuesIn(INI_FAULT_CASES),
                         [](const testing::TestParamInfo<IniFaultCase>& i)
                         { return std::string(i.param.pName); });

// unpack --ini writes the friendly form of a character, which builds into
// the same texts.
TEST(FriendlyIni, UnpackWritesItAndBuildMakesTheSameCharacter)
{
    SKINFILES files;
    files.texts["main.conf"] = std::string(MAIN) + "Floor=\"1\"\nPicFall=\"rest\"\n";
    zskin::BUILDOPTIONS o;
    o.strSkinDir = MakeSkinDir("ini-unpack-src", files.texts, files.images);
    o.strOut = TestPath("ini-unpack-src.exe");
    o.strPlayer = PlayerExe();
    ASSERT_TRUE(zskin::BuildSkin(o).bWritten);
    const std::string strDir = TestPath("ini-unpacked");
    const TOOLRUN run = RunTool({"unpack", o.strOut, "-o", strDir, "--ini"});
    ASSERT_EQ(0, run.nExit) << run.strErr;
    EXPECT_NE(std::string::npos, run.strOut.find("character.ini and 3 pictures")) << run.strOut;
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((strDir + "\\main.conf").c_str()));
    std::string strIni;
    ASSERT_TRUE(zskin::ReadFileText(strDir + "\\character.ini", strIni));
    EXPECT_NE(std::string::npos, strIni.find("[character]\nFloor = yes\nPicFall = rest\n")) << strIni;
    EXPECT_NE(std::string::npos, strIni.find("[picture walk]\nframes = 4\ndelay = 100\nrepeat = 10\n"
                                             "next = rest\nspeed = 2 px every 30 ms\ndirection = left\n"))
        << strIni;

    zskin::BUILDOPTIONS back = o;
    back.strSkinDir = strDir;
    back.strOut = TestPath("ini-unpacked.exe");
    const zskin::BUILDRESULT r = zskin::BuildSkin(back);
    ASSERT_TRUE(r.bWritten) << Report(r.report);
    EXPECT_EQ(0u, r.report.Items().size()) << Report(r.report);
    EXPECT_EQ(std::string(MAIN) + "Floor=\"1\"\nPicFall=\"rest\"\n", r.view.strMainText);
    EXPECT_EQ(std::string(MENU), r.view.strMenuText);
}

// Every key and field of the main configuration as the player takes it,
// one line each: what two characters must share to play the same.
std::string PlayersReading(const zskin::CHARACTERVIEW& v)
{
    std::ostringstream s;
    s << "starts " << v.bStarts << ", menu \"" << v.strMenuName << "\", menu text "
      << v.header.dwMenuConfLen << " bytes\n";
    for (const zskin::PICTUREVIEW& p : v.pictures)
        s << p.strRole << " " << p.strName << ": at " << p.nX << "," << p.nY << ", " << p.nWidth
          << "x" << p.nHeight << ", delay " << p.dwFrameDelay << ", repeat " << p.dwRepeat
          << ", next " << p.nNext << ", " << p.dwStepLen << " px every " << p.dwMoveInterval
          << " ms, mode " << p.dwMoveMode << ", step " << p.dStepX << "," << p.dStepY
          << ", mask " << p.bMaskName << ", " << p.frames.size() << " frames\n";
    const DESKTOPCONFIG& d = v.desktop;
    s << "floor " << int(d.bFloor) << ", fall " << d.nFallPic << ", gravity " << d.dGravity << ","
      << d.dTopFallSpeed << ", chase " << d.nChasePic << " within " << d.nChaseRadius << "\n";
    const BEHAVIOURCONFIG& b = v.behave;
    s << "facing " << b.facing << ", start " << b.nStartPic << ", climb " << b.nClimbPic
      << ", hang " << b.nHangPic << "\n";
    for (DWORD i = 0; i < b.dwLines; ++i)
    {
        s << "next of " << b.lines[i].nFrom << ":";
        for (DWORD c = 0; c < b.lines[i].dwCount; ++c)
            s << " " << (b.lines[i].choices[c].bTurned ? "~" : "") << b.lines[i].choices[c].nPic
              << " " << b.lines[i].choices[c].wWeight;
        s << "\n";
    }
    FULLSCREENCONFIG full;
    ParseFullScreenConfig(CStrBuf(v.strMainText.c_str(), DWORD(v.strMainText.size())), full);
    s << "scale " << v.scale.nScale << ", full screen: stays " << int(full.bStay) << "\n";
    return s.str();
}

// The picture entries of a main.conf, in order, as they stand.
std::string EntryLines(const std::string& strMain)
{
    std::istringstream in(strMain);
    std::string s;
    for (std::string line; std::getline(in, line);)
        if (line.compare(0, 4, "Pic=") == 0 || line.compare(0, 8, "PicMain=") == 0 ||
            line.compare(0, 7, "PicCap=") == 0)
            s += line + "\n";
    return s;
}

// Every other row of w x h visible.
zskin::RGBAIMAGE Stripes(int w, int h)
{
    zskin::RGBAIMAGE img(w, h);
    for (int y = 0; y < h; y += 2)
        for (int x = 0; x < w; ++x)
            img.Set(x, y, 0x2040C0, 255);
    return img;
}

struct RoundTripCase
{
    const char* pName;
    std::string strMain;
    bool bMenu;          // with menu.conf
    const char* pWanted; // in the player's reading: the keys took effect
    std::map<std::string, zskin::RGBAIMAGE> images = {}; // besides the good skin's
};

class IniRoundTrip : public testing::TestWithParam<RoundTripCase>
{
};

// A character unpacked with --ini and built again is the same character to
// the player: every key of its main configuration, every field of its
// pictures.
TEST_P(IniRoundTrip, UnpackThenBuildKeepsEveryKey)
{
    const RoundTripCase& c = GetParam();
    SKINFILES files;
    files.texts["main.conf"] = c.strMain;
    if (!c.bMenu)
        files.texts.erase("menu.conf");
    files.images.insert(c.images.begin(), c.images.end());
    const std::string strName = std::string("ini-trip-") + c.pName;
    zskin::BUILDOPTIONS o;
    o.strSkinDir = MakeSkinDir(strName, files.texts, files.images);
    o.strOut = TestPath(strName + ".exe");
    o.strPlayer = PlayerExe();
    const zskin::BUILDRESULT first = zskin::BuildSkin(o);
    ASSERT_TRUE(first.bWritten) << Report(first.report);
    const std::string strReading = PlayersReading(first.view);
    EXPECT_NE(std::string::npos, strReading.find(c.pWanted)) << strReading;

    const std::string strDir = TestPath(strName + "-unpacked");
    const TOOLRUN run = RunTool({"unpack", o.strOut, "-o", strDir, "--ini"});
    ASSERT_EQ(0, run.nExit) << run.strErr;
    zskin::BUILDOPTIONS back = o;
    back.strSkinDir = strDir;
    back.strOut = TestPath(strName + "-again.exe");
    const zskin::BUILDRESULT again = zskin::BuildSkin(back);
    std::string strIni;
    zskin::ReadFileText(strDir + "\\character.ini", strIni);
    ASSERT_TRUE(again.bWritten) << Report(again.report) << strIni;
    EXPECT_EQ(strReading, PlayersReading(again.view)) << strIni;
    EXPECT_EQ(EntryLines(first.view.strMainText), EntryLines(again.view.strMainText));
    EXPECT_EQ(first.view.strMenuText, again.view.strMenuText);
}

const RoundTripCase ROUND_TRIP_CASES[] = {
    {"DesktopKeys",
     std::string(MAIN) + "Floor=\"1\"\nPicFall=\"rest\"\nGravity=\"3000,2500\"\nChase=\"walk,120\"\n", true,
     "floor 1, fall 1, gravity 3000,2500, chase 0 within 120"},
    {"LivingKeys",
     std::string(MAIN) + "Floor=\"1\"\nMirror=\"left\"\nStart=\"walk\"\nPicClimb=\"rest\"\n"
                         "PicHang=\"walk\"\nNext=\"walk: walk 3, ~walk 2, rest 1\"\n"
                         "Next=\"rest: walk 1, ~walk 4\"\n",
     true, "facing 2, start 0, climb 1, hang 0\nnext of 0: 0 3 ~0 2 1 1\nnext of 1: 0 1 ~0 4"},
    {"ScaleAndFullscreen", std::string(MAIN) + "Scale=\"3\"\nFullscreen=\"stay\"\n", true,
     "scale 3, full screen: stays 1"},
    {"ScaleTheDefault", std::string(MAIN) + "Scale=\"1\"\nFullscreen=\"aside\"\n", true,
     "scale 1, full screen: stays 0"},
    {"MenuFileReadAtRunTime", Replace(MAIN, "Menu=\"Menu.conf\"", "Menu=\"menus\\de.txt\""), false,
     "menu \"menus\\de.txt\""},
    {"EveryFieldOfAnEntry",
     Replace(Replace(MAIN, "PicNum=", "PicCap=\"rest,,255,7,9,32,32,150,0,,0,0,0,0\"\nPicNum="),
             "Pic=\"walk,,,,,32,32,100,10,1,30,2,0,180\"", "Pic=\"walk,,,40,50,32,32,90,12,0,35,3,1,45\"") +
         "Scale=\"2\"\n",
     true, "list picture 0 walk: at 40,50, 32x32, delay 90, repeat 12, next 0, 3 px every 35 ms, mode 1"},
    // Taller than a side of 65535, which unpack once took for the most any
    // picture has: it read the frame as nothing.
    {"TallDragPicture",
     Replace(MAIN, "PicNum=", "PicCap=\"tall,,,,,1,200000,100,0,,0,0,0,0\"\nPicNum="), true,
     "drag picture tall: at -1,-1, 1x200000, delay 100, repeat 0, next -1, 0 px every 0 ms, mode 0, "
     "step 0,0, mask 0, 1 frames",
     {{"tall.png", Stripes(1, 200000)}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, IniRoundTrip, testing::ValuesIn(ROUND_TRIP_CASES),
                         [](const testing::TestParamInfo<RoundTripCase>& i)
                         { return std::string(i.param.pName); });

// init writes the friendly form unless --conf asks for main.conf, and build
// takes it without a finding.
TEST(FriendlyIni, InitWritesItByDefault)
{
    std::string strError;
    for (const char* pName : {"ini-stand.png", "ini-walk.png", "ini-sit.png"})
        ASSERT_TRUE(zskin::WritePng(TestPath(pName), DiscStrip(24, 24, 2), strError));
    const std::string strDir = TestPath("ini-init");
    const TOOLRUN init = RunTool({"init", strDir, TestPath("ini-stand.png"), TestPath("ini-walk.png"),
                                  TestPath("ini-sit.png")});
    ASSERT_EQ(0, init.nExit) << init.strErr;
    EXPECT_NE(std::string::npos, init.strOut.find("3 pictures, character.ini written")) << init.strOut;
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((strDir + "\\main.conf").c_str()));
    std::string strIni;
    ASSERT_TRUE(zskin::ReadFileText(strDir + "\\character.ini", strIni));
    EXPECT_NE(std::string::npos, strIni.find("Mirror = right\nStart = ini-walk\n")) << strIni;
    EXPECT_NE(std::string::npos, strIni.find("[picture ini-stand]\nrole = main\nframes = 2\n")) << strIni;

    zskin::BUILDOPTIONS o;
    o.strSkinDir = strDir;
    o.strOut = TestPath("ini-init.exe");
    o.strPlayer = PlayerExe();
    const zskin::BUILDRESULT r = zskin::BuildSkin(o);
    ASSERT_TRUE(r.bWritten) << Report(r.report);
    EXPECT_EQ(0u, r.report.Items().size()) << Report(r.report);
    EXPECT_EQ(3u, r.view.pictures.size());

    const TOOLRUN conf = RunTool({"init", TestPath("ini-init-conf"), TestPath("ini-walk.png"), "--conf"});
    ASSERT_EQ(0, conf.nExit) << conf.strErr;
    EXPECT_NE(std::string::npos, conf.strOut.find("main.conf and menu.conf written")) << conf.strOut;
    EXPECT_EQ(1, RunTool({"init", strDir, TestPath("ini-walk.png")}).nExit)
        << "init never writes over a skin";
}

// A folder with both: main.conf is read as always, and the .ini is said unused.
TEST(FriendlyIni, MainConfBesideItWins)
{
    SKINFILES files;
    files.texts["character.ini"] = "[picture nothing]\n";
    const zskin::BUILDRESULT r = [&]
    {
        zskin::BUILDOPTIONS o;
        o.strSkinDir = MakeSkinDir("ini-beside", files.texts, files.images);
        o.strOut = TestPath("ini-beside.exe");
        o.strPlayer = PlayerExe();
        return zskin::BuildSkin(o);
    }();
    ASSERT_TRUE(r.bWritten) << Report(r.report);
    EXPECT_EQ(std::string(MAIN), r.view.strMainText);
    EXPECT_TRUE(r.report.Has("is not used: the folder has a main.conf")) << Report(r.report);
}

} // namespace
