// The keys the player reads after those every character has (VerMajor= to
// Pic=): each is searched from the start of main.conf, ignoring case, and
// takes one value in double quotes right after its equals sign. The parsers
// search for these names, and the table below is what a skin tool, a test
// or a note lists of them; the player itself never links the table.
#pragma once

#include <windows.h>

const char FLOOR_KEY[] = "Floor=";
const char PICFALL_KEY[] = "PicFall=";
const char GRAVITY_KEY[] = "Gravity=";
const char CHASE_KEY[] = "Chase=";
const char FULLSCREEN_KEY[] = "Fullscreen=";
const char MIRROR_KEY[] = "Mirror=";
const char NEXT_KEY[] = "Next=";
const char START_KEY[] = "Start=";
const char PICCLIMB_KEY[] = "PicClimb=";
const char PICHANG_KEY[] = "PicHang=";
const char SCALE_KEY[] = "Scale=";

struct EXTRAKEY
{
    const char* pKey; // with its equals sign
    const char* pFor; // what it is for, in words
    BYTE bEveryMatch; // every match is one more value (a line of its own), not only the first
};

const DWORD EXTRA_KEY_COUNT = 11;
extern const EXTRAKEY EXTRA_KEYS[EXTRA_KEY_COUNT];
