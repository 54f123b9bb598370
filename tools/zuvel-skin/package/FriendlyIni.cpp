#include "FriendlyIni.h"

#include "Image.h"
#include "Paths.h"
#include "SkinCheck.h"

#include "character/ExtraKeys.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace zskin
{

namespace
{

std::string Trim(const std::string& s)
{
    const std::size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return std::string();
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// Lower case, "-" and "_" as blanks, one blank between words.
std::string KeyOf(const std::string& s)
{
    std::string out;
    for (char ch : Trim(s))
    {
        const char c = ch == '-' || ch == '_' || ch == '\t' ? ' '
                                                            : static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (c != ' ' || (!out.empty() && out.back() != ' '))
            out += c;
    }
    return out;
}

bool Digits(const std::string& s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), ::isdigit);
}

std::string Q(const std::string& s)
{
    return "\"" + s + "\"";
}

bool Yes(const std::string& v, bool& bYes)
{
    const std::string k = KeyOf(v);
    bYes = k == "yes" || k == "1" || k == "on" || k == "true";
    return bYes || k == "no" || k == "0" || k == "off" || k == "false";
}

// Blanks after the commas of a value taken out: "walk, 150" is "walk,150".
std::string Packed(const std::string& v)
{
    std::string out;
    for (std::size_t i = 0; i < v.size(); ++i)
    {
        out += v[i];
        if (v[i] == ',')
            while (i + 1 < v.size() && (v[i + 1] == ' ' || v[i + 1] == '\t'))
                ++i;
    }
    // And before them.
    std::string t;
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        if ((out[i] == ' ' || out[i] == '\t') && out.find_first_not_of(" \t", i) != std::string::npos &&
            out[out.find_first_not_of(" \t", i)] == ',')
            continue;
        t += out[i];
    }
    return t;
}

struct DIRECTION
{
    const char* pWord; // without separators
    int nAngle;
};

const DIRECTION DIRECTIONS[] = {
    {"right", 0},     {"upright", 45},  {"rightup", 45},    {"up", 90},
    {"upleft", 135},  {"leftup", 135},  {"left", 180},      {"downleft", 225},
    {"leftdown", 225}, {"down", 270},   {"downright", 315}, {"rightdown", 315},
};

// The angle field of a direction in words or degrees; false when it is neither.
bool AngleOf(const std::string& v, std::string& strAngle)
{
    std::string word;
    for (char ch : KeyOf(v))
        if (ch != ' ')
            word += ch;
    for (const DIRECTION& d : DIRECTIONS)
        if (word == d.pWord)
            return strAngle = std::to_string(d.nAngle), true;
    std::string n = word;
    for (const char* pUnit : {"degrees", "degree", "deg", "\xC2\xB0"})
        if (n.size() > std::strlen(pUnit) && n.compare(n.size() - std::strlen(pUnit), std::string::npos, pUnit) == 0)
        {
            n.erase(n.size() - std::strlen(pUnit));
            break;
        }
    if (!Digits(n) || n.size() > 3 || std::atoi(n.c_str()) >= 360)
        return false;
    strAngle = n;
    return true;
}

// "2 px every 30 ms", "2 every 30", "2px/30ms": the step and the interval.
bool SpeedOf(const std::string& v, std::string& strStep, std::string& strInterval)
{
    std::vector<std::string> numbers;
    std::string rest;
    for (std::size_t i = 0; i < v.size();)
    {
        if (std::isdigit(static_cast<unsigned char>(v[i])))
        {
            std::size_t j = i;
            while (j < v.size() && std::isdigit(static_cast<unsigned char>(v[j])))
                ++j;
            numbers.push_back(v.substr(i, j - i));
            rest += '#';
            i = j;
        }
        else
            rest += static_cast<char>(std::tolower(static_cast<unsigned char>(v[i++])));
    }
    std::string words;
    for (char ch : rest)
        if (ch != ' ' && ch != '\t')
            words += ch;
    if (numbers.size() != 2 || !(words == "#px every#ms" || words == "#pxevery#ms" || words == "#every#" ||
                                 words == "#/#" || words == "#px/#ms" || words == "#pxevery#" ||
                                 words == "#every#ms"))
        return false;
    strStep = numbers[0];
    strInterval = numbers[1];
    return true;
}

