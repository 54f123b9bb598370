#include "PreviewPage.h"

#include "Guard.h"
#include "Paths.h"
#include "Sheet.h"

#include "character/MenuConfig.h"
#include "character/MenuLook.h"
#include "character/MenuRes.h"
#include "motion/HandOverGraph.h"
#include "util/StrBuf.h"

#include <stb_image_write.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace zskin
{

namespace
{

const std::uint32_t PAPER = 0xF4F4F0;
// Graph nodes: a square of this side, its colour a band round the thumbnail.
const int NODE = 100;
const int BAND = 6;
const int THUMB = NODE - 2 * BAND - 4;
// The largest a picture is shown at; small ones are scaled up whole.
const int SHOW_MAX = 160;

void AppendBytes(void* pContext, void* pData, int n)
{
    auto& out = *static_cast<std::vector<std::uint8_t>*>(pContext);
    const auto* p = static_cast<const std::uint8_t*>(pData);
    out.insert(out.end(), p, p + n);
}

std::string Base64(const std::vector<std::uint8_t>& data)
{
    static const char ABC[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string s;
    s.reserve((data.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < data.size(); i += 3)
    {
        const std::uint32_t n = (std::uint32_t(data[i]) << 16) |
                                (i + 1 < data.size() ? std::uint32_t(data[i + 1]) << 8 : 0) |
                                (i + 2 < data.size() ? data[i + 2] : 0);
        s += ABC[(n >> 18) & 63];
        s += ABC[(n >> 12) & 63];
        s += i + 1 < data.size() ? ABC[(n >> 6) & 63] : '=';
        s += i + 2 < data.size() ? ABC[n & 63] : '=';
    }
    return s;
}

std::string PngUri(const RGBAIMAGE& img)
{
    std::vector<std::uint8_t> png;
    if (img.nWidth > 0 && img.nHeight > 0)
        stbi_write_png_to_func(AppendBytes, &png, img.nWidth, img.nHeight, 4, img.pixels.data(),
                               img.nWidth * 4);
    return "data:image/png;base64," + Base64(png);
}

std::string Escape(const std::string& s)
{
    std::string out;
    for (char ch : s)
        switch (ch)
        {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += ch;
        }
    return out;
}

std::string Hex(std::uint32_t rgb)
{
    char sz[8];
    std::snprintf(sz, sizeof sz, "#%06X", unsigned(rgb & 0xFFFFFF));
    return sz;
}

std::string Num(double d)
{
    char sz[32];
    std::snprintf(sz, sizeof sz, "%.1f", d);
    return sz;
}

long ListIndex(const PICTUREVIEW& p)
{
    const std::string prefix = "list picture ";
    return p.strRole.compare(0, prefix.size(), prefix) == 0
               ? std::strtol(p.strRole.c_str() + prefix.size(), nullptr, 10)
               : -1;
}

// A cell: a frame with a pixel more on every side for its outline.
struct CELL
{
    int w, h;
};

// The frames the player cut are within its ceilings; a picture it did not
// load has only the size its entry asks, which may be any number: its empty
// cell is drawn at most as large as a picture is shown.
CELL CellOf(const PICTUREVIEW& p)
{
    if (!p.frames.empty())
        return {int(p.nWidth) + 2, int(p.nHeight) + 2};
    const auto side = [](long n)
    { return int(std::min<long>(std::max<long>(n, 0), SHOW_MAX)) + 2; };
    return {side(p.nWidth), side(p.nHeight)};
}

// The frames side by side, each in its cell.
RGBAIMAGE CellStrip(const PICTUREVIEW& p)
{
    const int cw = CellOf(p).w, ch = CellOf(p).h;
    const int n = std::max<int>(1, int(p.frames.size()));
    RGBAIMAGE strip(cw * n, ch);
    for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw * n; ++x)
            strip.Set(x, y, PAPER, 255);
    for (std::size_t i = 0; i < p.frames.size(); ++i)
        DrawFrame(strip, p.frames[i], int(i) * cw + 1, 1);
    return strip;
}

int ScaleOf(const PICTUREVIEW& p)
{
    const int nLarger = std::max(1, std::max(CellOf(p).w, CellOf(p).h) - 2);
    return std::max(1, std::min(4, SHOW_MAX / nLarger));
}

// One picture: its frames animated at its delay, its strip, its words.
std::string PictureCard(const PICTUREVIEW& p, const std::string& strWords, std::size_t i)
{
    const RGBAIMAGE strip = CellStrip(p);
    const std::string uri = PngUri(strip);
    const int k = ScaleOf(p), cw = CellOf(p).w, ch = CellOf(p).h;
    const std::size_t n = std::max<std::size_t>(1, p.frames.size());
    std::string s = "<section class=\"card\" id=\"picture-" + std::to_string(i) + "\">\n";
    s += "<h3>" + Escape(p.strName) + " <small>" + Escape(p.strRole) + ", " +
         std::to_string(p.nWidth) + "&times;" + std::to_string(p.nHeight) + ", " +
         std::to_string(p.frames.size()) + (p.frames.size() == 1 ? " frame" : " frames") + ", " +
         std::to_string(p.dwFrameDelay) + " ms each</small></h3>\n";
    s += "<div class=\"anim\" data-picture=\"" + Escape(p.strName) + "\" data-frames=\"" +
         std::to_string(n) + "\" data-delay=\"" + std::to_string(p.dwFrameDelay) +
         "\" data-cell=\"" + std::to_string(cw * k) +
         "\" data-frame=\"0\" style=\"width:" + std::to_string(cw * k) +
         "px;height:" + std::to_string(ch * k) + "px;background-image:url(" + uri +
         ");background-size:" + std::to_string(cw * k * n) + "px " + std::to_string(ch * k) +
         "px\"></div>\n";
    s += "<div class=\"strip\"><img alt=\"every frame of " + Escape(p.strName) + "\" src=\"" + uri +
         "\" width=\"" + std::to_string(strip.nWidth) + "\" height=\"" +
         std::to_string(strip.nHeight) + "\"></div>\n";
    s += "<p>" + Escape(strWords) + "</p>\n</section>\n";
    return s;
}

struct EDGE
{
    std::size_t from, to;
    std::string strLabel;
    bool bDashed;
};

class CGraph
{
public:
    explicit CGraph(const CHARACTERVIEW& v) : view(v)
    {
        for (std::size_t i = 0; i < view.pictures.size(); ++i)
        {
            const long n = ListIndex(view.pictures[i]);
            if (n >= 0)
                list[n] = i;
            else if (view.pictures[i].strRole == "main picture")
                nMain = long(i);
        }
        Edges();
    }
    std::string Svg() const;

private:
    void Add(std::size_t from, std::size_t to, const std::string& strLabel, bool bDashed)
    {
        for (EDGE& e : edges)
            if (e.from == from && e.to == to)
            {
                e.strLabel += ", " + strLabel;
                return;
            }
        edges.push_back(EDGE{from, to, strLabel, bDashed});
    }
    void Edges();
    std::string Node(std::size_t i, double x, double y) const;
    std::string Note(std::size_t i) const;

    const CHARACTERVIEW& view;
    std::map<long, std::size_t> list;
    long nMain = -1;
    std::vector<EDGE> edges;
};

void CGraph::Edges()
{
    // Every choice is drawn, dashed where the player never takes it; what
    // may follow is HandOverGraph.h's.
    const FOLLOWRULES rules(view.behave, view.desktop, DWORD(list.size()));
    for (const auto& l : list)
    {
        const PICTUREVIEW& p = view.pictures[l.second];
        const FOLLOWPIC pic = {p.dwRepeat, p.nNext, p.dwMoveInterval && p.dStepX != 0.0};
        if (const NEXTLINE* pLine = view.behave.LineOf(l.first))
            for (DWORD i = 0; i < pLine->dwCount; ++i)
            {
                const NEXTCHOICE& c = pLine->choices[i];
                if (!list.count(c.nPic))
                    continue;
                const long nShare = std::lround(100.0 * c.wWeight / pLine->dwTotal);
                const bool bWall = rules.CanClimb() && c.nPic == view.behave.nClimbPic &&
                                   !rules.OnWall(l.first);
                Add(l.second, list.at(c.nPic),
                    std::string(c.bTurned ? "~" : "") + std::to_string(c.wWeight) + " (" +
                        std::to_string(nShare) + " %)" + (bWall ? " at a wall" : ""),
                    WhyNeverTaken(rules, l.first, pic, c) != NeverTaken::No);
            }
        FOLLOWER followers[NEXT_CHOICES + 1];
        const DWORD dwCount = FollowersOf(rules, l.first, pic, followers);
        for (DWORD i = 0; i < dwCount; ++i)
        {
            const FOLLOWER& f = followers[i];
            if (f.way == FollowWay::Entry && list.count(f.nPic))
                Add(l.second, list.at(f.nPic), "after " + std::to_string(p.dwRepeat), false);
            else if (f.way == FollowWay::Top && list.count(f.nPic))
                Add(l.second, list.at(f.nPic), "at the top", false);
        }
    }
    // The walk command starts list picture 0 from the main picture.
    if (nMain >= 0 && list.count(0))
        Add(std::size_t(nMain), list.at(0), "menu: walk", true);
}

// What a node does besides its hand-overs.
std::string CGraph::Note(std::size_t i) const
{
    const long n = ListIndex(view.pictures[i]);
    if (view.pictures[i].strRole == "drag picture")
        return "while dragged";
    if (n >= 0 && n == view.desktop.nFallPic)
        return "while falling";
    if (n >= 0 && n == view.desktop.nChasePic)
        return "chases the cursor";
    if (n >= 0 && n == view.behave.nStartPic)
        return "starts here";
    if (long(i) == nMain && view.behave.nStartPic < 0)
        return "starts here";
    return std::string();
}

std::string CGraph::Node(std::size_t i, double x, double y) const
{
    const PICTUREVIEW& p = view.pictures[i];
    const std::string colour = Hex(NodeColour(i, view.pictures.size()));
    std::string s = "<g class=\"node\" data-picture=\"" + Escape(p.strName) + "\" data-colour=\"" +
                    colour + "\">";
    s += "<rect x=\"" + Num(x - NODE / 2.0) + "\" y=\"" + Num(y - NODE / 2.0) + "\" width=\"" +
         std::to_string(NODE) + "\" height=\"" + std::to_string(NODE) + "\" fill=\"" + colour +
         "\"/>";
    s += "<rect x=\"" + Num(x - NODE / 2.0 + BAND) + "\" y=\"" + Num(y - NODE / 2.0 + BAND) +
         "\" width=\"" + std::to_string(NODE - 2 * BAND) + "\" height=\"" +
         std::to_string(NODE - 2 * BAND) + "\" fill=\"#FFFFFF\"/>";
    if (!p.frames.empty())
    {
        RGBAIMAGE cell = CellStrip(p).Crop(0, 0, CellOf(p).w, CellOf(p).h);
        const double k = std::min(1.0 * THUMB / cell.nWidth, 1.0 * THUMB / cell.nHeight);
        const double w = cell.nWidth * k, h = cell.nHeight * k;
        s += "<image x=\"" + Num(x - w / 2) + "\" y=\"" + Num(y - h / 2) + "\" width=\"" + Num(w) +
             "\" height=\"" + Num(h) + "\" href=\"" + PngUri(cell) + "\"/>";
    }
    s += "<text x=\"" + Num(x) + "\" y=\"" + Num(y + NODE / 2.0 + 16) +
         "\" text-anchor=\"middle\">" + Escape(p.strName) + "</text>";
    const std::string strNote = Note(i);
    if (!strNote.empty())
        s += "<text class=\"note\" x=\"" + Num(x) + "\" y=\"" + Num(y + NODE / 2.0 + 30) +
             "\" text-anchor=\"middle\">" + Escape(strNote) + "</text>";
    return s + "</g>\n";
}

// The pictures on a circle, the arrows between them bent a little so the
// two ways between a pair stay apart.
std::string CGraph::Svg() const
{
    const std::size_t n = view.pictures.size();
    const double r = n <= 1 ? 0 : std::max(220.0, n * (NODE + 110) / (2 * 3.14159265));
    // Room beyond the circle for a loop's arrow and its words.
    const double m = NODE / 2.0 + 150, size = 2 * (r + m);
    std::vector<double> xs(n), ys(n), angles(n);
    for (std::size_t i = 0; i < n; ++i)
    {
        angles[i] = -3.14159265 / 2 + 2 * 3.14159265 * double(i) / double(n ? n : 1);
        xs[i] = size / 2 + r * std::cos(angles[i]);
        ys[i] = size / 2 + r * std::sin(angles[i]);
    }
    std::string s = "<svg class=\"graph\" width=\"" + Num(size) + "\" height=\"" + Num(size) +
                    "\" viewBox=\"0 0 " + Num(size) + " " + Num(size) +
                    "\" shape-rendering=\"crispEdges\">\n<defs><marker id=\"arrow\" "
                    "viewBox=\"0 0 10 10\" refX=\"10\" refY=\"5\" markerWidth=\"8\" "
                    "markerHeight=\"8\" orient=\"auto-start-reverse\"><path d=\"M0,0 L10,5 L0,10 "
                    "z\" fill=\"#333\"/></marker></defs>\n";
    std::string labels;
    for (const EDGE& e : edges)
    {
        std::string d;
        double lx, ly;
        if (e.from == e.to)
        {
            const double ux = std::cos(angles[e.from]), uy = std::sin(angles[e.from]);
            const double cx = xs[e.from], cy = ys[e.from], h = NODE / 2.0;
            d = "M" + Num(cx + ux * h - uy * 20) + "," + Num(cy + uy * h + ux * 20) + " C" +
                Num(cx + ux * (h + 60) - uy * 45) + "," + Num(cy + uy * (h + 60) + ux * 45) + " " +
                Num(cx + ux * (h + 60) + uy * 45) + "," + Num(cy + uy * (h + 60) - ux * 45) + " " +
                Num(cx + ux * h + uy * 20) + "," + Num(cy + uy * h - ux * 20);
            lx = cx + ux * (h + 62);
            ly = cy + uy * (h + 62);
        }
        else
        {
            const double dx = xs[e.to] - xs[e.from], dy = ys[e.to] - ys[e.from];
            const double len = std::max(1.0, std::sqrt(dx * dx + dy * dy));
            const double ux = dx / len, uy = dy / len, cut = NODE * 0.62;
            const double x0 = xs[e.from] + ux * cut, y0 = ys[e.from] + uy * cut;
            const double x1 = xs[e.to] - ux * cut, y1 = ys[e.to] - uy * cut;
            // Bent to the left of the way it goes.
            const double qx = (x0 + x1) / 2 + uy * 28, qy = (y0 + y1) / 2 - ux * 28;
            d = "M" + Num(x0) + "," + Num(y0) + " Q" + Num(qx) + "," + Num(qy) + " " + Num(x1) +
                "," + Num(y1);
            lx = 0.25 * x0 + 0.5 * qx + 0.25 * x1 + uy * 8;
            ly = 0.25 * y0 + 0.5 * qy + 0.25 * y1 - ux * 8;
        }
        s += "<path class=\"edge\" d=\"" + d +
             "\" fill=\"none\" stroke=\"#333\" stroke-width=\"1.5\"" +
             (e.bDashed ? " stroke-dasharray=\"5,4\"" : "") +
             " marker-end=\"url(#arrow)\" shape-rendering=\"geometricPrecision\"/>\n";
        labels += "<text class=\"weight\" x=\"" + Num(lx) + "\" y=\"" + Num(ly) +
                  "\" text-anchor=\"middle\">" + Escape(e.strLabel) + "</text>\n";
    }
    for (std::size_t i = 0; i < n; ++i)
        s += Node(i, xs[i], ys[i]);
    // The weights over everything, so no node hides one.
    return s + labels + "</svg>\n";
}

// A caption as the player shows it, as UTF-8: the stand-in bytes for a
// double quote and an equals sign, and ANSI text read in the system's code
// page.
std::string Caption(const MENURES& r)
{
    std::string s(r.pszText ? r.pszText : "", r.pszText ? r.uiTextLen : 0);
    std::replace(s.begin(), s.end(), '\x1B', '"');
    std::replace(s.begin(), s.end(), '\x1A', '=');
    if (r.bUtf8 || s.empty())
        return s;
    const int n = MultiByteToWideChar(CP_ACP, 0, s.data(), int(s.size()), nullptr, 0);
    std::wstring w(std::size_t(n > 0 ? n : 0), L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_ACP, 0, s.data(), int(s.size()), &w[0], n);
    return Utf8(w);
}

std::uint32_t Rgb(COLORREF cr)
{
    return ((cr & 0xFF) << 16) | (cr & 0xFF00) | ((cr >> 16) & 0xFF);
}

std::string MenuBox(const MENURES& r, const MENULOOK& look, bool bRoot)
{
    std::string s = "<ul class=\"menu\" style=\"background:" + Hex(Rgb(look.crBack)) +
                    ";color:" + Hex(Rgb(look.crText)) + "\">";
    for (UINT i = 0; i < r.uiMenuResNum; ++i)
    {
        const MENURES& item = r.pSubMenuRes[i];
        // The first item as it looks while the mouse is on it.
        const bool bChosen = bRoot && i == 0;
        s += "<li" +
             (bChosen ? std::string(" class=\"chosen\" style=\"background:") +
                            Hex(Rgb(look.crSelBack)) + ";outline:1px solid " +
                            Hex(Rgb(look.crSelFrame)) + "\""
                      : std::string()) +
             ">" + Escape(Caption(item));
        if (item.bHasSub)
            s += " <span class=\"sub\">&#9656;</span>" + MenuBox(item, look, false);
        s += "</li>";
    }
    return s + "</ul>";
}

std::string MenuSection(const CHARACTERVIEW& view)
{
    std::string s = "<h2>Menu</h2>\n";
    if (view.strMenuText.empty())
        return s + "<p>The character has no menu text in its package" +
               (view.strMenuName.empty()
                    ? std::string(".")
                    : ": its menu comes from \"" + Escape(view.strMenuName) + "\" beside it.") +
               "</p>\n";
    CStrBuf text(view.strMenuText.data(), DWORD(view.strMenuText.size()));
    MENULOOK look;
    MENUPARSE parse = {};
    const MENUPICTURES none = {nullptr, nullptr, nullptr, 0};
    bool bParsed = false;
    try
    {
        Guarded([&] { bParsed = ParseMenuConfig(text, none, &look, &parse); });
    }
    catch (const PlayerFault&)
    {
        bParsed = false;
    }
    if (!bParsed || !parse.pRoot)
        return s + "<p>The player cannot read this menu text: the character has no menu.</p>\n";
    s += "<p>As the player draws it (the first item as it shows under the mouse; submenus "
         "open beside). Colours: back " +
         Hex(Rgb(look.crBack)) + ", text " + Hex(Rgb(look.crText)) + ", chosen back " +
         Hex(Rgb(look.crSelBack)) + ", its frame " + Hex(Rgb(look.crSelFrame)) +
         ".</p>\n<div class=\"menus\">" + MenuBox(*parse.pRoot, look, true) + "</div>\n";
    FreeMenuTree(parse.pRoot);
    return s;
}

const char* const STYLE =
    "body{font:14px/1.4 sans-serif;margin:16px;background:#F4F4F0;color:#202020}"
    "h1{font-size:20px}h2{font-size:17px;margin-top:28px}h3{font-size:15px;margin:0 0 6px}"
    "small{font-weight:normal;color:#555}"
    ".cards{display:flex;flex-wrap:wrap;gap:12px}"
    ".card{background:#FFF;border:1px solid #CCC;padding:10px;max-width:520px}"
    ".anim{image-rendering:pixelated;background-repeat:no-repeat;background-position:0 0}"
    ".strip{overflow-x:auto;margin:6px 0}.strip img{image-rendering:pixelated}"
    "pre{background:#FFF;border:1px solid #CCC;padding:8px;white-space:pre-wrap}"
    ".graph text{font:12px sans-serif;fill:#202020}.graph text.note{fill:#666;font-style:italic}"
    ".graph text.weight{fill:#1A3F7A;paint-order:stroke;stroke:#F4F4F0;stroke-width:3px}"
    ".menus ul.menu{list-style:none;margin:0;padding:2px 0;display:inline-block;"
    "vertical-align:top;font:12px Tahoma,sans-serif;box-shadow:2px 2px 4px #999;min-width:140px}"
    ".menus li{height:20px;line-height:20px;padding:0 22px 0 18px;position:relative;"
    "white-space:nowrap}"
    ".menus li ul.menu{position:absolute;left:100%;top:0;margin-left:4px}"
    ".menus li .sub{position:absolute;right:6px}\n";

// Each picture's frames step at its own delay, the frame read from the clock
// so that late or bunched timers never put a picture out of step; every
// picture keeps where it is on the page, for checks from outside.
const char* const SCRIPT =
    "document.querySelectorAll('.anim').forEach(function(el){"
    "var n=+el.dataset.frames,d=+el.dataset.delay,w=+el.dataset.cell;"
    "if(n<2||!d)return;"
    "setInterval(function(){var f=Math.floor(performance.now()/d)%n;"
    "el.style.backgroundPosition=(-f*w)+'px 0';el.dataset.frame=f;},Math.max(10,d/4));});\n"
    "function keepBoxes(){document.querySelectorAll('.anim,.node').forEach(function(el){"
    "var r=el.getBoundingClientRect();el.dataset.box=[Math.round(r.left+scrollX),"
    "Math.round(r.top+scrollY),Math.round(r.width),Math.round(r.height)].join(',');});}\n"
    "keepBoxes();window.addEventListener('load',keepBoxes);\n";

} // namespace

unsigned long NodeColour(std::size_t i, std::size_t n)
{
    // Hues round the circle, saturated and mid-light: none is a grey of the
    // checkerboard, nor the outline's magenta at the same lightness.
    const double h = std::fmod(20.0 + 360.0 * double(i) / double(n ? n : 1), 360.0) / 60.0;
    const double dLight = 0.42, dSat = 0.8;
    const double c = (1 - std::fabs(2 * dLight - 1)) * dSat;
    const double x = c * (1 - std::fabs(std::fmod(h, 2.0) - 1)), m = dLight - c / 2;
    double r = 0, g = 0, b = 0;
    switch (int(h))
    {
    case 0:
        r = c, g = x;
        break;
    case 1:
        r = x, g = c;
        break;
    case 2:
        g = c, b = x;
        break;
    case 3:
        g = x, b = c;
        break;
    case 4:
        r = x, b = c;
        break;
    default:
        r = c, b = x;
        break;
    }
    auto byte = [m](double v)
    { return (unsigned long)std::lround(std::min(1.0, std::max(0.0, v + m)) * 255); };
    return (byte(r) << 16) | (byte(g) << 8) | byte(b);
}

std::string PreviewPageHtml(const CHARACTERVIEW& view, const PAGEWORDS& words)
{
    std::string s = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n<title>" +
                    Escape(words.strTitle) + "</title>\n<style>" + STYLE +
                    "</style></head>\n<body>\n";
    s += "<h1>" + Escape(words.strTitle) + "</h1>\n";
    if (!view.bStarts)
        s += "<p><strong>The player would not start this character: " + Escape(view.strProblem) +
             "</strong></p>\n";
    s += "<pre>" + Escape(words.strDesktop + words.strLiving) + "</pre>\n";
    s += "<h2>Hand-overs and choices</h2>\n<p>Each picture in a colour of its own; an arrow goes "
         "to the picture that follows, with its weight and share for a Next choice (~ walks the "
         "other way) or the frame steps after which an entry hands over. Dashed: taken only from "
         "the menu, or never (a repeat of 0).</p>\n";
    s += CGraph(view).Svg();
    s += "<h2>Pictures</h2>\n<div class=\"cards\">\n";
    for (std::size_t i = 0; i < view.pictures.size(); ++i)
        s += PictureCard(view.pictures[i], i < words.behaviours.size() ? words.behaviours[i] : "",
                         i);
    s += "</div>\n";
    s += MenuSection(view);
    s += "<script>" + std::string(SCRIPT) + "</script>\n</body></html>\n";
    return s;
}

} // namespace zskin
