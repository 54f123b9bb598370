// Draws the demo character's pictures as PNG strips for skins/demo:
//
//   demo-art SKIN_DIR
//
// The character is a round green creature, drawn from ellipses in frames of
// 80 x 80 pixels: it stands and blinks (idle), looks about (stand), dangles
// when it is dragged (dangle), walks (walk: drawn facing right, the player
// mirrors it walking left), sits (sit), dozes (sleep), falls (fall), climbs
// a wall on its right, hands and feet at the frame's right edge (climb),
// and hangs from a top edge by both hands at the frame's top (hang).
// Everything around it is fully transparent, so the outline of every frame
// comes from the alpha channel.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace
{

const int FRAME = 80;
// The drawing is laid out on a 48-unit grid and scaled to the frame.
const double S = FRAME / 48.0;

const uint32_t OUTLINE = 0x1E4E2A;
const uint32_t BODY = 0x2EA04A;
const uint32_t LIGHT = 0x7EDC7E;
const uint32_t FOOT = 0x236B33;
const uint32_t WHITE = 0xFFFFFF;
const uint32_t PUPIL = 0x101010;
const uint32_t CHEEK = 0xF08C8C;
const uint32_t SNORE = 0x3A5A9A;

enum Arms
{
    ARMS_NONE,
    ARMS_CLIMB, // hands up the frame's right edge
    ARMS_HANG,  // both hands up at the frame's top
};

enum Eyes
{
    EYES_OPEN,
    EYES_SHUT,
    EYES_WIDE
};

struct Pose
{
    double dBob = 0;   // body raised by this many units
    double dFootA = 0; // forward offset of the first foot
    double dFootB = 0; // and of the second
    double dFootY = 0; // feet lowered (dangling) by this many units
    int nLook = 0;     // -1 left, 0 ahead, 1 right
    Eyes eyes = EYES_OPEN;
    int nSnore = 0;          // how many z's float above it
    double dBodyX = 0;       // body moved right by this many units
    bool bFeetFront = false; // feet drawn over the body (sitting)
    Arms arms = ARMS_NONE;
    double dReach = 0; // the arms' phase: one hand higher by this many units
};

class Strip
{
public:
    explicit Strip(int nFrames) : nWidth(FRAME * nFrames), pixels(size_t(nWidth) * FRAME * 4, 0) {}

    void Set(int x, int y, uint32_t rgb)
    {
        if (x < x0 || x >= x0 + FRAME || y < 0 || y >= FRAME)
            return;
        uint8_t* p = &pixels[(size_t(y) * nWidth + x) * 4];
        p[0] = uint8_t(rgb >> 16);
        p[1] = uint8_t(rgb >> 8);
        p[2] = uint8_t(rgb);
        p[3] = 255;
    }

    // An ellipse in grid units, centre (cx, cy).
    void Ellipse(double cx, double cy, double rx, double ry, uint32_t rgb)
    {
        for (int y = 0; y < FRAME; ++y)
            for (int x = 0; x < FRAME; ++x)
            {
                const double dx = ((x + 0.5) / S - cx) / rx, dy = ((y + 0.5) / S - cy) / ry;
                if (dx * dx + dy * dy <= 1.0)
                    Set(x0 + x, y, rgb);
            }
    }

    // A line of the given thickness in grid units.
    void Line(double ax, double ay, double bx, double by, double w, uint32_t rgb)
    {
        const int n = int(std::hypot(bx - ax, by - ay) * S * 2) + 1;
        for (int i = 0; i <= n; ++i)
        {
            const double t = double(i) / n;
            Ellipse(ax + (bx - ax) * t, ay + (by - ay) * t, w / 2, w / 2, rgb);
        }
    }

    void Frame(int n) { x0 = n * FRAME; }

    bool Write(const std::string& strPath) const
    {
        return stbi_write_png(strPath.c_str(), nWidth, FRAME, 4, pixels.data(), nWidth * 4) != 0;
    }

private:
    int nWidth;
    int x0 = 0;
    std::vector<uint8_t> pixels;
};

void DrawEye(Strip& s, double ex, double ey, const Pose& p)
{
    if (p.eyes == EYES_SHUT)
    {
        for (int i = -4; i <= 4; ++i)
            s.Ellipse(ex + i, ey + 0.6 * std::sqrt(16.0 - i * i) * 0.3, 0.7, 0.7, PUPIL);
        return;
    }
    const double r = p.eyes == EYES_WIDE ? 1.15 : 1.0;
    s.Ellipse(ex, ey, 5.5 * r, 6.5 * r, OUTLINE);
    s.Ellipse(ex, ey, 4.5 * r, 5.5 * r, WHITE);
    const double d = p.eyes == EYES_WIDE ? 1.6 : 2.4;
    s.Ellipse(ex + 1.6 * p.nLook, ey + 1, d, d * 1.15, PUPIL);
}

void DrawZ(Strip& s, double x, double y, double h)
{
    s.Line(x, y, x + h, y, 1.2, SNORE);
    s.Line(x + h, y, x, y + h, 1.2, SNORE);
    s.Line(x, y + h, x + h, y + h, 1.2, SNORE);
}

void DrawFeet(Strip& s, double cx, const Pose& p)
{
    const double fy = 43 + p.dFootY;
    for (double fx : {cx - 7 + p.dFootA, cx + 7 + p.dFootB})
    {
        s.Ellipse(fx, fy, 7, 4, OUTLINE);
        s.Ellipse(fx, fy, 5.5, 2.8, FOOT);
    }
}

// A hand: a short arm from the body's edge to (hx, hy), a round fist there.
void DrawHand(Strip& s, double ax, double ay, double hx, double hy)
{
    s.Line(ax, ay, hx, hy, 6, OUTLINE);
    s.Line(ax, ay, hx, hy, 4, BODY);
    s.Ellipse(hx, hy, 4.2, 3.6, OUTLINE);
    s.Ellipse(hx, hy, 3, 2.5, FOOT);
}

// The hands grip the wall at the frame's right edge, reaching over the
// body's front, or the top edge at the frame's top from behind the body.
// The upper climbing hand grips at the frame's top in every frame: where a
// climb reaches a top, the player puts the hanging picture's top where the
// climbing one's was, and the hands stay on the top.
void DrawArms(Strip& s, double cx, double cy, const Pose& p)
{
    if (p.arms == ARMS_CLIMB)
    {
        DrawHand(s, cx + 16, cy - 8, 44.5, 3.6);
        DrawHand(s, cx + 17, cy + 5, 44.5, cy + 3 + p.dReach);
    }
    else if (p.arms == ARMS_HANG)
    {
        DrawHand(s, cx - 13, cy - 4, cx - 12, 3.5 + std::max(0.0, p.dReach));
        DrawHand(s, cx + 13, cy - 4, cx + 12, 3.5 + std::max(0.0, -p.dReach));
    }
}

void DrawPose(Strip& s, int nFrame, const Pose& p)
{
    s.Frame(nFrame);
    const double cx = 24 + p.dBodyX, cy = 26 - p.dBob;
    if (!p.bFeetFront)
        DrawFeet(s, cx, p);
    if (p.arms == ARMS_HANG)
        DrawArms(s, cx, cy, p);
    s.Ellipse(cx, cy, 20, 18, OUTLINE);
    s.Ellipse(cx, cy, 18.5, 16.5, BODY);
    s.Ellipse(cx - 7, cy - 8, 6, 3.5, LIGHT);
    DrawEye(s, cx - 7 + 2 * p.nLook, cy - 2, p);
    DrawEye(s, cx + 7 + 2 * p.nLook, cy - 2, p);
    s.Ellipse(cx - 13, cy + 7, 3, 2, CHEEK);
    s.Ellipse(cx + 13, cy + 7, 3, 2, CHEEK);
    if (p.eyes == EYES_WIDE)
        s.Ellipse(cx + 2 * p.nLook, cy + 9, 2.5, 2.2, OUTLINE); // a surprised mouth
    else
        for (int i = -5; i <= 5; ++i)
            s.Ellipse(cx + i + 2 * p.nLook, cy + 8 + std::sqrt(25.0 - i * i) * 0.5, 0.6, 0.6,
                      OUTLINE);
    if (p.bFeetFront)
        DrawFeet(s, cx, p);
    if (p.arms == ARMS_CLIMB)
        DrawArms(s, cx, cy, p);
    for (int z = 0; z < p.nSnore; ++z)
        DrawZ(s, 36 + 3.5 * z, 8 - 3.5 * z, 2.5 + z);
}

bool WritePicture(const std::string& strDir, const std::string& strName,
                  const std::vector<Pose>& poses)
{
    Strip s(int(poses.size()));
    for (size_t i = 0; i < poses.size(); ++i)
        DrawPose(s, int(i), poses[i]);
    const std::string strPath = strDir + "/" + strName + ".png";
    if (!s.Write(strPath))
    {
        std::fprintf(stderr, "demo-art: cannot write %s\n", strPath.c_str());
        return false;
    }
    return true;
}

Pose Standing(double dBob, Eyes eyes = EYES_OPEN, int nLook = 0)
{
    Pose p;
    p.dBob = dBob;
    p.eyes = eyes;
    p.nLook = nLook;
    return p;
}

std::vector<Pose> Walk(int nLook)
{
    std::vector<Pose> poses;
    for (int i = 0; i < 4; ++i)
    {
        Pose p;
        p.nLook = nLook;
        p.dBob = i % 2 ? 1.5 : 0;
        const double d = i == 0 ? 3 : i == 2 ? -3 : 0;
        p.dFootA = d * nLook;
        p.dFootB = -d * nLook;
        poses.push_back(p);
    }
    return poses;
}

// Dangling: eyes wide, feet kicking apart and together. Every frame is
// the same either side of its middle, so turning round to mirrored leaves
// the feet where they were.
std::vector<Pose> Dangle()
{
    std::vector<Pose> poses;
    for (double kick : {-2.0, 0.0, 2.0, 0.0})
    {
        Pose p;
        p.eyes = EYES_WIDE;
        p.dBob = 3;
        p.dFootY = 1;
        p.dFootA = kick;
        p.dFootB = -kick;
        poses.push_back(p);
    }
    return poses;
}

// Falling: eyes wide, feet kicking apart, at the walk's height: the player
// lands the frame's bottom on the ground, so the feet must be there.
std::vector<Pose> Fall()
{
    std::vector<Pose> poses;
    for (double kick : {-3.0, 3.0})
    {
        Pose p;
        p.eyes = EYES_WIDE;
        p.dFootA = kick;
        p.dFootB = -kick;
        poses.push_back(p);
    }
    return poses;
}

std::vector<Pose> Sleep()
{
    std::vector<Pose> poses;
    for (int i = 0; i < 4; ++i)
    {
        Pose p = Standing(i % 2 ? -1.0 : -0.5, EYES_SHUT);
        p.nSnore = i < 3 ? i + 1 : 0;
        poses.push_back(p);
    }
    return poses;
}

// Sitting: the body down on the ground, feet stuck out in front of it; it
// blinks now and then and looks about.
std::vector<Pose> Sit()
{
    std::vector<Pose> poses;
    const struct
    {
        Eyes eyes;
        int nLook;
    } frames[] = {{EYES_OPEN, 0}, {EYES_OPEN, 0}, {EYES_SHUT, 0}, {EYES_OPEN, 1}};
    for (const auto& f : frames)
    {
        Pose p = Standing(-4, f.eyes, f.nLook);
        p.bFeetFront = true;
        p.dFootA = -8;
        p.dFootB = 8;
        p.dFootY = 1;
        poses.push_back(p);
    }
    return poses;
}

// Standing still, looking one way, the other, and ahead.
std::vector<Pose> LookAbout()
{
    return {Standing(0, EYES_OPEN, -1), Standing(0, EYES_OPEN, -1), Standing(0.5),
            Standing(0, EYES_OPEN, 1),  Standing(0, EYES_OPEN, 1),  Standing(0, EYES_SHUT)};
}

// Climbing a wall on its right: the body against the frame's right edge,
// looking at the wall, the lower hand and the feet reaching up by turns.
// The feet stay within a few pixels of the walk's: the climb starts where
// the walk's feet were, and a climber that lets go falls from there.
std::vector<Pose> Climb()
{
    std::vector<Pose> poses;
    for (int i = 0; i < 4; ++i)
    {
        Pose p;
        p.dBodyX = -2;
        p.nLook = 1;
        p.arms = ARMS_CLIMB;
        p.bFeetFront = true;
        p.dReach = i == 0 ? 3 : i == 2 ? -3 : 0;
        p.dBob = i % 2 ? 1 : 0;
        p.dFootA = 20;
        p.dFootB = 11;
        p.dFootY = p.dReach / 3;
        poses.push_back(p);
    }
    return poses;
}

// Hanging from a top edge by both hands, hand over hand the way it faces,
// its feet swinging below.
std::vector<Pose> Hang()
{
    std::vector<Pose> poses;
    for (int i = 0; i < 4; ++i)
    {
        Pose p;
        p.nLook = 1;
        p.arms = ARMS_HANG;
        p.dBob = -4;
        p.dFootY = 2;
        p.dReach = i == 0 ? 2 : i == 2 ? -2 : 0;
        p.dFootA = p.dFootB = i == 1 ? 2 : i == 3 ? -2 : 0;
        poses.push_back(p);
    }
    return poses;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: demo-art SKIN_DIR\n");
        return 2;
    }
    const std::string strDir = argv[1];
    const std::vector<Pose> idle = {Standing(0),
                                    Standing(0.5),
                                    Standing(1),
                                    Standing(0.5),
                                    Standing(0),
                                    Standing(0, EYES_SHUT),
                                    Standing(0, EYES_OPEN, -1),
                                    Standing(0, EYES_OPEN, 1)};
    const bool bOk =
        WritePicture(strDir, "idle", idle) && WritePicture(strDir, "dangle", Dangle()) &&
        WritePicture(strDir, "walk", Walk(1)) && WritePicture(strDir, "stand", LookAbout()) &&
        WritePicture(strDir, "sit", Sit()) && WritePicture(strDir, "sleep", Sleep()) &&
        WritePicture(strDir, "fall", Fall()) && WritePicture(strDir, "climb", Climb()) &&
        WritePicture(strDir, "hang", Hang());
    if (bOk)
        std::printf("demo-art: pictures written to %s\n", strDir.c_str());
    return bOk ? 0 : 1;
}
