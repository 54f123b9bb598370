// Packs the skins of the on-screen checks into copies of a player:
//
//   e2e-skin PLAYER.exe shaped OUT.exe   a T-shaped 40x30 main picture at
//                                        (100, 120): frames red, green, blue,
//                                        400 ms each
//   e2e-skin PLAYER.exe walker OUT.exe   a 20x20 list picture at (200, 300)
//                                        walking left 6 pixels every 10 ms
//   e2e-skin PLAYER.exe menu OUT.exe     a 40x30 character at (300, 200) with
//                                        its skinned menu: main picture red,
//                                        green, blue (400 ms each), drag
//                                        picture yellow, list pictures "walk"
//                                        (cyan, walking right 25 pixels a
//                                        second) and "sit"
//                                        (magenta)
//   e2e-skin PLAYER.exe nomenu4 OUT.exe  the same with a menu without the
//                                        end item
//   e2e-skin PLAYER.exe widemenu OUT.exe a red 40x30 character at (300, 200)
//                                        whose menu's widest caption, twelve
//                                        W, has fewer bytes than a caption of
//                                        narrow letters; its last item opens
//                                        a submenu
//   e2e-skin PLAYER.exe upright-NAME OUT.exe
//                                        a T-shaped 36x30 main picture at
//                                        (100, 120), yellow across its top 10
//                                        rows and blue below; NAME tells how
//                                        its strip is stored: topdown,
//                                        topdown-tall and bottomup-tall (24
//                                        bits; tall strips have 15 magenta
//                                        rows below the frame), topdown4-tall
//                                        (4 bits, drawn straight from the
//                                        strip)
//   e2e-skin PLAYER.exe far OUT.exe      the shaped character's frames as a
//                                        40x30 rectangle at (1500, 900),
//                                        beyond the test displays
//   e2e-skin PLAYER.exe second OUT.exe   the same at (1300, 200)
//   e2e-skin PLAYER.exe stay OUT.exe     the same at (100, 120), with
//                                        Fullscreen="stay"
//   e2e-skin PLAYER.exe crosser OUT.exe  a 20x20 list picture at (900, 300)
//                                        jumping right 8 pixels every 10 ms
//   e2e-skin PLAYER.exe low OUT.exe      the same at (900, 650)
//   e2e-skin PLAYER.exe floor OUT.exe    Floor="1": a 40x30 cyan walker at
//                                        (320, 100), 2 pixels right every
//                                        10 ms; "fall" yellow
//   e2e-skin PLAYER.exe slowfloor OUT.exe
//                                        the same walker at (320, 100), 1
//                                        pixel right every 10 ms
//   e2e-skin PLAYER.exe floorstand OUT.exe
//                                        Floor="1": a red 40x30 main picture
//                                        at (420, 200), "fall" yellow
//   e2e-skin PLAYER.exe chaser OUT.exe   Chase="run,120": a 40x30 cyan walker
//                                        at (600, 500), 1 pixel left every
//                                        10 ms; "run" magenta, 3 pixels
//   e2e-skin PLAYER.exe mirrorwalker OUT.exe
//                                        Mirror="right", Start="walk": a
//                                        60x30 walker from (300, 400), its
//                                        right (front) half red and its left
//                                        half blue below its top 10 rows
//                                        (which the outline leaves out), 2
//                                        pixels right every
//                                        50 ms for 3 s, then (Next "~walk")
//                                        walking left
//   e2e-skin PLAYER.exe chooser OUT.exe  Start="a": 40x30 list pictures "a"
//                                        green, "b" blue and "c" yellow at
//                                        (400, 200), each choosing among the
//                                        three alike every 300 ms
//   e2e-skin PLAYER.exe starter OUT.exe  Start="walk": a red main picture at
//                                        (300, 500) that never shows; "walk"
//                                        cyan, 1 pixel right every 10 ms
//   e2e-skin PLAYER.exe scripts OUT.exe  a red 40x30 character at (300, 200)
//                                        whose menu, a UTF-8 text with its
//                                        mark, has captions in German,
//                                        Japanese and Cyrillic, black on white
//   e2e-skin PLAYER.exe climber OUT.exe  Floor="1", Mirror="right": a 40x30
//                                        cyan walker from (300, 100), 2
//                                        pixels right every 10 ms, that
//                                        climbs every wall it meets
//                                        ("climb", magenta, 30x40, 2 pixels
//                                        up every 10 ms, never letting go)
//                                        and lets go of a work area's top
//                                        2 s after it hangs from it
//                                        ("hang", green, 40x30, 3 pixels
//                                        every 10 ms); "fall" yellow
#include "DibSource.h"
#include "OutlineBuilder.h"
#include "PackageWriter.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace
{

const uint32_t COLOURS[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF};

// Frame i has colour nFirstColour + i.
skinkit::SKINENTRY Strip(int nWidth, int nHeight, int nFrames, bool bTee, int nFirstColour = 0)
{
    skinkit::DIBSOURCE dib = skinkit::CreateDibSource(nWidth * nFrames, nHeight, 24);
    std::vector<bool> visible;
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth * nFrames; ++x)
        {
            skinkit::SetPixel(dib, x, y, COLOURS[(nFirstColour + x / nWidth) % 6]);
            const int fx = x % nWidth;
            visible.push_back(!bTee || y < nHeight / 3 || (fx >= 15 && fx < 25));
        }
    const skinkit::FRAMEMASK mask = skinkit::MaskFromBools(nWidth * nFrames, nHeight, visible);
    skinkit::SKINENTRY entry;
    entry.picture = skinkit::BuildPictureBlob(dib);
    entry.shape =
        skinkit::BuildShapeBlob(skinkit::BuildOutlines(skinkit::SplitFrames(mask, nWidth)));
    return entry;
}

