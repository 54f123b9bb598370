// The contact sheet of a character: one row per picture with its name and
// size, every frame on a checkerboard with the outline the window would
// have drawn around it.
#pragma once

#include "CharacterView.h"
#include "Image.h"

namespace zskin
{

RGBAIMAGE DrawContactSheet(const CHARACTERVIEW& view);

} // namespace zskin
