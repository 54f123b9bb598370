// The real player on what zuvel-skin builds. A skin folder from init plays at
// once; and over a corpus of good and bad folders, the tool's word holds:
// every folder it accepts makes the player show its window, every folder it
// says the player refuses (built anyway with --force) makes the player end at
// once, and a folder it refuses only for what the player would get wrong
// still starts.
#include "SkinFolder.h"

#include "SkinBuild.h"

#include "support/TempFile.h"

#include <gtest/gtest.h>

namespace
{

struct SEEN
{
    bool bWindow = false;
    RECT rc = {};
};

// Starts the player on a character and looks for its window. The window
// takes its picture's size inside its creation, before the menu is loaded,
// so a character that fails there shows a window for a moment: it counts
// only when it is still there a while later.
SEEN Play(const std::string& strExe, bool bExpectWindow)
{
    SEEN seen;
    PlayerProcess player(strExe);
    EXPECT_TRUE(player.Started());
    HWND hWnd = player.WaitWindow(bExpectWindow ? 15000 : 5000);
    if (hWnd)
    {
        Sleep(700);
        hWnd = FindWindowA("MyZuvelClass", nullptr);
    }
    if (hWnd && player.WaitExit(0) == STILL_ACTIVE)
    {
        seen.bWindow = true;
        GetWindowRect(hWnd, &seen.rc);
        PostMessageA(hWnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    }
    else
        EXPECT_EQ(0u, player.WaitExit(5000)) << "a refused character ends at once with 0";
    return seen;
}

TEST(PlayerRun, InitThenBuildPlaysWhereMainConfSays)
{
    const std::string strPng = TestPath("hello.png");
    std::string strError;
    ASSERT_TRUE(zskin::WritePng(strPng, DiscStrip(40, 40, 3), strError));
    const std::string strDir = TestPath("hello");
    ASSERT_EQ(0, RunTool({"init", strDir, strPng}).nExit);
    const std::string strExe = TestPath("hello.exe");
    const TOOLRUN build = RunTool({"build", strDir, "-o", strExe, "--player", PlayerExe()});
    ASSERT_EQ(0, build.nExit) << build.strErr;
    const SEEN seen = Play(strExe, true);
    ASSERT_TRUE(seen.bWindow);
    EXPECT_EQ(400, seen.rc.left);
    EXPECT_EQ(300, seen.rc.top);
    EXPECT_EQ(40, seen.rc.right - seen.rc.left);
    EXPECT_EQ(40, seen.rc.bottom - seen.rc.top);
}

struct CorpusCase
{
    std::string strName;
    SKINFILES files;
    bool bKey = false;
};

std::vector<CorpusCase> Corpus()
{
    std::vector<CorpusCase> corpus;
    auto add = [&](const std::string& strName, const std::function<void(SKINFILES&)>& change)
    {
        CorpusCase c;
        c.strName = strName;
        change(c.files);
        corpus.push_back(c);
    };
    add("good", [](SKINFILES&) {});
    add("main-only",
        [](SKINFILES& f)
        {
            f.texts = {{"main.conf", "VerMajor=\"1\"\nVerMinor=\"0\"\nTop=\"1\"\nPicMain=\"" +
                                         Entry("stand", 32, 32, "50,60") + "\"\nPicNum=\"0\"\n"}};
        });
    add("walker-without-main",
        [](SKINFILES& f)
        {
            f.texts = {{"main.conf", "VerMajor=\"1\"\nVerMinor=\"0\"\nTop=\"1\"\nPicNum=\"1\"\n"
                                     "Pic=\"" +
                                         Entry("walk", 32, 32, "300,200", 100, 0, 30, 1, 0) +
                                         "\""}};
        });
    add("with-drag-picture",
        [](SKINFILES& f)
        {
            f.texts["main.conf"] =
                Replace(MAIN, "PicNum=", "PicCap=\"" + Entry("rest", 32, 32) + "\"\nPicNum=");
        });
    add("many-colours",
        [](SKINFILES& f)
        {
            zskin::RGBAIMAGE& img = f.images["walk.png"];
            for (int y = 0; y < img.nHeight; ++y)
                for (int x = 0; x < img.nWidth; ++x)
                    if (img.At(x, y)[3])
                        img.Set(x, y, std::uint32_t(x * 4099 + y * 65537) & 0xFFFFFF, 255);
        });
    add("menu-from-a-file",
        [](SKINFILES& f) { f.texts["main.conf"] = Replace(MAIN, "Menu.conf", "other.conf"); });
    CorpusCase key;
    key.strName = "key-colour";
    key.bKey = true;
    for (auto& image : key.files.images)
        for (int y = 0; y < image.second.nHeight; ++y)
            for (int x = 0; x < image.second.nWidth; ++x)
                if (!image.second.At(x, y)[3])
                    image.second.Set(x, y, 0xFF00FF, 255);
    corpus.push_back(key);
    for (const RefusalCase& c : RefusalCases())
    {
        // Its 69 MB picture takes seconds to pack: the build table has it.
        if (std::string(c.pName) == "PictureTooLarge")
            continue;
        add(std::string("bad-") + c.pName, c.change);
    }
    return corpus;
}

TEST(PlayerRun, CorpusThePlayerAgreesWithTheTool)
{
    int nAccepted = 0, nRefused = 0, nWrong = 0;
    for (const CorpusCase& c : Corpus())
    {
        SCOPED_TRACE(c.strName);
        zskin::BUILDOPTIONS o;
        o.strSkinDir = MakeSkinDir("corpus-" + c.strName, c.files.texts, c.files.images);
        o.strOut = TestPath("corpus-" + c.strName + ".exe");
        o.strPlayer = PlayerExe();
        o.bForce = true;
        o.bKey = c.bKey;
        o.key = 0xFF00FF;
        const zskin::BUILDRESULT r = zskin::BuildSkin(o);
        ASSERT_TRUE(r.bWritten);
        std::ostringstream all;
        r.report.Print(all);
        SCOPED_TRACE(all.str());
        const bool bRefuses = r.report.PlayerRefuses();
        EXPECT_EQ(!bRefuses, r.view.bStarts) << r.view.strProblem;
        const SEEN seen = Play(o.strOut, !bRefuses);
        EXPECT_EQ(!bRefuses, seen.bWindow);
        if (!r.report.Errors())
            ++nAccepted;
        else if (bRefuses)
            ++nRefused;
        else
            ++nWrong;
    }
    // The corpus holds all three kinds.
    EXPECT_GE(nAccepted, 7);
    EXPECT_GE(nRefused, 8);
    EXPECT_GE(nWrong, 5);
}

} // namespace
