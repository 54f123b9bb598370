// Skin folders made at test time, zuvel-skin run in-process, and the real
// player started on what it built.
#pragma once

#include "Image.h"

#include <windows.h>

#include "Diagnostics.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

// A strip of nFrames frames, w x h each: frame i is a filled disc of its own
// colour (inset by one pixel), everything else transparent.
zskin::RGBAIMAGE DiscStrip(int w, int h, int nFrames);
// The colour (0xRRGGBB) of frame i's disc.
std::uint32_t DiscColour(int i);

// A fresh folder under the test directory holding the given text files and
// PNG images (by file name).
std::string MakeSkinDir(const std::string& strName, const std::map<std::string, std::string>& texts,
                        const std::map<std::string, zskin::RGBAIMAGE>& images);

// A picture entry with the usual blanks: name,,,x,y,w,h,delay,repeat,,interval,step,0,angle.
std::string Entry(const std::string& strName, int w, int h, const std::string& strXY = ",",
                  int nDelay = 100, int nRepeat = 0, int nInterval = 0, int nStep = 0,
                  int nAngle = 0);

struct TOOLRUN
{
    int nExit;
    std::string strOut;
    std::string strErr;
};

TOOLRUN RunTool(const std::vector<std::string>& args);

// The test's player (the real zuvel.exe).
std::string PlayerExe();

// The real player started on a character.
class PlayerProcess
{
public:
    explicit PlayerProcess(const std::string& strExe);
    ~PlayerProcess();
    bool Started() const { return bStarted; }
    // The exit code, or 259 (still running) once the time is up.
    DWORD WaitExit(DWORD dwMs);
    // The player's window once it has taken its picture's size, or null.
    HWND WaitWindow(DWORD dwMs);

private:
    bool bStarted = false;
    PROCESS_INFORMATION pi = {};
};

// A good skin: main picture "stand" (2 frames), list pictures "walk" (4) and
// "rest" (1), 32 x 32, with a menu naming all three.
extern const char* const MAIN;
extern const char* const MENU;

struct SKINFILES
{
    std::map<std::string, std::string> texts{{"main.conf", MAIN}, {"menu.conf", MENU}};
    std::map<std::string, zskin::RGBAIMAGE> images{{"stand.png", DiscStrip(32, 32, 2)},
                                                   {"walk.png", DiscStrip(32, 32, 4)},
                                                   {"rest.png", DiscStrip(32, 32, 1)}};
};

// s with the first from replaced by to.
std::string Replace(std::string s, const std::string& from, const std::string& to);

// One way to break the good skin, and the error build must give for it.
struct RefusalCase
{
    const char* pName;
    std::function<void(SKINFILES&)> change;
    const char* pFile;
    int nLine; // 0: not checked
    const char* pText;
    zskin::PlayerEffect effect;
};

const std::vector<RefusalCase>& RefusalCases();
