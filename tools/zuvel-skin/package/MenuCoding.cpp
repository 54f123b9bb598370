#include "MenuCoding.h"

#include "SkinCheck.h"
#include "util/TextCoding.h"

namespace zskin
{

bool StoredMenuText(const std::string& strMenu, std::string& strStored, CReport& report)
{
    strStored = strMenu;
    DWORD dwBadAt = 0;
    switch (ClassifyText(strMenu.data(), static_cast<DWORD>(strMenu.size()), &dwBadAt))
    {
    case TEXT_UTF8_UNMARKED:
        report.Warning(MENU_CONF, 0,
                       "is UTF-8 without the byte-order mark: stored with the mark, so that "
                       "the player shows its captions as written on every system (unpack "
                       "writes it back with the mark)");
        strStored = std::string(UTF8_MARK, UTF8_MARK_LEN) + strMenu;
        return true;
    case TEXT_ANSI:
        report.Warning(MENU_CONF, 0,
                       "is neither UTF-8 nor plain ASCII: stored as it is, its captions show "
                       "correctly only on systems whose ANSI code page is the one it was "
                       "written in; save it as UTF-8 to show them everywhere");
        return true;
    case TEXT_UTF8_DAMAGED:
        report.Error(PlayerEffect::Wrong, MENU_CONF, LineOf(strMenu, dwBadAt),
                     "opens with the UTF-8 byte-order mark but holds bytes that are no UTF-8: "
                     "the player would drop the menu, and the character would have no menu");
        return false;
    default:
        return true;
    }
}

std::string UnpackedMenuNote(const std::string& strStored)
{
    if (ClassifyText(strStored.data(), static_cast<DWORD>(strStored.size()), nullptr) != TEXT_UTF8)
        return std::string();
    return "menu.conf is written as stored, UTF-8 with the byte-order mark";
}

} // namespace zskin
