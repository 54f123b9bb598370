#include "SkinBuild.h"

#include "Guard.h"
#include "SkinCheck.h"

#include "DibImage.h"
#include "OutlineBuilder.h"

#include <algorithm>
#include <filesystem>
#include <map>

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
    return p.filename().string();
}

// The picture's image in the folder: name.png or name.gif.
bool FindImage(const std::string& strDir, const SKINPICTURE& pic, fs::path& found, CReport& report)
{
    std::vector<fs::path> hits;
    for (const char* pExt : {".png", ".gif"})
    {
        const fs::path p = fs::path(strDir) / (pic.strName + pExt);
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
                         ".png or " + pic.strName + ".gif is missing");
        return false;
    }
    found = hits[0];
    return true;
}

// The image's size against the picture's frame size; the effect tells
// whether the player would refuse the strip or cut it wrong.
void CheckImage(const IMAGEFILE& image, const SKINPICTURE& pic, const std::string& strFile,
                bool bKey, std::uint32_t key, CReport& report)
{
    const int w = image.strip.nWidth, h = image.strip.nHeight;
    const std::string strSize = std::to_string(w) + "x" + std::to_string(h);
    const std::string strFrame = std::to_string(pic.nWidth) + "x" + std::to_string(pic.nHeight);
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
    {
        for (int d : image.delays)
            if (static_cast<unsigned long>(d) != pic.dwFrameDelay)
            {
                report.Warning(strFile, 0,
                               "a frame delay of the GIF is " + std::to_string(d) +
                                   " ms; the player shows every frame for the entry's " +
                                   std::to_string(pic.dwFrameDelay) + " ms");
                break;
            }
    }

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

BUILDRESULT BuildSkin(const BUILDOPTIONS& o)
{
    BUILDRESULT result;
    CReport& report = result.report;
    std::error_code ec;
    if (!fs::is_directory(o.strSkinDir, ec))
    {
        report.Error(PlayerEffect::Refuses, o.strSkinDir, 0, "is no skin folder");
        return result;
    }

    std::string strMain;
    if (!ReadFileText((fs::path(o.strSkinDir) / MAIN_CONF).string(), strMain))
    {
        report.Error(PlayerEffect::Refuses, MAIN_CONF, 0, "is missing from " + o.strSkinDir);
        return result;
    }

    skinkit::SKINPACKAGE pkg;
    pkg.strMainConf = strMain;
    CSkinCheck check;
    try
    {
        bool bParsed = false;
        Guarded([&] { bParsed = check.CheckMain(strMain, report); });

        std::string strMenu;
        const bool bMenuFile = ReadFileText((fs::path(o.strSkinDir) / MENU_CONF).string(), strMenu);
        if (check.MenuInPackage())
        {
            if (!bMenuFile || strMenu.empty())
                report.Error(PlayerEffect::Refuses, MAIN_CONF, 0,
                             "names \"" + check.MenuName() + "\" for its menu, but " + MENU_CONF +
                                 (bMenuFile ? " is empty" : " is missing"));
            else
            {
                // Against a list the parse gave up on, every name would miss.
                if (bParsed)
                    Guarded([&] { check.CheckMenu(strMenu, report); });
                pkg.strMenuConf = strMenu;
            }
        }
        else if (!check.MenuName().empty())
            report.Warning(MAIN_CONF, 0,
                           "names the menu file \"" + check.MenuName() +
                               "\": the player opens it at run time from its current folder, "
                               "and the tool checks nothing of it" +
                               (bMenuFile ? "; menu.conf is not used" : ""));
        else if (bMenuFile)
            report.Warning(MENU_CONF, 0, "is not used: main.conf has no Menu=\"Menu.conf\" line");

        const std::vector<SKINPICTURE>& pics = check.Pictures();
        for (std::size_t i = 0; i < pics.size(); ++i)
        {
            const SKINPICTURE& pic = pics[i];
            if (o.pProgress && pics.size() >= 5)
            {
                std::string strLine = "picture " + std::to_string(i + 1) + " of " +
                                      std::to_string(pics.size()) + ": " + pic.strName;
                strLine.resize(std::max<std::size_t>(strLine.size(), 60), ' ');
                *o.pProgress << '\r' << strLine << std::flush;
            }
            skinkit::SKINENTRY entry;
            fs::path path;
            IMAGEFILE image;
            std::string strError;
            if (FindImage(o.strSkinDir, pic, path, report))
            {
                if (!LoadImageFile(path.string(), image, strError))
                    report.Error(PlayerEffect::Refuses, ImageName(path), 0, strError);
                else
                {
                    CheckImage(image, pic, ImageName(path), o.bKey, o.key, report);
                    entry =
                        MakePictureEntry(image.strip, static_cast<int>(pic.nWidth), o.bKey, o.key);
                }
            }
            pkg.entries.push_back(entry);
        }
        if (o.pProgress && pics.size() >= 5)
            *o.pProgress << '\r' << std::string(60, ' ') << '\r' << std::flush;
    }
    catch (const PlayerFault& e)
    {
        check.bFaulted = true;
        report.Error(PlayerEffect::Refuses, MAIN_CONF, 0, e.what());
    }

    if (report.Errors() && !o.bForce)
        return result;

    std::vector<std::uint8_t> player;
    if (!ReadFileBytes(o.strPlayer, player))
    {
        report.Error(PlayerEffect::None, o.strPlayer, 0, "cannot read the player");
        return result;
    }
    if (pkg.entries.empty())
        pkg.entries.emplace_back();
    std::vector<std::uint8_t> exe;
    try
    {
        exe = skinkit::AppendPackage(player, pkg);
    }
    catch (const std::exception& e)
    {
        report.Error(PlayerEffect::None, o.strPlayer, 0, e.what());
        return result;
    }
    const fs::path outDir = fs::path(o.strOut).parent_path();
    if (!outDir.empty())
        fs::create_directories(outDir, ec);
    if (!WriteFileBytes(o.strOut, exe))
    {
        report.Error(PlayerEffect::None, o.strOut, 0, "cannot be written");
        return result;
    }
    result.bWritten = true;

    // The last word is the player's: its own code reads what was written.
    result.view = ReadCharacter(o.strOut);
    if (!result.view.bStarts && !report.PlayerRefuses())
        report.Error(PlayerEffect::Refuses, o.strOut, 0,
                     "the player's own code refuses the character: " + result.view.strProblem);
    return result;
}

} // namespace zskin
