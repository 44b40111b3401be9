// Result items, list nodes and result lists: ordering, links in both
// directions, ownership of items, page addresses and list assignment.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ListMember.h"
#include "ObjectURL.h"
#include "ObjectsList.h"

namespace {

// A result item that counts the live instances, so a test sees which items
// the list deleted.
class CountedItem : public CObjectURL {
public:
    // Every field except the link is fixed. Only this constructor counts up, so items that the
    // list copies as plain CObjectURL objects are never counted.
    explicit CountedItem(const char* link)
        : CObjectURL(CString(link), CString("title"), CString("http://site.example/"), CString("desc"), CString("1."))
    {
        ++s_live;
    }
    ~CountedItem() override { --s_live; }
    static int s_live;
};
int CountedItem::s_live = 0;

class ObjectsListTest : public ::testing::Test {
protected:
    // SetUp and TearDown together require each test to end with no counted item alive, whether a
    // list deleted it or the test did.
    void SetUp() override { CountedItem::s_live = 0; }
    void TearDown() override { EXPECT_EQ(0, CountedItem::s_live) << "items leaked"; }

    // One item per character, appended at the tail with that character as its link, so "abc" gives
    // three items a, b, c.
    static void Fill(CObjectsList& list, const char* links)
    {
        for (const char* p = links; *p; ++p)
            list.AddTail(new CountedItem(std::string(1, *p).c_str()));
    }

    // A node with no item reads as "-".
    static std::string LinkOf(void* item)
    {
        return item ? static_cast<CObjectURL*>(item)->GetLinkStr() : "-";
    }

    // The links from head to tail. Also checks that walking back from the
    // tail gives the same nodes and that the count matches.
    static std::string Order(CObjectsList& list)
    {
        // After the forward walk collects the nodes, the count must match, the head must have no
        // previous node, and the backward walk from the last node must meet the same nodes in
        // reverse, ending with i at 0.
        std::vector<CMemberURL*> forward;
        for (CMemberURL* node = list.GetFirst(); node; node = list.GetNext(node))
            forward.push_back(node);
        EXPECT_EQ(static_cast<int>(forward.size()), list.GetCount());
        if (!forward.empty()) {
            EXPECT_EQ(nullptr, list.GetPrev(forward.front()));
            size_t i = forward.size();
            for (CMemberURL* node = forward.back(); node; node = list.GetPrev(node))
                EXPECT_EQ(forward[--i], node) << "previous links disagree with next links";
            EXPECT_EQ(0u, i);
        }
        std::string links;
        for (CMemberURL* node : forward)
            links += LinkOf(list.GetAt(node));
        return links;
    }
};

} // namespace

TEST_F(ObjectsListTest, NewListIsEmpty)
{
    CObjectsList list;
    EXPECT_EQ(1, list.IsEmpty());
    EXPECT_EQ(0, list.GetCount());
    EXPECT_EQ(nullptr, list.GetFirst());
    EXPECT_EQ(nullptr, list.GetMember(0));
    EXPECT_EQ(nullptr, list.GetNextURL());
    EXPECT_EQ(nullptr, list.GetPrevURL());
    EXPECT_STREQ(" ", list.GetSearchTitle());
    EXPECT_EQ(nullptr, list.GetNext(nullptr));
    EXPECT_EQ(nullptr, list.GetPrev(nullptr));
    EXPECT_EQ(nullptr, list.GetAt(nullptr));
}

// Traced: AddHead b gives b; AddTail d gives bd; AddHead a gives abd; c after member 1 (b) gives
// abcd; e after member 3, the tail, gives abcde.
TEST_F(ObjectsListTest, AddingAtHeadTailAndAfterANode)
{
    CObjectsList list;
    list.AddHead(new CountedItem("b"));
    list.AddTail(new CountedItem("d"));
    list.AddHead(new CountedItem("a"));
    list.AddAfter(new CountedItem("c"), list.GetMember(1));
    list.AddAfter(new CountedItem("e"), list.GetMember(3));
    EXPECT_EQ("abcde", Order(list));
    EXPECT_EQ(0, list.IsEmpty());

    // AddAfter with no node refuses the item and leaves its ownership with the caller: 6 live
    // means the five in the list plus the stray, which the test must delete itself.
    CountedItem* stray = new CountedItem("x");
    list.AddAfter(stray, nullptr);
    EXPECT_EQ("abcde", Order(list));
    EXPECT_EQ(6, CountedItem::s_live) << "an item refused is not taken over";
    delete stray;
}

