// The collection history: adding, stepping back and forward, leaving the
// history and coming back, the limit of ten entries and the ownership of
// the collections.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CollectionList.h"
#include "CollectionMember.h"
#include "ParseCollection.h"

namespace {

// Names of deleted collections in the order they were deleted; the fixture clears it before each
// test.
std::vector<std::string> g_deleted;

// Records its name when deleted.
class Counted : public CParseCollection {
public:
    explicit Counted(const char* name) : CParseCollection(name, eSearch) {}
    // Recording the name in the destructor shows which collections the history deletes, and when.
    ~Counted() override { g_deleted.push_back(GetEngineName()); }
};

// Opens the history's pointers to the test.
class ProbedList : public CCollectionList {
public:
    // The history takes ownership of each Counted; no test deletes one itself.
    void Add(const char* name) { AddTail(new Counted(name)); }

    // The chain from head, with the counted entries, as "P Q R".
    std::string Chain() const
    {
        std::string names;
        int entries = 0;
        for (CListMember* entry = m_head; entry; entry = entry->Next(), ++entries)
            names += std::string(names.empty() ? "" : " ") + NameOf(entry);
        // The walked count must agree with m_count, so any unlinking that forgets to update the
        // counter fails here.
        EXPECT_EQ(entries, m_count);
        return names;
    }
    std::string Current() const { return NameOf(m_current); }
    std::string Anchor() const { return NameOf(m_anchor); }
    // Walks i steps from the head and gives null if the chain is shorter.
    CCollectionMember* Entry(int i) const
    {
        CListMember* entry = m_head;
        while (entry && i-- > 0)
            entry = entry->Next();
        return static_cast<CCollectionMember*>(entry);
    }
    // Head, current and anchor are NULL or entries of the chain.
    ::testing::AssertionResult PointersValid() const
    {
        // Checks both m_current and m_anchor: each must be null or an entry reached from m_head,
        // so none is left pointing at a deleted entry.
        for (CListMember* pointer : { static_cast<CListMember*>(m_current), static_cast<CListMember*>(m_anchor) }) {
            bool found = pointer == nullptr;
            for (CListMember* entry = m_head; entry && !found; entry = entry->Next())
                found = entry == pointer;
            if (!found)
                return ::testing::AssertionFailure() << "a pointer to an entry outside the chain";
        }
        if (m_head && m_head->Prev())
            return ::testing::AssertionFailure() << "the head has a previous entry";
        return ::testing::AssertionSuccess();
    }

    static std::string NameOf(CListMember* entry)
    {
        // Data() holds the collection, which is a CParseCollection; "-" stands for a null entry.
        return entry ? static_cast<CParseCollection*>(entry->Data())->GetEngineName() : "-";
    }
};

std::string Name(CParseCollection* collection)
{
    return collection ? collection->GetEngineName() : "-";
}

class CollectionList : public ::testing::Test {
protected:
    void SetUp() override { g_deleted.clear(); }
};

}  // namespace

TEST_F(CollectionList, ElevenAdditionsKeepTheTenNewest)
{
    ProbedList history;
    const char* names[] = { "C0", "C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8", "C9", "C10" };
    for (const char* name : names)
        history.Add(name);
    // The eleventh addition pushes out C0, the oldest, so exactly ten entries remain.
    EXPECT_EQ("C1 C2 C3 C4 C5 C6 C7 C8 C9 C10", history.Chain());
    EXPECT_EQ(std::vector<std::string>{ "C0" }, g_deleted);
    EXPECT_EQ("C10", Name(history.GetCurrentCollection()));
    for (int i = 9; i >= 1; --i)
        EXPECT_EQ(names[i], Name(history.SetPrevCollection()));
    // Stepping back past C1 gives null, and IsPrevCollection then reports 0.
    EXPECT_EQ("-", Name(history.SetPrevCollection()));
    EXPECT_EQ(0, history.IsPrevCollection());
    EXPECT_TRUE(history.PointersValid());
}

