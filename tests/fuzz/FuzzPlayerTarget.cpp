#include "FuzzPlayerTarget.h"

#include "FuzzFiles.h"
#include "FuzzGuards.h"
#include "FuzzSeeds.h"

#include <stdio.h>

namespace fuzz
{

using skinkit::Bytes;
using skinkit::SPARSEPACKAGE;

void PlayerSeeds(const Bytes& demo, std::vector<Bytes>& seeds, std::vector<std::string>& names)
{
    for (SEEDPACKAGE& s : CodeSeeds())
    {
        names.push_back(s.strName);
        seeds.push_back(std::move(s.package));
    }
    if (!demo.empty())
    {
        names.push_back("demo");
        seeds.push_back(demo);
    }
}

Bytes PlayerPrefix(const std::string& strPlayer)
{
    Bytes player;
    if (!ReadFileBytes(strPlayer, player) || player.size() >= skinkit::SKIN_PACKAGE_OFFSET)
    {
        // Without the player a made-up image stands before the package.
        player.assign(4096, 'M');
        player[1] = 'Z';
    }
    return player;
}

namespace
{

std::vector<Bytes> SeedsOf(const Bytes& demo, std::vector<std::string>& names)
{
    std::vector<Bytes> seeds;
    PlayerSeeds(demo, seeds, names);
    return seeds;
}

} // namespace

CPlayerTarget::CPlayerTarget(const TARGETPLACE& p)
    : place(p), dwSlowMs(p.dwSlowMs), mutator(SeedsOf(p.demo, names))
{
    for (const std::string& f : FilesIn(place.strRegressions))
    {
        SPARSEPACKAGE sparse;
        if (ReadInputFile(f, sparse))
        {
            regressionFiles.push_back(f);
            regressions.push_back(std::move(sparse));
        }
    }
    for (MADECASE& c : MadeRegressions())
    {
        regressionFiles.push_back("made by the driver: " + c.strName);
        regressions.push_back(std::move(c.package));
    }
}

SPARSEPACKAGE CPlayerTarget::Input(unsigned long i, std::string* pWhat) const
{
    if (i < regressions.size())
    {
        if (pWhat)
            *pWhat = "regression case " + regressionFiles[i] + "\n";
        return regressions[i];
    }
    skinkit::MUTANT m = mutator.Make(place.ullSeed, i - regressions.size());
    if (pWhat)
        *pWhat = "seed \"" + names[m.nSeed] + "\", then:\n" + m.strSteps;
    return SPARSEPACKAGE{std::move(m.package), std::move(m.holes)};
}

bool CPlayerTarget::StartBench(const std::string& strFile)
{
    return bench.Init(PlayerPrefix(place.strPlayer), strFile);
}

bool CPlayerTarget::Start(std::string& strWhy)
{
    if (!StartBench(place.strWork + "\\input-" + std::to_string(place.nLane) + ".exe"))
    {
        strWhy = "no input file in " + place.strWork;
        return false;
    }
    // Whatever the code makes once per process is made before the first
    // count of live allocations.
    bench.Run(SPARSEPACKAGE{mutator.Seed(0), {}}, false);
    return true;
}

// One input, judged slow only when its start takes as long again in a
// second run: a machine busy with something else for a moment makes no
// finding.
RESULT CPlayerTarget::Run(const SPARSEPACKAGE& input, LONG nIndex)
{
    double adMs[2] = {0, 0};
    RESULT r = {OUT_LOST, std::string()};
    for (double& dMs : adMs)
    {
        // The watchdog times each run on its own.
        if (&dMs != adMs)
            BeginInput(nIndex);
        r = bench.Run(input, false);
        dMs = r.dStartMs;
        if (IsFinding(r.outcome) || dwSlowMs == 0 || dMs <= dwSlowMs)
            return r;
    }
    char sz[160];
    sprintf(sz, "started in %.0f ms, and in %.0f ms run again, to %s (a user waits %lu ms at most)",
            adMs[0], adMs[1], r.outcome == OUT_PLAYED ? "play" : "refuse", dwSlowMs);
    return {OUT_SLOW, sz};
}

std::string CPlayerTarget::KeepInput(const SPARSEPACKAGE& input, const std::string& strBase) const
{
    // An input with holes is kept as its description: it may be gigabytes.
    const std::string strFile = strBase + (input.holes.empty() ? ".pkg" : ".spkg");
    WriteFileBytes(strFile, input.holes.empty() ? input.bytes : SparseFileBytes(input));
    return strFile;
}

} // namespace fuzz
