// What init makes of the images an author names: the role a file name asks
// for, and how an image argument cuts its sheet. Names are read without
// case, "-" or "_", so walk-left, walk_left, WalkLeft and walkleft are one.
#pragma once

#include <string>
#include <vector>

namespace zskin
{

enum class InitRole
{
    Main,
    Drag,
    List,
    WalkLeft,
    WalkRight,
    Fall,  // shown while the character falls onto the desktop
    Chase, // shown while it chases the pointer
    Climb, // climbs a wall the walker meets (PicClimb=)
    Hang,  // hangs along a work area's top where a climb ends (PicHang=)
};

// drag or dangle is held while dragged, fall falls, chase chases, climb
// climbs, hang hangs, left and right (walk, run or alone) walk that way,
// walk or run alone walks right, stand and idle are the picture the
// character stands with, anything else (sit, sleep, wave) a still picture.
InitRole RoleFor(const std::string& strName);

// The pictures the player shows by itself, out of the pictures' round: none
// hands over to them.
bool DesktopRole(InitRole role);

// IMAGE, IMAGE:N (N frames in one row), IMAGE:NxR (N columns, R rows, one
// picture per row) and IMAGE:NxR=name,name (the rows named, each name
// giving its row's role). A colon of a drive is no count.
struct IMAGEARG
{
    std::string strPath;
    int nColumns = 0; // 0: as the image says
    int nRows = 1;
    std::vector<std::string> rowNames; // empty, or one per row
};

// False with the reason when the counts or names cannot be used.
bool ParseImageArg(const std::string& arg, IMAGEARG& out, std::string& strError);

} // namespace zskin
