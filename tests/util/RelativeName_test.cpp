// Names a skin gives for its own files: a file in the character's folder or
// below it, never a drive, share, device or stream.
#include "util/RelativeName.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Runs tables of names through IsRelativeNameInside, which gets a pointer and a byte count and so
// can look past a zero byte. One table must be accepted, the other refused, and each failure
// prints its name.
bool Inside(const std::string& strName)
{
    return IsRelativeNameInside(strName.data(), static_cast<DWORD>(strName.size()));
}

TEST(RelativeName, PlainNamesInTheFolderOrBelowAreTaken)
{
    // Several of these only resemble refused names: "com10" is no device, and "..menu" does not
    // climb to the parent.
    for (const char* pName : {"Menu.txt", "menu", "menus\\de.conf", "menus/de.conf", "a b/c d.txt",
                              "..menu", "menu..", "CONSOLE.txt", "com10", "nullable.conf",
                              "\xe4rger.conf"})
        EXPECT_TRUE(Inside(pName)) << pName;
}

TEST(RelativeName, NamesThatLeaveTheFolderAreRefused)
{
    for (const char* pName :
         {"", "\\menu.txt", "/menu.txt", "\\\\server\\share\\x.conf", "//server/share/x.conf",
          "\\\\?\\C:\\x.conf", "\\\\.\\pipe\\x", "C:\\x.conf", "C:x.conf", "menu.txt:stream",
          "..", "..\\x.conf", "menus/../../x.conf", "menus/./x.conf", ". .\\x", "a\\\\b",
          "menus\\", "CON", "con", "NUL.txt", "nul .conf", "menus\\AUX", "COM1", "lpt9.log",
          "CONOUT$", "clock$", "menu*.txt", "menu?.txt", "a<b", "a|b", "a\"b", "tab\there"})
        EXPECT_FALSE(Inside(pName)) << pName;
}

TEST(RelativeName, AZeroByteInsideTheNameIsRefused)
{
    // The explicit count keeps the bytes behind the zero; without it the string would end at
    // "menu.txt".
    EXPECT_FALSE(Inside(std::string("menu.txt\0..\\x", 14)));
}

} // namespace
