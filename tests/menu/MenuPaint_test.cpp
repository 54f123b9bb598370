// Measuring and painting owner-drawn items: the popup's item size from its
// captions, the widening rule, the text placement arithmetic, the painter's
// clip and restored device context, the submenu arrow, and whole items
// painted into a memory canvas in every state.
#include "MenuFixture.h"

#include "menu/GdiPainter.h"
#include "util/StrBuf.h"

#include <cstring>

namespace
{

const COLORREF CANVAS = RGB(1, 2, 3);
const COLORREF WHITE = RGB(255, 255, 255);

// --- Item size ----------------------------------------------------------------

// A font of fixed letter widths: W 11 pixels, i 3, anything else 6, all 13
// high. It counts how often it is asked.
int g_nMetered;

SIZE FakeMeter(void*, const char* pText, UINT uiLen)
{
    ++g_nMetered;
    SIZE ext = {0, 13};
    for (UINT i = 0; i < uiLen; ++i)
        ext.cx += pText[i] == 'W' ? 11 : pText[i] == 'i' ? 3 : 6;
    return ext;
}

struct CaptionRow
{
    const char* pText;
    bool bOpener;
};

TEST(MenuItemSize, FollowsTheWidestCaptionAsDrawnNotTheLongest)
{
    const UINT ARROW = 13;
    const struct
    {
        const char* pName;
        std::vector<CaptionRow> captions;
        LONG cxWant, cyWant;
        int nMeteredWant;
    } cases[] = {
        {"wide letters against more bytes of narrow ones",
         {{"WWWWWWWWWWWW", false}, {"iiiiiiiiiiiiiiiiiiii", false}},
         132 + 16,
         13,
         2},
        {"the same the other way round",
         {{"iiiiiiiiiiiiiiiiiiii", false}, {"WWWWWWWWWWWW", false}},
         132 + 16,
         13,
         2},
        {"the widest in the middle",
         {{"iiii", false}, {"WW", false}, {"abc", false}},
         22 + 16,
         13,
         3},
        {"an opener makes room for its arrow", {{"WWW", false}, {"WW", true}}, 22 + 13 + 16, 13, 2},
        {"an opener narrower with its arrow", {{"WWWWW", false}, {"WW", true}}, 55 + 16, 13, 2},
        {"no captions", {{"", false}, {"", false}}, 16, 0, 0},
        {"an empty opener still has its arrow", {{"", true}}, 13 + 16, 0, 0},
        {"empty captions are not measured", {{"", false}, {"i", false}}, 3 + 16, 13, 1},
    };
    for (const auto& c : cases)
    {
        MENURES items[4];
        ASSERT_LE(c.captions.size(), 4u);
        for (size_t i = 0; i < c.captions.size(); ++i)
        {
            items[i].pszText = const_cast<char*>(c.captions[i].pText);
            items[i].uiTextLen = static_cast<UINT>(strlen(c.captions[i].pText));
            items[i].bHasSub = c.captions[i].bOpener;
        }
        g_nMetered = 0;
        const SIZE size =
            MenuItemSize(items, static_cast<UINT>(c.captions.size()), ARROW, FakeMeter, nullptr);
        EXPECT_EQ(c.cxWant, size.cx) << c.pName;
        EXPECT_EQ(c.cyWant, size.cy) << c.pName;
        EXPECT_EQ(c.nMeteredWant, g_nMetered) << c.pName;
    }
}

struct WidenCase
{
    UINT uiWidth, uiHeight;
    UINT uiTextGap, uiSepHeight;
    UINT uiWantWidth, uiWantHeight;
};

TEST(WidenMenuItem, ItemsLowerThanTheColumnAreWidenedAndGetTheStandardHeight)
{
    const UINT auiMetrics[2] = {16, 20};
    const WidenCase cases[] = {
        {76, 13, 0, 6, 92, 20}, // a 60 x 13 caption
        {76, 16, 0, 6, 76, 16}, // a 60 x 16 caption: as tall as the column
        {76, 15, 0, 6, 92, 20},  {40, 30, 0, 6, 40, 30},  {22, 6, 0, 6, 38, 6},
        {21, 5, 0, 6, 37, 20},   {16, 0, 0, 6, 32, 20},   {76, 13, 4, 6, 96, 20},
        {76, 13, 0, 13, 92, 13}, {76, 16, 4, 16, 76, 16},
    };
    MENULOOK look;
    for (const WidenCase& c : cases)
    {
        look.uiTextGap = c.uiTextGap;
        look.uiSepHeight = c.uiSepHeight;
        UINT uiWidth = c.uiWidth, uiHeight = c.uiHeight;
        WidenMenuItem(uiWidth, uiHeight, auiMetrics, look);
        EXPECT_EQ(c.uiWantWidth, uiWidth) << c.uiWidth << " x " << c.uiHeight;
        EXPECT_EQ(c.uiWantHeight, uiHeight) << c.uiWidth << " x " << c.uiHeight;
    }
}

using MenuMeasure = MenuTest;

TEST_F(MenuMeasure, AnswersThePopupSizeOfTheFirstPopupHoldingTheId)
{
    Build({Item(1, "Freeze"), Sub(32, "Pictures", {Item(33, "Main"), Item(1, "Again")})});
    Popup(0)->uiItemWidth = 76;
    Popup(0)->uiItemHeight = 13;
    Popup(1)->uiItemWidth = 76;
    Popup(1)->uiItemHeight = 16;

    const struct
    {
        ULONG_PTR itemData;
        UINT uiWidth, uiHeight;
    } cases[] = {{1, 92, 20}, {32, 92, 20}, {33, 76, 16}};
    for (const auto& c : cases)
    {
        MEASUREITEMSTRUCT mis = {ODT_MENU, 0, 0, 0, 0, c.itemData};
        EXPECT_TRUE(pMgr->MeasureItem(&mis)) << c.itemData;
        EXPECT_EQ(c.uiWidth, mis.itemWidth) << c.itemData;
        EXPECT_EQ(c.uiHeight, mis.itemHeight) << c.itemData;
    }

    MEASUREITEMSTRUCT unknown = {ODT_MENU, 7, 8, 9, 10, 34};
    EXPECT_FALSE(pMgr->MeasureItem(&unknown));
    EXPECT_EQ(9u, unknown.itemWidth);
    EXPECT_EQ(10u, unknown.itemHeight);
}

// --- Text placement -----------------------------------------------------------

TEST(GdiPainterTextOrigin, AlignsHorizontallyAndCentresVertically)
{
    const struct
    {
        RECT rc;
        SIZE ext;
        UINT uAlign;
        POINT want;
    } cases[] = {
        {{10, 20, 110, 40}, {30, 12}, TEXT_ALIGN_LEFT, {10, 24}},
        {{10, 20, 110, 40}, {30, 12}, TEXT_ALIGN_RIGHT, {80, 24}},
        {{10, 20, 110, 40}, {30, 12}, TEXT_ALIGN_CENTER, {45, 24}},
        {{0, 0, 100, 20}, {31, 13}, TEXT_ALIGN_CENTER, {34, 3}},
        // Taller or wider than the rectangle: the halves truncate toward zero.
        {{10, 20, 110, 22}, {30, 13}, TEXT_ALIGN_LEFT, {10, 15}},
        {{0, 0, 20, 10}, {25, 10}, TEXT_ALIGN_CENTER, {-2, 0}},
        {{0, 0, 20, 10}, {25, 10}, TEXT_ALIGN_RIGHT, {-5, 0}},
    };
    for (const auto& c : cases)
    {
        const POINT pt = CGdiPainter::TextOrigin(c.rc, c.ext, c.uAlign);
        EXPECT_EQ(c.want.x, pt.x) << "align " << c.uAlign << " left " << c.rc.left;
        EXPECT_EQ(c.want.y, pt.y) << "align " << c.uAlign << " top " << c.rc.top;
    }
}

// --- The painter on a canvas ----------------------------------------------------

SIZE GuiFontExtent(HDC hDC, const char* pText)
{
    HGDIOBJ hOld = SelectObject(hDC, GetStockObject(DEFAULT_GUI_FONT));
    SIZE ext = {0, 0};
    GetTextExtentPointA(hDC, pText, lstrlenA(pText), &ext);
    SelectObject(hDC, hOld);
    return ext;
}

TEST(GdiPainter, FillAndFrameUseTheColourAndLeaveTheRestAlone)
{
    Canvas canvas(20, 20, CANVAS);
    CGdiPainter painter;
    const RECT rcFill = {2, 2, 10, 10};
    const RECT rcFrame = {0, 0, 20, 20};
    const COLORREF crFill = RGB(10, 200, 30), crFrame = RGB(200, 10, 30);
    painter.FillSolid(canvas.DC(), &rcFill, &crFill);
    painter.FrameSolid(canvas.DC(), &rcFrame, &crFrame);
    EXPECT_EQ(std::set<COLORREF>({crFill}), canvas.ColoursIn(rcFill));
    EXPECT_EQ(crFrame, canvas.At(0, 0));
    EXPECT_EQ(crFrame, canvas.At(19, 19));
    EXPECT_EQ(CANVAS, canvas.At(1, 1)) << "a frame is one pixel wide";
    EXPECT_EQ(CANVAS, canvas.At(10, 10));
}

TEST(GdiPainter, ClipReachesOneTextHeightBelowTheRectangle)
{
    Canvas canvas(120, 60, WHITE);
    CGdiPainter painter;
    CStrBuf text("Wg", MEASURE);
    const SIZE ext = GuiFontExtent(canvas.DC(), "Wg");
    ASSERT_GT(ext.cy, 4);
    // Two pixels high: the text starts above the top and runs below the bottom.
    const RECT rc = {10, 20, 110, 22};
    const COLORREF crText = BLACK;
    painter.DrawTextClipped(canvas.DC(), text, &rc, &crText, nullptr, TEXT_ALIGN_LEFT, true,
                            nullptr);
    const RECT ink = canvas.InkBounds(WHITE);
    EXPECT_GE(ink.top, rc.top) << "nothing above the rectangle";
    EXPECT_GT(ink.bottom, rc.bottom) << "the text goes on below the rectangle";
    EXPECT_LE(ink.bottom, rc.bottom + ext.cy);
    EXPECT_GE(ink.left, rc.left);
}

TEST(GdiPainter, ShadowFallsOnePixelDownAndRight)
{
    Canvas canvas(120, 40, WHITE);
    CGdiPainter painter;
    CStrBuf text("HHHH", MEASURE);
    const RECT rc = {10, 5, 110, 35};
    const COLORREF crText = RGB(0, 0, 255), crShadow = RGB(255, 0, 0);
    painter.DrawTextClipped(canvas.DC(), text, &rc, &crText, &crShadow, TEXT_ALIGN_RIGHT, true,
                            nullptr);
    RECT inkText = {rc.right, rc.bottom, rc.left, rc.top};
    RECT inkShadow = inkText;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x)
        {
            const COLORREF cr = canvas.At(x, y);
            RECT* pInk = cr == crText ? &inkText : cr == crShadow ? &inkShadow : nullptr;
            if (!pInk)
                continue;
            pInk->left = std::min<LONG>(pInk->left, x);
            pInk->top = std::min<LONG>(pInk->top, y);
        }
    ASSERT_LT(inkText.left, rc.right) << "the text is drawn";
    ASSERT_LT(inkShadow.left, rc.right) << "the shadow shows beside it";
    EXPECT_EQ(inkText.left + 1, inkShadow.left);
    EXPECT_EQ(inkText.top + 1, inkShadow.top);
    const RECT ink = canvas.InkBounds(WHITE);
    EXPECT_LE(ink.right, rc.right) << "right-aligned and clipped at the right edge";
    EXPECT_GT(ink.left, rc.left + 30);
}

