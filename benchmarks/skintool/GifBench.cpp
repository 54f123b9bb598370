// How long the skin tool takes over GIFs of many frames. First the decoder
// alone on GIFs of one-pixel frames on a 64 x 64 screen, 250 to 2,000 of
// them: the time a frame takes is printed beside the whole, and stays flat
// as the count grows. Then GIFs of the shape of a 46 KB file of 2,000
// one-pixel frames on a 287 x 287 screen: decoded with the importer's
// ceiling of 256 frames (counted, not decoded), without a ceiling (refused
// at the player's picture ceiling before decoding), and 256 such frames
// decoded whole. Last the tool in-process: import of a behaviour list with
// that GIF and check of a skin folder whose picture it is. Each figure is
// taken REPEATS times and printed as min/median/max; the frame count and
// the answer are checked on every run, so a decoder that stopped early
// could not look fast.
//
//   gif_bench.exe [REPEATS]
#include "BenchStats.h"
#include "TestGif.h"

#include "Commands.h"
#include "Image.h"
#include "memory/Mem.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace
{

void Expect(bool b, const char* pWhat)
{
    if (!b)
    {
        std::fprintf(stderr, "gif_bench: %s\n", pWhat);
        std::exit(1);
    }
}

std::string TempDir(const char* pName)
{
    char sz[MAX_PATH];
    GetTempPathA(MAX_PATH, sz);
    const std::string s =
        std::string(sz) + "zuvel-gif-bench-" + std::to_string(GetCurrentProcessId()) + "-" + pName;
    CreateDirectoryA(s.c_str(), nullptr);
    return s;
}

void Write(const std::string& strPath, const std::string& strText)
{
    zskin::WriteFileBytes(strPath, std::vector<std::uint8_t>(strText.begin(), strText.end()));
}

int Tool(const std::vector<std::string>& args, std::string& strErr)
{
    std::ostringstream out, err;
    const int n = zskin::RunTool(args, out, err);
    strErr = err.str() + out.str();
    return n;
}

} // namespace

int main(int argc, char** argv)
{
    const int nRuns = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    // The player's code that check runs keeps its memory in the pools.
    Expect(MemInit(), "the memory manager cannot start");
    std::printf("%d runs each; min, median and max\n", nRuns);

    std::printf("\ndecoded whole, one-pixel frames on 64 x 64 (ms)\n");
    for (int nFrames : {250, 500, 1000, 2000})
    {
        const std::vector<std::uint8_t> gif = ManyFrameGif(nFrames, 64);
        const bench::SPREAD s = bench::Time(nRuns,
                                            [&]
                                            {
                                                zskin::IMAGEFILE image;
                                                std::string strError;
                                                Expect(zskin::LoadImageData(gif, image, strError) &&
                                                           image.nFrames == nFrames,
                                                       "a frame went missing");
                                            });
        std::printf("  %5d frames, %6zu bytes %8.2f %8.2f %8.2f   %6.2f us a frame\n", nFrames,
                    gif.size(), s.dMin * 1e3, s.dMedian * 1e3, s.dMax * 1e3,
                    s.dMedian * 1e6 / nFrames);
    }

    const std::vector<std::uint8_t> big = ManyFrameGif(2000, 287);
    const std::vector<std::uint8_t> most = ManyFrameGif(256, 287);
    std::printf("\n2000 one-pixel frames on 287 x 287, %zu bytes:\n", big.size());
    std::printf("the decoder (ms)\n");
    const struct
    {
        const char* pName;
        const std::vector<std::uint8_t>* pGif;
        int nMaxFrames;
        bool bDecodes;
    } loads[] = {{"2000 frames, ceiling 256", &big, 256, true},
                 {"2000 frames, no ceiling", &big, 0, false},
                 {"256 frames decoded", &most, 0, true}};
    for (const auto& l : loads)
    {
        const bench::SPREAD s = bench::Time(
            nRuns,
            [&]
            {
                zskin::IMAGEFILE image;
                std::string strError;
                Expect(zskin::LoadImageData(*l.pGif, image, strError, l.nMaxFrames) == l.bDecodes,
                       "the answer changed");
            });
        std::printf("  %-28s %8.2f %8.2f %8.2f\n", l.pName, s.dMin * 1e3, s.dMedian * 1e3,
                    s.dMax * 1e3);
    }

    const std::string strPony = TempDir("pony");
    zskin::WriteFileBytes(strPony + "\\a.gif", big);
    Write(strPony + "\\pony.ini", "Behavior,stand,0.5,10,6,0,a.gif,a.gif,None\r\n");
    const std::string strSkin = TempDir("skin");
    zskin::WriteFileBytes(strSkin + "\\stand.gif", big);
    Write(strSkin + "\\main.conf", "VerMajor=\"1\"\nVerMinor=\"0\"\nTop=\"1\"\n"
                                   "PicMain=\"stand,,,100,100,287,287,100,0,,0,0,0,0\"\n"
                                   "PicNum=\"0\"\n");
    std::printf("\nthe tool in-process (ms)\n");
    const struct
    {
        const char* pName;
        std::vector<std::string> args;
        const char* pAnswer;
    } runs[] = {{"import", {"import", strPony, "-o", strPony + "-out"}, "has 2000 frames"},
                {"check", {"check", strSkin}, "is too large"}};
    for (const auto& r : runs)
    {
        const bench::SPREAD s = bench::Time(
            nRuns,
            [&]
            {
                std::string strErr;
                Expect(Tool(r.args, strErr) == 1 && strErr.find(r.pAnswer) != std::string::npos,
                       "the tool's answer changed");
            });
        std::printf("  %-28s %8.2f %8.2f %8.2f\n", r.pName, s.dMin * 1e3, s.dMedian * 1e3,
                    s.dMax * 1e3);
    }
    return 0;
}
