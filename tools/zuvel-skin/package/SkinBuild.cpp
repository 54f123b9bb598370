#include "SkinBuild.h"

#include "CharacterIcon.h"
#include "FriendlyIni.h"
#include "Guard.h"
#include "MenuCoding.h"
#include "Paths.h"
#include "PeResources.h"
#include "SkinCheck.h"

#include "DibSource.h"
#include "OutlineBuilder.h"

#include "picture/DibImage.h"
#include "picture/DibLayout.h"
#include "picture/RegionBuilder.h"
#include "util/RelativeName.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>

namespace fs = std::filesystem;

namespace zskin
{

namespace
{

bool Visible(const RGBAIMAGE& img, int x, int y, bool bKey, std::uint32_t key)
{
    return img.At(x, y)[3] >= 128 && !(bKey && img.Rgb(x, y) == key);
}

std::string ImageName(const fs::path& p)
{
    return Utf8(p.filename());
}

// The picture's image in the folder: name.png or name.gif.
bool FindImage(const std::string& strDir, const SKINPICTURE& pic, fs::path& found, CReport& report)
{
    std::vector<fs::path> hits;
    for (const char* pExt : {".png", ".gif"})
    {
        const fs::path p = PathOf(strDir) / PathOf(pic.strName + pExt);
        std::error_code ec;
        if (fs::is_regular_file(p, ec))
            hits.push_back(p);
    }
    if (hits.size() == 2)
    {
        report.Error(PlayerEffect::Refuses, ImageName(hits[0]), 0,
                     "both " + ImageName(hits[0]) + " and " + ImageName(hits[1]) + " exist for " +
                         pic.strRole + " \"" + pic.strName + "\": keep one");
        return false;
    }
    if (hits.empty())
    {
        report.Error(PlayerEffect::Refuses, MAIN_CONF, pic.nLine,
                     pic.strRole + " \"" + pic.strName + "\" has no image: " + pic.strName +
                         ".png or " + pic.strName + ".gif is missing" +
                         OtherFormatNote(strDir, pic.strName));
        return false;
    }
    found = hits[0];
    return true;
}

bool Opaque(const RGBAIMAGE& img)
{
    for (std::size_t i = 3; i < img.pixels.size(); i += 4)
        if (img.pixels[i] < 128)
            return false;
    return !img.pixels.empty();
}

std::string Hex6(std::uint32_t rgb)
{
    char sz[8];
    std::snprintf(sz, sizeof sz, "%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
    return sz;
}

// Every GIF frame whose delay the player will not keep, by number.
void CheckGifDelays(const IMAGEFILE& image, const SKINPICTURE& pic, const std::string& strFile,
                    CReport& report)
{
    std::map<int, std::vector<int>> byDelay;
    for (std::size_t f = 0; f < image.delays.size(); ++f)
        if (static_cast<unsigned long>(image.delays[f]) != pic.dwFrameDelay)
            byDelay[image.delays[f]].push_back(int(f));
    if (byDelay.empty())
        return;
    std::string s;
    for (const auto& d : byDelay)
    {
        s += s.empty() ? "" : ", ";
        s += (d.second.size() == 1 ? "frame " : "frames ");
        for (std::size_t i = 0; i < d.second.size(); ++i)
            s += (i ? (i + 1 == d.second.size() ? " and " : ", ") : "") + std::to_string(d.second[i]);
        s += " " + std::to_string(d.first) + " ms";
    }
    report.Warning(strFile, 0,
                   "the GIF shows " + s + "; the player shows every frame for the entry's " +
                       std::to_string(pic.dwFrameDelay) + " ms (field 8 of " + pic.strRole +
                       " \"" + pic.strName + "\" in main.conf, line " +
                       std::to_string(pic.nLine) + ")");
}

// The image's size against the picture's frame size; the effect tells
// whether the player would refuse the strip or cut it wrong.
void CheckImage(const IMAGEFILE& image, const SKINPICTURE& pic, const std::string& strFile,
                bool bKey, std::uint32_t key, CReport& report)
{
    const int w = image.strip.nWidth, h = image.strip.nHeight;
    const std::string strSize = std::to_string(w) + "x" + std::to_string(h);
    const std::string strFrame = std::to_string(pic.nWidth) + "x" + std::to_string(pic.nHeight);
    if (!image.strWarning.empty())
        report.Warning(strFile, 0, image.strWarning);
    if (pic.nWidth <= 0 || pic.nHeight <= 0)
        return; // main.conf's check says so already
    if (w < pic.nWidth)
    {
        report.Error(PlayerEffect::Refuses, strFile, 0,
                     "is " + strSize + ": narrower than one frame of " + strFrame + " (" +
                         pic.strRole + " \"" + pic.strName + "\")");
        return;
    }
    if (image.bGif && image.nFrameWidth != pic.nWidth)
        report.Error(PlayerEffect::Wrong, strFile, 0,
                     "has frames " + std::to_string(image.nFrameWidth) +
                         " pixels wide, but main.conf gives " + pic.strRole + " \"" + pic.strName +
                         "\" a width of " + std::to_string(pic.nWidth));
    else if (w % pic.nWidth != 0)
        report.Error(PlayerEffect::Wrong, strFile, 0,
                     "is " + std::to_string(w) + " pixels wide: not a whole number of frames " +
                         std::to_string(pic.nWidth) + " wide (the player drops the last " +
                         std::to_string(w % pic.nWidth) + " columns)");
    if (h != pic.nHeight)
        report.Error(PlayerEffect::Wrong, strFile, 0,
                     "is " + std::to_string(h) + " pixels high, but main.conf gives " +
                         pic.strRole + " \"" + pic.strName + "\" frames " +
                         std::to_string(pic.nHeight) + " high");

    if (image.bGif)
        CheckGifDelays(image, pic, strFile, report);
    if (!bKey && Opaque(image.strip))
        report.Warning(strFile, 0,
                       "is opaque and no --key is given: the outline of " + pic.strRole + " \"" +
                           pic.strName + "\" is each frame's whole rectangle, a box on the "
                           "desktop; give it transparency, or build with --key " +
                           Hex6(image.strip.Rgb(0, 0)) + " to leave out its corner colour");

    const int nFrames = w / pic.nWidth;
    int nEmpty = 0;
    for (int f = 0; f < nFrames; ++f)
    {
        bool bAny = false;
        for (int y = 0; y < h && !bAny; ++y)
            for (int x = f * pic.nWidth; x < (f + 1) * pic.nWidth && !bAny; ++x)
                bAny = Visible(image.strip, x, y, bKey, key);
        if (!bAny)
        {
            ++nEmpty;
            if (nEmpty == 1 && nFrames > 1)
                report.Warning(strFile, 0,
                               "frame " + std::to_string(f) +
                                   " has no visible pixel: the character vanishes while it shows");
        }
    }
    if (nEmpty == nFrames)
        report.Error(PlayerEffect::Wrong, strFile, 0,
                     "has no visible pixel (alpha 128 or more" +
                         std::string(bKey ? ", not the key colour" : "") +
                         "): the player would show it as a plain rectangle");
}

} // namespace

skinkit::SKINENTRY MakePictureEntry(const RGBAIMAGE& strip, int nFrameWidth, bool bKey,
                                    std::uint32_t key)
{
    const int w = strip.nWidth, h = strip.nHeight;
    std::vector<bool> visible(std::size_t(w) * h);
    std::map<std::uint32_t, std::uint32_t> colours;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const bool bVisible = Visible(strip, x, y, bKey, key);
            visible[std::size_t(y) * w + x] = bVisible;
            if (bVisible && colours.size() <= 256)
                colours.emplace(strip.Rgb(x, y), 0);
        }

