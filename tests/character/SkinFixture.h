// Skins made at test time with the skin kit: picture strips, entry lines,
// main configurations and character files.
#pragma once

#include "support/Geometry.h"

#include "ByteWriter.h"
#include "DibSource.h"
#include "PackageWriter.h"

#include <windows.h>

#include <string>
#include <vector>

// A picture strip of nFrames frames, each frame filled with its own colour,
// with outlines from a mask (true: visible) or full rectangles.
struct STRIPLAYOUT
{
    int nFrameWidth = 8;
    int nHeight = 6;
    int nFrames = 2;
    int nStripWidth = 0; // 0: nFrameWidth * nFrames
    WORD wBits = 24;
    bool bShapes = true;
    // Visible pixels of every frame; empty means the whole frame.
    std::vector<bool> mask;
    // Rows stored top row first, with a negative height.
    bool bTopDown = false;
    // The top rows of every frame take the colour of the frame after it.
    int nTopRows = 0;
    // Pixels the mask hides are black, as in art whose transparent colour is
    // black (more than 8 bits only).
    bool bHiddenBlack = false;
};

skinkit::SKINENTRY MakeEntry(const STRIPLAYOUT& strip);
// The colour (0x00RRGGBB) that frame i of a 24-bit strip is filled with.
uint32_t FrameColour(int nFrame);
// The same colour as GDI writes it (0x00BBGGRR).
COLORREF Rgb(uint32_t rrggbb);

// A picture entry line value: name,mask,colour,x,y,w,h,delay,repeat,next,
// interval,steplen,mode,angle.
std::string PicEntry(const std::string& strName, int nX, int nY, int nW, int nH, int nDelay,
                     int nRepeat = 0, int nNext = -1, int nInterval = 0, int nStepLen = 0,
                     int nMode = 0, int nAngle = 0, const std::string& strMask = "");

// The same line value field by field, for entries where a row of numbers
// would not say which is which:
//   PicEntryOf("walk").At(200, 300).Size(8, 6).Delay(10).Moving(10, 1).Angle(180).Text()
// Unset fields are those of PicEntry: no place, 8 by 6, no delay, no repeat,
// the following picture next, standing still.
class PicEntryOf
{
public:
    explicit PicEntryOf(const std::string& strName) : strName(strName) {}
    PicEntryOf& At(int x, int y);
    PicEntryOf& Size(int w, int h);
    PicEntryOf& Delay(int nMs);
    PicEntryOf& Repeat(int n);
    PicEntryOf& Next(int nIndex);
    PicEntryOf& Moving(int nIntervalMs, int nStepLen);
    PicEntryOf& Jumping();
    PicEntryOf& Angle(int nDegrees);
    PicEntryOf& Mask(const std::string& strMaskName);
    std::string Text() const;

private:
    std::string strName;
    int nX = -1, nY = -1, nW = 8, nH = 6, nDelay = 0, nRepeat = 0, nNext = -1;
    int nInterval = 0, nStepLen = 0, nMode = 0, nAngle = 0;
    std::string strMask;
};

// A main configuration with the usual keys; extra is placed after "Top=".
std::string MainConfig(const std::string& strPictures, const std::string& strMenu = "");

// Writes a fake player (some bytes, padded to the package offset) followed by
// the package, returning the path.
std::string WritePlayerFile(const std::string& strName, const skinkit::Bytes& package);
std::string WriteSkinFile(const std::string& strName, const skinkit::SKINPACKAGE& package);
// The player image (padded to the package offset) and a sparse package: the
// package's holes stay holes in the file.
std::string WriteSparseSkinFile(const std::string& strName, const skinkit::Bytes& player,
                                const skinkit::SPARSEPACKAGE& package);

// Bytes that Zuvel.log received while the object lived.
class ZuvelLogWatch
{
public:
    ZuvelLogWatch();
    std::string Text() const;

private:
    DWORD dwStart;
};
