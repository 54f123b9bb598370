#include "Importer.h"

#include "BehaviourIniImport.h"
#include "ConsoleStop.h"
#include "Diagnostics.h"
#include "Image.h"
#include "ImportReport.h"
#include "ImportedSkin.h"
#include "Paths.h"
#include "PetXmlImport.h"
#include "PoseSetImport.h"
#include "StagedFolder.h"
#include "XmlReader.h"

namespace fs = std::filesystem;

namespace zskin
{

namespace
{

const char* const IMPORT_HELP =
    "usage: zuvel-skin import DIR_OR_FILE -o SKIN_DIR\n"
    "\n"
    "Makes a skin folder from a character of another desktop-character program:\n"
    "  a folder of numbered poses, shime1.png to shime46.png (in the folder or its\n"
    "    img folder), with or without conf/actions.xml and conf/behaviors.xml;\n"
    "  a pet's XML file with its sprite sheet inside (or a folder holding one);\n"
    "  an INI-like list of behaviours with a GIF facing each way (or its folder).\n"
    "It writes the pictures as strips, main.conf, menu.conf and icon.png, and says\n"
    "which picture each behaviour became, with its choices, what it left out and\n"
    "why, and which expressions and random ranges it took as constants. SKIN_DIR\n"
    "must not exist yet; nothing is written when the input is damaged, names an\n"
    "image outside its folder (exit code 1) or the import is interrupted (130).\n"
    "next: zuvel-skin build SKIN_DIR -o CHARACTER.exe\n";

std::string Extension(const fs::path& p)
{
    return LowerAscii(Utf8(p.extension()));
}

// A text file's first bytes, to tell the formats apart.
std::string Head(const fs::path& p)
{
    std::vector<std::uint8_t> head;
    if (!ReadFileHead(Utf8(p), 4096, head))
        return std::string();
    return std::string(head.begin(), head.end());
}

bool LooksLikePetXml(const std::string& head)
{
    return LowerAscii(head).find("<animations") != std::string::npos;
}

bool LooksLikeIni(const std::string& head)
{
    const std::string h = LowerAscii(head);
    return h.find("behavior,") != std::string::npos || h.find("behaviour,") != std::string::npos;
}

// What an interrupted import says, with its exit code, as a shell's for SIGINT.
int Interrupted(std::ostream& err)
{
    err << "zuvel-skin: import interrupted; nothing written\n";
    return 130;
}

} // namespace

ImportFormat CImporter::Recognise(const fs::path& source, fs::path& file, std::string& strError)
{
    std::error_code ec;
    if (!fs::exists(source, ec))
        return strError = Shown(source) + ": does not exist", ImportFormat::None;
    if (fs::is_directory(source, ec))
    {
        if (!CPoseSetImport::PoseFolder(source).empty())
            return file = source, ImportFormat::PoseSet;
        // A folder holding one pet file or one behaviour list.
        for (const auto& e : fs::directory_iterator(source, ec))
        {
            const std::string ext = Extension(e.path());
            if (ext == ".xml" && LooksLikePetXml(Head(e.path())))
                return file = e.path(), ImportFormat::PetXml;
            if ((ext == ".ini" || ext == ".txt") && LooksLikeIni(Head(e.path())))
                return file = e.path(), ImportFormat::BehaviourIni;
        }
        strError = Shown(source) + ": holds none of the formats import reads: no numbered poses "
                                   "(shime1.png ...), no pet XML file, no behaviour list (.ini)";
        return ImportFormat::None;
    }
    const std::string head = Head(source);
    file = source;
    if (LooksLikePetXml(head))
        return ImportFormat::PetXml;
    if (LooksLikeIni(head))
        return ImportFormat::BehaviourIni;
    if (CPoseSetImport::PoseNumber(Utf8(source.filename())))
        return file = source.parent_path(), ImportFormat::PoseSet;
    strError = Shown(source) + ": is none of the formats import reads (a pet XML file begins with "
                               "<animations>, a behaviour list has Behavior, lines)";
    return ImportFormat::None;
}

int CImporter::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    std::vector<std::string> positional;
    std::string strOut;
    for (std::size_t i = 1; i < args.size(); ++i)
    {
        if (args[i] == "--help")
            return out << IMPORT_HELP, 0;
        if (args[i] == "-o" && i + 1 < args.size())
            strOut = args[++i];
        else if (args[i] == "-o" || (args[i].size() > 1 && args[i][0] == '-'))
        {
            err << "zuvel-skin: "
                << (args[i] == "-o" ? "-o needs a value" : "unknown option " + args[i])
                << "; zuvel-skin import --help tells more\n";
            return 2;
        }
        else
            positional.push_back(args[i]);
    }
    if (positional.size() != 1 || strOut.empty())
    {
        err << "zuvel-skin: import takes one character and -o SKIN_DIR; zuvel-skin import "
               "--help tells more\n";
        return 2;
    }
    const fs::path source = PathOf(positional[0]), target = PathOf(strOut);
    std::error_code ec;
    if (fs::exists(target, ec))
    {
        err << Shown(target) << ": error: exists already; import writes a new skin folder\n";
        return 1;
    }
    // From here on Ctrl+C (or the launcher's SIGINT, SIGTERM and SIGHUP)
    // asks the work to stop at its next safe point: each image read, each
    // picture written, and the last one before the rename.
    CConsoleStop stop;
    fs::path file;
    std::string strError;
    const ImportFormat format = Recognise(source, file, strError);
    if (format == ImportFormat::None)
        return err << Printable(strError) << "\n", 1;

    CImportedSkin skin;
    CImportReport report;
    bool bOk = false;
    const char* pFormat = "";
    if (format == ImportFormat::PoseSet)
        pFormat = "a set of numbered poses",
        bOk = CPoseSetImport().Import(file, skin, report, strError);
    else if (format == ImportFormat::PetXml)
        pFormat = "a pet's XML file", bOk = CPetXmlImport().Import(file, skin, report, strError);
    else
        pFormat = "a list of behaviours",
        bOk = CBehaviourIniImport().Import(file, skin, report, strError);
    if (!bOk && CConsoleStop::Requested())
        return Interrupted(err);
    if (!bOk)
    {
        err << Printable(strError) << "\nzuvel-skin: nothing written\n";
        return 1;
    }

    skin.StartMoving(report);
    CStagedFolder staged(target, "import");
    if (!staged.Open())
    {
        err << Shown(target) << ": error: no temporary folder can be made beside it\n";
        return 1;
    }
    // The staged folder removes itself on every way out but Commit.
    if (!skin.Write(staged.Dir(), report, strError) || CConsoleStop::Requested())
    {
        if (CConsoleStop::Requested())
            return Interrupted(err);
        err << Printable(strError) << "\nzuvel-skin: nothing written\n";
        return 1;
    }
    if (!staged.Commit(strError))
    {
        err << Shown(target) << ": error: cannot be made: " << strError << "\n";
        return 1;
    }
    out << Shown(source) << ": " << pFormat << "; " << skin.pictures.size() << " list pictures"
        << (skin.drag.frames.empty() ? "" : " and a drag picture") << " written to "
        << Shown(target) << "\n";
    report.Print(out);
    out << "next: zuvel-skin build " << Shown(target) << " -o CHARACTER.exe\n";
    return 0;
}

} // namespace zskin
