// zuvel-skin import: the XML reader, the base64 decoder, the timing and
// weight arithmetic, the expressions taken as constants, and characters of
// each format made here (poses drawn in a colour of their own, the XML and
// the behaviour list written by the test), imported, built and read back
// with the player's code: the right picture for each behaviour, the weights,
// the delays, the facing, and what a damaged input gives.
#include "SkinFolder.h"

#include "Base64.h"
#include "CharacterView.h"
#include "ConsoleStop.h"
#include "ImportExpression.h"
#include "ImportedSkin.h"
#include "Paths.h"
#include "XmlReader.h"

#include "support/TempFile.h"
#include "util/SystemEntry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <numeric>
#include <tuple>

using zskin::RGBAIMAGE;

namespace
{

// --- The XML reader ------------------------------------------------------------

struct XmlCase
{
    const char* pName;
    const char* pText;
    bool bOk;
    const char* pExpect; // ok: the root's first child's text; else a part of the error
};

const XmlCase XML_CASES[] = {
    {"Entities", "<a><b>&lt;&gt;&amp;&quot;&apos;&#65;&#x42;&#xE9;</b></a>", true,
     "<>&\"'AB\xC3\xA9"},
    {"Cdata", "<a><b><![CDATA[x<y&z]]></b></a>", true, "x<y&z"},
    {"CommentsAndDeclaration", "<?xml version=\"1.0\"?>\n<!-- n -->\n<a><!--c--><b>t</b></a>\n",
     true, "t"},
    {"Prefix", "<p:a xmlns:p=\"u\"><p:b>q</p:b></p:a>", true, "q"},
    {"ByteOrderMark", "\xEF\xBB\xBF<a><b>m</b></a>", true, "m"},
    {"Unclosed", "<a>\n<b>t</b>\n", false, "line 3: <a> from line 1 is not closed"},
    {"Mismatched", "<a><b></c></a>", false, "</c> closes <b>"},
    {"UnknownEntity", "<a><b>&nbsp;</b></a>", false, "&nbsp;"},
    {"LoneAmpersand", "<a><b>x & y</b></a>", false, "'&'"},
    {"TwiceAttribute", "<a k=\"1\" k=\"2\"/>", false, "attribute k stands twice"},
    {"UnquotedAttribute", "<a k=1/>", false, "not in quotes"},
    {"AfterRoot", "<a/><b/>", false, "more after the root"},
    {"Empty", "  ", false, "no element"},
    {"UnclosedCdata", "<a><![CDATA[x</a>", false, "CDATA"},
    {"UnclosedComment", "<a><!-- x</a>", false, "comment"},
    {"ZeroEntity", "<a><b>&#0;</b></a>", false, "&#0;"},
    {"HugeEntity", "<a><b>&#x110000;</b></a>", false, "&#x110000;"},
};

class XmlRead : public testing::TestWithParam<XmlCase>
{
};

TEST_P(XmlRead, ReadsOrNamesTheFault)
{
    const XmlCase& c = GetParam();
    zskin::CXmlReader xml;
    std::string strError;
    ASSERT_EQ(c.bOk, xml.Parse(c.pText, strError)) << strError;
    if (c.bOk)
    {
        ASSERT_FALSE(xml.Root()->children.empty());
        EXPECT_EQ(c.pExpect, xml.Root()->children[0]->strText);
    }
    else
        EXPECT_NE(std::string::npos, strError.find(c.pExpect)) << strError;
}

INSTANTIATE_TEST_SUITE_P(Import, XmlRead, testing::ValuesIn(XML_CASES),
                         [](const testing::TestParamInfo<XmlCase>& i) { return i.param.pName; });

TEST(ImportXml, AttributesAndChildren)
{
    zskin::CXmlReader xml;
    std::string strError;
    ASSERT_TRUE(xml.Parse("<r>\n <n id='3' Name=\"a&amp;b\"><x> 5 </x></n><n/></r>", strError));
    const zskin::XMLNODE* n = xml.Root()->Child("N");
    ASSERT_NE(nullptr, n);
    EXPECT_EQ("3", n->Attribute("ID"));
    EXPECT_EQ("a&b", n->Attribute("name"));
    EXPECT_EQ("5", n->ChildText("x"));
    EXPECT_EQ(2u, xml.Root()->Children("n").size());
    EXPECT_EQ(2, n->nLine);
}

TEST(ImportXml, DeepNestingIsAFaultNotACrash)
{
    std::string s;
    for (int i = 0; i < 10000; ++i)
        s += "<a>";
    zskin::CXmlReader xml;
    std::string strError;
    EXPECT_FALSE(xml.Parse(s, strError));
    EXPECT_NE(std::string::npos, strError.find("nest deeper")) << strError;
}

// --- Base64 ------------------------------------------------------------------------

struct Base64Case
{
    const char* pName;
    const char* pText;
    bool bOk;
    const char* pBytes;
};

const Base64Case BASE64_CASES[] = {
    {"Plain", "aGVsbG8=", true, "hello"},
    {"NoPadding", "aGVsbG8", true, "hello"},
    {"Blanks", " aGV\r\nsb\tG8h ", true, "hello!"},
    {"Empty", "", true, ""},
    {"BadCharacter", "aGV*bG8=", false, "character 4"},
    {"AfterPadding", "aGU=aGU=", false, "after its '='"},
    {"LoneCharacter", "aGVsb", false, "middle of a group"},
    {"TooMuchPadding", "aGU===", false, "middle of a group"},
};

class Base64 : public testing::TestWithParam<Base64Case>
{
};

TEST_P(Base64, Decodes)
{
    const Base64Case& c = GetParam();
    std::vector<std::uint8_t> out;
    std::string strError;
    ASSERT_EQ(c.bOk, zskin::CBase64::Decode(c.pText, out, strError)) << strError;
    if (c.bOk)
        EXPECT_EQ(c.pBytes, std::string(out.begin(), out.end()));
    else
        EXPECT_NE(std::string::npos, strError.find(c.pBytes)) << strError;
}

INSTANTIATE_TEST_SUITE_P(Import, Base64, testing::ValuesIn(BASE64_CASES),
                         [](const testing::TestParamInfo<Base64Case>& i) { return i.param.pName; });

// --- Timing, weights, expressions ------------------------------------------------

struct TimingCase
{
    std::vector<int> durations;
    int nDelay;
};

class FrameTiming : public testing::TestWithParam<TimingCase>
{
};

TEST_P(FrameTiming, EveryFrameWithin10ms)
{
    const TimingCase& c = GetParam();
    const zskin::FRAMETIMING t = zskin::CImportedSkin::Timing(c.durations);
    EXPECT_EQ(c.nDelay, t.nDelay);
    ASSERT_EQ(c.durations.size(), t.counts.size());
    for (std::size_t i = 0; i < c.durations.size(); ++i)
    {
        EXPECT_GE(t.counts[i], 1);
        EXPECT_LE(std::abs(t.counts[i] * t.nDelay - c.durations[i]), 10) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Import, FrameTiming,
                         testing::Values(TimingCase{{240, 240, 240}, 240},
                                         TimingCase{{120, 200}, 40},
                                         TimingCase{{200, 200, 300}, 100}, TimingCase{{2000}, 2000},
                                         TimingCase{{80, 3000}, 79}, TimingCase{{3}, 10},
                                         TimingCase{{37, 1000}, 37}));

TEST(ImportWeights, WholeWeightsStayRatiosKept)
{
    EXPECT_EQ((std::vector<int>{200, 75, 1}), zskin::CImportedSkin::Weights({200, 75, 1}));
    EXPECT_EQ((std::vector<int>{1000, 250, 1}),
              zskin::CImportedSkin::Weights({0.5, 0.125, 0.0001}));
    EXPECT_EQ((std::vector<int>{1000, 500}), zskin::CImportedSkin::Weights({4000, 2000}));
    // Ratios that are not whole in thousandths go to the nearest.
    EXPECT_EQ((std::vector<int>{1000, 667, 333}), zskin::CImportedSkin::Weights({0.3, 0.2, 0.1}));
}

struct ExpressionCase
{
    const char* pText;
    bool bOk;
    double dValue;
};

class Expression : public testing::TestWithParam<ExpressionCase>
{
};

TEST_P(Expression, RepresentativeConstant)
{
    const ExpressionCase& c = GetParam();
    const zskin::CImportExpression e(zskin::CImportExpression::ScreenNames(40, 30));
    double v = 0;
    std::string strError;
    ASSERT_EQ(c.bOk, e.Evaluate(c.pText, v, strError)) << strError;
    if (c.bOk)
    {
        EXPECT_DOUBLE_EQ(c.dValue, v);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Import, Expression,
    testing::Values(ExpressionCase{"${250+Math.random()*1000}", true, 750},
                    ExpressionCase{"random*(screenW-imageW-50)/100+25", true, 492},
                    ExpressionCase{"areaH-imageH", true, 708}, ExpressionCase{"-imageH", true, -30},
                    ExpressionCase{"#{mascot.environment.workArea.width/2}", true, 512},
                    ExpressionCase{"Math.floor(7.8) % 3", true, 1},
                    ExpressionCase{"Math.ceil(7.2)", true, 8},
                    // Halves go up, as in JavaScript: -2.5 to -2; 2.4 and 2.6 to the nearest.
                    ExpressionCase{"Math.round(-2.5)*100+Math.round(2.4)*10+Math.round(2.6)", true,
                                   -177},
                    ExpressionCase{"Math.abs(-3.5)", true, 3.5},
                    ExpressionCase{"Math.sqrt(2.25)", true, 1.5},
                    ExpressionCase{"Math.min(3, -4)", true, -4},
                    ExpressionCase{"Math.max(3, -4)", true, 3}, ExpressionCase{"1/0", false, 0},
                    ExpressionCase{"screenQ", false, 0}, ExpressionCase{"(1+2", false, 0},
                    ExpressionCase{"2 3", false, 0}));

// --- Characters made here ------------------------------------------------------

// Pose n's own colour, and its 128 x 128 image: a block of that colour
// standing on the bottom, the rest transparent.
std::uint32_t PoseColour(int n)
{
    return (std::uint32_t(n * 5) << 16) | ((255 - n * 5) << 8) | 0x40;
}

RGBAIMAGE PoseImage(int n, int nLeft = 40)
{
    RGBAIMAGE img(128, 128);
    for (int y = 40; y < 128; ++y)
        for (int x = nLeft; x < nLeft + 48; ++x)
            img.Set(x, y, PoseColour(n), 255);
    return img;
}

// The pose a frame shows, by the colour at its block; 0 for none.
int PoseOf(const RGBAIMAGE& frame)
{
    const std::uint8_t* p = frame.At(64, 100);
    if (p[3] < 128)
        return 0;
    for (int n = 1; n <= 46; ++n)
        if (frame.Rgb(64, 100) == PoseColour(n))
            return n;
    return -1;
}

std::string PoseSet(const std::string& strName, const std::vector<int>& poses,
                    const std::map<std::string, std::string>& conf = {})
{
    const std::string strDir = TestPath(strName);
    CreateDirectoryA(strDir.c_str(), nullptr);
    CreateDirectoryA((strDir + "\\img").c_str(), nullptr);
    for (int n : poses)
    {
        std::string strError;
        zskin::WritePng(strDir + "\\img\\shime" + std::to_string(n) + ".png",
                        n == 3 && conf.size() ? PoseImage(n, 36) : PoseImage(n), strError);
    }
    if (!conf.empty())
        CreateDirectoryA((strDir + "\\conf").c_str(), nullptr);
    for (const auto& c : conf)
        WriteWholeFile(strDir + "\\conf\\" + c.first, c.second);
    return strDir;
}

std::vector<int> AllPoses()
{
    std::vector<int> v(46);
    std::iota(v.begin(), v.end(), 1);
    return v;
}

struct IMPORTED
{
    TOOLRUN import;
    TOOLRUN build;
    zskin::CHARACTERVIEW view;
};

IMPORTED ImportAndBuild(const std::string& strSource, const std::string& strName)
{
    IMPORTED r;
    const std::string strSkin = TestPath(strName + "-skin"), strExe = TestPath(strName + ".exe");
    r.import = RunTool({"import", strSource, "-o", strSkin});
    if (r.import.nExit != 0)
        return r;
    r.build = RunTool({"build", strSkin, "-o", strExe, "--player", PlayerExe()});
    r.view = zskin::ReadCharacter(strExe);
    return r;
}

const zskin::PICTUREVIEW* Picture(const zskin::CHARACTERVIEW& v, const std::string& strName)
{
    for (const zskin::PICTUREVIEW& p : v.pictures)
        if (p.strName == strName)
            return &p;
    return nullptr;
}

long ListIndex(const zskin::CHARACTERVIEW& v, const std::string& strName)
{
    long n = 0;
    for (const zskin::PICTUREVIEW& p : v.pictures)
    {
        if (p.strRole.rfind("list picture", 0) != 0)
            continue;
        if (p.strName == strName)
            return n;
        ++n;
    }
    return -1;
}

// The weight of choice NAME (~NAME turned) on the Next line of FROM; 0 without.
int Weight(const zskin::CHARACTERVIEW& v, const std::string& strFrom, const std::string& strName)
{
    const NEXTLINE* pLine = v.behave.LineOf(ListIndex(v, strFrom));
    if (!pLine)
        return 0;
    const bool bTurned = strName[0] == '~';
    const long n = ListIndex(v, bTurned ? strName.substr(1) : strName);
    for (DWORD i = 0; i < pLine->dwCount; ++i)
        if (pLine->choices[i].nPic == n && (pLine->choices[i].bTurned != 0) == bTurned)
            return pLine->choices[i].wWeight;
    return 0;
}

// The poses of a picture's frames, in the strip's order.
std::vector<int> Poses(const zskin::PICTUREVIEW& p)
{
    std::vector<int> v;
    for (const RGBAIMAGE& f : p.frames)
        v.push_back(PoseOf(f));
    return v;
}

bool Says(const std::string& s, const std::string& part)
{
    return s.find(part) != std::string::npos;
}

// The standard pose set without configuration: each behaviour on its poses.
struct StandardCase
{
    const char* pPicture;
    std::vector<int> poses;
    unsigned long dwDelay, dwInterval, dwStep;
};

// Imported and built once for all the cases.
const IMPORTED& Standard()
{
    static const IMPORTED imported = ImportAndBuild(PoseSet("standard", AllPoses()), "standard");
    return imported;
}

class StandardPoses : public testing::TestWithParam<StandardCase>
{
protected:
    StandardPoses() : imported(&Standard()) {}
    const IMPORTED* imported;
};

TEST_P(StandardPoses, PictureOfEachBehaviour)
{
    ASSERT_EQ(0, imported->import.nExit) << imported->import.strErr;
    ASSERT_EQ(0, imported->build.nExit) << imported->build.strErr;
    const StandardCase& c = GetParam();
    const zskin::PICTUREVIEW* p = Picture(imported->view, c.pPicture);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(c.poses, Poses(*p));
    EXPECT_EQ(c.dwDelay, p->dwFrameDelay);
    EXPECT_EQ(c.dwInterval, p->dwMoveInterval);
    EXPECT_EQ(c.dwStep, p->dwStepLen);
}

INSTANTIATE_TEST_SUITE_P(
    Import, StandardPoses,
    testing::Values(StandardCase{"stand", {1, 1}, 1000, 0, 0},
                    StandardCase{"walk", {1, 2, 1, 3}, 240, 40, 2},
                    StandardCase{"run", {1, 1, 2, 2, 1, 1, 3, 3}, 40, 40, 4},
                    StandardCase{"sit", {11, 11}, 1000, 0, 0}, StandardCase{"fall", {4}, 400, 0, 0},
                    StandardCase{"land", {18, 19}, 160, 0, 0},
                    StandardCase{"drag", {5, 6, 5, 7}, 200, 0, 0},
                    StandardCase{"climb", {14, 12, 13}, 320, 40, 2},
                    StandardCase{"hang", {25, 25, 23, 23, 24, 24}, 160, 40, 2}),
    [](const testing::TestParamInfo<StandardCase>& i) { return std::string(i.param.pPicture); });

TEST_F(StandardPoses, KeysWeightsAndFacing)
{
    const zskin::CHARACTERVIEW& v = imported->view;
    ASSERT_TRUE(v.bStarts) << v.strProblem;
    EXPECT_EQ(ART_FACES_LEFT, v.behave.facing);
    EXPECT_EQ(1, v.desktop.bFloor);
    EXPECT_EQ(ListIndex(v, "fall"), v.desktop.nFallPic);
    EXPECT_EQ(ListIndex(v, "climb"), v.behave.nClimbPic);
    EXPECT_EQ(ListIndex(v, "hang"), v.behave.nHangPic);
    EXPECT_EQ(ListIndex(v, "walk"), v.behave.nStartPic)
        << "a still start would stand until the menu's Walk";
    EXPECT_EQ("drag picture", Picture(v, "drag")->strRole);
    EXPECT_NEAR(-2.0, Picture(v, "walk")->dStepX, 1e-6) << "left, as the art faces";
    EXPECT_NEAR(0.0, Picture(v, "walk")->dStepY, 1e-6);
    EXPECT_NEAR(2.0, Picture(v, "climb")->dStepY, 1e-6) << "up (angle 90)";
    EXPECT_NEAR(0.0, Picture(v, "climb")->dStepX, 1e-6);
    // Standing 200, walking 150 split between both ways, climbing at a wall 100.
    EXPECT_EQ(200, Weight(v, "walk", "stand"));
    EXPECT_EQ(75, Weight(v, "walk", "walk"));
    EXPECT_EQ(75, Weight(v, "walk", "~walk"));
    EXPECT_EQ(100, Weight(v, "walk", "climb"));
    EXPECT_EQ(0, Weight(v, "stand", "climb")) << "only a walker meets a wall";
    EXPECT_EQ(100, Weight(v, "hang", "hang"));
    EXPECT_EQ(50, Weight(v, "hang", "fall"));
    // Shows 3 s standing: frame steps times the delay.
    EXPECT_EQ(3000u, (Picture(v, "stand")->dwRepeat + 1) * Picture(v, "stand")->dwFrameDelay)
        << "the hand-over comes on the step after the repeat";
    const std::string& out = imported->import.strOut;
    EXPECT_TRUE(Says(out, "action walk (shime1.png, shime2.png, shime1.png, shime3.png) -> walk"))
        << out;
    EXPECT_TRUE(Says(out, "shime38.png")) << out;
    EXPECT_TRUE(Says(out, "dividing in two")) << out;
    EXPECT_TRUE(Says(out, "pulling and throwing a window")) << out;
    EXPECT_TRUE(Says(out, "a walk to a random place (px) taken as 300")) << out;
}

const char* const ACTIONS_XML =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!-- a small set -->\n"
    "<Mascot xmlns=\"http://www.group-finity.com/Mascot\">\n"
    "<ActionList>\n"
    " <Action Name=\"Stand\" Type=\"Stay\" Duration=\"${50+Math.random()*100}\">\n"
    "  <Animation><Pose Image=\"/shime1.png\" ImageAnchor=\"64,128\" Velocity=\"0,0\" "
    "Duration=\"250\"/></Animation>\n"
    " </Action>\n"
    " <Action Name=\"Walk\" Type=\"Move\">\n"
    "  <Animation>\n"
    "   <Pose Image=\"/shime2.png\" ImageAnchor=\"64,128\" Velocity=\"-3,0\" Duration=\"3\"/>\n"
    "   <Pose Image=\"/shime3.png\" ImageAnchor=\"60,128\" Velocity=\"-3,0\" Duration=\"5\"/>\n"
    "  </Animation>\n"
    " </Action>\n"
    " <Action Name=\"Sit\" Type=\"Stay\" Duration=\"75\">\n"
    "  <Animation><Pose Image=\"/shime11.png\" ImageAnchor=\"64,128\" "
    "Duration=\"25\"/></Animation>\n"
    " </Action>\n"
    " <Action Name=\"Falling\" Type=\"Embedded\"><Animation><Pose Image=\"/shime4.png\" "
    "ImageAnchor=\"64,128\" Duration=\"250\"/></Animation></Action>\n"
    " <Action Name=\"Dragged\" Type=\"Embedded\"><Animation>"
    "<Pose Image=\"/shime5.png\" ImageAnchor=\"64,40\" Duration=\"2\"/>"
    "<Pose Image=\"/shime6.png\" ImageAnchor=\"64,40\" Duration=\"3\"/></Animation></Action>\n"
    " <Action Name=\"ClimbWall\" Type=\"Move\"><Animation>"
    "<Pose Image=\"/shime12.png\" ImageAnchor=\"0,64\" Velocity=\"0,-1\" Duration=\"4\"/>"
    "<Pose Image=\"/shime13.png\" ImageAnchor=\"0,64\" Velocity=\"0,-1\" Duration=\"4\"/>"
    "</Animation></Action>\n"
    " <Action Name=\"Divide\" Type=\"Animate\"><Animation><Pose Image=\"/shime38.png\" "
    "Duration=\"5\"/></Animation></Action>\n"
    " <Action Name=\"ThrowIE\" Type=\"Animate\"><Animation><Pose Image=\"/shime37.png\" "
    "Duration=\"5\" Sound=\"/throw.wav\"/></Animation></Action>\n"
    "</ActionList>\n"
    "</Mascot>\n";

const char* const BEHAVIORS_XML =
    "<Mascot><BehaviorList>\n"
    " <Behavior Name=\"Stand\" Frequency=\"300\"/>\n"
    " <Behavior Name=\"Walk\" Frequency=\"100\"/>\n"
    " <Behavior Name=\"Sit\" Frequency=\"50\"/>\n"
    " <Condition Condition=\"#{mascot.environment.wall.isOn(mascot.anchor)}\">\n"
    "  <Behavior Name=\"ClimbWall\" Frequency=\"60\"/>\n"
    " </Condition>\n"
    " <Behavior Name=\"Divide\" Frequency=\"10\"/>\n"
    "</BehaviorList></Mascot>\n";

TEST(ImportPoses, ItsOwnActionsAndBehaviours)
{
    const std::string strSet =
        PoseSet("configured", {1, 2, 3, 4, 5, 6, 11, 12, 13, 37, 38},
                {{"actions.xml", ACTIONS_XML}, {"behaviors.xml", BEHAVIORS_XML}});
    const IMPORTED r = ImportAndBuild(strSet, "configured");
    ASSERT_EQ(0, r.import.nExit) << r.import.strErr;
    ASSERT_EQ(0, r.build.nExit) << r.build.strErr;
    const zskin::CHARACTERVIEW& v = r.view;
    ASSERT_TRUE(v.bStarts) << v.strProblem;
    // 120 and 200 ms poses: a 40 ms delay, each pose repeated to keep its time.
    const zskin::PICTUREVIEW* walk = Picture(v, "walk");
    ASSERT_NE(nullptr, walk);
    EXPECT_EQ(40u, walk->dwFrameDelay);
    EXPECT_EQ((std::vector<int>{2, 2, 2, 3, 3, 3, 3, 3}), Poses(*walk));
    EXPECT_EQ(3u, walk->dwStepLen);
    EXPECT_EQ(40u, walk->dwMoveInterval);
    EXPECT_LT(walk->dStepX, 0) << "the art walks left";
    // Its anchor 4 px left of the standing one's: drawn 4 px right, so the
    // feet stay in place; the block drawn at 36 comes out at 40.
    const RGBAIMAGE& f3 = walk->frames[3];
    EXPECT_LT(f3.At(39, 100)[3], 128);
    EXPECT_GE(f3.At(40, 100)[3], 128);
    // Stand: its duration "${50+Math.random()*100}" is 100 ticks, 4 s.
    const zskin::PICTUREVIEW* stand = Picture(v, "stand");
    ASSERT_NE(nullptr, stand);
    EXPECT_NEAR(4000.0, double((stand->dwRepeat + 1) * stand->dwFrameDelay), 10);
    EXPECT_EQ(300, Weight(v, "walk", "stand"));
    EXPECT_EQ(50, Weight(v, "walk", "walk"));
    EXPECT_EQ(50, Weight(v, "walk", "~walk"));
    EXPECT_EQ(50, Weight(v, "walk", "sit"));
    EXPECT_EQ(60, Weight(v, "walk", "climb"));
    EXPECT_EQ(300, Weight(v, "sit", "stand"));
    EXPECT_EQ((std::vector<int>{5, 5, 6, 6, 6}), Poses(*Picture(v, "drag")));
    EXPECT_EQ(ListIndex(v, "climb"), v.behave.nClimbPic);
    EXPECT_EQ(-1, v.behave.nHangPic) << "the set has no ceiling action";
    const std::string& out = r.import.strOut;
    EXPECT_TRUE(Says(out, "behaviour Divide: cloning")) << out;
    EXPECT_TRUE(Says(out, "action Divide: cloning")) << out;
    EXPECT_TRUE(Says(out, "the sound of action ThrowIE: the player plays no sound")) << out;
    EXPECT_TRUE(Says(out, "${50+Math.random()*100} taken as 100")) << out;
    EXPECT_TRUE(Says(out, "no action for the hang picture")) << out;
}

TEST(ImportPoses, MissingPosesImportWhatThereIs)
{
    std::vector<int> poses = AllPoses();
    poses.erase(std::remove_if(poses.begin(), poses.end(),
                               [](int n) { return n == 3 || n == 11 || n == 23; }),
                poses.end());
    const IMPORTED r = ImportAndBuild(PoseSet("gaps", poses), "gaps");
    ASSERT_EQ(0, r.import.nExit) << r.import.strErr;
    ASSERT_EQ(0, r.build.nExit) << r.build.strErr;
    const std::string& out = r.import.strOut;
    EXPECT_TRUE(Says(out, "missing:")) << out;
    EXPECT_TRUE(Says(out, "shime3.png is not in")) << out;
    EXPECT_TRUE(Says(out, "shime23.png is not in")) << out;
    EXPECT_TRUE(Says(out, "the sit picture: none of its poses is there")) << out;
    EXPECT_EQ(nullptr, Picture(r.view, "sit"));
    EXPECT_EQ((std::vector<int>{1, 2, 1}), Poses(*Picture(r.view, "walk")));
}

// A first pose narrower than the rest cuts none of them: every frame is as
// large as the largest pose.
TEST(ImportPoses, NarrowFirstPoseCutsNoOther)
{
    const std::string strDir = PoseSet("narrow", AllPoses());
    RGBAIMAGE narrow(80, 128);
    for (int y = 40; y < 128; ++y)
        for (int x = 40; x < 80; ++x)
            narrow.Set(x, y, PoseColour(1), 255);
    std::string strError;
    ASSERT_TRUE(zskin::WritePng(strDir + "\\img\\shime1.png", narrow, strError)) << strError;
    const IMPORTED r = ImportAndBuild(strDir, "narrow");
    ASSERT_EQ(0, r.import.nExit) << r.import.strErr;
    ASSERT_EQ(0, r.build.nExit) << r.build.strErr;
    const zskin::PICTUREVIEW* pWalk = Picture(r.view, "walk");
    ASSERT_NE(nullptr, pWalk);
    EXPECT_EQ(128, pWalk->nWidth);
    EXPECT_EQ(128, pWalk->nHeight);
    EXPECT_EQ((std::vector<int>{1, 2, 1, 3}), Poses(*pWalk));
    // Pose 2's right edge, past the first pose's width.
    ASSERT_EQ(4u, pWalk->frames.size());
    EXPECT_EQ(255, pWalk->frames[1].At(87, 100)[3]);
}

// --- A pet in one XML file ---------------------------------------------------------

std::string Base64Of(const std::vector<unsigned char>& data)
{
    static const char* A = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string s;
    for (std::size_t i = 0; i < data.size(); i += 3)
    {
        const unsigned v = (data[i] << 16) | ((i + 1 < data.size() ? data[i + 1] : 0) << 8) |
                           (i + 2 < data.size() ? data[i + 2] : 0);
        s += A[(v >> 18) & 63];
        s += A[(v >> 12) & 63];
        s += i + 1 < data.size() ? A[(v >> 6) & 63] : '=';
        s += i + 2 < data.size() ? A[v & 63] : '=';
        if (s.size() % 77 == 76)
            s += "\n";
    }
    return s;
}

std::uint32_t TileColour(int n)
{
    return 0x102030u * std::uint32_t(n + 1) + 0x0A0000;
}

// A sheet of 4 x 2 tiles of 40 x 30, each a block of its own colour on
// magenta, base64.
std::string SheetBase64()
{
    RGBAIMAGE sheet(160, 60);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 160; ++x)
        {
            const int n = (y / 30) * 4 + x / 40, tx = x % 40, ty = y % 30;
            sheet.Set(x, y, tx >= 10 && tx < 30 && ty >= 5 ? TileColour(n) : 0xFF00FF, 255);
        }
    std::string strError;
    const std::string strPng = TestPath("sheet.png");
    zskin::WritePng(strPng, sheet, strError);
    return Base64Of(ReadWholeFile(strPng));
}

std::string PetXml(const std::string& strSheet)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<animations xmlns=\"https://example.org/pet\">\n"
           " <header><petname>Test</petname></header>\n"
           " <image><tilesx>4</tilesx><tilesy>2</tilesy><png><![CDATA[" +
           strSheet +
           "]]></png><transparency>Magenta</transparency></image>\n"
           " <spawns><spawn id=\"1\" probability=\"100\"><x>screenW/2</x><y>-imageH</y>"
           "<next probability=\"100\">1</next></spawn></spawns>\n"
           " <animations>\n"
           "  <animation id=\"1\"><name>walk</name>\n"
           "   <start><x>-2</x><y>0</y><interval>100</interval></start>\n"
           "   <end><x>-4</x><y>0</y><interval>100</interval></end>\n"
           "   <sequence repeat=\"random/10+2\" repeatfrom=\"0\"><frame>0</frame><frame>1</frame>\n"
           "    <next probability=\"70\">1</next><next probability=\"30\" only=\"none\">2</next>\n"
           "   </sequence>\n"
           "   <border><next probability=\"50\" only=\"vertical\">4</next></border>\n"
           "   <gravity><next probability=\"100\">3</next></gravity>\n"
           "  </animation>\n"
           "  <animation id=\"2\"><name>sit</name>\n"
           "   <start><x>0</x><y>0</y><interval>250</interval></start>\n"
           "   <end><x>0</x><y>0</y><interval>250</interval></end>\n"
           "   <sequence repeat=\"3\" repeatfrom=\"0\"><frame>2</frame><frame>3</frame>\n"
           "    <action>flip</action><next probability=\"100\">1</next></sequence>\n"
           "  </animation>\n"
           "  <animation id=\"3\"><name>fall</name>\n"
           "   <start><x>0</x><y>5</y><interval>50</interval></start>\n"
           "   <sequence repeat=\"10\"><frame>4</frame><next probability=\"100\" "
           "only=\"taskbar\">2</next></sequence>\n"
           "  </animation>\n"
           "  <animation id=\"4\"><name>climb</name>\n"
           "   <start><x>0</x><y>-2</y><interval>120</interval></start>\n"
           "   <sequence repeat=\"20\"><frame>5</frame><frame>6</frame>"
           "<next probability=\"100\">1</next></sequence>\n"
           "  </animation>\n"
           "  <animation id=\"5\"><name>drag</name>\n"
           "   <start><x>0</x><y>0</y><interval>100</interval></start>\n"
           "   <sequence repeat=\"0\"><frame>7</frame></sequence>\n"
           "  </animation>\n"
           " </animations>\n"
           " <childs><child animationid=\"1\"><x>0</x><y>0</y><next>1</next></child></childs>\n"
           " <sounds><sound animationid=\"1\"><probability>10</probability></sound></sounds>\n"
           "</animations>\n";
}

int TileOf(const RGBAIMAGE& frame)
{
    for (int n = 0; n < 8; ++n)
        if (frame.At(20, 20)[3] >= 128 && frame.Rgb(20, 20) == TileColour(n))
            return n;
    return -1;
}

TEST(ImportPet, SheetAnimationsAndProbabilities)
{
    const std::string strXml = TestPath("pet.xml");
    WriteWholeFile(strXml, PetXml(SheetBase64()));
    const IMPORTED r = ImportAndBuild(strXml, "pet");
    ASSERT_EQ(0, r.import.nExit) << r.import.strErr;
    ASSERT_EQ(0, r.build.nExit) << r.build.strErr << r.build.strOut;
    const zskin::CHARACTERVIEW& v = r.view;
    ASSERT_TRUE(v.bStarts) << v.strProblem;
    const zskin::PICTUREVIEW* walk = Picture(v, "walk");
    ASSERT_NE(nullptr, walk);
    ASSERT_EQ(2u, walk->frames.size());
    EXPECT_EQ(0, TileOf(walk->frames[0]));
    EXPECT_EQ(1, TileOf(walk->frames[1]));
    EXPECT_LT(walk->frames[0].At(2, 2)[3], 128) << "magenta is no pet";
    EXPECT_EQ(100u, walk->dwFrameDelay);
    // Two frames, then "random/10+2" = 7 more times: 16 frame steps, the
    // hand-over on the last.
    EXPECT_EQ(15u, walk->dwRepeat);
    EXPECT_EQ(3u, walk->dwStepLen) << "the middle of its start's 2 and end's 4";
    EXPECT_LT(walk->dStepX, 0);
    EXPECT_EQ(70, Weight(v, "walk", "walk"));
    EXPECT_EQ(30, Weight(v, "walk", "sit"));
    EXPECT_EQ(50, Weight(v, "walk", "climb")) << "the border's climb";
    EXPECT_EQ(100, Weight(v, "sit", "~walk")) << "a flip walks the next the other way";
    EXPECT_EQ(250u, Picture(v, "sit")->dwFrameDelay);
    EXPECT_EQ(ListIndex(v, "fall"), v.desktop.nFallPic);
    EXPECT_EQ(1, v.desktop.bFloor);
    EXPECT_EQ(ListIndex(v, "climb"), v.behave.nClimbPic);
    EXPECT_EQ(ListIndex(v, "walk"), v.behave.nStartPic);
    EXPECT_EQ(ART_FACES_LEFT, v.behave.facing);
    EXPECT_EQ(7, TileOf(Picture(v, "drag")->frames[0]));
    EXPECT_EQ("drag picture", Picture(v, "drag")->strRole);
    // The spawn's place is the main picture's, where the start picture
    // starts; the walk, chosen again, keeps the place it has.
    EXPECT_EQ(512, Picture(v, "main")->nX) << "screenW/2 of a 1024 screen";
    EXPECT_EQ(0, Picture(v, "main")->nY) << "above the screen is its top";
    EXPECT_EQ("main picture", Picture(v, "main")->strRole);
    EXPECT_EQ(-1, Picture(v, "walk")->nX);
    const std::string& out = r.import.strOut;
    EXPECT_TRUE(Says(out, "spawn x: screenW/2 taken as 512")) << out;
    EXPECT_TRUE(Says(out, "<childs>")) << out;
    EXPECT_TRUE(Says(out, "sound: the player plays no sound")) << out;
    EXPECT_TRUE(Says(out, "only=\"taskbar\"")) << out;
}

// --- A list of behaviours --------------------------------------------------------------

TEST(ImportBehaviourList, BehavioursWeightsDurationsAndSpeech)
{
    const std::string strDir = TestPath("pony");
    CreateDirectoryA(strDir.c_str(), nullptr);
    ASSERT_TRUE(CopyFileA(ZUVEL_TEST_GIF, (strDir + "\\trot_left.gif").c_str(), FALSE));
    std::string strError;
    zskin::WritePng(strDir + "\\stand_left.png", DiscStrip(24, 16, 1), strError);
    zskin::WritePng(strDir + "\\held.png", DiscStrip(24, 16, 1), strError);
    WriteWholeFile(strDir + "\\pony.ini",
                   "Name,Testpony\r\n"
                   "Categories,\"test\"\r\n"
                   "Behavior,stand,0.5,10,6,0,stand_right.png,stand_left.png,None,,,,False,0,0\r\n"
                   "Behavior,\"trot about\",0.25,6,4,3,trot_right.gif,trot_left.gif,"
                   "Horizontal_Only,,\"hi\",,False,0,0\r\n"
                   "Behavior,held,0,1,1,0,held.png,held.png,Dragged,,,,True\r\n"
                   "Speak,\"hello\",\"Hi there!\",{\"hi.mp3\",\"hi.ogg\"},False,0\r\n"
                   "Speak,\"Bye!\"\r\n");
    const IMPORTED r = ImportAndBuild(strDir, "pony");
    ASSERT_EQ(0, r.import.nExit) << r.import.strErr;
    ASSERT_EQ(0, r.build.nExit) << r.build.strErr << r.build.strOut;
    const zskin::CHARACTERVIEW& v = r.view;
    ASSERT_TRUE(v.bStarts) << v.strProblem;
    // The GIF's frames of 200, 200 and 300 ms: a 100 ms delay, 2, 2 and 3 of each.
    const zskin::PICTUREVIEW* trot = Picture(v, "trot-about");
    ASSERT_NE(nullptr, trot);
    EXPECT_EQ(100u, trot->dwFrameDelay);
    EXPECT_EQ(7u, trot->frames.size());
    EXPECT_EQ(49u, trot->dwRepeat)
        << "the middle of 4 to 6 seconds, the hand-over on the 50th step";
    EXPECT_EQ(3u, trot->dwStepLen);
    EXPECT_LT(trot->dStepX, 0);
    EXPECT_EQ(1000, Weight(v, "trot-about", "stand"));
    EXPECT_EQ(250, Weight(v, "trot-about", "trot-about"));
    EXPECT_EQ(250, Weight(v, "trot-about", "~trot-about"));
    EXPECT_EQ("drag picture", Picture(v, "drag")->strRole);
    EXPECT_EQ(ListIndex(v, "trot-about"), v.behave.nStartPic);
    EXPECT_EQ(ART_FACES_LEFT, v.behave.facing);
    EXPECT_EQ(0, v.desktop.bFloor);
    const std::string& out = r.import.strOut;
    EXPECT_TRUE(Says(out, "2 speech lines: speech")) << out;
    EXPECT_TRUE(Says(out, "the speech of behaviour trot about")) << out;
    EXPECT_TRUE(Says(out, "trot_right.gif: the image facing right")) << out;
    EXPECT_TRUE(Says(out, "between 4 and 6 taken as 5")) << out;
}

// --- Bad input ----------------------------------------------------------------------

struct BadCase
{
    const char* pName;
    std::function<std::string()> make; // the source to import
    const char* pFile;                 // named in the error
    const char* pText;
};

std::string Written(const std::string& strName, const std::string& strText)
{
    const std::string p = TestPath(strName);
    WriteWholeFile(p, strText);
    return p;
}

std::string PetWith(const std::string& strName, const std::string& from, const std::string& to)
{
    return Written(strName, Replace(PetXml(SheetBase64()), from, to));
}

const std::vector<BadCase>& BadCases()
{
    static const std::vector<BadCase> cases = {
        {"NoFormat", [] { return Written("notes.txt", "just some words\n"); }, "notes.txt",
         "is none of the formats"},
        {"EmptyFolder",
         []
         {
             CreateDirectoryA(TestPath("empty").c_str(), nullptr);
             return TestPath("empty");
         },
         "empty", "holds none of the formats"},
        {"TruncatedXml", [] { return Written("cut.xml", PetXml(SheetBase64()).substr(0, 300)); },
         "cut.xml", "is not closed"},
        {"BadBase64", [] { return PetWith("b64.xml", "<png><![CDATA[", "<png><![CDATA[*"); },
         "b64.xml", "is no base64"},
        {"NotAPng",
         []
         {
             return Written("nopng.xml", Replace(Replace(PetXml(SheetBase64()), "<png><![CDATA[",
                                                         "<png>aGVsbG8=</png><x><![CDATA["),
                                                 "]]></png>", "]]></x>"));
         },
         "nopng.xml", "is no PNG"},
        {"TilesDoNotFit", [] { return PetWith("tiles.xml", "<tilesx>4", "<tilesx>3"); },
         "tiles.xml", "not 3 by 2 tiles"},
        {"FrameOutsideSheet",
         [] { return PetWith("frame.xml", "<frame>7</frame>", "<frame>8</frame>"); }, "frame.xml",
         "frame \"8\" of animation drag is no tile"},
        {"TooManyFrames",
         []
         {
             std::string frames;
             for (int i = 0; i < 257; ++i)
                 frames += "<frame>0</frame>";
             return PetWith("frames.xml", "<frame>7</frame>", frames);
         },
         "frames.xml", "animation drag has more than 256 frames"},
        {"HugePose",
         []
         {
             const std::string d = PoseSet("huge", {2});
             std::string strError;
             zskin::WritePng(d + "\\img\\shime1.png", RGBAIMAGE(1100, 1100), strError);
             return d;
         },
         "shime1.png", "a pose is at most 1024 pixels a side"},
        {"DamagedPose",
         []
         {
             const std::string d = PoseSet("damaged", {1, 2, 3});
             WriteWholeFile(d + "\\img\\shime2.png", "\x89PNG\r\n\x1a\n broken");
             return d;
         },
         "shime2.png", "PNG"},
        {"DamagedActions",
         []
         {
             return PoseSet(
                 "badconf", {1, 2, 3},
                 {{"actions.xml", "<Mascot><ActionList>\n<Action Name=\"Stand\">\n</Mascot>"}});
         },
         "actions.xml", "line 3: </Mascot> closes <Action>"},
        {"BehaviourLineTooShort", [] { return Written("short.ini", "Behavior,stand,0.5,10\n"); },
         "short.ini:1", "needs at least 9"},
        {"BehaviourImageMissing",
         [] { return Written("noimg.ini", "Behavior,stand,0.5,10,6,0,r.gif,l.gif,None\n"); },
         "l.gif", "cannot be read"},
    };
    return cases;
}

// A temporary folder beside the target strName of the test directory.
bool TempBesideExists(const std::string& strName)
{
    WIN32_FIND_DATAA fd;
    const HANDLE h = FindFirstFileA((TestDir() + "." + strName + ".import-*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE)
        FindClose(h);
    return h != INVALID_HANDLE_VALUE;
}

// Neither the skin folder strName of the test directory nor a temporary one
// beside it.
void ExpectNothingWritten(const std::string& strName)
{
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(TestPath(strName).c_str()))
        << "no folder";
    EXPECT_FALSE(TempBesideExists(strName)) << "nor a temporary one beside it";
}

class ImportRefusal : public testing::TestWithParam<BadCase>
{
};

TEST_P(ImportRefusal, NamesTheFileAndWritesNothing)
{
    const BadCase& c = GetParam();
    const std::string strSource = c.make();
    const std::string strSkin = std::string("refused-") + c.pName;
    const TOOLRUN r = RunTool({"import", strSource, "-o", TestPath(strSkin)});
    EXPECT_EQ(1, r.nExit);
    EXPECT_TRUE(Says(r.strErr, c.pFile)) << r.strErr;
    EXPECT_TRUE(Says(r.strErr, c.pText)) << r.strErr;
    ExpectNothingWritten(strSkin);
}

INSTANTIATE_TEST_SUITE_P(Import, ImportRefusal, testing::ValuesIn(BadCases()),
                         [](const testing::TestParamInfo<BadCase>& i)
                         { return std::string(i.param.pName); });

// --- Names of devices ---------------------------------------------------------------

struct DeviceNameCase
{
    const char* pName;
    // Makes a skin folder from a source whose picture is named like a
    // device; the tool's run.
    std::function<TOOLRUN(const std::string& strSkin)> make;
    const char* pPicture; // the picture it became
    const char* pSaid;    // in what the tool printed
};

TOOLRUN ImportBehaviours(const std::string& strName, const std::string& strSkin)
{
    const std::string strDir = TestPath(strName);
    CreateDirectoryA(strDir.c_str(), nullptr);
    std::string strError;
    zskin::WritePng(strDir + "\\left.png", DiscStrip(24, 16, 2), strError);
    WriteWholeFile(strDir + "\\pony.ini",
                   "Behavior,stand,0.5,10,6,0,left.png,left.png,None\r\n"
                   "Behavior,CON,0.25,6,4,3,left.png,left.png,Horizontal_Only\r\n"
                   "Behavior,Lpt1,0.25,6,4,0,left.png,left.png,None\r\n");
    return RunTool({"import", strDir, "-o", strSkin});
}

const std::vector<DeviceNameCase>& DeviceNameCases()
{
    static const std::vector<DeviceNameCase> cases = {
        {"PetAnimation",
         [](const std::string& strSkin)
         {
             return RunTool({"import", PetWith("device.xml", "<name>sit</name>", "<name>COM1</name>"),
                             "-o", strSkin});
         },
         "com1-picture", "COM1 is named com1-picture: com1 is a device name"},
        {"PetAnimationNul",
         [](const std::string& strSkin)
         {
             return RunTool({"import", PetWith("devnul.xml", "<name>walk</name>", "<name>nul</name>"),
                             "-o", strSkin});
         },
         "nul-picture", "nul is named nul-picture"},
        {"BehaviourCon", [](const std::string& strSkin) { return ImportBehaviours("con-pony", strSkin); },
         "con-picture", "CON is named con-picture"},
        {"BehaviourLpt1", [](const std::string& strSkin) { return ImportBehaviours("lpt-pony", strSkin); },
         "lpt1-picture", "Lpt1 is named lpt1-picture"},
        {"InitSheetRow",
         [](const std::string& strSkin)
         {
             RGBAIMAGE sheet(32, 32);
             sheet.Paste(DiscStrip(16, 16, 2), 0, 0);
             sheet.Paste(DiscStrip(16, 16, 2), 0, 16);
             std::string strError;
             zskin::WritePng(TestPath("rows.png"), sheet, strError);
             return RunTool({"init", strSkin, TestPath("rows.png") + ":2x2=stand,aux"});
         },
         "aux-picture", "aux-picture: not aux, a device name"},
    };
    return cases;
}

class DeviceNamedPicture : public testing::TestWithParam<DeviceNameCase>
{
};

// A picture named like a device (which Windows opens in place of the file
// NAME.png) is written under a name of its own, the tool says so, and build
// makes the character with it.
TEST_P(DeviceNamedPicture, GetsANameOfItsOwnAndBuilds)
{
    const DeviceNameCase& c = GetParam();
    const std::string strSkin = TestPath(std::string("device-") + c.pName);
    const TOOLRUN made = c.make(strSkin);
    ASSERT_EQ(0, made.nExit) << made.strErr;
    EXPECT_TRUE(Says(made.strOut, c.pSaid)) << made.strOut;
    const std::string strExe = strSkin + ".exe";
    const TOOLRUN build = RunTool({"build", strSkin, "-o", strExe, "--player", PlayerExe()});
    ASSERT_EQ(0, build.nExit) << build.strErr << build.strOut;
    const zskin::CHARACTERVIEW v = zskin::ReadCharacter(strExe);
    EXPECT_TRUE(v.bStarts) << v.strProblem;
    const zskin::PICTUREVIEW* p = Picture(v, c.pPicture);
    ASSERT_NE(nullptr, p) << c.pPicture;
    EXPECT_TRUE(p->bLoaded);
}

INSTANTIATE_TEST_SUITE_P(Import, DeviceNamedPicture, testing::ValuesIn(DeviceNameCases()),
                         [](const testing::TestParamInfo<DeviceNameCase>& i)
                         { return std::string(i.param.pName); });

// --- Image paths that leave the character's folder ------------------------------------

// The file outside every imported folder, and its colour: no skin may show it.
const std::uint32_t SECRET_RGB = 0x123456;

std::string OutsideDir()
{
    return TestPath("outside");
}

void WriteSecret()
{
    CreateDirectoryA(OutsideDir().c_str(), nullptr);
    RGBAIMAGE img(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            img.Set(x, y, SECRET_RGB, 255);
    std::string strError;
    zskin::WritePng(OutsideDir() + "\\shime2.png", img, strError);
}

// ..\ from dir up to the test directory.
std::string UpToTestDir(const std::string& strDir)
{
    const std::string rest = strDir.substr(TestDir().size());
    std::string up = "..\\";
    for (char ch : rest)
        if (ch == '\\')
            up += "..\\";
    return up;
}

// The Unix name Wine gives a file; empty elsewhere.
std::string UnixName(const std::string& strPath)
{
    using UNIXNAME = char*(CDECL*)(LPCWSTR);
    const UNIXNAME pfn =
        SystemEntry<UNIXNAME>(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name");
    char* p = pfn ? pfn(zskin::PathOf(strPath).c_str()) : nullptr;
    const std::string s = p ? p : "";
    if (p)
        HeapFree(GetProcessHeap(), 0, p);
    return s;
}

// A symbolic link at link to target. Windows makes it where links may be
// made; Wine's CreateSymbolicLinkW makes nothing, but Wine starts Unix
// programs, so ln makes it there. False when neither can.
bool MakeLink(const std::string& strLink, const std::string& strTarget, bool bFolder)
{
    const DWORD dwFlags = (bFolder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) | 0x2; // unprivileged
    if (CreateSymbolicLinkA(strLink.c_str(), strTarget.c_str(), dwFlags) &&
        GetFileAttributesA(strLink.c_str()) != INVALID_FILE_ATTRIBUTES)
        return true;
    using DOSNAME = WCHAR*(CDECL*)(LPCSTR);
    const DOSNAME pfn =
        SystemEntry<DOSNAME>(GetModuleHandleA("kernel32.dll"), "wine_get_dos_file_name");
    WCHAR* pLn = pfn ? pfn("/bin/ln") : nullptr;
    if (!pLn)
        return false;
    std::wstring cmd = L"ln -s \"" + zskin::PathOf(UnixName(strTarget)).wstring() + L"\" \"" +
                       zskin::PathOf(UnixName(strLink)).wstring() + L"\"";
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (CreateProcessW(pLn, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
    {
        WaitForSingleObject(pi.hProcess, 10000);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
    HeapFree(GetProcessHeap(), 0, pLn);
    // The handle of a Unix program Wine started may be signalled before the
    // program has run.
    for (int i = 0; i < 200; ++i, Sleep(10))
        if (GetFileAttributesA(strLink.c_str()) != INVALID_FILE_ATTRIBUTES)
            return true;
    return false;
}

// One way to name the outside file from a folder of images (where a file
// called strOwn would be one of the character's images): the text the
// character gives as its image's path, after making what that needs in the
// folder; empty when this system cannot make it.
struct HostilePath
{
    const char* pName;
    std::function<std::string(const std::string& strImageDir, const std::string& strOwn)> path;
};

const HostilePath HOSTILE_PATHS[] = {
    {"DotDot", [](const std::string& d, const std::string&)
     { return UpToTestDir(d) + "outside\\shime2.png"; }},
    {"DotDotSlashes",
     [](const std::string& d, const std::string&)
     {
         std::string s = UpToTestDir(d) + "outside\\shime2.png";
         std::replace(s.begin(), s.end(), '\\', '/');
         return s;
     }},
    {"DownAndUp", [](const std::string& d, const std::string&)
     { return "x\\..\\" + UpToTestDir(d) + "outside\\shime2.png"; }},
    {"FarUp",
     [](const std::string&, const std::string&)
     {
         std::string s;
         for (int i = 0; i < 16; ++i)
             s += "../";
         return s + "etc/passwd";
     }},
    {"FullPath",
     [](const std::string&, const std::string&) { return OutsideDir() + "\\shime2.png"; }},
    {"RootedWithoutDrive", [](const std::string&, const std::string&)
     { return OutsideDir().substr(2) + "\\shime2.png"; }},
    {"LongForm", [](const std::string&, const std::string&)
     { return "\\\\?\\" + OutsideDir() + "\\shime2.png"; }},
    {"UnixRootDrive",
     [](const std::string&, const std::string&)
     {
         std::string u = UnixName(OutsideDir() + "\\shime2.png");
         std::replace(u.begin(), u.end(), '/', '\\');
         return u.empty() ? u : "Z:" + u;
     }},
    {"Share", [](const std::string&, const std::string&)
     { return std::string("\\\\server\\share\\shime2.png"); }},
    {"Device", [](const std::string&, const std::string&) { return std::string("nul"); }},
    {"LinkToFile",
     [](const std::string& d, const std::string& strOwn)
     {
         return MakeLink(d + "\\" + strOwn, OutsideDir() + "\\shime2.png", false) ? strOwn
                                                                                  : std::string();
     }},
    {"LinkToFolder",
     [](const std::string& d, const std::string&)
     {
         return MakeLink(d + "\\linked", OutsideDir(), true) ? std::string("linked\\shime2.png")
                                                             : std::string();
     }},
};

// Each format, with the outside path where it names an image.
struct PathImporter
{
    const char* pName;
    // A fresh character in dir naming image; the folder its images are in,
    // and a name an image of its own there may have.
    std::function<std::string(const std::string& strDir)> imageDir;
    const char* pOwn;
    std::function<std::string(const std::string& strDir, const std::string& strImage)> make;
    // What its refusal must say; null when it may import, the path unread.
    const char* pRefusal;
};

const PathImporter PATH_IMPORTERS[] = {
    {"BehaviourList",
     [](const std::string& d)
     {
         CreateDirectoryA(d.c_str(), nullptr);
         std::string strError;
         zskin::WritePng(d + "\\stand.png", DiscStrip(24, 16, 1), strError);
         return d;
     },
     "peek.png",
     [](const std::string& d, const std::string& strImage)
     {
         WriteWholeFile(d + "\\pony.ini", "Name,Testpony\r\n"
                                          "Behavior,stand,0.5,10,6,0,stand.png,stand.png,None\r\n"
                                          "Behavior,peek,0.5,10,6,0,stand.png," +
                                              strImage + ",None\r\n");
         return d;
     },
     "pony.ini:3: behaviour peek: the image "},
    {"PoseSet",
     [](const std::string& d)
     {
         CreateDirectoryA(d.c_str(), nullptr);
         CreateDirectoryA((d + "\\img").c_str(), nullptr);
         std::string strError;
         zskin::WritePng(d + "\\img\\shime1.png", PoseImage(1), strError);
         return d + "\\img";
     },
     "shime2.png",
     [](const std::string& d, const std::string& strImage)
     {
         CreateDirectoryA((d + "\\conf").c_str(), nullptr);
         WriteWholeFile(d + "\\conf\\actions.xml",
                        "<Mascot><ActionList>\n"
                        " <Action Name=\"Stand\" Type=\"Stay\"><Animation><Pose "
                        "Image=\"/shime1.png\" Duration=\"250\"/></Animation></Action>\n"
                        " <Action Name=\"Walk\" Type=\"Move\"><Animation><Pose Image=\"" +
                            strImage +
                            "\" Velocity=\"-2,0\" Duration=\"4\"/></Animation></Action>\n"
                            "</ActionList></Mascot>\n");
         return d;
     },
     nullptr},
    {"PetXml",
     [](const std::string& d)
     {
         CreateDirectoryA(d.c_str(), nullptr);
         return d;
     },
     "peek.png",
     [](const std::string& d, const std::string& strImage)
     {
         WriteWholeFile(d + "\\pet.xml", PetXml(strImage));
         return d;
     },
     nullptr},
};

bool ShowsSecret(const std::string& strSkin)
{
    WIN32_FIND_DATAA fd;
    const HANDLE h = FindFirstFileA((strSkin + "\\*.png").c_str(), &fd);
    bool bShows = false;
    for (BOOL b = h != INVALID_HANDLE_VALUE; b && !bShows; b = FindNextFileA(h, &fd))
    {
        zskin::IMAGEFILE image;
        std::string strError;
        if (!zskin::LoadImageFile(strSkin + "\\" + fd.cFileName, image, strError))
            continue;
        for (int y = 0; y < image.strip.nHeight && !bShows; ++y)
            for (int x = 0; x < image.strip.nWidth && !bShows; ++x)
                bShows = image.strip.At(x, y)[3] && image.strip.Rgb(x, y) == SECRET_RGB;
    }
    if (h != INVALID_HANDLE_VALUE)
        FindClose(h);
    return bShows;
}

class ImagePathOutside : public testing::TestWithParam<std::tuple<PathImporter, HostilePath>>
{
};

TEST_P(ImagePathOutside, IsNeverRead)
{
    const PathImporter& importer = std::get<0>(GetParam());
    const HostilePath& hostile = std::get<1>(GetParam());
    WriteSecret();
    const std::string strName = std::string(importer.pName) + "-" + hostile.pName;
    const std::string strDir = TestPath("hostile-" + strName);
    const std::string strImage = hostile.path(importer.imageDir(strDir), importer.pOwn);
    if (strImage.empty())
        GTEST_SKIP() << "this system cannot make " << hostile.pName;
    const std::string strSkin = "hostile-" + strName + "-skin";
    const TOOLRUN r = RunTool({"import", importer.make(strDir, strImage), "-o", TestPath(strSkin)});
    if (importer.pRefusal)
    {
        EXPECT_EQ(1, r.nExit) << r.strOut;
        EXPECT_TRUE(Says(r.strErr, importer.pRefusal)) << r.strErr;
        EXPECT_TRUE(Says(r.strErr, "outside the list's folder")) << r.strErr;
    }
    if (r.nExit == 0)
    {
        EXPECT_FALSE(ShowsSecret(TestPath(strSkin))) << "the outside file is in the skin";
        return;
    }
    EXPECT_EQ(1, r.nExit);
    ExpectNothingWritten(strSkin);
}

INSTANTIATE_TEST_SUITE_P(
    Import, ImagePathOutside,
    testing::Combine(testing::ValuesIn(PATH_IMPORTERS), testing::ValuesIn(HOSTILE_PATHS)),
    [](const testing::TestParamInfo<std::tuple<PathImporter, HostilePath>>& i)
    { return std::string(std::get<0>(i.param).pName) + "_" + std::get<1>(i.param).pName; });

// A link that stays in the folder is followed as before.
TEST(ImportBehaviourList, LinkInsideItsFolderIsRead)
{
    const std::string strDir = TestPath("inner-link");
    CreateDirectoryA(strDir.c_str(), nullptr);
    CreateDirectoryA((strDir + "\\art").c_str(), nullptr);
    std::string strError;
    zskin::WritePng(strDir + "\\art\\stand.png", DiscStrip(24, 16, 1), strError);
    if (!MakeLink(strDir + "\\stand.png", strDir + "\\art\\stand.png", false))
        GTEST_SKIP() << "this system cannot make links";
    WriteWholeFile(strDir + "\\pony.ini", "Behavior,stand,0.5,10,6,0,stand.png,stand.png,None\r\n");
    const TOOLRUN r = RunTool({"import", strDir, "-o", TestPath("inner-link-skin")});
    EXPECT_EQ(0, r.nExit) << r.strErr;
}

// --- Interrupted imports ------------------------------------------------------------

// A Ctrl+C as the console gives it, from the safe point where a test's
// probe decides to: at the first, while the poses are read, or at the first
// with the temporary folder there, while the pictures are written.
bool g_bStopped = false;

void StopWhileReading()
{
    if (!g_bStopped)
        g_bStopped = zskin::CConsoleStop::OnConsoleEvent(CTRL_C_EVENT);
}

void StopWhileWriting()
{
    if (!g_bStopped && TempBesideExists("interrupted-writing-skin"))
        g_bStopped = zskin::CConsoleStop::OnConsoleEvent(CTRL_C_EVENT);
}

struct InterruptCase
{
    const char* pName;
    void (*pfnProbe)();
};

class ImportInterrupted : public testing::TestWithParam<InterruptCase>
{
};

TEST_P(ImportInterrupted, RemovesItsFolderAndSaysSo)
{
    const InterruptCase& c = GetParam();
    const std::string strSet = PoseSet(std::string("interrupted-") + c.pName, {1, 2, 3, 4});
    const std::string strName = std::string("interrupted-") + c.pName + "-skin";
    g_bStopped = false;
    zskin::CConsoleStop::SetProbe(c.pfnProbe);
    const TOOLRUN r = RunTool({"import", strSet, "-o", TestPath(strName)});
    zskin::CConsoleStop::SetProbe(nullptr);
    ASSERT_TRUE(g_bStopped) << "the import never came to the point";
    EXPECT_EQ(130, r.nExit) << r.strErr;
    EXPECT_TRUE(Says(r.strErr, "import interrupted; nothing written")) << r.strErr;
    EXPECT_EQ("", r.strOut);
    ExpectNothingWritten(strName);
}

INSTANTIATE_TEST_SUITE_P(Import, ImportInterrupted,
                         testing::Values(InterruptCase{"reading", StopWhileReading},
                                         InterruptCase{"writing", StopWhileWriting}),
                         [](const testing::TestParamInfo<InterruptCase>& i)
                         { return std::string(i.param.pName); });

TEST(ImportCommand, CommandLine)
{
    EXPECT_EQ(2, RunTool({"import"}).nExit);
    EXPECT_EQ(2, RunTool({"import", "x"}).nExit);
    EXPECT_EQ(2, RunTool({"import", "x", "-o", "y", "--what"}).nExit);
    EXPECT_EQ(0, RunTool({"import", "--help"}).nExit);
    const std::string strSet = PoseSet("twice", {1, 2, 3});
    const std::string strSkin = TestPath("twice-skin");
    ASSERT_EQ(0, RunTool({"import", strSet, "-o", strSkin}).nExit);
    const TOOLRUN again = RunTool({"import", strSet, "-o", strSkin});
    EXPECT_EQ(1, again.nExit);
    EXPECT_TRUE(Says(again.strErr, "exists already")) << again.strErr;
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((strSkin + "\\icon.png").c_str()));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((strSkin + "\\menu.conf").c_str()));
}

} // namespace
