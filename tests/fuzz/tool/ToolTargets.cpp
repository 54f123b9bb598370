#include "ToolTargets.h"

#include "FileSetMutator.h"
#include "FuzzFiles.h"
#include "FuzzGuards.h"
#include "FuzzPlayerTarget.h"
#include "ToolSandbox.h"
#include "ToolSeeds.h"

#include "CharacterView.h"
#include "Commands.h"
#include "XmlReader.h"

#include "Mutator.h"

#include <cstring>
#include <new>
#include <set>
#include <sstream>
#include <windows.h>

namespace fuzz
{

namespace
{

using skinkit::Bytes;
using skinkit::SPARSEPACKAGE;

// A child that has run this many tool inputs makes way for a fresh one.
const unsigned long TOOL_INPUTS_PER_CHILD = 300;
const std::size_t ERROR_TAIL = 600;

struct TOOLRUN
{
    int nExit;
    std::string strOut, strErr;
};

std::string Tail(const std::string& s)
{
    return s.size() > ERROR_TAIL ? "..." + s.substr(s.size() - ERROR_TAIL) : s;
}

std::string Joined(const std::vector<std::string>& args)
{
    std::string s = "zuvel-skin";
    for (const std::string& a : args)
        s += " " + a;
    return s;
}

// The words every text step of the tool's inputs may put in: keys and
// values of the formats, expressions the importers take as constants.
const std::vector<std::string> TOOL_WORDS = {"random",
                                             "random/0",
                                             "random*1e308",
                                             "screenW/0",
                                             "imageW-imageH",
                                             "${1/0}",
                                             "#{mascot.x}",
                                             "Math.random()",
                                             "(((((((((1)))))))))",
                                             "areaW",
                                             "1e308*10",
                                             "-0",
                                             "Horizontal_Only",
                                             "Vertical_Only",
                                             "Diagonal_Only",
                                             "All",
                                             "None",
                                             "Dragged",
                                             "Sleep",
                                             "MouseOver",
                                             "Diagonal_horizontal",
                                             "True",
                                             "False",
                                             "Behavior,",
                                             "Speak,",
                                             "Effect,",
                                             "Interaction,",
                                             "[character]",
                                             "[menu]",
                                             "[picture]",
                                             "[picture com1]",
                                             "[picture ..]",
                                             "role = main",
                                             "role = drag",
                                             "role = list",
                                             "frames = 0",
                                             "frames = 257",
                                             "width = 99999",
                                             "height = 0",
                                             "speed = 99999 px every 1 ms",
                                             "direction = 720 degrees",
                                             "mode = jump",
                                             "start = yes",
                                             "Floor = maybe",
                                             "Scale = 5",
                                             "Fullscreen = maybe",
                                             "Scale = 0",
                                             "Mirror = up",
                                             "Next = walk",
                                             "next = ~walk",
                                             "x = -2147483648",
                                             "background = #GGGGGG",
                                             "picture walk = W",
                                             "<frame>999999</frame>",
                                             "<next probability=\"1e308\">1</next>",
                                             "<animation id=\"1\">",
                                             "</animation>",
                                             "<!DOCTYPE x [<!ENTITY a \"b\">]>",
                                             "&#0;",
                                             "&#x110000;",
                                             "&unknown;",
                                             "<![CDATA[",
                                             "]]>",
                                             "<!--",
                                             "-->",
                                             "<?x?>"};

class CToolTarget : public CFuzzTarget
{
public:
    // The regression cases are the .fuzz files of the regressions folder
    // that name this target.
    CToolTarget(const char* pName, const TARGETPLACE& p, std::vector<TOOLSEED> seeds)
        : pName(pName), place(p), mutator(std::move(seeds), TOOL_WORDS)
    {
        for (const std::string& f : FilesIn(place.strRegressions))
        {
            std::string strTarget;
            Bytes input;
            if (ReadToolInputFile(f, strTarget, input) && strTarget == pName)
            {
                regressionFiles.push_back(f);
                regressions.push_back(std::move(input));
            }
        }
    }

