// The character's own icon, for the notification area and the file manager:
// 16, 32 and 48 pixels square, 32 bits with alpha and an AND mask for the
// systems that draw with the mask alone. The picture is fitted into the
// square with its aspect kept and centred; shrinking averages the area each
// icon pixel covers, growing interpolates between the four nearest pixels,
// both weighted by alpha so that no colour of the transparent pixels shows
// at the edges.
#pragma once

#include "Image.h"
#include "PeResources.h"

#include <vector>

namespace zskin
{

const int ICON_SIZES[] = {16, 32, 48};

// src fitted into a square of nSize pixels.
RGBAIMAGE FitSquare(const RGBAIMAGE& src, int nSize);

// The part of an image that holds pixels of alpha 128 and up; the image
// itself when it has none.
RGBAIMAGE TrimToVisible(const RGBAIMAGE& src);

// One RT_ICON image of a square picture: the header, the colours bottom row
// first, the mask.
ICONIMAGE MakeIconImage(const RGBAIMAGE& square);

// Every size of ICON_SIZES made from src.
std::vector<ICONIMAGE> MakeIconImages(const RGBAIMAGE& src);

// An RT_ICON image back to RGBA (32-bit images only); false otherwise.
bool IconToRgba(const ICONIMAGE& icon, RGBAIMAGE& out);

// What build makes of a starting picture's first frame when the folder has
// no icon.png: the visible part (alpha 128 and up) fitted into each size.
std::vector<ICONIMAGE> FrameIconImages(const RGBAIMAGE& frame);

// The icon.png that gives a character's icon back: its largest 32-bit image,
// which build fits into each size again. False when the icon needs none:
// it is what the first frame makes (pFirstFrame, null for a character
// without one), or not one build could have made (the player's own).
bool IconFileFor(const std::vector<ICONIMAGE>& icon, const RGBAIMAGE* pFirstFrame,
                 RGBAIMAGE& out);

} // namespace zskin
