// A character as the importers understand it, before it is a skin folder:
// pictures with their frames and each frame's own duration, how long each
// shows before it chooses what follows, its movement, and the player's keys
// (floor, fall, climb, hang, drag picture, facing, start). Write turns it
// into main.conf, menu.conf, one PNG strip per picture and icon.png, in the
// player's terms: one delay per picture with frames repeated so each keeps
// its time within 10 ms, weights of 1 to 1000, a step every interval.
#pragma once

#include "Image.h"
#include "ImportReport.h"

#include <filesystem>
#include <string>
#include <vector>

namespace zskin
{

struct IMPORTCHOICE
{
    std::string strPicture;
    bool bTurned = false; // walks the other way
    double dWeight = 0;
};

struct IMPORTPICTURE
{
    std::string strName;
    std::vector<RGBAIMAGE> frames; // all of one size
    std::vector<int> durations;    // milliseconds, one a frame
    int nShowMs = 0;               // before it chooses what follows; 0 never
    double dStep = 0;              // pixels a move
    int nIntervalMs = 0;           // milliseconds a move; 0 stands
    int nAngle = 0;                // 0 right, 90 up, 180 left, 270 down
    std::vector<IMPORTCHOICE> next;
    std::string strFrom; // what it was made of, for messages: "action Stand: shime1.png"
};

// One delay for a picture's frames and how often each frame repeats.
// The main picture's name; no picture of the list may take it.
const char* const MAIN_PICTURE = "main";

// Beyond the side of any monitor: an anchor or a step past it is held
// there, with a warning.
const double MAX_SCREEN_SIDE = 8192;

struct FRAMETIMING
{
    int nDelay = 0;
    std::vector<int> counts;
    int nRepeat = 0; // frame steps for the picture's show time; 0 never hands over
};

class CImportedSkin
{
public:
    std::vector<IMPORTPICTURE> pictures; // the list, in order
    IMPORTPICTURE drag;                  // no frames: no drag picture
    std::string strFall, strClimb, strHang, strStart;
    std::string strMirror = "left"; // the way the art faces
    bool bFloor = true;
    int nStartX = 400, nStartY = 100;
    std::string strSource; // for the notes in main.conf

    const IMPORTPICTURE* Find(const std::string& strName) const;
    // A picture that walks by itself: it moves, and is none the player
    // shows on its own (the fall, climb and hang pictures).
    bool Moves(const IMPORTPICTURE& p) const;
    // The start picture becomes the first that walks, when it does not.
    void StartMoving(CImportReport& report);
    // The picture the character stands with (PicMain=), at the start's
    // place: a copy of the first still picture, or of the start picture.
    IMPORTPICTURE MainPicture() const;

    // Writes the folder's files into dir (which exists). False with strError.
    bool Write(const std::filesystem::path& dir, CImportReport& report,
               std::string& strError) const;

    // The longest delay of 10 ms or more at which every duration is a whole
    // number of delays (at least one) within 10 ms of itself.
    static FRAMETIMING Timing(const std::vector<int>& durations);
    // The same for a picture's frames and its show time together, so the
    // repeat (frame steps) keeps the show time within 10 ms as well.
    static FRAMETIMING Timing(const IMPORTPICTURE& p);
    // Weights scaled into 1 to 1000, their ratios kept as near as whole
    // numbers allow; whole weights up to 1000 stay as they are.
    static std::vector<int> Weights(const std::vector<double>& weights);
    // A name that is a plain file name: lower case letters, digits and -,
    // never a device name (com1 is com1-picture, and the report says so).
    static std::string PictureName(const std::string& strSource, CImportReport& report);

    std::string MainConfText(CImportReport& report) const;
    std::string MenuConfText() const;

private:
    std::string Entry(const IMPORTPICTURE& p, bool bStart, int nRepeat, int nDelay) const;
    std::string NextLine(const IMPORTPICTURE& p, CImportReport& report) const;
};

} // namespace zskin
