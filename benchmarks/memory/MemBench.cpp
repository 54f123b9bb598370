// What the pool managers cost against the system heap and the C runtime:
// small allocate/release pairs, filling and emptying with many allocations
// live, a random release/allocate pattern, and the placement and release
// work inside one block without the mutex. Prints figures; checks nothing.
// Under Wine every mutex wait is a round trip to the wine server, so a run
// takes a few minutes.
#include "memory/Mem.h"

#include "memory/KQstLink.h"
#include "memory/MemManager.h"

#include <stdio.h>
#include <stdlib.h>
#include <vector>
#include <windows.h>

namespace
{

volatile unsigned char g_uSink;

double Now()
{
    static LARGE_INTEGER f;
    if (!f.QuadPart)
        QueryPerformanceFrequency(&f);
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return double(t.QuadPart) / double(f.QuadPart);
}

// Microseconds per operation.
class CStopwatch
{
public:
    CStopwatch() : dStart(Now()) {}
    double Per(int nOps) const { return (Now() - dStart) * 1e6 / nOps; }

private:
    double dStart;
};

// One way to allocate and release, so every figure is taken the same way.
struct ALLOCATOR
{
    const char* pName;
    void* (*pfnAlloc)(DWORD);
    void (*pfnFree)(void*, DWORD);
};

void* PoolAlloc(DWORD n)
{
    return MemAlloc(n);
}
void PoolFree(void* p, DWORD)
{
    MemFree(p);
}
void PoolFreeSized(void* p, DWORD n)
{
    MemFreeSized(p, n);
}
void* SystemAlloc(DWORD n)
{
    return HeapAlloc(GetProcessHeap(), 0, n);
}
void SystemFree(void* p, DWORD)
{
    HeapFree(GetProcessHeap(), 0, p);
}
void* RuntimeAlloc(DWORD n)
{
    return malloc(n);
}
void RuntimeFree(void* p, DWORD)
{
    free(p);
}

const ALLOCATOR ALLOCATORS[] = {
    {"MemAlloc/MemFree", PoolAlloc, PoolFree},
    {"MemAlloc/MemFreeSized", PoolAlloc, PoolFreeSized},
    {"HeapAlloc/HeapFree", SystemAlloc, SystemFree},
    {"malloc/free", RuntimeAlloc, RuntimeFree},
};
const int ALLOCATOR_COUNT = sizeof ALLOCATORS / sizeof ALLOCATORS[0];

void Touch(void* p)
{
    static_cast<unsigned char*>(p)[0] = 1;
    g_uSink = static_cast<unsigned char*>(p)[0];
}

double Pairs(const ALLOCATOR& a, DWORD dwSize, int nPairs)
{
    CStopwatch watch;
    for (int i = 0; i < nPairs; ++i)
    {
        void* p = a.pfnAlloc(dwSize);
        Touch(p);
        a.pfnFree(p, dwSize);
    }
    return watch.Per(nPairs);
}

// Sizes as the player asks for them: mostly small records and buffers.
DWORD SizeAt(unsigned i)
{
    static const DWORD SIZES[] = {12, 4, 24, 16, 40, 8, 100, 20, 64, 180};
    return SIZES[i % (sizeof SIZES / sizeof SIZES[0])];
}

struct FILLCOST
{
    double dAlloc; // per allocation while filling
    double dFree;  // per release, oldest first
};

FILLCOST Fill(const ALLOCATOR& a, int nLive)
{
    std::vector<void*> ap(static_cast<size_t>(nLive));
    FILLCOST c;
    {
        CStopwatch watch;
        for (int i = 0; i < nLive; ++i)
        {
            ap[size_t(i)] = a.pfnAlloc(SizeAt(unsigned(i)));
            Touch(ap[size_t(i)]);
        }
        c.dAlloc = watch.Per(nLive);
    }
    CStopwatch watch;
    for (int i = 0; i < nLive; ++i)
        a.pfnFree(ap[size_t(i)], SizeAt(unsigned(i)));
    c.dFree = watch.Per(nLive);
    return c;
}

unsigned Random(unsigned& uSeed)
{
    uSeed = uSeed * 1103515245u + 12345u;
    return uSeed >> 8;
}

// With nLive allocations live, nSteps times: release a random one and
// allocate a new one of a random size in its place.
double Churn(const ALLOCATOR& a, int nLive, int nSteps, DWORD dwMaxSize)
{
    std::vector<void*> ap(static_cast<size_t>(nLive));
    std::vector<DWORD> adw(static_cast<size_t>(nLive));
    unsigned uSeed = 12345;
    for (int i = 0; i < nLive; ++i)
    {
        adw[size_t(i)] = 1 + Random(uSeed) % dwMaxSize;
        ap[size_t(i)] = a.pfnAlloc(adw[size_t(i)]);
    }
    CStopwatch watch;
    for (int s = 0; s < nSteps; ++s)
    {
        const size_t k = Random(uSeed) % unsigned(nLive);
        a.pfnFree(ap[k], adw[k]);
        adw[k] = 1 + Random(uSeed) % dwMaxSize;
        ap[k] = a.pfnAlloc(adw[k]);
        Touch(ap[k]);
    }
    const double d = watch.Per(nSteps);
    for (int i = 0; i < nLive; ++i)
        a.pfnFree(ap[size_t(i)], adw[size_t(i)]);
    return d;
}

DWORD BlockCount(const CMemManager* pPool)
{
    return pPool->pBlockList->GetCount();
}

// One block of a pool driven through the manager's block operations, which
// take no lock: filled to 90 % in order, then nSteps times one random
// allocation released and a new one of a random size placed by the gap
// search, which runs from the top of the block down.
void BlockWork(const char* pName, DWORD dwBlock, DWORD dwMin, DWORD dwMax, int nSteps)
{
    CMemManager m;
    if (!m.Init(dwBlock))
        return;
    MEMBLOCK* pBlock = static_cast<MEMBLOCK*>(m.pBlockList->GetFirst()->pData);
    std::vector<void*> ap;
    std::vector<DWORD> adw;
    unsigned uSeed = 777;
    DWORD dwUsed = 0;
    double t0 = Now();
    while (dwUsed < dwBlock / 10 * 9)
    {
        const DWORD n = dwMin + Random(uSeed) % (dwMax - dwMin + 1);
        LINKNODE* pNode = m.AllocInBlock(pBlock, n, 0);
        if (!pNode)
            break;
        ap.push_back(static_cast<MEMNODE*>(pNode->pData)->pMemNodeAddr);
        adw.push_back(n);
        dwUsed += n;
    }
    const double dFill = (Now() - t0) * 1e6 / double(ap.size());
    int nMissed = 0;
    t0 = Now();
    for (int i = 0; i < nSteps; ++i)
    {
        const size_t k = Random(uSeed) % ap.size();
        if (ap[k])
            m.FreeInBlock(pBlock, ap[k]);
        LINKNODE* pNode = m.AllocInBlock(pBlock, dwMin + Random(uSeed) % (dwMax - dwMin + 1), 0);
        ap[k] = pNode ? static_cast<MEMNODE*>(pNode->pData)->pMemNodeAddr : nullptr;
        nMissed += pNode ? 0 : 1;
    }
    const double dChurn = (Now() - t0) * 1e6 / nSteps;
    printf("%-34s %6lu %9.3f %9.3f %8.1f %%\n", pName, static_cast<unsigned long>(ap.size()), dFill,
           dChurn, 100.0 * nMissed / nSteps);
    m.Release();
}

// What one locked step costs by itself: each manager operation waits for and
// releases its mutex once.
void PrintLockCost(int nPairs)
{
    HANDLE hMutex = CreateMutexA(nullptr, FALSE, nullptr);
    CStopwatch watch;
    for (int i = 0; i < nPairs; ++i)
    {
        WaitForSingleObject(hMutex, INFINITE);
        ReleaseMutex(hMutex);
    }
    printf("One uncontended mutex wait and release: %.2f us. MemAlloc takes one; MemFree one\n"
           "per manager asked (1 to 5) and one more; MemFreeSized one.\n",
           watch.Per(nPairs));
    CloseHandle(hMutex);
}

void PrintHeader(const char* pTitle)
{
    printf("\n%s (us per operation)\n%-26s %9s %9s %9s %9s %9s %9s\n", pTitle, "", "MemFree",
           "FreeSized", "HeapFree", "free", "/HeapFree", "/free");
}

// Pools through MemFree and MemFreeSized, then HeapAlloc and malloc, and the
// first against the last two; a figure not taken shows as a dash.
void PrintRow(const char* pName, const double* ad)
{
    char szSized[16] = "        -";
    if (ad[1] != 0)
        sprintf(szSized, "%9.2f", ad[1]);
    printf("%-26s %9.2f %s %9.3f %9.3f %8.0fx %8.0fx\n", pName, ad[0], szSized, ad[2], ad[3],
           ad[0] / ad[2], ad[0] / ad[3]);
}

} // namespace

