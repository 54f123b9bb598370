// Package mutations: the part steps edit a parsed package and lay it out
// again; the byte steps bend the laid-out bytes. Values are chosen where
// readers tend to go wrong: at zero, at one past what is there, at the ends
// of 8, 16 and 32 bits and where a size multiplied by 4 or 16 wraps.
#include "Mutator.h"

#include "TextSpans.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace skinkit
{

// Makes test packages from seed packages, repeatably: for given seeds, the run seed and an index
// decide the result. The constructor parses each seed and lays it out again; Make picks a seed and
// a list of steps, and MakeWith sorts and applies them. Part steps change a parsed SKINPACKAGE,
// which is then laid out; byte steps change the finished bytes, partly at positions taken from
// that layout. All choices come from one CRandom, so adding, dropping or reordering a draw changes
// what follows it. Each step returns a text for strSteps saying what it did.
std::uint64_t CRandom::Next()
{
    // This is the SplitMix64 step: the state advances by a fixed odd constant, and the shifts and
    // multiplications mix the copy z. The arithmetic is meant to wrap at 64 bits, which unsigned
    // types define.
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

std::uint32_t CRandom::Below(std::uint32_t n)
{
    // Scales the upper 32 bits of a draw to 0..n-1 without a division: an upper half of 0x80000000
    // with n = 10 gives 5. n = 0 gives 0 and still uses up one draw, which PartStep and
    // MutateEntries rely on when a package has no entries.
    return static_cast<std::uint32_t>(((Next() >> 32) * n) >> 32);
}

namespace
{

// Offsets inside a bitmap file image.
// The most one block of a package may hold, as the player reads it.
const std::uint32_t MAX_BLOCK_BYTES = 64u * 1024 * 1024;

// The file header takes 14 bytes, so a field of the info header sits at 14 plus its own offset:
// biWidth at 14 + 4 = 18, biBitCount at 14 + 14 = 28.
const std::size_t AT_FILE_SIZE = 2;
const std::size_t AT_OFF_BITS = 10;
const std::size_t AT_HEADER_SIZE = 14;
const std::size_t AT_WIDTH = 18;
const std::size_t AT_HEIGHT = 22;
const std::size_t AT_PLANES = 26;
const std::size_t AT_BIT_COUNT = 28;
const std::size_t AT_COMPRESSION = 30;
const std::size_t AT_SIZE_IMAGE = 34;
const std::size_t AT_CLR_USED = 46;
const std::size_t AT_CLR_IMPORTANT = 50;
const std::size_t INFO_END = 54;

// The pairs around a power of two test both sides of a wrap: 0x3FFFFFFF * 4 still fits 32 bits,
// while 0x40000000 * 4 is 2^32 and becomes 0. 0x0FFFFFFF and 0x10000000 do the same for 16.
const std::uint32_t TELLING_U32[] = {
    0,          1,          2,          3,          4,          7,          8,          12,
    14,         16,         31,         32,         40,         54,         64,         127,
    128,        255,        256,        1023,       1024,       4095,       0x7FFF,     0x8000,
    0xFFFF,     0x10000,    0x10001,    0xFFFFFF,   0x1000000,  0x3FFFFFFF, 0x40000000, 0x0FFFFFFF,
    0x10000000, 0x1FFFFFFF, 0x20000000, 0x7FFFFFFE, 0x7FFFFFFF, 0x80000000, 0x80000001, 0xFFFFFFF0,
    0xFFFFFFFC, 0xFFFFFFFE, 0xFFFFFFFF};

// RunUnit knows 16, 24 and 32; the values beside them, such as 15, 17 and 33, fall to its default
// of one byte.
const std::uint16_t TELLING_BITS[] = {0, 1, 2, 3, 4, 5, 8, 15, 16, 17, 24, 32, 33, 48, 64, 0xFFFF};

// Kept as texts rather than integers, so that signs, blanks, a leading zero, a trailing letter and
// an empty field can be tried too. 4294967296 is 2^32, and the long run of nines does not fit 64
// bits.
const char* const TELLING_NUMBERS[] = {
    "0",          "1",          "2",          "7",          "8",        "9",
    "10",         "15",         "16",         "31",         "32",       "33",
    "34",         "35",         "36",         "63",         "64",       "127",
    "128",        "255",        "256",        "359",        "360",      "1000",
    "32767",      "32768",      "65535",      "65536",      "16777215", "16777216",
    "2147483647", "2147483648", "4294967295", "4294967296", "-1",       "-32768",
    "",           " 1",         "1 ",         "01",         "1x",       "99999999999999999999"};

// Every key the player reads from the main text, each with values it takes
// and values it must refuse. Keys ending in "=" take a value made from the
// package itself (KeyLine). fuzz_keys holds this list to the player's
// parsers, so a new key cannot be left out.
const char* const MAIN_KEYS[] = {"VerMajor=\"1\"",
                                 "VerMinor=\"0\"",
                                 "Menu=\"Menu.conf\"",
                                 "Menu=\"MENU.CONF\"",
                                 "Menu=\"\"",
                                 "Menu=\"nomenu.txt\"",
                                 "Top=\"1\"",
                                 "Top=\"65536\"",
                                 "PicNum=\"0\"",
                                 "PicNum=\"1\"",
                                 "PicNum=\"40\"",
                                 "PicNum=\"4294967295\"",
                                 "PicMain=",
                                 "PicCap=",
                                 "Pic=",
                                 "Pic=\"\"",
                                 "Pic=\"x\"",
                                 "vermajor=\"1\"",
                                 "Floor=\"1\"",
                                 "Floor=\"0\"",
                                 "Floor=\"2\"",
                                 "Floor=1",
                                 "PicFall=",
                                 "PicFall=\"\"",
                                 "Gravity=\"2000,1500\"",
                                 "Gravity=\"0,0\"",
                                 "Gravity=\"1e308,1e308\"",
                                 "Gravity=\"4294967295,-1\"",
                                 "Gravity=\"2000\"",
                                 "Chase=",
                                 "Chase=\"x,150\"",
                                 "Chase=\"x,-1\"",
                                 "Mirror=\"right\"",
                                 "Mirror=\"LEFT\"",
                                 "Mirror=\"up\"",
                                 "Mirror=\"\"",
                                 "Start=",
                                 "Start=\"nosuchpicture\"",
                                 "PicClimb=",
                                 "PicHang=",
                                 "Next=",
                                 "Next=\"x\"",
                                 "Next=\":\"",
                                 "Next=\"x: y 0, z 99999\"",
                                 "Scale=\"1\"",
                                 "Scale=\"2\"",
                                 "Scale=\"4\"",
                                 "Scale=\"5\"",
                                 "Scale=\"0\"",
                                 "Scale=\"-2\"",
                                 "Fullscreen=\"stay\"",
                                 "Fullscreen=\"aside\"",
                                 "Fullscreen=\"STAY\"",
                                 "Fullscreen=\"maybe\"",
                                 "fullscreen=\"stay\""};

// The menu's keys, and captions in UTF-8, sound and cut short, for a text
// that carries the UTF-8 mark (InsertKeyLine puts it in or takes it out).
const char* const MENU_KEYS[] = {"Ver=\"1\"",
                                 "MenuUI=\"1,2,3,4\"",
                                 "MenuUI=\"1,2,3\"",
                                 "MenuUI=\"4294967295,0,0,99999999999\"",
                                 "1=\"a\"",
                                 "2=\"b\"",
                                 "3=\"c\"",
                                 "4=\"end\"",
                                 "32=\"pics\"",
                                 "32=\"\"",
                                 "32=x",
                                 "33=\"x\"",
                                 "0=\"zero\"",
                                 "PicNum=\"0\"",
                                 "PicNum=\"2\"",
                                 "PicNum=\"40\"",
                                 "PicNum=\"4294967295\"",
                                 "=\"x\"",
                                 "x=",
                                 "x=\"\"",
                                 "1=\"Fr\u00FChst\u00FCck\"",
                                 "2=\"\xE2\x82\xAC \xF0\x9F\x98\x80\"",
                                 "3=\"\xC3\"",
                                 "4=\"\xED\xA0\x80\""};

const char UTF8_MARK[] = "\xEF\xBB\xBF";

// An array of characters rather than a string literal, which would add a closing zero byte and
// make zero twice as likely.
const char TELLING_CHARS[] = {'\0', '\x1A', '\x1B', '=', ',', '"',    ' ',   '\t',
                              '\r', '\n',   '-',    '0', '9', '\xFF', '\x80'};

// The array length is deduced, so a value added to a table is picked up without further changes,
// though it also shifts the picks of existing run seeds.
template <class T, std::size_t N> const T& Pick(CRandom& rng, const T (&a)[N])
{
    return a[rng.Below(N)];
}

// No range check: the caller has to make sure that at + 4 lies inside the bytes. memcpy is used
// because the offsets need not be aligned, bfSize at 2 for one. The word is taken in the host's
// byte order, which matches the format on a little-endian machine.
std::uint32_t ReadU32(const Bytes& b, std::size_t at)
{
    std::uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

void WriteU32(Bytes& b, std::size_t at, std::uint32_t v)
{
    std::memcpy(b.data() + at, &v, 4);
}

std::uint16_t ReadU16(const Bytes& b, std::size_t at)
{
    std::uint16_t v;
    std::memcpy(&v, b.data() + at, 2);
    return v;
}

void WriteU16(Bytes& b, std::size_t at, std::uint16_t v)
{
    std::memcpy(b.data() + at, &v, 2);
}

std::string Hex(std::uint64_t v)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    // Tests after the first digit, so that 0 comes out as "0x0" rather than a bare prefix.
    do
    {
        s.insert(s.begin(), digits[v & 15]);
        v >>= 4;
    } while (v);
    return "0x" + s;
}

// A telling value near cur, or one of the fixed ones.
std::uint32_t TellingNear(CRandom& rng, std::uint32_t cur, std::uint32_t room)
{
    // Eight of the ten outcomes depend on the current value or on room; the other two take a fixed
    // value. Unsigned wrap is intended: a cur of 0 turns into 0xFFFFFFFF in case 1. room is what
    // the caller considers the natural limit, so cases 6 and 7 give the limit and one past it.
    switch (rng.Below(10))
    {
    case 0:
        return cur + 1;
    case 1:
        return cur - 1;
    case 2:
        return cur + 4;
    case 3:
        return cur * 2;
    case 4:
        return cur / 2;
    case 5:
        // Two's complement negation: a height of 48 becomes 0xFFFFFFD0, which reads as -48 in a
        // signed field.
        return 0u - cur;
    case 6:
        return room;
    case 7:
        return room + 1;
    default:
        return Pick(rng, TELLING_U32);
    }
}

// --- Texts ---------------------------------------------------------------------

std::vector<std::size_t> Positions(const std::string& s, char c)
{
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i] == c)
            at.push_back(i);
    return at;
}

// Quoted values holding commas: picture entries and the menu colours.
std::vector<SPAN> FieldValues(const std::string& s)
{
    std::vector<SPAN> values;
    const std::vector<std::size_t> quotes = Positions(s, '"');
    // Quotes pair up in order, first with second, third with fourth. A stray quote therefore
    // shifts the pairs after it, and an odd last one is left out.
    for (std::size_t i = 0; i + 1 < quotes.size(); i += 2)
    {
        const SPAN v = {quotes[i] + 1, quotes[i + 1] - quotes[i] - 1};
        // The search for a comma may run past the value into a later one, hence the comparison
        // with the value's end; npos fails that comparison as well.
        if (s.compare(v.at, v.len, std::string(v.len, ' ')) != 0 &&
            s.find(',', v.at) < v.at + v.len)
            values.push_back(v);
    }
    return values;
}

// The first field of every picture entry of a main text.
std::vector<std::string> PictureNames(const std::string& main)
{
    std::vector<std::string> names;
    for (const SPAN& v : FieldValues(main))
    {
        const std::size_t comma = main.find(',', v.at);
        // A value that starts with a comma has no name to offer and is passed over.
        if (comma > v.at && comma < v.at + v.len)
            names.push_back(main.substr(v.at, comma - v.at));
    }
    return names;
}

// A picture entry of the main text, for keys that need one.
std::string SomeEntry(CRandom& rng, const std::string& main)
{
    const std::vector<SPAN> values = FieldValues(main);
    // The fixed text has fourteen comma-separated fields, as many as Entry in DemoSkin.cpp writes,
    // so a text without entries still gets a line of the usual form.
    if (values.empty())
        return "x,,,,,8,6,100,0,,0,0,0,0";
    const SPAN& v = values[rng.Below(static_cast<std::uint32_t>(values.size()))];
    return main.substr(v.at, v.len);
}

std::string SomeName(CRandom& rng, const std::vector<std::string>& names)
{
    // The test for an empty list has to come first: Below(0) returns 0, and there would be no
    // names[0] to read.
    if (names.empty() || rng.OneIn(6))
        return rng.OneIn(2) ? "" : "nosuchpicture";
    std::string name = names[rng.Below(static_cast<std::uint32_t>(names.size()))];
    // Upper case tries how names are compared; bytes outside a to z stay as they are.
    if (rng.OneIn(3))
        for (char& c : name)
            c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    return name;
}

std::size_t SomePos(CRandom& rng, const std::string& s)
{
    // One more than the size, so that the end of the text can be chosen too.
    return rng.Below(static_cast<std::uint32_t>(s.size() + 1));
}

std::size_t SomeLineStart(CRandom& rng, const std::string& s)
{
    const std::vector<SPAN> lines = Lines(s);
    if (lines.empty())
        return 0;
    // The extra value stands for the end of the text. If the last line has no newline, a line
    // inserted there joins onto it.
    const std::uint32_t n = rng.Below(static_cast<std::uint32_t>(lines.size() + 1));
    return n == lines.size() ? s.size() : lines[n].at;
}

// The line a key dictionary offers, filled in from the package itself.
std::string KeyLine(CRandom& rng, bool bMenu, const std::string& main)
{
    if (!bMenu)
    {
        std::string key = Pick(rng, MAIN_KEYS);
        const std::vector<std::string> names = PictureNames(main);
        if (key == "PicMain=" || key == "PicCap=" || key == "Pic=")
            key += "\"" + SomeEntry(rng, main) + "\"";
        else if (key == "PicFall=" || key == "Start=" || key == "PicClimb=" || key == "PicHang=")
            key += "\"" + SomeName(rng, names) + "\"";
        else if (key == "Chase=")
            key += "\"" + SomeName(rng, names) + "," + Pick(rng, TELLING_NUMBERS) + "\"";
        else if (key == "Next=")
            key += "\"" + SomeName(rng, names) + ": " + SomeName(rng, names) + " " +
                   Pick(rng, TELLING_NUMBERS) + ", ~" + SomeName(rng, names) + " " +
                   Pick(rng, TELLING_NUMBERS) + "\"";
        return key + "\n";
    }
    if (rng.OneIn(3))
    {
        // A picture line of the item 32 submenu.
        return "caption=\"" + SomeName(rng, PictureNames(main)) + "\"\n";
    }
    return std::string(Pick(rng, MENU_KEYS)) + "\n";
}

// Each text step below says what it did, or returns nothing when the text
// holds nothing of its kind; MutateText then flips a bit instead.

std::string ReplaceNumber(CRandom& rng, std::string& s)
{
    const std::vector<SPAN> runs = DigitRuns(s);
    if (runs.empty())
        return std::string();
    // The run is replaced wherever it stands, so it may be a value, as in VerMajor="1", or a key,
    // as in 32="pics".
    const SPAN& r = runs[rng.Below(static_cast<std::uint32_t>(runs.size()))];
    const std::string value = Pick(rng, TELLING_NUMBERS);
    s.replace(r.at, r.len, value);
    return "number at " + std::to_string(r.at) + " -> \"" + value + "\"";
}

// The comma-separated fields of the value v.
std::vector<SPAN> FieldsOf(const std::string& s, const SPAN& v)
{
    std::vector<SPAN> fields;
    std::size_t start = v.at;
    // Runs one step past the last character, so that the end of the value closes the last field as
    // a comma would. "a,,b" gives three fields, the middle one of length 0. The end is tested
    // before s[i] is read.
    for (std::size_t i = v.at; i <= v.at + v.len; ++i)
    {
        if (i == v.at + v.len || s[i] == ',')
        {
            fields.push_back({start, i - start});
            start = i + 1;
        }
    }
    return fields;
}

std::string FieldValue(CRandom& rng, const std::string& main)
{
    // Half the draws give a number text, a quarter a picture name. A "," splits the field in two
    // and so moves each field behind it one place along.
    switch (rng.Below(4))
    {
    case 0:
        return SomeName(rng, PictureNames(main));
    case 1:
        return rng.OneIn(2) ? "" : ",";
    default:
        return Pick(rng, TELLING_NUMBERS);
    }
}

// One field of a picture entry or of the colours.
std::string ReplaceField(CRandom& rng, std::string& s, const std::string& main)
{
    const std::vector<SPAN> values = FieldValues(s);
    if (values.empty())
        return std::string();
    const SPAN& v = values[rng.Below(static_cast<std::uint32_t>(values.size()))];
    const std::vector<SPAN> fields = FieldsOf(s, v);
    const std::uint32_t k = rng.Below(static_cast<std::uint32_t>(fields.size()));
    // Has to be drawn before the replace: main can be the same string as s, and its names should
    // come from the text as it was.
    const std::string value = FieldValue(rng, main);
    s.replace(fields[k].at, fields[k].len, value);
    return "field " + std::to_string(k + 1) + " of the value at " + std::to_string(v.at) +
           " -> \"" + value + "\"";
}

std::string BendQuote(CRandom& rng, std::string& s)
{
    const std::vector<std::size_t> quotes = Positions(s, '"');
    // Removing needs an existing quote; in other cases one is inserted. Both change how
    // FieldValues pairs the quotes that follow.
    if (!quotes.empty() && rng.OneIn(2))
    {
        const std::size_t at = quotes[rng.Below(static_cast<std::uint32_t>(quotes.size()))];
        s.erase(at, 1);
        return "quote at " + std::to_string(at) + " removed";
    }
    const std::size_t at = SomePos(rng, s);
    s.insert(at, 1, '"');
    return "quote inserted at " + std::to_string(at);
}

std::string BendLineEnd(CRandom& rng, std::string& s)
{
    const std::vector<std::size_t> ends = Positions(s, '\n');
    const std::uint32_t how = rng.Below(4);
    // With 0 or 1 an existing line end is removed or given a carriage return, 2 drops the final
    // newline, and 3 inserts one. A choice the text cannot serve falls through to the insertion,
    // so this step does not return empty-handed.
    if (!ends.empty() && how < 2)
    {
        const std::size_t at = ends[rng.Below(static_cast<std::uint32_t>(ends.size()))];
        if (how == 0)
            s.erase(at, 1);
        else
            s.insert(at, 1, '\r');
        return std::string(how == 0 ? "line end at " : "carriage return before line end at ") +
               std::to_string(at) + (how == 0 ? " removed" : "");
    }
    if (how == 2 && !s.empty() && s.back() == '\n')
    {
        s.pop_back();
        return "last line end removed";
    }
    const std::size_t at = SomePos(rng, s);
    s.insert(at, 1, '\n');
    return "line end inserted at " + std::to_string(at);
}

std::string RepeatLine(CRandom& rng, std::string& s, const SPAN& l, const std::string& line)
{
    // Enough copies to pass the menu's 32 items or popups now and then,
    // and now and then its picture items and the patience of a user.
    const std::uint32_t n = rng.OneIn(8)   ? 2000 + rng.Below(20000)
                            : rng.OneIn(3) ? 30 + rng.Below(40)
                                           : 1 + rng.Below(3);
    // n is 1 to 3, 30 to 69 or 2000 to 21999 extra copies, on top of the line that is there. They
    // are joined first and inserted once, so the text behind them moves once and not n times.
    std::string copies;
    for (std::uint32_t i = 0; i < n; ++i)
        copies += line;
    s.insert(l.at, copies);
    return "line at " + std::to_string(l.at) + " doubled " + std::to_string(n) + " times";
}

// A whole line repeated, removed or moved.
std::string BendLine(CRandom& rng, std::string& s)
{
    const std::vector<SPAN> lines = Lines(s);
    if (lines.empty())
        return std::string();
    const SPAN& l = lines[rng.Below(static_cast<std::uint32_t>(lines.size()))];
    // Copied before the text changes, because l is a position and not the characters. A missing
    // newline is added so that a repeated or moved line does not run into the next one.
    std::string line = s.substr(l.at, l.len);
    if (line.back() != '\n')
        line += '\n';
    switch (rng.Below(3))
    {
    case 0:
        return RepeatLine(rng, s, l, line);
    case 1:
        s.erase(l.at, l.len);
        return "line at " + std::to_string(l.at) + " removed";
    default:
    {
        // The line goes out first, so SomeLineStart picks a place in the shortened text and the
        // insertion cannot be out of range. In the report, to counts in that shortened text and
        // l.at in the text before it.
        s.erase(l.at, l.len);
        const std::size_t to = SomeLineStart(rng, s);
        s.insert(to, line);
        return "line at " + std::to_string(l.at) + " moved to " + std::to_string(to);
    }
    }
}

std::string InsertKeyLine(CRandom& rng, std::string& s, bool bMenu, const std::string& main)
{
    if (bMenu && rng.OneIn(5))
    {
        // The mark decides how every caption is read: as UTF-8 or byte by byte.
        if (s.compare(0, sizeof UTF8_MARK - 1, UTF8_MARK) == 0)
        {
            s.erase(0, sizeof UTF8_MARK - 1);
            return "UTF-8 mark taken out";
        }
        s.insert(0, UTF8_MARK);
        return "UTF-8 mark put in";
    }
    const std::size_t at = SomeLineStart(rng, s);
    const std::string line = KeyLine(rng, bMenu, main);
    s.insert(at, line);
    return "line inserted at " + std::to_string(at) + ": " +
           line.substr(0, std::min<std::size_t>(line.size() - 1, 60));
}

std::string InsertTellingChar(CRandom& rng, std::string& s)
{
    const std::size_t at = SomePos(rng, s);
    const char c = Pick(rng, TELLING_CHARS);
    s.insert(at, 1, c);
    return "byte " + Hex(static_cast<unsigned char>(c)) + " inserted at " + std::to_string(at);
}

std::string CutText(CRandom& rng, std::string& s)
{
    if (s.empty())
        return std::string();
    // at is below the size, so at least one byte goes in either branch: all from at onwards, or 1
    // to 16 bytes that end no later than the text does.
    const std::size_t at = rng.Below(static_cast<std::uint32_t>(s.size()));
    if (rng.OneIn(3))
    {
        s.resize(at);
        return "text cut at " + std::to_string(at);
    }
    const std::size_t n =
        1 + rng.Below(static_cast<std::uint32_t>(std::min<std::size_t>(s.size() - at, 16)));
    s.erase(at, n);
    return std::to_string(n) + " bytes cut at " + std::to_string(at);
}

// A long run inside a value or a caption.
std::string InsertLongRun(CRandom& rng, std::string& s)
{
    const std::vector<std::size_t> quotes = Positions(s, '"');
    // One past a quote. After an opening quote the run becomes the start of a value; after a
    // closing one it stands between the value and the line end.
    const std::size_t at = quotes.empty()
                               ? SomePos(rng, s)
                               : quotes[rng.Below(static_cast<std::uint32_t>(quotes.size()))] + 1;
    // The long runs of 60000 to 69999 bytes fall on both sides of 65535, the most a 16-bit length
    // can hold; the others are 200 to 2199 bytes.
    const std::size_t n = rng.OneIn(4) ? 60000 + rng.Below(10000) : 200 + rng.Below(2000);
    const char c = rng.OneIn(2) ? 'A' : Pick(rng, TELLING_CHARS);
    s.insert(std::min(at, s.size()), n, c);
    return std::to_string(n) + " bytes " + Hex(static_cast<unsigned char>(c)) + " inserted at " +
           std::to_string(at);
}

// Nothing of the chosen kind in the text: a bit flip still changes it.
std::string FlipTextBit(CRandom& rng, std::string& s, bool bMenu, const std::string& main)
{
    // There is no bit to flip in an empty text, so it gets a key line. In any other text the XOR
    // with a single bit is sure to change the byte it hits.
    if (s.empty())
    {
        s = KeyLine(rng, bMenu, main);
        return "empty text given a line";
    }
    const std::size_t at = rng.Below(static_cast<std::uint32_t>(s.size()));
    s[at] = static_cast<char>(s[at] ^ (1 << rng.Below(8)));
    return "bit flipped at " + std::to_string(at);
}

// s and main are the same string when the main text is mutated, so a step has to finish reading
// main before it changes s. For the menu text main is the separate main text and supplies the
// picture names.
std::string MutateText(CRandom& rng, std::string& s, bool bMenu, const std::string& main)
{
    // Twelve kinds, numbers, fields and key lines twice as likely as the rest.
    std::string what;
    switch (rng.Below(12))
    {
    case 0:
    case 1:
        what = ReplaceNumber(rng, s);
        break;
    case 2:
    case 3:
        what = ReplaceField(rng, s, main);
        break;
    case 4:
        what = BendQuote(rng, s);
        break;
    case 5:
        what = BendLineEnd(rng, s);
        break;
    case 6:
        what = BendLine(rng, s);
        break;
    case 7:
    case 8:
        what = InsertKeyLine(rng, s, bMenu, main);
        break;
    case 9:
        what = InsertTellingChar(rng, s);
        break;
    case 10:
        what = CutText(rng, s);
        break;
    default:
        what = InsertLongRun(rng, s);
        break;
    }
    // ReplaceNumber, ReplaceField, BendLine and CutText can come back empty, for instance on a
    // text without digits or without a quoted list. The flip then keeps the step from doing
    // nothing.
    return what.empty() ? FlipTextBit(rng, s, bMenu, main) : what;
}

// --- Pictures --------------------------------------------------------------------

struct PICFIELD
{
    std::size_t at;
    std::size_t width;
    const char* name;
};

// MutatePictureHeader refers to these rows by index: 2 is biSize, 6 is biBitCount, 7 is
// biCompression, and its weights follow the same order. Insert or move a row only together with
// them.
const PICFIELD PICTURE_FIELDS[] = {{AT_FILE_SIZE, 4, "bfSize"},
                                   {AT_OFF_BITS, 4, "bfOffBits"},
                                   {AT_HEADER_SIZE, 4, "biSize"},
                                   {AT_WIDTH, 4, "biWidth"},
                                   {AT_HEIGHT, 4, "biHeight"},
                                   {AT_PLANES, 2, "biPlanes"},
                                   {AT_BIT_COUNT, 2, "biBitCount"},
                                   {AT_COMPRESSION, 4, "biCompression"},
                                   {AT_SIZE_IMAGE, 4, "biSizeImage"},
                                   {AT_CLR_USED, 4, "biClrUsed"},
                                   {AT_CLR_IMPORTANT, 4, "biClrImportant"}};

std::string MutatePictureHeader(CRandom& rng, Bytes& pic)
{
    // The fields that decide sizes come up more often than the rest.
    static const std::uint32_t weights[] = {3, 3, 2, 3, 3, 1, 3, 2, 1, 2, 1};
    std::uint32_t total = 0;
    for (std::uint32_t w : weights)
        total += w;
    // Walks the weights, which add up to 24. A draw of 7 loses 3 for bfSize and 3 for bfOffBits;
    // the 1 left is below biSize's weight of 2, so k is 2. As r starts below the total, k cannot
    // run past the last row.
    std::uint32_t r = rng.Below(total);
    std::size_t k = 0;
    while (r >= weights[k])
        r -= weights[k++];
    const PICFIELD& f = PICTURE_FIELDS[k];
    // A short but not empty picture is filled up with zeros to the end of the field, so the 2- or
    // 4-byte reads and writes below stay inside. An empty one is left alone.
    if (pic.size() < f.at + f.width)
    {
        if (pic.empty())
            return "empty picture left as it is";
        pic.resize(f.at + f.width, 0);
    }
    const std::uint32_t size = static_cast<std::uint32_t>(pic.size());
    if (f.width == 2)
    {
        const std::uint16_t cur = ReadU16(pic, f.at);
        // For biBitCount two draws in three take a listed bit count. Otherwise the 32-bit result
        // is cut to its low 16 bits, so 0 - 1 is stored as 0xFFFF.
        const std::uint16_t v = k == 6 && rng.Below(3) != 0
                                    ? Pick(rng, TELLING_BITS)
                                    : static_cast<std::uint16_t>(TellingNear(rng, cur, size));
        WriteU16(pic, f.at, v);
        return std::string(f.name) + " " + std::to_string(cur) + " -> " + std::to_string(v);
    }
    const std::uint32_t cur = ReadU32(pic, f.at);
    // biCompression gets a small code from 0 to 6 half the time, and biSize half the time gets 12
    // or a multiple of 4 from 40 to 116. The rest comes from TellingNear, with the picture's size
    // as room.
    std::uint32_t v;
    if (k == 7 && rng.Below(2) == 0)
        v = rng.Below(7); // BI_RGB to BI_PNG and one past
    else if (k == 2 && rng.Below(2) == 0)
        v = rng.OneIn(2) ? 12 : 40 + 4 * rng.Below(20);
    else
        v = TellingNear(rng, cur, size);
    WriteU32(pic, f.at, v);
    return std::string(f.name) + " " + Hex(cur) + " -> " + Hex(v);
}

// Unit bytes per run for the bit count a picture states.
std::size_t RunUnit(const Bytes& pic)
{
    // Without a complete bit count the unit is taken as one byte, the same as for 1, 4 and 8 bits
    // and for values no bitmap uses.
    if (pic.size() < AT_BIT_COUNT + 2)
        return 1;
    switch (ReadU16(pic, AT_BIT_COUNT))
    {
    case 16:
        return 2;
    case 24:
        return 3;
    case 32:
        return 4;
    default:
        return 1;
    }
}

// Where each run of the stream starts, following the decoder's reading.
std::vector<std::size_t> RunStarts(const Bytes& pic, std::size_t from, std::size_t unit)
{
    std::vector<std::size_t> starts;
    std::size_t i = from;
    // A run is a count byte and one unit; a count of 0 is followed by bytes 0xFF, two more count
    // bytes and then the unit. With unit 3 and from 54, the bytes 05 r g b 00 FF FE 10 r g b give
    // starts 54 and 58, and the next run would start at 65. i may step past the end on a cut
    // stream, which ends the loop. The limit of 100000 starts bounds the work on long streams.
    while (i < pic.size() && starts.size() < 100000)
    {
        starts.push_back(i);
        if (pic[i++] == 0)
        {
            while (i < pic.size() && pic[i] == 0xFF)
                ++i;
            i += 2;
        }
        i += unit;
    }
    return starts;
}

std::string SetRunCount(CRandom& rng, Bytes& pic, std::size_t at)
{
    // 0 is the far-reaching one: it turns a plain run into an extended one, so the unit bytes are
    // read as count bytes and the runs behind are read from other places.
    static const std::uint8_t counts[] = {0, 1, 2, 0x7F, 0x80, 0xFE, 0xFF};
    const std::uint8_t c = Pick(rng, counts);
    pic[at] = c;
    return "run count at " + std::to_string(at) + " -> " + std::to_string(c);
}

// An extended count: 0, k bytes 0xFF, b1, b2.
std::string InsertExtendedRun(CRandom& rng, Bytes& pic, std::size_t at, std::size_t unit)
{
    Bytes run = {0};
    // Up to 2 bytes 0xFF as a rule, up to 599 now and then, to carry the count to large values.
    const std::uint32_t k = rng.OneIn(3) ? rng.Below(600) : rng.Below(3);
    run.insert(run.end(), k, 0xFF);
    // b1 must not be 0xFF, or a reader would take it for one more of the k bytes; Below(0xFF) ends
    // at 0xFE for that reason.
    run.push_back(static_cast<std::uint8_t>(rng.OneIn(2) ? 0xFE : rng.Below(0xFF)));
    run.push_back(static_cast<std::uint8_t>(rng.Below(256)));
    for (std::size_t i = 0; i < unit; ++i)
        run.push_back(static_cast<std::uint8_t>(rng.Below(256)));
    // Inserted where a run starts, so the runs behind it keep their meaning and just the decoded
    // length grows.
    pic.insert(pic.begin() + static_cast<std::ptrdiff_t>(at), run.begin(), run.end());
    return "extended run with " + std::to_string(k) + " bytes 0xFF inserted at " +
           std::to_string(at);
}

std::string RepeatRun(CRandom& rng, Bytes& pic, std::size_t at, std::size_t runEnd)
{
    // A copy, because inserting into pic can move its storage, and a vector must not be given its
    // own range to insert.
    const Bytes run(pic.begin() + static_cast<std::ptrdiff_t>(at),
                    pic.begin() + static_cast<std::ptrdiff_t>(runEnd));
    const std::uint32_t n = rng.OneIn(4) ? 200 + rng.Below(2000) : 1 + rng.Below(8);
    for (std::uint32_t i = 0; i < n; ++i)
        pic.insert(pic.begin() + static_cast<std::ptrdiff_t>(at), run.begin(), run.end());
    return "run at " + std::to_string(at) + " repeated " + std::to_string(n) + " times";
}

// The stream ends inside a run: in its count or its unit.
std::string CutInsideRun(CRandom& rng, Bytes& pic, std::size_t at, std::size_t unit)
{
    // The count byte stays, followed by 0 to unit bytes. With unit 3 the stream ends 1 to 4 bytes
    // after the run's start, and in an extended run that still lies within its count or unit.
    const std::size_t cut =
        std::min(pic.size(), at + 1 + rng.Below(static_cast<std::uint32_t>(unit + 1)));
    pic.resize(cut);
    return "stream cut at " + std::to_string(cut);
}

std::string EndInExtendedCount(CRandom& rng, Bytes& pic, std::size_t at)
{
    // Drops the run and all behind it, then writes a 0, up to two bytes 0xFF and perhaps a single
    // 1. At most one of the two closing count bytes is there, so the count is never complete.
    pic.resize(at);
    pic.push_back(0);
    const std::uint32_t k = rng.Below(3);
    pic.insert(pic.end(), k, 0xFF);
    if (rng.OneIn(2))
        pic.push_back(1);
    return "stream ends in an extended count at " + std::to_string(at);
}

std::string RandomiseRun(CRandom& rng, Bytes& pic, std::size_t at, std::size_t unit)
{
    // Up to unit + 2 bytes, one more than a plain run has, so the next run's count can be hit too.
    // The loop stops at the end of the picture.
    const std::size_t n = 1 + rng.Below(static_cast<std::uint32_t>(unit + 2));
    for (std::size_t i = 0; i < n && at + i < pic.size(); ++i)
        pic[at + i] = static_cast<std::uint8_t>(rng.Below(256));
    return std::to_string(n) + " stream bytes at " + std::to_string(at) + " set at random";
}

// Nothing when the stream has no byte past its first to cut at.
std::string CutStream(CRandom& rng, Bytes& pic, std::size_t from)
{
    if (pic.size() <= from + 1)
        return std::string();
    // Keeps 0 to all but one of the stream's bytes; the headers before from are not touched.
    const std::size_t cut = from + rng.Below(static_cast<std::uint32_t>(pic.size() - from));
    pic.resize(cut);
    return "stream cut to " + std::to_string(cut - from) + " bytes";
}

std::string MutateRuns(CRandom& rng, Bytes& pic)
{
    if (pic.size() < AT_OFF_BITS + 4)
        return "picture too short for a stream";
    // This is whatever the header says, and an earlier step may have changed it, so it is compared
    // with the real size before any use.
    const std::size_t from = ReadU32(pic, AT_OFF_BITS);
    if (from >= pic.size())
    {
        // The stream start is past the blob: give it some runs to find.
        for (std::uint32_t i = 0; i < 8; ++i)
            pic.push_back(static_cast<std::uint8_t>(rng.Below(256)));
        return "8 bytes added to a picture whose stream starts past its end";
    }
    const std::size_t unit = RunUnit(pic);
    // from lies inside the picture at this point, so there is at least one start and starts[nRun]
    // exists.
    const std::vector<std::size_t> starts = RunStarts(pic, from, unit);
    const std::uint32_t nRun = rng.Below(static_cast<std::uint32_t>(starts.size()));
    const std::size_t at = starts[nRun];
    const std::size_t runEnd =
        std::min(pic.size(), nRun + 1 < starts.size() ? starts[nRun + 1] : pic.size());
    std::string what;
    switch (rng.Below(7))
    {
    case 0:
        return SetRunCount(rng, pic, at);
    case 1:
        return InsertExtendedRun(rng, pic, at, unit);
    case 2:
        return RepeatRun(rng, pic, at, runEnd);
    case 3:
        return CutInsideRun(rng, pic, at, unit);
    case 4:
        return EndInExtendedCount(rng, pic, at);
    case 5:
        return RandomiseRun(rng, pic, at, unit);
    default:
        what = CutStream(rng, pic, from);
        break;
    }
    if (!what.empty())
        return what;
    // Reached when CutStream found a stream of a single byte: that byte goes, and the headers
    // stay.
    pic.resize(from);
    return "stream removed";
}

// --- Shapes ----------------------------------------------------------------------

// The count words the builder would read, and the rectangles after them.
struct SHAPEWORDS
{
    std::vector<std::size_t> counts;
    std::vector<std::size_t> rects;
    std::uint32_t left; // of the total, after the counts found
};

SHAPEWORDS ShapeWords(const Bytes& shape, std::uint32_t total)
{
    SHAPEWORDS w;
    // Word 0 is the total; after it each frame has a count and 16 bytes per rectangle. With a
    // total of 5 and counts 2 and 3, the counts are at 4 and at 4 + 4 + 32 = 40, and left goes
    // from 5 to 3 to 0.
    std::size_t at = 4;
    w.left = total;
    while (at + 4 <= shape.size() && w.counts.size() < 4096)
    {
        const std::uint32_t n = ReadU32(shape, at);
        w.counts.push_back(at);
        // The count's position is noted before this test, so a count that does not fit can still
        // be chosen for a change. Dividing the remaining bytes by 16 avoids 16 * n in 32 bits,
        // which would be 0 for n = 0x10000000.
        if (n > w.left || (shape.size() - at - 4) / 16 < n)
            break;
        // Each rectangle noted here lies completely inside the shape, because the test above has
        // passed. The limits of 4096 keep both lists short for large shapes.
        for (std::uint32_t i = 0; i < n && w.rects.size() < 4096; ++i)
            w.rects.push_back(at + 4 + 16 * i);
        w.left -= n;
        at += 4 + 16 * std::size_t(n);
    }
    return w;
}

std::string SetShapeTotal(CRandom& rng, Bytes& shape, std::uint32_t total)
{
    const std::uint32_t v = TellingNear(rng, total, total);
    WriteU32(shape, 0, v);
    return "shape total " + std::to_string(total) + " -> " + Hex(v);
}

std::string SetFrameCount(CRandom& rng, Bytes& shape, const SHAPEWORDS& w, std::uint32_t total)
{
    if (w.counts.empty())
        return std::string();
    const std::size_t c = w.counts[rng.Below(static_cast<std::uint32_t>(w.counts.size()))];
    const std::uint32_t cur = ReadU32(shape, c);
    // ShapeWords stops at a count above what is left of the total, so w.left and w.left + 1 lie on
    // the two sides of that limit for a count that follows the accepted ones.
    const std::uint32_t v = rng.OneIn(2) ? w.left + rng.Below(2) : TellingNear(rng, cur, total);
    WriteU32(shape, c, v);
    return "frame count at " + std::to_string(c) + " " + std::to_string(cur) + " -> " + Hex(v);
}

std::string SetRectCoordinate(CRandom& rng, Bytes& shape, const SHAPEWORDS& w)
{
    if (w.rects.empty())
        return std::string();
    // A rectangle is four 32-bit words, so the added 0, 4, 8 or 12 picks one of them and stays
    // inside the 16 bytes ShapeWords checked.
    const std::size_t r =
        w.rects[rng.Below(static_cast<std::uint32_t>(w.rects.size()))] + 4 * rng.Below(4);
    // Read as signed numbers, 0xFFFFFFFF is -1 and 0xFFFF8000 is -32768; 0x8000 is one past the
    // largest signed 16-bit value.
    static const std::uint32_t coords[] = {0,          0xFFFFFFFF, 0x80000000, 0x7FFFFFFF,
                                           0xFFFF8000, 0x8000,     10000,      1};
    const std::uint32_t v = Pick(rng, coords);
    WriteU32(shape, r, v);
    return "rectangle coordinate at " + std::to_string(r) + " -> " + Hex(v);
}

std::string CutShape(CRandom& rng, Bytes& shape)
{
    // The first branch leaves 0 to 3 bytes, so that not even the total is complete; the other cuts
    // anywhere before the end. MutateShape has made sure that the shape is not empty.
    const std::size_t cut =
        rng.OneIn(3) ? rng.Below(4) : rng.Below(static_cast<std::uint32_t>(shape.size()));
    shape.resize(cut);
    return "shape cut to " + std::to_string(cut) + " bytes";
}

std::string AddShapeBytes(CRandom& rng, Bytes& shape)
{
    const std::uint32_t n = 1 + rng.Below(64);
    for (std::uint32_t i = 0; i < n; ++i)
        shape.push_back(static_cast<std::uint8_t>(rng.Below(256)));
    return std::to_string(n) + " bytes added to the shape";
}

std::string MutateShape(CRandom& rng, Bytes& shape)
{
    if (shape.size() < 4)
    {
        // Grows to between 4 and 43 bytes. Apart from bytes that were there, all behind the new
        // total is zero, which reads as frames without rectangles.
        shape.resize(4 + rng.Below(40), 0);
        WriteU32(shape, 0, Pick(rng, TELLING_U32));
        return "short shape given a total";
    }
    const std::uint32_t total = ReadU32(shape, 0);
    const SHAPEWORDS w = ShapeWords(shape, total);
    std::string what;
    // Two of six draws change the total. A shape without counts or rectangles leaves what empty,
    // and so does the last kind, and bytes are then added at the end.
    switch (rng.Below(6))
    {
    case 0:
    case 1:
        return SetShapeTotal(rng, shape, total);
    case 2:
        what = SetFrameCount(rng, shape, w, total);
        break;
    case 3:
        what = SetRectCoordinate(rng, shape, w);
        break;
    case 4:
        return CutShape(rng, shape);
    default:
        break;
    }
    return what.empty() ? AddShapeBytes(rng, shape) : what;
}

// --- Entries ---------------------------------------------------------------------

std::string MultiplyEntry(CRandom& rng, std::vector<SKINENTRY>& entries, std::uint32_t k)
{
    if (rng.OneIn(6))
    {
        // A table far longer than any character has pictures.
        const std::uint32_t copies = 1000 + rng.Below(5000);
        // An entry is copied in thousands if its two parts have at most 64 bytes together;
        // otherwise empty entries are used. That bounds the growth to 5999 * 64 bytes, under 400
        // KB, plus the length words.
        const SKINENTRY small =
            entries[k].picture.size() + entries[k].shape.size() <= 64 ? entries[k] : SKINENTRY();
        entries.insert(entries.begin() + k, copies, small);
        return std::string(small.picture.empty() && small.shape.empty() ? "empty " : "") +
               "entry " + std::to_string(k) + " multiplied " + std::to_string(copies) + " times";
    }
    const std::uint32_t copies = rng.OneIn(4) ? 10 + rng.Below(40) : 1;
    // After each insertion index k holds the new copy, which equals the old one, so the same
    // expression works each time round.
    for (std::uint32_t i = 0; i < copies; ++i)
        entries.insert(entries.begin() + k, entries[k]);
    return "entry " + std::to_string(k) + " doubled " + std::to_string(copies) + " times";
}

std::string EmptyEntryPart(CRandom& rng, SKINENTRY& entry, std::uint32_t k)
{
    if (rng.OneIn(2))
    {
        entry.picture.clear();
        return "picture of entry " + std::to_string(k) + " emptied";
    }
    entry.shape.clear();
    return "shape of entry " + std::to_string(k) + " emptied";
}

// A picture or shape of another seed: other sizes and bit counts. Nothing
// when there is no other seed.
std::string TakeFromOther(CRandom& rng, SKINENTRY& entry, std::uint32_t k,
                          const std::vector<SKINENTRY>& others)
{
    if (others.empty())
        return std::string();
    // Just one part is replaced, so picture and shape no longer come from the same character, and
    // their frame counts and sizes may differ.
    const SKINENTRY& other = others[rng.Below(static_cast<std::uint32_t>(others.size()))];
    if (rng.OneIn(2))
        entry.picture = other.picture;
    else
        entry.shape = other.shape;
    return "part of entry " + std::to_string(k) + " taken from another seed";
}

std::string MutateEntries(CRandom& rng, std::vector<SKINENTRY>& entries,
                          const std::vector<SKINENTRY>& others)
{
    const std::uint32_t n = static_cast<std::uint32_t>(entries.size());
    const std::uint32_t k = rng.Below(n);
    std::string what;
    // An empty list leaves adding an entry as the one possible step; the other cases use
    // entries[k], which would not exist. With entries, each kind has one draw in eight except
    // taking a part from another seed, which has two.
    switch (n == 0 ? 0 : rng.Below(8))
    {
    case 0:
        entries.push_back(SKINENTRY());
        return "empty entry added";
    case 1:
        return MultiplyEntry(rng, entries, k);
    case 2:
        break;
    case 3:
    {
        const std::uint32_t j = rng.Below(n);
        std::swap(entries[k], entries[j]);
        return "entries " + std::to_string(k) + " and " + std::to_string(j) + " swapped";
    }
    case 4:
        std::swap(entries[k].picture, entries[k].shape);
        return "picture and shape of entry " + std::to_string(k) + " swapped";
    case 5:
        return EmptyEntryPart(rng, entries[k], k);
    default:
        what = TakeFromOther(rng, entries[k], k, others);
        break;
    }
    if (!what.empty())
        return what;
    // Reached by case 2, and by the default case when there is no other seed to take from.
    entries.erase(entries.begin() + k);
    return "entry " + std::to_string(k) + " removed";
}

// --- Bytes -----------------------------------------------------------------------

struct WORDFIELD
{
    std::size_t at; // from the start of the package
    std::string name;
    std::uint32_t room; // a telling value for this field: what is there to point at or count
};

std::string SetWord(CRandom& rng, Bytes& bytes, const WORDFIELD& f)
{
    // Positions are worked out before the byte steps run, and an earlier one may have shortened
    // the bytes, so the word may no longer be there.
    if (f.at + 4 > bytes.size())
        return f.name + " lies past the end";
    const std::uint32_t cur = ReadU32(bytes, f.at);
    const std::uint32_t v = TellingNear(rng, cur, f.room);
    WriteU32(bytes, f.at, v);
    return f.name + " " + Hex(cur) + " -> " + Hex(v);
}

std::string FlipBits(CRandom& rng, Bytes& bytes)
{
    if (bytes.empty())
        return "nothing to flip";
    const std::uint32_t n = 1 + rng.Below(8);
    std::string s = std::to_string(n) + " bits flipped at";
    for (std::uint32_t i = 0; i < n; ++i)
    {
        const std::size_t at = rng.Below(static_cast<std::uint32_t>(bytes.size()));
        bytes[at] = static_cast<std::uint8_t>(bytes[at] ^ (1u << rng.Below(8)));
        s += " " + std::to_string(at);
    }
    return s;
}

std::string InsertBytes(CRandom& rng, Bytes& bytes)
{
    const std::size_t at = rng.Below(static_cast<std::uint32_t>(bytes.size() + 1));
    const std::uint32_t n = 1 + rng.Below(rng.OneIn(4) ? 256 : 8);
    Bytes ins(n);
    // fill and bSame are drawn once, before the loop: the block is one byte repeated or a fresh
    // draw per byte.
    const std::uint8_t fill = static_cast<std::uint8_t>(rng.Below(256));
    const bool bSame = rng.OneIn(2);
    for (std::uint8_t& b : ins)
        b = bSame ? fill : static_cast<std::uint8_t>(rng.Below(256));
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), ins.begin(), ins.end());
    return std::to_string(n) + " bytes inserted at " + std::to_string(at);
}

