// The node lists: linking and counting, lookups under each find policy, the
// top-down gap search, the assertions of lists used against their policy, and
// the report lines written to link.log.
#include "memory/KQstLink.h"

#include "MemInspect.h"
#include "support/TestAlerts.h"

#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <stdlib.h>
#include <string>

namespace
{

using mem_test::LinkLogOf;
using mem_test::NodeLine;

// Turns a plain number into an address for a node; no memory stands behind it.
BYTE* At(UINT_PTR n)
{
    return reinterpret_cast<BYTE*>(n);
}

// Comes from the heap because the list it is pushed to takes it over and frees it under
// LINK_FREE_MEMNODE.
MEMNODE* Mem(void* p, DWORD dwSize, DWORD dwTag = 0)
{
    MEMNODE* pMem = static_cast<MEMNODE*>(malloc(sizeof(MEMNODE)));
    *pMem = MEMNODE{p, dwSize, dwTag};
    return pMem;
}

// A list of MEMNODEs that destroys them itself.
class NodeList : public testing::Test
{
protected:
    // Alerts are reset last, so a test counts just the boxes and breaks it raises itself.
    void SetUp() override
    {
        pList = KQstLink::New();
        ASSERT_NE(nullptr, pList);
        pList->SetPolicies(LINK_FREE_MEMNODE, LINK_FIND_EXACT, LINK_GAP_SEARCH, LINK_DUMP_NODES);
        TestAlerts::Reset();
    }
    void TearDown() override { KQstLink::Delete(pList); }

    std::vector<void*> Addresses() const
    {
        std::vector<void*> v;
        for (LINKNODE* n = pList->GetFirst(); n; n = pList->GetNext(n))
            v.push_back(static_cast<MEMNODE*>(n->pData)->pMemNodeAddr);
        return v;
    }

