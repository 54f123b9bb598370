#include "FuzzSeeds.h"

#include "DibSource.h"
#include "Mutator.h"
#include "OutlineBuilder.h"
#include "PackageWriter.h"
#include "SkinBuild.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fuzz
{

namespace
{

struct STRIP
{
    int nFrameWidth;
    int nHeight;
    int nFrames;
    int nBits;
    bool bShapes;
};

// A strip whose frames each hold a ring of their own colour, so that the
// outlines have holes and several rectangles per row.
skinkit::SKINENTRY Entry(const STRIP& s)
{
    const int nWidth = s.nFrameWidth * s.nFrames;
    skinkit::DIBSOURCE dib =
        skinkit::CreateDibSource(nWidth, s.nHeight, static_cast<uint16_t>(s.nBits));
    if (s.nBits <= 8)
        for (int i = 0; i < (1 << s.nBits) && i < 256; ++i)
            dib.palette.push_back(0x102030u * static_cast<uint32_t>(i + 1));
    std::vector<bool> visible(static_cast<size_t>(nWidth * s.nHeight));
    for (int y = 0; y < s.nHeight; ++y)
        for (int x = 0; x < nWidth; ++x)
        {
            const int f = x / s.nFrameWidth;
            const int dx = 2 * (x % s.nFrameWidth) - s.nFrameWidth + 1;
            const int dy = 2 * y - s.nHeight + 1;
            const int r2 = dx * dx + dy * dy;
            const int outer = s.nFrameWidth * s.nFrameWidth;
            const bool bIn = r2 <= outer && r2 >= outer / 4 - f * 4;
            visible[static_cast<size_t>(y * nWidth + x)] = bIn;
            const uint32_t value = s.nBits <= 8 ? static_cast<uint32_t>((f + 1) % (1 << s.nBits))
                                                : 0x00FF0000u >> (8 * (f % 3));
            skinkit::SetPixel(dib, x, y, bIn ? value : 0);
        }
    skinkit::SKINENTRY e;
    e.picture = skinkit::BuildPictureBlob(dib);
    if (s.bShapes)
        e.shape = skinkit::BuildShapeBlob(skinkit::BuildOutlines(skinkit::SplitFrames(
            skinkit::MaskFromBools(nWidth, s.nHeight, visible), s.nFrameWidth)));
    return e;
}

// name,mask,colour,x,y,w,h,delay,repeat,next,interval,steplen,mode,angle
std::string Pic(const std::string& strName, const STRIP& s, const std::string& strRest,
                const std::string& strMask = "")
{
    return strName + "," + strMask + ",," + "," + "," + std::to_string(s.nFrameWidth) + "," +
           std::to_string(s.nHeight) + "," + strRest;
}

std::string Main(const std::string& strMenu, const std::string& strPictures)
{
    std::string s = "VerMajor=\"1\"\nVerMinor=\"0\"\n";
    if (!strMenu.empty())
        s += "Menu=\"" + strMenu + "\"\n";
    return s + "Top=\"1\"\n" + strPictures;
}

SEEDPACKAGE Make(const std::string& strName, const skinkit::SKINPACKAGE& pkg)
{
    return SEEDPACKAGE{strName, skinkit::BuildPackage(pkg)};
}

} // namespace

const char* const SEED_MENU_FILE = "seed-menu.conf";
const char* const SEED_MENU_FILE_TEXT =
    "Ver=\"1\"\nMenuUI=\"0,16777215,255,65280\"\n1=\"Freeze\"\n2=\"Walk\"\n32=\"Show\"\n"
    "4=\"End\"\nPicNum=\"3\"\nDrag=\"drag\"\nSix=\"six\"\nEight=\"EIGHT\"\n";

namespace
{

// Main, drag and two walking list pictures; a picture submenu.
SEEDPACKAGE MainDragListSeed()
{
    const STRIP main = {16, 12, 3, 24, true}, drag = {16, 12, 2, 8, true};
    const STRIP walk = {16, 12, 2, 4, true}, hop = {16, 12, 2, 1, true};
    skinkit::SKINPACKAGE pkg;
    pkg.strMainConf =
        Main("Menu.conf", "PicMain=\"" + Pic("stand", main, "100,0,,0,0,0,0") + "\"\nPicCap=\"" +
                              Pic("held", drag, "50,0,,0,0,0,0") + "\"\nPicNum=\"2\"\nPic=\"" +
                              Pic("walk", walk, "30,3,1,10,2,0,0") + "\"\nPic=\"" +
                              Pic("hop", hop, "20,2,0,10,40,1,135") + "\"\n");
    pkg.strMenuConf = "Ver=\"1\"\nMenuUI=\"16777215,0,65280,255\"\n1=\"Freeze\"\n2=\"Walk\"\n"
                      "3=\"Hide \x1Bnow\x1B\"\n4=\"End\"\n32=\"Show\"\nPicNum=\"4\"\n"
                      "Standing=\"stand\"\nHeld=\"HELD\"\nWalking=\"walk\"\nHopping=\"hop\"\n";
    pkg.entries = {Entry(main), Entry(drag), Entry(walk), Entry(hop)};
    return Make("main-drag-list", pkg);
}

// No main picture: it walks from the start. 16 and 32 bits, and a 1-bit
// strip whose frames do not start on a byte and stay in the strip. The
// picture items stand in the root menu.
SEEDPACKAGE ListFlatMenuSeed()
{
    const STRIP a = {10, 8, 3, 16, true}, b = {10, 8, 2, 32, true}, c = {5, 8, 3, 1, true};
    skinkit::SKINPACKAGE pkg;
    pkg.strMainConf =
        Main("Menu.conf", "PicNum=\"3\"\nPic=\"" + Pic("up", a, "40,4,2,10,3,0,90") + "\"\nPic=\"" +
                              Pic("dive", b, "40,4,,20,5,1,225") + "\"\nPic=\"" +
                              Pic("dot", c, "10,9,0,10,1,0,359") + "\"");
    pkg.strMenuConf = "Ver=\"1\"\nMenuUI=\"1,2,3,4\"\n1=\"a\"\n2=\"b\"\n32=\"\"\n3=\"c\"\n"
                      "PicNum=\"3\"\nUp=\"up\"\nDive=\"dive\"\nNone=\"missing\"\n";
    pkg.entries = {Entry(a), Entry(b), Entry(c)};
    return Make("list-flat-menu", pkg);
}

// A main picture only, with a second name (no outlines) and no shape
// data, and no menu.
SEEDPACKAGE MainOnlySeed()
{
    const STRIP m = {12, 10, 4, 8, false};
    skinkit::SKINPACKAGE pkg;
    pkg.strMainConf =
        Main("", "PicMain=\"" + Pic("only", m, "70,0,,0,0,0,0", "mask") + "\"\nPicNum=\"0\"\n");
    pkg.entries = {Entry(m)};
    return Make("main-only", pkg);
}

// A menu read from a file at run time, a 4-bit strip left unsplit, a
// drag picture without a main one.
SEEDPACKAGE MenuFileUnsplitSeed()
{
    const STRIP d = {8, 8, 2, 24, true}, l = {6, 7, 4, 4, true}, k = {8, 8, 2, 8, true};
    skinkit::SKINPACKAGE pkg;
    pkg.strMainConf =
        Main(SEED_MENU_FILE, "PicCap=\"" + Pic("drag", d, "10,0,,0,0,0,0") +
                                 "\"\nPicNum=\"2\"\nPic=\"" + Pic("six", l, "10,1,1,10,7,0,270") +
                                 "\"\nPic=\"" + Pic("eight", k, "10,1,0,0,0,0,0") + "\"\n");
    pkg.entries = {Entry(d), Entry(l), Entry(k)};
    return Make("menu-file-unsplit", pkg);
}

// Larger frames with many outline rectangles, and a full menu.
SEEDPACKAGE LargeFramesSeed()
{
    const STRIP big = {64, 48, 4, 24, true}, walk = {40, 40, 3, 8, true};
    skinkit::SKINPACKAGE pkg;
    pkg.strMainConf = Main("MENU.CONF", "PicMain=\"" + Pic("big", big, "100,0,,0,0,0,0") +
                                            "\"\nPicNum=\"1\"\nPic=\"" +
                                            Pic("walk", walk, "50,5,,30,2,0,180") + "\"\n");
    std::string menu = "Ver=\"1\"\nMenuUI=\"15530220,2772510,8313982,2772510\"\n";
    for (int i = 1; i <= 4; ++i)
        menu += std::to_string(i) + "=\"Item " + std::to_string(i) + "\"\n";
    menu += "32=\"Pictures\"\nPicNum=\"2\"\nBig=\"big\"\nWalk=\"walk\"\n";
    pkg.strMenuConf = menu;
    pkg.entries = {Entry(big), Entry(walk)};
    return Make("large-frames", pkg);
}

// A character on the desktop at twice its size: it stands on windows,
// falls, chases the cursor and steps aside for no full-screen program.
SEEDPACKAGE DesktopScaledSeed()
{
    const STRIP stand = {12, 10, 2, 24, true}, walk = {12, 10, 3, 8, true};
    const STRIP fall = {12, 10, 1, 32, true};
    skinkit::SKINPACKAGE pkg;
    pkg.strMainConf =
        Main("Menu.conf", "PicMain=\"" + Pic("stand", stand, "100,0,,0,0,0,0") +
                              "\"\nPicNum=\"2\"\nPic=\"" + Pic("walk", walk, "50,6,,20,2,0,0") +
                              "\"\nPic=\"" + Pic("fall", fall, "40,0,,0,0,0,0") +
                              "\"\nFloor=\"1\"\nPicFall=\"fall\"\nGravity=\"2500,1200\"\n"
                              "Chase=\"walk,120\"\nScale=\"2\"\nFullscreen=\"stay\"\n");
    pkg.strMenuConf = "Ver=\"1\"\nMenuUI=\"0,16777215,255,65280\"\n1=\"Freeze\"\n2=\"Walk\"\n"
                      "4=\"End\"\n32=\"Show\"\nPicNum=\"2\"\nStand=\"stand\"\nWalk=\"walk\"\n";
    pkg.entries = {Entry(stand), Entry(walk), Entry(fall)};
    return Make("desktop-scaled", pkg);
}

// A character that lives on its own: art facing left, a start picture, Next
// lines with turned choices, a climb and a hang; at 3 times its size,
// stepping aside for full-screen programs; a menu marked as UTF-8 with
// captions beyond ASCII.
SEEDPACKAGE LivingUtf8MenuSeed()
{
    const STRIP walk = {10, 12, 2, 24, true}, sit = {10, 12, 2, 4, true};
    const STRIP climb = {10, 12, 2, 8, true}, hang = {10, 12, 2, 16, true};
    skinkit::SKINPACKAGE pkg;
    pkg.strMainConf =
        Main("Menu.conf",
             "PicNum=\"4\"\nPic=\"" + Pic("walk", walk, "40,8,,20,2,0,180") + "\"\nPic=\"" +
                 Pic("sit", sit, "100,4,,0,0,0,0") + "\"\nPic=\"" +
                 Pic("climb", climb, "60,6,,20,1,0,90") + "\"\nPic=\"" +
                 Pic("hang", hang, "60,6,,20,1,0,0") +
                 "\"\nMirror=\"left\"\nStart=\"walk\"\nPicClimb=\"climb\"\nPicHang=\"hang\"\n"
                 "Next=\"walk: walk 3, ~walk 2, sit 1, climb 2\"\nNext=\"sit: walk 1, ~walk 1\"\n"
                 "Next=\"climb: climb 4, walk 1\"\nNext=\"hang: hang 3, sit 1\"\n"
                 "Scale=\"3\"\nFullscreen=\"aside\"\n");
    pkg.strMenuConf = "\xEF\xBB\xBFVer=\"1\"\nMenuUI=\"15530220,2772510,8313982,2772510\"\n"
                      "1=\"Anhalten \xE2\x80\x93 weiter\"\n2=\"Gehen \u00FCben\"\n"
                      "3=\"\xE9\x9A\xA0\xE3\x82\x8C\xE3\x82\x8B\"\n4=\"Ende \xF0\x9F\x91\x8B\"\n"
                      "32=\"Bilder\"\nPicNum=\"2\"\nSitzen \xC3\xA0 l'aise=\"sit\"\n"
                      "Klettern=\"CLIMB\"\n";
    pkg.entries = {Entry(walk), Entry(sit), Entry(climb), Entry(hang)};
    return Make("living-utf8-menu", pkg);
}

} // namespace

std::vector<SEEDPACKAGE> CodeSeeds()
{
    return {MainDragListSeed(), ListFlatMenuSeed(),  MainOnlySeed(),      MenuFileUnsplitSeed(),
            LargeFramesSeed(),  DesktopScaledSeed(), LivingUtf8MenuSeed()};
}

skinkit::Bytes DemoSeed(const std::string& strSkinDir, const std::string& strPlayer,
                        const std::string& strWorkDir, std::string* pWhy)
{
    try
    {
        zskin::BUILDOPTIONS o;
        o.strSkinDir = strSkinDir;
        o.strPlayer = strPlayer;
        o.strOut = strWorkDir + "demo-seed.exe";
        const zskin::BUILDRESULT r = zskin::BuildSkin(o);
        if (!r.bWritten)
        {
            *pWhy = "zuvel-skin did not build " + strSkinDir;
            return {};
        }
        std::ifstream in(o.strOut, std::ios::binary);
        const skinkit::Bytes exe((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
        if (exe.size() <= skinkit::SKIN_PACKAGE_OFFSET)
        {
            *pWhy = "the demo character holds no package";
            return {};
        }
        return skinkit::Bytes(exe.begin() + skinkit::SKIN_PACKAGE_OFFSET, exe.end());
    }
    catch (const std::exception& e)
    {
        *pWhy = e.what();
        return {};
    }
}

namespace
{

// The first code seed (a main, a drag and two list pictures, a picture
// submenu) with another menu text.
MADECASE WithMenu(const std::string& strName, const std::string& strMenu)
{
    skinkit::SKINPACKAGE pkg;
    skinkit::SKINHEADER header;
    skinkit::ParsePackage(CodeSeeds()[0].package, pkg, header);
    pkg.strMenuConf = strMenu;
    return MADECASE{strName, {skinkit::BuildPackage(pkg), {}}};
}

const char MENU_HEAD[] = "Ver=\"1\"\nMenuUI=\"1,2,3,4\"\n1=\"Freeze\"\n";

std::string PictureLines(int nLines)
{
    std::string s;
    for (int i = 0; i < nLines; ++i)
        s += "P" + std::to_string(i) + "=\"walk\"\n";
    return s;
}

} // namespace

std::vector<MADECASE> MadeRegressions()
{
    std::vector<MADECASE> cases;
    const skinkit::Bytes seed = CodeSeeds()[0].package;
    // Blobs each within the 64 MB a block may hold, gigabytes together: the
    // reader asked for more memory than a 32-bit process has.
    for (std::uint32_t nBlobs : {24u, 28u, 60u})
        cases.push_back({std::to_string(nBlobs) + " blobs of 64 MB",
                         skinkit::AddHugeBlobs(seed, nBlobs, 64u * 1024 * 1024)});
    // A million entries of empty blobs, 8 MB: minutes of reading and allocating.
    {
        skinkit::Bytes b = seed;
        const std::uint32_t nEntries = 1000000;
        skinkit::PatchU32(b, 20, 4 + nEntries);
        b.resize(b.size() + 8 * std::size_t(nEntries), 0);
        cases.push_back({"a million empty entries", {b, {}}});
    }
    // A flat picture menu announcing 4294967295 pictures over 20 million
    // line feeds: one record was reserved for every line.
    cases.push_back(WithMenu("20 million lines of a flat picture menu",
                             std::string(MENU_HEAD) + "32=x\nPicNum=\"4294967295\"\n" +
                                 std::string(20000000, '\n')));
    // 31 picture submenus of 2,000 lines: 62,000 items built one by one.
    {
        std::string menu = MENU_HEAD;
        for (int i = 0; i < 31; ++i)
            menu += "32=\"Show " + std::to_string(i) + "\"\n";
        cases.push_back(WithMenu("31 picture submenus of 2000 lines",
                                 menu + "PicNum=\"2000\"\n" + PictureLines(2000)));
    }
    cases.push_back(WithMenu("100000 picture lines", std::string(MENU_HEAD) +
                                                         "32=\"Show\"\nPicNum=\"100000\"\n" +
                                                         PictureLines(100000)));
    return cases;
}

} // namespace fuzz