std::string CutBytes(CRandom& rng, Bytes& bytes)
{
    if (bytes.empty())
        return "nothing to cut";
    const std::size_t at = rng.Below(static_cast<std::uint32_t>(bytes.size()));
    if (rng.OneIn(3))
    {
        bytes.resize(at);
        return "package cut at " + std::to_string(at);
    }
    // Removes 1 to 16 bytes, or up to 4096, and never more than remain after at, so the erase
    // range below is valid.
    const std::size_t n = 1 + rng.Below(static_cast<std::uint32_t>(std::min<std::size_t>(
                                  bytes.size() - at, rng.OneIn(4) ? 4096 : 16)));
    bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                bytes.begin() + static_cast<std::ptrdiff_t>(at + n));
    return std::to_string(n) + " bytes cut at " + std::to_string(at);
}

// Blobs of the most a block may declare, many of them, as holes: within
// every ceiling one at a time, gigabytes together. Once per mutant, after
// every other step, since the holes follow the end of the bytes.
std::string AddHugeBlobs(CRandom& rng, MUTANT& m)
{
    if (!m.holes.empty())
        return "huge blobs are there already";
    static const std::uint32_t counts[] = {3, 4, 5, 24, 28, 60};
    // 60 blobs are the most: at 64 MiB each they make 3840 MiB, still below the 4096 MiB where a
    // 32-bit offset wraps.
    const std::uint32_t n = rng.OneIn(2) ? Pick(rng, counts) : 2 + rng.Below(59);
    const std::uint32_t len = rng.OneIn(4) ? MAX_BLOCK_BYTES - rng.Below(16) : MAX_BLOCK_BYTES;
    // The qualifier selects the function of the enclosing namespace; the plain name would find
    // this one. It reads m.package, which is replaced just after, so the result is held in sparse
    // first.
    SPARSEPACKAGE sparse = skinkit::AddHugeBlobs(m.package, n, len);
    m.package = std::move(sparse.bytes);
    m.holes = std::move(sparse.holes);
    return std::to_string(n) + " blobs of " + std::to_string(len) + " bytes added as holes";
}

