// A skin loading all its pictures lets each strip that is cut into frames
// decode into the memory of the strip before it. Loaded together or one by
// one, every picture must come out byte for byte the same.
#include "SkinFixture.h"

#include "character/CharacterSkin.h"
#include "character/MainConfig.h"
#include "picture/DibLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Image = std::vector<BYTE>;

Image ImageOf(const CDibImage& pic)
{
    return Image(pic.pImage, pic.pImage + pic.dwDataSize);
}

// Every frame of every listed picture, or the strip of one drawn from it.
std::vector<Image> Pictures(const CCharacterSkin& skin)
{
    std::vector<Image> images;
    for (DWORD i = 0; i < skin.dwPicCount; ++i)
    {
        const PICSLOT& slot = skin.pPics[i];
        if (!slot.pFramePics)
            images.push_back(ImageOf(slot.picStrip));
        for (DWORD f = 0; slot.pFramePics && f < slot.dwFrameCount; ++f)
            images.push_back(ImageOf(slot.pFramePics[f]));
    }
    return images;
}

class LoadedSkin
{
public:
    LoadedSkin(const std::string& strPath, bool bTogether)
    {
        bLoaded = skin.package.ReadFrom(strPath.c_str());
        MAINCONFIG config;
        bLoaded = bLoaded && ParseMainConfig(skin.package.strConfigText,
                                             skin.package.dwPicBlobCount, config);
        skin.TakePictures(config);
        if (bTogether)
            bLoaded = bLoaded && skin.LoadPictures();
        for (DWORD i = 0; !bTogether && bLoaded && i < skin.dwPicCount; ++i)
            bLoaded = skin.LoadPictureFrames(&skin.pPics[i], i);
    }
    ~LoadedSkin() { skin.ReleasePictures(nullptr); }

    CCharacterSkin skin;
    bool bLoaded;
};

struct STRIPCASE
{
    STRIPLAYOUT strip;
    // Stream bytes cut off the end: the rows they held come out black.
    size_t nCut;
};

STRIPLAYOUT Strip(WORD wBits, int nFrameWidth, int nFrames, int nHeight, bool bTopDown = false)
{
    STRIPLAYOUT s;
    s.wBits = wBits;
    s.nFrameWidth = nFrameWidth;
    s.nFrames = nFrames;
    s.nHeight = nHeight;
    s.bTopDown = bTopDown;
    s.nTopRows = 2;
    return s;
}

} // namespace

TEST(SkinPictures, LoadedTogetherTheyAreTheSameAsLoadedOneByOne)
{
    // Larger, smaller, drawn from its strip, larger again, the same size cut
    // short, and taller than its frames.
    const std::vector<STRIPCASE> cases = {
        {Strip(24, 30, 3, 6), 0},      {Strip(8, 10, 3, 6, true), 0},
        {Strip(4, 12, 3, 6), 0},       {Strip(32, 40, 4, 9), 0},
        {Strip(32, 40, 4, 9), 30},    {Strip(24, 16, 2, 12, true), 0},
        {Strip(24, 30, 3, 6), 0},
    };
    skinkit::SKINPACKAGE pkg;
    std::string strPics = "PicNum=\"" + std::to_string(cases.size()) + "\"\n";
    for (size_t i = 0; i < cases.size(); ++i)
    {
        const STRIPLAYOUT& s = cases[i].strip;
        strPics += "Pic=\"" + PicEntry("p" + std::to_string(i), -1, -1, s.nFrameWidth,
                                       s.nHeight > 6 ? 6 : s.nHeight, 10) + "\"\n";
        skinkit::SKINENTRY e = MakeEntry(s);
        e.picture.resize(e.picture.size() - cases[i].nCut);
        pkg.entries.push_back(e);
    }
    pkg.strMainConf = MainConfig(strPics);
    const std::string strPath = WriteSkinFile("together.exe", pkg);

    LoadedSkin together(strPath, true);
    LoadedSkin alone(strPath, false);
    ASSERT_TRUE(together.bLoaded);
    ASSERT_TRUE(alone.bLoaded);
    ASSERT_EQ(nullptr, together.skin.pPics[3].picStrip.pImage) << "a cut strip is not kept";
    ASSERT_NE(nullptr, together.skin.pPics[2].picStrip.pImage) << "4 bits, 12 wide: drawn from";
    const std::vector<Image> a = Pictures(together.skin), b = Pictures(alone.skin);
    ASSERT_EQ(b.size(), a.size());
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_TRUE(a[i] == b[i]) << "image " << i;
    // The cut stream's last stored row is the top row of its last frame:
    // black, although the strip before, laid out the same, left that frame's
    // colour in the memory this one decoded into.
    // 32-bit rows hold 0x00RRGGBB.
    auto lastPixel = [](const CDibImage& pic)
    { return DibRead<DWORD>(pic.pImage, pic.dwDataSize - 4) & 0xFFFFFF; };
    EXPECT_EQ(0u, lastPixel(together.skin.pPics[4].pFramePics[3]));
    EXPECT_EQ(FrameColour(4), lastPixel(together.skin.pPics[3].pFramePics[3]));
}
