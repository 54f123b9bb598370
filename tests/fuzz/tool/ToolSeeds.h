// The seeds of the skin tool's targets, drawn here in code: sets of
// numbered poses with and without their action and behaviour lists, a
// pet's XML file with its sprite sheet inside, a behaviour list with
// animated GIFs, XML texts using every construct the reader knows,
// character.ini folders using every key, and skin folders for the preview.
#pragma once

#include "FileSet.h"

#include <string>
#include <vector>

namespace fuzz
{

struct TOOLSEED
{
    std::string strName;
    FILESET set;
};

// strScratch: a file the PNG writer may use on the way.
std::vector<TOOLSEED> ImportSeeds(const std::string& strScratch);
// Each holds one file, doc.xml.
std::vector<TOOLSEED> XmlSeeds(const std::string& strScratch);
std::vector<TOOLSEED> IniSeeds(const std::string& strScratch);
// Skin folders of main.conf and menu.conf; the preview's packages are the
// player's seeds.
std::vector<TOOLSEED> SkinFolderSeeds(const std::string& strScratch);

// An animated GIF of frames of one size: index 0 of its palette is
// transparent (alpha under 128), every other colour its own index; each
// frame shown for its delay (milliseconds, kept in hundredths).
struct GIFFRAME
{
    std::vector<std::uint8_t> rgba; // w * h * 4
    int nDelayMs;
};
skinkit::Bytes GifBytes(int w, int h, const std::vector<GIFFRAME>& frames);

// Base64 in lines of 76, as a pet's file carries its sprite sheet.
std::string Base64Text(const skinkit::Bytes& data);

} // namespace fuzz