TEST(GdiPainter, OpaqueTextFillsItsCellThenTheContextIsAsBefore)
{
    Canvas canvas(120, 40, WHITE);
    CGdiPainter painter;
    HDC hDC = canvas.DC();
    const COLORREF crBeforeText = RGB(9, 9, 9), crBeforeBack = RGB(7, 7, 7);
    SetTextColor(hDC, crBeforeText);
    SetBkColor(hDC, crBeforeBack);
    HGDIOBJ hFontBefore = GetCurrentObject(hDC, OBJ_FONT);

    CStrBuf text("HHHH", MEASURE);
    const RECT rc = {10, 5, 110, 35};
    const COLORREF crText = RGB(0, 0, 255), crBack = RGB(0, 255, 0);
    painter.DrawTextClipped(hDC, text, &rc, &crText, nullptr, TEXT_ALIGN_LEFT, false, &crBack);
    const std::set<COLORREF> colours = canvas.ColoursIn(rc);
    EXPECT_TRUE(colours.count(crText));
    EXPECT_TRUE(colours.count(crBack));

    EXPECT_EQ(crBeforeText, GetTextColor(hDC));
    EXPECT_EQ(crBeforeBack, GetBkColor(hDC));
    EXPECT_EQ(hFontBefore, GetCurrentObject(hDC, OBJ_FONT));
    HRGN hRgn = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(0, GetClipRgn(hDC, hRgn)) << "no clip region is left behind";
    DeleteObject(hRgn);
}

