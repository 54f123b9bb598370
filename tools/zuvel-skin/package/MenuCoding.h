// The coding menu.conf is stored in. The player reads a menu text as UTF-8
// only when it opens with the UTF-8 mark, and as the system's ANSI code page
// otherwise; editors write UTF-8 without the mark, which the player would
// show as one letter per byte. So a menu.conf that is UTF-8 with letters
// beyond ASCII gets the mark in the character, and unpack writes the stored
// text back as it is: with the mark, which every editor reads.
#pragma once

#include "Diagnostics.h"

#include <string>

namespace zskin
{

// The text to store for menu.conf into strStored, with what was done told
// in the report: the mark added to unmarked UTF-8 (a warning that says so),
// a warning for 8-bit text that is no UTF-8, an error for a mark before
// damaged UTF-8. False for the last: no menu can be read from it.
bool StoredMenuText(const std::string& strMenu, std::string& strStored, CReport& report);

// What unpack says about a stored menu text, or empty when there is nothing
// to say: a text with the mark is written with it.
std::string UnpackedMenuNote(const std::string& strStored);

} // namespace zskin
