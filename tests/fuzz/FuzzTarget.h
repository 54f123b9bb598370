// What the fuzz driver runs inputs on: the player's whole load, or one of
// the skin tool's readers. A target makes its inputs - regression cases and
// seeds unchanged first, then mutants, all from the run's seed and the
// input's number - and runs one input in the child process, judging what
// it did. A run over several targets interleaves their inputs by fixed
// weights (CTargetSet), so any input number names the same input again.
#pragma once

#include "FuzzLoad.h"
#include "FuzzShared.h"

#include "PackageWriter.h"

#include <memory>
#include <string>
#include <vector>

namespace fuzz
{

// Where a child runs its inputs, and what they are made from.
struct TARGETPLACE
{
    unsigned long long ullSeed = 1;
    std::string strWork;        // the run's work folder, shared by the lanes
    unsigned long nLane = 0;    // this child's lane: its own files in strWork
    std::string strPlayer;      // the player exe (Windows path)
    std::string strRegressions; // the player's regression cases
    skinkit::Bytes demo;        // the demo character's package, or nothing
    unsigned long dwSlowMs = 0; // the player's start slower than this is a finding; 0 never
};

class CFuzzTarget
{
public:
    virtual ~CFuzzTarget() = default;

    virtual const char* Name() const = 0;
    // The inputs run unchanged first: regression cases, then seeds.
    virtual unsigned long Regressions() const = 0;
    virtual unsigned long Fixed() const = 0;
    // Input i of the target; *pWhat says what it was made from.
    virtual skinkit::SPARSEPACKAGE Input(unsigned long i, std::string* pWhat) const = 0;

    // In the child, once before its first input of the target.
    virtual bool Start(std::string& strWhy) = 0;
    // One input; nIndex is its number in the whole run, for the watchdog.
    virtual RESULT Run(const skinkit::SPARSEPACKAGE& input, LONG nIndex) = 0;
    // A fault put in on purpose into the next run; false when the target
    // has no way to.
    virtual bool Inject(CLoadBench::INJECT) { return false; }
    // A child that has run this many inputs of the target makes way for a
    // fresh one: what a run leaves behind in the process stays small.
    virtual unsigned long InputsPerChild() const { return 0xFFFFFFFF; }

    // The input as a finding's file (its name ends in the extension given),
    // and beside it, at strBase, whatever shows it best.
    virtual std::string KeepInput(const skinkit::SPARSEPACKAGE& input,
                                  const std::string& strBase) const = 0;
};

// The targets a run may name, all of them under "all".
const char* const TARGET_NAMES[] = {"player", "import", "xml", "ini", "preview"};
// Every name of a comma-separated list known: "player", "all", or names.
bool ParseTargets(const std::string& strList, std::vector<std::string>& names);

std::unique_ptr<CFuzzTarget> MakeTarget(const std::string& strName, const TARGETPLACE& place);

// Several targets in one run. Input i of the run is input j of target t:
// every target's fixed inputs come first, one target after another; the
// mutants follow in a pattern of slots the weights lay out, repeated.
class CTargetSet
{
public:
    CTargetSet(const std::vector<std::string>& names, const TARGETPLACE& place);

    std::size_t Count() const { return targets.size(); }
    CFuzzTarget& Target(std::size_t t) const { return *targets[t]; }
    // The target of run input i, and its number there.
    std::size_t TargetOf(unsigned long i, unsigned long* pLocal = nullptr) const;
    // The run input that is input j of target t.
    unsigned long RunIndex(std::size_t t, unsigned long j) const;
    // Inputs a run needs so that every target's fixed inputs are run.
    unsigned long FixedEnd() const;
    unsigned long Regressions() const;
    unsigned long Fixed() const;
    skinkit::SPARSEPACKAGE Input(unsigned long i, std::string* pWhat) const;

private:
    std::vector<std::unique_ptr<CFuzzTarget>> targets;
    std::vector<std::size_t> pattern; // slot: target
    std::vector<unsigned long> weights;
};

} // namespace fuzz
