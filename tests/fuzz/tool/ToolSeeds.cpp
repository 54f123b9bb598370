#include "ToolSeeds.h"

#include "FuzzFiles.h"

#include "Image.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <windows.h>

namespace fuzz
{

using skinkit::Bytes;

namespace
{

// --- Pictures --------------------------------------------------------------------

// An ellipse of one colour filling the box (x, y, w, h) of img.
void Ellipse(zskin::RGBAIMAGE& img, int x0, int y0, int w, int h, std::uint32_t rgb)
{
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const double dx = (2.0 * x + 1 - w) / w, dy = (2.0 * y + 1 - h) / h;
            if (dx * dx + dy * dy <= 1.0 && x0 + x < img.nWidth && y0 + y < img.nHeight)
                img.Set(x0 + x, y0 + y, rgb, 255);
        }
}

std::uint32_t Tint(int n)
{
    return (std::uint32_t(40 + n * 37 % 200) << 16) | (std::uint32_t(220 - n * 3 % 180) << 8) |
           std::uint32_t(60 + n * 11 % 150);
}

// nFrames frames of w x h side by side, frame i a body of its own colour
// whose head moves along with i.
zskin::RGBAIMAGE Strip(int w, int h, int nFrames, int nTint)
{
    zskin::RGBAIMAGE img(w * nFrames, h);
    for (int i = 0; i < nFrames; ++i)
    {
        Ellipse(img, i * w + 1, h / 3, w - 2, h - h / 3, Tint(nTint + i));
        Ellipse(img, i * w + w / 4 + i % 3, 1, w / 2, h / 2, Tint(nTint + i + 7));
    }
    return img;
}

Bytes PngBytes(const zskin::RGBAIMAGE& img, const std::string& strScratch)
{
    std::string strError;
    Bytes b;
    if (!zskin::WritePng(strScratch, img, strError) || !ReadFileBytes(strScratch, b))
        return Bytes();
    DeleteFileA(strScratch.c_str());
    return b;
}

} // namespace

std::string Base64Text(const Bytes& data)
{
    static const char* const A = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string s;
    for (std::size_t i = 0; i < data.size(); i += 3)
    {
        const std::uint32_t n = std::min<std::size_t>(3, data.size() - i);
        std::uint32_t v = std::uint32_t(data[i]) << 16;
        if (n > 1)
            v |= std::uint32_t(data[i + 1]) << 8;
        if (n > 2)
            v |= data[i + 2];
        for (std::uint32_t k = 0; k < 4; ++k)
            s += k <= n ? A[(v >> (18 - 6 * k)) & 63] : '=';
        if (i % 57 == 54)
            s += "\n";
    }
    return s;
}

namespace
{

// --- GIF ---------------------------------------------------------------------------

// LZW codes of 9 bits, each a single index: a clear code before the table
// would grow to 10 bits keeps the coder trivial and the file valid.
Bytes LzwLiterals(const std::vector<std::uint8_t>& indices)
{
    const std::uint32_t CLEAR = 256, END = 257;
    Bytes out;
    std::uint32_t acc = 0, nBits = 0;
    auto put = [&](std::uint32_t code)
    {
        acc |= code << nBits;
        nBits += 9;
        while (nBits >= 8)
        {
            out.push_back(std::uint8_t(acc & 0xFF));
            acc >>= 8;
            nBits -= 8;
        }
    };
    put(CLEAR);
    for (std::size_t i = 0; i < indices.size(); ++i)
    {
        if (i && i % 250 == 0)
            put(CLEAR);
        put(indices[i]);
    }
    put(END);
    if (nBits)
        out.push_back(std::uint8_t(acc & 0xFF));
    return out;
}

void PutU16(Bytes& b, std::uint32_t v)
{
    b.push_back(std::uint8_t(v & 0xFF));
    b.push_back(std::uint8_t(v >> 8));
}

} // namespace