    KQstLink* pList = nullptr;
};

TEST_F(NodeList, LinksInOrderAndKeepsThePeakCount)
{
    EXPECT_EQ(0u, pList->GetCount());
    EXPECT_EQ(nullptr, pList->GetFirst());
    EXPECT_EQ(nullptr, pList->GetLast());

    LINKNODE* pA = pList->PushBack(Mem(At(0x100), 1));
    LINKNODE* pB = pList->PushBack(Mem(At(0x300), 1));
    // Pushed last but linked between the other two, so the order checked below comes from the
    // links and not from the time of insertion.
    LINKNODE* pC = pList->InsertAfter(Mem(At(0x200), 1), pA);
    EXPECT_EQ((std::vector<void*>{At(0x100), At(0x200), At(0x300)}), Addresses());
    EXPECT_EQ(pA, pList->GetFirst());
    EXPECT_EQ(pB, pList->GetLast());
    EXPECT_EQ(pC, pList->GetNext(pA));
    EXPECT_EQ(pC, pList->GetPrev(pB));
    EXPECT_EQ(nullptr, pList->GetPrev(pA));
    EXPECT_EQ(nullptr, pList->GetNext(pB));
    EXPECT_EQ(3u, pList->GetCount());

    pList->Remove(pC);
    EXPECT_EQ((std::vector<void*>{At(0x100), At(0x300)}), Addresses());
    EXPECT_EQ(2u, pList->dwNodeNum);
    EXPECT_EQ(3u, pList->dwMaxNodeNum);
    // The count goes from 2 back to 3, which equals the peak and so must not raise it.
    pList->PushBack(Mem(At(0x400), 1));
    EXPECT_EQ(3u, pList->dwMaxNodeNum);
    pList->RemoveAll();
    EXPECT_EQ(0u, pList->dwNodeNum);
    EXPECT_EQ(3u, pList->dwMaxNodeNum) << "the peak stays after the nodes are gone";
    EXPECT_EQ(nullptr, pList->GetFirst());
}

// One lookup and the node it must give from each end. The two indexes differ just for
// LINK_FIND_COMPARE at 0x110, where nodes 1 and 2 share the address and the end the search starts
// from decides.
struct FINDCASE
{
    DWORD dwFindType;
    UINT_PTR uAddr;
    int nForward; // index of the node found, -1 for none
    int nBackward;
};

// Nodes: 0 [0x100,+0x10)  1 0x110 size 0  2 [0x110,+8)  3 [0x200,+4)
const FINDCASE FIND_CASES[] = {
    {LINK_FIND_RANGE, 0x100, 0, 0},   {LINK_FIND_RANGE, 0x10F, 0, 0},
    {LINK_FIND_RANGE, 0x110, 2, 2},   {LINK_FIND_RANGE, 0x118, -1, -1},
    {LINK_FIND_RANGE, 0xFF, -1, -1},  {LINK_FIND_RANGE, 0x203, 3, 3},
    {LINK_FIND_EXACT, 0x110, 2, 2},   {LINK_FIND_EXACT, 0x108, -1, -1},
    {LINK_FIND_EXACT, 0x200, 3, 3},   {LINK_FIND_COMPARE, 0x110, 1, 2},
    {LINK_FIND_COMPARE, 0x100, 0, 0}, {LINK_FIND_COMPARE, 0x104, -1, -1},
};

// A range holds its first byte but not the one past its end: 0x10F is still in node 0, 0x110 is
// not, and 0x118 is past node 2. Node 1 has size 0, so range and exact lookups pass over it, while
// a compare lookup looks at the address alone and can return it.
TEST_F(NodeList, FindsByItsPolicyFromEitherEnd)
{
    std::vector<LINKNODE*> nodes = {
        pList->PushBack(Mem(At(0x100), 0x10)), pList->PushBack(Mem(At(0x110), 0)),
        pList->PushBack(Mem(At(0x110), 8)), pList->PushBack(Mem(At(0x200), 4))};
    // Null gives -1, which is how the table writes a lookup that finds nothing.
    auto Index = [&](LINKNODE* p)
    {
        for (size_t i = 0; i < nodes.size(); ++i)
            if (nodes[i] == p)
                return static_cast<int>(i);
        return -1;
    };
    for (const FINDCASE& c : FIND_CASES)
    {
        // Set straight in the field, so that the same four nodes serve every policy.
        pList->dwFindType = c.dwFindType;
        EXPECT_EQ(c.nForward, Index(pList->FindForward(At(c.uAddr))))
            << "type " << c.dwFindType << " at 0x" << std::hex << c.uAddr;
        EXPECT_EQ(c.nBackward, Index(pList->FindBackward(At(c.uAddr))))
            << "type " << c.dwFindType << " at 0x" << std::hex << c.uAddr;
    }
    EXPECT_TRUE(TestAlerts::Boxes().empty());
}

TEST_F(NodeList, ALookupAgainstItsPolicyRaisesTheAssertion)
{
    pList->PushBack(Mem(At(0x100), 0x10));
    pList->dwFindType = 0;
    pList->dwGapType = 0;
    EXPECT_EQ(nullptr, pList->FindForward(At(0x100)));
    EXPECT_EQ(nullptr, pList->FindBackward(At(0x100)));
    EXPECT_EQ(nullptr, pList->FindGap(1));
    ASSERT_EQ(3u, TestAlerts::Boxes().size());
    EXPECT_EQ(TestAlerts::AssertionBox(ASSERT_LINK_FIND_FORWARD), TestAlerts::Boxes()[0]);
    EXPECT_EQ(TestAlerts::AssertionBox(ASSERT_LINK_FIND_BACKWARD), TestAlerts::Boxes()[1]);
    EXPECT_EQ(TestAlerts::AssertionBox(ASSERT_LINK_GAP), TestAlerts::Boxes()[2]);
    EXPECT_EQ(3, TestAlerts::Breaks());
}

// A 64-byte block at 0x1000 between its two boundary nodes.
TEST_F(NodeList, GapSearchTakesTheHighestGapThatFits)
{
    // FindGap returns the node in front of the gap, and a gap runs from that node's end to the
    // next node's address: 0x1040 - 0x1000 = 64 bytes here, so 64 fits and 65 does not.
    LINKNODE* pStart = pList->PushBack(Mem(At(0x1000), 0));
    pList->PushBack(Mem(At(0x1040), 0));
    EXPECT_EQ(pStart, pList->FindGap(16)) << "a fresh block is one gap from its base";
    EXPECT_EQ(pStart, pList->FindGap(64));
    EXPECT_EQ(nullptr, pList->FindGap(65));

    // [0x1000,+16) then [0x1018,+40) up to the block's end: the top gap is
    // empty, the 8 bytes between the two are the highest room.
    LINKNODE* pA = pList->InsertAfter(Mem(At(0x1000), 16), pStart);
    // 40 is 0x28, so this node ends at 0x1040, right at the boundary. The first one ends at
    // 0x1010, which leaves 0x1018 - 0x1010 = 8 bytes behind pA.
    pList->InsertAfter(Mem(At(0x1018), 40), pA);
    EXPECT_EQ(pA, pList->FindGap(8)) << "a gap equal to the request fits";
    EXPECT_EQ(pA, pList->FindGap(1));
    EXPECT_EQ(nullptr, pList->FindGap(9));
    EXPECT_TRUE(TestAlerts::Boxes().empty());
}

// A block's list answers every exact lookup through its gap index as
// walking it would, through inserts and removals that empty leaves and move
// each leaf's first node, with a boundary and an allocation at one address.
TEST_F(NodeList, ABlockListFindsWhatAWalkFinds)
{
    const UINT_PTR BASE = 0x10000, SPAN = 12000;
    KQstLink* pWalked = KQstLink::New();
    ASSERT_NE(nullptr, pWalked);
    pWalked->SetPolicies(LINK_FREE_MEMNODE, LINK_FIND_EXACT, LINK_GAP_SEARCH, LINK_DUMP_NODES);
    // Nodes before the index exists are indexed too; boundaries never match.
    std::map<UINT_PTR, std::pair<LINKNODE*, LINKNODE*>> nodes;
    pList->PushBack(Mem(At(BASE), 0));
    pWalked->PushBack(Mem(At(BASE), 0));
    nodes[BASE] = {pList->PushBack(Mem(At(BASE), 3)), pWalked->PushBack(Mem(At(BASE), 3))};
    ASSERT_TRUE(pList->UseGapIndex(At(BASE), SPAN));

    unsigned uSeed = 99;
    auto Next = [&] { return (uSeed = uSeed * 1103515245u + 12345u) >> 8; };
    for (int step = 0; step < 4000; ++step)
    {
        // A lookup in a leaf that a removal has just emptied, too.
        const UINT_PTR aLook = BASE + Next() % SPAN;
        ASSERT_EQ(pWalked->FindForward(At(aLook)) != nullptr,
                  pList->FindForward(At(aLook)) != nullptr)
            << "step " << step;
        if (!nodes.empty() && Next() % 3 == 0)
        {
            auto it = nodes.begin();
            std::advance(it, long(Next() % nodes.size()));
            const UINT_PTR aGone = it->first;
            pList->Remove(it->second.first);
            pWalked->Remove(it->second.second);
            nodes.erase(it);
            auto next = nodes.upper_bound(aGone);
            if (next != nodes.end())
            {
                ASSERT_EQ(next->second.first, pList->FindForward(At(next->first)));
            }
            ASSERT_EQ(nullptr, pList->FindForward(At(aGone)));
            continue;
        }
        // One address in four bytes, at most 4 bytes long: nodes never
        // overlap, and their addresses come again over time.
        const UINT_PTR a = BASE + 4 + (Next() % 2990) * 4;
        if (nodes.count(a))
            continue;
        const DWORD dwSize = 1 + Next() % 4;
        auto after = nodes.lower_bound(a);
        LINKNODE* pAfter = pList->GetFirst();
        LINKNODE* pWalkAfter = pWalked->GetFirst();
        if (after != nodes.begin())
        {
            --after;
            pAfter = after->second.first;
            pWalkAfter = after->second.second;
        }
        nodes[a] = {pList->InsertAfter(Mem(At(a), dwSize), pAfter),
                    pWalked->InsertAfter(Mem(At(a), dwSize), pWalkAfter)};
    }
    for (UINT_PTR a = BASE - 8; a < BASE + SPAN + 8; ++a)
    {
        const LINKNODE* pFound = pList->FindBackward(At(a));
        const LINKNODE* pWalk = pWalked->FindBackward(At(a));
        ASSERT_EQ(pWalk != nullptr, pFound != nullptr) << "at 0x" << std::hex << a;
        if (pFound)
        {
            EXPECT_EQ(At(a), static_cast<MEMNODE*>(pFound->pData)->pMemNodeAddr);
            EXPECT_NE(0u, static_cast<MEMNODE*>(pFound->pData)->dwMemNodeSize);
        }
        ASSERT_EQ(pFound, pList->FindForward(At(a)));
    }
    KQstLink::Delete(pWalked);
    EXPECT_TRUE(TestAlerts::Boxes().empty());
}

TEST_F(NodeList, ReportHasOneLinePerAllocationAndNoneForBoundaries)
{
    pList->PushBack(Mem(At(0x00ABCDE0), 0));
    pList->PushBack(Mem(At(0x00ABCDE0), 12));
    pList->PushBack(Mem(At(0x7FFE0010), 3, 0x00070003));
    pList->PushBack(Mem(At(0x7FFE0100), 0));
    const std::string strLog = LinkLogOf([&] { pList->Dump(); });
    EXPECT_EQ("addr: 00ABCDE0,\tsize:12, file: 0, line: 0\r\n"
              "addr: 7FFE0010,\tsize:3, file: 3, line: 7\r\n",
              strLog);
}

TEST(LinkReport, FailedVirtualFreeOfABlockIsAWarning)
{
    KQstLink* pBlocks = KQstLink::New();
    pBlocks->SetPolicies(LINK_FREE_VIRTUALBLOCK, LINK_FIND_RANGE, 0, LINK_DUMP_BLOCKS);
    // calloc leaves the remaining fields zero, so the block has no cached nodes.
    MEMBLOCK* pBlock = static_cast<MEMBLOCK*>(calloc(1, sizeof(MEMBLOCK)));
    // No region starts here, so VirtualFree refuses it.
    pBlock->pBlockAddr = At(0x10);
    pBlock->dwBlockSize = 65536;
    pBlock->pNodeList = KQstLink::New();
    pBlock->pNodeList->SetPolicies(LINK_FREE_MEMNODE, LINK_FIND_EXACT, LINK_GAP_SEARCH,
                                   LINK_DUMP_NODES);
    pBlocks->PushBack(pBlock);
    // The list is deleted inside the capture because the warning is written while its block is
    // being freed.
    EXPECT_EQ("Warning:Failed, at VirtualFree\r\n", LinkLogOf([&] { KQstLink::Delete(pBlocks); }));
}

TEST(MemFormat, FormatsIntoOneSharedBufferAndCutsLongText)
{
    char* p = MemFormat("%d-%p", 12, At(0xBEEF));
    EXPECT_STREQ("12-0000BEEF", p);
    // Compares the pointers: the second call returns the same buffer, so the text from the first
    // is gone by now and had to be checked before.
    EXPECT_EQ(p, MemFormat("%s", "x"));
    const std::string strLong(600, 'a');
    // 600 characters are cut to 511, which with the terminator makes 512 bytes.
    EXPECT_EQ(std::string(511, 'a'), MemFormat("%s", strLong.c_str()));
}

} // namespace