TEST_F(CollectionList, AddingAfterStepsBackDropsTheForwardEntries)
{
    ProbedList history;
    history.Add("P");
    history.Add("Q");
    history.Add("R");
    EXPECT_EQ("Q", Name(history.SetPrevCollection()));
    EXPECT_EQ("P", Name(history.SetPrevCollection()));
    EXPECT_EQ(1, history.IsNextCollection());
    // S is added while P is current, so the forward entries Q and R are deleted (in that order)
    // and S is linked straight after P.
    history.Add("S");
    EXPECT_EQ("P S", history.Chain());
    EXPECT_EQ((std::vector<std::string>{ "Q", "R" }), g_deleted);
    EXPECT_EQ("S", history.Current());
    EXPECT_EQ("P", history.Anchor());
    EXPECT_EQ(0, history.IsNextCollection());
    EXPECT_EQ("P", Name(history.SetPrevCollection()));
    EXPECT_EQ("S", Name(history.SetNextCollection()));
    EXPECT_EQ("-", Name(history.SetNextCollection()));
    EXPECT_EQ("S", history.Current());
    EXPECT_TRUE(history.PointersValid());
}

TEST_F(CollectionList, OutsideTheHistoryBackStartsAtTheEntryLeft)
{
    ProbedList history;
    history.Add("P");
    history.Add("Q");
    // ResetCurrentCollection leaves the history: there is no current collection, yet going back is
    // still possible.
    history.ResetCurrentCollection();
    EXPECT_EQ(nullptr, history.GetCurrentCollection());
    EXPECT_EQ(1, history.IsPrevCollection());
    EXPECT_EQ(0, history.IsNextCollection());
    EXPECT_EQ("-", Name(history.SetNextCollection()));
    // From outside, Back returns the entry that was left itself, Q, not the one before it.
    EXPECT_EQ("Q", Name(history.SetPrevCollection()));
    EXPECT_EQ("P", Name(history.SetPrevCollection()));
    // Past the oldest entry Back returns null, and the current entry stays P.
    EXPECT_EQ("-", Name(history.SetPrevCollection()));
    EXPECT_EQ("P", history.Current());

    // Left from an entry in the middle: Forward goes on from it.
    history.SetNextCollection();
    history.SetPrevCollection();
    history.ResetCurrentCollection();
    history.ResetCurrentCollection();  // already outside: nothing changes
    // After leaving from P, the anchor is P and Forward goes on to Q; the repeated reset changes
    // nothing.
    EXPECT_EQ("P", history.Anchor());
    EXPECT_EQ(1, history.IsNextCollection());
    EXPECT_EQ("Q", Name(history.SetNextCollection()));
    EXPECT_TRUE(g_deleted.empty());
}

TEST_F(CollectionList, AddingOutsideTheHistoryAttachesToTheEntryLeft)
{
    ProbedList history;
    history.Add("P");
    history.Add("Q");
    history.Add("R");
    history.SetPrevCollection();
    history.ResetCurrentCollection();
    // Adding from outside attaches S after the entry left, Q, and deletes R, which lay beyond it.
    history.Add("S");
    EXPECT_EQ("P Q S", history.Chain());
    EXPECT_EQ(std::vector<std::string>{ "R" }, g_deleted);
    EXPECT_EQ("S", history.Current());
    EXPECT_EQ("Q", Name(history.SetPrevCollection()));
    EXPECT_TRUE(history.PointersValid());
}

TEST_F(CollectionList, AnEmptyHistoryAnswersNothing)
{
    ProbedList history;
    EXPECT_EQ(nullptr, history.GetCurrentCollection());
    EXPECT_EQ(nullptr, history.SetNextCollection());
    EXPECT_EQ(nullptr, history.SetPrevCollection());
    EXPECT_EQ(0, history.IsNextCollection());
    EXPECT_EQ(0, history.IsPrevCollection());
    history.ResetCurrentCollection();
    history.RemoveHead();
    history.RemoveToEnd(nullptr);
    // A null collection is not added, so the chain stays empty.
    history.AddTail(nullptr);
    EXPECT_EQ("", history.Chain());
    EXPECT_TRUE(history.PointersValid());
}