Bytes GifBytes(int w, int h, const std::vector<GIFFRAME>& frames)
{
    // Index 0 is transparent; the colours of the frames follow.
    std::map<std::uint32_t, std::uint8_t> index;
    std::vector<std::uint32_t> palette = {0};
    std::vector<std::vector<std::uint8_t>> pixels;
    for (const GIFFRAME& f : frames)
    {
        std::vector<std::uint8_t> px(std::size_t(w) * h);
        for (std::size_t i = 0; i < px.size(); ++i)
        {
            const std::uint8_t* p = &f.rgba[i * 4];
            const std::uint32_t rgb = std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
            if (p[3] < 128)
                continue;
            auto it = index.find(rgb);
            if (it == index.end() && palette.size() < 256)
            {
                it = index.emplace(rgb, std::uint8_t(palette.size())).first;
                palette.push_back(rgb);
            }
            px[i] = it == index.end() ? 1 : it->second;
        }
        pixels.push_back(std::move(px));
    }
    palette.resize(256, 0);
    Bytes b = {'G', 'I', 'F', '8', '9', 'a'};
    PutU16(b, std::uint32_t(w));
    PutU16(b, std::uint32_t(h));
    b.push_back(0xF7); // a global table of 256 colours
    b.push_back(0);
    b.push_back(0);
    for (std::uint32_t c : palette)
    {
        b.push_back(std::uint8_t(c >> 16));
        b.push_back(std::uint8_t(c >> 8));
        b.push_back(std::uint8_t(c));
    }
    // Loops for ever.
    const Bytes loop = {0x21, 0xFF, 0x0B, 'N', 'E',  'T',  'S',  'C',  'A', 'P',
                        'E',  '2',  '.',  '0', 0x03, 0x01, 0x00, 0x00, 0x00};
    b.insert(b.end(), loop.begin(), loop.end());
    for (std::size_t k = 0; k < frames.size(); ++k)
    {
        // Each frame on a cleared canvas, index 0 see-through.
        b.insert(b.end(), {0x21, 0xF9, 0x04, 0x09});
        PutU16(b, std::uint32_t(frames[k].nDelayMs / 10));
        b.insert(b.end(), {0x00, 0x00});
        b.push_back(0x2C);
        PutU16(b, 0);
        PutU16(b, 0);
        PutU16(b, std::uint32_t(w));
        PutU16(b, std::uint32_t(h));
        b.push_back(0);
        b.push_back(8);
        const Bytes codes = LzwLiterals(pixels[k]);
        for (std::size_t at = 0; at < codes.size(); at += 255)
        {
            const std::size_t n = std::min<std::size_t>(255, codes.size() - at);
            b.push_back(std::uint8_t(n));
            b.insert(b.end(), codes.begin() + std::ptrdiff_t(at),
                     codes.begin() + std::ptrdiff_t(at + n));
        }
        b.push_back(0);
    }
    b.push_back(0x3B);
    return b;
}

