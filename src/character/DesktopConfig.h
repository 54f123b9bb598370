// The keys of the main configuration that let a character notice its
// desktop: ground under its feet, a picture for falling, gravity, and a
// picture that runs after the cursor. They stand after the other keys, are
// each searched from the start of the text, ignoring case, and read like the
// others (a value in double quotes right after the equals sign). A value the
// player cannot use leaves its behaviour off and the character loads as
// without it; the parse says which key was wrong and where, for a skin tool.
//
//   Floor="1"            1 or 0: the character stands on the desktop
//   PicFall="name"       the list picture shown while it falls or flies
//   Gravity="A,V"        acceleration (px/s^2) and top falling speed (px/s),
//                        each held to its range below
//   Chase="name,R"       the list picture that runs after a cursor within R px
#pragma once

#include <windows.h>

class CStrBuf;
struct PICSLOT;

const double DEFAULT_GRAVITY = 2000.0;
const double DEFAULT_TOP_FALL_SPEED = 1500.0;
// A gravity is taken within these ends, a value beyond one as that end: near
// 0 a character thrown up would stay above every screen for hours, and far
// above them it would cross a screen before a frame shows it.
const double MIN_GRAVITY = 100.0;
const double MAX_GRAVITY = 20000.0;
const double MIN_TOP_FALL_SPEED = 100.0;
const double MAX_TOP_FALL_SPEED = 10000.0;

// Why a key's value was not taken.
enum DESKFAULT
{
    DESK_FAULT_NONE = 0, // absent, or taken
    DESK_FAULT_VALUE,    // not quoted, empty, or not the numbers it needs
    DESK_FAULT_PICTURE,  // names no list picture
};

enum DESKKEY
{
    DESK_KEY_FLOOR,
    DESK_KEY_PICFALL,
    DESK_KEY_GRAVITY,
    DESK_KEY_CHASE,
};
const DWORD DESK_KEY_COUNT = DESK_KEY_CHASE + 1;

struct DESKTOPCONFIG
{
    DESKTOPCONFIG();

    // Any of the behaviours is on.
    bool IsOn() const { return bFloor || nChasePic >= 0; }

    BYTE bFloor;
    LONG nFallPic; // list index, -1 without one
    double dGravity;
    double dTopFallSpeed;
    BYTE bGravityClamped; // a value of Gravity= was beyond its range: no fault
    LONG nChasePic;       // list index, -1 without chasing
    LONG nChaseRadius;

    // Per key, in the order of DESK_KEYS; offsets from the text's start.
    DESKFAULT faults[DESK_KEY_COUNT];
    DWORD dwFaultAt[DESK_KEY_COUNT];
};

// The list pictures a key's value may name.
struct DESKPICTURES
{
    const PICSLOT* pList;
    DWORD dwListLen;
};

// Reads a key's value (what stood in its double quotes) into c; the fault
// when the player cannot use it, c then untouched.
typedef DESKFAULT (*DESKREAD)(const CStrBuf& value, const DESKPICTURES& pics, DESKTOPCONFIG& c);

// One desktop key: what the player searches for and reads, and what a skin
// tool tells an author of it.
struct DESKKEYROW
{
    const char* pKey;       // with its equals sign
    const char* pTakes;     // what its value takes, in words
    DESKREAD pRead;         // the player's reading of the value
    const char* pNoPicture; // what a name that is no list picture costs; null when none is named
    BYTE bNameAlone;        // the value is a picture's name and nothing more
};

extern const DESKKEYROW DESK_KEYS[DESK_KEY_COUNT];

// Reads the keys from text against the list pictures (dwListLen slots from
// pList, names compared ignoring case, as the menu does). Never fails: true
// when every key present was taken.
bool ParseDesktopConfig(const CStrBuf& text, const PICSLOT* pList, DWORD dwListLen,
                        DESKTOPCONFIG& out);