TEST(GdiPainter, TransparentTextEndsOpaqueAndEmptyTextDrawsNothing)
{
    Canvas canvas(60, 20, WHITE);
    CGdiPainter painter;
    const RECT rc = {0, 0, 60, 20};
    const COLORREF crText = BLACK;
    SetBkMode(canvas.DC(), TRANSPARENT);
    CStrBuf empty;
    painter.DrawTextClipped(canvas.DC(), empty, &rc, &crText, nullptr, 0, true, nullptr);
    EXPECT_EQ(TRANSPARENT, GetBkMode(canvas.DC())) << "nothing was done";
    EXPECT_EQ(std::set<COLORREF>({WHITE}), canvas.ColoursIn(rc));

    CStrBuf text("x", MEASURE);
    painter.DrawTextClipped(canvas.DC(), text, &rc, &crText, nullptr, 0, true, nullptr);
    EXPECT_EQ(OPAQUE, GetBkMode(canvas.DC()));
    EXPECT_TRUE(canvas.ColoursIn(rc).count(BLACK));
}

// A UTF-8 caption is drawn and measured as the wide functions draw its
// letters, pixel for pixel, whatever the system's code page; the ANSI
// functions would show one letter per byte.
TEST(GdiPainter, Utf8TextIsDrawnWithTheWideFunctions)
{
    const struct
    {
        const char* pName;
        const char* pUtf8;
        const wchar_t* pWide;
    } cases[] = {
        {"German", "Gr\xC3\xBC\xC3\x9F" "e", L"Gr\u00FC\u00DFe"},
        {"Cyrillic", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82",
         L"\u041F\u0440\u0438\u0432\u0435\u0442"},
        {"long", "\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC"
                 "\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC"
                 "\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC"
                 "\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC"
                 "\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC"
                 "\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC"
                 "\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC"
                 "\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC"
                 "\xC3\xBCx",
         L"\u00FC\u00FC\u00FC\u00FC\u00FC\u00FC\u00FC\u00FC\u00FC\u00FC\u00FC\u00FC"
         L"\u00FC\u00FC\u00FC\u00FC\u00FC\u00FC\u00FC\u00FC\u00FC\u00FC\u00FC\u00FC"
         L"\u00FC\u00FC\u00FC\u00FC\u00FC\u00FC\u00FC\u00FC\u00FC\u00FC\u00FC\u00FC"
         L"\u00FC\u00FC\u00FC\u00FC\u00FC\u00FC\u00FC\u00FC\u00FC\u00FC\u00FC\u00FC"
         L"\u00FC\u00FC\u00FC\u00FC\u00FC\u00FC\u00FC\u00FC\u00FC\u00FC\u00FC\u00FC"
         L"\u00FC\u00FC\u00FC\u00FC\u00FCx"},
    };
    for (const auto& c : cases)
    {
        const int nWide = lstrlenW(c.pWide);
        const UINT uiBytes = static_cast<UINT>(strlen(c.pUtf8));
        Canvas drawn(700, 30, WHITE), wanted(700, 30, WHITE);
        SelectObject(wanted.DC(), GetStockObject(DEFAULT_GUI_FONT));
        SIZE want = {0, 0};
        GetTextExtentPoint32W(wanted.DC(), c.pWide, nWide, &want);
        const SIZE ext = CGdiPainter::TextExtent(drawn.DC(), c.pUtf8, uiBytes, TEXT_CODE_UTF8);
        EXPECT_EQ(want.cx, ext.cx) << c.pName;
        EXPECT_EQ(want.cy, ext.cy) << c.pName;
        EXPECT_NE(CGdiPainter::TextExtent(drawn.DC(), c.pUtf8, uiBytes).cx, ext.cx)
            << c.pName << ": the ANSI width of the same bytes differs";

        CGdiPainter painter;
        CStrBuf text(c.pUtf8, uiBytes);
        const RECT rc = {0, 0, 700, 30};
        const COLORREF crText = BLACK;
        painter.DrawTextClipped(drawn.DC(), text, &rc, &crText, nullptr, TEXT_ALIGN_LEFT, true,
                                nullptr, TEXT_CODE_UTF8);
        SetBkMode(wanted.DC(), TRANSPARENT);
        SetTextColor(wanted.DC(), BLACK);
        ExtTextOutW(wanted.DC(), 0, (30 - want.cy) / 2, 0, nullptr, c.pWide,
                    static_cast<UINT>(nWide), nullptr);
        int nDiffer = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 700; ++x)
                nDiffer += drawn.At(x, y) != wanted.At(x, y);
        EXPECT_EQ(0, nDiffer) << c.pName;
        EXPECT_LT(drawn.InkBounds(WHITE).left, drawn.InkBounds(WHITE).right) << c.pName;
    }
}