namespace
{

Bytes GifOf(int w, int h, const std::vector<int>& delays, int nTint)
{
    const zskin::RGBAIMAGE strip = Strip(w, h, int(delays.size()), nTint);
    std::vector<GIFFRAME> frames;
    for (std::size_t i = 0; i < delays.size(); ++i)
    {
        const zskin::RGBAIMAGE f = strip.Crop(int(i) * w, 0, w, h);
        frames.push_back({f.pixels, delays[i]});
    }
    return GifBytes(w, h, frames);
}

// --- Import ------------------------------------------------------------------------

// Pose n: 128 x 128, a body on the bottom edge, its head where the pose
// looks.
Bytes PoseImage(int n, const std::string& strScratch)
{
    zskin::RGBAIMAGE img(128, 128);
    Ellipse(img, 36, 56, 56, 72, Tint(n));
    Ellipse(img, 40 + n % 5 * 4, 24, 40, 40, Tint(n + 13));
    return PngBytes(img, strScratch);
}

TOOLSEED PoseSeed(const std::string& strName, const std::vector<int>& poses, bool bImgFolder,
                  const std::string& strScratch)
{
    TOOLSEED s{strName, {}};
    for (int n : poses)
        s.set.Put(std::string(bImgFolder ? "img/" : "") + "shime" + std::to_string(n) + ".png",
                  PoseImage(n, strScratch));
    return s;
}

const char* const ACTIONS_XML =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!-- poses of a fuzz character -->\n"
    "<Mascot xmlns=\"http://www.group-finity.com/Mascot\">\n"
    "<ActionList>\n"
    " <Action Name=\"Stand\" Type=\"Stay\" Duration=\"${40+Math.random()*80}\">\n"
    "  <Animation><Pose Image=\"/shime1.png\" ImageAnchor=\"64,128\" Velocity=\"0,0\" "
    "Duration=\"200\"/></Animation>\n"
    " </Action>\n"
    " <Action Name=\"Walk\" Type=\"Move\">\n"
    "  <Animation>\n"
    "   <Pose Image=\"/shime2.png\" ImageAnchor=\"64,128\" Velocity=\"-2,0\" Duration=\"4\"/>\n"
    "   <Pose Image=\"/shime3.png\" ImageAnchor=\"62,128\" Velocity=\"-2,0\" Duration=\"6\"/>\n"
    "  </Animation>\n"
    " </Action>\n"
    " <Action Name=\"Sit\" Type=\"Stay\" Duration=\"60\">\n"
    "  <Animation><Pose Image=\"/shime11.png\" ImageAnchor=\"64,128\" Duration=\"20\"/>"
    "</Animation>\n"
    " </Action>\n"
    " <Action Name=\"Falling\" Type=\"Embedded\"><Animation><Pose Image=\"/shime4.png\" "
    "ImageAnchor=\"64,128\" Velocity=\"0,3\" Duration=\"200\"/></Animation></Action>\n"
    " <Action Name=\"Dragged\" Type=\"Embedded\"><Animation>"
    "<Pose Image=\"/shime5.png\" ImageAnchor=\"64,40\" Duration=\"3\"/>"
    "<Pose Image=\"/shime6.png\" ImageAnchor=\"64,40\" Duration=\"2\"/></Animation></Action>\n"
    " <Action Name=\"ClimbWall\" Type=\"Move\" BorderType=\"Wall\"><Animation>"
    "<Pose Image=\"/shime12.png\" ImageAnchor=\"0,64\" Velocity=\"0,-2\" Duration=\"5\"/>"
    "<Pose Image=\"/shime13.png\" ImageAnchor=\"0,64\" Velocity=\"0,-2\" Duration=\"5\"/>"
    "</Animation></Action>\n"
    " <Action Name=\"GrabCeiling\" Type=\"Move\" BorderType=\"Ceiling\"><Animation>"
    "<Pose Image=\"/shime23.png\" ImageAnchor=\"64,0\" Velocity=\"-1,0\" Duration=\"8\"/>"
    "</Animation></Action>\n"
    " <Action Name=\"WalkAndSit\" Type=\"Sequence\" Loop=\"false\">"
    "<ActionReference Name=\"Walk\" Duration=\"40\"/><ActionReference Name=\"Sit\"/></Action>\n"
    " <Action Name=\"Split\" Type=\"Animate\"><Animation><Pose Image=\"/shime38.png\" "
    "Duration=\"6\"/></Animation></Action>\n"
    " <Action Name=\"Toss\" Type=\"Animate\"><Animation><Pose Image=\"/shime37.png\" "
    "Duration=\"4\" Sound=\"/toss.wav\"/></Animation></Action>\n"
    "</ActionList>\n"
    "</Mascot>\n";

const char* const BEHAVIORS_XML =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Mascot><BehaviorList>\n"
    " <Behavior Name=\"Stand\" Frequency=\"250\"/>\n"
    " <Behavior Name=\"Walk\" Frequency=\"120\"/>\n"
    " <Behavior Name=\"Sit\" Frequency=\"40\"><NextBehaviorList Add=\"false\">"
    "<BehaviorReference Name=\"Walk\" Frequency=\"1\"/></NextBehaviorList></Behavior>\n"
    " <Behavior Name=\"WalkAndSit\" Frequency=\"30\"/>\n"
    " <Condition Condition=\"#{mascot.environment.wall.isOn(mascot.anchor)}\">\n"
    "  <Behavior Name=\"ClimbWall\" Frequency=\"70\"/>\n"
    " </Condition>\n"
    " <Condition Condition=\"#{mascot.environment.ceiling.isOn(mascot.anchor)}\">\n"
    "  <Behavior Name=\"GrabCeiling\" Frequency=\"20\"/>\n"
    " </Condition>\n"
    " <Behavior Name=\"Split\" Frequency=\"5\"/>\n"
    " <Behavior Name=\"Toss\" Frequency=\"0\"/>\n"
    "</BehaviorList></Mascot>\n";

std::string PetSheet(const std::string& strScratch)
{
    // 3 x 3 tiles of 32 x 32 on magenta, which the pet calls transparent.
    zskin::RGBAIMAGE sheet(96, 96);
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x)
            sheet.Set(x, y, 0xFF00FF, 255);
    for (int n = 0; n < 9; ++n)
        Ellipse(sheet, n % 3 * 32 + 4, n / 3 * 32 + 6, 24, 26, Tint(n + 20));
    return Base64Text(PngBytes(sheet, strScratch));
}

