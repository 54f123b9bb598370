// zuvel-skin preview -o PAGE.html in-process: one self-contained page with
// every picture animated at its delay, a graph node per picture in a colour
// of its own, the Next weights on the arrows and the menu's captions. The
// page in a real browser is preview_page_check.sh's.
#include "SkinFolder.h"

#include "Image.h"
#include "SkinBuild.h"

#include "PackageWriter.h"
#include "support/TempFile.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace
{

// The page preview writes for the skin folder made of files; empty when the
// tool failed (and the test with it).
std::string PreviewOf(const SKINFILES& files, const std::string& strName)
{
    const std::string strDir = MakeSkinDir(strName, files.texts, files.images);
    const std::string strPage = strDir + "\\..\\" + strName + ".html";
    const TOOLRUN r = RunTool({"preview", strDir, "-o", strPage, "--player", PlayerExe()});
    EXPECT_EQ(r.nExit, 0) << r.strErr;
    std::string html;
    EXPECT_TRUE(zskin::ReadFileText(strPage, html));
    return html;
}

} // namespace

TEST(PreviewPage, OnePageWithPicturesGraphAndMenu)
{
    SKINFILES files;
    files.texts["main.conf"] =
        Replace(MAIN, "Pic=\"rest,,,,,32,32,200,5,0,0,0,0,0\"\n",
                "Pic=\"rest,,,,,32,32,200,5,0,0,0,0,0\"\nNext=\"walk: walk 2, ~walk 1, rest 3\"\n");
    const std::string html = PreviewOf(files, "page_skin");
    ASSERT_FALSE(html.empty());

    // Nothing from outside.
    EXPECT_FALSE(
        std::regex_search(html, std::regex("(src|href)=\"(https?:)?//|url\\((https?:)?//")));
    EXPECT_NE(html.find("url(data:image/png;base64,"), std::string::npos);
    // Each picture animated at its own delay.
    for (const char* p : {"data-picture=\"stand\" data-frames=\"2\" data-delay=\"100\"",
                          "data-picture=\"walk\" data-frames=\"4\" data-delay=\"100\"",
                          "data-picture=\"rest\" data-frames=\"1\" data-delay=\"200\""})
        EXPECT_NE(html.find(p), std::string::npos) << p;
    // A node per picture, each in its own colour.
    const std::regex node(
        "<g class=\"node\" data-picture=\"(\\w+)\" data-colour=\"(#[0-9A-F]{6})\"");
    std::set<std::string> names, colours;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), node);
         it != std::sregex_iterator(); ++it)
        names.insert((*it)[1]), colours.insert((*it)[2]);
    EXPECT_EQ(names, (std::set<std::string>{"stand", "walk", "rest"}));
    EXPECT_EQ(colours.size(), 3u);
    // The Next choices with their weights and shares, the entry's hand-over,
    // and the menu's captions with its colours.
    for (const char* p : {"2 (33 %), ~1 (17 %)", "3 (50 %)", "after 5", "menu: walk", ">Stop<",
                          ">Walking<", "background:#FFFFFF;color:#000000", "background:#FF0000"})
        EXPECT_NE(html.find(p), std::string::npos) << p;
    // What info says of a picture stands beside it.
    EXPECT_NE(html.find("after its 10 repeats: walk 33 %, walk turned round 17 %, rest 50 %"),
              std::string::npos);
}

// The graph draws what the player may do: a hang drawn on a walker's line
// is ignored there (only a climb reaching a top hangs), so its arrow is
// dashed as the menu's is; the climb's arrow to the hang is drawn once.
TEST(PreviewPage, HangDrawnAwayFromAClimbIsDashed)
{
    SKINFILES files;
    files.texts["main.conf"] =
        Replace(Replace(MAIN, "PicNum=\"2\"", "PicNum=\"3\""), "Pic=\"rest,,,,,32,32,200,5,0,0,0,0,0\"\n",
                "Pic=\"rest,,,,,32,32,200,5,0,0,0,0,0\"\nPic=\"climb,,,,,32,32,100,10,1,30,2,0,180\"\n"
                "Floor=\"1\"\nPicClimb=\"climb\"\nPicHang=\"rest\"\nNext=\"walk: walk 1, rest 1\"\n");
    files.images["climb.png"] = DiscStrip(32, 32, 1);
    const std::string html = PreviewOf(files, "page_hang");
    ASSERT_FALSE(html.empty());
    std::size_t nDashed = 0;
    for (std::size_t at = html.find("stroke-dasharray"); at != std::string::npos;
         at = html.find("stroke-dasharray", at + 1))
        ++nDashed;
    // The menu's walk, and walk to rest.
    EXPECT_EQ(nDashed, 2u) << html;
    EXPECT_NE(html.find(">at the top<"), std::string::npos);
}

// A picture the player does not load may ask for any size: its height of
// 99999999999999999999 is taken as 1661992959. The page shows that number
// and draws the empty cell no larger than a picture is shown.
TEST(PreviewPage, UnloadedPictureOfAnyHeight)
{
    skinkit::SKINPACKAGE pkg;
    pkg.strMainConf =
        "VerMajor=\"1\"\nVerMinor=\"0\"\nTop=\"1\"\nPicMain=\"" + Entry("stand", 8, 8, "0,0") +
        "\"\nPicNum=\"1\"\nPic=\"walk,,,,,40,99999999999999999999,50,5,,30,2,0,180\"\n";
    for (int i = 0; i < 2; ++i)
        pkg.entries.push_back(zskin::MakePictureEntry(DiscStrip(8, 8, 1), 8, false, 0));
    const std::string strExe = TestPath("tall-walk.exe"), strPage = TestPath("tall-walk.html");
    ASSERT_TRUE(WriteWholeFile(strExe, skinkit::AppendPackage(ReadWholeFile(PlayerExe()), pkg)));
    const TOOLRUN r = RunTool({"preview", strExe, "-o", strPage});
    ASSERT_EQ(0, r.nExit) << r.strErr;
    std::string html;
    ASSERT_TRUE(zskin::ReadFileText(strPage, html));
    EXPECT_NE(html.find("40&times;1661992959, 0 frames"), std::string::npos);
    const std::regex strip(
        "every frame of walk\" src=\"[^\"]*\" width=\"(\\d+)\" height=\"(\\d+)\"");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(html, m, strip));
    EXPECT_EQ("42", m[1].str());
    EXPECT_EQ("162", m[2].str());
}