TEST(GdiPainter, ArrowPointsRightFromTheMiddleOfItsBox)
{
    Canvas canvas(40, 40, WHITE);
    CGdiPainter painter;
    const RECT box = {10, 10, 23, 26};
    const COLORREF crArrow = RGB(0, 0, 255);
    painter.DrawArrow(canvas.DC(), &box, &crArrow);
    const RECT ink = canvas.InkBounds(WHITE);
    EXPECT_EQ(std::set<COLORREF>({WHITE, crArrow}), canvas.ColoursIn({0, 0, 40, 40}));
    EXPECT_EQ(7, ink.bottom - ink.top) << "as high as half the box, odd";
    EXPECT_EQ(4, ink.right - ink.left);
    EXPECT_LE(std::abs((ink.left - box.left) - (box.right - ink.right)), 1) << "centred across";
    EXPECT_LE(std::abs((ink.top - box.top) - (box.bottom - ink.bottom)), 1) << "centred down";
    // Full height at the back, one pixel on the middle row at the point.
    const RECT back = {ink.left, ink.top, ink.left + 1, ink.bottom};
    EXPECT_EQ(std::set<COLORREF>({crArrow}), canvas.ColoursIn(back));
    const int yMiddle = (ink.top + ink.bottom) / 2;
    EXPECT_EQ(crArrow, canvas.At(ink.right - 1, yMiddle));
    EXPECT_EQ(WHITE, canvas.At(ink.right - 1, yMiddle - 1));
    EXPECT_EQ(WHITE, canvas.At(ink.right - 1, yMiddle + 1));
}