std::string PetXml(const std::string& strSheet)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<animations xmlns=\"https://example.org/pet\">\n"
           " <header><author>fuzz</author><petname>Fuzzpet</petname><version>1</version>"
           "</header>\n"
           " <image><tilesx>3</tilesx><tilesy>3</tilesy><png><![CDATA[" +
           strSheet +
           "]]></png><transparency>Magenta</transparency></image>\n"
           " <spawns><spawn id=\"1\" probability=\"60\"><x>screenW/3</x><y>-imageH</y>"
           "<next probability=\"100\">1</next></spawn>\n"
           "  <spawn id=\"2\" probability=\"40\"><x>random*(screenW-imageW)/100</x>"
           "<y>areaH-imageH</y><next probability=\"100\">2</next></spawn></spawns>\n"
           " <animations>\n"
           "  <animation id=\"1\"><name>walk</name>\n"
           "   <start><x>-3</x><y>0</y><interval>90</interval></start>\n"
           "   <end><x>-1</x><y>0</y><interval>110</interval></end>\n"
           "   <sequence repeat=\"random/20+3\" repeatfrom=\"1\"><frame>0</frame><frame>1</frame>"
           "<frame>2</frame>\n"
           "    <next probability=\"60\">1</next><next probability=\"25\" only=\"none\">2</next>"
           "<next probability=\"15\" only=\"window\">6</next>\n"
           "   </sequence>\n"
           "   <border><next probability=\"70\" only=\"vertical\">4</next>"
           "<next probability=\"30\">2</next></border>\n"
           "   <gravity><next probability=\"100\">3</next></gravity>\n"
           "  </animation>\n"
           "  <animation id=\"2\"><name>rest</name>\n"
           "   <start><x>0</x><y>0</y><interval>300</interval></start>\n"
           "   <end><x>0</x><y>0</y><interval>300</interval></end>\n"
           "   <sequence repeat=\"4\" repeatfrom=\"0\"><frame>3</frame><frame>4</frame>\n"
           "    <action>flip</action><next probability=\"100\">1</next></sequence>\n"
           "  </animation>\n"
           "  <animation id=\"3\"><name>drop</name>\n"
           "   <start><x>0</x><y>4</y><interval>40</interval></start>\n"
           "   <end><x>0</x><y>10</y><interval>40</interval></end>\n"
           "   <sequence repeat=\"12\"><frame>5</frame><next probability=\"100\" "
           "only=\"taskbar\">2</next></sequence>\n"
           "  </animation>\n"
           "  <animation id=\"4\"><name>climb</name>\n"
           "   <start><x>0</x><y>-2</y><interval>100</interval></start>\n"
           "   <sequence repeat=\"30\"><frame>6</frame><frame>7</frame>"
           "<next probability=\"100\">1</next></sequence>\n"
           "  </animation>\n"
           "  <animation id=\"5\"><name>carry</name>\n"
           "   <start><x>0</x><y>0</y><interval>120</interval></start>\n"
           "   <sequence repeat=\"0\"><frame>8</frame></sequence>\n"
           "  </animation>\n"
           "  <animation id=\"6\"><name>peek</name>\n"
           "   <start><x>0</x><y>0</y><interval>200</interval></start>\n"
           "   <sequence repeat=\"2\"><frame>4</frame><frame>3</frame>"
           "<next probability=\"100\">1</next></sequence>\n"
           "  </animation>\n"
           " </animations>\n"
           " <childs><child animationid=\"2\"><x>0</x><y>0</y><next>1</next></child></childs>\n"
           " <sounds><sound animationid=\"2\"><probability>5</probability></sound></sounds>\n"
           "</animations>\n";
}

