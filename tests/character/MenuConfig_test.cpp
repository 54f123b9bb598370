// The menu configuration read into menu records: what becomes an item, what
// ends the list, what fails the whole menu, and that no text can make the
// parse write past the records it made.
#include "character/MenuConfig.h"

#include "character/MenuLook.h"
#include "character/MenuRes.h"
#include "skin/PicConfig.h"
#include "skin/TextScanner.h"
#include "util/StrBuf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctype.h>
#include <string>
#include <vector>

namespace
{

const char HEAD[] = "Ver=\"1\"\nMenuUI=\"1,2,3,4\"\n";

// One record and its children, as text: "id:caption" or "id:caption[...]".
std::string Describe(const MENURES& rec)
{
    std::string s = std::to_string(rec.uiMenuID) + ":" + std::string(rec.pszText, rec.uiTextLen);
    if (rec.bHasSub)
    {
        s += "[";
        for (UINT i = 0; i < rec.uiMenuResNum; ++i)
            s += (i ? " " : "") + Describe(rec.pSubMenuRes[i]);
        s += "]";
    }
    return s;
}

class MenuConfigTest : public testing::Test
{
protected:
    MenuConfigTest()
    {
        main.strName.AssignIfEmpty("Stand", MEASURE);
        drag.strName.AssignIfEmpty("carry", MEASURE);
        list[0].strName.AssignIfEmpty("walk", MEASURE);
        list[1].strName.AssignIfEmpty("Sleep", MEASURE);
        pictures = {&main, &drag, list, 2};
    }
    ~MenuConfigTest() override { FreeMenuTree(parse.pRoot); }

    bool Parse(const std::string& strText)
    {
        FreeMenuTree(parse.pRoot);
        parse.pRoot = nullptr;
        CStrBuf text(strText.c_str(), static_cast<DWORD>(strText.size()));
        return ParseMenuConfig(text, pictures, &look, &parse);
    }
    // The root's items, or "failed".
    std::string Items(const std::string& strText)
    {
        if (!Parse(strText))
            return "failed";
        EXPECT_EQ(MENU_ROOT_ID, parse.pRoot->uiMenuID);
        EXPECT_EQ("ZuvelMenu", std::string(parse.pRoot->pszText, parse.pRoot->uiTextLen));
        std::string s = Describe(*parse.pRoot);
        return s.substr(s.find('[') + 1, s.size() - s.find('[') - 2);
    }

