// The run-time record of one picture: its frame strip, the frames cut from
// it, one window region per frame and where the animation stands.
#pragma once

#include "memory/Mem.h"
#include "picture/DibImage.h"

#include <windows.h>

struct PICCONFIG;

// Picture indices.
const LONG PIC_NONE = -1;
const LONG PIC_MAIN = -2;
const LONG PIC_DRAG = -3;

struct PICSLOT : public CMem
{
    PICSLOT();

    HRGN* phRgnFrames;
    DWORD dwFrameCount;
    CDibImage* pFramePics;
    CDibImage picStrip;
    DWORD dwCurFrame;
    PICCONFIG* pConfig;
    RECT rcFrame;
    LONG nIndex;
};