bool HexColourOf(const std::string& v, unsigned long& cr)
{
    std::string hex = Trim(v);
    if (!hex.empty() && hex[0] == '#')
        hex.erase(0, 1);
    if (hex.size() != 6 || !std::all_of(hex.begin(), hex.end(), ::isxdigit))
        return false;
    const unsigned long rgb = std::strtoul(hex.c_str(), nullptr, 16);
    // The player's colour value: blue times 65536 plus green times 256 plus red.
    cr = ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
    return true;
}

// The keys of [character]: the extra keys of main.conf by name, and Menu.
const std::vector<std::string>& KeyNames()
{
    static const std::vector<std::string> names = []
    {
        std::vector<std::string> n;
        for (const EXTRAKEY& key : EXTRA_KEYS)
            n.emplace_back(key.pKey, std::strlen(key.pKey) - 1);
        n.emplace_back("Menu");
        return n;
    }();
    return names;
}

const char* const PICTURE_FIELDS =
    "role, frames, width, height, delay, repeat, next, x, y, speed (or step and interval), "
    "direction, mode, mask, colour and start";

struct MENUITEM
{
    const char* pName;
    int nItem;
};

const MENUITEM MENU_ITEMS[] = {
    {"freeze", 1}, {"walk", 2}, {"hide", 3}, {"quit", 4}, {"pictures", 32},
};


// The place checks' words for the field they are about ("field N (" aside).
struct FIELDWORDS
{
    const char* pWords;
    int nField;
};

const FIELDWORDS FIELD_WORDS[] = {
    {"): x is ", 4},
    {"): y is ", 5},
    {" it lies wholly outside a ", 4},
    {"): frames of ", 6},
};

} // namespace

const CFriendlyIni::LINE* CFriendlyIni::SECTION::Find(const char* pKey) const
{
    for (const LINE& l : lines)
        if (l.strKey == pKey)
            return &l;
    return nullptr;
}

bool CFriendlyIni::Read(const std::string& strIni, CReport& report)
{
    std::string text = strIni;
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);
    std::size_t at = 0;
    bool bOk = true;
    for (int n = 1; at <= text.size(); ++n)
    {
        const std::size_t end = text.find('\n', at);
        const std::string line = Trim(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end == std::string::npos ? text.size() + 1 : end + 1;
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line[0] == '[')
        {
            const std::size_t close = line.find(']');
            SECTION s;
            s.nLine = n;
            std::string name = Trim(line.substr(1, close == std::string::npos ? std::string::npos : close - 1));
            if (KeyOf(name).compare(0, 8, "picture ") == 0)
                name = Trim(name.substr(8));
            s.strName = name;
            if (close == std::string::npos || name.empty() ||
                name.find_first_of(",\"=") != std::string::npos)
            {
                report.Error(PlayerEffect::Refuses, CHARACTER_INI, n,
                             "a section is [character], [menu] or [picture NAME] with a name "
                             "without commas, equals signs or double quotes, closed by ]");
                bOk = false;
                continue;
            }
            sections.push_back(s);
            continue;
        }
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos || sections.empty())
        {
            report.Error(PlayerEffect::Refuses, CHARACTER_INI, n,
                         sections.empty() ? "stands before the first section: begin with [character], "
                                            "[menu] or [picture NAME]"
                                          : "no equals sign: a line is NAME = VALUE (a note begins "
                                            "with ;)");
            bOk = false;
            continue;
        }
        LINE l;
        l.nLine = n;
        l.strKey = Trim(line.substr(0, eq));
        l.strValue = Trim(line.substr(eq + 1));
        if (l.strValue.size() >= 2 && l.strValue.front() == '"' && l.strValue.back() == '"')
            l.strValue = l.strValue.substr(1, l.strValue.size() - 2);
        sections.back().lines.push_back(l);
    }
    return bOk;
}

int CFriendlyIni::ListIndex(const std::string& strName) const
{
    for (std::size_t i = 0; i < listNames.size(); ++i)
        if (KeyOf(listNames[i]) == KeyOf(strName))
            return int(i);
    return -1;
}