bool IsPartStep(MUTATIONSTEP s)
{
    // Works because MUTATIONSTEP lists its part steps before STEP_HEADER_FIELD. A new step must be
    // put on the right side of that value.
    return s < STEP_HEADER_FIELD;
}

// One part step on the parsed package; the package is laid out afresh after
// all of them.
std::string PartStep(CRandom& rng, MUTATIONSTEP step, SKINPACKAGE& pkg,
                     const std::vector<SKINENTRY>& others)
{
    // Drawn for every step, so that one step's choices do not hang on
    // whether the package has entries.
    const std::uint32_t n = static_cast<std::uint32_t>(pkg.entries.size());
    const std::uint32_t k = rng.Below(n);
    // k is usable when n is not 0. The picture and shape steps test that themselves, and
    // MutateEntries draws its own index and copes with an empty list.
    switch (step)
    {
    case STEP_MAIN_TEXT:
        return "main text: " + MutateText(rng, pkg.strMainConf, false, pkg.strMainConf);
    case STEP_MENU_TEXT:
        return "menu text: " + MutateText(rng, pkg.strMenuConf, true, pkg.strMainConf);
    case STEP_PICTURE_HEADER:
        return n ? "picture " + std::to_string(k) + ": " +
                       MutatePictureHeader(rng, pkg.entries[k].picture)
                 : "no picture";
    case STEP_PICTURE_RUNS:
        return n ? "picture " + std::to_string(k) + ": " + MutateRuns(rng, pkg.entries[k].picture)
                 : "no picture";
    case STEP_SHAPE:
        return n ? "shape " + std::to_string(k) + ": " + MutateShape(rng, pkg.entries[k].shape)
                 : "no shape";
    default:
        return MutateEntries(rng, pkg.entries, others);
    }
}

