// Draws the demo character and appends it to a player:
//
//   demo-skin PLAYER.exe OUT.exe
//
// The character is a round green creature. It walks left, stops to blink,
// walks right and looks around, then starts over; every frame's outline
// comes from its pixels, so the desktop shows around it.
#include "DibImage.h"
#include "OutlineBuilder.h"
#include "PackageWriter.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

// Each animation starts as a list of Pose records. Picture draws them side by side into one 24-bit
// strip, frame i from column i * FRAME, and builds both the picture blob and the outline blob from
// that strip, so the two stay in step. main writes one text line per animation through Entry,
// lists the four pictures in the same order, and passes both with the player's bytes to
// AppendPackage.
const int FRAME = 48;
// Background key handed to MaskFromPixels. No drawing colour may equal it, or those pixels could
// not be told from the background.
const uint32_t CLEAR = 0xFF00FF;
const uint32_t OUTLINE = 0x1E4E2A;
const uint32_t BODY = 0x2EA04A;
const uint32_t LIGHT = 0x7EDC7E;
const uint32_t FOOT = 0x236B33;
const uint32_t WHITE = 0xFFFFFF;
const uint32_t PUPIL = 0x101010;
const uint32_t CHEEK = 0xF08C8C;

// The values are used in arithmetic: DrawFrame multiplies by them to shift eyes, pupils and mouth,
// so they must stay -1, 0 and 1.
enum Look
{
    LOOK_LEFT = -1,
    LOOK_AHEAD = 0,
    LOOK_RIGHT = 1
};

struct Pose
{
    int nBob;   // body raised by this many pixels
    int nFootA; // forward offset of the first foot
    int nFootB; // and of the second
    Look look;
    bool bBlink;
};

void Ellipse(skinkit::DIBSOURCE& dib, int x0, double cx, double cy, double rx, double ry,
             uint32_t colour)
{
    for (int y = 0; y < FRAME; ++y)
        for (int x = 0; x < FRAME; ++x)
        {
            // Tests the pixel's centre, hence the 0.5. With cx 24 and rx 20 the middle row starts
            // at x = 4 (19.5 / 20, inside), while x = 3 gives 20.5 / 20 and stays out. Scanning
            // just this frame's square clips the ellipse, so it cannot spill into the next frame.
            const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0)
                skinkit::SetPixel(dib, x0 + x, y, colour);
        }
}

void DrawFrame(skinkit::DIBSOURCE& dib, int nFrame, const Pose& p)
{
    const int x0 = nFrame * FRAME;
    // CreateDibSource leaves the rows zeroed, which is black and not CLEAR; without this fill the
    // whole square would count as character.
    for (int y = 0; y < FRAME; ++y)
        for (int x = 0; x < FRAME; ++x)
            skinkit::SetPixel(dib, x0 + x, y, CLEAR);

    const double cy = 24 - p.nBob;
    // Later shapes paint over earlier ones: the feet go under the body, and each larger OUTLINE
    // ellipse must come before its smaller fill to leave a rim.
    Ellipse(dib, x0, 17 + p.nFootA, 43, 7, 4, OUTLINE);
    Ellipse(dib, x0, 17 + p.nFootA, 43, 5.5, 2.8, FOOT);
    Ellipse(dib, x0, 31 + p.nFootB, 43, 7, 4, OUTLINE);
    Ellipse(dib, x0, 31 + p.nFootB, 43, 5.5, 2.8, FOOT);
    Ellipse(dib, x0, 24, cy, 20, 18, OUTLINE);
    Ellipse(dib, x0, 24, cy, 18.5, 16.5, BODY);
    Ellipse(dib, x0, 17, cy - 8, 6, 3.5, LIGHT);

    for (int eye = 0; eye < 2; ++eye)
    {
        const double ex = (eye ? 31 : 17) + 2 * p.look;
        const double ey = cy - 2;
        if (p.bBlink)
        {
            // SetPixel does not clip to the frame. ex lies between 15 and 33, so a closed eye
            // stays within columns 10 to 38.
            for (int x = -5; x <= 5; ++x)
                skinkit::SetPixel(dib, x0 + static_cast<int>(ex) + x, static_cast<int>(ey), PUPIL);
            continue;
        }
        Ellipse(dib, x0, ex, ey, 5.5, 6.5, OUTLINE);
        Ellipse(dib, x0, ex, ey, 4.5, 5.5, WHITE);
        Ellipse(dib, x0, ex + 1.6 * p.look, ey + 1, 2.4, 2.8, PUPIL);
    }
    Ellipse(dib, x0, 11, cy + 7, 3, 2, CHEEK);
    Ellipse(dib, x0, 37, cy + 7, 3, 2, CHEEK);
    // A small smile.
    for (int x = -5; x <= 5; ++x)
    {
        // Half an ellipse, lowest in the middle: with cy 24 it gives y = 34 at x = 0 and 32 at
        // both ends. Past 5 the value under the root would be negative.
        const int y = static_cast<int>(cy + 8 + std::sqrt(25.0 - x * x) * 0.5);
        skinkit::SetPixel(dib, x0 + 24 + x + 2 * p.look, y, OUTLINE);
    }
}