TEST_F(ObjectsListTest, GetMemberCountsFromTheHead)
{
    CObjectsList list;
    Fill(list, "abc");
    static const struct {
        int index;
        const char* link;
    } cases[] = { { -1, nullptr }, { 0, "a" }, { 1, "b" }, { 2, "c" }, { 3, nullptr }, { 100, nullptr } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        CMemberURL* node = list.GetMember(c.index);
        if (c.link == nullptr) {
            EXPECT_EQ(nullptr, node);
            continue;
        }
        ASSERT_NE(nullptr, node);
        EXPECT_EQ(c.link, LinkOf(list.GetAt(node)));
    }
}

// ShiftUp swaps a node with the one after it and ShiftDown with the one before, returning 1. They
// return 0 with nothing moved when there is no such neighbour or the node is null; for example, up
// on b in abcd gives acbd.
TEST_F(ObjectsListTest, ShiftingSwapsNeighboursAndKeepsLinksConsistent)
{
    static const struct {
        const char* name;
        bool up;
        int index;  // -1: a NULL node
        int result;
        const char* order;
    } cases[] = {
        { "up the head", true, 0, 1, "bacd" },
        { "up in the middle", true, 1, 1, "acbd" },
        { "up the one before last", true, 2, 1, "abdc" },
        { "up the last", true, 3, 0, "abcd" },
        { "down the second", false, 1, 1, "bacd" },
        { "down the last", false, 3, 1, "abdc" },
        { "down the head", false, 0, 0, "abcd" },
        { "up NULL", true, -1, 0, "abcd" },
        { "down NULL", false, -1, 0, "abcd" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CObjectsList list;
        Fill(list, "abcd");
        CMemberURL* node = c.index < 0 ? nullptr : list.GetMember(c.index);
        EXPECT_EQ(c.result, c.up ? list.ShiftUp(node) : list.ShiftDown(node));
        EXPECT_EQ(c.order, Order(list));
    }

    // In a two-node list, shifting the tail down must also make it the new head that GetFirst
    // returns.
    CObjectsList two;
    Fill(two, "ab");
    EXPECT_EQ(1, two.ShiftDown(two.GetMember(1)));
    EXPECT_EQ("ba", Order(two));
    EXPECT_EQ("b", LinkOf(two.GetAt(two.GetFirst())));
}

// Removing a node deletes its item too: 2 live of the 3 made.
TEST_F(ObjectsListTest, RemovingDeletesTheNodeAndItsItem)
{
    static const struct {
        const char* name;
        int index;  // -1 head, -2 tail, else Remove(GetMember(index))
        const char* order;
    } cases[] = {
        { "middle", 1, "ac" },
        { "first", 0, "bc" },
        { "last", 2, "ab" },
        { "RemoveHead", -1, "bc" },
        { "RemoveTail", -2, "ab" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CObjectsList list;
        Fill(list, "abc");
        if (c.index == -1)
            list.RemoveHead();
        else if (c.index == -2)
            list.RemoveTail();
        else
            list.Remove(list.GetMember(c.index));
        EXPECT_EQ(c.order, Order(list));
        EXPECT_EQ(2, CountedItem::s_live);
    }

    // Removing the only node empties the list; after that, removing null, the head or the tail of
    // the empty list changes nothing.
    CObjectsList single;
    Fill(single, "a");
    single.Remove(single.GetFirst());
    EXPECT_EQ(1, single.IsEmpty());
    EXPECT_EQ(0, single.GetCount());
    EXPECT_EQ(0, CountedItem::s_live);

    single.Remove(nullptr);
    single.RemoveHead();
    single.RemoveTail();
    EXPECT_EQ(0, single.GetCount());
}

// Empty deletes every item but keeps the page addresses and the title, and the list can be filled
// again.
TEST_F(ObjectsListTest, EmptyKeepsAddressesAndTitle)
{
    CObjectsList list;
    Fill(list, "abc");
    list.SetNextURL("http://next.example/");
    list.SetPrevURL("http://prev.example/");
    list.SetSearchTitle("cats");
    list.Empty();
    EXPECT_EQ(0, CountedItem::s_live);
    EXPECT_EQ(1, list.IsEmpty());
    EXPECT_EQ(0, list.GetCount());
    EXPECT_STREQ("http://next.example/", list.GetNextURL());
    EXPECT_STREQ("http://prev.example/", list.GetPrevURL());
    EXPECT_STREQ("cats", list.GetSearchTitle());

    Fill(list, "d");
    EXPECT_EQ("d", Order(list));
}

// The list's destructor deletes the items it still holds.
TEST_F(ObjectsListTest, DestroyingTheListDeletesItsItems)
{
    {
        CObjectsList list;
        Fill(list, "abc");
        list.SetNextURL("n");
        EXPECT_EQ(3, CountedItem::s_live);
    }
    EXPECT_EQ(0, CountedItem::s_live);
}

// A null address or title is stored as an empty string rather than null, and setting an address
// from its own returned text keeps it.
TEST_F(ObjectsListTest, PageAddressesAndTitle)
{
    CObjectsList list;
    list.SetNextURL(nullptr);
    ASSERT_NE(nullptr, list.GetNextURL());
    EXPECT_STREQ("", list.GetNextURL());
    list.SetPrevURL(nullptr);
    ASSERT_NE(nullptr, list.GetPrevURL());
    EXPECT_STREQ("", list.GetPrevURL());

    list.SetNextURL("http://h/p?page=2");
    EXPECT_STREQ("http://h/p?page=2", list.GetNextURL());
    list.SetNextURL(list.GetNextURL());
    EXPECT_STREQ("http://h/p?page=2", list.GetNextURL()) << "setting its own text keeps it";

    list.SetSearchTitle("x");
    EXPECT_STREQ("x", list.GetSearchTitle());
    list.SetSearchTitle(nullptr);
    EXPECT_STREQ("", list.GetSearchTitle());
}

// An empty source changes nothing, not even its addresses: the target's previous address, never
// set, stays null.
TEST_F(ObjectsListTest, AssigningAnEmptyListChangesNothing)
{
    CObjectsList target;
    Fill(target, "ab");
    target.SetNextURL("tn");
    CObjectsList source;
    source.SetNextURL("sn");
    source.SetPrevURL("sp");
    target = source;
    EXPECT_EQ("ab", Order(target));
    EXPECT_STREQ("tn", target.GetNextURL());
    EXPECT_EQ(nullptr, target.GetPrevURL());
}

// Assignment appends copies of the source's items after the target's own items. It takes the
// previous address the source set; the next address the source never set and the title both stay
// the target's.
TEST_F(ObjectsListTest, AssignmentAppendsCopiesAndTakesTheAddressesTheSourceHas)
{
    CObjectsList target;
    Fill(target, "ab");
    target.SetNextURL("target next");
    target.SetPrevURL("target prev");
    target.SetSearchTitle("target title");
    CObjectsList source;
    Fill(source, "cde");
    source.SetPrevURL("source prev");
    source.SetSearchTitle("source title");

    EXPECT_EQ(&target, &(target = source));
    EXPECT_EQ("abcde", Order(target));
    EXPECT_EQ("cde", Order(source));
    EXPECT_NE(source.GetAt(source.GetFirst()), target.GetAt(target.GetMember(2))) << "items are copied";
    EXPECT_STREQ("source prev", target.GetPrevURL());
    EXPECT_STREQ("target next", target.GetNextURL());
    EXPECT_STREQ("target title", target.GetSearchTitle());
    // 5 is the 2 target items plus the 3 source items; the 3 copies are plain CObjectURL objects
    // and are not counted.
    EXPECT_EQ(5, CountedItem::s_live) << "copies are plain items";
}

// Copying stops at the node without an item, so b is not copied, but the next address is still
// taken.
TEST_F(ObjectsListTest, AssignmentStopsAtTheFirstNodeWithoutItem)
{
    CObjectsList source;
    Fill(source, "a");
    source.AddTail(nullptr);
    Fill(source, "b");
    source.SetNextURL("n");
    CObjectsList target;
    target = source;
    EXPECT_EQ("a", Order(target));
    EXPECT_STREQ("n", target.GetNextURL());
}

TEST_F(ObjectsListTest, AssigningAListToItselfLeavesItUnchanged)
{
    CObjectsList list;
    Fill(list, "abc");
    list.SetNextURL("n");
    CObjectsList& same = list;
    list = same;
    EXPECT_EQ("abc", Order(list));
    EXPECT_STREQ("n", list.GetNextURL());
}

// A plain CListMember leaves its data alone when deleted, while a CMemberURL deletes its item even
// when deleted through a CListMember pointer; a default CMemberURL has no item to delete.
TEST_F(ObjectsListTest, NodesOwnTheirItemsButPlainMembersDoNot)
{
    CountedItem* item = new CountedItem("a");
    delete new CListMember(item, nullptr, nullptr);
    EXPECT_EQ(1, CountedItem::s_live);

    CListMember* node = new CMemberURL(item, nullptr, nullptr);
    delete node;
    EXPECT_EQ(0, CountedItem::s_live);

    delete new CMemberURL();
}

// Copying and assigning take the data, next and previous pointers; changing them on the assigned
// member leaves the original's links as they were.
TEST_F(ObjectsListTest, ListMemberCopiesItsLinks)
{
    CListMember a;
    CListMember b;
    int data = 0;
    CListMember node(&data, &a, &b);
    CListMember copy(node);
    EXPECT_EQ(&data, copy.Data());
    EXPECT_EQ(&a, copy.Next());
    EXPECT_EQ(&b, copy.Prev());
    CListMember assigned;
    assigned = node;
    EXPECT_EQ(&a, assigned.Next());
    assigned.Next(nullptr);
    assigned.Prev(&a);
    assigned.Data(nullptr);
    EXPECT_EQ(nullptr, assigned.Next());
    EXPECT_EQ(&a, assigned.Prev());
    EXPECT_EQ(nullptr, assigned.Data());
    EXPECT_EQ(&a, node.Next());
}

// The arguments are taken as link, header title, URL, description and number title. Copies made by
// the copy constructor and from a pointer keep their own link text, so changing the original
// afterwards does not reach them.
TEST(ObjectURL, ConstructorTakesTheFieldsInItsOwnOrder)
{
    CObjectURL item(CString("link"), CString("header"), CString("url"), CString("description"), CString("n."));
    EXPECT_STREQ("link", item.GetLinkStr());
    EXPECT_STREQ("header", item.GetHeaderTitleStr());
    EXPECT_STREQ("url", item.GetURLStr());
    EXPECT_STREQ("description", item.GetDescriptionStr());
    EXPECT_STREQ("n.", item.GetNumTitleStr());
    EXPECT_EQ(2, item.GetNumTitle().GetLength());
    EXPECT_EQ(6, item.GetHeaderTitle().GetLength());
    EXPECT_EQ(3, item.GetURL().GetLength());
    EXPECT_EQ(4, item.GetLink().GetLength());
    EXPECT_EQ(0, item.isEmptyLink());

    CObjectURL copy(item);
    CObjectURL fromPointer(&item);
    item.SetLink(CString("changed"));
    EXPECT_STREQ("link", copy.GetLinkStr());
    EXPECT_STREQ("link", fromPointer.GetLinkStr());
    EXPECT_NE(item.GetLinkStr(), copy.GetLinkStr());
    EXPECT_STREQ("description", fromPointer.GetDescriptionStr());

    CObjectURL assigned;
    assigned = item;
    EXPECT_STREQ("changed", assigned.GetLinkStr());
    EXPECT_STREQ("n.", assigned.GetNumTitleStr());
}

// A new item has an empty link and URL, and a description that reads as a single blank.
TEST(ObjectURL, NewItemsAreEmpty)
{
    CObjectURL* item = CObjectURL::getNewObject();
    ASSERT_NE(nullptr, item);
    EXPECT_EQ(1, item->isEmptyLink());
    EXPECT_STREQ("", item->GetLinkStr());
    EXPECT_STREQ("", item->GetURLStr());
    EXPECT_STREQ(" ", item->GetDescriptionStr());
    item->SetTitleNum(CString("3."));
    item->SetHeaderTitle(CString("h"));
    item->SetURL(CString("u"));
    item->SetDescription(CString("dd"));
    EXPECT_STREQ("3.", item->GetNumTitleStr());
    EXPECT_STREQ("h", item->GetHeaderTitleStr());
    EXPECT_STREQ("u", item->GetURLStr());
    EXPECT_STREQ("dd", item->GetDescriptionStr());
    delete item;

    CObjectURL fromNull(static_cast<const CObjectURL*>(nullptr));
    EXPECT_EQ(1, fromNull.isEmptyLink());
}

// Double and single quotes read as blanks, and a description of one character or none reads as a
// single blank; the stored description keeps its length, 3 for "\"q\"".
TEST(ObjectURL, DescriptionQuotesBecomeBlanks)
{
    static const struct {
        const char* description;
        const char* text;  // GetDescriptionStr
    } cases[] = {
        { "say \"hi\" it's", "say  hi  it s" },
        { "ab", "ab" },
        { "x", " " },
        { "'", " " },
        { "", " " },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        CObjectURL item;
        item.SetDescription(CString(c.description));
        EXPECT_STREQ(c.text, item.GetDescriptionStr());
    }

    CObjectURL item;
    item.SetDescription(CString("\"q\""));
    const CString& description = item.GetDescription();
    EXPECT_EQ(3, description.GetLength());
    EXPECT_STREQ(" q ", item.GetDescriptionStr());
}

// Writing into the returned blank does not change what the next call returns, which is still " ".
TEST(ObjectURL, ShortDescriptionBlankSurvivesACallerWritingIntoIt)
{
    CObjectURL item;
    item.SetDescription(CString("x"));
    char* blank = item.GetDescriptionStr();
    blank[0] = 'Z';
    EXPECT_STREQ(" ", item.GetDescriptionStr());
}