// The end of the laid-out package as a file offset: what offsets point at.
std::uint32_t PackageEnd(const Bytes& package)
{
    return static_cast<std::uint32_t>(SKIN_PACKAGE_OFFSET + package.size());
}

std::string SetHeaderField(CRandom& rng, Bytes& package, std::uint32_t end)
{
    static const char* const names[] = {"dwMainConfOffset",   "dwMainConfLen",
                                        "dwMenuConfOffset",   "dwMenuConfLen",
                                        "dwEntryTableOffset", "dwEntryNum"};
    const std::uint32_t f = rng.Below(6);
    // Even fields are offsets and are measured against the end of the package in the file; odd
    // ones are lengths or the entry count and are measured against the package's own size.
    const std::uint32_t room = f % 2 == 0 ? end : end - SKIN_PACKAGE_OFFSET;
    return SetWord(rng, package, WORDFIELD{4 * std::size_t(f), names[f], room});
}

std::string SetLengthWord(CRandom& rng, Bytes& package, const PACKAGELAYOUT& layout,
                          std::uint32_t end)
{
    const std::size_t n = layout.picLenOffsets.size();
    // There is no length word in a package without entries or in a seed that could not be parsed,
    // whose layout is empty.
    if (n == 0)
        return FlipBits(rng, package);
    const std::uint32_t k = rng.Below(static_cast<std::uint32_t>(n));
    const bool bShape = rng.OneIn(2);
    const std::uint32_t at = bShape ? layout.shapeLenOffsets[k] : layout.picLenOffsets[k];
    // The layout's offsets count from the start of the file, so SKIN_PACKAGE_OFFSET comes off to
    // index the bytes. As room the word gets what follows it up to the end, end - at - 4, the
    // longest length that would still fit.
    return SetWord(rng, package,
                   WORDFIELD{at - SKIN_PACKAGE_OFFSET,
                             std::string(bShape ? "shape" : "picture") + " length of entry " +
                                 std::to_string(k),
                             end - at - 4});
}