skinkit::SKINENTRY Picture(const std::vector<Pose>& poses)
{
    const int nFrames = static_cast<int>(poses.size());
    skinkit::DIBSOURCE dib = skinkit::CreateDibSource(FRAME * nFrames, FRAME, 24);
    for (int i = 0; i < nFrames; ++i)
        DrawFrame(dib, i, poses[static_cast<size_t>(i)]);
    skinkit::SKINENTRY entry;
    entry.picture = skinkit::BuildPictureBlob(dib);
    entry.shape = skinkit::BuildShapeBlob(
        skinkit::BuildOutlines(skinkit::SplitFrames(skinkit::MaskFromPixels(dib, CLEAR), FRAME)));
    return entry;
}

std::vector<Pose> Walk(Look look)
{
    // Frames 0 and 2 are opposite strides; 1 and 3 bring the feet together with the body raised.
    // For LOOK_LEFT, frame 0 puts the feet at 17 - 3 = 14 and 31 + 3 = 34.
    const int d = look == LOOK_LEFT ? -1 : 1;
    return {{0, 3 * d, -3 * d, look, false},
            {2, 0, 0, look, false},
            {0, -3 * d, 3 * d, look, false},
            {2, 0, 0, look, false}};
}

std::string Entry(const std::string& strName, int nDelay, int nRepeat, int nNext, int nInterval,
                  int nStep, int nAngle)
{
    char sz[160];
    // The fields are positional, so a comma in the name would shift them all. The first call in
    // main gives "walk-left,,,,,48,48,150,24,1,30,2,0,180".
    std::snprintf(sz, sizeof sz, "%s,,,,,%d,%d,%d,%d,%d,%d,%d,0,%d", strName.c_str(), FRAME, FRAME,
                  nDelay, nRepeat, nNext, nInterval, nStep, nAngle);
    return sz;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: demo-skin PLAYER.exe OUT.exe\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in)
    {
        std::fprintf(stderr, "demo-skin: cannot read %s\n", argv[1]);
        return 1;
    }
    const skinkit::Bytes player((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());

    const std::vector<Pose> blink = {{0, 0, 0, LOOK_AHEAD, false},
                                     {0, 0, 0, LOOK_AHEAD, false},
                                     {0, 0, 0, LOOK_AHEAD, false},
                                     {0, 0, 0, LOOK_AHEAD, true}};
    const std::vector<Pose> look = {{0, 0, 0, LOOK_LEFT, false},
                                    {0, 0, 0, LOOK_AHEAD, false},
                                    {0, 0, 0, LOOK_RIGHT, false},
                                    {0, 0, 0, LOOK_AHEAD, false}};
    skinkit::SKINPACKAGE pkg;
    // No standing main picture: the character walks from the start.
    pkg.strMainConf = "VerMajor=\"1\"\r\nVerMinor=\"0\"\r\nTop=\"1\"\r\nPicNum=\"4\"\r\n"
                      "Pic=\"" +
                      Entry("walk-left", 150, 24, 1, 30, 2, 180) +
                      "\"\r\n"
                      "Pic=\"" +
                      Entry("blink", 250, 8, 2, 0, 0, 0) +
                      "\"\r\n"
                      "Pic=\"" +
                      Entry("walk-right", 150, 24, 3, 30, 2, 0) +
                      "\"\r\n"
                      "Pic=\"" +
                      Entry("look", 400, 4, 0, 0, 0, 0) + "\"\r\n";
    // PicNum, the Pic lines and this list all describe the same four animations; adding one means
    // changing all three.
    pkg.entries = {Picture(Walk(LOOK_LEFT)), Picture(blink), Picture(Walk(LOOK_RIGHT)),
                   Picture(look)};
    try
    {
        const skinkit::Bytes out = skinkit::AppendPackage(player, pkg);
        std::ofstream file(argv[2], std::ios::binary);
        file.write(reinterpret_cast<const char*>(out.data()),
                   static_cast<std::streamsize>(out.size()));
        // Covers a failed open too, since a stream that did not open stays failed through the
        // write.
        if (!file)
        {
            std::fprintf(stderr, "demo-skin: cannot write %s\n", argv[2]);
            return 1;
        }
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "demo-skin: %s\n", e.what());
        return 1;
    }
    std::printf("demo-skin: %s carries the demo character\n", argv[2]);
    return 0;
}