TOOLSEED BehaviourListSeed(const std::string& strScratch)
{
    TOOLSEED s{"behaviour-list", {}};
    s.set.Put("trot_left.gif", GifOf(20, 18, {150, 150, 300}, 30));
    s.set.Put("trot_right.gif", GifOf(20, 18, {150, 150, 300}, 33));
    s.set.Put("nap.gif", GifOf(20, 18, {400, 600}, 40));
    s.set.Put("stand_left.png", PngBytes(Strip(20, 18, 1, 50), strScratch));
    s.set.Put("carried.png", PngBytes(Strip(20, 18, 1, 55), strScratch));
    s.set.Put("pony.ini",
              "Name,Fuzzpony\r\n"
              "Categories,\"fuzz\",\"made in code\"\r\n"
              "Behavior,stand,0.4,12,5,0,stand_right.png,stand_left.png,None,,,,False,0,0\r\n"
              "Behavior,\"trot along\",0.35,8,3,4,trot_right.gif,trot_left.gif,"
              "Horizontal_Only,,\"greet\",,False,0,0\r\n"
              "Behavior,nap,0.15,20,10,0,nap.gif,nap.gif,Sleep,,,,False,0,0\r\n"
              "Behavior,zigzag,0.1,5,2,3,trot_right.gif,trot_left.gif,Diagonal_horizontal,"
              "stand,,,False,0,0\r\n"
              "Behavior,carried,0,1,1,0,carried.png,carried.png,Dragged,,,,True\r\n"
              "Effect,\"dust\",\"trot along\",dust.gif,dust.gif,0.3,0,Bottom,Center,Bottom,"
              "Center,False\r\n"
              "Speak,\"greet\",\"Hello there!\",{\"greet.mp3\",\"greet.ogg\"},False,0\r\n"
              "Speak,\"Off I go\"\r\n"
              "Interaction,chase,1,0.5,100,{\"other\"},{\"trot along\"},One,0\r\n");
    return s;
}

// --- character.ini and skin folders ---------------------------------------------------

struct PICTURE
{
    const char* pName;
    int nFrames;
};

const PICTURE ALL_KEYS_PICTURES[] = {{"stand", 2}, {"held", 1},  {"walk", 4}, {"sit", 2},
                                     {"fall", 1},  {"climb", 2}, {"hang", 2}};

void PutStrips(FILESET& set, const PICTURE* pBegin, const PICTURE* pEnd,
               const std::string& strScratch)
{
    int nTint = 60;
    for (const PICTURE* p = pBegin; p != pEnd; ++p, nTint += 5)
        set.Put(std::string(p->pName) + ".png",
                PngBytes(Strip(32, 32, p->nFrames, nTint), strScratch));
}