// One frame whose top third is yellow and the rest blue, with nExtraRows of
// magenta below it that no frame shows; the outline is the T of the strip's
// rows, as an author's image would give it.
skinkit::SKINENTRY UprightStrip(bool bTopDown, int nExtraRows, uint16_t wBits)
{
    const int nWidth = 36, nHeight = 30 + nExtraRows;
    skinkit::DIBSOURCE dib = skinkit::CreateDibSource(nWidth, nHeight, wBits);
    dib.bTopDown = bTopDown;
    const uint32_t YELLOW = 0xFFFF00, BLUE = 0x0000FF, MAGENTA = 0xFF00FF;
    if (wBits <= 8)
        dib.palette = {YELLOW, BLUE, MAGENTA};
    std::vector<bool> visible;
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x)
        {
            const int nBand = y < 10 ? 0 : y < 30 ? 1 : 2;
            const uint32_t aColours[] = {YELLOW, BLUE, MAGENTA};
            skinkit::SetPixel(dib, x, y, wBits <= 8 ? uint32_t(nBand) : aColours[nBand]);
            visible.push_back(y < 10 || (x >= 15 && x < 25));
        }
    const skinkit::FRAMEMASK mask = skinkit::MaskFromBools(nWidth, nHeight, visible);
    skinkit::SKINENTRY entry;
    entry.picture = skinkit::BuildPictureBlob(dib);
    entry.shape =
        skinkit::BuildShapeBlob(skinkit::BuildOutlines(skinkit::SplitFrames(mask, nWidth)));
    return entry;
}

// One frame facing right: its front (right) half red, its back half blue,
// the back's top 10 rows left out of the outline.
skinkit::SKINENTRY FacingStrip(int nWidth, int nHeight)
{
    skinkit::DIBSOURCE dib = skinkit::CreateDibSource(nWidth, nHeight, 24);
    std::vector<bool> visible;
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x)
        {
            skinkit::SetPixel(dib, x, y, x < nWidth / 2 ? 0x0000FF : 0xFF0000);
            visible.push_back(x >= nWidth / 2 || y >= 10);
        }
    const skinkit::FRAMEMASK mask = skinkit::MaskFromBools(nWidth, nHeight, visible);
    skinkit::SKINENTRY entry;
    entry.picture = skinkit::BuildPictureBlob(dib);
    entry.shape =
        skinkit::BuildShapeBlob(skinkit::BuildOutlines(skinkit::SplitFrames(mask, nWidth)));
    return entry;
}

