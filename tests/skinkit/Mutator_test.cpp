// Tests of the package mutator: the same run seed and input number give the
// same bytes, part steps keep every offset and length of the package true
// and change only their own part, byte steps hit the fields they aim at, and
// a run reaches every kind of step.
#include "Mutator.h"

#include "DibSource.h"
#include "OutlineBuilder.h"
#include "PackageWriter.h"
#include "TestBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace skinkit;
using namespace skinkit_test;

namespace
{

SKINENTRY Entry(int width, int height, std::uint16_t bits)
{
    DIBSOURCE dib = CreateDibSource(width, height, bits);
    if (bits <= 8)
        dib.palette = {0x000000, 0xFFFFFF};
    for (int x = 0; x < width; ++x)
        SetPixel(dib, x, x % height, 1);
    SKINENTRY e;
    e.picture = BuildPictureBlob(dib);
    e.shape = BuildShapeBlob(BuildOutlines(SplitFrames(MaskFromPixels(dib, 0), width / 2)));
    return e;
}

SKINPACKAGE TestPackage()
{
    SKINPACKAGE pkg;
    pkg.strMainConf = "VerMajor=\"1\"\nVerMinor=\"0\"\nMenu=\"Menu.conf\"\nTop=\"1\"\n"
                      "PicMain=\"stand,,,10,20,8,6,100,0,,0,0,0,0\"\nPicNum=\"1\"\n"
                      "Pic=\"walk,,,,,4,6,50,3,,30,2,0,90\"\n";
    pkg.strMenuConf = "Ver=\"1\"\nMenuUI=\"1,2,3,4\"\n1=\"Freeze\"\n4=\"End\"\n32=\"Show\"\n"
                      "PicNum=\"2\"\nStand=\"stand\"\nWalk=\"walk\"\n";
    pkg.entries = {Entry(16, 6, 8), Entry(8, 6, 24)};
    return pkg;
}

CPackageMutator TestMutator()
{
    return CPackageMutator({BuildPackage(TestPackage())});
}

struct PARTS
{
    bool bParsed;
    SKINPACKAGE pkg;
    SKINHEADER header;
};

PARTS Parse(const Bytes& package)
{
    PARTS p;
    p.bParsed = ParsePackage(package, p.pkg, p.header);
    return p;
}

TEST(Random, SameSeedSameNumbersAndBelowStaysBelow)
{
    CRandom a(42), b(42), c(43);
    bool bDiffers = false;
    for (int i = 0; i < 100; ++i)
    {
        const std::uint64_t v = a.Next();
        EXPECT_EQ(v, b.Next());
        bDiffers |= v != c.Next();
    }
    EXPECT_TRUE(bDiffers);
    std::set<std::uint32_t> seen;
    for (int i = 0; i < 1000; ++i)
    {
        const std::uint32_t v = a.Below(7);
        ASSERT_LT(v, 7u);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_EQ(a.Below(0), 0u);
}

TEST(ParsePackage, ReadsBackWhatBuildPackageWrote)
{
    for (bool bMenu : {true, false})
    {
        SKINPACKAGE pkg = TestPackage();
        if (!bMenu)
            pkg.strMenuConf.clear();
        const PARTS p = Parse(BuildPackage(pkg));
        ASSERT_TRUE(p.bParsed);
        EXPECT_EQ(p.pkg.strMainConf, pkg.strMainConf);
        EXPECT_EQ(p.pkg.strMenuConf, pkg.strMenuConf);
        ASSERT_EQ(p.pkg.entries.size(), 2u);
        for (int k = 0; k < 2; ++k)
        {
            EXPECT_EQ(p.pkg.entries[k].picture, pkg.entries[k].picture);
            EXPECT_EQ(p.pkg.entries[k].shape, pkg.entries[k].shape);
        }
        EXPECT_EQ(p.header.dwEntryNum, 2u);
    }
}

TEST(ParsePackage, RefusesPartsOutsideTheBytes)
{
    const Bytes good = BuildPackage(TestPackage());
    const PACKAGELAYOUT layout = LayOutPackage(TestPackage());
    struct CASE
    {
        const char* what;
        std::size_t at;
        std::uint32_t value;
    };
    const CASE cases[] = {
        {"main text before the package", 0, SKIN_PACKAGE_OFFSET - 1},
        {"main text past the end", 4, std::uint32_t(good.size())},
        {"one entry too many", 20, 3},
        {"picture blob past the end", layout.picLenOffsets[1] - SKIN_PACKAGE_OFFSET, 0xFFFFFFFF},
        {"shape blob one byte too long", layout.shapeLenOffsets[1] - SKIN_PACKAGE_OFFSET,
         std::uint32_t(TestPackage().entries[1].shape.size() + 1)},
    };
    for (const CASE& c : cases)
    {
        Bytes bad = good;
        PatchU32(bad, c.at, c.value);
        EXPECT_FALSE(Parse(bad).bParsed) << c.what;
    }
    EXPECT_FALSE(Parse(Bytes(good.begin(), good.begin() + 71)).bParsed) << "short header";
}

TEST(Mutator, SameSeedAndNumberMakeTheSameInput)
{
    const CPackageMutator m = TestMutator();
    EXPECT_EQ(m.Make(7, 0).package, m.Seed(0)) << "the first inputs are the seeds";
    std::set<Bytes> distinct;
    for (std::uint64_t i = 1; i < 60; ++i)
    {
        const MUTANT a = m.Make(7, i);
        const MUTANT b = m.Make(7, i);
        ASSERT_EQ(a.package, b.package) << i;
        EXPECT_EQ(a.strSteps, b.strSteps);
        EXPECT_FALSE(a.strSteps.empty());
        distinct.insert(a.package);
    }
    EXPECT_GT(distinct.size(), 50u);
    EXPECT_NE(m.Make(7, 5).package, m.Make(8, 5).package);
}

// Each part step: the package still parses, and only that part changed.
TEST(Mutator, PartStepsKeepLengthsTrueAndTouchOnlyTheirPart)
{
    const CPackageMutator m = TestMutator();
    const PARTS seed = Parse(m.Seed(0));
    struct CASE
    {
        MUTATIONSTEP step;
        bool bMain, bMenu, bPictures, bShapes;
    };
    const CASE cases[] = {
        {STEP_MAIN_TEXT, true, false, false, false},
        {STEP_MENU_TEXT, false, true, false, false},
        {STEP_PICTURE_HEADER, false, false, true, false},
        {STEP_PICTURE_RUNS, false, false, true, false},
        {STEP_SHAPE, false, false, false, true},
    };
    for (const CASE& c : cases)
    {
        int nChanged = 0;
        for (std::uint64_t r = 0; r < 200; ++r)
        {
            CRandom rng(r);
            const MUTANT mut = m.MakeWith(rng, 0, {c.step});
            const PARTS p = Parse(mut.package);
            ASSERT_TRUE(p.bParsed) << c.step << ": " << mut.strSteps;
            ASSERT_EQ(p.pkg.entries.size(), 2u) << mut.strSteps;
            const bool bMain = p.pkg.strMainConf != seed.pkg.strMainConf;
            const bool bMenu = p.pkg.strMenuConf != seed.pkg.strMenuConf;
            bool bPictures = false, bShapes = false;
            for (int k = 0; k < 2; ++k)
            {
                const Bytes& before = seed.pkg.entries[k].picture;
                const Bytes& after = p.pkg.entries[k].picture;
                bPictures |= after != before;
                bShapes |= p.pkg.entries[k].shape != seed.pkg.entries[k].shape;
                // Runs change the stream and leave the headers alone.
                const bool bHeadersKept =
                    after.size() < 54 ||
                    std::equal(before.begin(), before.begin() + 54, after.begin());
                EXPECT_TRUE(c.step != STEP_PICTURE_RUNS || bHeadersKept) << mut.strSteps;
            }
            EXPECT_FALSE(bMain && !c.bMain) << mut.strSteps;
            EXPECT_FALSE(bMenu && !c.bMenu) << mut.strSteps;
            EXPECT_FALSE(bPictures && !c.bPictures) << mut.strSteps;
            EXPECT_FALSE(bShapes && !c.bShapes) << mut.strSteps;
            nChanged += bMain || bMenu || bPictures || bShapes;
        }
        // A step may now and then put back what was there (a field set to
        // its own value), but hardly ever.
        EXPECT_GT(nChanged, 180) << c.step;
    }
}

TEST(Mutator, EntryStepsKeepTheTableTrue)
{
    const CPackageMutator m = TestMutator();
    std::set<std::size_t> counts;
    for (std::uint64_t r = 0; r < 200; ++r)
    {
        CRandom rng(r);
        const MUTANT mut = m.MakeWith(rng, 0, {STEP_ENTRIES});
        const PARTS p = Parse(mut.package);
        ASSERT_TRUE(p.bParsed) << mut.strSteps;
        EXPECT_EQ(p.header.dwEntryNum, p.pkg.entries.size());
        counts.insert(p.pkg.entries.size());
    }
    EXPECT_TRUE(counts.count(1) && counts.count(3)) << "entries both dropped and added";
}

TEST(Mutator, ByteStepsHitTheFieldsTheyAimAt)
{
    const CPackageMutator m = TestMutator();
    const Bytes seed = m.Seed(0);
    const PACKAGELAYOUT layout = LayOutPackage(Parse(seed).pkg);
    std::set<std::size_t> words;
    for (std::uint32_t at : layout.picLenOffsets)
        words.insert(at - SKIN_PACKAGE_OFFSET);
    for (std::uint32_t at : layout.shapeLenOffsets)
        words.insert(at - SKIN_PACKAGE_OFFSET);
    for (std::uint64_t r = 0; r < 200; ++r)
    {
        CRandom rng(r);
        const Bytes header = m.MakeWith(rng, 0, {STEP_HEADER_FIELD}).package;
        const Bytes length = m.MakeWith(rng, 0, {STEP_LENGTH_WORD}).package;
        ASSERT_EQ(header.size(), seed.size());
        ASSERT_EQ(length.size(), seed.size());
        for (std::size_t i = 0; i < seed.size(); ++i)
        {
            EXPECT_TRUE(header[i] == seed[i] || i < 24) << "a header step at " << i;
            const bool bInWord = std::any_of(words.begin(), words.end(),
                                             [&](std::size_t w) { return i >= w && i < w + 4; });
            EXPECT_TRUE(length[i] == seed[i] || bInWord) << "a length step at " << i;
        }
        const std::size_t nFlip = m.MakeWith(rng, 0, {STEP_BYTE_FLIP}).package.size();
        const std::size_t nInsert = m.MakeWith(rng, 0, {STEP_BYTE_INSERT}).package.size();
        const std::size_t nCut = m.MakeWith(rng, 0, {STEP_BYTE_CUT}).package.size();
        EXPECT_EQ(nFlip, seed.size());
        EXPECT_GT(nInsert, seed.size());
        EXPECT_LT(nCut, seed.size());
    }
}

// Huge blobs: the entry count grows by their entries, every blob is a hole
// within the ceiling of one block, and together they pass what a 32-bit
// process can hold now and then.
TEST(Mutator, HugeBlobsAreHolesTheTableCounts)
{
    const CPackageMutator m = TestMutator();
    const std::uint32_t nSeedEntries =
        static_cast<std::uint32_t>(Parse(m.Seed(0)).pkg.entries.size());
    std::uint64_t ullLargest = 0;
    for (std::uint64_t r = 0; r < 100; ++r)
    {
        CRandom rng(r);
        const MUTANT mut = m.MakeWith(rng, 0, {STEP_HUGE_BLOBS});
        ASSERT_GE(mut.holes.size(), 2u) << mut.strSteps;
        const SPARSEPACKAGE sparse{mut.package, mut.holes};
        for (const HOLE& h : mut.holes)
        {
            EXPECT_LE(h.dwLen, 64u * 1024 * 1024);
            EXPECT_GT(h.dwLen, 64u * 1024 * 1024 - 16);
        }
        std::uint32_t nEntries = 0;
        for (int i = 0; i < 4; ++i)
            nEntries |= std::uint32_t(mut.package[20 + i]) << (8 * i);
        EXPECT_EQ(nSeedEntries + (mut.holes.size() + 1) / 2, nEntries) << mut.strSteps;
        EXPECT_LT(sparse.Size(), 0xFFFFFFFFull - SKIN_PACKAGE_OFFSET);
        ullLargest = std::max(ullLargest, sparse.Size());
    }
    EXPECT_GT(ullLargest, 0x80000000ull);
}

TEST(Mutator, SeedsThatDoNotParseAreBentByBytes)
{
    Bytes junk(300);
    for (std::size_t i = 0; i < junk.size(); ++i)
        junk[i] = static_cast<std::uint8_t>(i * 7);
    const CPackageMutator m({junk});
    for (std::uint64_t i = 1; i < 100; ++i)
        EXPECT_NE(m.Make(3, i).package, junk) << m.Make(3, i).strSteps;
}

// Over a run, every kind of step comes up, and the values that readers get
// wrong are among those written.
TEST(Mutator, ARunReachesEveryKindOfStep)
{
    const CPackageMutator m = TestMutator();
    std::string all;
    for (std::uint64_t i = 1; i < 4000; ++i)
        all += m.Make(11, i).strSteps;
    const char* const expected[] = {"main text: number",
                                    "main text: field",
                                    "menu text: line inserted",
                                    "quote",
                                    "line end",
                                    "biBitCount",
                                    "biWidth",
                                    "bfOffBits",
                                    "bfSize",
                                    "biCompression",
                                    "extended run",
                                    "stream cut",
                                    "shape total",
                                    "frame count",
                                    "rectangle coordinate",
                                    "entry",
                                    "dwEntryNum",
                                    "picture length of entry",
                                    "shape length of entry",
                                    "bits flipped",
                                    "bytes inserted",
                                    "cut at",
                                    "added as holes",
                                    "multiplied",
                                    "-> \"4294967295\"",
                                    "0xFFFFFFFF",
                                    "Scale=",
                                    "Fullscreen=",
                                    "Next=\"",
                                    "UTF-8 mark put in"};
    for (const char* s : expected)
        EXPECT_NE(all.find(s), std::string::npos) << s;
}

} // namespace