void CFriendlyIni::Add(std::string& strText, std::vector<std::map<int, int>>& map,
                       const std::string& strLine, int nIniLine, const std::map<int, int>& fields)
{
    strText += strLine + "\n";
    std::map<int, int> m = fields;
    m[0] = nIniLine;
    map.push_back(m);
}

bool CFriendlyIni::CompilePicture(const SECTION& s, const std::string& strDir, std::string& strEntry,
                                  std::map<int, int>& fields, CReport& report)
{
    // The fields by number, empty where the entry leaves them so.
    std::string f[15];
    f[8] = "100";
    f[9] = "0";
    f[11] = "0";
    f[12] = "0";
    f[13] = "0";
    f[14] = "0";
    f[1] = s.strName;
    bool bOk = true;
    auto bad = [&](const LINE& l, const std::string& strWhy)
    {
        report.Error(PlayerEffect::Refuses, CHARACTER_INI, l.nLine,
                     "[picture " + s.strName + "] " + l.strKey + " = " + l.strValue + ": " + strWhy);
        bOk = false;
    };
    std::string strFrames;
    int nFramesLine = 0;
    for (const LINE& l : s.lines)
    {
        const std::string k = KeyOf(l.strKey);
        const std::string& v = l.strValue;
        auto field = [&](int n)
        {
            f[n] = v;
            fields[n] = l.nLine;
        };
        if (v.find_first_of("\",") != std::string::npos && k != "role")
            bad(l, "a field holds no comma or double quote");
        else if (k == "role" || k == "start")
            continue;
        else if (k == "frames")
        {
            if (!Digits(v) || std::atoi(v.c_str()) < 1)
                bad(l, "frames is how many frames the image holds side by side, 1 or more");
            strFrames = v, nFramesLine = l.nLine;
        }
        else if (k == "width")
            field(6);
        else if (k == "height")
            field(7);
        else if (k == "delay")
            field(8);
        else if (k == "repeat")
            field(9);
        else if (k == "x")
            field(4);
        else if (k == "y")
            field(5);
        else if (k == "mask" || k == "second name")
            field(2);
        else if (k == "colour" || k == "color")
            field(3);
        else if (k == "interval")
            field(11);
        else if (k == "step")
            field(12);
        else if (k == "next")
        {
            const int n = ListIndex(v);
            if (n < 0 && !Digits(v))
            {
                std::string strList;
                for (const std::string& name : listNames)
                    strList += (strList.empty() ? "" : ", ") + name;
                bad(l, "next names a list picture (" + (strList.empty() ? "there is none" : strList) + ")");
            }
            field(10);
            if (n >= 0)
                f[10] = std::to_string(n);
        }
        else if (k == "speed")
        {
            if (!SpeedOf(v, f[12], f[11]))
                bad(l, "speed is pixels a step and milliseconds a step, as in 2 px every 30 ms");
            fields[11] = fields[12] = l.nLine;
        }
        else if (k == "direction")
        {
            if (!AngleOf(v, f[14]))
                bad(l, "direction is right, left, up, down, up-left, up-right, down-left, "
                       "down-right or degrees from 0 to 359 (0 right, 90 up)");
            fields[14] = l.nLine;
        }
        else if (k == "mode")
        {
            const std::string m = KeyOf(v);
            if (m == "pixel" || m == "pixel by pixel" || m == "0")
                f[13] = "0";
            else if (m == "jump" || m == "one jump" || m == "1")
                f[13] = "1";
            else
                bad(l, "mode is pixel (pixel by pixel) or jump (the whole step at once)");
            fields[13] = l.nLine;
        }
        else
            bad(l, "no such field of a picture; a picture takes " + std::string(PICTURE_FIELDS));
    }
    // The frame size from the image, where the section does not give it.
    if (f[6].empty() || f[7].empty())
    {
        IMAGEFILE image;
        std::string strError;
        bool bImage = false;
        for (const char* pExt : {".png", ".gif"})
        {
            std::error_code ec;
            const fs::path p = PathOf(strDir) / PathOf(s.strName + pExt);
            if (bImage || !fs::is_regular_file(p, ec))
                continue;
            // A PNG's header gives its size: decoding it here, once more
            // for each picture that shows it, took minutes for large ones.
            bImage = ReadPngSize(Utf8(p), image.strip.nWidth, image.strip.nHeight) ||
                     LoadImageFile(Utf8(p), image, strError);
        }
        const int w = bImage ? image.strip.nWidth : 1, h = bImage ? image.strip.nHeight : 1;
        int n = strFrames.empty() ? (bImage && image.bGif ? w / std::max(1, image.nFrameWidth) : 1)
                                  : std::max(1, std::atoi(strFrames.c_str()));
        if (bImage && w % n != 0)
        {
            report.Error(PlayerEffect::Refuses, CHARACTER_INI, nFramesLine ? nFramesLine : s.nLine,
                         "[picture " + s.strName + "]: its image is " + std::to_string(w) +
                             " pixels wide, not " + std::to_string(n) + " frames of equal width");
            bOk = false;
            n = 1;
        }
        if (f[6].empty())
        {
            f[6] = std::to_string(w / n);
            fields[6] = nFramesLine ? nFramesLine : s.nLine;
        }
        if (f[7].empty())
            f[7] = std::to_string(h);
    }
    strEntry = f[1];
    for (int i = 2; i <= 14; ++i)
        strEntry += "," + f[i];
    return bOk;
}