TEST(MenuArrowBox, TheRightEndOfTheItemAsHighAsIt)
{
    const struct
    {
        RECT rcItem;
        UINT uiWidth;
        RECT want;
    } cases[] = {
        {{0, 10, 120, 30}, 13, {107, 10, 120, 30}},
        {{5, 0, 60, 16}, 15, {45, 0, 60, 16}},
        // An item narrower than the box: all of it.
        {{0, 0, 8, 20}, 13, {0, 0, 8, 20}},
    };
    for (const auto& c : cases)
    {
        const RECT rc = MenuArrowBox(c.rcItem, c.uiWidth);
        EXPECT_EQ(c.want.left, rc.left) << c.rcItem.right << " " << c.uiWidth;
        EXPECT_EQ(c.want.top, rc.top);
        EXPECT_EQ(c.want.right, rc.right);
        EXPECT_EQ(c.want.bottom, rc.bottom);
    }
}

// --- Whole items ----------------------------------------------------------------

const int ITEM_TOP = 10;
const int ITEM_W = 120;
const int ITEM_H = 20;
const RECT ITEM_RECT = {0, ITEM_TOP, ITEM_W, ITEM_TOP + ITEM_H};
const RECT ITEM_INSIDE = {1, ITEM_TOP + 1, ITEM_W - 1, ITEM_TOP + ITEM_H - 1};