// Menu colours: light yellow items, dark blue text, orange selection with a
// black frame (COLORREF values, 0x00BBGGRR).
const char MENU_HEAD[] = "Ver=\"1\"\nMenuUI=\"12648447,8388608,33023,0\"\n";
// Byte 0x1B in a caption shows as a double quote.
const char MENU_ITEMS[] = "1=\"Freeze \x1Bor\x1B go\"\n2=\"Walk\"\n3=\"Hide\"\n";
const char MENU_PICTURES[] = "32=\"Pictures\"\nPicNum=\"3\"\nStand=\"stand\"\n"
                             "Carried=\"carry\"\nSit down=\"SIT\"\n";

void MenuCharacter(skinkit::SKINPACKAGE& pkg, bool bEndItem)
{
    pkg.strMainConf = "VerMajor=\"1\"\nVerMinor=\"0\"\nMenu=\"Menu.conf\"\nTop=\"1\"\n"
                      "PicMain=\"stand,,,300,200,40,30,400,0,,0,0,0,0\"\n"
                      "PicCap=\"carry,,,,,40,30,0,0,,0,0,0,0\"\n"
                      "PicNum=\"2\"\n"
                      "Pic=\"walk,,,,,40,30,0,0,,40,1,0,0\"\n"
                      "Pic=\"sit,,,,,40,30,0,0,,0,0,0,0\"\n";
    pkg.strMenuConf = std::string(MENU_HEAD) + MENU_ITEMS +
                      (bEndItem ? "4=\"End program\"\n" : "") + MENU_PICTURES;
    pkg.entries.push_back(Strip(40, 30, 3, false, 0));
    pkg.entries.push_back(Strip(40, 30, 1, false, 3));
    pkg.entries.push_back(Strip(40, 30, 1, false, 4));
    pkg.entries.push_back(Strip(40, 30, 1, false, 5));
}

// Dark red text on light yellow, orange selection with a black frame: none
// of them a colour the system paints its own menus in.
const char WIDE_MENU[] = "Ver=\"1\"\nMenuUI=\"12648447,128,33023,0\"\n"
                         "1=\"WWWWWWWWWWWW\"\n2=\"iiiiiiiiiiiiiiii\"\n4=\"End program\"\n"
                         "32=\"Pictures\"\nPicNum=\"1\"\nStand=\"stand\"\n";

void WideMenuCharacter(skinkit::SKINPACKAGE& pkg)
{
    pkg.strMainConf = "VerMajor=\"1\"\nVerMinor=\"0\"\nMenu=\"Menu.conf\"\nTop=\"1\"\n"
                      "PicMain=\"stand,,,300,200,40,30,0,0,,0,0,0,0\"\nPicNum=\"0\"\n";
    pkg.strMenuConf = WIDE_MENU;
    pkg.entries.push_back(Strip(40, 30, 1, false, 0));
}

// A UTF-8 menu with its mark: black text on white, an orange selection, so
// a caption can be compared with the same text drawn black on white.
const char SCRIPTS_MENU[] = "\xEF\xBB\xBFVer=\"1\"\nMenuUI=\"16777215,0,33023,33023\"\n"
                            "1=\"Gr\xC3\xBC\xC3\x9F" "e\"\n"
                            "2=\"\xE3\x82\xAD\xE3\x83\xA3\xE3\x83\xA9\xE3\x82\xAF"
                            "\xE3\x82\xBF\xE3\x83\xBC\"\n"
                            "3=\"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\"\n"
                            "4=\"End program\"\n";

