#include "ExtraKeys.h"

const EXTRAKEY EXTRA_KEYS[EXTRA_KEY_COUNT] = {
    {FLOOR_KEY, "standing on the desktop", 0},
    {PICFALL_KEY, "the picture shown while the character falls", 0},
    {GRAVITY_KEY, "the pull and the top speed of a fall", 0},
    {CHASE_KEY, "the picture that runs after the cursor", 0},
    {FULLSCREEN_KEY, "staying on top of full-screen programs", 0},
    {MIRROR_KEY, "the way the art faces", 0},
    {NEXT_KEY, "what a picture may choose to show next", 1},
    {START_KEY, "the picture the character starts with", 0},
    {PICCLIMB_KEY, "the picture that climbs walls", 0},
    {PICHANG_KEY, "the picture that hangs from a work area's top", 0},
    {SCALE_KEY, "the screen pixels a pixel of the art takes", 0},
};
