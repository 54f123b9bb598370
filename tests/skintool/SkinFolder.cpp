#include "SkinFolder.h"

#include "Commands.h"

#include "support/TempFile.h"
#include "support/WaitForWindow.h"

#include <gtest/gtest.h>

#include <sstream>

// Sets only the pixels inside a disc; the rest stay as the new image has them, which is what makes
// the surround transparent. Both w and h must be above 2, or the radius w / 2 - 1 is not positive
// and no proper disc comes out.
zskin::RGBAIMAGE DiscStrip(int w, int h, int nFrames)
{
    zskin::RGBAIMAGE img(w * nFrames, h);
    for (int f = 0; f < nFrames; ++f)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                // Measures from the pixel's centre in units of the radius, so that 1.0 is the rim.
                // With w = 32 the radius is 15: x = 0 gives -15.5 / 15 = -1.03 and is outside in
                // every row, x = 1 gives -14.5 / 15 = -0.97 and is inside near the middle rows.
                // That is the one-pixel inset.
                const double dx = (x + 0.5 - w / 2.0) / (w / 2.0 - 1);
                const double dy = (y + 0.5 - h / 2.0) / (h / 2.0 - 1);
                if (dx * dx + dy * dy <= 1.0)
                    img.Set(f * w + x, y, DiscColour(f), 255);
            }
    return img;
}

// The colours repeat after four frames, so neighbouring frames differ but frame 4 looks like frame
// 0. i must not be negative: -1 % 4 is -1 in C++ and would index before the array.
std::uint32_t DiscColour(int i)
{
    static const std::uint32_t colours[] = {0xE03030, 0x30B040, 0x3050E0, 0xE0C020};
    return colours[i % 4];
}

// The map keys are plain file names directly below the folder. Nothing is emptied first, so each
// case needs a folder name of its own; the callers get one by putting a prefix such as "refuse-"
// or "warn-" before the case's name.
std::string MakeSkinDir(const std::string& strName, const std::map<std::string, std::string>& texts,
                        const std::map<std::string, zskin::RGBAIMAGE>& images)
{
    const std::string strDir = TestPath(strName);
    CreateDirectoryA(strDir.c_str(), nullptr);
    for (const auto& t : texts)
        WriteWholeFile(strDir + "\\" + t.first, t.second);
    for (const auto& i : images)
    {
        std::string strError;
        zskin::WritePng(strDir + "\\" + i.first, i.second, strError);
    }
    return strDir;
}

// Builds the 14 comma-separated fields that the tool's messages count from 1. strXY fills fields 4
// and 5 and brings the comma between them, so its default "," leaves x and y both blank.
// Entry("walk", 32, 32, "300,200", 100, 0, 30, 1, 0) gives walk,,,300,200,32,32,100,0,,30,1,0,0,
// where field 6 is the width and field 14 the angle.
std::string Entry(const std::string& strName, int w, int h, const std::string& strXY, int nDelay,
                  int nRepeat, int nInterval, int nStep, int nAngle)
{
    return strName + ",,," + strXY + "," + std::to_string(w) + "," + std::to_string(h) + "," +
           std::to_string(nDelay) + "," + std::to_string(nRepeat) + ",," +
           std::to_string(nInterval) + "," + std::to_string(nStep) + ",0," + std::to_string(nAngle);
}

// args starts with the command, such as "build", and has no program name before it. The two string
// streams stand in for the console, so a test can check what went to the output and what to the
// error stream separately.
TOOLRUN RunTool(const std::vector<std::string>& args)
{
    std::ostringstream out, err;
    // The zskin:: is needed: without it the name would mean the one-argument function being
    // defined here.
    const int n = zskin::RunTool(args, out, err);
    return {n, out.str(), err.str()};
}

std::string PlayerExe()
{
    return ZUVEL_PLAYER_EXE;
}

