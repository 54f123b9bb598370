#include "IniWriter.h"

#include "EntryCheck.h"
#include "FriendlyIni.h"
#include "SkinCheck.h"

#include "skin/StringSearch.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace zskin
{

const char* const CHARACTER_INI_NOTE =
    "; character.ini, made by zuvel-skin init: build compiles it into the main.conf\n"
    "; and menu.conf the player reads. A note begins with ; and names are read\n"
    "; without case.\n"
    ";\n"
    "; [character]  the keys: Floor (yes or no: stand on the desktop), PicFall,\n"
    ";              Gravity, Chase (picture, radius), Mirror (right or left), Start,\n"
    ";              Next (one line each: picture: choices with weights), PicClimb,\n"
    ";              PicHang, Fullscreen (stay or aside), Scale (1 to 4: screen pixels\n"
    ";              a pixel of the art), Menu (a menu file read at run time, in\n"
    ";              place of [menu]).\n"
    "; [picture N]  one per picture, the list in this order. role is main (the one\n"
    ";              the character stands with), drag (shown while dragged) or list;\n"
    ";              frames cuts the image N.png into frames side by side (or give\n"
    ";              width and height); delay is ms a frame; speed as in 2 px every\n"
    ";              30 ms; direction right, left, up, down, up-left ... or degrees;\n"
    ";              repeat is the frame steps before next (a list picture) comes;\n"
    ";              x and y where it starts; mode pixel or jump; start yes makes it\n"
    ";              the start picture.\n"
    "; [menu]       the colours background, text, chosen background and chosen frame\n"
    ";              as #RRGGBB; the items freeze, walk, hide, quit and pictures (or\n"
    ";              item N) with their captions; picture NAME = caption for each line\n"
    ";              of the pictures' submenu.\n"
    "\n";

namespace
{

bool Digits(const std::string& s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), ::isdigit);
}

std::string LineText(const std::string& strText, int nLine)
{
    std::size_t at = 0;
    for (int n = 1; n < nLine && at != std::string::npos; ++n)
        if ((at = strText.find('\n', at)) != std::string::npos)
            ++at;
    if (at == std::string::npos || at > strText.size())
        return std::string();
    return strText.substr(at, strText.find('\n', at) - at);
}

// The quoted value after the key's first match from p on, as the player
// finds keys (ignoring case); false when there is none.
bool ValueAfter(const char* p, const char* pKey, std::string& v, const char** ppNext = nullptr)
{
    const char* pHit = FindNoCase(p, pKey);
    if (!pHit)
        return false;
    const char* pOpen = pHit + std::strlen(pKey);
    if (ppNext)
        *ppNext = pOpen;
    const char* pClose = *pOpen == '"' ? std::strchr(pOpen + 1, '"') : nullptr;
    if (!pClose || std::memchr(pOpen, '\n', std::size_t(pClose - pOpen)))
        return false;
    v.assign(pOpen + 1, pClose);
    return true;
}

const char* const DIRECTION_WORDS[8] = {"right", "up-right",  "up",   "up-left",
                                        "left",  "down-left", "down", "down-right"};

std::string Direction(const std::string& a)
{
    const int n = std::atoi(a.c_str());
    if (Digits(a) && n % 45 == 0 && n < 360 && std::to_string(n) == a)
        return DIRECTION_WORDS[n / 45];
    return a + " degrees";
}

std::string Colour(unsigned long cr)
{
    char sz[8];
    std::snprintf(sz, sizeof sz, "#%02lX%02lX%02lX", cr & 0xFF, (cr >> 8) & 0xFF, (cr >> 16) & 0xFF);
    return sz;
}

std::string PictureSection(const SKINPICTURE& pic, const std::vector<std::string>& f,
                           const std::vector<std::string>& listNames,
                           const std::map<std::string, int>& frames)
{
    std::string s = "[picture " + pic.strName + "]\n";
    if (pic.strRole == "main picture")
        s += "role = main\n";
    else if (pic.strRole == "drag picture")
        s += "role = drag\n";
    auto put = [&](const char* pName, const std::string& v)
    {
        if (!v.empty())
            s += std::string(pName) + " = " + v + "\n";
    };
    const auto it = frames.find(pic.strName);
    if (it != frames.end())
        put("frames", std::to_string(it->second));
    else
        put("width", f[5]), put("height", f[6]);
    put("delay", f[7]);
    if (f[8] != "0")
        put("repeat", f[8]);
    std::string strNext = f[9];
    if (Digits(strNext) && std::size_t(std::atoi(strNext.c_str())) < listNames.size())
        strNext = listNames[std::size_t(std::atoi(strNext.c_str()))];
    put("next", strNext);
    put("x", f[3]);
    put("y", f[4]);
    const bool bMoves = (f[10] != "0" && !f[10].empty()) || (f[11] != "0" && !f[11].empty());
    if (bMoves && Digits(f[10]) && Digits(f[11]))
        put("speed", f[11] + " px every " + f[10] + " ms");
    else if (bMoves)
        put("interval", f[10]), put("step", f[11]);
    if (f[13] != "0" && !f[13].empty())
        put("direction", Direction(f[13]));
    if (f[12] == "1")
        put("mode", "jump");
    put("mask", f[1]);
    put("colour", f[2]);
    return s + "\n";
}

