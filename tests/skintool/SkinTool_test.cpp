// zuvel-skin in-process: pictures through the player's decoder and region
// builder, what build refuses and warns about (file, line, and whether the
// player would refuse or get it wrong), init and GIF input, unpack and build
// again, and a picture the player's decoder has no unit for refused as damage.
#include "SkinFolder.h"

#include "CharacterView.h"
#include "Guard.h"
#include "Paths.h"
#include "SkinBuild.h"

#include "DibSource.h"
#include "PackageWriter.h"
#include "picture/DibImage.h"
#include "picture/RegionBuilder.h"
#include "support/TempFile.h"
#include "util/StrBuf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>

using zskin::PlayerEffect;
using zskin::RGBAIMAGE;

namespace
{

// The picture of an entry as the player decodes it.
RGBAIMAGE Decode(const skinkit::SKINENTRY& entry, int* pBits)
{
    // Uses EXPECT and not ASSERT because gtest's ASSERT macros return without a value, which a
    // function with a result cannot do. The same holds for Regions below.
    CDibImage dib;
    EXPECT_TRUE(dib.Load(nullptr, entry.picture.data(), DWORD(entry.picture.size()), true));
    RGBAIMAGE out;
    EXPECT_TRUE(zskin::DibToRgba(dib.pImage, dib.dwDataSize, out));
    *pBits = dib.pImage[28];
    // Comes last: the depth and the pixels are both taken from dib.pImage before the picture is
    // given up.
    dib.Release();
    return out;
}

// The regions the player builds from an entry's shape blob, as rectangles.
std::vector<std::vector<RECT>> Regions(const skinkit::SKINENTRY& entry, int w, int h, int nFrames)
{
    // The shape blob is binary, so it is copied by its size and not as a C string. The copy goes
    // past the buffer object, which therefore has to be told the length afterwards.
    CStrBuf shape;
    shape.AllocBuffer(DWORD(entry.shape.size()) + 1);
    std::memcpy(shape.GetStr(), entry.shape.data(), entry.shape.size());
    shape.SetLength(DWORD(entry.shape.size()));
    // One slot for each frame, null to begin with, so a frame that gets no region is told apart
    // from one that does.
    std::vector<HRGN> rgns(std::size_t(nFrames), nullptr);
    CRegionBuilder builder;
    EXPECT_TRUE(builder.BuildShapeRegions(shape, RECT{0, 0, w, h}, rgns.data(), DWORD(nFrames)));
    std::vector<std::vector<RECT>> out;
    for (HRGN r : rgns)
    {
        std::vector<RECT> rects;
        if (r)
        {
            // Called without a buffer, GetRegionData returns the number of bytes it needs; the
            // second call fills them. A header comes first, whose nCount says how many RECTs
            // follow in Buffer.
            std::vector<BYTE> data(GetRegionData(r, 0, nullptr));
            RGNDATA* p = reinterpret_cast<RGNDATA*>(data.data());
            GetRegionData(r, DWORD(data.size()), p);
            const RECT* pr = reinterpret_cast<const RECT*>(p->Buffer);
            rects.assign(pr, pr + p->rdh.nCount);
            // The regions are GDI objects that now belong to the test, so each is deleted once its
            // rectangles are copied out.
            DeleteObject(r);
        }
        // An empty list is added for a frame without a region, so the index in the result stays
        // the frame number.
        out.push_back(rects);
    }
    return out;
}

// RECT is a plain Windows struct with no comparison of its own.
bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// One strip to encode and the depth it must come out at. w and h are the size of one frame, not of
// the strip.
struct CodecCase
{
    // Ends up in the gtest test name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* pName;
    int w, h, nFrames;
    bool bManyColours;
    int nBits;
};

class PictureRoundTrip : public testing::TestWithParam<CodecCase>
{
};

// Every visible pixel comes back from the player's decoder as it went in,
// at the smallest depth that holds the colours; widths that need row filler
// included.
TEST_P(PictureRoundTrip, VisiblePixelsSurviveThePlayersDecoder)
{
    const CodecCase& c = GetParam();
    // The discs alone need few colours. With bManyColours each visible pixel is repainted by its
    // place: along a row the value grows by 977, at most 81 * 977 = 79137, which is less than the
    // 131071 between rows, so no two pixels of the 82 x 30 strip share a colour and a palette
    // cannot hold them.
    RGBAIMAGE img = DiscStrip(c.w, c.h, c.nFrames);
    if (c.bManyColours)
        for (int y = 0; y < img.nHeight; ++y)
            for (int x = 0; x < img.nWidth; ++x)
                if (img.At(x, y)[3])
                    img.Set(x, y, std::uint32_t(x * 977 + y * 131071) & 0xFFFFFF, 255);
    const skinkit::SKINENTRY entry = zskin::MakePictureEntry(img, c.w, false, 0);
    int nBits = 0;
    const RGBAIMAGE back = Decode(entry, &nBits);
    EXPECT_EQ(c.nBits, nBits);
    ASSERT_EQ(img.nWidth, back.nWidth);
    ASSERT_EQ(img.nHeight, back.nHeight);
    // Counted and checked once at the end, so a broken decoder gives one failure and not one for
    // every pixel. Pixels with alpha below 128 are left out, as their colour is never seen.
    int nWrong = 0;
    for (int y = 0; y < img.nHeight; ++y)
        for (int x = 0; x < img.nWidth; ++x)
            if (img.At(x, y)[3] >= 128 && img.Rgb(x, y) != back.Rgb(x, y))
                ++nWrong;
    EXPECT_EQ(0, nWrong);
}

// DIB rows are filled up to a multiple of 4 bytes. Three frames of width 5 make rows of 15 bytes
// at 8 bits, which need 1 byte of filler; two of width 41 make 82 * 3 = 246 bytes at 24 bits,
// which need 2. The other two strips, 48 and 80 bytes wide, need none.
const CodecCase CODEC_CASES[] = {
    {"FewColoursPalette", 16, 12, 3, false, 8},
    {"OddWidthNeedsFiller", 5, 7, 3, false, 8},
    {"ManyColoursTrueColour", 41, 30, 2, true, 24},
    {"OneWideFrame", 80, 80, 1, false, 8},
};
INSTANTIATE_TEST_SUITE_P(Cases, PictureRoundTrip, testing::ValuesIn(CODEC_CASES),
                         [](const testing::TestParamInfo<CodecCase>& i)
                         { return std::string(i.param.pName); });

// A hand-checked outline: a 6x4 frame shaped
//   .##...
//   .##...
//   ######
//   #....#
// becomes three bands, the last with two rectangles; the second frame is
// the same shape seen through a key colour.
TEST(Outline, HandCheckedMaskBecomesTheseRectangles)
{
    const char* rows[] = {".##...", ".##...", "######", "#....#"};
    // Two frames of 6 x 4 side by side.
    RGBAIMAGE img(12, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
        {
            const bool bIn = rows[y][x] == '#';
            // Frame 0 by alpha (127 is out, 128 in); frame 1 opaque with a key colour.
            img.Set(x, y, 0x123456, bIn ? 128 : 127);
            img.Set(6 + x, y, bIn ? 0x654321 : 0xFF00FF, 255);
        }
    // Right and bottom lie just outside the rectangle. Rows 0 and 1 are alike and merge into {1,
    // 0, 3, 2}, row 2 is full, and row 3 has one pixel at each end. The list holds for both frames
    // because the coordinates count from the frame's own corner: the second starts at x = 6 in the
    // strip but at 0 here.
    const std::vector<RECT> expected = {{1, 0, 3, 2}, {0, 2, 6, 3}, {0, 3, 1, 4}, {5, 3, 6, 4}};

    // One call tests both ways of being out: frame 0 has no pixel in the key colour and is cut by
    // its alpha, frame 1 is opaque and is cut by the key.
    const skinkit::SKINENTRY byKey = zskin::MakePictureEntry(img, 6, true, 0xFF00FF);
    const auto rgns = Regions(byKey, 6, 4, 2);
    for (const auto& frame : rgns)
    {
        ASSERT_EQ(expected.size(), frame.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_TRUE(SameRect(expected[i], frame[i])) << "rectangle " << i;
    }
    // Without the key, the opaque frame is all visible.
    const auto plain = Regions(zskin::MakePictureEntry(img, 6, false, 0), 6, 4, 2);
    // The shape of frame 1 came from the key alone, so without it the outline is a single
    // rectangle of the frame's size.
    ASSERT_EQ(1u, plain[1].size());
    EXPECT_TRUE(SameRect(RECT{0, 0, 6, 4}, plain[1][0]));
}

// --- build: what it refuses and warns about ------------------------------------

zskin::BUILDRESULT Build(const std::string& strName, const SKINFILES& files, bool bForce = false)
{
    // The name serves for both the folder and the .exe, so two builds in one test need different
    // names. No key colour is set, so transparency comes from the images' alpha alone.
    zskin::BUILDOPTIONS o;
    o.strSkinDir = MakeSkinDir(strName, files.texts, files.images);
    o.strOut = TestPath(strName + ".exe");
    o.strPlayer = PlayerExe();
    o.bForce = bForce;
    return zskin::BuildSkin(o);
}

class BuildRefuses : public testing::TestWithParam<RefusalCase>
{
};

// Starts from the good skin, applies one change and builds without force, so an error must also
// keep the file from being written.
TEST_P(BuildRefuses, NamesFileLineAndWhatThePlayerWouldDo)
{
    const RefusalCase& c = GetParam();
    SKINFILES files;
    c.change(files);
    const zskin::BUILDRESULT r = Build(std::string("refuse-") + c.pName, files);
    EXPECT_FALSE(r.bWritten);
    bool bFound = false;
    // Does not stop at the first match: every error that holds the expected text must have the
    // right file, line and effect. Other findings are passed over, since one fault may well lead
    // to more than one message.
    for (const zskin::DIAGNOSTIC& d : r.report.Items())
    {
        if (d.severity != zskin::Severity::Error || d.strText.find(c.pText) == std::string::npos)
            continue;
        bFound = true;
        EXPECT_EQ(c.pFile, d.strFile) << d.strText;
        if (c.nLine)
        {
            EXPECT_EQ(c.nLine, d.nLine) << d.strText;
        }
        // Compared as int so that a failure shows readable numbers in place of the bytes of an
        // enum.
        EXPECT_EQ(int(c.effect), int(d.effect)) << d.strText;
    }
    // The whole report goes into the failure message, so a changed wording can be seen there at
    // once.
    std::ostringstream all;
    r.report.Print(all);
    EXPECT_TRUE(bFound) << "no error with \"" << c.pText << "\" among:\n" << all.str();
}

INSTANTIATE_TEST_SUITE_P(Cases, BuildRefuses, testing::ValuesIn(RefusalCases()),
                         [](const testing::TestParamInfo<RefusalCase>& i)
                         { return std::string(i.param.pName); });

TEST(Build, GoodSkinIsWrittenAndThePlayersCodeStartsIt)
{
    const zskin::BUILDRESULT r = Build("good", SKINFILES());
    std::ostringstream all;
    r.report.Print(all);
    // Looks at all findings and not only at errors: the good skin must not even give a warning, or
    // every case derived from it would carry that warning too.
    EXPECT_EQ(0u, r.report.Items().size()) << all.str();
    ASSERT_TRUE(r.bWritten);
    EXPECT_TRUE(r.view.bStarts) << r.view.strProblem;
    // The main picture comes first and the list pictures follow in their order. This skin has no
    // drag picture, so index 1 is "walk" with its 4 frames.
    ASSERT_EQ(3u, r.view.pictures.size());
    EXPECT_EQ("stand", r.view.pictures[0].strName);
    EXPECT_EQ(2u, r.view.pictures[0].frames.size());
    EXPECT_EQ(4u, r.view.pictures[1].frames.size());
    EXPECT_TRUE(r.view.pictures[1].bShapes);
    EXPECT_EQ(std::string(MENU), r.view.strMenuText);
}

TEST(Build, CommandLineSaysFileAndLineAndWritesNothing)
{
    SKINFILES files;
    // The same fault as the case BlankBeforeComma, here through the command line, to check how
    // file, line and severity are printed and which exit code comes back.
    files.texts["main.conf"] = Replace(MAIN, ",,,,,32,32,100,10", ",,,,,32 ,32,100,10");
    const std::string strDir = MakeSkinDir("cli", files.texts, files.images);
    const std::string strOut = TestPath("cli.exe");
    const TOOLRUN run = RunTool({"build", strDir, "-o", strOut, "--player", PlayerExe()});
    EXPECT_EQ(1, run.nExit);
    EXPECT_NE(std::string::npos, run.strErr.find("main.conf:7: error: picture \"walk\""))
        << run.strErr;
    // The function gives this value when there is no such file, so nothing was written.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(strOut.c_str()));

    // The two streams are joined, so a single line on either one fails the test.
    const TOOLRUN quiet =
        RunTool({"build", MakeSkinDir("cli-ok", SKINFILES().texts, SKINFILES().images), "-o",
                 TestPath("cli-ok.exe"), "--player", PlayerExe(), "--quiet"});
    EXPECT_EQ(0, quiet.nExit) << quiet.strErr;
    EXPECT_EQ("", quiet.strOut + quiet.strErr);
    for (const char* pCmd : {"build", "init", "unpack", "info", "preview"})
    {
        const TOOLRUN help = RunTool({pCmd, "--help"});
        EXPECT_EQ(0, help.nExit);
        EXPECT_NE(std::string::npos, help.strOut.find(std::string("zuvel-skin ") + pCmd));
    }
    // A command line that lacks its folder ends with 2, while a skin with errors ends with 1.
    EXPECT_EQ(2, RunTool({"build"}).nExit);
}

// Has no column for the file. Unlike in RefusalCase, a line of 0 is checked here: it stands for a
// finding that belongs to no line, such as one about an image.
struct WarningCase
{
    const char* pName;
    std::function<void(SKINFILES&)> change;
    int nLine;
    const char* pText;
};

class BuildWarns : public testing::TestWithParam<WarningCase>
{
};

// Each case must build without force and with no error at all. Further warnings are allowed, but
// each finding that holds the expected text must be a warning on the expected line.
TEST_P(BuildWarns, ButBuilds)
{
    const WarningCase& c = GetParam();
    SKINFILES files;
    c.change(files);
    const zskin::BUILDRESULT r = Build(std::string("warn-") + c.pName, files);
    std::ostringstream all;
    r.report.Print(all);
    EXPECT_EQ(0u, r.report.Errors()) << all.str();
    EXPECT_TRUE(r.bWritten);
    bool bFound = false;
    for (const zskin::DIAGNOSTIC& d : r.report.Items())
        if (d.strText.find(c.pText) != std::string::npos)
        {
            bFound = true;
            EXPECT_EQ(zskin::Severity::Warning, d.severity);
            EXPECT_EQ(c.nLine, d.nLine);
        }
    EXPECT_TRUE(bFound) << all.str();
}

const WarningCase WARNING_CASES[] = {
    {"SurplusPicLines",
     [](SKINFILES& f)
     {
         f.texts["main.conf"] =
             Replace(Replace(MAIN, "PicNum=\"2\"", "PicNum=\"1\""), "Menu=\"Menu.conf\"\n", "");
         f.texts.erase("menu.conf");
     },
     7, "are ignored"},
    {"ListCutShort",
     [](SKINFILES& f) { f.texts["main.conf"] = Replace(MAIN, "PicNum=\"2\"", "PicNum=\"3\""); }, 6,
     "the list ends after 2 pictures"},
    {"PictureLinesWithoutItem32",
     [](SKINFILES& f) { f.texts["menu.conf"] = Replace(MENU, "32=\"Pictures\"\n", ""); }, 6,
     "there is no item 32"},
    {"MainWithoutPosition",
     [](SKINFILES& f) { f.texts["main.conf"] = Replace(MAIN, ",,,100,100,", ",,,,,"); }, 5,
     "top-left corner"},
    {"ScaleOutOfRangeNamesTheRange",
     [](SKINFILES& f) { f.texts["main.conf"] = std::string(MAIN) + "Scale=\"5\"\n"; }, 9,
     "\"Scale=\" takes a whole number from 1 to 4 in double quotes"},
    {"UnknownKeyNamesTheNearest",
     [](SKINFILES& f) { f.texts["main.conf"] = std::string(MAIN) + "PicCapp=\"stand\"\n"; }, 9,
     "\"PicCapp=\": no such key; the player ignores it; did you mean \"PicCap=\"?"},
    {"UnknownKeySaysWhatTheNearestIsFor",
     [](SKINFILES& f) { f.texts["main.conf"] = std::string(MAIN) + "PicHnag=\"rest\"\n"; }, 9,
     "\"PicHnag=\": no such key; the player ignores it; did you mean \"PicHang=\" (the picture "
     "that hangs from a work area's top)?"},
    {"NegativeXDropsY",
     [](SKINFILES& f) { f.texts["main.conf"] = Replace(MAIN, ",,,100,100,", ",,,-5,100,"); }, 5,
     "x is -5: the player places a picture only where x and y are both 0 or more, so it drops y "
     "(100) too, and the character starts in the top-left corner of the screen, at 0, 0"},
    {"OutsideASmallScreen",
     [](SKINFILES& f) { f.texts["main.conf"] = Replace(MAIN, ",,,100,100,", ",,,1100,100,"); }, 5,
     "wholly outside a 1024x768 screen"},
    {"LargerThanScreens",
     [](SKINFILES& f)
     {
         // The strip grows along with the entry, to 4000 x 32 for two frames, so that the image
         // still fits and only the size on the screen is worth a warning.
         f.texts["main.conf"] = Replace(MAIN, ",,,100,100,32,32,", ",,,100,100,2000,32,");
         f.images["stand.png"] = DiscStrip(2000, 32, 2);
     },
     5, "frames of 2000x32 are larger than a 1920x1080 screen"},
    {"QuoteInCaption",
     [](SKINFILES& f) { f.texts["menu.conf"] = Replace(MENU, "1=\"Stop\"", "1=\"Say \"hi\"\""); }, 3,
     "the caption ends at its second double quote: the menu shows \"Say \""},
    {"ItemNoCommandAnswers",
     [](SKINFILES& f) { f.texts["menu.conf"] = Replace(MENU, "2=\"Walk\"", "7=\"Walk\""); }, 4,
     "item 7 does nothing: the player answers items 1 to 4 and 32 only"},
    {"OpaqueWithoutKey",
     [](SKINFILES& f)
     {
         RGBAIMAGE strip(32, 32);
         for (int y = 0; y < 32; ++y)
             for (int x = 0; x < 32; ++x)
                 strip.Set(x, y, 0xFFFFFF, 255);
         f.images["rest.png"] = strip;
     },
     0, "is opaque and no --key is given: the outline of list picture 1 \"rest\" is each frame's "
        "whole rectangle"},
    {"FallPictureWithoutFloor",
     [](SKINFILES& f) { f.texts["main.conf"] = std::string(MAIN) + "PicFall=\"rest\"\n"; }, 9,
     "\"PicFall=\" without Floor=\"1\": the character never falls"},
    {"GravityHeldToItsRange",
     [](SKINFILES& f) { f.texts["main.conf"] = std::string(MAIN) + "Gravity=\"2000,1\"\n"; }, 9,
     "\"Gravity=\" is \"2000,1\": the player takes the acceleration from 100 to 20000 pixels "
     "per second squared and the top speed from 100 to 10000 pixels per second, so the character "
     "falls as with \"2000,100\""},
    {"PicNumCountedAfterANote",
     [](SKINFILES& f)
     {
         f.texts["main.conf"] =
             Replace(MAIN, "PicNum=\"2\"\n", "; the list\nPicNum=\"3\"\n");
     },
     7, "the list ends after 2 pictures"},
    {"SecondNextLineForAPicture",
     [](SKINFILES& f)
     { f.texts["main.conf"] = std::string(MAIN) + "Next=\"walk: rest 1\"\nNext=\"Walk: walk 1\"\n"; },
     10, "a second Next line for \"Walk\": the first (line 9) holds and the player ignores this one"},
    {"ListPictureNothingLeadsTo",
     [](SKINFILES& f) { f.texts["main.conf"] = std::string(MAIN) + "Next=\"walk: ~walk 1\"\n"; }, 8,
     "list picture \"rest\" is shown only from the menu: no Next choice of another picture, no "
     "other entry's hand-over and no Start= leads to it; add it to a Next line, as in \"walk: ..., "
     "rest 1\""},
    // Without a floor nothing climbs, so nothing hangs either.
    {"HangWithoutFloorNothingLeadsTo",
     [](SKINFILES& f)
     { f.texts["main.conf"] = std::string(MAIN) + "PicHang=\"rest\"\nNext=\"walk: ~walk 1\"\n"; },
     8, "list picture \"rest\" is shown only from the menu"},
    {"NextLineOfAPictureThatStays",
     [](SKINFILES& f)
     {
         f.texts["main.conf"] =
             Replace(MAIN, "200,5,", "200,0,") + "Next=\"rest: walk 1\"\n";
     },
     8, "the Next line of \"rest\" is never used: its repeat (field 9) is 0"},
};
INSTANTIATE_TEST_SUITE_P(Cases, BuildWarns, testing::ValuesIn(WARNING_CASES),
                         [](const testing::TestParamInfo<WarningCase>& i)
                         { return std::string(i.param.pName); });

// The desktop keys and those of a character that lives on its own are
// known, and good values of theirs give no finding.
TEST(Build, NewMainKeysAreKnown)
{
    SKINFILES files;
    files.texts["main.conf"] = std::string(MAIN) + "Floor=\"1\"\nPicFall=\"rest\"\n"
                                                   "Gravity=\"2000,1500.5\"\nChase=\"walk,150\"\n"
                                                   "Mirror=\"right\"\nStart=\"walk\"\n"
                                                   "Next=\"walk: walk 4, ~walk 2, rest 1\"\n";
    const zskin::BUILDRESULT r = Build("new-keys", files);
    std::ostringstream all;
    r.report.Print(all);
    EXPECT_EQ(0u, r.report.Items().size()) << all.str();
}

// Takes UTF-8 and asks through the wide function, because the A functions would read the bytes in
// the system's code page and miss names outside ASCII. It is true for folders too.
bool Exists(const std::string& strUtf8)
{
    return GetFileAttributesW(zskin::PathOf(strUtf8).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Nothing is left where the character would go, not even the file the
// build wrote to be checked, and an earlier character there stays as it was.
TEST(Build, AFailedBuildLeavesNoFile)
{
    // Borrows the change of the case PictureTooLarge by its name. If that case were renamed, the
    // skin would stay good and the exit code check below would fail.
    SKINFILES files;
    for (const RefusalCase& c : RefusalCases())
        if (std::string(c.pName) == "PictureTooLarge")
            c.change(files);
    const std::string strDir = MakeSkinDir("fails", files.texts, files.images);
    const std::string strOut = TestPath("fails-out\\fails.exe");
    const TOOLRUN run = RunTool({"build", strDir, "-o", strOut, "--player", PlayerExe()});
    EXPECT_EQ(1, run.nExit);
    EXPECT_EQ(std::string::npos, run.strErr.find("written anyway")) << run.strErr;
    EXPECT_NE(std::string::npos, run.strErr.find("rest.png: error: is too large")) << run.strErr;
    EXPECT_FALSE(Exists(strOut));
    WIN32_FIND_DATAW fd;
    // The search gives INVALID_HANDLE_VALUE both when the folder holds no such file and when there
    // is no folder at all; either is right here.
    HANDLE h = FindFirstFileW(zskin::PathOf(TestPath("fails-out\\*.tmp")).c_str(), &fd);
    EXPECT_EQ(INVALID_HANDLE_VALUE, h) << "a temporary file was left";
    if (h != INVALID_HANDLE_VALUE)
        FindClose(h);

    // An earlier character at the place is not touched by a failed build.
    CreateDirectoryA(TestPath("fails-out").c_str(), nullptr);
    // The old file need not be a real character: the test only compares its bytes after a second
    // failed build to the same place.
    ASSERT_TRUE(WriteWholeFile(strOut, std::string("earlier")));
    EXPECT_EQ(1, RunTool({"build", strDir, "-o", strOut, "--player", PlayerExe()}).nExit);
    const std::vector<unsigned char> kept = ReadWholeFile(strOut);
    EXPECT_EQ("earlier", std::string(kept.begin(), kept.end()));
}

// Folders and images named in Japanese and German, through the command line
// as the author typed them.
TEST(Paths, InitBuildAndUnpackOutsideAscii)
{
    // The UTF-8 bytes are written as escapes, so the test does not depend on how the compiler
    // reads the source. A \x escape takes in every hex digit after it; here the dot, and in the
    // name of the .exe the letter t, end it.
    const std::string strImage = TestPath("lauf-\xC3\xB6.png"); // lauf-ö.png
    std::string strError;
    ASSERT_TRUE(zskin::WritePng(strImage, DiscStrip(24, 24, 3), strError)) << strError;
    // キャラ (character) and 歩く (walk)
    const std::string strDir = TestPath("\xE3\x82\xAD\xE3\x83\xA3\xE3\x83\xA9");
    const std::string strWalk = TestPath("\xE6\xAD\xA9\xE3\x81\x8F.png");
    ASSERT_TRUE(zskin::WritePng(strWalk, DiscStrip(24, 24, 2), strError)) << strError;
    // The first image becomes the main picture and the second a list picture, which makes the 2
    // pictures that build reports further down.
    const TOOLRUN init = RunTool({"init", strDir, strImage, strWalk});
    ASSERT_EQ(0, init.nExit) << init.strErr;
    EXPECT_TRUE(Exists(strDir + "\\lauf-\xC3\xB6.png"));
    EXPECT_TRUE(Exists(strDir + "\\\xE6\xAD\xA9\xE3\x81\x8F.png"));

    const std::string strExe = TestPath("kr\xC3\xB6te.exe"); // kröte.exe
    const TOOLRUN build = RunTool({"build", strDir, "-o", strExe, "--player", PlayerExe()});
    ASSERT_EQ(0, build.nExit) << build.strErr;
    EXPECT_NE(std::string::npos, build.strOut.find("kr\xC3\xB6te.exe: 2 pictures")) << build.strOut;
    const TOOLRUN info = RunTool({"info", strExe});
    EXPECT_EQ(0, info.nExit) << info.strErr;

    // The image's file name has to come back from the picture's name inside the character, so the
    // bytes outside ASCII must survive build and unpack and not just the command line.
    const std::string strBack = TestPath("\xE6\x88\xBB\xE3\x81\x99"); // 戻す
    const TOOLRUN unpack = RunTool({"unpack", strExe, "-o", strBack});
    ASSERT_EQ(0, unpack.nExit) << unpack.strErr;
    EXPECT_TRUE(Exists(strBack + "\\main.conf"));
    EXPECT_TRUE(Exists(strBack + "\\lauf-\xC3\xB6.png"));
}

struct DeviceCase
{
    const char* pName;
    bool bDevice;
    const char* pFileName; // what a picture of that name is called instead
};

// The system opens these as devices in any folder, whatever follows them;
// a name the tool gives a file never is one.
const DeviceCase DEVICE_CASES[] = {
    {"CON", true, "CON-picture"},
    {"prn", true, "prn-picture"},
    {"Aux", true, "Aux-picture"},
    {"nul", true, "nul-picture"},
    {"com1", true, "com1-picture"},
    {"COM9", true, "COM9-picture"},
    {"com0", true, "com0-picture"},
    {"lpt1", true, "lpt1-picture"},
    {"LPT0", true, "LPT0-picture"},
    {"nul.png", true, "nul-picture.png"},
    {"com1.tar.gz", true, "com1-picture.tar.gz"},
    {"aux ", true, "aux-picture "},
    {"lpt2.", true, "lpt2-picture."},
    {"con .txt", true, "con-picture .txt"},
    {"COM\xC2\xB9", true, "COM\xC2\xB9-picture"}, // COM¹
    {"lpt\xC2\xB3.png", true, "lpt\xC2\xB3-picture.png"},
    {"conout$", true, "conout$-picture"},
    {"com10", false, "com10"},
    {"console", false, "console"},
    {"nullable", false, "nullable"},
    {"com1-picture", false, "com1-picture"},
    {"my-com1", false, "my-com1"},
    {"COM\xC2\xB9x", false, "COM\xC2\xB9x"},
    {"\xE6\xAD\xA9\xE3\x81\x8F", false, "\xE6\xAD\xA9\xE3\x81\x8F"},
};

class DeviceNames : public testing::TestWithParam<DeviceCase>
{
};

TEST_P(DeviceNames, AreNoFileNames)
{
    const DeviceCase& c = GetParam();
    EXPECT_EQ(c.bDevice, zskin::NamesADevice(c.pName)) << c.pName;
    EXPECT_EQ(c.pFileName, zskin::NonDeviceName(c.pName)) << c.pName;
    EXPECT_FALSE(zskin::NamesADevice(zskin::NonDeviceName(c.pName))) << c.pName;
    EXPECT_EQ(c.bDevice, !zskin::FileNameFault(c.pName).empty()) << c.pName;
}

INSTANTIATE_TEST_SUITE_P(Cases, DeviceNames, testing::ValuesIn(DEVICE_CASES),
                         [](const testing::TestParamInfo<DeviceCase>& i)
                         { return "Case" + std::to_string(i.index); });

// The long form of a test path, which the system takes at any length.
std::wstring Long(const std::string& strUtf8)
{
    return L"\\\\?\\" + zskin::PathOf(strUtf8).wstring();
}

// Folders nested under the test directory until the path has nLen
// characters or more.
std::string DeepFolder(const std::string& strName, std::size_t nLen)
{
    std::string strDir = TestPath(strName);
    CreateDirectoryW(Long(strDir).c_str(), nullptr);
    while (strDir.size() < nLen)
    {
        strDir += "\\a-folder-with-a-long-name-" + std::to_string(strDir.size());
        CreateDirectoryW(Long(strDir).c_str(), nullptr);
    }
    return strDir;
}

// Past MAX_PATH a character is built, read back, shown and unpacked, as the
// player plays it there; a file the system will not open says why.
TEST(Paths, BuildInfoAndUnpackPastMaxPath)
{
    const std::string strSkin = MakeSkinDir("deep-skin", SKINFILES().texts, SKINFILES().images);
    // 249 characters: the file written beside it to be checked is longer.
    const std::string strNear = DeepFolder("near", 200);
    const std::string strNearExe =
        strNear + "\\" + std::string(249 - strNear.size() - 5, 'n') + ".exe";
    ASSERT_EQ(249u, strNearExe.size());
    const TOOLRUN closeBy = RunTool({"build", strSkin, "-o", strNearExe, "--player", PlayerExe()});
    EXPECT_EQ(0, closeBy.nExit) << closeBy.strErr;

    const std::string strDeep = DeepFolder("deep", 300);
    const std::string strExe = strDeep + "\\character.exe";
    const TOOLRUN build = RunTool({"build", strSkin, "-o", strExe, "--player", PlayerExe()});
    ASSERT_EQ(0, build.nExit) << build.strErr;
    EXPECT_NE(std::string::npos, build.strOut.find(strExe + ": 3 pictures")) << build.strOut;
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(Long(strExe).c_str()));

    const TOOLRUN info = RunTool({"info", strExe});
    EXPECT_EQ(0, info.nExit) << info.strErr;
    EXPECT_NE(std::string::npos, info.strOut.find("entry 0: main picture \"stand\""))
        << info.strOut;

    const std::string strBack = strDeep + "\\back";
    const TOOLRUN unpack = RunTool({"unpack", strExe, "-o", strBack});
    ASSERT_EQ(0, unpack.nExit) << unpack.strErr;
    std::string strMain;
    EXPECT_TRUE(zskin::ReadFileText(zskin::Utf8(Long(strBack + "\\main.conf")), strMain));
    EXPECT_EQ(std::string(MAIN), strMain);
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(Long(strBack + "\\walk.png").c_str()));

    // Held open by another with no sharing: the system's reason, not "no package".
    const HANDLE h =
        CreateFileW(Long(strExe).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    const TOOLRUN held = RunTool({"info", strExe});
    CloseHandle(h);
    EXPECT_EQ(1, held.nExit);
    EXPECT_NE(std::string::npos, held.strErr.find("error: cannot be opened: ")) << held.strErr;
    EXPECT_EQ(std::string::npos, held.strErr.find("no skin package")) << held.strErr;
}

TEST(Unpack, RefusesAFilledFolderUnlessForced)
{
    const std::string strExe = TestPath("filled.exe");
    ASSERT_EQ(0, RunTool({"build", MakeSkinDir("filled", SKINFILES().texts, SKINFILES().images),
                          "-o", strExe, "--player", PlayerExe()})
                     .nExit);
    const std::string strDir = TestPath("filled-out");
    CreateDirectoryA(strDir.c_str(), nullptr);
    // A main.conf of the user's own, with a name that unpack would write itself. It must be
    // unchanged after the refusal, which shows that the check comes before the first write.
    ASSERT_TRUE(WriteWholeFile(strDir + "\\main.conf", std::string("mine")));
    const TOOLRUN refused = RunTool({"unpack", strExe, "-o", strDir});
    EXPECT_EQ(1, refused.nExit);
    EXPECT_NE(std::string::npos, refused.strErr.find("is not empty")) << refused.strErr;
    const std::vector<unsigned char> kept = ReadWholeFile(strDir + "\\main.conf");
    EXPECT_EQ("mine", std::string(kept.begin(), kept.end()));
    EXPECT_EQ(0, RunTool({"unpack", strExe, "-o", strDir, "--force"}).nExit);
    const std::vector<unsigned char> now = ReadWholeFile(strDir + "\\main.conf");
    // With --force the file is replaced, and its text equals MAIN byte for byte: the tool stores
    // the text of main.conf as it was given.
    EXPECT_EQ(std::string(MAIN), std::string(now.begin(), now.end()));
}

// A character whose list picture has a name no file can have, as another
// program may have packed it; the player plays it all the same.
std::string CharacterWithPicture(const std::string& strExe, const std::string& strName)
{
    skinkit::SKINPACKAGE pkg;
    pkg.strMainConf = "VerMajor=\"1\"\nVerMinor=\"0\"\nTop=\"1\"\nPicMain=\"" +
                      Entry("stand", 8, 8, "0,0") + "\"\nPicNum=\"1\"\nPic=\"" +
                      Entry(strName, 8, 8) + "\"\n";
    for (int i = 0; i < 2; ++i)
        pkg.entries.push_back(zskin::MakePictureEntry(DiscStrip(8, 8, 1), 8, false, 0));
    EXPECT_TRUE(WriteWholeFile(strExe, skinkit::AppendPackage(ReadWholeFile(PlayerExe()), pkg)));
    return strExe;
}

bool NothingBeside(const std::string& strDir)
{
    WIN32_FIND_DATAA fd;
    const HANDLE h = FindFirstFileA((strDir + "\\.*unpack-*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return true;
    FindClose(h);
    ADD_FAILURE() << "left behind: " << fd.cFileName;
    return false;
}

// A picture whose name cannot name its image (a device, a character no file
// name holds, bytes that are no UTF-8 and would name a file of stand-in
// characters) stops unpack, which then leaves nothing: no folder, no
// temporary one beside it, no parent folder it made, and a folder given
// with --force as it was.
TEST(Unpack, AnUnsafePictureNameLeavesNothing)
{
    const std::string strDir = TestPath("unsafe-unpack");
    CreateDirectoryA(strDir.c_str(), nullptr);
    int i = 0;
    for (const char* pName :
         {"com1", "NUL", "aux.txt", "lpt\xC2\xB9", "a*b", "a:b", "a\xFF", "\xC3(walk"})
    {
        const std::string strExe =
            CharacterWithPicture(strDir + "\\unsafe" + std::to_string(i++) + ".exe", pName);
        ASSERT_TRUE(zskin::ReadCharacter(strExe).bStarts) << pName;
        const std::string strOut = strDir + "\\new\\out";
        const TOOLRUN r = RunTool({"unpack", strExe, "-o", strOut});
        EXPECT_EQ(1, r.nExit) << pName;
        EXPECT_NE(std::string::npos,
                  r.strErr.find("the picture's name \"" + zskin::Printable(pName)))
            << r.strErr;
        EXPECT_NE(std::string::npos, r.strErr.find("nothing written")) << r.strErr;
        EXPECT_FALSE(Exists(strDir + "\\new")) << pName;
        NothingBeside(strDir);

        const std::string strFilled = strDir + "\\filled";
        CreateDirectoryA(strFilled.c_str(), nullptr);
        ASSERT_TRUE(WriteWholeFile(strFilled + "\\main.conf", std::string("mine")));
        EXPECT_EQ(1, RunTool({"unpack", strExe, "-o", strFilled, "--force", "--ini"}).nExit);
        const std::vector<unsigned char> kept = ReadWholeFile(strFilled + "\\main.conf");
        EXPECT_EQ("mine", std::string(kept.begin(), kept.end())) << pName;
        EXPECT_FALSE(Exists(strFilled + "\\stand.png")) << pName;
        EXPECT_FALSE(Exists(strFilled + "\\character.ini")) << pName;
        NothingBeside(strDir);
    }
    // The same character with a plain name is written, into a new folder
    // below folders it makes and into an empty one.
    const std::string strExe = CharacterWithPicture(strDir + "\\safe.exe", "com1-picture");
    EXPECT_EQ(0, RunTool({"unpack", strExe, "-o", strDir + "\\made\\out"}).nExit);
    EXPECT_TRUE(Exists(strDir + "\\made\\out\\com1-picture.png"));
    CreateDirectoryA((strDir + "\\empty").c_str(), nullptr);
    EXPECT_EQ(0, RunTool({"unpack", strExe, "-o", strDir + "\\empty\\"}).nExit);
    EXPECT_TRUE(Exists(strDir + "\\empty\\main.conf"));
    NothingBeside(strDir);
    NothingBeside(strDir + "\\made");
}

TEST(Messages, MissingFilesAndUnreadableImagesSayWhat)
{
    const TOOLRUN info = RunTool({"info", TestPath("no-such.exe")});
    EXPECT_EQ(1, info.nExit);
    EXPECT_NE(std::string::npos, info.strErr.find("no-such.exe: error: does not exist"))
        << info.strErr;
    // No player is named here, and still the message must be about the missing skin folder.
    const TOOLRUN build = RunTool({"build", TestPath("no-such-skin"), "-o", TestPath("x.exe")});
    EXPECT_EQ(1, build.nExit);
    EXPECT_NE(std::string::npos, build.strErr.find("does not exist: give the skin folder"))
        << build.strErr;

    // The good image is dropped from the set and a text file put in its place, so rest.png exists
    // but cannot be decoded. The message must differ from the one for a missing file.
    SKINFILES files;
    files.images.erase("rest.png");
    const std::string strDir = MakeSkinDir("unreadable", files.texts, files.images);
    ASSERT_TRUE(WriteWholeFile(strDir + "\\rest.png", std::string("not a picture")));
    // The members are filled by position, so a new one in the middle of BUILDOPTIONS would shift
    // the values after it. The fourth to the last say: no key, key colour 0, no force.
    const zskin::BUILDRESULT r = zskin::BuildSkin(
        zskin::BUILDOPTIONS{strDir, TestPath("unreadable.exe"), PlayerExe(), false, 0, false, nullptr});
    std::ostringstream all;
    r.report.Print(all);
    // Empty brackets would mean that a message was printed with its reason left out.
    EXPECT_EQ(std::string::npos, all.str().find("()")) << all.str();
    EXPECT_NE(std::string::npos, all.str().find("rest.png: error: is no readable PNG or GIF"))
        << all.str();
}
// --- init, GIF input, unpack ---------------------------------------------------

TEST(Init, GifGivesFrameSizeAndDelayAndBuildWorksAtOnce)
{
    const std::string strDir = TestPath("from-gif");
    const std::string strPng = TestPath("walker.png");
    std::string strError;
    ASSERT_TRUE(zskin::WritePng(strPng, DiscStrip(24, 20, 3), strError));
    const TOOLRUN init = RunTool({"init", strDir, ZUVEL_TEST_GIF, strPng, "--conf"});
    ASSERT_EQ(0, init.nExit) << init.strErr;
    std::string strMain;
    ASSERT_TRUE(zskin::ReadFileText(strDir + "\\main.conf", strMain));
    // The GIF's frames are 24 x 16 and its first is shown 200 ms; the PNG
    // strip, 72 wide and 20 high, is no row of square frames, so it is one.
    EXPECT_NE(std::string::npos, strMain.find("PicMain=\"blink,,,400,300,24,16,200,"));
    EXPECT_NE(std::string::npos, strMain.find("Pic=\"walker,,,,,72,20,150,"));

    const TOOLRUN again = RunTool({"init", strDir, strPng});
    EXPECT_EQ(1, again.nExit) << "init never writes over a skin";

    zskin::BUILDOPTIONS o;
    o.strSkinDir = strDir;
    o.strOut = TestPath("from-gif.exe");
    o.strPlayer = PlayerExe();
    const zskin::BUILDRESULT r = zskin::BuildSkin(o);
    std::ostringstream all;
    r.report.Print(all);
    ASSERT_TRUE(r.bWritten) << all.str();
    EXPECT_TRUE(r.view.bStarts);
    ASSERT_EQ(2u, r.view.pictures.size());
    const zskin::PICTUREVIEW& gif = r.view.pictures[0];
    ASSERT_EQ(3u, gif.frames.size());
    // Frame 1 of the GIF is a green square inside a transparent border.
    EXPECT_EQ(0u, gif.frames[1].At(0, 0)[3]);
    EXPECT_EQ(0x00FF00u, gif.frames[1].Rgb(12, 8));
    EXPECT_EQ(255u, gif.frames[1].At(12, 8)[3]);
    EXPECT_TRUE(r.report.Has("the GIF shows frame 2 300 ms; the player shows every frame for the "
                             "entry's 200 ms"))
        << all.str();
}

// The relative luminance, from 0 for black to 1 for white. A COLORREF keeps red in its lowest
// byte, then green, then blue, the reverse of the 0xRRGGBB used for pixels. Each channel is made
// linear before it is weighted, and the three weights add up to 1.
double Luminance(unsigned long cr) // a COLORREF
{
    auto channel = [](unsigned v)
    {
        const double c = v / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(cr & 0xFF) + 0.7152 * channel((cr >> 8) & 0xFF) +
           0.0722 * channel((cr >> 16) & 0xFF);
}

// The order of the two colours does not matter. The 0.05 keeps the divisor above 0 for black:
// black and white give 1.05 / 0.05 = 21, the highest ratio, and two equal colours give 1.
double Contrast(unsigned long a, unsigned long b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// File names give the roles; the walkers pace, handing over to each other;
// a frame count after the name cuts a strip; the key is applied at once.
TEST(Init, MakesACharacterThatMovesFromNamedImages)
{
    std::string strError;
    RGBAIMAGE idle = DiscStrip(24, 24, 2);
    for (std::size_t i = 3; i < idle.pixels.size(); i += 4)
        if (idle.pixels[i] == 0)
            idle.Set(int((i / 4) % 48), int((i / 4) / 48), 0xFF00FF, 255);
    ASSERT_TRUE(zskin::WritePng(TestPath("idle.png"), idle, strError));
    ASSERT_TRUE(zskin::WritePng(TestPath("dangle.png"), DiscStrip(24, 24, 1), strError));
    ASSERT_TRUE(zskin::WritePng(TestPath("walk-left.png"), DiscStrip(24, 20, 4), strError));
    ASSERT_TRUE(zskin::WritePng(TestPath("walk-right.png"), DiscStrip(20, 20, 3), strError));
    const std::string strDir = TestPath("walker");
    const TOOLRUN init = RunTool({"init", strDir, TestPath("idle.png"), TestPath("walk-left.png:4"),
                                  TestPath("dangle.png"), TestPath("walk-right.png"), "--key",
                                  "FF00FF", "--conf"});
    ASSERT_EQ(0, init.nExit) << init.strErr;

    zskin::BUILDOPTIONS o; // no key: the folder carries its transparency
    o.strSkinDir = strDir;
    o.strOut = TestPath("walker.exe");
    o.strPlayer = PlayerExe();
    const zskin::BUILDRESULT r = zskin::BuildSkin(o);
    std::ostringstream all;
    r.report.Print(all);
    ASSERT_TRUE(r.bWritten) << all.str();
    EXPECT_EQ(0u, r.report.Items().size()) << all.str();
    ASSERT_EQ(4u, r.view.pictures.size());
    const zskin::PICTUREVIEW &main = r.view.pictures[0], &drag = r.view.pictures[1],
                             &left = r.view.pictures[2], &right = r.view.pictures[3];
    EXPECT_EQ("idle", main.strName);
    EXPECT_EQ(0u, main.frames[0].At(0, 0)[3]) << "the key colour is transparent";
    EXPECT_EQ("drag picture", drag.strRole);
    EXPECT_EQ("dangle", drag.strName);
    EXPECT_EQ("walk-left", left.strName);
    EXPECT_EQ(4u, left.frames.size());
    EXPECT_NEAR(-2.0, left.dStepX, 1e-6);
    EXPECT_NEAR(2.0, right.dStepX, 1e-6);
    EXPECT_GT(left.dwMoveInterval, 0u);
    EXPECT_EQ(1, left.nNext);
    EXPECT_EQ(0, right.nNext);
    EXPECT_GT(left.dwRepeat, 0u);

    std::string strMenu;
    ASSERT_TRUE(zskin::ReadFileText(strDir + "\\menu.conf", strMenu));
    unsigned long cr[4] = {};
    ASSERT_EQ(4, std::sscanf(strMenu.c_str() + strMenu.find("MenuUI=\"") + 8, "%lu,%lu,%lu,%lu",
                             &cr[0], &cr[1], &cr[2], &cr[3]));
    EXPECT_GE(Contrast(cr[1], cr[0]), 4.5) << "text on the background";
    EXPECT_GE(Contrast(cr[1], cr[2]), 4.5) << "text on the chosen item";
    EXPECT_NE(std::string::npos, strMenu.find("#")) << "the colours as #RRGGBB in a note";

    const TOOLRUN info = RunTool({"info", o.strOut});
    EXPECT_NE(std::string::npos, info.strOut.find("menu colours: background #")) << info.strOut;
    EXPECT_NE(std::string::npos,
              info.strOut.find("walks left (angle 180), 2 pixels every 30 ms, pixel by pixel; "
                               "after 60 frame steps \"walk-right\" comes"))
        << info.strOut;
}

// fall and chase in file names: list pictures after the round, named by the
// desktop keys after the list, which build takes without a finding.
TEST(Init, FallAndChaseImagesWriteTheDesktopKeys)
{
    std::string strError;
    for (const char* pName : {"idle.png", "rest.png", "fall.png", "chase-me.png"})
        ASSERT_TRUE(zskin::WritePng(TestPath(pName), DiscStrip(24, 24, 2), strError));
    const std::string strDir = TestPath("desktop");
    const TOOLRUN init = RunTool({"init", strDir, TestPath("idle.png"), TestPath("fall.png"),
                                  TestPath("rest.png"), TestPath("chase-me.png"), "--conf"});
    ASSERT_EQ(0, init.nExit) << init.strErr;
    std::string strMain;
    ASSERT_TRUE(zskin::ReadFileText(strDir + "\\main.conf", strMain));
    const std::string strList = "PicNum=\"3\"\n"
                                "Pic=\"rest,,,,,24,24,150,20,0,0,0,0,0\"\n"
                                "Pic=\"fall,,,,,24,24,150,0,,0,0,0,0\"\n"
                                "Pic=\"chase-me,,,,,24,24,150,0,,30,2,0,0\"\n"
                                "Floor=\"1\"\n"
                                "PicFall=\"fall\"\n"
                                "Chase=\"chase-me,150\"\n";
    EXPECT_NE(std::string::npos, strMain.find(strList)) << strMain;

    zskin::BUILDOPTIONS o;
    o.strSkinDir = strDir;
    o.strOut = TestPath("desktop.exe");
    o.strPlayer = PlayerExe();
    const zskin::BUILDRESULT r = zskin::BuildSkin(o);
    std::ostringstream all;
    r.report.Print(all);
    ASSERT_TRUE(r.bWritten) << all.str();
    EXPECT_EQ(0u, r.report.Items().size()) << all.str();
    ASSERT_EQ(4u, r.view.pictures.size());
    EXPECT_EQ("list picture 1", r.view.pictures[2].strRole);
    EXPECT_EQ("fall", r.view.pictures[2].strName);

    // info says what the player does with the keys and their pictures.
    const TOOLRUN info = RunTool({"info", o.strOut});
    ASSERT_EQ(0, info.nExit) << info.strErr;
    for (const char* pWanted :
         {"desktop:\n  Floor=\"1\": stands on the desktop",
          "\n  gravity 2000 pixels per second squared, top falling speed 1500 px/s\n",
          "\n  PicFall=: \"fall\" shows while it falls or flies\n",
          "\n  Chase=: \"chase-me\" runs after the cursor within 150 px\n",
          "; the fall picture: shows while the character falls or flies",
          "; the chase picture: runs after the cursor once it comes within 150 px of the "
          "character's centre, 2 pixels every 30 ms toward it (its angle is not used), only left "
          "or right on the floor"})
        EXPECT_NE(std::string::npos, info.strOut.find(pWanted)) << pWanted << "\n" << info.strOut;
    for (const char* pUnwanted : {"walks right (angle 0)", "stays until the menu changes it"})
        EXPECT_EQ(std::string::npos, info.strOut.find(pUnwanted)) << pUnwanted << "\n" << info.strOut;

    // Only fall or chase pictures: nothing to stand or walk with.
    const TOOLRUN alone = RunTool({"init", TestPath("desktop-alone"), TestPath("fall.png"),
                                   TestPath("chase-me.png")});
    EXPECT_EQ(1, alone.nExit);
    EXPECT_NE(std::string::npos, alone.strErr.find("besides the drag, fall and chase")) << alone.strErr;
}

// A walker of one way and a still list picture: Mirror, Start and Next
// lines that build takes without a finding and info puts in words.
TEST(Init, AWalkerAndAStillPictureLiveOnTheirOwn)
{
    std::string strError;
    for (const char* pName : {"stand.png", "walk.png", "sit.png"})
        ASSERT_TRUE(zskin::WritePng(TestPath(pName), DiscStrip(24, 24, 2), strError));
    const std::string strDir = TestPath("living");
    const TOOLRUN init =
        RunTool({"init", strDir, TestPath("stand.png"), TestPath("walk.png"), TestPath("sit.png"), "--conf"});
    ASSERT_EQ(0, init.nExit) << init.strErr;
    EXPECT_NE(std::string::npos, init.strOut.find("walk: walker, 2 frames of 24x24, walks right; "
                                                  "the start picture (Start=)"))
        << init.strOut;
    std::string strMain;
    ASSERT_TRUE(zskin::ReadFileText(strDir + "\\main.conf", strMain));
    EXPECT_NE(std::string::npos, strMain.find("Mirror=\"right\"\nStart=\"walk\"\n"
                                              "Next=\"walk: walk 3, ~walk 2, sit 1\"\n"
                                              "Next=\"sit: walk 1, ~walk 1\"\n"))
        << strMain;

    zskin::BUILDOPTIONS o;
    o.strSkinDir = strDir;
    o.strOut = TestPath("living.exe");
    o.strPlayer = PlayerExe();
    const zskin::BUILDRESULT r = zskin::BuildSkin(o);
    std::ostringstream all;
    r.report.Print(all);
    ASSERT_TRUE(r.bWritten) << all.str();
    EXPECT_EQ(0u, r.report.Items().size()) << all.str();

    const TOOLRUN info = RunTool({"info", o.strOut});
    ASSERT_EQ(0, info.nExit) << info.strErr;
    for (const char* pWanted :
         {"on its own:\n  Mirror=\"right\": the art faces right; a picture moving left shows "
          "mirrored\n  Start=: starts with \"walk\", walking when it moves\n",
          "; after its 60 repeats: walk 50 %, walk turned round 33 %, sit 17 %\n",
          "; after its 20 repeats: walk 50 %, walk turned round 50 %\n"})
        EXPECT_NE(std::string::npos, info.strOut.find(pWanted)) << pWanted << "\n" << info.strOut;
}

struct RoleCase
{
    const char* pName;
    std::vector<const char*> files; // in the order given to init
    std::vector<const char*> wanted; // in main.conf, or in init's table when it starts with "  "
};

class InitRoles : public testing::TestWithParam<RoleCase>
{
};

// Every way an author writes a role gets it, and init says what it made.
TEST_P(InitRoles, NamesGiveRolesAndTheTableSaysThem)
{
    const RoleCase& c = GetParam();
    std::vector<std::string> args = {"init", TestPath(std::string("roles-") + c.pName), "--conf"};
    std::string strError;
    for (const char* pArg : c.files)
    {
        // A sheet argument names its file before the colon; its image is 16x16.
        const std::string strFile = std::string(pArg).substr(0, std::string(pArg).find(':'));
        ASSERT_TRUE(zskin::WritePng(TestPath(strFile), DiscStrip(16, 16, 2), strError));
        args.push_back(TestPath(pArg));
    }
    const TOOLRUN init = RunTool(args);
    ASSERT_EQ(0, init.nExit) << init.strErr;
    std::string strMain;
    ASSERT_TRUE(zskin::ReadFileText(args[1] + "\\main.conf", strMain));
    for (const char* pWanted : c.wanted)
    {
        const std::string& strIn = pWanted[0] == ' ' ? init.strOut : strMain;
        EXPECT_NE(std::string::npos, strIn.find(pWanted)) << pWanted << "\n" << strIn;
    }
    // What init writes, build takes without a finding.
    zskin::BUILDOPTIONS o;
    o.strSkinDir = args[1];
    o.strOut = args[1] + ".exe";
    o.strPlayer = PlayerExe();
    const zskin::BUILDRESULT r = zskin::BuildSkin(o);
    std::ostringstream all;
    r.report.Print(all);
    EXPECT_TRUE(r.bWritten) << all.str();
    EXPECT_EQ(0u, r.report.Items().size()) << all.str();
}

const RoleCase ROLE_CASES[] = {
    {"WalkAloneWalksRight", {"idle.png", "walk.png"},
     {"Pic=\"walk,,,,,16,16,150,60,,30,2,0,0\"", "  walk: walker, 2 frames of 16x16, walks right"}},
    {"UnderscoreAndNoSeparatorPair", {"stand.png", "walk_left.png", "walkright.png"},
     {"Pic=\"walk_left,,,,,16,16,150,60,1,30,2,0,180\"", "Pic=\"walkright,,,,,16,16,150,60,0,30,2,0,0\"",
      "  walk_left: walker, 2 frames of 16x16, walks left; after 60 steps: the right walker"}},
    {"LeftAndRightAlone", {"sit.png", "left.png", "right.png"},
     {"Pic=\"left,,,,,16,16,150,60,1,30,2,0,180\"", "Pic=\"right,,,,,16,16,150,60,0,30,2,0,0\""}},
    {"IdleStandsEvenWhenNotFirst", {"wave.png", "idle.png"},
     {"PicMain=\"idle,", "  idle: main picture (stands)", "  wave: list picture"}},
    {"RunWalks", {"idle.png", "run-left.png"}, {"Pic=\"run-left,,,,,16,16,150,60,,30,2,0,180\""}},
    {"AWalkerAloneIsMirrored", {"idle.png", "walk-right.png"},
     {"Mirror=\"right\"\nStart=\"walk-right\"\nNext=\"walk-right: walk-right 3, ~walk-right 2\"\n",
      "  walk-right: walker, 2 frames of 16x16, walks right; the start picture (Start=); after 60 "
      "steps it chooses (Next=): walks on (weight 3) or turns round, mirrored (2)"}},
    {"ClimbHangAndFall", {"stand.png", "walk_left.png", "Walk-Right.png", "climb.png", "hang.png", "fall.png"},
     {"Pic=\"climb,,,,,16,16,150,0,,30,2,0,90\"", "Floor=\"1\"\nPicClimb=\"climb\"\nPicHang=\"hang\"\nPicFall=\"fall\"\n",
      "Next=\"walk_left: Walk-Right 1, climb 1\"\nNext=\"Walk-Right: walk_left 1, climb 1\"\nNext=\"hang: fall 1\"\n",
      "  climb: climb picture (PicClimb=), 2 frames of 16x16, climbs up",
      "  hang: hang picture (PicHang=), 2 frames of 16x16, hangs along the top; after 40 frame steps "
      "it lets go (Next=) and falls"}},
    {"SitIsAStillPicture", {"idle.png", "sit.png", "walk.png"},
     {"Pic=\"sit,,,,,16,16,150,20,", "  sit: list picture, 2 frames of 16x16, stands still"}},
    {"SheetRowsNamed", {"stand.png", "sheet.png:2x2=walk-left,walk-right"},
     {"Pic=\"walk-left,,,,,16,8,150,60,1,30,2,0,180\"", "Pic=\"walk-right,,,,,16,8,150,60,0,30,2,0,0\"",
      "  walk-left: walker, 2 frames of 16x8, walks left; after 60 steps: the right walker"}},
    {"SheetRowsNumbered", {"idle.png", "run.png:4x2"},
     {"Pic=\"run-1,,,,,8,8,150,60,", "Pic=\"run-2,,,,,8,8,150,60,"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, InitRoles, testing::ValuesIn(ROLE_CASES),
                         [](const testing::TestParamInfo<RoleCase>& i)
                         { return std::string(i.param.pName); });

// Compares what the player would show, not the bytes of the two files. An ASSERT that fails here
// leaves only this function, and the calling test goes on.
void ExpectSameCharacter(const zskin::CHARACTERVIEW& a, const zskin::CHARACTERVIEW& b)
{
    EXPECT_EQ(a.strMainText, b.strMainText);
    EXPECT_EQ(a.strMenuText, b.strMenuText);
    // The sizes must agree before the loop, because it uses the same index on both sides. The
    // frames and their dimensions are checked in the same way further down.
    ASSERT_EQ(a.pictures.size(), b.pictures.size());
    for (std::size_t i = 0; i < a.pictures.size(); ++i)
    {
        const zskin::PICTUREVIEW &p = a.pictures[i], &q = b.pictures[i];
        EXPECT_EQ(p.strName, q.strName);
        EXPECT_EQ(p.nWidth, q.nWidth);
        EXPECT_EQ(p.bShapes, q.bShapes);
        ASSERT_EQ(p.frames.size(), q.frames.size()) << p.strName;
        for (std::size_t f = 0; f < p.frames.size(); ++f)
        {
            const RGBAIMAGE &x = p.frames[f], &y = q.frames[f];
            ASSERT_EQ(x.nWidth, y.nWidth);
            ASSERT_EQ(x.nHeight, y.nHeight);
            // The alpha must match everywhere, the colour only where the pixel is not fully
            // transparent, since a colour that cannot be seen may be lost on the way through
            // unpack.
            int nDiffer = 0;
            for (int py = 0; py < x.nHeight; ++py)
                for (int px = 0; px < x.nWidth; ++px)
                    if (x.At(px, py)[3] != y.At(px, py)[3] ||
                        (x.At(px, py)[3] && x.Rgb(px, py) != y.Rgb(px, py)))
                        ++nDiffer;
            EXPECT_EQ(0, nDiffer) << p.strName << " frame " << f;
        }
    }
}

TEST(Unpack, BuildOfTheResultMakesAnEquivalentCharacter)
{
    const std::string strFirst = TestPath("demo-first.exe");
    const TOOLRUN build =
        RunTool({"build", ZUVEL_DEMO_SKIN, "-o", strFirst, "--player", PlayerExe()});
    ASSERT_EQ(0, build.nExit) << build.strErr;
    const std::string strDir = TestPath("demo-unpacked");
    const TOOLRUN unpack = RunTool({"unpack", strFirst, "-o", strDir});
    ASSERT_EQ(0, unpack.nExit) << unpack.strErr;
    const std::string strSecond = TestPath("demo-second.exe");
    const TOOLRUN rebuild = RunTool({"build", strDir, "-o", strSecond, "--player", PlayerExe()});
    ASSERT_EQ(0, rebuild.nExit) << rebuild.strErr;
    const zskin::CHARACTERVIEW first = zskin::ReadCharacter(strFirst);
    EXPECT_TRUE(first.bStarts);
    EXPECT_EQ(9u, first.pictures.size());
    ExpectSameCharacter(first, zskin::ReadCharacter(strSecond));

    const TOOLRUN info = RunTool({"info", strSecond});
    EXPECT_EQ(0, info.nExit);
    EXPECT_NE(std::string::npos, info.strOut.find("entry 1: drag picture \"dangle\""))
        << info.strOut;
    EXPECT_NE(std::string::npos, info.strOut.find("the player starts this character"));
    const TOOLRUN preview = RunTool({"preview", strSecond, "-o", TestPath("sheet.png")});
    EXPECT_EQ(0, preview.nExit) << preview.strErr;
    zskin::IMAGEFILE sheet;
    std::string strError;
    ASSERT_TRUE(zskin::LoadImageFile(TestPath("sheet.png"), sheet, strError));
    EXPECT_GT(sheet.strip.nHeight, 5 * 80);
}

// The tool shows a character's frames as the player cuts them: a strip
// stored top-down, and one taller than its frames, both come out with the
// strip's top rows at the top.
TEST(Unpack, FramesOfTopDownAndTallStripsAreTheRightWayUp)
{
    for (const bool bTopDown : {true, false})
    {
        // 12 rows for a frame height of 8: rows 0 to 2 are red, 3 to 7 green and 8 to 11 blue. The
        // right frame is red and green only. Cut from the wrong end it would show rows 4 to 11,
        // with blue in it and no red.
        skinkit::DIBSOURCE dib = skinkit::CreateDibSource(8, 12, 24);
        dib.bTopDown = bTopDown;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 8; ++x)
                skinkit::SetPixel(dib, x, y, y < 3 ? 0xFF0000 : y < 8 ? 0x00FF00 : 0x0000FF);
        skinkit::SKINPACKAGE pkg;
        pkg.strMainConf = "VerMajor=\"1\"\nVerMinor=\"0\"\nTop=\"1\"\nPicMain=\"" +
                          Entry("a", 8, 8, "0,0") + "\"\nPicNum=\"0\"\n";
        skinkit::SKINENTRY entry;
        entry.picture = skinkit::BuildPictureBlob(dib);
        pkg.entries.push_back(entry);
        const std::string strExe = TestPath("upright.exe");
        // Appends the package to the player by hand. build would not do, since it reports a strip
        // that is taller than its frames as an error.
        ASSERT_TRUE(
            WriteWholeFile(strExe, skinkit::AppendPackage(ReadWholeFile(PlayerExe()), pkg)));
        const zskin::CHARACTERVIEW view = zskin::ReadCharacter(strExe);
        ASSERT_EQ(1u, view.pictures.size());
        ASSERT_EQ(1u, view.pictures[0].frames.size());
        const zskin::RGBAIMAGE& frame = view.pictures[0].frames[0];
        ASSERT_EQ(8, frame.nHeight);
        for (int y = 0; y < 8; ++y)
        {
            // Column 4 is enough, as each row has a single colour. Blue must be 0 in every row,
            // which shows that none of the four surplus rows got in.
            const std::uint8_t* p = frame.At(4, y);
            EXPECT_EQ(y < 3 ? 255 : 0, p[0])
                << (bTopDown ? "top-down" : "bottom-up") << " row " << y;
            EXPECT_EQ(y < 3 ? 0 : 255, p[1])
                << (bTopDown ? "top-down" : "bottom-up") << " row " << y;
            EXPECT_EQ(0, p[2]) << (bTopDown ? "top-down" : "bottom-up") << " row " << y;
        }
    }
}

// A picture of 2 bits per pixel has no run unit: the player refuses it as a
// damaged picture, which the tool reports, and its fatal guard is not reached.
TEST(Guard, PictureWithoutARunUnitIsRefusedNotFatal)
{
    skinkit::SKINPACKAGE pkg;
    pkg.strMainConf = "VerMajor=\"1\"\nVerMinor=\"0\"\nTop=\"1\"\nPicMain=\"" +
                      Entry("a", 8, 8, "0,0") + "\"\nPicNum=\"0\"\n";
    skinkit::SKINENTRY entry = zskin::MakePictureEntry(DiscStrip(8, 8, 1), 8, false, 0);
    entry.picture[28] = 2;
    pkg.entries.push_back(entry);
    const std::string strExe = TestPath("fatal.exe");
    ASSERT_TRUE(WriteWholeFile(strExe, skinkit::AppendPackage(ReadWholeFile(PlayerExe()), pkg)));
    const zskin::CHARACTERVIEW view = zskin::ReadCharacter(strExe);
    EXPECT_FALSE(view.bStarts);
    EXPECT_NE(std::string::npos, view.strProblem.find("no picture the player can decode"))
        << view.strProblem;
    EXPECT_EQ(std::string::npos, view.strProblem.find("fatal guard")) << view.strProblem;
    const TOOLRUN info = RunTool({"info", strExe});
    EXPECT_EQ(1, info.nExit);
    EXPECT_NE(std::string::npos, info.strOut.find("would not start")) << info.strOut;
}

} // namespace