PlayerProcess::PlayerProcess(const std::string& strExe)
{
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    // The quotes keep a path with blanks together as one argument. The text lives in a string of
    // its own because CreateProcessA takes the command line as a pointer to non-const characters.
    std::string strCmd = "\"" + strExe + "\"";
    // When the start fails, pi stays zeroed and bStarted false, which tells the destructor that
    // there is nothing to end or close. Callers check Started() before they trust what WaitExit
    // and WaitWindow return.
    bStarted = CreateProcessA(strExe.c_str(), &strCmd[0], nullptr, nullptr, FALSE, 0, nullptr,
                              nullptr, &si, &pi) != 0;
}

// Ends a player that still runs, so that its window cannot be taken for the next player's, since
// Play looks a window up by its class alone.
PlayerProcess::~PlayerProcess()
{
    if (!bStarted)
        return;
    if (WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT)
    {
        // TerminateProcess returns before the process is gone, hence the wait after it. The exit
        // code 99 is neither the 0 of a character that ended by itself nor the 259 of one still
        // running.
        TerminateProcess(pi.hProcess, 99);
        WaitForSingleObject(pi.hProcess, 5000);
    }
    // CreateProcessA hands over two handles, and both have to be closed, even though the thread's
    // is not used.
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
}

// The result of the wait can be ignored, because GetExitCodeProcess gives STILL_ACTIVE (259) for a
// process that has not ended. With dwMs = 0 it is a plain question whether the player still runs,
// which is how Play uses it.
DWORD PlayerProcess::WaitExit(DWORD dwMs)
{
    WaitForSingleObject(pi.hProcess, dwMs);
    DWORD dwCode = 0;
    GetExitCodeProcess(pi.hProcess, &dwCode);
    return dwCode;
}

HWND PlayerProcess::WaitWindow(DWORD dwMs)
{
    // Play looks for the same class name again after its pause, so the two places must name the
    // same class.
    return WaitForWindow("MyZuvelClass", dwMs, pi.hProcess);
}

const char* const MAIN = "VerMajor=\"1\"\n"                                   // 1
                         "VerMinor=\"0\"\n"                                   // 2
                         "Menu=\"Menu.conf\"\n"                               // 3
                         "Top=\"1\"\n"                                        // 4
                         "PicMain=\"stand,,,100,100,32,32,100,0,,0,0,0,0\"\n" // 5
                         "PicNum=\"2\"\n"                                     // 6
                         "Pic=\"walk,,,,,32,32,100,10,1,30,2,0,180\"\n"       // 7
                         "Pic=\"rest,,,,,32,32,200,5,0,0,0,0,0\"\n";          // 8

const char* const MENU = "Ver=\"1\"\n"
                         "MenuUI=\"16777215,0,255,65280\"\n"
                         "1=\"Stop\"\n"
                         "2=\"Walk\"\n"
                         "4=\"Quit\"\n"
                         "32=\"Pictures\"\n"
                         "PicNum=\"3\"\n"
                         "Standing=\"stand\"\n"
                         "Walking=\"walk\"\n"
                         "Resting=\"rest\"\n";

// Changes the first match only and works on a copy, so MAIN and MENU stay whole. A text that is
// not found fails the test: otherwise a case whose search text no longer fits MAIN would quietly
// test the good skin.
std::string Replace(std::string s, const std::string& from, const std::string& to)
{
    const std::size_t at = s.find(from);
    EXPECT_NE(std::string::npos, at) << from;
    if (at != std::string::npos)
        s.replace(at, from.size(), to);
    return s;
}