// strMenuFile: the menu file the player reads at run time, if any.
std::string CharacterSection(const std::string& strMain, const std::string& strMenuFile)
{
    static const char* const KEYS[] = {"Floor",  "PicFall", "Gravity",  "Chase",   "Fullscreen",
                                       "Mirror", "Start",   "PicClimb", "PicHang", "Scale"};
    std::string s = strMenuFile.empty() ? std::string() : "Menu = " + strMenuFile + "\n";
    std::string v;
    for (const char* pKey : KEYS)
        if (ValueAfter(strMain.c_str(), (std::string(pKey) + "=").c_str(), v))
            s += std::string(pKey) + " = " +
                 (std::string(pKey) == "Floor" && (v == "1" || v == "0") ? (v == "1" ? "yes" : "no") : v) +
                 "\n";
    // Every Next line the player finds is a line of its own.
    const char* p = strMain.c_str();
    for (const char* pNext = nullptr; FindNoCase(p, "Next="); p = pNext)
    {
        if (ValueAfter(p, "Next=", v, &pNext))
            s += "Next = " + v + "\n";
    }
    return s.empty() ? s : "[character]\n" + s + "\n";
}

struct ITEMNAME
{
    int nItem;
    const char* pName;
};

const ITEMNAME ITEM_NAMES[] = {{1, "freeze"}, {2, "walk"}, {3, "hide"}, {4, "quit"}, {32, "pictures"}};

std::string MenuSection(const std::string& strMenuText)
{
    std::string text = strMenuText;
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);
    std::vector<std::string> lines;
    for (std::size_t at = 0; at <= text.size();)
    {
        const std::size_t end = text.find('\n', at);
        std::string l = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (!l.empty() && l.back() == '\r')
            l.pop_back();
        lines.push_back(l);
        at = end == std::string::npos ? text.size() + 1 : end + 1;
    }
    std::size_t i = 0;
    while (i < lines.size() && !FindNoCase(lines[i].c_str(), "MenuUI="))
        ++i;
    if (i == lines.size())
        return std::string();
    std::string s = "[menu]\n";
    const char* p = FindNoCase(lines[i].c_str(), "MenuUI=") + 8;
    for (int c = 0; c < 4; ++c)
    {
        char* pEnd = nullptr;
        const unsigned long cr = std::strtoul(p, &pEnd, 10);
        s += std::string(MENU_COLOUR_NAMES[c]) + " = " + Colour(cr) + "\n";
        p = *pEnd == ',' ? pEnd + 1 : pEnd;
    }
    // The items, one a line right after MenuUI; the first other line ends them.
    for (++i; i < lines.size(); ++i)
    {
        const std::string& l = lines[i];
        std::size_t d = 0;
        while (d < l.size() && std::isdigit(static_cast<unsigned char>(l[d])))
            ++d;
        const std::size_t close = l.find('"', d + 2);
        if (!d || l.compare(d, 2, "=\"") != 0 || close == std::string::npos)
            break;
        const int n = std::atoi(l.c_str());
        std::string strName = "item " + std::to_string(n);
        for (const ITEMNAME& item : ITEM_NAMES)
            if (item.nItem == n)
                strName = item.pName;
        s += strName + " = " + l.substr(d + 2, close - d - 2) + "\n";
    }
    if (i < lines.size() && FindNoCase(lines[i].c_str(), "PicNum="))
    {
        const long nPics = std::strtol(FindNoCase(lines[i].c_str(), "PicNum=") + 8, nullptr, 10);
        for (long k = 0; k < nPics && ++i < lines.size(); ++k)
        {
            const std::string& l = lines[i];
            const std::size_t eq = l.find('=');
            const std::size_t close = eq == std::string::npos ? eq : l.find('"', eq + 2);
            if (close == std::string::npos || l.compare(eq, 2, "=\"") != 0)
                break;
            s += "picture " + l.substr(eq + 2, close - eq - 2) + " = " + l.substr(0, eq) + "\n";
        }
    }
    return s;
}

} // namespace

std::string WriteCharacterIni(const std::string& strMain, const std::string& strMenu,
                              const std::map<std::string, int>& frames, const std::string& strNote)
{
    CReport scratch;
    CSkinCheck check;
    check.CheckMain(strMain, scratch);
    std::vector<std::string> listNames;
    for (const SKINPICTURE& p : check.Pictures())
        if (p.strRole.compare(0, 4, "list") == 0)
            listNames.push_back(p.strName);
    std::string s =
        strNote + CharacterSection(strMain, check.MenuInPackage() ? std::string() : check.MenuName());
    for (const SKINPICTURE& p : check.Pictures())
    {
        const std::string line = LineText(strMain, p.nLine);
        const char* pKey = p.strRole == "main picture"   ? "PicMain="
                           : p.strRole == "drag picture" ? "PicCap="
                                                         : "Pic=";
        std::string strEntry;
        if (!ValueAfter(line.c_str(), pKey, strEntry))
            continue;
        std::vector<std::string> f = SplitEntry(strEntry);
        f.resize(ENTRY_FIELDS);
        s += PictureSection(p, f, listNames, frames);
    }
    const std::string strMenuPart = strMenu.empty() ? std::string() : MenuSection(strMenu);
    // A menu in UTF-8 keeps its mark at the head of the whole text.
    const bool bMark = strMenu.compare(0, 3, "\xEF\xBB\xBF") == 0;
    return (bMark ? "\xEF\xBB\xBF" : "") + s + strMenuPart;
}

} // namespace zskin