// One byte step on the laid-out package. The fields aimed at are where
// layout found them, before any byte step moved bytes about.
std::string ByteStep(CRandom& rng, MUTATIONSTEP step, MUTANT& m, const PACKAGELAYOUT& layout,
                     std::uint32_t end)
{
    switch (step)
    {
    case STEP_HEADER_FIELD:
        return SetHeaderField(rng, m.package, end);
    case STEP_LENGTH_WORD:
        return SetLengthWord(rng, m.package, layout, end);
    case STEP_BYTE_FLIP:
        return FlipBits(rng, m.package);
    case STEP_BYTE_INSERT:
        return InsertBytes(rng, m.package);
    case STEP_BYTE_CUT:
        return CutBytes(rng, m.package);
    case STEP_HUGE_BLOBS:
        return AddHugeBlobs(rng, m);
    default:
        // A part step on a seed whose parts cannot be found.
        return FlipBits(rng, m.package);
    }
}

} // namespace

// Reads the header, the two texts and the entries, and returns false at the first part that does
// not lie inside the bytes. pkg and header are reset at the start; after a failure they keep what
// had been read until then, so a caller has to look at the result before taking pkg as complete.
bool ParsePackage(const Bytes& package, SKINPACKAGE& pkg, SKINHEADER& header, std::uint32_t base)
{
    pkg = SKINPACKAGE();
    header = SKINHEADER();
    if (package.size() < SKIN_HEADER_SIZE)
        return false;
    header.dwMainConfOffset = ReadU32(package, 0);
    header.dwMainConfLen = ReadU32(package, 4);
    header.dwMenuConfOffset = ReadU32(package, 8);
    header.dwMenuConfLen = ReadU32(package, 12);
    header.dwEntryTableOffset = ReadU32(package, 16);
    header.dwEntryNum = ReadU32(package, 20);
    std::memcpy(header.abReserved.data(), package.data() + 24, header.abReserved.size());

    const std::uint64_t size = package.size();
    // The part at an absolute offset, as a position in the bytes.
    auto inside = [&](std::uint32_t offset, std::uint64_t len, std::uint64_t& at)
    {
        // base is the file position of the package's first byte; a smaller offset would wrap in
        // the subtraction below.
        if (offset < base)
            return false;
        at = offset - base;
        // Compares by subtraction after at <= size is known, so no sum of offset and length has to
        // be formed.
        return at <= size && len <= size - at;
    };
    std::uint64_t at = 0;
    if (!inside(header.dwMainConfOffset, header.dwMainConfLen, at))
        return false;
    pkg.strMainConf.assign(reinterpret_cast<const char*>(package.data() + at),
                           header.dwMainConfLen);
    // Without a menu text the offset is not looked at, so it may hold anything.
    if (header.dwMenuConfLen != 0)
    {
        if (!inside(header.dwMenuConfOffset, header.dwMenuConfLen, at))
            return false;
        pkg.strMenuConf.assign(reinterpret_cast<const char*>(package.data() + at),
                               header.dwMenuConfLen);
    }
    if (!inside(header.dwEntryTableOffset, 0, at))
        return false;
    // at never passes size, so size - at cannot wrap. An entry takes at least its two length
    // words, 8 bytes, so a huge dwEntryNum ends in a false after at most size / 8 entries.
    for (std::uint32_t k = 0; k < header.dwEntryNum; ++k)
    {
        SKINENTRY entry;
        // The order matters: in the table a picture comes before its shape, each behind its own
        // length word.
        for (Bytes* blob : {&entry.picture, &entry.shape})
        {
            if (size - at < 4)
                return false;
            const std::uint32_t len = ReadU32(package, static_cast<std::size_t>(at));
            at += 4;
            if (size - at < len)
                return false;
            blob->assign(package.begin() + static_cast<std::ptrdiff_t>(at),
                         package.begin() + static_cast<std::ptrdiff_t>(at + len));
            at += len;
        }
        pkg.entries.push_back(std::move(entry));
    }
    return true;
}