void CFriendlyIni::CompileKeys(const SECTION& s, CReport& report)
{
    for (const LINE& l : s.lines)
    {
        const char* pName = nullptr;
        for (const std::string& strName : KeyNames())
            if (KeyOf(l.strKey) == KeyOf(strName))
                pName = strName.c_str();
        if (!pName)
        {
            std::string strKnown;
            for (const std::string& strName : KeyNames())
                strKnown += (strKnown.empty() ? "" : ", ") + strName;
            report.Error(PlayerEffect::Refuses, CHARACTER_INI, l.nLine,
                         Q(l.strKey) + " is no key of [character]; it takes " + strKnown);
            continue;
        }
        if (l.strValue.find('"') != std::string::npos)
        {
            report.Error(PlayerEffect::Refuses, CHARACTER_INI, l.nLine,
                         "the value of " + std::string(pName) + " holds a double quote: the player "
                         "reads a value up to its first one");
            continue;
        }
        // The player searches Menu= before Top=: Compile puts it there.
        if (std::string(pName) == "Menu")
            continue;
        std::string v = l.strValue;
        bool bYes = false;
        if (std::string(pName) == "Floor" && Yes(v, bYes))
            v = bYes ? "1" : "0";
        else if (std::string(pName) == "Gravity" || std::string(pName) == "Chase")
            v = Packed(v);
        Add(strMain, mainLines, std::string(pName) + "=" + Q(v), l.nLine);
    }
}

