// What the tool says about hostile or damaged input: the file that ran the
// tool out of memory, a picture past the player's ceilings told from its
// header, every pose's size, a PNG of a bit depth its colour type does not
// allow, a picture of nothing, a GIF cut short or of no pixels, a behaviour
// picture larger than any screen, anchors and steps far outside any screen,
// a NUL byte in a menu caption, a Fullscreen value the player cannot use,
// and bytes of the input shown escaped, never as raw control characters,
// in every message.
#include "SkinFolder.h"
#include "TestGif.h"

#include "support/TempFile.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

// The free address space of the process taken, but for pieces smaller than
// nLeft, while it lives: an allocation larger than that fails as it does in
// a process that has run out of memory.
class CAddressSqueeze
{
public:
    explicit CAddressSqueeze(SIZE_T nLeft)
    {
        // Asked of the system, which knows where it hands out memory (under
        // Wine also from areas VirtualQuery shows as reserved).
        for (SIZE_T n = SIZE_T(1) << 30; n >= nLeft;)
            if (void* q = VirtualAlloc(nullptr, n, MEM_RESERVE, PAGE_NOACCESS))
                held.push_back(q);
            else
                n /= 2;
    }
    ~CAddressSqueeze()
    {
        for (void* q : held)
            VirtualFree(q, 0, MEM_RELEASE);
    }
    CAddressSqueeze(const CAddressSqueeze&) = delete;
    CAddressSqueeze& operator=(const CAddressSqueeze&) = delete;

private:
    std::vector<void*> held;
};

void Put(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int k = 24; k >= 0; k -= 8)
        out.push_back(std::uint8_t(v >> k));
}

std::uint32_t Crc(const std::uint8_t* p, std::size_t n)
{
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i)
    {
        c ^= p[i];
        for (int k = 0; k < 8; ++k)
            c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return ~c;
}