CPackageMutator::CPackageMutator(std::vector<Bytes> seedBytes)
{
    for (Bytes& b : seedBytes)
    {
        SEED s;
        s.bytes = std::move(b);
        // A seed that cannot be parsed keeps its bytes as given and later gets byte steps alone.
        s.bParsed = ParsePackage(s.bytes, s.pkg, s.header);
        if (s.bParsed)
        {
            // Laid out as LayOutPackage lays it out, so that its length words
            // are where the byte steps look for them.
            PACKAGELAYOUT layout = LayOutPackage(s.pkg);
            // The fresh header has no knowledge of the seed's reserved bytes. They are put in
            // before the header is stored and before the bytes are built from it, so both carry
            // them.
            layout.header.abReserved = s.header.abReserved;
            s.header = layout.header;
            s.bytes = BuildPackageWithHeader(s.pkg, s.header);
        }
        seeds.push_back(std::move(s));
    }
}

MUTANT CPackageMutator::Make(std::uint64_t runSeed, std::uint64_t index) const
{
    // The first indexes return the seeds themselves, a parsed one in the form the constructor laid
    // out. Mutants begin at index seeds.size().
    if (index < seeds.size())
        return MUTANT{seeds[index].bytes, static_cast<std::size_t>(index), "seed unchanged\n"};

    // Each index gets its own generator, so one mutant can be made again without those before it.
    // The multiplication spreads neighbouring indexes over all 64 bits.
    CRandom rng(runSeed ^ (index * 0xD1B54A32D192ED03ULL));
    rng.Next();
    // At least one seed is required: with none, Below(0) gives 0 and seeds[0] does not exist.
    const std::size_t nSeed = rng.Below(static_cast<std::uint32_t>(seeds.size()));

    // Mostly one or two steps: most of what a reader refuses it refuses at
    // the first wrong field, and a single change says best which one it was.
    static const std::uint32_t partCounts[] = {0, 0, 0, 1, 1, 1, 1, 1, 1, 1,
                                               2, 2, 2, 2, 2, 3, 3, 3, 4, 6};
    static const std::uint32_t byteCounts[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                               1, 1, 1, 1, 1, 1, 2, 2, 2, 3};
    // The two tables average 1.8 part steps and 0.75 byte steps. A seed without parts takes no
    // part steps and makes no draw for them.
    std::uint32_t nParts = seeds[nSeed].bParsed ? Pick(rng, partCounts) : 0;
    std::uint32_t nBytes = Pick(rng, byteCounts);
    // Two zeros would return the seed unchanged, so one step is forced, of a kind the seed can
    // take.
    if (nParts + nBytes == 0)
        (seeds[nSeed].bParsed ? nParts : nBytes) = 1;

    // The parts of a package, weighted by how much each one holds.
    static const MUTATIONSTEP partSteps[] = {
        STEP_MAIN_TEXT,    STEP_MAIN_TEXT,      STEP_MAIN_TEXT,      STEP_MENU_TEXT,
        STEP_MENU_TEXT,    STEP_PICTURE_HEADER, STEP_PICTURE_HEADER, STEP_PICTURE_HEADER,
        STEP_PICTURE_RUNS, STEP_PICTURE_RUNS,   STEP_PICTURE_RUNS,   STEP_SHAPE,
        STEP_SHAPE,        STEP_ENTRIES};
    static const MUTATIONSTEP byteSteps[] = {STEP_HEADER_FIELD, STEP_HEADER_FIELD, STEP_LENGTH_WORD,
                                             STEP_LENGTH_WORD,  STEP_LENGTH_WORD,  STEP_BYTE_FLIP,
                                             STEP_BYTE_FLIP,    STEP_BYTE_INSERT,  STEP_BYTE_CUT,
                                             STEP_HUGE_BLOBS};
    // The kinds of all steps are drawn before any of them runs, so the draws a step makes for
    // itself do not affect which steps follow.
    std::vector<MUTATIONSTEP> steps;
    for (std::uint32_t i = 0; i < nParts; ++i)
        steps.push_back(Pick(rng, partSteps));
    for (std::uint32_t i = 0; i < nBytes; ++i)
        steps.push_back(Pick(rng, byteSteps));
    return MakeWith(rng, nSeed, steps);
}