    PICCONFIG main;
    PICCONFIG drag;
    PICCONFIG list[2];
    MENUPICTURES pictures;
    MENULOOK look;
    MENUPARSE parse = {};
};

struct ITEMCASE
{
    const char* pName;
    std::string strText;
    const char* pExpect;
};

TEST_F(MenuConfigTest, ItemLinesBecomeRecordsInOrder)
{
    const std::string h = HEAD;
    const ITEMCASE cases[] = {
        {"four items", h + "1=\"Freeze\"\n2=\"Walk\"\n3=\"Hide\"\n4=\"Quit\"\n",
         "1:Freeze 2:Walk 3:Hide 4:Quit"},
        {"numbers out of range and empty captions are skipped",
         h + "1=\"A\"\n40=\"Forty\"\n0=\"Zero\"\n2=\"\"\n3=\"C\"\n", "1:A 3:C"},
        {"a line with no quote after it is skipped", h + "2=\"B\"\n1=none\n", "2:B"},
        {"reserved bytes show as quote and equals", h + "1=\"say \x1Bhi\x1B \x1A 1\"\n",
         "1:say \"hi\" = 1"},
        {"the first line that is no item ends the list", h + "1=\"A\"\nrest\n2=\"B\"\n", "1:A"},
        {"numbers may repeat", h + "1=\"A\"\n1=\"B\"\n", "1:A 1:B"},
        {"text before Ver= is not read", "# a note for authors\n" + h + "1=\"A\"\n", "1:A"},
        {"a blank line after MenuUI= leaves no item", h + "\n1=\"A\"\n", "failed"},
        {"the last item line needs a line feed", h + "1=\"A\"\n2=\"B\"", "failed"},
        {"no Ver=", "MenuUI=\"1,2,3,4\"\n1=\"A\"\n", "failed"},
        {"Ver= not digits", "Ver=\"x\"\nMenuUI=\"1,2,3,4\"\n1=\"A\"\n", "failed"},
        {"no MenuUI=", "Ver=\"1\"\n1=\"A\"\n", "failed"},
        {"three colours", "Ver=\"1\"\nMenuUI=\"1,2,3\"\n1=\"A\"\n", "failed"},
        {"a colour not digits", "Ver=\"1\"\nMenuUI=\"1,2,x,4\"\n1=\"A\"\n", "failed"},
        {"PicNum= not digits", h + "1=\"A\"\nPicNum=\"two\"\n", "failed"},
        {"PicNum= without item 32 reads no picture lines", h + "1=\"A\"\nPicNum=\"5\"\n", "1:A"},
        {"item 32 without PicNum= is a plain item", h + "32=\"Pictures\"\n", "32:Pictures"},
        {"submenu of pictures, names in any case",
         h + "1=\"A\"\n32=\"Show\"\n4=\"Quit\"\nPicNum=\"2\"\nMain=\"stand\"\nSecond "
             "walk=\"SLEEP\"\n",
         "1:A 32:Show[33:Main 36:Second walk] 4:Quit"},
        {"drag picture and a name that matches nothing",
         h + "32=\"Show\"\nPicNum=\"2\"\nHeld=\"carry\"\nOther=\"nobody\"\n",
         "32:Show[34:Held 0:Other]"},
        {"an unquoted 32= puts the pictures into the root",
         h + "1=\"A\"\n32=\"\"\n2=\"B\"\nPicNum=\"2\"\nM=\"stand\"\nW=\"walk\"\n",
         "1:A 33:M 35:W 2:B"},
        {"fewer picture lines than PicNum=",
         h + "32=\"Show\"\nPicNum=\"3\"\nMain=\"stand\"\nWalk=\"walk\"\n", "failed"},
        {"a picture line without a name", h + "32=\"Show\"\nPicNum=\"1\"\nMain=stand\n", "failed"},
        {"a huge PicNum= fails without allocating for it",
         h + "32=\"Show\"\nPicNum=\"4000000000\"\nMain=\"stand\"\n", "failed"},
        {"a huge PicNum= in flat mode fails too",
         h + "1=\"A\"\n32=\"\"\nPicNum=\"4000000000\"\nMain=\"stand\"\n", "failed"},
    };
    for (const ITEMCASE& c : cases)
        EXPECT_EQ(c.pExpect, Items(c.strText)) << c.pName;
}

TEST_F(MenuConfigTest, ColoursFillTheLookInTheirOrder)
{
    ASSERT_TRUE(Parse("Ver=\"1\"\nMenuUI=\"16777215, 255,65280,\t16711680\"\n1=\"A\"\n"));
    EXPECT_EQ(16777215u, look.crBack);
    EXPECT_EQ(255u, look.crText);
    EXPECT_EQ(65280u, look.crSelBack);
    EXPECT_EQ(16711680u, look.crSelFrame);
    EXPECT_EQ(6u, look.uiSepHeight);
    EXPECT_EQ(0u, look.crGrayText);

    // A failing parse keeps the colours it had already read.
    MENULOOK fresh;
    look = fresh;
    EXPECT_FALSE(Parse("Ver=\"1\"\nMenuUI=\"7,8,x,9\"\n1=\"A\"\n"));
    EXPECT_EQ(7u, look.crBack);
    EXPECT_EQ(8u, look.crText);
    EXPECT_EQ(0u, look.crSelBack);
    // A blank before a comma is no number.
    EXPECT_FALSE(Parse("Ver=\"1\"\nMenuUI=\"1,2 ,3,4\"\n1=\"A\"\n"));
}

TEST_F(MenuConfigTest, CloseFlagFollowsAnEndItemOnTheMenu)
{
    const std::string h = HEAD;
    EXPECT_TRUE(Parse(h + "1=\"A\"\n4=\"Quit\"\n"));
    EXPECT_EQ(1, parse.bHasCloseItem);
    EXPECT_TRUE(Parse(h + "1=\"A\"\n2=\"B\"\n"));
    EXPECT_EQ(0, parse.bHasCloseItem);
    // An end item whose caption cannot be shown is not on the menu, so the
    // double-click must still end the program.
    EXPECT_TRUE(Parse(h + "1=\"A\"\n4=\"\"\n"));
    EXPECT_EQ(0, parse.bHasCloseItem);
    EXPECT_FALSE(Parse(h + "4=\"Quit\"\n1=\"A\""));
    EXPECT_EQ(0, parse.bHasCloseItem);
}

TEST_F(MenuConfigTest, SurplusItemsStopAtTheCapacity)
{
    std::string text = HEAD;
    for (int i = 0; i < 40; ++i)
        text += std::to_string(i % 3 + 1) + "=\"item " + std::to_string(i) + "\"\n";
    text += "4=\"Quit\"\n";
    ASSERT_TRUE(Parse(text));
    ASSERT_EQ(32u, parse.pRoot->uiMenuResNum);
    EXPECT_EQ("item 31", std::string(parse.pRoot->pSubMenuRes[31].pszText));
    EXPECT_EQ(9u, parse.dwSurplusItems);
    EXPECT_EQ(text.find("\"item 32\""), parse.dwSurplusAt);
    // The end item did not fit, so it is not on the menu.
    EXPECT_EQ(0, parse.bHasCloseItem);

    // Flat mode holds 32 items and the picture lines.
    std::string flat = HEAD;
    for (int i = 0; i < 33; ++i)
        flat += "1=\"x\"\n";
    flat += "32=\"\"\nPicNum=\"2\"\nM=\"stand\"\nW=\"walk\"\n";
    ASSERT_TRUE(Parse(flat));
    EXPECT_EQ(34u, parse.pRoot->uiMenuResNum);
    EXPECT_EQ(1u, parse.pRoot->pSubMenuRes[32].uiMenuID);
    EXPECT_EQ(33u, parse.pRoot->pSubMenuRes[33].uiMenuID);
    EXPECT_EQ(1u, parse.dwSurplusItems);
}

TEST_F(MenuConfigTest, PictureSubmenusStopAtThePopupLimit)
{
    // Each "32=" line opens a submenu; with the root they must fit the menu.
    std::string text = HEAD;
    for (int i = 0; i < 32; ++i)
        text += "32=\"Show " + std::to_string(i) + "\"\n";
    text += "PicNum=\"1\"\nMain=\"stand\"\n";
    ASSERT_TRUE(Parse(text));
    ASSERT_EQ(31u, parse.pRoot->uiMenuResNum);
    for (UINT i = 0; i < 31; ++i)
        EXPECT_EQ(1, parse.pRoot->pSubMenuRes[i].bHasSub);
    EXPECT_EQ(1u, parse.dwSurplusItems);
    EXPECT_EQ(text.find("\"Show 31\""), parse.dwSurplusAt);
}

// The menu holds MENU_MAX_PICTURE_ITEMS picture items over all its picture
// submenus, or in the root in flat mode; the lines beyond are dropped, but a
// damaged one still fails the parse.
struct PICTUREBOUNDCASE
{
    const char* pName;
    int nSubmenus;     // "32=" lines; 0 for one flat "32=x"
    int nPicNum;       // "PicNum=" and picture lines
    int nDamagedLine;  // a picture line without its name; -1 for none
    bool bParses;
    std::vector<UINT> kept; // picture items per submenu, or in the root
};

const PICTUREBOUNDCASE PICTURE_BOUND_CASES[] = {
    {"one submenu within the bound", 1, 256, -1, true, {256}},
    {"one submenu past it", 1, 2000, -1, true, {256}},
    {"the bound is shared by the submenus", 5, 100, -1, true, {100, 100, 56}},
    {"thirty-one submenus of 2000 lines", 31, 2000, -1, true, {256}},
    {"flat", 0, 1000, -1, true, {256}},
    {"a damaged dropped line fails", 1, 1000, 900, false, {}},
    {"a damaged dropped line fails in flat mode", 0, 1000, 900, false, {}},
};

class MenuPictureBound : public MenuConfigTest,
                         public testing::WithParamInterface<PICTUREBOUNDCASE>
{
};

TEST_P(MenuPictureBound, DropsPictureLinesPastIt)
{
    const PICTUREBOUNDCASE& c = GetParam();
    std::string text = std::string(HEAD) + "1=\"A\"\n";
    if (c.nSubmenus == 0)
        text += "32=x\n";
    for (int i = 0; i < c.nSubmenus; ++i)
        text += "32=\"Show " + std::to_string(i) + "\"\n";
    text += "PicNum=\"" + std::to_string(c.nPicNum) + "\"\n";
    for (int i = 0; i < c.nPicNum; ++i)
        text += "P" + std::to_string(i) + (i == c.nDamagedLine ? "=\n" : "=\"walk\"\n");
    ASSERT_EQ(c.bParses, Parse(text));
    if (!c.bParses)
    {
        EXPECT_EQ(MENU_ERR_PICTURE_LINE, parse.error);
        return;
    }
    const MENURES& root = *parse.pRoot;
    UINT uiTotal = 0;
    if (c.nSubmenus == 0)
    {
        ASSERT_EQ(1 + c.kept[0], root.uiMenuResNum);
        EXPECT_EQ(MENU_CMD_SHOW_LIST, root.pSubMenuRes[1].uiMenuID);
        EXPECT_EQ("P255", std::string(root.pSubMenuRes[256].pszText));
        uiTotal = c.kept[0];
    }
    else
    {
        ASSERT_EQ(1 + c.kept.size(), root.uiMenuResNum);
        for (size_t k = 0; k < c.kept.size(); ++k)
        {
            const MENURES& sub = root.pSubMenuRes[1 + k];
            ASSERT_EQ(1, sub.bHasSub);
            EXPECT_EQ(c.kept[k], sub.uiMenuResNum);
            EXPECT_EQ("P" + std::to_string(c.kept[k] - 1),
                      std::string(sub.pSubMenuRes[c.kept[k] - 1].pszText));
            uiTotal += sub.uiMenuResNum;
        }
    }
    EXPECT_EQ(std::min<UINT>(MENU_MAX_PICTURE_ITEMS, uiTotal), uiTotal);
}

INSTANTIATE_TEST_SUITE_P(Cases, MenuPictureBound, testing::ValuesIn(PICTURE_BOUND_CASES),
                         [](const testing::TestParamInfo<PICTUREBOUNDCASE>& info)
                         {
                             std::string s = info.param.pName;
                             for (char& ch : s)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return s;
                         });

TEST_F(MenuConfigTest, FailuresSayWhereAndWhy)
{
    const std::string h = HEAD;
    const struct
    {
        std::string strText;
        MENUERROR error;
        std::string strAt; // the text the failure points at
    } cases[] = {
        {"MenuUI=\"1,2,3,4\"\n1=\"A\"\n", MENU_ERR_VERSION, ""},
        {"Ver=\"1\"\nMenuUI=\"1,2\"\n1=\"A\"\n", MENU_ERR_LOOK, "\"1,2\""},
        {h + "\n", MENU_ERR_NO_ITEMS, "\n"},
        {h + "1=\"A\"\n2=\"B\"", MENU_ERR_ITEM_LINE_END, "\"B\""},
        {h + "32=\"S\"\nPicNum=\"2\"\nM=\"stand\"\n", MENU_ERR_PICTURE_COUNT, ""},
        {h + "32=\"S\"\nPicNum=\"1\"\nM=stand\n", MENU_ERR_PICTURE_LINE, "stand"},
        {h + "1=\"A\"\nPicNum=\"x\"\n", MENU_ERR_PICNUM, "\"x\""},
    };
    for (const auto& c : cases)
    {
        EXPECT_FALSE(Parse(c.strText)) << c.strText;
        EXPECT_EQ(c.error, parse.error) << c.strText;
        EXPECT_EQ(nullptr, parse.pRoot);
        if (!c.strAt.empty())
        {
            EXPECT_EQ(c.strText.rfind(c.strAt), parse.dwErrorAt) << c.strText;
        }
    }
    ASSERT_TRUE(Parse(h + "32=\"S\"\nPicNum=\"2\"\nM=\"stand\"\nX=\"ghost\"\n"));
    EXPECT_EQ(MENU_OK, parse.error);
    EXPECT_EQ(1u, parse.dwUnmatched);
    EXPECT_EQ(parse.dwUnmatchedAt, (h + "32=\"S\"\nPicNum=\"2\"\nM=\"stand\"\nX=").size());
}

// Only a text that opens with the UTF-8 mark has UTF-8 captions, and then
// every record says so; a mark before bytes that are no UTF-8 is a bad text
// like any other, and leaves the character without a menu.
TEST_F(MenuConfigTest, TheUtf8MarkMakesEveryCaptionUtf8)
{
    const std::string mark = "\xEF\xBB\xBF";
    const std::string body = std::string(HEAD) + "1=\"\xC3\x9C" "ber\"\n32=\"Bilder\"\n" +
                             "PicNum=\"1\"\n\xD0\xA1=\"walk\"\n";
    const struct
    {
        const char* pName;
        std::string strText;
        bool bParsed;
        BYTE bUtf8;
    } cases[] = {
        {"UTF-8 with the mark", mark + body, true, 1},
        {"the same bytes without the mark, read as before", body, true, 0},
        {"ANSI bytes", std::string(HEAD) + "1=\"\xDC" "ber\"\n", true, 0},
        {"a mark alone", mark, false, 0},
        {"a mark before damaged UTF-8", mark + std::string(HEAD) + "1=\"\xDC" "ber\"\n", false,
         0},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.bParsed, Parse(c.strText)) << c.pName;
        EXPECT_EQ(c.bUtf8, parse.bUtf8) << c.pName;
        if (!parse.pRoot)
            continue;
        const MENURES& root = *parse.pRoot;
        EXPECT_EQ(c.bUtf8, root.bUtf8) << c.pName;
        for (UINT i = 0; i < root.uiMenuResNum; ++i)
        {
            EXPECT_EQ(c.bUtf8, root.pSubMenuRes[i].bUtf8) << c.pName;
            for (UINT j = 0; j < root.pSubMenuRes[i].uiMenuResNum; ++j)
                EXPECT_EQ(c.bUtf8, root.pSubMenuRes[i].pSubMenuRes[j].bUtf8) << c.pName;
        }
    }
    EXPECT_EQ("1:\xC3\x9C" "ber 32:Bilder[35:\xD0\xA1]", Items(mark + body))
        << "the bytes stay as written";

    const std::string damaged = mark + std::string(HEAD) + "1=\"\xDC" "ber\"\n";
    EXPECT_FALSE(Parse(damaged));
    EXPECT_EQ(MENU_ERR_CODING, parse.error);
    EXPECT_EQ(damaged.find('\xDC'), parse.dwErrorAt);
    EXPECT_FALSE(Parse(mark));
    EXPECT_EQ(MENU_ERR_VERSION, parse.error) << "a mark alone is a text without Ver=";
}

TEST(MenuLook, MissingLookIsTheFatalGuard)
{
    CStrBuf value("1,2,3,4", MEASURE);
    CTextScanner scanner;
    value.AttachScanner(scanner);
    EXPECT_EXIT(ParseMenuLook(scanner, nullptr), testing::ExitedWithCode(0), "");
}

} // namespace
