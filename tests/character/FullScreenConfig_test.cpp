// The key for full-screen programs: what it takes, what leaves staying off,
// and that no other key's search finds anything inside it, nor it in them.
#include "SkinFixture.h"

#include "character/DesktopConfig.h"
#include "character/FullScreenConfig.h"
#include "character/MainConfig.h"
#include "character/PicSlot.h"
#include "skin/PicConfig.h"
#include "skin/TextScanner.h"
#include "support/MainKeys.h"

#include <gtest/gtest.h>

namespace
{

const std::string LIST = "PicNum=\"1\"\nPic=\"" + PicEntry("walk", -1, -1, 8, 6, 100) + "\"\n";

TEST(FullScreenKey, TakesStayOrAsideAndNothingElse)
{
    const struct
    {
        const char* pName;
        std::string strKey;
        bool bClean;
        BYTE bStay;
    } cases[] = {
        {"absent: steps aside", "", true, 0},
        {"stay", "Fullscreen=\"stay\"\n", true, 1},
        {"any case", "FULLSCREEN=\"Stay\"\n", true, 1},
        {"aside", "Fullscreen=\"aside\"\n", true, 0},
        {"unknown word", "Fullscreen=\"stays\"\n", false, 0},
        {"unquoted", "Fullscreen=stay\n", false, 0},
        {"empty", "Fullscreen=\"\"\n", false, 0},
        {"a number", "Fullscreen=\"1\"\n", false, 0},
    };
    for (const auto& c : cases)
    {
        const std::string strText = MainConfig(LIST + "Floor=\"1\"\n" + c.strKey);
        CStrBuf text(strText.data(), static_cast<DWORD>(strText.size()));
        FULLSCREENCONFIG screen;
        EXPECT_EQ(c.bClean, ParseFullScreenConfig(text, screen)) << c.pName;
        EXPECT_EQ(c.bStay, screen.bStay) << c.pName;
        EXPECT_EQ(c.bClean ? DESK_FAULT_NONE : DESK_FAULT_VALUE, screen.fault) << c.pName;
        if (!c.bClean)
        {
            EXPECT_EQ(strText.size() - c.strKey.size() + 11, screen.dwFaultAt) << c.pName;
        }
        // A bad value leaves only staying off: the other keys are as before.
        MAINCONFIG main;
        ASSERT_TRUE(ParseMainConfig(text, 4, main)) << c.pName;
        DESKTOPCONFIG desk;
        EXPECT_TRUE(ParseDesktopConfig(text, main.pList, main.dwListLen, desk)) << c.pName;
        EXPECT_EQ(1, desk.bFloor) << c.pName;
        EXPECT_EQ(1u, main.dwListLen) << c.pName;
        delete[] main.pListConfigs;
        delete[] main.pList;
    }
}

TEST(FullScreenKey, NoOtherKeysSearchMeetsIt)
{
    const std::string strKey = "Fullscreen=\"stay\"\n";
    for (const std::string& strOther : MainConfKeys())
    {
        if (strOther == FULLSCREEN_KEY)
            continue;
        const char* pKey = strOther.c_str();
        CStrBuf key(strKey.data(), static_cast<DWORD>(strKey.size()));
        CTextScanner s;
        key.AttachScanner(s);
        EXPECT_FALSE(s.FindText(pKey).HasMore()) << pKey;
        // Nor does its own search stop inside another key.
        CStrBuf other(pKey, MEASURE);
        CTextScanner o;
        other.AttachScanner(o);
        EXPECT_FALSE(o.FindText(FULLSCREEN_KEY).HasMore()) << pKey;
    }
    // Before the list, with a list shorter than announced: the pictures and
    // the menu are read as without it.
    const std::string strText =
        MainConfig("PicNum=\"2\"\nPic=\"" + PicEntry("walk", -1, -1, 8, 6, 100) + "\"\n" + strKey);
    CStrBuf text(strText.data(), static_cast<DWORD>(strText.size()));
    MAINCONFIG main;
    ASSERT_TRUE(ParseMainConfig(text, 4, main));
    EXPECT_EQ(1u, main.dwListLen);
    EXPECT_FALSE(main.strMenuName.HasData());
    delete[] main.pListConfigs;
    delete[] main.pList;
}

} // namespace
