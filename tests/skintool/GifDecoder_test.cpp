// The tool's GIF decoder: the same frames and delays as stb_image's
// decoder, which the tool read GIFs with before, over every disposal,
// transparency, colour tables of frames, interlacing, the first frame's
// background and a code table that fills up; a GIF past a caller's frame
// ceiling counted and left undecoded.
#include "Image.h"
#include "SkinFolder.h"
#include "TestGif.h"

#include "support/TempFile.h"

#include <stb_image.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>

using zskin::IMAGEFILE;

namespace
{

const GIFCOLOURS FOUR = {{0, 0, 0}, {255, 0, 0}, {0, 200, 0}, {30, 60, 250}};

TESTGIF Screen(int w, int h, const GIFCOLOURS& colours = FOUR)
{
    TESTGIF g;
    g.nWidth = w, g.nHeight = h;
    g.global = colours;
    return g;
}

// A patch of indices that changes from pixel to pixel.
TESTGIFFRAME Pattern(int x, int y, int w, int h, int nColours, unsigned seed, int nDisposal = 0)
{
    TESTGIFFRAME f;
    f.x = x, f.y = y, f.w = w, f.h = h;
    f.nDisposal = nDisposal;
    std::mt19937 random(seed);
    for (int i = 0; i < w * h; ++i)
        f.indices.push_back(std::uint8_t(random() % unsigned(nColours)));
    return f;
}

struct GifCase
{
    const char* pName;
    std::function<TESTGIF()> make;
};

const std::vector<GifCase>& GifCases()
{
    static const std::vector<GifCase> cases = {
        {"DrawnOverEachOther",
         []
         {
             TESTGIF g = Screen(8, 6);
             g.frames = {SolidFrame(0, 0, 8, 6, 1), SolidFrame(2, 1, 3, 3, 2, 1),
                         SolidFrame(4, 2, 4, 4, 3, 0)};
             g.frames[1].nDelayCs = 25;
             return g;
         }},
        {"RestoreBackground",
         []
         {
             TESTGIF g = Screen(8, 6);
             g.frames = {SolidFrame(1, 1, 5, 4, 1, 1), SolidFrame(3, 2, 4, 3, 2, 2),
                         SolidFrame(0, 0, 2, 2, 3, 2), SolidFrame(5, 0, 3, 6, 2, 0)};
             return g;
         }},
        {"RestorePreviousFirst",
         []
         {
             TESTGIF g = Screen(8, 6);
             g.frames = {SolidFrame(1, 1, 5, 4, 1, 3), SolidFrame(3, 2, 4, 3, 2, 1)};
             return g;
         }},
        {"RestorePreviousLast",
         []
         {
             TESTGIF g = Screen(8, 6);
             g.frames = {SolidFrame(0, 0, 8, 6, 1, 1), SolidFrame(3, 2, 4, 3, 2, 1),
                         SolidFrame(2, 0, 3, 3, 3, 3)};
             return g;
         }},
        {"TransparentIndex",
         []
         {
             TESTGIF g = Screen(8, 6);
             TESTGIFFRAME holes = Pattern(0, 0, 8, 6, 4, 7, 1);
             holes.nTransparent = 2;
             // Without a control block of its own, a frame keeps the last
             // one's transparency and disposal.
             TESTGIFFRAME bare = Pattern(2, 2, 5, 3, 4, 8);
             bare.bControl = false;
             TESTGIFFRAME after = Pattern(1, 1, 4, 4, 4, 9, 2);
             after.nTransparent = 0;
             g.frames = {SolidFrame(0, 0, 8, 6, 3, 1), holes, bare, after,
                         SolidFrame(0, 0, 3, 3, 1, 0)};
             return g;
         }},
        {"FrameColourTable",
         []
         {
             TESTGIF g = Screen(6, 6);
             TESTGIFFRAME own = Pattern(1, 1, 4, 4, 8, 3, 2);
             own.local = {{9, 9, 9},   {200, 10, 10}, {10, 200, 10}, {10, 10, 200},
                          {90, 0, 90}, {0, 90, 90},   {250, 250, 0}, {1, 2, 3}};
             own.nTransparent = 5;
             g.frames = {SolidFrame(0, 0, 6, 6, 1, 1), own, Pattern(0, 2, 6, 2, 4, 4)};
             return g;
         }},
        {"Interlaced",
         []
         {
             TESTGIF g = Screen(7, 11);
             TESTGIFFRAME f = Pattern(0, 0, 7, 11, 4, 5, 1);
             f.bInterlaced = true;
             TESTGIFFRAME part = Pattern(2, 1, 3, 9, 4, 6);
             part.bInterlaced = true;
             g.frames = {f, part};
             return g;
         }},
        {"FirstFrameBackground",
         []
         {
             // A grey background (red equal to blue) and a first frame that
             // leaves most of the screen to it.
             TESTGIF g = Screen(8, 6, {{0, 0, 0}, {255, 0, 0}, {64, 128, 64}, {0, 0, 255}});
             g.nBackground = 2;
             g.frames = {SolidFrame(2, 2, 3, 2, 1, 2), SolidFrame(0, 0, 2, 2, 3, 1)};
             return g;
         }},
        {"FullCodeTable",
         []
         {
             GIFCOLOURS many;
             for (int i = 0; i < 256; ++i)
                 many.push_back({std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i * 7)});
             TESTGIF g = Screen(64, 64, many);
             g.frames = {Pattern(0, 0, 64, 64, 256, 11, 1), Pattern(8, 8, 40, 40, 3, 12)};
             return g;
         }},
        {"EmptyPatch",
         []
         {
             TESTGIF g = Screen(5, 5);
             g.frames = {SolidFrame(0, 0, 5, 5, 1, 1), SolidFrame(2, 2, 0, 0, 0, 1),
                         SolidFrame(1, 1, 2, 2, 2)};
             return g;
         }},
    };
    return cases;
}

