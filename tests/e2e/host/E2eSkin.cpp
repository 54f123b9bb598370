// Packs the skins of the on-screen checks into copies of a player:
//
//   e2e-skin PLAYER.exe shaped OUT.exe   a T-shaped 40x30 main picture at
//                                        (100, 120): frames red, green, blue,
//                                        400 ms each
//   e2e-skin PLAYER.exe walker OUT.exe   a 20x20 list picture at (200, 300)
//                                        walking left 6 pixels every 10 ms
#include "DibImage.h"
#include "OutlineBuilder.h"
#include "PackageWriter.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace
{

const uint32_t COLOURS[] = {0xFF0000, 0x00FF00, 0x0000FF};

skinkit::SKINENTRY Strip(int nWidth, int nHeight, int nFrames, bool bTee)
{
    skinkit::DIBSOURCE dib = skinkit::CreateDibSource(nWidth * nFrames, nHeight, 24);
    std::vector<bool> visible;
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth * nFrames; ++x)
        {
            skinkit::SetPixel(dib, x, y, COLOURS[(x / nWidth) % 3]);
            const int fx = x % nWidth;
            visible.push_back(!bTee || y < nHeight / 3 || (fx >= 15 && fx < 25));
        }
    const skinkit::FRAMEMASK mask = skinkit::MaskFromBools(nWidth * nFrames, nHeight, visible);
    skinkit::SKINENTRY entry;
    entry.picture = skinkit::BuildPictureBlob(dib);
    entry.shape =
        skinkit::BuildShapeBlob(skinkit::BuildOutlines(skinkit::SplitFrames(mask, nWidth)));
    return entry;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: e2e-skin PLAYER.exe shaped|walker OUT.exe\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const skinkit::Bytes player((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
    skinkit::SKINPACKAGE pkg;
    const std::string strHead = "VerMajor=\"1\"\nVerMinor=\"0\"\nTop=\"1\"\n";
    if (std::strcmp(argv[2], "shaped") == 0)
    {
        pkg.strMainConf =
            strHead + "PicMain=\"stand,,,100,120,40,30,400,0,,0,0,0,0\"\nPicNum=\"0\"\n";
        pkg.entries.push_back(Strip(40, 30, 3, true));
    }
    else if (std::strcmp(argv[2], "walker") == 0)
    {
        pkg.strMainConf = strHead + "PicNum=\"1\"\nPic=\"walk,,,200,300,20,20,0,0,,10,6,1,180\"\n";
        pkg.entries.push_back(Strip(20, 20, 1, false));
    }
    else
    {
        std::fprintf(stderr, "e2e-skin: no skin called %s\n", argv[2]);
        return 2;
    }
    const skinkit::Bytes out = skinkit::AppendPackage(player, pkg);
    std::ofstream file(argv[3], std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return file ? 0 : 1;
}