    const char* Name() const override { return pName; }
    unsigned long Regressions() const override { return ULONG(regressions.size()); }
    unsigned long Fixed() const final { return Regressions() + Seeds(); }
    SPARSEPACKAGE Input(unsigned long i, std::string* pWhat) const final
    {
        if (i >= regressions.size())
            return Made(i - Regressions(), pWhat);
        if (pWhat)
            *pWhat = "regression case " + regressionFiles[i] + "\n";
        return SPARSEPACKAGE{regressions[i], {}};
    }

    bool Start(std::string& strWhy) override
    {
        if (!sandbox.Make(place.strWork + "\\tool-" + std::to_string(place.nLane)))
            return strWhy = "no sandbox in " + place.strWork, false;
        return true;
    }

    // Out of memory in the target's own work (the files unpacked and
    // written, the character read back) is the input's outcome: the child
    // must go on with the next input.
    RESULT Run(const SPARSEPACKAGE& input, LONG) override
    {
        char szCurrent[MAX_PATH];
        GetCurrentDirectoryA(MAX_PATH, szCurrent);
        try
        {
            return RunInSandbox(input, szCurrent);
        }
        catch (const std::bad_alloc&)
        {
            inject = CLoadBench::INJECT_NONE;
            SetCurrentDirectoryA(szCurrent);
            RestoreHooks();
            return {OUT_LOST, std::string("the fuzz target ran out of memory outside the tool")};
        }
    }

    RESULT RunInSandbox(const SPARSEPACKAGE& input, const char* szCurrent)
    {
        FILESET set;
        if (!UnpackFileSet(input.bytes, set))
            return {OUT_LOST, "the input is no file set"};
        Complete(set);
        std::string strWhy;
        if (!sandbox.Prepare(set, strWhy))
            return {OUT_LOST, strWhy};
        if (inject == CLoadBench::INJECT_OOM)
            throw std::bad_alloc();
        RESULT r = RunSet(set);
        if (inject == CLoadBench::INJECT_OUTSIDE)
            WriteFileText(sandbox.Out() + "-stray.txt", "written beside the output folder");
        if (inject == CLoadBench::INJECT_CRASH)
            *static_cast<volatile int*>(nullptr) = 0;
        inject = CLoadBench::INJECT_NONE;
        SetCurrentDirectoryA(szCurrent);
        // The tool set the hooks it reports through.
        RestoreHooks();
        const std::string strOutside = sandbox.Outside(set);
        if (!IsFinding(r.outcome) && !strOutside.empty())
            return {OUT_OUTSIDE, strOutside + "\n" + r.strDetail};
        return r;
    }

    unsigned long InputsPerChild() const override { return TOOL_INPUTS_PER_CHILD; }

    bool Inject(CLoadBench::INJECT fault) override
    {
        inject = fault;
        return true;
    }

    std::string KeepInput(const SPARSEPACKAGE& input, const std::string& strBase) const override
    {
        const std::string strFile = strBase + TOOL_INPUT_EXT;
        WriteFileBytes(strFile, ToolInputFileBytes(pName, input.bytes));
        // The folder as the tool saw it, for a run of the real tool.
        FILESET set;
        if (UnpackFileSet(input.bytes, set) && MakeFolders(strBase + "-files"))
        {
            Complete(set);
            WriteFileSet(set, strBase + "-files");
        }
        return strFile;
    }

protected:
    virtual RESULT RunSet(const FILESET& set) = 0;
    // The files as the tool is given them, from those the input holds.
    virtual void Complete(FILESET&) const {}

    // The seeds, then the mutants: input i after the regression cases.
    virtual unsigned long Seeds() const { return ULONG(mutator.SeedCount()); }
    virtual SPARSEPACKAGE Made(unsigned long i, std::string* pWhat) const
    {
        FILESETMUTANT m = mutator.Make(place.ullSeed, i);
        if (pWhat)
            *pWhat = "seed \"" + mutator.Seed(m.nSeed).strName + "\", then:\n" + m.strSteps;
        return SPARSEPACKAGE{PackFileSet(m.set), {}};
    }

    TOOLRUN Tool(const std::vector<std::string>& args)
    {
        std::ostringstream out, err;
        TOOLRUN r = {0, "", ""};
        try
        {
            r.nExit = zskin::RunTool(args, out, err);
        }
        catch (const std::exception& e)
        {
            r.nExit = -1;
            err << "an exception left the tool: " << e.what();
        }
        catch (...)
        {
            r.nExit = -1;
            err << "an exception of no known kind left the tool";
        }
        r.strOut = out.str();
        r.strErr = err.str();
        return r;
    }