class MenuDraw : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        Build({Item(1, "Walk"), Item(2, " "), Item(3, "Pictures")});
    }

    bool Draw(Canvas& canvas, UINT uiItem, UINT uAction, UINT uState)
    {
        DRAWITEMSTRUCT dis = {};
        dis.CtlType = ODT_MENU;
        dis.itemID = uiItem;
        dis.itemAction = uAction;
        dis.itemState = uState;
        dis.hwndItem = reinterpret_cast<HWND>(pMgr->GetMenuHandle());
        dis.hDC = canvas.DC();
        dis.rcItem = ITEM_RECT;
        dis.itemData = uiItem;
        return pMgr->DrawItem(&dis);
    }
};

struct DrawCase
{
    const char* pName;
    UINT uiItem;
    UINT uAction;
    UINT uState;
    COLORREF crCorner;            // the item's corner pixel
    COLORREF crPlain;             // inside the frame, where there is no text
    std::set<COLORREF> required;  // colours that must appear inside
    std::set<COLORREF> forbidden; // colours that must not
};

TEST_F(MenuDraw, EveryStatePaintsItsColours)
{
    const DrawCase cases[] = {
        {"normal",
         1,
         ODA_DRAWENTIRE,
         0,
         LOOK_BACK,
         LOOK_BACK,
         {LOOK_TEXT},
         {LOOK_SEL_BACK, LOOK_SEL_FRAME, BLACK}},
        {"selected",
         1,
         ODA_SELECT,
         ODS_SELECTED,
         LOOK_SEL_FRAME,
         LOOK_SEL_BACK,
         {LOOK_TEXT},
         {LOOK_BACK, BLACK}},
        {"grayed",
         1,
         ODA_DRAWENTIRE,
         ODS_GRAYED,
         LOOK_BACK,
         LOOK_BACK,
         {BLACK},
         {LOOK_TEXT, LOOK_SEL_BACK, LOOK_SEL_FRAME}},
        {"selected and grayed",
         1,
         ODA_SELECT,
         ODS_SELECTED | ODS_GRAYED,
         LOOK_BACK,
         LOOK_BACK,
         {BLACK},
         {LOOK_TEXT, LOOK_SEL_BACK, LOOK_SEL_FRAME}},
        {"one space", 2, ODA_DRAWENTIRE, 0, LOOK_BACK, LOOK_BACK, {}, {}},
        {"one space selected", 2, ODA_SELECT, ODS_SELECTED, LOOK_SEL_FRAME, LOOK_SEL_BACK, {}, {}},
    };
    for (const DrawCase& c : cases)
    {
        SCOPED_TRACE(c.pName);
        Canvas canvas(ITEM_W, ITEM_TOP + ITEM_H + 10, CANVAS);
        EXPECT_TRUE(Draw(canvas, c.uiItem, c.uAction, c.uState));
        for (POINT pt : {POINT{0, ITEM_TOP}, POINT{ITEM_W - 1, ITEM_TOP},
                         POINT{0, ITEM_TOP + ITEM_H - 1}, POINT{ITEM_W - 1, ITEM_TOP + ITEM_H - 1}})
            EXPECT_EQ(c.crCorner, canvas.At(pt.x, pt.y));
        // The left column holds no text.
        const RECT column = {1, ITEM_TOP + 1, 16, ITEM_TOP + ITEM_H - 1};
        EXPECT_EQ(std::set<COLORREF>({c.crPlain}), canvas.ColoursIn(column));

        const std::set<COLORREF> inside = canvas.ColoursIn(ITEM_INSIDE);
        for (COLORREF cr : c.required)
            EXPECT_TRUE(inside.count(cr)) << std::hex << cr;
        for (COLORREF cr : c.forbidden)
            EXPECT_FALSE(inside.count(cr)) << std::hex << cr;
        if (c.uiItem == 2)
        {
            EXPECT_EQ(std::set<COLORREF>({c.crPlain}), inside) << "no text is drawn";
        }
        EXPECT_EQ(CANVAS, canvas.At(5, ITEM_TOP - 1)) << "nothing above the item";
        EXPECT_EQ(CANVAS, canvas.At(5, ITEM_TOP + ITEM_H)) << "nothing below the item";
    }
}