void ScriptsMenuCharacter(skinkit::SKINPACKAGE& pkg)
{
    pkg.strMainConf = "VerMajor=\"1\"\nVerMinor=\"0\"\nMenu=\"Menu.conf\"\nTop=\"1\"\n"
                      "PicMain=\"stand,,,300,200,40,30,0,0,,0,0,0,0\"\nPicNum=\"0\"\n";
    pkg.strMenuConf = SCRIPTS_MENU;
    pkg.entries.push_back(Strip(40, 30, 1, false, 0));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: e2e-skin PLAYER.exe shaped|walker|menu|nomenu4|widemenu|"
                             "upright-HOW|far|second|stay|crosser|low|floor|slowfloor|floorstand|"
                             "chaser|mirrorwalker|chooser|starter|scripts|climber OUT.exe\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const skinkit::Bytes player((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
    skinkit::SKINPACKAGE pkg;
    const std::string strHead = "VerMajor=\"1\"\nVerMinor=\"0\"\nTop=\"1\"\n";
    if (std::strcmp(argv[2], "shaped") == 0)
    {
        pkg.strMainConf =
            strHead + "PicMain=\"stand,,,100,120,40,30,400,0,,0,0,0,0\"\nPicNum=\"0\"\n";
        pkg.entries.push_back(Strip(40, 30, 3, true));
    }
    else if (std::strcmp(argv[2], "walker") == 0)
    {
        pkg.strMainConf = strHead + "PicNum=\"1\"\nPic=\"walk,,,200,300,20,20,0,0,,10,6,1,180\"\n";
        pkg.entries.push_back(Strip(20, 20, 1, false));
    }
    else if (std::strcmp(argv[2], "far") == 0 || std::strcmp(argv[2], "second") == 0)
    {
        const char* pPlace = std::strcmp(argv[2], "far") == 0 ? "1500,900" : "1300,200";
        pkg.strMainConf = strHead + "PicMain=\"stand,,," + pPlace +
                          ",40,30,400,0,,0,0,0,0\"\nPicNum=\"0\"\n";
        pkg.entries.push_back(Strip(40, 30, 3, false));
    }
    else if (std::strcmp(argv[2], "stay") == 0)
    {
        pkg.strMainConf = strHead + "PicMain=\"stand,,,100,120,40,30,400,0,,0,0,0,0\"\n"
                                    "PicNum=\"0\"\nFullscreen=\"stay\"\n";
        pkg.entries.push_back(Strip(40, 30, 3, false));
    }
    else if (std::strcmp(argv[2], "crosser") == 0 || std::strcmp(argv[2], "low") == 0)
    {
        const char* pPlace = std::strcmp(argv[2], "crosser") == 0 ? "900,300" : "900,650";
        pkg.strMainConf = strHead + "PicNum=\"1\"\nPic=\"walk,,," + pPlace +
                          ",20,20,0,0,,10,8,1,0\"\n";
        pkg.entries.push_back(Strip(20, 20, 1, false, 4));
    }
    else if (std::strcmp(argv[2], "floor") == 0 || std::strcmp(argv[2], "slowfloor") == 0)
    {
        const std::string strStep = argv[2][0] == 's' ? "1" : "2";
        pkg.strMainConf = strHead + "PicNum=\"2\"\nPic=\"walk,,,320,100,40,30,0,0,0,10," + strStep +
                          ",0,0\"\nPic=\"fall,,,,,40,30,0,0,1,0,0,0,0\"\n"
                          "Floor=\"1\"\nPicFall=\"fall\"\n";
        pkg.entries.push_back(Strip(40, 30, 1, false, 4));
        pkg.entries.push_back(Strip(40, 30, 1, false, 3));
    }
    else if (std::strcmp(argv[2], "floorstand") == 0)
    {
        pkg.strMainConf = strHead + "PicMain=\"stand,,,420,200,40,30,0,0,,0,0,0,0\"\n"
                                    "PicNum=\"1\"\nPic=\"fall,,,,,40,30,0,0,0,0,0,0,0\"\n"
                                    "Floor=\"1\"\nPicFall=\"fall\"\n";
        pkg.entries.push_back(Strip(40, 30, 1, false, 0));
        pkg.entries.push_back(Strip(40, 30, 1, false, 3));
    }
    else if (std::strcmp(argv[2], "chaser") == 0)
    {
        pkg.strMainConf = strHead + "PicNum=\"2\"\nPic=\"walk,,,600,500,40,30,0,0,0,10,1,0,180\"\n"
                                    "Pic=\"run,,,,,40,30,0,0,1,10,3,0,0\"\n"
                                    "Chase=\"run,120\"\n";
        pkg.entries.push_back(Strip(40, 30, 1, false, 4));
        pkg.entries.push_back(Strip(40, 30, 1, false, 5));
    }
    else if (std::strcmp(argv[2], "mirrorwalker") == 0)
    {
        pkg.strMainConf = strHead + "PicMain=\"stand,,,300,400,60,30,0,0,,0,0,0,0\"\n"
                                    "PicNum=\"1\"\nPic=\"walk,,,,,60,30,100,30,,50,2,0,0\"\n"
                                    "Mirror=\"right\"\nNext=\"walk: ~walk 1\"\nStart=\"walk\"\n";
        pkg.entries.push_back(FacingStrip(60, 30));
        pkg.entries.push_back(FacingStrip(60, 30));
    }
    else if (std::strcmp(argv[2], "chooser") == 0)
    {
        pkg.strMainConf = strHead + "PicMain=\"stand,,,400,200,40,30,0,0,,0,0,0,0\"\n"
                                    "PicNum=\"3\"\nPic=\"a,,,,,40,30,100,2,,0,0,0,0\"\n"
                                    "Pic=\"b,,,,,40,30,100,2,,0,0,0,0\"\n"
                                    "Pic=\"c,,,,,40,30,100,2,,0,0,0,0\"\n"
                                    "Next=\"a: a 1, b 1, c 1\"\nNext=\"b: a 1, b 1, c 1\"\n"
                                    "Next=\"c: a 1, b 1, c 1\"\nStart=\"a\"\n";
        for (int i = 0; i < 4; ++i)
            pkg.entries.push_back(Strip(40, 30, 1, false, i));
    }
    else if (std::strcmp(argv[2], "starter") == 0)
    {
        pkg.strMainConf = strHead + "PicMain=\"stand,,,300,500,40,30,0,0,,0,0,0,0\"\n"
                                    "PicNum=\"1\"\nPic=\"walk,,,,,40,30,0,0,,10,1,0,0\"\n"
                                    "Start=\"walk\"\n";
        pkg.entries.push_back(Strip(40, 30, 1, false, 0));
        pkg.entries.push_back(Strip(40, 30, 1, false, 4));
    }
    else if (std::strcmp(argv[2], "climber") == 0)
    {
        pkg.strMainConf = strHead + "PicNum=\"4\"\nPic=\"walk,,,300,100,40,30,100,0,,10,2,0,0\"\n"
                                    "Pic=\"fall,,,,,40,30,100,0,1,0,0,0,0\"\n"
                                    "Pic=\"climb,,,,,30,40,100,10,,10,2,0,90\"\n"
                                    "Pic=\"hang,,,,,40,30,250,8,,10,3,0,0\"\n"
                                    "Floor=\"1\"\nPicFall=\"fall\"\nMirror=\"right\"\n"
                                    "PicClimb=\"climb\"\nPicHang=\"hang\"\n"
                                    "Next=\"walk: climb 1\"\nNext=\"climb: climb 1\"\n"
                                    "Next=\"hang: fall 1\"\n";
        pkg.entries.push_back(Strip(40, 30, 1, false, 4));
        pkg.entries.push_back(Strip(40, 30, 1, false, 3));
        pkg.entries.push_back(Strip(30, 40, 1, false, 5));
        pkg.entries.push_back(Strip(40, 30, 1, false, 1));
    }
    else if (std::strcmp(argv[2], "menu") == 0 || std::strcmp(argv[2], "nomenu4") == 0)
        MenuCharacter(pkg, std::strcmp(argv[2], "menu") == 0);
    else if (std::strcmp(argv[2], "widemenu") == 0)
        WideMenuCharacter(pkg);
    else if (std::strcmp(argv[2], "scripts") == 0)
        ScriptsMenuCharacter(pkg);
    else if (std::strncmp(argv[2], "upright-", 8) == 0)
    {
        const std::string strHow = argv[2] + 8;
        if (strHow != "topdown" && strHow != "topdown-tall" && strHow != "bottomup-tall" &&
            strHow != "topdown4-tall")
        {
            std::fprintf(stderr, "e2e-skin: no upright skin called %s\n", argv[2]);
            return 2;
        }
        const bool bTall = strHow.find("-tall") != std::string::npos;
        pkg.strMainConf =
            strHead + "PicMain=\"stand,,,100,120,36,30,0,0,,0,0,0,0\"\nPicNum=\"0\"\n";
        pkg.entries.push_back(UprightStrip(strHow.compare(0, 7, "topdown") == 0, bTall ? 15 : 0,
                                           strHow == "topdown4-tall" ? 4 : 24));
    }
    else
    {
        std::fprintf(stderr, "e2e-skin: no skin called %s\n", argv[2]);
        return 2;
    }
    const skinkit::Bytes out = skinkit::AppendPackage(player, pkg);
    std::ofstream file(argv[3], std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return file ? 0 : 1;
}
