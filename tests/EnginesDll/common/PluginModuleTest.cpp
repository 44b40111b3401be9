// The frame of Collect and Release: the engine check, the one collection the
// module keeps, the module engine's lifetime and the exception guard.
#include <gtest/gtest.h>
#include <new>

#include "EngineData.h"
#include "ParseCollection.h"
#include "PluginModule.h"
#include "plugin/PluginLoader.h"

namespace {

// Counts the collections alive and the deletions.
struct CountedCollection : CParseCollection {
    // Static, so the counts outlast each collection that CollectPage makes and deletes.
    static int alive;
    static int deleted;
    CountedCollection() : CParseCollection("Counted", eSearch) { ++alive; }
    ~CountedCollection() override
    {
        --alive;
        ++deleted;
    }
};
int CountedCollection::alive = 0;
int CountedCollection::deleted = 0;

class PluginModule : public ::testing::Test {
protected:
    // Release comes before zeroing, so deleting a collection left by an earlier test is not
    // counted in this one.
    void SetUp() override
    {
        Release();
        CountedCollection::alive = 0;
        CountedCollection::deleted = 0;
    }
    void TearDown() override { Release(); }
};

}  // namespace

TEST_F(PluginModule, NullEngineMakesNothingAndLeavesOutAlone)
{
    // The poison value shows whether CollectPage wrote to out at all.
    CParseCollection* out = kPoisonCollection;
    bool walked = false;
    EXPECT_EQ(0, CollectPage<CountedCollection>(nullptr, &out, [&](CountedCollection&) {
        walked = true;
        return 1;
    }));
    EXPECT_EQ(kPoisonCollection, out);
    EXPECT_FALSE(walked);
    EXPECT_EQ(0, CountedCollection::alive);
}

// ModuleEngine returns the engine only while the walk runs and is null again once CollectPage
// returns.
TEST_F(PluginModule, TheEngineIsTheModuleEngineOnlyDuringTheWalk)
{
    CEngineData engine;
    CParseCollection* out = kPoisonCollection;
    CEngineData* seen = nullptr;
    CountedCollection* walkedOn = nullptr;
    EXPECT_EQ(1, CollectPage<CountedCollection>(&engine, &out, [&](CountedCollection& collection) {
        seen = ModuleEngine();
        walkedOn = &collection;
        return 1;
    }));
    EXPECT_EQ(&engine, seen);
    EXPECT_EQ(nullptr, ModuleEngine());
    EXPECT_EQ(walkedOn, out);
    EXPECT_EQ(1, CountedCollection::alive);
}

// Each later CollectPage deletes the previous collection, so three calls leave one alive and two
// deleted.
TEST_F(PluginModule, ALaterCollectDeletesTheEarlierCollection)
{
    CEngineData engine;
    auto walk = [](CountedCollection&) { return 1; };
    CParseCollection* out = nullptr;
    ASSERT_EQ(1, CollectPage<CountedCollection>(&engine, &out, walk));
    ASSERT_EQ(1, CollectPage<CountedCollection>(&engine, &out, walk));
    ASSERT_EQ(1, CollectPage<CountedCollection>(&engine, &out, walk));
    EXPECT_EQ(1, CountedCollection::alive);
    EXPECT_EQ(2, CountedCollection::deleted);
    // A NULL engine keeps the collection handed out before.
    EXPECT_EQ(0, CollectPage<CountedCollection>(nullptr, &out, walk));
    EXPECT_EQ(1, CountedCollection::alive);

    // Release frees the kept collection and answers 1 even when nothing is left, as the second
    // call shows.
    EXPECT_EQ(1, Release());
    EXPECT_EQ(0, CountedCollection::alive);
    EXPECT_EQ(1, Release());
    EXPECT_EQ(3, CountedCollection::deleted);
}

// When the walk returns 0, CollectPage answers 0 and leaves out untouched. The new collection
// stays with the module until Release.
TEST_F(PluginModule, ARefusedPageKeepsTheCollectionUntilRelease)
{
    CEngineData engine;
    CParseCollection* out = kPoisonCollection;
    EXPECT_EQ(0, CollectPage<CountedCollection>(&engine, &out, [](CountedCollection&) { return 0; }));
    EXPECT_EQ(kPoisonCollection, out);
    EXPECT_EQ(1, CountedCollection::alive);
    EXPECT_EQ(nullptr, ModuleEngine());
    Release();
    EXPECT_EQ(0, CountedCollection::alive);
}

// A throw from the walk is caught. Collect answers 0, leaves out untouched and clears the module
// engine.
TEST_F(PluginModule, NoExceptionLeavesCollect)
{
    CEngineData engine;
    CParseCollection* out = kPoisonCollection;
    int result = -1;
    EXPECT_NO_THROW(result = CollectPage<CountedCollection>(&engine, &out, [](CountedCollection&) -> int {
        throw std::bad_alloc();
    }));
    EXPECT_EQ(0, result);
    EXPECT_EQ(kPoisonCollection, out);
    EXPECT_EQ(nullptr, ModuleEngine());
}
