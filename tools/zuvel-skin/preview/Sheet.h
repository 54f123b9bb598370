// The contact sheet of a character: one row per picture with its name and
// size, every frame on a checkerboard with the outline the window would
// have drawn around it.
#pragma once

#include "CharacterView.h"
#include "Image.h"

namespace zskin
{

RGBAIMAGE DrawContactSheet(const CHARACTERVIEW& view);

// One frame on its checkerboard at (x0, y0) of sheet, with the pixels just
// outside its outline marked (one pixel round the frame included).
void DrawFrame(RGBAIMAGE& sheet, const RGBAIMAGE& frame, int x0, int y0);

} // namespace zskin