const char* const ALL_KEYS_INI =
    "; every key of the player, by name\n"
    "[character]\n"
    "Floor = yes\n"
    "Gravity = 1800, 1400\n"
    "Chase = walk, 140\n"
    "PicFall = fall\n"
    "Mirror = left\n"
    "Start = walk\n"
    "Next = walk: walk 3, ~walk 2, sit 1, climb 2\n"
    "Next = sit: walk 1, ~walk 1\n"
    "Next = climb: climb 4, fall 1\n"
    "Next = hang: hang 3, fall 1\n"
    "PicClimb = climb\n"
    "PicHang = hang\n"
    "Fullscreen = stay\n"
    "\n"
    "[picture stand]\nrole = main\nframes = 2\nx = 300\ny = 200\ndelay = 150\n"
    "[picture held]\nrole = drag\nframes = 1\n"
    "[picture walk]\nframes = 4\nspeed = 2 px every 30 ms\ndirection = left\nrepeat = 24\n"
    "[picture sit]\nframes = 2\ndelay = 300\nrepeat = 8\nnext = walk\n"
    "[picture fall]\nframes = 1\ndelay = 80\n"
    "[picture climb]\nframes = 2\nspeed = 1 px every 40 ms\ndirection = up\nrepeat = 10\n"
    "[picture hang]\nframes = 2\nspeed = 1 px every 40 ms\ndirection = 0 degrees\n"
    "mode = pixel\nrepeat = 10\n"
    "\n"
    "[menu]\n"
    "background = #F0F0E8\ntext = #202020\nchosen background = #C8DCF0\n"
    "chosen frame = #305070\n"
    "freeze = Stand still\nwalk = Walk on\nhide = Hide\nquit = Quit\npictures = Show\n"
    "picture walk = Walking\npicture sit = Sitting\npicture climb = Climbing\n";

const char* const SMALL_INI = "[picture bob]\nframes = 3\ndelay = 120\nspeed = 3px/50ms\n"
                              "direction = up-right\nstart = yes\n"
                              "[menu]\nquit = Schlie\u00DFen\npictures = \xE7\x94\xBB\n"
                              "picture bob = H\xC3\xBCpfen\n";

const char* const ALL_KEYS_MAIN =
    "VerMajor=\"1\"\nVerMinor=\"0\"\nMenu=\"Menu.conf\"\nTop=\"1\"\n"
    "PicMain=\"stand,,,300,200,32,32,150,0,,0,0,0,0\"\n"
    "PicCap=\"held,,,,,32,32,100,0,,0,0,0,0\"\n"
    "PicNum=\"5\"\n"
    "Pic=\"walk,,,,,32,32,100,24,,30,2,0,180\"\n"
    "Pic=\"sit,,,,,32,32,300,8,0,0,0,0,0\"\n"
    "Pic=\"fall,,,,,32,32,80,0,,0,0,0,0\"\n"
    "Pic=\"climb,,,,,32,32,100,10,,40,1,0,90\"\n"
    "Pic=\"hang,,,,,32,32,100,10,,40,1,0,0\"\n"
    "Floor=\"1\"\nPicFall=\"fall\"\nGravity=\"1800,1400\"\nChase=\"walk,140\"\n"
    "Mirror=\"left\"\nStart=\"walk\"\nPicClimb=\"climb\"\nPicHang=\"hang\"\n"
    "Next=\"walk: walk 3, ~walk 2, sit 1, climb 2\"\nNext=\"climb: climb 4, fall 1\"\n"
    "Scale=\"2\"\nFullscreen=\"stay\"\n";

const char* const ALL_KEYS_MENU =
    "\xEF\xBB\xBFVer=\"1\"\nMenuUI=\"15264992,2105376,15785160,7360560\"\n"
    "1=\"Stand still\"\n2=\"Walk on\"\n3=\"Hide\"\n4=\"Quit\"\n32=\"Show \xE2\x86\x92\"\n"
    "PicNum=\"3\"\nWalking=\"walk\"\nSitting=\"sit\"\nClimbing=\"climb\"\n";

} // namespace

std::vector<TOOLSEED> ImportSeeds(const std::string& strScratch)
{
    std::vector<int> all(46);
    for (int n = 1; n <= 46; ++n)
        all[std::size_t(n - 1)] = n;
    std::vector<TOOLSEED> seeds;
    seeds.push_back(PoseSeed("poses", all, true, strScratch));
    TOOLSEED conf =
        PoseSeed("poses-with-lists", {1, 2, 3, 4, 5, 6, 11, 12, 13, 23, 37, 38}, false, strScratch);
    conf.set.Put("conf/actions.xml", ACTIONS_XML);
    conf.set.Put("conf/behaviors.xml", BEHAVIORS_XML);
    seeds.push_back(std::move(conf));
    TOOLSEED pet{"pet", {}};
    pet.set.strSource = "pet.xml";
    pet.set.Put("pet.xml", PetXml(PetSheet(strScratch)));
    seeds.push_back(std::move(pet));
    seeds.push_back(BehaviourListSeed(strScratch));
    return seeds;
}

