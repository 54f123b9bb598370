#include "FuzzTarget.h"

#include "FuzzPlayerTarget.h"
#include "tool/ToolTargets.h"

#include <algorithm>

namespace fuzz
{

namespace
{

// Slots of each target in the pattern. A tool input writes and reads
// files and builds a character, tens of times as long as a player's load
// or an XML text: these weights share a run's time about evenly between
// the player and the tool's readers.
unsigned long WeightOf(const std::string& strName)
{
    if (strName == "player")
        return 24;
    if (strName == "xml")
        return 16;
    if (strName == "import")
        return 3;
    return 2;
}

} // namespace

bool ParseTargets(const std::string& strList, std::vector<std::string>& names)
{
    names.clear();
    if (strList == "all")
    {
        names.assign(std::begin(TARGET_NAMES), std::end(TARGET_NAMES));
        return true;
    }
    for (std::string::size_type at = 0; at <= strList.size();)
    {
        std::string::size_type end = strList.find(',', at);
        if (end == std::string::npos)
            end = strList.size();
        const std::string strName = strList.substr(at, end - at);
        if (std::find(std::begin(TARGET_NAMES), std::end(TARGET_NAMES), strName) ==
                std::end(TARGET_NAMES) ||
            std::find(names.begin(), names.end(), strName) != names.end())
            return false;
        names.push_back(strName);
        at = end + 1;
    }
    return !names.empty();
}

std::unique_ptr<CFuzzTarget> MakeTarget(const std::string& strName, const TARGETPLACE& place)
{
    if (strName == "player")
        return std::unique_ptr<CFuzzTarget>(new CPlayerTarget(place));
    return MakeToolTarget(strName, place);
}

CTargetSet::CTargetSet(const std::vector<std::string>& names, const TARGETPLACE& place)
{
    for (const std::string& n : names)
    {
        targets.push_back(MakeTarget(n, place));
        weights.push_back(WeightOf(n));
    }
    // Smooth weighted round robin: each slot goes to the target furthest
    // behind its share, so the targets' slots are spread through the pattern.
    unsigned long nTotal = 0;
    for (unsigned long w : weights)
        nTotal += w;
    std::vector<long> credit(targets.size(), 0);
    for (unsigned long s = 0; s < nTotal; ++s)
    {
        std::size_t best = 0;
        for (std::size_t t = 0; t < targets.size(); ++t)
        {
            credit[t] += long(weights[t]);
            if (credit[t] > credit[best])
                best = t;
        }
        credit[best] -= long(nTotal);
        pattern.push_back(best);
    }
}

std::size_t CTargetSet::TargetOf(unsigned long i, unsigned long* pLocal) const
{
    // Every target's fixed inputs first, one target after another.
    for (std::size_t t = 0; t < targets.size(); ++t)
    {
        if (i < targets[t]->Fixed())
        {
            if (pLocal)
                *pLocal = i;
            return t;
        }
        i -= targets[t]->Fixed();
    }
    const unsigned long nCycle = i / ULONG(pattern.size());
    const std::size_t nSlot = i % pattern.size();
    const std::size_t t = pattern[nSlot];
    if (pLocal)
        *pLocal = targets[t]->Fixed() + nCycle * weights[t] +
                  ULONG(std::count(pattern.begin(), pattern.begin() + std::ptrdiff_t(nSlot), t));
    return t;
}

unsigned long CTargetSet::RunIndex(std::size_t t, unsigned long j) const
{
    unsigned long nBefore = 0;
    for (std::size_t k = 0; k < t; ++k)
        nBefore += targets[k]->Fixed();
    if (j < targets[t]->Fixed())
        return nBefore + j;
    j -= targets[t]->Fixed();
    const unsigned long nCycle = j / weights[t];
    unsigned long nRank = j % weights[t];
    std::size_t nSlot = 0;
    for (; nSlot < pattern.size(); ++nSlot)
        if (pattern[nSlot] == t && nRank-- == 0)
            break;
    return Fixed() + nCycle * ULONG(pattern.size()) + ULONG(nSlot);
}

unsigned long CTargetSet::FixedEnd() const
{
    return Fixed();
}

unsigned long CTargetSet::Regressions() const
{
    unsigned long n = 0;
    for (const auto& t : targets)
        n += t->Regressions();
    return n;
}

unsigned long CTargetSet::Fixed() const
{
    unsigned long n = 0;
    for (const auto& t : targets)
        n += t->Fixed();
    return n;
}

skinkit::SPARSEPACKAGE CTargetSet::Input(unsigned long i, std::string* pWhat) const
{
    unsigned long j = 0;
    const std::size_t t = TargetOf(i, &j);
    skinkit::SPARSEPACKAGE input = targets[t]->Input(j, pWhat);
    // With one target the words stay as they always were.
    if (pWhat && targets.size() > 1)
        *pWhat = std::string(targets[t]->Name()) + " input " + std::to_string(j) + ": " + *pWhat;
    return input;
}

} // namespace fuzz
