#include "UnpackCommand.h"

#include "CharacterIcon.h"
#include "CharacterView.h"
#include "CommandArgs.h"
#include "FriendlyIni.h"
#include "IniWriter.h"
#include "MenuCoding.h"
#include "Paths.h"
#include "PeResources.h"
#include "SkinBuild.h"
#include "SkinCheck.h"
#include "StagedFolder.h"

#include <algorithm>
#include <filesystem>
#include <map>

namespace fs = std::filesystem;

namespace zskin
{

namespace
{

const char* const UNPACK_HELP =
    "usage: zuvel-skin unpack CHARACTER.exe -o DIR [--force] [--ini]\n"
    "\n"
    "Writes the character's main.conf, its menu.conf and one PNG strip per picture,\n"
    "alpha from the frames' outlines, so that build makes an equivalent character.\n"
    "--ini writes a character.ini instead of main.conf and menu.conf.\n"
    "DIR must be new or empty; --force writes over the files of a filled one.\n"
    "Nothing is written when there is an error, such as a picture whose name\n"
    "cannot name a file (a device name such as com1, or a * in it).\n";

// Frames side by side: the strip build cuts again.
RGBAIMAGE StripOf(const PICTUREVIEW& p)
{
    RGBAIMAGE strip(int(p.nWidth) * int(p.frames.size()), int(p.nHeight));
    for (std::size_t i = 0; i < p.frames.size(); ++i)
        strip.Paste(p.frames[i], int(i) * int(p.nWidth), 0);
    return strip;
}

// A folder with files in it is somebody's work: only --force writes into it.
bool MayWriteInto(const fs::path& dir, bool bForce, std::ostream& err)
{
    std::error_code ec;
    if (bForce || !fs::exists(dir, ec))
        return true;
    if (!fs::is_directory(dir, ec))
    {
        err << "zuvel-skin: " << Shown(dir) << " is a file, not a folder\n";
        return false;
    }
    if (fs::directory_iterator(dir, ec) == fs::directory_iterator())
        return true;
    err << "zuvel-skin: " << Shown(dir)
        << " is not empty: unpack writes only into a new or empty folder (--force writes over "
           "its files)\n";
    return false;
}

// The first frame of the picture the character starts with, which build
// makes the icon of when the folder has no icon.png; null without one.
const RGBAIMAGE* StartingFrame(const CHARACTERVIEW& view)
{
    const bool bMain = std::any_of(view.pictures.begin(), view.pictures.end(),
                                   [](const PICTUREVIEW& p) { return p.strRole == "main picture"; });
    for (const PICTUREVIEW& p : view.pictures)
        if (p.strRole == (bMain ? "main picture" : "list picture 0"))
            return p.bLoaded && !p.frames.empty() ? &p.frames[0] : nullptr;
    return nullptr;
}

// icon.png for a character whose icon was not made from its first frame,
// so that build of the folder gives it the same icon; true when written
// into dir (the staged folder of shown).
bool UnpackIcon(const std::string& strExe, const CHARACTERVIEW& view, const fs::path& dir,
                const fs::path& shown, std::ostream& err, int& nResult)
{
    std::vector<std::uint8_t> head;
    std::vector<ICONIMAGE> icon;
    std::string strError;
    RGBAIMAGE image;
    if (!ReadFileHead(strExe, SKIN_PACKAGE_OFFSET, head) ||
        !ReadIconGroup(head, PLAYER_ICON_GROUP, icon, strError) ||
        !IconFileFor(icon, StartingFrame(view), image))
        return false;
    if (WritePng(Utf8(dir / PathOf(ICON_PNG)), image, strError))
        return true;
    err << Shown(shown / PathOf(ICON_PNG)) << ": error: " << strError << "\n";
    nResult = 1;
    return false;
}

} // namespace

int Unpack(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const ARGS a = Parse(args, {"-o"}, {"--help", "--force", "--ini"});
    if (a.flags.count("--help"))
        return out << UNPACK_HELP, 0;
    if (!a.strError.empty())
        return Usage(err, "unpack", a.strError);
    if (a.positional.size() != 1 || !a.values.count("-o"))
        return Usage(err, "unpack", "unpack takes one character and -o DIR");
    const std::string strExe = a.positional[0];
    if (!CharacterFileThere(strExe, err))
        return 1;
    const fs::path dir = PathOf(a.values.at("-o"));
    if (!MayWriteInto(dir, a.flags.count("--force") != 0, err))
        return 1;
    const CHARACTERVIEW view = ReadCharacter(strExe);
    if (!view.bPackage)
    {
        err << Shown(strExe) << ": error: " << Printable(view.strProblem) << "\n";
        return 1;
    }
    // Written beside it and moved in at the end, so a refusal leaves nothing.
    CStagedFolder staged(dir, "unpack");
    if (!staged.Open())
    {
        err << Shown(dir) << ": error: no temporary folder can be made beside it\n";
        return 1;
    }
    const fs::path& temp = staged.Dir();
    std::string strReason;
    std::vector<std::pair<const char*, const std::string*>> texts = {{MAIN_CONF, &view.strMainText}};
    if (view.header.dwMenuConfLen)
        texts.emplace_back(MENU_CONF, &view.strMenuText);
    std::string strIni;
    if (a.flags.count("--ini"))
    {
        std::map<std::string, int> frames;
        for (const PICTUREVIEW& p : view.pictures)
            if (p.bLoaded)
                frames[p.strName] = int(p.frames.size());
        strIni = WriteCharacterIni(view.strMainText,
                                   view.header.dwMenuConfLen ? view.strMenuText : std::string(),
                                   frames, "; character.ini, written by zuvel-skin unpack\n\n");
        texts = {{CHARACTER_INI, &strIni}};
    }
    for (const auto& t : texts)
        if (!WriteFileBytes(Utf8(temp / t.first), {t.second->begin(), t.second->end()}, &strReason))
        {
            err << Shown(dir / t.first) << ": error: cannot be written: " << strReason << "\n";
            return 1;
        }

    std::map<std::string, RGBAIMAGE> written;
    int nResult = 0;
    for (const PICTUREVIEW& p : view.pictures)
    {
        if (!p.bLoaded)
            continue;
        const RGBAIMAGE strip = StripOf(p);
        auto it = written.find(p.strName);
        if (it != written.end())
        {
            if (it->second.pixels != strip.pixels || it->second.nWidth != strip.nWidth)
            {
                err << Shown(strExe) << ": error: two pictures named \"" << Printable(p.strName)
                    << "\" hold different frames; one image file cannot serve both\n";
                nResult = 1;
            }
            continue;
        }
        std::string strError = FileNameFault(p.strName);
        if (!strError.empty())
            strError = "the picture's name \"" + p.strName + "\" " + strError;
        const fs::path png = PathOf(p.strName + ".png");
        if (!strError.empty() || !WritePng(Utf8(temp / png), strip, strError))
        {
            err << Shown(dir / png) << ": error: " << Printable(strError) << "\n";
            nResult = 1;
            continue;
        }
        written[p.strName] = strip;
    }
    if (!view.bStarts)
    {
        err << Shown(strExe)
            << ": error: the player would not start this character: " << Printable(view.strProblem)
            << "\n";
        nResult = 1;
    }
    const bool bIcon = UnpackIcon(strExe, view, temp, dir, err, nResult);
    if (nResult)
        return err << "zuvel-skin: nothing written\n", nResult;
    if (!staged.Commit(strReason))
    {
        err << Shown(dir) << ": error: cannot be made: " << strReason << "\n";
        return 1;
    }
    out << Shown(dir) << ": "
        << (!strIni.empty() ? "character.ini"
                            : view.header.dwMenuConfLen ? "main.conf, menu.conf" : "main.conf")
        << (bIcon ? ", icon.png" : "") << " and " << written.size() << " picture"
        << (written.size() == 1 ? "" : "s") << "\n";
    const std::string strMenuNote =
        view.header.dwMenuConfLen ? UnpackedMenuNote(view.strMenuText) : std::string();
    if (!strMenuNote.empty())
        out << Shown(dir) << ": " << strMenuNote << "\n";
    return 0;
}

} // namespace zskin
