// A character exe as the player sees it, read with the player's own code:
// its package reader, main configuration parse, picture decoder, frame cut
// and region builder. The frames come out as the player draws them, their
// alpha from the regions it would give the window.
#pragma once

#include "Image.h"

#include "character/BehaviourConfig.h"
#include "character/DesktopConfig.h"
#include "character/MainConfig.h"
#include "character/ScaleConfig.h"
#include "skin/SkinPackage.h"

#include <string>
#include <vector>

namespace zskin
{

struct PICTUREVIEW
{
    std::string strName;
    std::string strRole; // "main picture", "drag picture", "list picture 2"
    int nEntry = 0;
    // The configuration as the player holds it.
    long nX = -1, nY = -1, nWidth = 0, nHeight = 0;
    unsigned long dwFrameDelay = 0, dwRepeat = 0, dwMoveInterval = 0, dwStepLen = 0, dwMoveMode = 0;
    long nNext = -1;
    double dStepX = 0, dStepY = 0;
    bool bMaskName = false;
    // The decoded strip.
    bool bLoaded = false;
    int nStripWidth = 0, nStripHeight = 0, nBits = 0;
    unsigned long dwPictureBytes = 0, dwShapeBytes = 0;
    std::vector<RGBAIMAGE> frames;
    bool bShapes = false;           // every frame has a region
    std::vector<long> outlineRects; // rectangles per frame in the shape blob, -1 when none
};

struct CHARACTERVIEW
{
    bool bPackage = false; // a header with text was read
    SKINHEADER header = {};
    std::string strMainText;
    std::string strMenuText;
    unsigned long dwEntries = 0;
    bool bParsed = false;
    MAINERROR error = MAIN_OK;
    std::string strMenuName;
    std::vector<PICTUREVIEW> pictures; // main, drag, list: the order of the entries
    DESKTOPCONFIG desktop;             // the desktop keys as the player takes them
    BEHAVIOURCONFIG behave;            // Mirror, Next and Start as the player takes them
    SCALECONFIG scale;                 // the author's Scale as the player takes it
    bool bStarts = false;              // the player would start it
    std::string strProblem;            // why not
};

// Never throws for a bad file: what the player makes of it is in the view.
CHARACTERVIEW ReadCharacter(const std::string& strPath);

// A bitmap file image (file header first) to RGBA, fully opaque; false when
// its headers do not fit its bytes.
bool DibToRgba(const unsigned char* pImage, unsigned long dwSize, RGBAIMAGE& out);

} // namespace zskin
