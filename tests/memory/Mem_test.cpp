// Size-class routing at every bound, release by ownership, the pending tag,
// and the assertion on an address nobody handed out.
#include "memory/Mem.h"

#include "memory/LargeMemManager.h"
#include "memory/MemManager.h"
#include "support/TestAlerts.h"

#include <gtest/gtest.h>

namespace
{

enum Manager
{
    POOL_2K,
    POOL_64K,
    POOL_256K,
    POOL_2M,
    LARGE,
    NOBODY
};

Manager Owner(void* p)
{
    if (g_pMemManager2K->Owns(p))
        return POOL_2K;
    if (g_pMemManager64K->Owns(p))
        return POOL_64K;
    if (g_pMemManager256K->Owns(p))
        return POOL_256K;
    if (g_pMemManager2M->Owns(p))
        return POOL_2M;
    if (g_pLargeMemManager->Owns(p))
        return LARGE;
    return NOBODY;
}

DWORD Live(Manager m)
{
    switch (m)
    {
    case POOL_2K:
        return g_pMemManager2K->GetLiveCount();
    case POOL_64K:
        return g_pMemManager64K->GetLiveCount();
    case POOL_256K:
        return g_pMemManager256K->GetLiveCount();
    case POOL_2M:
        return g_pMemManager2M->GetLiveCount();
    case LARGE:
        return g_pLargeMemManager->GetLiveCount();
    default:
        return 0;
    }
}

struct RouteCase
{
    DWORD dwSize;
    Manager manager;
};

class MemRouting : public testing::TestWithParam<RouteCase>
{
};

TEST_P(MemRouting, SizeChoosesTheManagerAndFreeReturnsItThere)
{
    const RouteCase& c = GetParam();
    const DWORD dwBefore = Live(c.manager);
    void* p = MemAlloc(c.dwSize);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(c.manager, Owner(p));
    EXPECT_EQ(dwBefore + 1, Live(c.manager));
    if (c.dwSize)
        static_cast<char*>(p)[c.dwSize - 1] = 1; // the whole request is usable
    MemFree(p);
    EXPECT_EQ(dwBefore, Live(c.manager));
}

TEST_P(MemRouting, SizedFreeGoesStraightToTheClassManager)
{
    const RouteCase& c = GetParam();
    const DWORD dwBefore = Live(c.manager);
    void* p = MemAlloc(c.dwSize);
    MemFreeSized(p, c.dwSize);
    EXPECT_EQ(dwBefore, Live(c.manager));
}

INSTANTIATE_TEST_SUITE_P(Bounds, MemRouting,
                         testing::Values(RouteCase{0, POOL_2K}, RouteCase{31, POOL_2K},
                                         RouteCase{32, POOL_64K}, RouteCase{191, POOL_64K},
                                         RouteCase{192, POOL_256K}, RouteCase{32767, POOL_256K},
                                         RouteCase{32768, POOL_2M}, RouteCase{524287, POOL_2M},
                                         RouteCase{524288, LARGE}, RouteCase{3000000, LARGE}));

class Sample : public CMem
{
public:
    virtual ~Sample() {}
    char ab[40];
};

TEST(MemClassOperators, ObjectsAndArraysComeFromTheManager)
{
    Sample* p = new Sample;
    EXPECT_EQ(POOL_64K, Owner(p));
    const DWORD dwLive = Live(POOL_64K);
    delete p;
    EXPECT_EQ(dwLive - 1, Live(POOL_64K));

    // 100 elements of 44 bytes and the count in front: well inside 256K's class.
    Sample* pArray = new Sample[100];
    const DWORD dwLive256 = Live(POOL_256K);
    EXPECT_NE(NOBODY, Owner(reinterpret_cast<char*>(pArray) - sizeof(size_t)));
    delete[] pArray;
    EXPECT_EQ(dwLive256 - 1, Live(POOL_256K));
}

TEST(MemFreeUnowned, AssertsWithLine121AndReleasesNothing)
{
    TestAlerts::Reset();
    void* pKept = MemAlloc(100);
    const DWORD dwLive = Live(POOL_64K);
    int nOnStack = 0;
    MemFree(&nOnStack);
    ASSERT_EQ(1u, TestAlerts::Boxes().size());
    const std::string& strText = TestAlerts::Boxes()[0].strText;
    EXPECT_EQ(0u, strText.find("File "));
    EXPECT_NE(std::string::npos, strText.find(", line 121 : 0"));
    EXPECT_EQ("Assertion Failed", TestAlerts::Boxes()[0].strCaption);
    EXPECT_EQ(1, TestAlerts::Breaks());
    EXPECT_EQ(dwLive, Live(POOL_64K));

    TestAlerts::Reset();
    MemFree(nullptr);
    EXPECT_EQ(1u, TestAlerts::Boxes().size());
    MemFree(pKept);
}

TEST(MemAllocTag, OnlyTheNextAllocationTakesAPendingTag)
{
    MemSetAllocTag(0x00070003);
    MemSetAllocTag(0x00090009);
    EXPECT_EQ(0x00070003u, MemGetAllocTag()) << "a pending tag is not replaced";
    void* p = MemAlloc(8);
    EXPECT_EQ(0u, MemGetAllocTag());
    MemSetAllocTag(0x00090009);
    EXPECT_EQ(0x00090009u, MemGetAllocTag());
    void* q = MemAlloc(600000);
    EXPECT_EQ(0u, MemGetAllocTag());
    MemFree(p);
    MemFree(q);
}

TEST(MemCopy, ZeroAndCopy)
{
    CMem mem;
    char ab[6] = "abcde";
    char cd[6] = "zzzzz";
    mem.CopyMem(cd, ab, 3);
    EXPECT_STREQ("abczz", cd);
    mem.ZeroMem(cd + 1, 2);
    EXPECT_EQ('a', cd[0]);
    EXPECT_EQ(0, cd[1]);
    EXPECT_EQ(0, cd[2]);
    EXPECT_EQ('z', cd[3]);
}

} // namespace

namespace
{

TEST(MemExhaustion, ARequestNearFourGigabytesFailsWithTheAssertion)
{
    TestAlerts::Reset();
    EXPECT_EQ(nullptr, MemAlloc(0xFFFFFFF8u));
    ASSERT_EQ(1u, TestAlerts::Boxes().size());
    EXPECT_NE(std::string::npos, TestAlerts::Boxes()[0].strText.find(", line 688 : 0"));
}

} // namespace
