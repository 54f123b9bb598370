// The table of extra keys against what reads them: every row is a key one
// parser of the player reads, no key's search stops inside another, and the
// author's guide names them all where it lists the keys the tool knows.
#include "SkinFixture.h"

#include "character/BehaviourConfig.h"
#include "character/DesktopConfig.h"
#include "character/FullScreenConfig.h"
#include "character/MainConfig.h"
#include "character/PicSlot.h"
#include "character/ScaleConfig.h"
#include "skin/PicConfig.h"
#include "skin/TextScanner.h"
#include "support/MainKeys.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

namespace
{

const std::string LIST = "PicNum=\"1\"\nPic=\"" + PicEntry("walk", -1, -1, 8, 6, 100) + "\"\n";

TEST(ExtraKeys, NoKeysSearchStopsInsideAnother)
{
    const std::vector<std::string> keys = MainConfKeys();
    EXPECT_EQ(8u + EXTRA_KEY_COUNT, std::set<std::string>(keys.begin(), keys.end()).size());
    for (const std::string& strLine : keys)
    {
        const std::string strText = strLine + "\"value\"\n";
        CStrBuf text(strText.data(), static_cast<DWORD>(strText.size()));
        CTextScanner s;
        text.AttachScanner(s);
        for (const std::string& strKey : keys)
        {
            if (strKey == strLine)
                continue;
            EXPECT_FALSE(s.FindText(strKey.c_str()).HasMore()) << strKey << " in " << strLine;
        }
    }
}

// A value the player cannot read (no quotes) is a fault of exactly one of
// its parsers, placed right after the key.
TEST(ExtraKeys, EachIsReadByOneParser)
{
    for (const EXTRAKEY& key : EXTRA_KEYS)
    {
        const std::string strText = MainConfig(LIST + key.pKey + "walk\n");
        const DWORD dwAt = static_cast<DWORD>(strText.find(key.pKey) + strlen(key.pKey));
        CStrBuf text(strText.data(), static_cast<DWORD>(strText.size()));
        MAINCONFIG main;
        ASSERT_TRUE(ParseMainConfig(text, 4, main)) << key.pKey;
        std::vector<DWORD> faults;
        DESKTOPCONFIG desk;
        ParseDesktopConfig(text, main.pList, main.dwListLen, desk);
        for (DWORD k = 0; k < DESK_KEY_COUNT; ++k)
            if (desk.faults[k] != DESK_FAULT_NONE)
                faults.push_back(desk.dwFaultAt[k]);
        FULLSCREENCONFIG full;
        if (!ParseFullScreenConfig(text, full))
            faults.push_back(full.dwFaultAt);
        SCALECONFIG scale;
        if (!ParseScaleConfig(text, scale))
            faults.push_back(scale.dwFaultAt);
        BEHAVIOURCONFIG behave;
        ParseBehaviourConfig(text, main.pList, main.dwListLen, behave);
        for (DWORD i = 0; i < behave.dwFaults; ++i)
            faults.push_back(behave.faults[i].dwAt);
        EXPECT_EQ(std::vector<DWORD>{dwAt}, faults) << key.pKey;
        EXPECT_NE(nullptr, key.pFor);
        delete[] main.pListConfigs;
        delete[] main.pList;
    }
}

std::string FileText(const std::string& strPath)
{
    std::ifstream in(strPath, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Wherever the guide stands, in the README or beside it.
TEST(ExtraKeys, TheGuideNamesThemAll)
{
    const std::string strRoot = ZUVEL_SOURCE_DIR;
    const std::string strGuide =
        FileText(strRoot + "/README.md") + FileText(strRoot + "/docs/authoring.md");
    ASSERT_FALSE(strGuide.empty());
    for (const EXTRAKEY& key : EXTRA_KEYS)
        EXPECT_NE(std::string::npos, strGuide.find(std::string("| `") + key.pKey + "` |"))
            << key.pKey << " has no row of its own";
    // The check's warning of a key it does not know lists the known ones.
    const std::size_t from = strGuide.find("ignores it (");
    const std::size_t to = strGuide.find(" are known)", from);
    ASSERT_NE(std::string::npos, to) << "no list of the known keys";
    std::set<std::string> listed;
    for (std::size_t at = strGuide.find('`', from); at < to; at = strGuide.find('`', at + 1))
    {
        const std::size_t end = strGuide.find('`', at + 1);
        listed.insert(strGuide.substr(at + 1, end - at - 1));
        at = end;
    }
    std::set<std::string> table;
    for (const EXTRAKEY& key : EXTRA_KEYS)
        table.insert(key.pKey);
    EXPECT_EQ(table, listed);
}

} // namespace