class GifFrames : public testing::TestWithParam<GifCase>
{
};

TEST_P(GifFrames, AreStbImagesFrames)
{
    const std::vector<std::uint8_t> bytes = EncodeGif(GetParam().make());
    int* pDelays = nullptr;
    int w = 0, h = 0, nFrames = 0, comp = 0;
    stbi_uc* p = stbi_load_gif_from_memory(bytes.data(), int(bytes.size()), &pDelays, &w, &h,
                                           &nFrames, &comp, 4);
    ASSERT_NE(nullptr, p) << stbi_failure_reason();
    IMAGEFILE image;
    std::string strError;
    ASSERT_TRUE(zskin::LoadImageData(bytes, image, strError)) << strError;
    EXPECT_TRUE(image.strWarning.empty()) << image.strWarning;
    ASSERT_EQ(nFrames, image.nFrames);
    ASSERT_EQ(w, image.nFrameWidth);
    ASSERT_EQ(w * nFrames, image.strip.nWidth);
    ASSERT_EQ(h, image.strip.nHeight);
    for (int f = 0; f < nFrames; ++f)
    {
        EXPECT_EQ(pDelays[f], image.delays[std::size_t(f)]) << "frame " << f;
        int nDiffer = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const stbi_uc* q = p + ((std::size_t(f) * h + y) * w + x) * 4;
                const std::uint8_t* r = image.strip.At(f * w + x, y);
                if (std::memcmp(q, r, 4) != 0 && nDiffer++ == 0)
                    ADD_FAILURE() << "frame " << f << " at " << x << "," << y << ": stb "
                                  << int(q[0]) << "," << int(q[1]) << "," << int(q[2]) << ","
                                  << int(q[3]) << ", the tool " << int(r[0]) << "," << int(r[1])
                                  << "," << int(r[2]) << "," << int(r[3]);
            }
        EXPECT_EQ(0, nDiffer) << "pixels differ in frame " << f;
    }
    stbi_image_free(p);
    stbi_image_free(pDelays);
}

INSTANTIATE_TEST_SUITE_P(Gif, GifFrames, testing::ValuesIn(GifCases()),
                         [](const testing::TestParamInfo<GifCase>& i)
                         { return std::string(i.param.pName); });

// Where stb went wrong: its restore to the previous canvas from the third
// frame on read memory before its buffer, and it swapped red and blue in
// the background colour.
TEST(GifDisposal, RestorePreviousAndTheBackgroundColour)
{
    TESTGIF g = Screen(6, 4, {{0, 0, 0}, {255, 0, 0}, {0, 200, 0}, {30, 60, 250}});
    g.nBackground = 3;
    g.frames = {SolidFrame(0, 0, 3, 4, 1, 1), SolidFrame(1, 0, 4, 2, 2, 3),
                SolidFrame(0, 3, 1, 1, 0, 1)};
    IMAGEFILE image;
    std::string strError;
    ASSERT_TRUE(zskin::LoadImageData(EncodeGif(g), image, strError)) << strError;
    ASSERT_EQ(3, image.nFrames);
    EXPECT_EQ(0x00C800u, image.strip.Rgb(6 + 4, 1)) << "frame 2 drawn over the background";
    EXPECT_EQ(0xFF0000u, image.strip.Rgb(12 + 1, 1)) << "the first frame's red back under it";
    EXPECT_EQ(0x1E3CFAu, image.strip.Rgb(12 + 4, 1)) << "and the background, as the file gives it";
    EXPECT_EQ(255, image.strip.At(12 + 4, 1)[3]);
}