std::vector<TOOLSEED> XmlSeeds(const std::string& strScratch)
{
    std::string strNested;
    for (int i = 0; i < 40; ++i)
        strNested += "<n" + std::to_string(i) + " d=\"" + std::to_string(i) + "\">";
    for (int i = 39; i >= 0; --i)
        strNested += "</n" + std::to_string(i) + ">";
    const std::string strConstructs =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<!DOCTYPE fuzz SYSTEM \"fuzz.dtd\">\n"
        "<!-- every construct the reader knows - once -->\n"
        "<?fuzz-instruction kind=\"none\"?>\n"
        "<f:root xmlns:f=\"urn:fuzz\" one='single' two=\"double &amp; &lt;&gt;&quot;&apos;\">\n"
        " text &#65;&#x42;&#x1F600;&#10; <![CDATA[ <raw> & ]]> more\n"
        " <empty/><f:child k=\"v\" Case=\"C\">after</f:child>\r\n"
        " " +
        strNested +
        "\n"
        " <last a=\"\t\n\"></last>\n"
        "</f:root>\n"
        "<!-- after the root -->\n";
    std::vector<TOOLSEED> seeds;
    for (const auto& doc :
         std::vector<std::pair<const char*, std::string>>{{"constructs", strConstructs},
                                                          {"actions", ACTIONS_XML},
                                                          {"behaviors", BEHAVIORS_XML},
                                                          {"pet", PetXml(PetSheet(strScratch))}})
    {
        TOOLSEED s{doc.first, {}};
        s.set.strSource = "doc.xml";
        s.set.Put("doc.xml", doc.second);
        seeds.push_back(std::move(s));
    }
    return seeds;
}

std::vector<TOOLSEED> IniSeeds(const std::string& strScratch)
{
    TOOLSEED all{"ini-every-key", {}};
    all.set.Put("character.ini", ALL_KEYS_INI);
    PutStrips(all.set, std::begin(ALL_KEYS_PICTURES), std::end(ALL_KEYS_PICTURES), strScratch);
    // The same at twice its size, as unpack --ini writes a character with Scale.
    TOOLSEED scaled{"ini-every-key-scaled", all.set};
    std::string strIni = ALL_KEYS_INI;
    strIni.insert(strIni.find("Fullscreen"), "Scale = 2\n");
    scaled.set.Put("character.ini", strIni);
    TOOLSEED small{"ini-small-utf8", {}};
    small.set.Put("character.ini", SMALL_INI);
    const PICTURE bob[] = {{"bob", 3}};
    PutStrips(small.set, std::begin(bob), std::end(bob), strScratch);
    return {all, scaled, small};
}

std::vector<TOOLSEED> SkinFolderSeeds(const std::string& strScratch)
{
    TOOLSEED all{"skin-every-key", {}};
    all.set.Put("main.conf", ALL_KEYS_MAIN);
    all.set.Put("menu.conf", ALL_KEYS_MENU);
    PutStrips(all.set, std::begin(ALL_KEYS_PICTURES), std::end(ALL_KEYS_PICTURES), strScratch);
    TOOLSEED gif{"skin-gif", {}};
    gif.set.Put("main.conf", "VerMajor=\"1\"\nVerMinor=\"0\"\nTop=\"0\"\nPicNum=\"1\"\n"
                             "Pic=\"trot,,,,,20,18,150,0,,30,2,0,0\"\n");
    gif.set.Put("trot.gif", GifOf(20, 18, {150, 150, 300}, 70));
    return {all, gif};
}

} // namespace fuzz
