// The owner of one object: it deletes the object when it goes and when
// another takes its place, and the old object never sees itself still held.
#include "memory/Owned.h"

#include "memory/Mem.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace
{

class CCounted;
COwned<CCounted>* g_pHolder;
int g_nDeleted;
bool g_bHeldWhileDeleted;

class CCounted : public CMem
{
public:
    ~CCounted()
    {
        ++g_nDeleted;
        if (g_pHolder && g_pHolder->Get() == this)
            g_bHeldWhileDeleted = true;
    }
};

static_assert(!std::is_copy_constructible<COwned<CCounted>>::value, "an owner is not copied");
static_assert(!std::is_copy_assignable<COwned<CCounted>>::value, "an owner is not copied");

TEST(Owned, DeletesWhatItHoldsWhenItGoes)
{
    g_nDeleted = 0;
    {
        COwned<CCounted> owned;
        EXPECT_TRUE(owned == nullptr);
        owned = new CCounted;
        EXPECT_TRUE(nullptr != owned);
        EXPECT_TRUE(static_cast<bool>(owned));
    }
    EXPECT_EQ(1, g_nDeleted);
    {
        COwned<CCounted> empty;
    }
    EXPECT_EQ(1, g_nDeleted);
}

TEST(Owned, AnotherObjectOrNullTakesThePlaceOfTheOld)
{
    g_nDeleted = 0;
    g_bHeldWhileDeleted = false;
    COwned<CCounted> owned;
    g_pHolder = &owned;
    owned = new CCounted;
    CCounted* pSecond = new CCounted;
    owned = pSecond;
    EXPECT_EQ(1, g_nDeleted);
    EXPECT_EQ(pSecond, owned.Get());
    owned.Reset(nullptr);
    EXPECT_EQ(2, g_nDeleted);
    EXPECT_EQ(nullptr, owned.Get());
    EXPECT_FALSE(g_bHeldWhileDeleted);
    g_pHolder = nullptr;
}

} // namespace
