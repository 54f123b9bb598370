// GIFs drawn by the tests: a frame is a patch of colour indices with its
// disposal, transparency, delay and an optional colour table of its own,
// written with real LZW compression (the code table grows to 12 bits and is
// cleared when full), so a decoder is held to every part of the format.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

using GIFCOLOURS = std::vector<std::array<std::uint8_t, 3>>;

struct TESTGIFFRAME
{
    int x = 0, y = 0, w = 0, h = 0;
    std::vector<std::uint8_t> indices; // w * h, rows top first
    int nDisposal = 0;                 // 0 to 3
    int nTransparent = -1;             // an index, or -1 for none
    int nDelayCs = 10;                 // hundredths of a second
    bool bControl = true;              // a graphic control block before it
    bool bInterlaced = false;
    bool bBadCode = false; // its data opens with a code its table has not yet
    GIFCOLOURS local;      // its own colour table, when not empty
};

struct TESTGIF
{
    int nWidth = 0, nHeight = 0;
    GIFCOLOURS global; // may be empty
    int nBackground = 0;
    std::vector<TESTGIFFRAME> frames;
    bool bEndMark = true;
};

std::vector<std::uint8_t> EncodeGif(const TESTGIF& gif);

// A frame of one index over its whole patch.
TESTGIFFRAME SolidFrame(int x, int y, int w, int h, std::uint8_t index, int nDisposal = 0,
                        int nTransparent = -1);

// nFrames frames of one pixel each on a side x side screen, each a patch
// one pixel further along: a GIF of 23 bytes a frame.
TESTGIF ManyFrames(int nFrames, int nSide);
std::vector<std::uint8_t> ManyFrameGif(int nFrames, int nSide);