TEST_F(MenuDraw, DeselectingRepaintsBackgroundAndText)
{
    Canvas canvas(ITEM_W, ITEM_TOP + ITEM_H + 10, CANVAS);
    ASSERT_TRUE(Draw(canvas, 1, ODA_SELECT, ODS_SELECTED));
    ASSERT_TRUE(Draw(canvas, 1, ODA_SELECT, 0));
    const std::set<COLORREF> colours = canvas.ColoursIn(ITEM_RECT);
    EXPECT_FALSE(colours.count(LOOK_SEL_BACK));
    EXPECT_FALSE(colours.count(LOOK_SEL_FRAME));
    EXPECT_TRUE(colours.count(LOOK_TEXT));
    EXPECT_EQ(LOOK_BACK, canvas.At(0, ITEM_TOP));
}

TEST_F(MenuDraw, TextStartsAfterTheColumnAndTheGap)
{
    for (UINT uiGap : {0u, 10u})
    {
        pLook->uiTextGap = uiGap;
        Canvas canvas(ITEM_W, ITEM_TOP + ITEM_H + 10, CANVAS);
        ASSERT_TRUE(Draw(canvas, 3, ODA_DRAWENTIRE, 0));
        const RECT rcBack = {0, ITEM_TOP, static_cast<LONG>(16 + uiGap), ITEM_TOP + ITEM_H};
        EXPECT_EQ(std::set<COLORREF>({LOOK_BACK}), canvas.ColoursIn(rcBack)) << "gap " << uiGap;
        const RECT rcText = {static_cast<LONG>(16 + uiGap), ITEM_TOP, static_cast<LONG>(20 + uiGap),
                             ITEM_TOP + ITEM_H};
        EXPECT_TRUE(canvas.ColoursIn(rcText).count(LOOK_TEXT)) << "gap " << uiGap;
    }
}

