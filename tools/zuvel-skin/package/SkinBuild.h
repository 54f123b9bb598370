// A skin folder made into a character: main.conf and menu.conf judged with
// the player's parsers, one image per picture turned into a run-length strip
// and its frames' outlines, all packed in the player's order and appended to
// a player. The character written is read back with the player's own code,
// so what the tool accepts is what the player starts.
#pragma once

#include "CharacterView.h"
#include "Diagnostics.h"
#include "Image.h"

#include "PackageWriter.h"

#include <cstdint>
#include <ostream>
#include <string>

namespace zskin
{

struct BUILDOPTIONS
{
    std::string strSkinDir;
    std::string strOut;    // the character exe
    std::string strPlayer; // the player exe to append to
    bool bKey = false;     // opaque images: pixels of this colour are not the character
    std::uint32_t key = 0; // 0xRRGGBB
    bool bForce = false;   // write the character even when the skin is refused
    std::ostream* pProgress = nullptr;
};

struct BUILDRESULT
{
    CReport report;
    bool bWritten = false;
    CHARACTERVIEW view; // the written character as the player reads it
    // Where the character's icon comes from ("icon.png", or the first frame
    // of a picture); empty when it keeps the player's.
    std::string strIconFrom;
};

// The character's icon in the skin folder: a file of this name, or else the
// first frame of the picture the character starts with.
const char* const ICON_PNG = "icon.png";

// The strip of one picture as the package carries it. Visible pixels: alpha
// of 128 and up, and not the key colour when there is one.
skinkit::SKINENTRY MakePictureEntry(const RGBAIMAGE& strip, int nFrameWidth, bool bKey,
                                    std::uint32_t key);

BUILDRESULT BuildSkin(const BUILDOPTIONS& options);

} // namespace zskin