// A frame ceiling is answered from the blocks alone: the frames are
// counted, none decoded, even where a frame past the ceiling is damaged.
TEST(GifFrameCount, CountsWithoutDecoding)
{
    std::vector<std::uint8_t> bytes = ManyFrameGif(2000, 16);
    IMAGEFILE image;
    std::string strError;
    ASSERT_TRUE(zskin::LoadImageData(bytes, image, strError, 256)) << strError;
    EXPECT_EQ(2000, image.nFrames);
    EXPECT_TRUE(image.strip.pixels.empty());
    // Without a ceiling, every frame is there, one pixel further each.
    ASSERT_TRUE(zskin::LoadImageData(bytes, image, strError)) << strError;
    ASSERT_EQ(2000, image.nFrames);
    EXPECT_EQ(255, image.strip.At(1999 * 16 + 1999 % 16, 1999 / 16 % 16)[3]);
}

// A GIF of 2,000 one-pixel frames (the shape of a 46 KB file that took
// minutes): refused at the ceiling by import, and by check at the player's
// picture ceiling, both without decoding its frames.
struct CeilingCase
{
    const char* pName;
    std::function<TESTGIF()> make;
    const char* pCommand;
    const char* pText;
};

const std::vector<CeilingCase>& CeilingCases()
{
    static const std::vector<CeilingCase> cases = {
        {"ImportedBehaviour", [] { return ManyFrames(2000, 16); }, "import",
         "a.gif: has 2000 frames; a behaviour's picture takes at most 256"},
        {"ImportedDamagedPastTheCeiling",
         []
         {
             TESTGIF g = ManyFrames(2000, 16);
             g.frames[1000].bBadCode = true;
             return g;
         },
         "import", "a.gif: has 2000 frames; a behaviour's picture takes at most 256"},
        {"CheckedPicture", [] { return ManyFrames(2000, 8192); }, "check",
         "rest.gif: error: is too large: its 2000 frames of 8192x8192 pixels take at least "
         "128000 MB in the player, which takes at most 64 MB"},
    };
    return cases;
}

class GifCeiling : public testing::TestWithParam<CeilingCase>
{
};

TEST_P(GifCeiling, IsTheAnswer)
{
    const CeilingCase& c = GetParam();
    const std::vector<std::uint8_t> gif = EncodeGif(c.make());
    std::string strSource;
    if (std::string(c.pCommand) == "import")
    {
        strSource = TestPath(std::string("ceiling-") + c.pName);
        CreateDirectoryA(strSource.c_str(), nullptr);
        ASSERT_TRUE(zskin::WriteFileBytes(strSource + "\\a.gif", gif));
        const std::string strIni = "Behavior,stand,0.5,10,6,0,a.gif,a.gif,None\r\n";
        ASSERT_TRUE(zskin::WriteFileBytes(strSource + "\\pony.ini",
                                          std::vector<std::uint8_t>(strIni.begin(), strIni.end())));
    }
    else
    {
        SKINFILES files;
        files.images.erase("rest.png");
        strSource = MakeSkinDir(std::string("ceiling-") + c.pName, files.texts, files.images);
        ASSERT_TRUE(zskin::WriteFileBytes(strSource + "\\rest.gif", gif));
    }
    const TOOLRUN r =
        std::string(c.pCommand) == "import"
            ? RunTool({"import", strSource, "-o", TestPath(std::string("ceiling-out-") + c.pName)})
            : RunTool({"check", strSource});
    EXPECT_EQ(1, r.nExit);
    const std::string all = r.strOut + r.strErr;
    EXPECT_NE(std::string::npos, all.find(c.pText)) << all;
}

INSTANTIATE_TEST_SUITE_P(Gif, GifCeiling, testing::ValuesIn(CeilingCases()),
                         [](const testing::TestParamInfo<CeilingCase>& i)
                         { return std::string(i.param.pName); });

} // namespace