MUTANT CPackageMutator::MakeWith(CRandom& rng, std::size_t nSeed,
                                 const std::vector<MUTATIONSTEP>& stepList) const
{
    const SEED& seed = seeds[nSeed];
    MUTANT m{seed.bytes, nSeed, ""};
    // The numeric order of MUTATIONSTEP is the order in which steps run, whatever order stepList
    // has. STEP_HUGE_BLOBS has to sort last, because the holes it records refer to the end of the
    // bytes.
    std::vector<MUTATIONSTEP> steps = stepList;
    // Part steps need the parts: they come first and the package is laid out
    // after them; byte steps that aim at a field come before those that move
    // bytes about.
    std::stable_sort(steps.begin(), steps.end());

    // A copy, since the seeds serve all mutants and must stay as the constructor left them.
    SKINPACKAGE pkg = seed.pkg;
    bool bParts = false;
    if (seed.bParsed)
    {
        const std::vector<SKINENTRY> others = OtherEntries(nSeed);
        for (MUTATIONSTEP step : steps)
            if (IsPartStep(step))
            {
                bParts = true;
                const std::string what = PartStep(rng, step, pkg, others);
                m.strSteps += what + "\n";
            }
    }

    // Also filled when no part step ran: the constructor laid the seed's bytes out in the same
    // way, so the offsets fit them. For a seed that was not parsed it stays empty, and
    // SetLengthWord flips bits instead.
    PACKAGELAYOUT layout;
    if (seed.bParsed)
        layout = LayOutPackage(pkg);
    if (bParts)
    {
        // The reserved bytes go along as the seed had them.
        layout.header.abReserved = seed.header.abReserved;
        m.package = BuildPackageWithHeader(pkg, layout.header);
    }

    // A part step on a seed whose parts cannot be found is a byte step too.
    const std::uint32_t end = PackageEnd(m.package);
    for (MUTATIONSTEP step : steps)
        if (!IsPartStep(step) || !seed.bParsed)
        {
            const std::string what = ByteStep(rng, step, m, layout, end);
            m.strSteps += what + "\n";
        }
    return m;
}

// Collects the entries of the other seeds for TakeFromOther. A seed that failed to parse
// contributes the entries ParsePackage had read before it stopped.
std::vector<SKINENTRY> CPackageMutator::OtherEntries(std::size_t nSeed) const
{
    std::vector<SKINENTRY> others;
    for (std::size_t i = 0; i < seeds.size(); ++i)
        if (i != nSeed)
            others.insert(others.end(), seeds[i].pkg.entries.begin(), seeds[i].pkg.entries.end());
    return others;
}

} // namespace skinkit