TEST_F(MenuDraw, FocusChangesPaintNothingAndUnknownMenusAreRefused)
{
    Canvas canvas(ITEM_W, ITEM_TOP + ITEM_H + 10, CANVAS);
    const RECT all = {0, 0, ITEM_W, ITEM_TOP + ITEM_H + 10};
    EXPECT_TRUE(Draw(canvas, 1, ODA_FOCUS, ODS_FOCUS));
    EXPECT_EQ(std::set<COLORREF>({CANVAS}), canvas.ColoursIn(all));

    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_MENU;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.hwndItem = reinterpret_cast<HWND>(0x1234);
    dis.hDC = canvas.DC();
    dis.rcItem = ITEM_RECT;
    dis.itemData = 1;
    EXPECT_FALSE(pMgr->DrawItem(&dis));
    EXPECT_EQ(std::set<COLORREF>({CANVAS}), canvas.ColoursIn(all));
}

TEST_F(MenuDraw, AnItemThePopupDoesNotHoldEndsTheProcess)
{
    Canvas canvas(ITEM_W, ITEM_TOP + ITEM_H, CANVAS);
    EXPECT_EXIT(Draw(canvas, 99, ODA_DRAWENTIRE, 0), testing::ExitedWithCode(0), "");
}

// The system paints the opener's arrow in its own colours after the owner
// has drawn the item; a fill of the whole item stands in for that here.
const COLORREF SYSTEM_PAINT = RGB(48, 150, 250);

class MenuArrow : public MenuDraw
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        Build({Item(1, "Walk"), Sub(32, "Pictures", {Item(33, "Main")})});
    }

    // What the system would paint after DrawItem has returned.
    void PaintAsTheSystem(Canvas& canvas)
    {
        HBRUSH hBrush = CreateSolidBrush(SYSTEM_PAINT);
        FillRect(canvas.DC(), &ITEM_RECT, hBrush);
        DeleteObject(hBrush);
    }
};

TEST_F(MenuArrow, OpenersKeepAnArrowInTheirTextColourWhereTheSystemDrawsItsOwn)
{
    const int cxBox = GetSystemMetrics(SM_CXMENUCHECK);
    // Inside the item's frame.
    const RECT box = {ITEM_W - cxBox, ITEM_TOP + 1, ITEM_W - 1, ITEM_TOP + ITEM_H - 1};
    const RECT rest = {0, ITEM_TOP, ITEM_W - cxBox, ITEM_TOP + ITEM_H};
    const struct
    {
        const char* pName;
        UINT uState;
        COLORREF crArrow, crPlain;
    } cases[] = {
        {"normal", 0, LOOK_TEXT, LOOK_BACK},
        {"selected", ODS_SELECTED, LOOK_TEXT, LOOK_SEL_BACK},
        {"grayed", ODS_GRAYED, BLACK, LOOK_BACK},
        {"selected and grayed", ODS_SELECTED | ODS_GRAYED, BLACK, LOOK_BACK},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pName);
        Canvas canvas(ITEM_W, ITEM_TOP + ITEM_H + 10, CANVAS);
        ASSERT_TRUE(Draw(canvas, 32, ODA_SELECT, c.uState));
        PaintAsTheSystem(canvas);
        EXPECT_EQ(std::set<COLORREF>({c.crArrow, c.crPlain}), canvas.ColoursIn(box));
        EXPECT_EQ(std::set<COLORREF>({SYSTEM_PAINT}), canvas.ColoursIn(rest))
            << "the rest of the item is left to the context as it was";
    }

    // A plain item has no arrow and keeps nothing from the system.
    Canvas canvas(ITEM_W, ITEM_TOP + ITEM_H + 10, CANVAS);
    ASSERT_TRUE(Draw(canvas, 1, ODA_DRAWENTIRE, 0));
    EXPECT_FALSE(canvas.ColoursIn(box).count(LOOK_TEXT));
    PaintAsTheSystem(canvas);
    EXPECT_EQ(std::set<COLORREF>({SYSTEM_PAINT}), canvas.ColoursIn(ITEM_RECT));
}

} // namespace
