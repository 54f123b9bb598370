// The player's target: hostile packages after the player, loaded and played
// in this process (CLoadBench). Its inputs are the regression cases kept as
// files and those made in code, the code seeds and the demo character
// unchanged, then mutants of the seeds (CPackageMutator).
#pragma once

#include "FuzzLoad.h"
#include "FuzzTarget.h"

#include "Mutator.h"

namespace fuzz
{

// The seeds of the player's mutants, with their names.
void PlayerSeeds(const skinkit::Bytes& demo, std::vector<skinkit::Bytes>& seeds,
                 std::vector<std::string>& names);

// What stands before the package in the input file: the player, or a
// made-up image when it cannot be read.
skinkit::Bytes PlayerPrefix(const std::string& strPlayer);

class CPlayerTarget : public CFuzzTarget
{
public:
    explicit CPlayerTarget(const TARGETPLACE& place);

    const char* Name() const override { return "player"; }
    unsigned long Regressions() const override { return ULONG(regressions.size()); }
    unsigned long Fixed() const override { return ULONG(regressions.size() + mutator.SeedCount()); }
    skinkit::SPARSEPACKAGE Input(unsigned long i, std::string* pWhat) const override;
    bool Start(std::string& strWhy) override;
    RESULT Run(const skinkit::SPARSEPACKAGE& input, LONG nIndex) override;
    bool Inject(CLoadBench::INJECT fault) override
    {
        bench.InjectNext(fault);
        return true;
    }
    std::string KeepInput(const skinkit::SPARSEPACKAGE& input,
                          const std::string& strBase) const override;

    // The player's bench itself, for a replay that names every leak.
    CLoadBench& Bench() { return bench; }
    bool StartBench(const std::string& strFile);

private:
    TARGETPLACE place;
    DWORD dwSlowMs;
    std::vector<std::string> names;
    skinkit::CPackageMutator mutator;
    std::vector<std::string> regressionFiles;
    std::vector<skinkit::SPARSEPACKAGE> regressions;
    CLoadBench bench;
};

} // namespace fuzz