    // The run of the tool as a result: an exception that left it ends the
    // tool as a crash does.
    static RESULT Judged(const TOOLRUN& r, const std::vector<std::string>& args)
    {
        if (r.nExit == -1)
            return {OUT_CRASH, Joined(args) + ": " + Tail(r.strErr)};
        return {r.nExit == 0 ? OUT_PLAYED : OUT_REFUSED, Tail(r.strErr)};
    }

    // Output the tool wrote with exit code 0, which build must take.
    RESULT MustBuild(const RESULT& before, const std::string& strDir, const std::string& strWhat)
    {
        const std::vector<std::string> args = {
            "build", strDir, "-o", strDir + ".exe", "--player", place.strPlayer, "--quiet"};
        if (inject == CLoadBench::INJECT_UNBUILT)
            for (const char* pText : {"main.conf", "character.ini"})
                WriteFileText(strDir + "\\" + pText, "spoilt");
        const TOOLRUN b = Tool(args);
        if (b.nExit == -1)
            return Judged(b, args);
        if (b.nExit != 0)
            return {OUT_UNBUILT, strWhat + " ended 0, and build refuses what it wrote: " +
                                     Tail(b.strErr + b.strOut)};
        return before;
    }

    const char* pName;
    TARGETPLACE place;
    CFileSetMutator mutator;
    CToolSandbox sandbox;
    CLoadBench::INJECT inject = CLoadBench::INJECT_NONE;
    std::vector<std::string> regressionFiles;
    std::vector<Bytes> regressions;
};

class CImportTarget : public CToolTarget
{
public:
    CImportTarget(const TARGETPLACE& p, const std::string& strScratch)
        : CToolTarget("import", p, ImportSeeds(strScratch))
    {
    }

protected:
    RESULT RunSet(const FILESET& set) override
    {
        const std::string strSkin = sandbox.Out() + "\\skin";
        const std::vector<std::string> args = {"import", sandbox.Source(set), "-o", strSkin};
        const RESULT r = Judged(Tool(args), args);
        return r.outcome == OUT_PLAYED ? MustBuild(r, strSkin, "import") : r;
    }
};

class CIniTarget : public CToolTarget
{
public:
    CIniTarget(const TARGETPLACE& p, const std::string& strScratch)
        : CToolTarget("ini", p, IniSeeds(strScratch))
    {
    }

protected:
    RESULT RunSet(const FILESET&) override
    {
        const std::string strExe = sandbox.Out() + "\\character.exe";
        const std::vector<std::string> build = {"build",    sandbox.In(),    "-o",     strExe,
                                                "--player", place.strPlayer, "--quiet"};
        const RESULT r = Judged(Tool(build), build);
        if (r.outcome != OUT_PLAYED)
            return r;
        // The character back as character.ini, which must build again.
        const std::string strIni = sandbox.Out() + "\\unpacked";
        const std::vector<std::string> unpack = {"unpack", strExe, "-o", strIni, "--ini"};
        const RESULT u = Judged(Tool(unpack), unpack);
        return u.outcome == OUT_PLAYED ? MustBuild(r, strIni, "unpack --ini")
               : IsFinding(u.outcome)  ? u
                                       : r;
    }
};

// The file names in strDir, as UTF-8 in lower case (ASCII letters only).
std::set<std::string> FileNames(const std::string& strDir)
{
    std::set<std::string> names;
    std::wstring dir(strDir.size() + 1, L'\0');
    dir.resize(MultiByteToWideChar(CP_ACP, 0, strDir.c_str(), int(strDir.size()), &dir[0],
                                   int(dir.size())));
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW((dir + L"\\*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return names;
    do
    {
        char sz[MAX_PATH * 3];
        const int n =
            WideCharToMultiByte(CP_UTF8, 0, fd.cFileName, -1, sz, sizeof sz, nullptr, nullptr);
        if (n > 1 && !(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.insert(zskin::LowerAscii(std::string(sz, std::size_t(n - 1))));
    } while (FindNextFileW(h, &fd));
    FindClose(h);
    return names;
}

// The pictures of the character that unpack writes (those the player
// loads) whose image is not in strDir as a file of its own: a name the
// system takes for a device is listed by no folder. Names with a path in
// them are left to the check for files outside.
std::string MissingImages(const std::string& strExe, const std::string& strDir)
{
    const zskin::CHARACTERVIEW view = zskin::ReadCharacter(strExe);
    const std::set<std::string> files = FileNames(strDir);
    std::string strMissing;
    for (const zskin::PICTUREVIEW& p : view.pictures)
    {
        const std::string strLower = zskin::LowerAscii(p.strName);
        if (!p.bLoaded || p.strName.find_first_of("\\/:") != std::string::npos ||
            files.count(strLower + ".png"))
            continue;
        strMissing += (strMissing.empty() ? "\"" : ", \"") + p.strName.substr(0, 60) + "\"";
    }
    return strMissing;
}

const char* const PACKAGE_FILE = "character.pkg";

class CPreviewTarget : public CToolTarget
{
public:
    CPreviewTarget(const TARGETPLACE& p, const std::string& strScratch)
        : CToolTarget("preview", p, SkinFolderSeeds(strScratch)), prefix(PlayerPrefix(p.strPlayer)),
          packages(PackageSeeds(p.demo, names))
    {
        prefix.resize(skinkit::SKIN_PACKAGE_OFFSET, 0);
    }

protected:
    // The player's seeds first, then the skin folders; after them two
    // mutants of a package for every one of a folder.
    unsigned long Seeds() const override
    {
        return ULONG(packages.SeedCount() + mutator.SeedCount());
    }

    SPARSEPACKAGE Made(unsigned long i, std::string* pWhat) const override
    {
        const unsigned long nPackages = ULONG(packages.SeedCount());
        const unsigned long nFolders = ULONG(mutator.SeedCount());
        if (i >= nPackages && i < nPackages + nFolders)
            return CToolTarget::Made(i - nPackages, pWhat);
        const unsigned long k = i < nPackages ? 0 : i - nPackages - nFolders;
        if (i >= nPackages && k % 3 == 2)
            return CToolTarget::Made(nFolders + k / 3, pWhat);
        const unsigned long j = i < nPackages ? i : nPackages + k / 3 * 2 + k % 3;
        skinkit::MUTANT m = packages.Make(place.ullSeed, j);
        std::string strSteps = m.strSteps;
        if (!m.holes.empty())
            strSteps += "(its holes left out: the entries end where the bytes do)\n";
        if (j >= nPackages)
            strSteps += HostileName(j, m.package);
        if (pWhat)
            *pWhat = "package seed \"" + names[m.nSeed] + "\", then:\n" + strSteps;
        FILESET set;
        set.strSource = "character.exe";
        set.Put(PACKAGE_FILE, m.package);
        return SPARSEPACKAGE{PackFileSet(set), {}};
    }

    // An input holds a character's package alone, as the player's inputs
    // do; the tool is given it after the player, as a character exe.
    void Complete(FILESET& set) const override
    {
        FUZZFILE* pPackage = set.Find(PACKAGE_FILE);
        if (!pPackage)
            return;
        Bytes exe = prefix;
        exe.insert(exe.end(), pPackage->data.begin(), pPackage->data.end());
        pPackage->strPath = set.strSource;
        pPackage->data = std::move(exe);
    }

    RESULT RunSet(const FILESET& set) override
    {
        const std::string strSource = sandbox.Source(set);
        const std::vector<std::string> preview = {
            "preview", strSource, "-o", sandbox.Out() + "\\page.html", "--player", place.strPlayer};
        const RESULT r = Judged(Tool(preview), preview);
        if (IsFinding(r.outcome) || set.strSource.empty())
            return r;
        // The character taken apart. A hostile character need not pass
        // build's checks, but every picture unpack wrote must be there.
        const std::string strDir = sandbox.Out() + "\\unpacked";
        const std::vector<std::string> unpack = {"unpack", strSource, "-o", strDir};
        const RESULT u = Judged(Tool(unpack), unpack);
        if (u.outcome != OUT_PLAYED)
            return IsFinding(u.outcome) ? u : r;
        const std::string strMissing = MissingImages(strSource, strDir);
        if (!strMissing.empty())
            return {OUT_UNBUILT, "unpack ended 0, and build finds no image of " + strMissing +
                                     " in what it wrote"};
        return r;
    }

private:
    static skinkit::CPackageMutator PackageSeeds(const Bytes& demo, std::vector<std::string>& names)
    {
        std::vector<Bytes> seeds;
        PlayerSeeds(demo, seeds, names);
        return skinkit::CPackageMutator(std::move(seeds));
    }

    // Now and then a picture's name in the main text becomes a name the
    // system treats apart or one that leads out of a folder: unpack makes
    // its file name of it.
    static std::string HostileName(unsigned long j, Bytes& package)
    {
        skinkit::CRandom rng(0xC0FFEEull * (j + 1));
        rng.Next();
        if (!rng.OneIn(3))
            return std::string();
        skinkit::SKINPACKAGE pkg;
        skinkit::SKINHEADER header;
        if (!skinkit::ParsePackage(package, pkg, header))
            return std::string();
        std::string& text = pkg.strMainConf;
        std::vector<std::size_t> starts;
        for (const char* pKey : {"PicMain=\"", "PicCap=\"", "Pic=\""})
            for (std::size_t at = text.find(pKey); at != std::string::npos;
                 at = text.find(pKey, at + 1))
                starts.push_back(at + std::strlen(pKey));
        if (starts.empty())
            return std::string();
        const std::size_t at = starts[rng.Below(std::uint32_t(starts.size()))];
        const std::size_t end = text.find(',', at);
        if (end == std::string::npos)
            return std::string();
        const std::vector<std::string>& hostile = HostileNames();
        const std::string strName = hostile[rng.Below(std::uint32_t(hostile.size()))];
        text.replace(at, end - at, strName);
        package = skinkit::BuildPackageWithHeader(pkg, skinkit::LayOutPackage(pkg).header);
        return "picture name at " + std::to_string(at) + " -> \"" + strName.substr(0, 60) + "\"\n";
    }

    Bytes prefix;
    std::vector<std::string> names;
    skinkit::CPackageMutator packages;
};

// The XML reader alone, in memory: no files, no sandbox.
class CXmlTarget : public CToolTarget
{
public:
    CXmlTarget(const TARGETPLACE& p, const std::string& strScratch)
        : CToolTarget("xml", p, XmlSeeds(strScratch))
    {
    }

    bool Start(std::string&) override { return true; }

    RESULT Run(const SPARSEPACKAGE& input, LONG) override
    {
        FILESET set;
        if (!UnpackFileSet(input.bytes, set))
            return {OUT_LOST, "the input is no file set"};
        const std::string strText =
            set.files.empty() ? std::string()
                              : std::string(set.files[0].data.begin(), set.files[0].data.end());
        zskin::CXmlReader reader;
        std::string strError;
        if (!reader.Parse(strText, strError))
            return {OUT_REFUSED, strError};
        if (!reader.Root())
            return {OUT_BROKEN, "a text read without a fault has no root element"};
        return {OUT_PLAYED, std::string()};
    }

    unsigned long InputsPerChild() const override { return 0xFFFFFFFF; }

protected:
    RESULT RunSet(const FILESET&) override { return {OUT_LOST, std::string()}; }
};

} // namespace

std::unique_ptr<CFuzzTarget> MakeToolTarget(const std::string& strName, const TARGETPLACE& place)
{
    // The seeds' PNGs are written once on the way; each process has its file.
    const std::string strScratch =
        place.strWork + "\\seed-" + std::to_string(GetCurrentProcessId()) + ".png";
    if (strName == "import")
        return std::unique_ptr<CFuzzTarget>(new CImportTarget(place, strScratch));
    if (strName == "xml")
        return std::unique_ptr<CFuzzTarget>(new CXmlTarget(place, strScratch));
    if (strName == "ini")
        return std::unique_ptr<CFuzzTarget>(new CIniTarget(place, strScratch));
    if (strName == "preview")
        return std::unique_ptr<CFuzzTarget>(new CPreviewTarget(place, strScratch));
    return nullptr;
}

} // namespace fuzz