    // The smallest depth that holds the colours: a palette for 256 or fewer.
    const bool bPalette = colours.size() <= 256;
    skinkit::DIBSOURCE dib = skinkit::CreateDibSource(w, h, bPalette ? 8 : 24);
    if (bPalette)
    {
        for (auto& entry : colours)
        {
            entry.second = static_cast<std::uint32_t>(dib.palette.size());
            dib.palette.push_back(entry.first);
        }
        if (dib.palette.empty())
            dib.palette.push_back(0);
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // Pixels outside the outline are never shown: one value for all
            // of them keeps the runs long.
            std::uint32_t v = 0;
            if (visible[std::size_t(y) * w + x])
                v = bPalette ? colours[strip.Rgb(x, y)] : strip.Rgb(x, y);
            skinkit::SetPixel(dib, x, y, v);
        }

    skinkit::SKINENTRY entry;
    entry.picture = skinkit::BuildPictureBlob(dib);
    if (nFrameWidth >= 1 && nFrameWidth <= w)
        entry.shape = skinkit::BuildShapeBlob(skinkit::BuildOutlines(
            skinkit::SplitFrames(skinkit::MaskFromBools(w, h, visible), nFrameWidth)));
    return entry;
}

namespace
{

// A folder without main.conf and with character.ini: its main.conf and
// menu.conf are compiled from it. True when the folder has it so.
bool ReadIni(const BUILDOPTIONS& o, std::string& strMain, std::unique_ptr<CFriendlyIni>& pIni,
             CReport& report)
{
    const fs::path dir = PathOf(o.strSkinDir);
    std::error_code ec;
    const bool bIni = fs::is_regular_file(dir / CHARACTER_INI, ec);
    if (!bIni)
        return false;
    if (fs::exists(dir / MAIN_CONF, ec))
    {
        report.Warning(CHARACTER_INI, 0,
                       "is not used: the folder has a main.conf, which build reads; keep one of "
                       "them");
        return false;
    }
    std::string strIni;
    if (!ReadFileText(Utf8(dir / CHARACTER_INI), strIni))
    {
        report.Error(PlayerEffect::Refuses, CHARACTER_INI, 0, "cannot be read");
        return true;
    }
    // What could be compiled is checked too, so one build names every fault.
    pIni.reset(new CFriendlyIni);
    pIni->Compile(strIni, o.strSkinDir, report);
    strMain = pIni->MainText();
    return true;
}

// The folder and its main.conf, or the one compiled from its character.ini;
// false when there is nothing to build.
bool ReadMainConf(const BUILDOPTIONS& o, std::string& strMain, std::unique_ptr<CFriendlyIni>& pIni,
                  CReport& report)
{
    std::error_code ec;
    const fs::path dir = PathOf(o.strSkinDir);
    if (!fs::exists(dir, ec))
    {
        report.Error(PlayerEffect::Refuses, Shown(o.strSkinDir), 0,
                     "does not exist: give the skin folder, the folder that holds main.conf");
        return false;
    }
    if (!fs::is_directory(dir, ec))
    {
        report.Error(PlayerEffect::Refuses, Shown(o.strSkinDir), 0,
                     "is a file, not a skin folder: give the folder that holds main.conf");
        return false;
    }
    std::string strReason;
    std::vector<std::uint8_t> bytes;
    if (ReadIni(o, strMain, pIni, report))
        return !strMain.empty();
    if (!ReadFileBytes(Utf8(dir / MAIN_CONF), bytes, &strReason))
    {
        report.Error(PlayerEffect::Refuses, MAIN_CONF, 0,
                     "cannot be read from " + Shown(o.strSkinDir) + " (" + strReason +
                         "); zuvel-skin init starts a skin folder");
        return false;
    }
    strMain.assign(bytes.begin(), bytes.end());
    return true;
}

// Where the menu comes from, and menu.conf judged against the pictures.
void CheckMenuSource(const BUILDOPTIONS& o, const CFriendlyIni* pIni, CSkinCheck& check,
                     bool bParsed, skinkit::SKINPACKAGE& pkg, CReport& report)
{
    std::string strMenu;
    const bool bMenuFile = pIni ? !(strMenu = pIni->MenuText()).empty()
                                : ReadFileText(Utf8(PathOf(o.strSkinDir) / MENU_CONF), strMenu);
    if (check.MenuInPackage())
    {
        if (!bMenuFile || strMenu.empty())
            report.Error(PlayerEffect::Refuses, MAIN_CONF, 0,
                         "names \"" + check.MenuName() + "\" for its menu, but " + MENU_CONF +
                             (bMenuFile ? " is empty" : " is missing"));
        else
        {
            // What the player gets is what is checked: the mark included.
            std::string strStored;
            const bool bReadable = StoredMenuText(strMenu, strStored, report);
            // Against a list the parse gave up on, every name would miss.
            if (bParsed && bReadable)
                Guarded([&] { check.CheckMenu(strStored, report); });
            pkg.strMenuConf = strStored;
        }
    }
    else if (!check.MenuName().empty())
    {
        const std::string& strName = check.MenuName();
        const bool bInside = IsRelativeNameInside(strName.data(), DWORD(strName.size()));
        report.Warning(MAIN_CONF, 0,
                       "names the menu file \"" + strName + "\": " +
                           (bInside ? "the player reads it at run time from the folder its "
                                      "character file is in, and the tool checks nothing of it"
                                    : "the player reads no menu from it: only a plain file name "
                                      "in the character's own folder or below it is read (no "
                                      "drive, leading slash, \"..\" or device name)") +
                           (bMenuFile ? "; menu.conf is not used" : ""));
    }
    else if (bMenuFile)
        report.Warning(MENU_CONF, 0, "is not used: main.conf has no Menu=\"Menu.conf\" line");
}

// A progress line for long builds, where someone watches.
void Progress(const BUILDOPTIONS& o, std::size_t i, const std::vector<SKINPICTURE>& pics)
{
    if (!o.pProgress || pics.size() < 5)
        return;
    if (i == pics.size())
    {
        *o.pProgress << '\r' << std::string(60, ' ') << '\r' << std::flush;
        return;
    }
    std::string strLine = "picture " + std::to_string(i + 1) + " of " +
                          std::to_string(pics.size()) + ": " + pics[i].strName;
    strLine.resize(std::max<std::size_t>(strLine.size(), 60), ' ');
    *o.pProgress << '\r' << strLine << std::flush;
}

// The icon's picture: what the folder's icon.png holds, or the first frame of
// the picture the character starts with, its outline the transparency.
struct ICONSOURCE
{
    RGBAIMAGE image;
    std::string strFrom; // empty: the player's icon stays
};

bool StartsWith(const SKINPICTURE& pic, const std::vector<SKINPICTURE>& pics)
{
    const bool bMain = std::any_of(pics.begin(), pics.end(), [](const SKINPICTURE& p)
                                   { return p.strRole == "main picture"; });
    return pic.strRole == (bMain ? "main picture" : "list picture 0");
}

void FirstFrameIcon(const IMAGEFILE& image, const SKINPICTURE& pic, const BUILDOPTIONS& o,
                    ICONSOURCE& icon)
{
    if (pic.nWidth <= 0 || pic.nHeight <= 0 || image.strip.nWidth < pic.nWidth)
        return;
    RGBAIMAGE frame = image.strip.Crop(0, 0, int(pic.nWidth), int(pic.nHeight));
    for (int y = 0; y < frame.nHeight; ++y)
        for (int x = 0; x < frame.nWidth; ++x)
            frame.At(x, y)[3] = Visible(frame, x, y, o.bKey, o.key) ? 255 : 0;
    icon.image = TrimToVisible(frame);
    icon.strFrom = "the first frame of " + pic.strRole + " \"" + pic.strName + "\"";
}

// icon.png, when the folder has one; false when there is none.
bool IconFile(const BUILDOPTIONS& o, ICONSOURCE& icon, CReport& report)
{
    const fs::path p = PathOf(o.strSkinDir) / ICON_PNG;
    std::error_code ec;
    if (!fs::is_regular_file(p, ec))
        return false;
    IMAGEFILE image;
    std::string strError;
    if (!LoadImageFile(Utf8(p), image, strError))
    {
        report.Error(PlayerEffect::None, ICON_PNG, 0, strError);
        return true;
    }
    icon.image = image.strip.Crop(0, 0, image.nFrameWidth, image.strip.nHeight);
    icon.strFrom = ICON_PNG;
    return true;
}

std::string Megabytes(unsigned long long n)
{
    return std::to_string((n + 1024 * 1024 - 1) / (1024 * 1024)) + " MB";
}

// What the player holds of one picture once loaded: the decoded strip, and
// the frames cut from it, each a bitmap of its own.
struct LOADEDBYTES
{
    unsigned long long strip = 0, frames = 0;
};

LOADEDBYTES LoadedBytes(const SKINPICTURE& pic, const skinkit::SKINENTRY& entry)
{
    LOADEDBYTES b;
    const BYTE* pImage = entry.picture.data();
    if (entry.picture.size() < DIB_INFO_HEADER_END || pic.nWidth <= 0 || pic.nHeight <= 0)
        return b;
    const LONG nStripWidth = DibRead<LONG>(pImage, DIB_AT_WIDTH);
    if (nStripWidth <= 0)
        return b;
    const unsigned long long w = static_cast<unsigned long long>(nStripWidth);
    const unsigned bits = DibRead<WORD>(pImage, DIB_AT_BIT_COUNT);
    // Headers and colour table, as the picture's file header counts them.
    const unsigned long long header = DibRead<DWORD>(pImage, DIB_AT_OFF_BITS);
    const unsigned long long h = static_cast<unsigned long long>(pic.nHeight);
    const unsigned long long fw = static_cast<unsigned long long>(pic.nWidth);
    b.strip = header + ((w * bits + 31) / 32) * 4 * h;
    // Each frame also takes its region handle, its picture object and its
    // name (a buffer of 32 bytes and twice the name's length).
    const unsigned long long perFrame = sizeof(HRGN) + sizeof(CDibImage) + 32 +
                                        2 * pic.strName.size() + header +
                                        ((fw * bits + 31) / 32) * 4 * h;
    b.frames = (w / fw) * perFrame;
    return b;
}

void OverCharacterCeiling(const SKINPICTURE& pic, const std::string& strFile, CReport& report)
{
    report.Error(PlayerEffect::Refuses, strFile, 0,
                 "with " + pic.strRole + " \"" + pic.strName +
                     "\" the pictures need more than the player's " +
                     Megabytes(MAX_CHARACTER_BYTES) +
                     " for all of a character's pictures; make them smaller");
}

// The least the player holds of an image's strip, told from its header
// (rows at 8 bits a pixel, the smallest depth build writes); 0 when the
// header says nothing.
unsigned long long LeastStripBytes(const fs::path& path)
{
    std::vector<std::uint8_t> head;
    if (!ReadFileHead(Utf8(path), 32, head))
        return 0;
    unsigned long long w = 0, h = 0;
    if (head.size() >= 24 && std::memcmp(head.data() + 12, "IHDR", 4) == 0)
    {
        for (int i = 0; i < 4; ++i)
            w = w << 8 | head[16 + i], h = h << 8 | head[20 + i];
    }
    else if (head.size() >= 10 && std::memcmp(head.data(), "GIF8", 4) == 0)
    {
        w = head[6] | unsigned(head[7]) << 8;
        h = head[8] | unsigned(head[9]) << 8;
    }
    return (w * 8 + 31) / 32 * 4 * h;
}

// Past the whole character's ceiling the rest is not decoded: one large
// image shown by many pictures would be decoded again for each, for
// minutes. The check of the ceilings names the picture that passed it
// once decoded; this names the one whose header alone passes it.
bool WithinCharacter(const SKINPICTURE& pic, const fs::path& path, const std::string& strFile,
                     unsigned long long& total, CReport& report)
{
    if (total > MAX_CHARACTER_BYTES)
        return false;
    // One past a picture's own ceiling is refused by its header, as such.
    const unsigned long long least = LeastStripBytes(path);
    if (least <= MAX_CHARACTER_BYTES - total || least > MAX_PICTURE_BYTES)
        return true;
    OverCharacterCeiling(pic, strFile, report);
    total = MAX_CHARACTER_BYTES + 1ull;
    return false;
}

// One entry per picture, empty where its image is missing or unreadable.
void PackPictures(const BUILDOPTIONS& o, const std::vector<SKINPICTURE>& pics,
                  skinkit::SKINPACKAGE& pkg, std::vector<std::string>& files, ICONSOURCE& icon,
                  CReport& report)
{
    const bool bIconFile = IconFile(o, icon, report);
    unsigned long long total = 0;
    for (std::size_t i = 0; i < pics.size(); ++i)
    {
        Progress(o, i, pics);
        const SKINPICTURE& pic = pics[i];
        skinkit::SKINENTRY entry;
        fs::path path;
        IMAGEFILE image;
        std::string strError;
        std::string strFile;
        if (FindImage(o.strSkinDir, pic, path, report))
        {
            strFile = ImageName(path);
            const bool bDecode = WithinCharacter(pic, path, strFile, total, report);
            if (bDecode && !LoadImageFile(Utf8(path), image, strError))
                report.Error(PlayerEffect::Refuses, strFile, 0, strError);
            else if (bDecode)
                try
                {
                    CheckImage(image, pic, strFile, o.bKey, o.key, report);
                    if (!bIconFile && StartsWith(pic, pics))
                        FirstFrameIcon(image, pic, o, icon);
                    entry =
                        MakePictureEntry(image.strip, static_cast<int>(pic.nWidth), o.bKey, o.key);
                }
                catch (const std::bad_alloc&)
                {
                    entry = skinkit::SKINENTRY();
                    report.Error(PlayerEffect::Refuses, strFile, 0,
                                 "cannot be packed: the tool ran out of memory for its " +
                                     std::to_string(image.strip.nWidth) + "x" +
                                     std::to_string(image.strip.nHeight) + " pixels");
                }
        }
        const LOADEDBYTES b = LoadedBytes(pic, entry);
        total += b.strip + b.frames;
        pkg.entries.push_back(entry);
        files.push_back(strFile);
    }
    Progress(o, pics.size(), pics);
}

// The player's ceilings, checked before anything is written so that the
// picture past them is named.
void CheckPlayerLimits(const std::vector<SKINPICTURE>& pics, const skinkit::SKINPACKAGE& pkg,
                       const std::vector<std::string>& files, CReport& report)
{
    unsigned long long total = 0;
    for (std::size_t i = 0; i < pics.size() && i < pkg.entries.size(); ++i)
    {
        const SKINPICTURE& pic = pics[i];
        const skinkit::SKINENTRY& entry = pkg.entries[i];
        const std::string strFile = files[i].empty() ? std::string(MAIN_CONF) : files[i];
        const std::string strWho = pic.strRole + " \"" + pic.strName + "\"";
        const LOADEDBYTES b = LoadedBytes(pic, entry);
        const unsigned long long biggest =
            std::max<unsigned long long>({entry.picture.size(), b.strip, b.frames});
        if (biggest > MAX_PICTURE_BYTES)
            report.Error(PlayerEffect::Refuses, strFile, 0,
                         "is too large: " + strWho + " needs " + Megabytes(biggest) +
                             " in the player, which takes at most " +
                             Megabytes(MAX_PICTURE_BYTES) +
                             " for a picture and for its frames; make the image smaller or "
                             "split it into pictures");
        else if (entry.shape.size() > MAX_SHAPE_BYTES)
            report.Error(PlayerEffect::Refuses, strFile, 0,
                         "has an outline of " + Megabytes(entry.shape.size()) + " (" + strWho +
                             "); the player takes at most " + Megabytes(MAX_SHAPE_BYTES) +
                             ": fewer frames or a simpler outline");
        total += b.strip + b.frames;
        if (total > MAX_CHARACTER_BYTES)
        {
            OverCharacterCeiling(pic, strFile, report);
            return;
        }
    }
}

// Beside the character, so that the move into place stays on one drive.
std::string TempBeside(const std::string& strOut)
{
    return strOut + ".zuvel-skin-" + std::to_string(GetCurrentProcessId()) + ".tmp";
}

// The player's icon group replaced by the character's. The package goes at
// a fixed offset, so the player's image must still end before it.
bool WithIcon(const BUILDOPTIONS& o, const ICONSOURCE& icon, std::vector<std::uint8_t>& player,
              BUILDRESULT& result)
{
    std::vector<std::uint8_t> withIcon;
    std::string strReason;
    if (!ReplaceIconGroup(player, PLAYER_ICON_GROUP, MakeIconImages(icon.image), withIcon,
                          strReason))
    {
        result.report.Error(PlayerEffect::None, Shown(o.strPlayer), 0,
                            "cannot take the character's icon: the player " + strReason);
        return false;
    }
    if (withIcon.size() >= skinkit::SKIN_PACKAGE_OFFSET)
    {
        result.report.Error(
            PlayerEffect::None, Shown(o.strPlayer), 0,
            "with the character's icon the player would be " + std::to_string(withIcon.size()) +
                " bytes and reach the skin package at 0x30000 (" +
                std::to_string(player.size()) + " bytes without it); build with a smaller player");
        return false;
    }
    player.swap(withIcon);
    result.strIconFrom = icon.strFrom;
    return true;
}

// The character into a file beside its place, read back with the player's
// own code, and moved into place only when it passes (or --force says so).
void WriteCharacter(const BUILDOPTIONS& o, skinkit::SKINPACKAGE& pkg, const ICONSOURCE& icon,
                    BUILDRESULT& result)
{
    CReport& report = result.report;
    std::vector<std::uint8_t> player;
    std::string strReason;
    if (!ReadFileBytes(o.strPlayer, player, &strReason))
    {
        report.Error(PlayerEffect::None, Shown(o.strPlayer), 0,
                     "the player cannot be read (" + strReason + "); give it with --player");
        return;
    }
    if (!icon.strFrom.empty() && !WithIcon(o, icon, player, result))
        return;
    if (pkg.entries.empty())
        pkg.entries.emplace_back();
    std::vector<std::uint8_t> exe;
    try
    {
        exe = skinkit::AppendPackage(player, pkg);
    }
    catch (const std::exception& e)
    {
        report.Error(PlayerEffect::None, Shown(o.strPlayer), 0, e.what());
        return;
    }
    std::error_code ec;
    const fs::path out = PathOf(o.strOut);
    if (!out.parent_path().empty())
        fs::create_directories(out.parent_path(), ec);
    const std::string strTemp = TempBeside(o.strOut);
    if (!WriteFileBytes(strTemp, exe, &strReason))
    {
        report.Error(PlayerEffect::None, Shown(o.strOut), 0, "cannot be written: " + strReason);
        DeleteFileW(LongPath(strTemp).c_str());
        return;
    }
    exe.clear();

    // The last word is the player's: its own code reads what was written.
    result.view = ReadCharacter(strTemp);
    if (!result.view.bStarts && !report.PlayerRefuses())
        report.Error(PlayerEffect::Refuses, Shown(o.strOut), 0,
                     "the player's own code refuses the character: " + result.view.strProblem);
    if (report.Errors() && !o.bForce)
    {
        DeleteFileW(LongPath(strTemp).c_str());
        return;
    }
    if (!MoveFileExW(LongPath(strTemp).c_str(), LongPath(out).c_str(), MOVEFILE_REPLACE_EXISTING))
    {
        report.Error(PlayerEffect::None, Shown(o.strOut), 0,
                     "cannot be written: " + SystemReason(GetLastError()));
        DeleteFileW(LongPath(strTemp).c_str());
        return;
    }
    result.bWritten = true;
}

} // namespace

BUILDRESULT BuildSkin(const BUILDOPTIONS& o)
{
    BUILDRESULT result;
    CReport& report = result.report;
    skinkit::SKINPACKAGE pkg;
    std::unique_ptr<CFriendlyIni> pIni;
    if (!ReadMainConf(o, pkg.strMainConf, pIni, report))
        return result;

    CSkinCheck check;
    std::vector<std::string> files;
    ICONSOURCE icon;
    try
    {
        bool bParsed = false;
        Guarded([&] { bParsed = check.CheckMain(pkg.strMainConf, report); });
        CheckMenuSource(o, pIni.get(), check, bParsed, pkg, report);
        PackPictures(o, check.Pictures(), pkg, files, icon, report);
    }
    catch (const PlayerFault& e)
    {
        check.bFaulted = true;
        report.Error(PlayerEffect::Refuses, MAIN_CONF, 0, e.what());
    }
    CheckPlayerLimits(check.Pictures(), pkg, files, report);
    if (pIni)
        pIni->MapReport(report);

    if (report.Errors() && !o.bForce)
        return result;
    WriteCharacter(o, pkg, icon, result);
    return result;
}

} // namespace zskin