void Chunk(std::vector<std::uint8_t>& png, const char* pType, const std::vector<std::uint8_t>& data)
{
    Put(png, std::uint32_t(data.size()));
    std::vector<std::uint8_t> typed(pType, pType + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    png.insert(png.end(), typed.begin(), typed.end());
    Put(png, Crc(typed.data(), typed.size()));
}

// A valid black PNG of w x h at one bit a pixel, its rows of zeros
// compressed as a deflate block of the longest repeats: a few hundred KB
// for hundreds of millions of pixels.
std::vector<std::uint8_t> BlackPng(std::uint32_t w, std::uint32_t h)
{
    std::vector<std::uint8_t> z{0x78, 0x01};
    std::uint32_t acc = 0;
    int nAcc = 0;
    // Deflate's Huffman codes go out from their top bit.
    auto code = [&](std::uint32_t c, int nBits)
    {
        for (int k = nBits - 1; k >= 0; --k)
        {
            acc |= ((c >> k) & 1) << nAcc;
            if (++nAcc == 8)
                z.push_back(std::uint8_t(acc)), acc = 0, nAcc = 0;
        }
    };
    const std::uint64_t n = std::uint64_t((w + 7) / 8 + 1) * h; // a filter byte a row
    code(1, 1), code(1, 1), code(0, 1); // the last block, fixed codes (01, low bit first)
    code(0x30, 8);                      // the literal 0
    for (std::uint64_t i = 0; i < (n - 1) / 258; ++i)
        code(0xC5, 8), code(0, 5); // 258 bytes again from 1 back
    for (std::uint64_t i = 0; i < (n - 1) % 258; ++i)
        code(0x30, 8);
    code(0, 7); // the end of the block
    if (nAcc)
        z.push_back(std::uint8_t(acc));
    Put(z, std::uint32_t(n % 65521) << 16 | 1); // Adler-32 of zeros
    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> ihdr;
    Put(ihdr, w), Put(ihdr, h);
    ihdr.insert(ihdr.end(), {1, 0, 0, 0, 0}); // 1 bit, grey
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", {});
    return png;
}

std::string Folder(const std::string& strName)
{
    const std::string s = TestPath(strName);
    CreateDirectoryA(s.c_str(), nullptr);
    return s;
}

void WriteBytes(const std::string& strPath, const std::vector<std::uint8_t>& data)
{
    ASSERT_TRUE(WriteWholeFile(strPath, std::vector<unsigned char>(data.begin(), data.end())));
}

void WritePicture(const std::string& strPath, const zskin::RGBAIMAGE& image)
{
    std::string strError;
    ASSERT_TRUE(zskin::WritePng(strPath, image, strError)) << strError;
}

// The good skin, its rest picture as the given bytes when there are some,
// and its menu as given.
std::string SkinWith(const std::string& strName, const std::vector<std::uint8_t>& rest,
                     const std::string& strMenu = MENU)
{
    SKINFILES f;
    if (!rest.empty())
        f.images.erase("rest.png");
    f.texts["menu.conf"] = strMenu;
    const std::string strDir = MakeSkinDir(strName, f.texts, f.images);
    if (!rest.empty())
        WriteBytes(strDir + "\\rest.png", rest);
    return strDir;
}

// A folder with character.ini and the picture it names.
std::string IniSkin(const std::string& strName, const std::string& strCharacter)
{
    return MakeSkinDir(
        strName,
        {{"character.ini", "[character]\n" + strCharacter + "\n[picture stand]\nrole = main\n"}},
        {{"stand.png", DiscStrip(32, 32, 1)}});
}

// A behaviour list whose one behaviour shows the GIF.
std::string Pony(const std::string& strName, const std::vector<std::uint8_t>& gif,
                 const std::string& strBehaviour = "stand")
{
    const std::string strDir = Folder(strName);
    WriteBytes(strDir + "\\a.gif", gif);
    WriteWholeFile(strDir + "\\pony.ini",
                   "Behavior," + strBehaviour + ",0.5,10,6,0,a.gif,a.gif,None\r\n");
    return strDir;
}

// A set of poses 1 to 3 (128 x 128; pose 2 of the size given) with a
// standing and a walking action.
std::string Poses(const std::string& strName, const std::string& strWalkPose, int nSide2 = 128)
{
    const std::string strDir = Folder(strName);
    Folder(strName + "\\img");
    Folder(strName + "\\conf");
    for (int n = 1; n <= 3; ++n)
        WritePicture(strDir + "\\img\\shime" + std::to_string(n) + ".png",
                     DiscStrip(n == 2 ? nSide2 : 128, n == 2 ? nSide2 : 128, 1));
    WriteWholeFile(strDir + "\\conf\\actions.xml",
                   "<Mascot><ActionList>\n"
                   " <Action Name=\"Stand\" Type=\"Stay\"><Animation><Pose Image=\"/shime1.png\" "
                   "ImageAnchor=\"64,128\" Duration=\"250\"/></Animation></Action>\n"
                   " <Action Name=\"Walk\" Type=\"Move\"><Animation><Pose Image=\"/shime2.png\" " +
                       strWalkPose +
                       " Duration=\"3\"/><Pose Image=\"/shime3.png\" ImageAnchor=\"64,128\" "
                       "Velocity=\"-2,0\" Duration=\"3\"/></Animation></Action>\n"
                       "</ActionList></Mascot>\n");
    return strDir;
}

// The set of Poses() with its standing pose's PNG given nDepth bits a
// sample in its header, its RGBA type and its rows kept.
std::string PosesOfDepth(const std::string& strName, std::uint8_t nDepth)
{
    const std::string strDir = Poses(strName, "ImageAnchor=\"64,128\" Velocity=\"-2,0\"");
    const std::string strPng = strDir + "\\img\\shime1.png";
    std::vector<unsigned char> png = ReadWholeFile(strPng);
    png[24] = nDepth;
    const std::uint32_t crc = Crc(png.data() + 12, 17);
    for (int k = 0; k < 4; ++k)
        png[29 + k] = std::uint8_t(crc >> (24 - 8 * k));
    WriteWholeFile(strPng, png);
    return strDir;
}

TESTGIF Blinks(int nFrames)
{
    TESTGIF g;
    g.nWidth = 24, g.nHeight = 16;
    g.global = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    for (int i = 0; i < nFrames; ++i)
        g.frames.push_back(SolidFrame(4, 2, 16, 12, std::uint8_t(1 + i % 3), 2, 0));
    return g;
}

std::vector<std::uint8_t> CutInThirdFrame()
{
    TESTGIF two = Blinks(2);
    two.bEndMark = false;
    const std::size_t nWhole = EncodeGif(two).size();
    std::vector<std::uint8_t> three = EncodeGif(Blinks(3));
    three.resize(nWhole + 15);
    return three;
}

struct MessageCase
{
    const char* pName;
    std::function<std::vector<std::string>()> make; // the input; the command line
    int nExit;
    const char* pText; // in what the tool prints
    bool bOutOfMemory = false;
};

std::vector<std::string> Check(const std::string& strDir)
{
    return {"check", strDir, "--player", PlayerExe()};
}

std::vector<std::string> Import(const std::string& strSource)
{
    return {"import", strSource, "-o", strSource + "-skin"};
}

const std::vector<MessageCase>& MessageCases()
{
    static const std::vector<MessageCase> cases = {
        {"OutOfMemoryNamesTheFile",
         []
         {
             // 16 MB decoded, within the player's ceilings.
             const std::string strDir = SkinWith("oom", {});
             WritePicture(strDir + "\\rest.png", DiscStrip(4096, 1024, 1));
             return Check(strDir);
         },
         1,
         "rest.png: error: cannot be decoded: the tool ran out of memory for its 4096x1024 "
         "pixels",
         true},
        {"PngPastTheCeiling", [] { return Check(SkinWith("huge", BlackPng(20000, 20000))); }, 1,
         "rest.png: error: is too large: its 20000x20000 pixels take at least 382 MB in the "
         "player, which takes at most 64 MB for a picture"},
        {"LaterPoseTooLarge",
         [] { return Import(Poses("bigpose", "ImageAnchor=\"64,128\" Velocity=\"-2,0\"", 1100)); },
         1, "shime2.png: is 1100x1100; a pose is at most 1024 pixels a side"},
        {"PoseOfTwoBitsForRgba", [] { return Import(PosesOfDepth("twobits", 2)); }, 1,
         "shime1.png: is no valid PNG: its header gives 2 bits a sample for colour type 6 (RGB "
         "with alpha), which PNG allows only 8 or 16"},
        {"StandingPoseOfNothing",
         []
         {
             const std::string strDir = Poses("blank", "ImageAnchor=\"64,128\" Velocity=\"-2,0\"");
             WritePicture(strDir + "\\img\\shime1.png", zskin::RGBAIMAGE(128, 128));
             return Import(strDir);
         },
         1,
         "picture stand (action Stand: shime1.png): has no visible pixel (alpha 128 or more) in "
         "any frame"},
        {"GifCutInAFrame", [] { return Import(Pony("cutgif", CutInThirdFrame())); }, 1,
         "a.gif: is cut short: its data ends inside frame 3, after 2 whole frames"},
        {"GifWithoutItsEndMark",
         []
         {
             TESTGIF g = Blinks(3);
             g.bEndMark = false;
             return Import(Pony("noend", EncodeGif(g)));
         },
         0, "a.gif: ends after frame 3 without the GIF's end mark: it may be cut short"},
        {"GifOfNoPixels",
         []
         {
             TESTGIF g = Blinks(0);
             g.nWidth = g.nHeight = 0;
             g.frames.push_back(SolidFrame(0, 0, 0, 0, 1));
             return Import(Pony("nopixels", EncodeGif(g)));
         },
         1, "a.gif: is a GIF of 0x0 pixels: it shows nothing"},
        {"BehaviourPictureTallerThanAnyScreen",
         [] { return Import(Pony("tallgif", BlackPng(1, 200000))); }, 1,
         "a.gif: its frames are 1x200000 pixels; a behaviour's picture takes at most 8192 "
         "pixels a side"},
        {"AnchorFarOutside",
         [] { return Import(Poses("anchor", "ImageAnchor=\"100000,128\" Velocity=\"-2,0\"")); }, 0,
         "action Walk: the anchor 100000,128 of shime2.png lies far outside any screen; held "
         "to 8192,128"},
        {"StepFarOutside",
         [] { return Import(Poses("step", "ImageAnchor=\"64,128\" Velocity=\"-90000,0\"")); }, 0,
         "picture walk: a step of 90000 px every 40 ms lies far beyond any screen; held to "
         "8192 px"},
        {"NulInAMarkedCaption",
         []
         {
             const std::string strMenu =
                 "\xEF\xBB\xBF" + Replace(MENU, "2=\"Walk\"", std::string("2=\"Wa\0lk\"", 10));
             return Check(SkinWith("nulcaption", {}, strMenu));
         },
         1,
         "menu.conf:4: error: a NUL byte (00) in the caption of item 2: menu.conf ends there for "
         "the player"},
        {"FullscreenMaybe", [] { return Check(IniSkin("maybe", "Fullscreen = maybe")); }, 0,
         "character.ini:2: warning: \"Fullscreen=\" takes \"stay\" or \"aside\" in double "
         "quotes"},
        {"ControlBytesInACheck", [] { return Check(IniSkin("escape", "Flo\x1B[2Jor = yes")); }, 1,
         "\"Flo\\x1B[2Jor\" is no key of [character]"},
        {"ControlBytesInAnImport",
         []
         {
             return Import(Pony("escaped", EncodeGif(Blinks(2)),
                                "st\x1B]0;x\x07"
                                "and"));
         },
         0, "behaviour st\\x1B]0;x\\x07and -> "},
    };
    return cases;
}

class ToolMessage : public testing::TestWithParam<MessageCase>
{
};

TEST_P(ToolMessage, SaysWhatIsWrong)
{
    const MessageCase& c = GetParam();
    const std::vector<std::string> args = c.make();
    if (HasFatalFailure())
        return;
    TOOLRUN r;
    if (c.bOutOfMemory)
    {
        // Room for the tool's small allocations only.
        CAddressSqueeze squeeze(4 * 1024 * 1024);
        r = RunTool(args);
    }
    else
        r = RunTool(args);
    const std::string all = r.strOut + r.strErr;
    EXPECT_EQ(c.nExit, r.nExit) << all;
    EXPECT_NE(std::string::npos, all.find(c.pText)) << all;
    for (char ch : all)
        EXPECT_FALSE((static_cast<unsigned char>(ch) < 0x20 && ch != '\n') || ch == 0x7F)
            << "a raw control character " << int(ch) << " in: " << all;
}

INSTANTIATE_TEST_SUITE_P(Tool, ToolMessage, testing::ValuesIn(MessageCases()),
                         [](const testing::TestParamInfo<MessageCase>& i)
                         { return std::string(i.param.pName); });

} // namespace
