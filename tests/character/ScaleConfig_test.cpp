// The author's scale key: what it takes, what leaves the scale at 1, and
// that no other key's search finds anything inside it, nor it in them.
#include "SkinFixture.h"

#include "character/DesktopConfig.h"
#include "character/MainConfig.h"
#include "character/PicSlot.h"
#include "character/ScaleConfig.h"
#include "skin/PicConfig.h"
#include "skin/TextScanner.h"
#include "support/MainKeys.h"

#include <gtest/gtest.h>

namespace
{

const std::string LIST = "PicNum=\"1\"\nPic=\"" + PicEntry("walk", -1, -1, 8, 6, 100) + "\"\n";

TEST(ScaleKey, TakesOneToFourAndLeavesOneForAnythingElse)
{
    const struct
    {
        const char* pName;
        std::string strKey;
        bool bClean;
        LONG nScale;
    } cases[] = {
        {"absent", "", true, 1},
        {"1", "Scale=\"1\"\n", true, 1},
        {"2", "Scale=\"2\"\n", true, 2},
        {"any case", "SCALE=\"3\"\n", true, 3},
        {"4", "scale=\"4\"\n", true, 4},
        {"0", "Scale=\"0\"\n", false, 1},
        {"5", "Scale=\"5\"\n", false, 1},
        {"two digits", "Scale=\"12\"\n", false, 1},
        {"a leading zero", "Scale=\"02\"\n", false, 1},
        {"a fraction", "Scale=\"1.5\"\n", false, 1},
        {"negative", "Scale=\"-2\"\n", false, 1},
        {"unquoted", "Scale=2\n", false, 1},
        {"empty", "Scale=\"\"\n", false, 1},
        {"a word", "Scale=\"double\"\n", false, 1},
    };
    for (const auto& c : cases)
    {
        const std::string strText = MainConfig(LIST + "Floor=\"1\"\n" + c.strKey);
        CStrBuf text(strText.data(), static_cast<DWORD>(strText.size()));
        SCALECONFIG scale;
        EXPECT_EQ(c.bClean, ParseScaleConfig(text, scale)) << c.pName;
        EXPECT_EQ(c.nScale, scale.nScale) << c.pName;
        EXPECT_EQ(c.bClean ? DESK_FAULT_NONE : DESK_FAULT_VALUE, scale.fault) << c.pName;
        if (!c.bClean)
        {
            EXPECT_EQ(strText.size() - c.strKey.size() + 6, scale.dwFaultAt) << c.pName;
        }
        // A bad value leaves only the scale: the other keys are as before.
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

TEST(ScaleKey, NoOtherKeysSearchMeetsIt)
{
    const std::string strKey = "Scale=\"2\"\n";
    for (const std::string& strOther : MainConfKeys())
    {
        if (strOther == SCALE_KEY)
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
        EXPECT_FALSE(o.FindText(SCALE_KEY).HasMore()) << pKey;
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
    SCALECONFIG scale;
    EXPECT_TRUE(ParseScaleConfig(text, scale));
    EXPECT_EQ(2, scale.nScale);
    delete[] main.pListConfigs;
    delete[] main.pList;
}

} // namespace
