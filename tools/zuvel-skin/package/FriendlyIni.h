// character.ini: a skin folder's pictures, keys and menu written with names
// instead of positions, compiled into the main.conf and menu.conf texts the
// player reads. Every line compiled keeps the .ini line it came from, so a
// finding of the checks on those texts is told on the author's own line.
//
//   ; a note
//   [character]            the keys by name: Floor, Gravity, Chase, PicFall,
//   Floor = yes            Mirror, Start, Next (one line each), PicClimb,
//                          PicHang, Fullscreen, Scale, Menu (a menu file
//                          read at run time, in place of [menu])
//   [picture walk]         one section per picture, in the list's order
//   role = main            main, drag or list (the default)
//   frames = 8             cut the image into 8 frames (or width/height)
//   delay = 100            ms per frame
//   speed = 2 px every 30 ms
//   direction = left       right, left, up, down, up-left ... or degrees
//   repeat = 60            frame steps before the next picture
//   next = walk-right      the list picture that follows
//   x = 400                where it starts (with y)
//   mode = jump            or pixel
//   start = yes            the character starts with it (Start=)
//   [menu]
//   background = #F7F4EC   text, chosen background, chosen frame
//   freeze = Stand still or go on   walk, hide, quit, pictures; item N
//   picture walk = Walk    a line of the pictures' submenu
#pragma once

#include "Diagnostics.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zskin
{

const char* const CHARACTER_INI = "character.ini";

// The menu's four colours by their names in [menu], in the order of the
// menu text's MenuUI value, and the ones init gives a new character:
// dark text on light backgrounds, well above a contrast of 4.5 to 1.
inline const char* const MENU_COLOUR_NAMES[4] = {"background", "text", "chosen background",
                                                 "chosen frame"};
inline constexpr std::uint32_t MENU_DEFAULT_COLOURS[4] = {0xF7F4EC, 0x1F2328, 0xCFE3F7,
                                                          0x2F5D8A}; // 0xRRGGBB

class CFriendlyIni
{
public:
    // Reads strIni (a folder's character.ini; its images in strDir give frame
    // sizes). False when an error in it leaves nothing to compile.
    bool Compile(const std::string& strIni, const std::string& strDir, CReport& report);

    const std::string& MainText() const { return strMain; }
    // Empty without a [menu] section.
    const std::string& MenuText() const { return strMenu; }

    // The findings on main.conf and menu.conf, told on the .ini lines they
    // were compiled from; a finding on a picture's field on that field's line.
    void MapReport(CReport& report) const;

private:
    struct LINE
    {
        int nLine;
        std::string strKey; // lower case, blanks single
        std::string strValue;
    };
    struct SECTION
    {
        int nLine = 0;
        std::string strName; // the picture's name, or "character" / "menu"
        std::vector<LINE> lines;
        const LINE* Find(const char* pKey) const;
    };

    bool Read(const std::string& strIni, CReport& report);
    void CompileKeys(const SECTION& s, CReport& report);
    bool CompilePicture(const SECTION& s, const std::string& strDir, std::string& strEntry,
                        std::map<int, int>& fields, CReport& report);
    void CompileMenu(const SECTION& s, CReport& report);
    // The list index of a picture's name, or -1.
    int ListIndex(const std::string& strName) const;
    void Add(std::string& strText, std::vector<std::map<int, int>>& map, const std::string& strLine,
             int nIniLine, const std::map<int, int>& fields = {});

    std::vector<SECTION> sections;
    std::vector<std::string> listNames;
    std::string strMain, strMenu;
    // Per compiled line (0-based): the .ini line in key 0, a field's in its number.
    std::vector<std::map<int, int>> mainLines, menuLines;
};

} // namespace zskin