TEST_F(CollectionList, RemovalsLeaveNoPointerToADeletedEntry)
{
    ProbedList history;
    history.Add("P");
    history.Add("Q");
    history.Add("R");
    history.SetPrevCollection();
    history.SetPrevCollection();  // current P, anchor Q
    // The head being removed is also the current entry, so current becomes null while the anchor Q
    // stays in the chain.
    history.RemoveHead();
    EXPECT_EQ(std::vector<std::string>{ "P" }, g_deleted);
    EXPECT_EQ("Q R", history.Chain());
    EXPECT_TRUE(history.PointersValid());
    EXPECT_EQ("-", history.Current());
    EXPECT_EQ("Q", Name(history.SetPrevCollection()));
    EXPECT_EQ("R", Name(history.SetNextCollection()));

    g_deleted.clear();
    history.Add("S");  // Q R S, current S, anchor R
    // Deletes from Entry(1), R, through the end; current S and anchor R both pointed into the
    // removed part, so current becomes null and the anchor moves back to Q.
    history.RemoveToEnd(history.Entry(1));
    EXPECT_EQ((std::vector<std::string>{ "R", "S" }), g_deleted);
    EXPECT_EQ("Q", history.Chain());
    EXPECT_TRUE(history.PointersValid());
    EXPECT_EQ("-", history.Current());
    EXPECT_EQ("Q", history.Anchor());
    EXPECT_EQ(1, history.IsPrevCollection());
    history.Add("T");
    EXPECT_EQ("Q T", history.Chain());

    g_deleted.clear();
    // Removing from the head empties the whole history; the next Add makes U both the head and the
    // current entry.
    history.RemoveToEnd(history.Entry(0));
    EXPECT_EQ((std::vector<std::string>{ "Q", "T" }), g_deleted);
    EXPECT_EQ("", history.Chain());
    EXPECT_EQ("-", history.Current());
    EXPECT_EQ("-", history.Anchor());
    history.Add("U");
    EXPECT_EQ("U", history.Chain());
    EXPECT_EQ("U", history.Current());
}

TEST_F(CollectionList, EmptyAndDestructionDeleteEveryCollection)
{
    {
        ProbedList history;
        history.Add("P");
        history.Add("Q");
        // Empty deletes every collection in chain order and leaves the history usable; the
        // destructor later deletes R and S.
        history.Empty();
        EXPECT_EQ((std::vector<std::string>{ "P", "Q" }), g_deleted);
        EXPECT_EQ("", history.Chain());
        EXPECT_EQ(nullptr, history.SetPrevCollection());
        history.Add("R");
        history.Add("S");
    }
    EXPECT_EQ((std::vector<std::string>{ "P", "Q", "R", "S" }), g_deleted);

    g_deleted.clear();
    // A member deletes the collection it holds; a member built without one deletes nothing.
    delete new CCollectionMember(new Counted("M"), nullptr, nullptr);
    delete new CCollectionMember();
    EXPECT_EQ(std::vector<std::string>{ "M" }, g_deleted);
}

TEST_F(CollectionList, AssignmentAddsEmptyCollectionsOfTheSameNamesAndTypes)
{
    ProbedList source;
    CParseCollection* pelton = new CParseCollection("Pelton", eSearch);
    pelton->GetMembers().AddTail(new CObjectURL());
    source.AddTail(pelton);
    source.AddTail(new CParseCollection("Homepage", eHomepage));
    source.SetPrevCollection();

    ProbedList target;
    target.Add("Old");
    // Assignment appends to the target instead of replacing it: it adds new, empty collections
    // with the source's names and types, and the last one added becomes current.
    target = source;
    EXPECT_EQ("Old Pelton Homepage", target.Chain());
    CParseCollection* copy = static_cast<CParseCollection*>(target.Entry(1)->Data());
    EXPECT_NE(pelton, copy);
    EXPECT_EQ(eSearch, copy->GetType());
    EXPECT_EQ(0, copy->GetCount());
    EXPECT_EQ(eHomepage, target.GetCurrentCollection()->GetType());
    EXPECT_EQ("Pelton Homepage", source.Chain());
    // The source keeps its own collections, their members and its current entry.
    EXPECT_EQ(1, pelton->GetCount());
    EXPECT_EQ("Pelton", source.Current());
    // Self-assignment leaves the chain as it was instead of appending a second copy.
    target = target;
    EXPECT_EQ("Old Pelton Homepage", target.Chain());
}