int main()
{
    if (!MemInit())
        return 1;
    PrintLockCost(5000);

    PrintHeader("Allocate and release at once");
    const DWORD adwPairSizes[] = {16, 100, 1000, 40000};
    for (DWORD dwSize : adwPairSizes)
    {
        double ad[ALLOCATOR_COUNT];
        for (int i = 0; i < ALLOCATOR_COUNT; ++i)
            ad[i] = Pairs(ALLOCATORS[i], dwSize, i < 2 ? 5000 : 300000);
        char sz[64];
        wsprintfA(sz, "%lu-byte pairs", dwSize);
        PrintRow(sz, ad);
    }

    PrintHeader("Fill, then release oldest first (sizes 4 to 180 bytes)");
    for (int nLive : {1000, 100000})
    {
        double adAlloc[ALLOCATOR_COUNT], adFree[ALLOCATOR_COUNT];
        for (int i = 0; i < ALLOCATOR_COUNT; ++i)
        {
            // A hundred thousand sized releases would only take long.
            if (i == 1 && nLive > 1000)
            {
                adAlloc[i] = adFree[i] = 0;
                continue;
            }
            const FILLCOST c = Fill(ALLOCATORS[i], nLive);
            adAlloc[i] = c.dAlloc;
            adFree[i] = c.dFree;
        }
        char sz[64];
        wsprintfA(sz, "allocate, %d live", nLive);
        PrintRow(sz, adAlloc);
        wsprintfA(sz, "release, %d live", nLive);
        PrintRow(sz, adFree);
    }

    PrintHeader("Random release and allocate with many live");
    struct
    {
        int nLive;
        DWORD dwMaxSize;
        const char* pName;
    } const churns[] = {
        {1000, 31, "1000 live, 1-31 bytes"},     {10000, 31, "10000 live, 1-31 bytes"},
        {1000, 190, "1000 live, 1-190 bytes"},   {10000, 190, "10000 live, 1-190 bytes"},
        {2000, 4000, "2000 live, 1-4000 bytes"},
    };
    for (const auto& c : churns)
    {
        double ad[ALLOCATOR_COUNT];
        for (int i = 0; i < ALLOCATOR_COUNT; ++i)
            ad[i] = Churn(ALLOCATORS[i], c.nLive, i < 2 ? 5000 : 200000, c.dwMaxSize);
        PrintRow(c.pName, ad);
    }
    printf("Blocks the pools hold afterwards: 2 KB %lu, 64 KB %lu, 256 KB %lu, 2 MB %lu\n",
           static_cast<unsigned long>(BlockCount(g_pMemManager2K)),
           static_cast<unsigned long>(BlockCount(g_pMemManager64K)),
           static_cast<unsigned long>(BlockCount(g_pMemManager256K)),
           static_cast<unsigned long>(BlockCount(g_pMemManager2M)));

    printf("\nOne block's own work, without the mutex (us per operation)\n%-34s %6s %9s %9s "
           "%10s\n",
           "block and request sizes", "live", "in order", "random", "no gap");
    BlockWork("2 KB block, 1-31 bytes", 2048, 1, 31, 20000);
    BlockWork("64 KB block, 32-191 bytes", 65536, 32, 191, 20000);
    BlockWork("256 KB block, 192-2000 bytes", 262144, 192, 2000, 20000);
    BlockWork("2 MB block, 32-191 bytes", 2097152, 32, 191, 2000);
    MemShutdown();
    return 0;
}