const std::vector<RefusalCase>& RefusalCases()
{
    using zskin::RGBAIMAGE;
    using zskin::PlayerEffect;
    static const std::vector<RefusalCase> cases = {
        {"MissingTop",
         [](SKINFILES& f) { f.texts["main.conf"] = Replace(MAIN, "Top=\"1\"\n", ""); }, "main.conf",
         0, "no \"Top=\" line", PlayerEffect::Refuses},
        {"UnquotedValue",
         [](SKINFILES& f) { f.texts["main.conf"] = Replace(MAIN, "VerMajor=\"1\"", "VerMajor=1"); },
         "main.conf", 1, "must be decimal digits in double quotes", PlayerEffect::Refuses},
        {"NonDigitValue",
         [](SKINFILES& f)
         { f.texts["main.conf"] = Replace(MAIN, "PicNum=\"2\"", "PicNum=\"two\""); },
         "main.conf", 6, "\"PicNum=\" must be decimal digits", PlayerEffect::Refuses},
        {"BlankBeforeComma",
         [](SKINFILES& f)
         { f.texts["main.conf"] = Replace(MAIN, ",,,,,32,32,100,10", ",,,,,32 ,32,100,10"); },
         "main.conf", 7, "field 6 (width): a blank before the comma", PlayerEffect::Refuses},
        {"BlankBeforeCommaInOptionalX",
         [](SKINFILES& f) { f.texts["main.conf"] = Replace(MAIN, ",,,100,100,", ",,,100 ,100,"); },
         "main.conf", 5, "field 4 (x): a blank before the comma", PlayerEffect::Wrong},
        {"MenuAfterTop",
         [](SKINFILES& f)
         {
             f.texts["main.conf"] = Replace(Replace(MAIN, "Menu=\"Menu.conf\"\n", ""),
                                            "Top=\"1\"\n", "Top=\"1\"\nMenu=\"Menu.conf\"\n");
         },
         "main.conf", 4, "must stand before the \"Top=\" line", PlayerEffect::Refuses},
        {"PicNumZeroWithoutMain",
         [](SKINFILES& f)
         {
             f.texts["main.conf"] = "VerMajor=\"1\"\nVerMinor=\"0\"\nTop=\"1\"\nPicNum=\"0\"\n";
             f.texts.erase("menu.conf");
         },
         "main.conf", 0, "\"PicNum=\" is 0 and there is no \"PicMain=\"", PlayerEffect::Refuses},
        {"EntryTooShort",
         [](SKINFILES& f)
         { f.texts["main.conf"] = Replace(MAIN, "100,0,,0,0,0,0\"", "100,0,,0,0,0\""); },
         "main.conf", 5, "the entry ends after field 13", PlayerEffect::Refuses},
        {"PictureNamedLikeADevice",
         [](SKINFILES& f)
         {
             f.texts["main.conf"] = Replace(MAIN, "Pic=\"rest,", "Pic=\"Nul,");
             f.texts["menu.conf"] = Replace(MENU, "=\"rest\"", "=\"Nul\"");
         },
         "main.conf", 8,
         "the name \"Nul\" cannot name an image file: it is a device name: Windows opens the "
         "device in place of any file of that name, whatever its extension; call the picture "
         "Nul-picture instead",
         PlayerEffect::Wrong},
        // A name in a code page, as an old editor saves it.
        {"PictureNameNotUtf8",
         [](SKINFILES& f)
         {
             f.texts["main.conf"] = Replace(MAIN, "Pic=\"rest,", "Pic=\"r\xE9st,");
             f.texts["menu.conf"] = Replace(MENU, "=\"rest\"", "=\"r\xE9st\"");
         },
         "main.conf", 8,
         "the name \"r\xE9st\" cannot name an image file: it is not UTF-8 text, in which the "
         "tool names files",
         PlayerEffect::Wrong},
        {"ZeroWidth",
         [](SKINFILES& f)
         { f.texts["main.conf"] = Replace(MAIN, ",,,,,32,32,200", ",,,,,0,32,200"); },
         "main.conf", 8, "a frame needs at least 1 pixel", PlayerEffect::Refuses},
        {"MoveModeTwo",
         [](SKINFILES& f) { f.texts["main.conf"] = Replace(MAIN, "30,2,0,180", "30,2,2,180"); },
         "main.conf", 7, "takes it as 0", PlayerEffect::Wrong},
        {"AngleOf400",
         [](SKINFILES& f) { f.texts["main.conf"] = Replace(MAIN, "30,2,0,180", "30,2,0,400"); },
         "main.conf", 7, "only for angles below 360", PlayerEffect::Wrong},
        {"ImageMissing", [](SKINFILES& f) { f.images.erase("rest.png"); }, "main.conf", 8,
         "rest.png or rest.gif is missing", PlayerEffect::Refuses},
        {"NotWholeFrames", [](SKINFILES& f) { f.images["walk.png"] = DiscStrip(26, 32, 5); },
         "walk.png", 0, "not a whole number of frames 32 wide", PlayerEffect::Wrong},
        {"HeightDiffers", [](SKINFILES& f) { f.images["rest.png"] = DiscStrip(32, 30, 1); },
         "rest.png", 0, "is 30 pixels high", PlayerEffect::Wrong},
        {"NarrowerThanAFrame", [](SKINFILES& f) { f.images["rest.png"] = DiscStrip(20, 32, 1); },
         "rest.png", 0, "narrower than one frame", PlayerEffect::Refuses},
        {"MenuConfMissing", [](SKINFILES& f) { f.texts.erase("menu.conf"); }, "main.conf", 0,
         "menu.conf is missing", PlayerEffect::Refuses},
        {"MenuThePlayerDrops",
         [](SKINFILES& f) { f.texts["menu.conf"] = Replace(MENU, "255,65280", "255"); },
         "menu.conf", 2, "the character would have no menu", PlayerEffect::Wrong},
        {"MoreItemsThanTheMenuHolds",
         [](SKINFILES& f)
         {
             std::string items;
             for (int i = 0; i < 33; ++i)
                 items += "1=\"Stop\"\n";
             f.texts["menu.conf"] = Replace(MENU, "1=\"Stop\"\n", items);
         },
         "menu.conf", 35, "more than the menu holds", PlayerEffect::Wrong},
        {"MenuNamesNoPicture",
         [](SKINFILES& f)
         { f.texts["menu.conf"] = Replace(MENU, "Resting=\"rest\"", "Sleeping=\"sleep\""); },
         "menu.conf", 10, "names \"sleep\", which is no picture of main.conf (it has stand, walk, rest)",
         PlayerEffect::Wrong},
        {"MissingClosingQuote",
         [](SKINFILES& f)
         { f.texts["main.conf"] = Replace(MAIN, "0,180\"\n", "0,180\n"); },
         "main.conf", 7, "no closing double quote on its line: the player reads on to the next "
         "double quote, on line 8", PlayerEffect::Refuses},
        {"PictureTooLarge",
         [](SKINFILES& f)
         {
             // One frame of 4800 x 4800 in true colour: 69 MB once decoded.
             f.texts["main.conf"] = Replace(MAIN, "rest,,,,,32,32,", "rest,,,,,4800,4800,");
             RGBAIMAGE strip(4800, 4800);
             for (int y = 0; y < strip.nHeight; ++y)
                 for (int x = 0; x < strip.nWidth; ++x)
                     strip.Set(x, y, std::uint32_t(x * 3 + y * 4096) & 0xFFFFFF, 255);
             f.images["rest.png"] = strip;
         },
         "rest.png", 0, "is too large: list picture 1 \"rest\" needs", PlayerEffect::Refuses},
        {"VersionKeyMisspelt",
         [](SKINFILES& f) { f.texts["menu.conf"] = Replace(MENU, "Ver=", "Version="); },
         "menu.conf", 1, "\"Version=\" is no key: the key is \"Ver=\"", PlayerEffect::Wrong},
        {"NoteBeforeVer",
         [](SKINFILES& f) { f.texts["menu.conf"] = "; Ver=1 is the format\n" + std::string(MENU); },
         "menu.conf", 1, "the player takes the \"Ver=\" in \"; Ver=1 is the format\"",
         PlayerEffect::Wrong},
        {"FloorTwo",
         [](SKINFILES& f) { f.texts["main.conf"] = std::string(MAIN) + "Floor=\"2\"\n"; },
         "main.conf", 9, "\"Floor=\" is \"2\": only \"1\"", PlayerEffect::Wrong},
        {"FallPictureNotInTheList",
         [](SKINFILES& f)
         { f.texts["main.conf"] = std::string(MAIN) + "Floor=\"1\"\nPicFall=\"tumble\"\n"; },
         "main.conf", 10, "\"PicFall=\" names \"tumble\", which is no list picture (the list has "
         "walk, rest)", PlayerEffect::Wrong},
        {"FallPictureIsTheMainPicture",
         [](SKINFILES& f)
         { f.texts["main.conf"] = std::string(MAIN) + "Floor=\"1\"\nPicFall=\"Stand\"\n"; },
         "main.conf", 10, "\"Stand\", the main picture, not a list picture", PlayerEffect::Wrong},
        {"FallPictureNameEmpty",
         [](SKINFILES& f)
         { f.texts["main.conf"] = std::string(MAIN) + "Floor=\"1\"\nPicFall=\"\"\n"; },
         "main.conf", 10, "\"PicFall=\" names no picture: the name is empty", PlayerEffect::Wrong},
        {"ChasePictureNameEmpty",
         [](SKINFILES& f) { f.texts["main.conf"] = std::string(MAIN) + "Chase=\",40\"\n"; },
         "main.conf", 9, "\"Chase=\" names no picture: the name before the comma is empty",
         PlayerEffect::Wrong},
        {"ChaseEmpty",
         [](SKINFILES& f) { f.texts["main.conf"] = std::string(MAIN) + "Chase=\"\"\n"; },
         "main.conf", 9, "\"Chase=\" is empty: it takes a list picture's name",
         PlayerEffect::Wrong},
        {"GravityEmpty",
         [](SKINFILES& f) { f.texts["main.conf"] = std::string(MAIN) + "Gravity=\"\"\n"; },
         "main.conf", 9, "\"Gravity=\" is empty", PlayerEffect::Wrong},
        {"GravityOneNumber",
         [](SKINFILES& f) { f.texts["main.conf"] = std::string(MAIN) + "Gravity=\"2000\"\n"; },
         "main.conf", 9, "\"Gravity=\" is \"2000\": it takes two decimal numbers above 0",
         PlayerEffect::Wrong},
        {"GravityTopSpeedZero",
         [](SKINFILES& f) { f.texts["main.conf"] = std::string(MAIN) + "Gravity=\"9.5,0\"\n"; },
         "main.conf", 9, "\"Gravity=\" is \"9.5,0\"", PlayerEffect::Wrong},
        {"GravityUnquoted",
         [](SKINFILES& f) { f.texts["main.conf"] = std::string(MAIN) + "Gravity=2000,1500\n"; },
         "main.conf", 9, "the value of \"Gravity=\" must stand in double quotes", PlayerEffect::Wrong},
        {"ChaseRadiusZero",
         [](SKINFILES& f) { f.texts["main.conf"] = std::string(MAIN) + "Chase=\"walk,0\"\n"; },
         "main.conf", 9, "a whole number above 0, as in \"walk,150\"", PlayerEffect::Wrong},
        {"ChaseWithoutRadius",
         [](SKINFILES& f) { f.texts["main.conf"] = std::string(MAIN) + "Chase=\"walk\"\n"; },
         "main.conf", 9, "\"Chase=\" is \"walk\": after the picture's name", PlayerEffect::Wrong},
        {"ChasePictureNotInTheList",
         [](SKINFILES& f) { f.texts["main.conf"] = std::string(MAIN) + "Chase=\"run,150\"\n"; },
         "main.conf", 9, "\"Chase=\" names \"run\", which is no list picture", PlayerEffect::Wrong},
        {"MirrorNeitherWay",
         [](SKINFILES& f) { f.texts["main.conf"] = std::string(MAIN) + "Mirror=\"up\"\n"; },
         "main.conf", 9, "\"Mirror=\" is \"up\": it takes \"right\" or \"left\"",
         PlayerEffect::Wrong},
        {"MirrorUnquoted",
         [](SKINFILES& f) { f.texts["main.conf"] = std::string(MAIN) + "Mirror=right\n"; },
         "main.conf", 9, "the value of \"Mirror=\" must stand in double quotes", PlayerEffect::Wrong},
        {"NextChoiceNamesNoPicture",
         [](SKINFILES& f) { f.texts["main.conf"] = std::string(MAIN) + "Next=\"walk: walk 2, sit 1\"\n"; },
         "main.conf", 9, "the choice \"sit 1\" names \"sit\", which is no list picture (the list has "
         "walk, rest)", PlayerEffect::Wrong},
        {"NextChooserNamesNoPicture",
         [](SKINFILES& f) { f.texts["main.conf"] = std::string(MAIN) + "Next=\"stand: walk 1\"\n"; },
         "main.conf", 9, "before its colon it names \"stand\", the main picture, not a list picture",
         PlayerEffect::Wrong},
        {"NextWeightZero",
         [](SKINFILES& f) { f.texts["main.conf"] = std::string(MAIN) + "Next=\"walk: ~walk 0\"\n"; },
         "main.conf", 9, "the choice \"~walk 0\" has the weight \"0\": a weight is a whole number "
         "from 1 to 1000, as in \"~walk 1\"", PlayerEffect::Wrong},
        {"NextWeightTooLarge",
         [](SKINFILES& f) { f.texts["main.conf"] = std::string(MAIN) + "Next=\"walk: rest 1001\"\n"; },
         "main.conf", 9, "the weight \"1001\"", PlayerEffect::Wrong},
        {"NextWeightMissing",
         [](SKINFILES& f) { f.texts["main.conf"] = std::string(MAIN) + "Next=\"walk: walk 2, rest\"\n"; },
         "main.conf", 9, "the choice \"rest\" has no weight: write the picture, a blank and a whole "
         "number from 1 to 1000, as in \"rest 1\"", PlayerEffect::Wrong},
        {"NextEmptyChoice",
         [](SKINFILES& f) { f.texts["main.conf"] = std::string(MAIN) + "Next=\"walk: rest 1,\"\n"; },
         "main.conf", 9, "a choice is empty", PlayerEffect::Wrong},
        {"NextWithoutColon",
         [](SKINFILES& f) { f.texts["main.conf"] = std::string(MAIN) + "Next=\"walk rest 1\"\n"; },
         "main.conf", 9, "no colon after the picture that chooses", PlayerEffect::Wrong},
        {"StartNamesNoPicture",
         [](SKINFILES& f) { f.texts["main.conf"] = std::string(MAIN) + "Start=\"run\"\n"; },
         "main.conf", 9, "\"Start=\" names \"run\", which is no list picture", PlayerEffect::Wrong},
        {"StartEmpty",
         [](SKINFILES& f) { f.texts["main.conf"] = std::string(MAIN) + "Start=\"\"\n"; },
         "main.conf", 9, "\"Start=\" is empty: it takes the name of the list picture",
         PlayerEffect::Wrong},
        {"ClimbNamesNoPicture",
         [](SKINFILES& f)
         { f.texts["main.conf"] = std::string(MAIN) + "Floor=\"1\"\nPicClimb=\"up\"\n"; },
         "main.conf", 10, "\"PicClimb=\" names \"up\", which is no list picture",
         PlayerEffect::Wrong},
        {"KeyInsideAWord",
         [](SKINFILES& f) { f.texts["menu.conf"] = "Hover=\"x\"\n" + std::string(MENU); },
         "menu.conf", 1, "the player takes the \"ver=\" in \"Hover=", PlayerEffect::Wrong},
    };
    return cases;
}