void CFriendlyIni::CompileMenu(const SECTION& s, CReport& report)
{
    std::string colours[4];
    for (int i = 0; i < 4; ++i)
    {
        char sz[8];
        std::snprintf(sz, sizeof sz, "#%06X", static_cast<unsigned>(MENU_DEFAULT_COLOURS[i]));
        colours[i] = sz;
    }
    int nColourLine = s.nLine;
    std::vector<std::pair<std::string, int>> items, pictures;
    for (const LINE& l : s.lines)
    {
        const std::string k = KeyOf(l.strKey);
        const std::string& v = l.strValue;
        int nColour = -1, nItem = -1;
        for (int i = 0; i < 4; ++i)
            if (k == MENU_COLOUR_NAMES[i])
                nColour = i;
        for (const MENUITEM& m : MENU_ITEMS)
            if (k == m.pName)
                nItem = m.nItem;
        if (k.compare(0, 5, "item ") == 0 && Digits(k.substr(5)))
            nItem = std::atoi(k.c_str() + 5);
        if (nColour >= 0)
        {
            unsigned long cr = 0;
            if (!HexColourOf(v, cr))
                report.Error(PlayerEffect::Wrong, CHARACTER_INI, l.nLine,
                             "[menu] " + k + " is a colour as #RRGGBB, as in #F7F4EC");
            colours[nColour] = v;
            nColourLine = l.nLine;
        }
        else if (nItem >= 0)
        {
            if (v.find('"') != std::string::npos)
                report.Error(PlayerEffect::Wrong, CHARACTER_INI, l.nLine,
                             "an item's caption ends at a double quote; leave it out");
            else
                items.emplace_back(std::to_string(nItem) + "=" + Q(v), l.nLine);
        }
        else if (k.compare(0, 8, "picture ") == 0)
        {
            const std::string strName = Trim(Trim(l.strKey).substr(8));
            if (v.find('=') != std::string::npos || v.empty())
                report.Error(PlayerEffect::Wrong, CHARACTER_INI, l.nLine,
                             "a picture's caption is some text without an equals sign");
            else
                pictures.emplace_back(v + "=" + Q(strName), l.nLine);
        }
        else
            report.Error(PlayerEffect::Wrong, CHARACTER_INI, l.nLine,
                         Q(l.strKey) + " is nothing of [menu]: it takes the colours background, "
                         "text, chosen background and chosen frame, the items freeze, walk, hide, "
                         "quit, pictures or item N, and picture NAME lines");
    }
    if (items.empty())
    {
        report.Error(PlayerEffect::Wrong, CHARACTER_INI, s.nLine,
                     "[menu] has no item: give at least one, as in quit = Quit");
        return;
    }
    Add(strMenu, menuLines, "Ver=\"1\"", s.nLine);
    std::string strLook;
    for (int i = 0; i < 4; ++i)
    {
        unsigned long cr = 0;
        HexColourOf(colours[i], cr);
        strLook += (i ? "," : "") + std::to_string(cr);
    }
    Add(strMenu, menuLines, "MenuUI=" + Q(strLook), nColourLine);
    for (const auto& item : items)
        Add(strMenu, menuLines, item.first, item.second);
    if (pictures.empty())
        return;
    Add(strMenu, menuLines, "PicNum=" + Q(std::to_string(pictures.size())), pictures[0].second);
    for (const auto& p : pictures)
        Add(strMenu, menuLines, p.first, p.second);
}

