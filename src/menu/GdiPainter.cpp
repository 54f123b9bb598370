/*
 * Puts the items' colours, arrows and captions on a device context with plain GDI calls.
 * DrawTextClipped carries the longest path: it measures with TextExtent, places with TextOrigin,
 * clips, draws the optional shadow and then the text. Measuring and drawing select the same font,
 * otherwise centred and right-aligned text would land off its place.
 */
#include "GdiPainter.h"

#include "GdiObject.h"
#include "GdiSelection.h"
#include "util/StrBuf.h"

namespace
{

// FillRect and FrameRect share this signature, so one function can hold the brush for both; it
// must outlive the call through pfnPaint.
void PaintSolid(HDC hDC, const RECT* pRect, COLORREF cr,
                int(WINAPI* pfnPaint)(HDC, const RECT*, HBRUSH))
{
    CGdiObject brush(CreateSolidBrush(cr));
    pfnPaint(hDC, pRect, brush.Brush());
}

// Every text of the menu is drawn, and so measured, in the stock GUI font.
HGDIOBJ TextFont()
{
    return GetStockObject(DEFAULT_GUI_FONT);
}

} // namespace

void CGdiPainter::FillSolid(HDC hDC, const RECT* pRect, const COLORREF* pColor)
{
    PaintSolid(hDC, pRect, *pColor, FillRect);
}

void CGdiPainter::FrameSolid(HDC hDC, const RECT* pRect, const COLORREF* pColor)
{
    PaintSolid(hDC, pRect, *pColor, FrameRect);
}

void CGdiPainter::DrawArrow(HDC hDC, const RECT* pBox, const COLORREF* pColor)
{
    // Odd, so that the point sits on one middle row.
    const LONG nHeight = ((pBox->right - pBox->left) / 2) | 1;
    // A box 16 wide and 20 high gives height 8 | 1 = 9 and width 9 / 2 + 1 = 5, placed 5 right and
    // 5 down; the columns are 9, 7, 5, 3 and 1 pixels high.
    const LONG nWidth = nHeight / 2 + 1;
    const LONG x = pBox->left + (pBox->right - pBox->left - nWidth) / 2;
    const LONG y = pBox->top + (pBox->bottom - pBox->top - nHeight) / 2;
    CGdiObject brush(CreateSolidBrush(*pColor));
    // One column a step, each two pixels shorter than the one before.
    for (LONG i = 0; i < nWidth; ++i)
    {
        const RECT rcColumn = {x + i, y + i, x + i + 1, y + nHeight - i};
        FillRect(hDC, &rcColumn, brush.Brush());
    }
}

SIZE CGdiPainter::TextExtent(HDC hDC, const char* pText, UINT uiLen)
{
    CGdiSelection font(hDC, TextFont());
    SIZE ext = {0, 0};
    GetTextExtentPointA(hDC, pText, static_cast<int>(uiLen), &ext);
    return ext;
}

// An alignment other than right or centre counts as left.
POINT CGdiPainter::TextOrigin(const RECT& rc, const SIZE& ext, UINT uAlign)
{
    POINT pt;
    if (uAlign == TEXT_ALIGN_RIGHT)
        pt.x = rc.right - ext.cx;
    else if (uAlign == TEXT_ALIGN_CENTER)
        pt.x = rc.left + (rc.right - rc.left - ext.cx) / 2;
    else
        pt.x = rc.left;
    // Signed division: text taller than the rectangle starts above its top.
    pt.y = rc.top + (rc.bottom - rc.top - ext.cy) / 2;
    return pt;
}

void CGdiPainter::DrawTextClipped(HDC hDC, const CStrBuf& text, const RECT* pRect,
                                  const COLORREF* pText, const COLORREF* pShadow, UINT uAlign,
                                  bool bTransparent, const COLORREF* pBack)
{
    if (!text.HasData())
        return;
    CGdiSelection font(hDC, TextFont());
    const char* pStr = text.GetStr();
    const int nLen = static_cast<int>(text.GetLength());
    const SIZE ext = TextExtent(hDC, pStr, text.GetLength());
    const POINT pt = TextOrigin(*pRect, ext, uAlign);

    COLORREF crOldBack = 0;
    if (bTransparent)
        SetBkMode(hDC, TRANSPARENT);
    else
        crOldBack = SetBkColor(hDC, *pBack);

    // Descenders of text taller than an item still show below its edge.
    CGdiObject clip(CreateRectRgn(pRect->left, pRect->top, pRect->right, pRect->bottom + ext.cy));
    // The context takes a copy of the region, so the clip object can delete its own at scope end.
    SelectClipRgn(hDC, clip.Region());

    COLORREF crOldText;
    if (pShadow)
    {
        // The old colour comes from the first SetTextColor; the second would return the shadow's.
        crOldText = SetTextColor(hDC, *pShadow);
        TextOutA(hDC, pt.x + 1, pt.y + 1, pStr, nLen);
        SetTextColor(hDC, *pText);
    }
    else
    {
        crOldText = SetTextColor(hDC, *pText);
    }
    TextOutA(hDC, pt.x, pt.y, pStr, nLen);

    SelectClipRgn(hDC, nullptr);
    SetTextColor(hDC, crOldText);
    if (bTransparent)
        SetBkMode(hDC, OPAQUE);
    else
        SetBkColor(hDC, crOldBack);
}
