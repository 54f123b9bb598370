// A character's main.conf and menu.conf written back as character.ini, the
// friendly form build compiles into the same texts: one section per picture
// with its fields named, the keys by name, the menu's colours as #RRGGBB.
#pragma once

#include <map>
#include <string>

namespace zskin
{

// The notes init opens a character.ini with: what each part means.
extern const char* const CHARACTER_INI_NOTE;

// frames gives a picture's frame count by name, so the section says frames
// = N and the frame size comes from its image; a picture not in it gets its
// width and height. strNote opens the text (lines of notes, each ending in a
// line feed).
std::string WriteCharacterIni(const std::string& strMain, const std::string& strMenu,
                              const std::map<std::string, int>& frames, const std::string& strNote);

} // namespace zskin