bool CFriendlyIni::Compile(const std::string& strIni, const std::string& strDir, CReport& report)
{
    const std::size_t nErrors = report.Errors();
    Read(strIni, report);
    const SECTION* pMain = nullptr;
    const SECTION* pDrag = nullptr;
    const SECTION* pMenu = nullptr;
    std::vector<const SECTION*> list, keys;
    for (const SECTION& s : sections)
    {
        const std::string name = KeyOf(s.strName);
        if (name == "character")
        {
            keys.push_back(&s);
            continue;
        }
        if (name == "menu")
        {
            pMenu = &s;
            continue;
        }
        const LINE* pRole = s.Find("role");
        const std::string role = pRole ? KeyOf(pRole->strValue) : "list";
        const SECTION*& pOne = role == "main" || role == "stand" ? pMain : pDrag;
        if (role == "list")
        {
            list.push_back(&s);
            listNames.push_back(s.strName);
        }
        else if (role != "main" && role != "stand" && role != "drag")
            report.Error(PlayerEffect::Refuses, CHARACTER_INI, pRole->nLine,
                         "role is main (the picture the character stands with), drag (shown while "
                         "dragged) or list");
        else if (pOne)
            report.Error(PlayerEffect::Refuses, CHARACTER_INI, pRole->nLine,
                         "a second " + role + " picture; [picture " + pOne->strName + "] is the " +
                             role + " picture already (line " + std::to_string(pOne->nLine) + ")");
        else
            pOne = &s;
    }

    // A menu file the player reads at run time, in place of [menu].
    const LINE* pMenuFile = nullptr;
    for (const SECTION* s : keys)
        for (const LINE& l : s->lines)
            if (KeyOf(l.strKey) == "menu" && l.strValue.find('"') == std::string::npos)
                pMenuFile = pMenuFile ? pMenuFile : &l;
    if (pMenuFile && pMenu)
        report.Error(PlayerEffect::Refuses, CHARACTER_INI, pMenuFile->nLine,
                     "Menu names a file the player reads at run time, and [menu] (line " +
                         std::to_string(pMenu->nLine) + ") is the menu the character carries: "
                         "keep one");

    Add(strMain, mainLines, "VerMajor=\"1\"", 0);
    Add(strMain, mainLines, "VerMinor=\"0\"", 0);
    if (pMenu)
        Add(strMain, mainLines, "Menu=\"Menu.conf\"", pMenu->nLine);
    else if (pMenuFile)
        Add(strMain, mainLines, "Menu=" + Q(pMenuFile->strValue), pMenuFile->nLine);
    Add(strMain, mainLines, "Top=\"1\"", 0);
    std::string strEntry;
    std::map<int, int> fields;
    for (const auto& one : {std::make_pair(pMain, "PicMain="), std::make_pair(pDrag, "PicCap=")})
        if (one.first)
        {
            fields.clear();
            CompilePicture(*one.first, strDir, strEntry, fields, report);
            Add(strMain, mainLines, one.second + Q(strEntry), one.first->nLine, fields);
        }
    Add(strMain, mainLines, "PicNum=" + Q(std::to_string(list.size())), list.empty() ? 0 : list[0]->nLine);
    for (const SECTION* s : list)
    {
        fields.clear();
        CompilePicture(*s, strDir, strEntry, fields, report);
        Add(strMain, mainLines, "Pic=" + Q(strEntry), s->nLine, fields);
    }
    for (const SECTION* s : keys)
        CompileKeys(*s, report);
    // A picture that says start = yes is the start picture.
    for (const SECTION* s : list)
        if (const LINE* pStart = s->Find("start"))
        {
            bool bYes = false;
            if (!Yes(pStart->strValue, bYes))
                report.Error(PlayerEffect::Refuses, CHARACTER_INI, pStart->nLine,
                             "start is yes or no");
            else if (bYes)
                Add(strMain, mainLines, "Start=" + Q(s->strName), pStart->nLine);
        }
    for (const SECTION& s : sections)
        if (const LINE* pStart = s.Find("start"))
            if (&s == pMain || &s == pDrag)
                report.Error(PlayerEffect::Refuses, CHARACTER_INI, pStart->nLine,
                             "only a list picture can be the start picture; the " +
                                 std::string(&s == pMain ? "main" : "drag") + " picture is not one");
    if (pMenu)
        CompileMenu(*pMenu, report);
    return report.Errors() == nErrors;
}

void CFriendlyIni::MapReport(CReport& report) const
{
    CReport mapped;
    for (const DIAGNOSTIC& d : report.Items())
    {
        const std::vector<std::map<int, int>>* pMap =
            d.strFile == MAIN_CONF ? &mainLines : d.strFile == MENU_CONF ? &menuLines : nullptr;
        if (!pMap)
        {
            if (d.severity == Severity::Error)
                mapped.Error(d.effect, d.strFile, d.nLine, d.strText);
            else
                mapped.Warning(d.strFile, d.nLine, d.strText);
            continue;
        }
        int nLine = 0;
        if (d.nLine > 0 && std::size_t(d.nLine) <= pMap->size())
        {
            const std::map<int, int>& m = (*pMap)[std::size_t(d.nLine - 1)];
            nLine = m.at(0);
            // A finding about one field is told on that field's line.
            const std::size_t at = d.strText.find(", field ");
            int nField = at == std::string::npos ? 0 : std::atoi(d.strText.c_str() + at + 8);
            for (const FIELDWORDS& w : FIELD_WORDS)
                if (!nField && d.strText.find(w.pWords) != std::string::npos)
                    nField = w.nField;
            if (m.count(nField))
                nLine = m.at(nField);
        }
        const std::string strText =
            d.strText + " (in the " + d.strFile + " compiled from " + CHARACTER_INI + ")";
        if (d.severity == Severity::Error)
            mapped.Error(d.effect, CHARACTER_INI, nLine, strText);
        else
            mapped.Warning(CHARACTER_INI, nLine, strText);
    }
    report = mapped;
}

} // namespace zskin
