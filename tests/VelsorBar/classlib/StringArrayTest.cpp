// CStringArray: growth, index rules of Replace/Insert/Remove, the shared
// blank for bad indexes, case-blind lookup, sorting and the virtual Add.
#include <gtest/gtest.h>
#include <mbctype.h>

#include <string>
#include <vector>

#include "StringArray.h"

namespace {

// Concatenates the elements in index order with commas between them, so an empty array gives ""
// and a single element gives no comma; the tables below state expected contents in this form.
std::string Joined(const CStringArray& array)
{
    std::string all;
    for (int i = 0; i < array.GetCount(); ++i) {
        if (i)
            all += ',';
        all += array[i].GetBuffer(0);
    }
    return all;
}

// Appends the decimal strings "0" to "n-1", so n = 3 gives "0,1,2"; n = 0 adds nothing.
void FillNumbered(CStringArray& array, int n)
{
    for (int i = 0; i < n; ++i)
        array.Add(std::to_string(i).c_str());
}

// Records every append that goes through the virtual slot.
class RecordingArray : public CStringArray {
public:
    using CStringArray::Add;
    // Records each text before handing it to the base Add, so the test sees every append that
    // reaches the virtual slot, whichever member made it.
    int Add(CString text) override
    {
        added.push_back(text.GetBuffer(0));
        return CStringArray::Add(text);
    }
    std::vector<std::string> added;
};

} // namespace

TEST(StringArray, GrowsFiveElementsAtATime)
{
    CStringArray array;
    EXPECT_EQ(0, array.GetCount());
    // The element store moves only when it grows.
    std::vector<int> grewAt;
    const CString* store = nullptr;
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(i, array.Add(std::to_string(i).c_str()));
        // A changed address of element 0 means the store was reallocated; the element count after
        // that Add is recorded.
        if (&array[0] != store)
            grewAt.push_back(i + 1);
        store = &array[0];
    }
    // The first Add allocates and each further move comes when five more elements no longer fit:
    // the 6th, 11th and 16th Add.
    EXPECT_EQ((std::vector<int>{ 1, 6, 11, 16 }), grewAt);
    EXPECT_EQ(16, array.GetCount());
    EXPECT_STREQ("15", array.Get(15).GetBuffer(0));
    EXPECT_STREQ("0", array[0].GetBuffer(0));
}

TEST(StringArray, ResetKeepsTheAllocation)
{
    CStringArray array;
    FillNumbered(array, 3);
    const CString* store = &array[0];
    array.Reset();
    EXPECT_EQ(0, array.GetCount());
    // Index 0 is out of range after Reset, so operator[] gives the shared blank " ".
    EXPECT_STREQ(" ", array[0].GetBuffer(0));
    EXPECT_EQ(0, array.Add("again"));
    // The same address shows that Reset only zeroed the count and the store was reused.
    EXPECT_EQ(store, &array[0]);
    EXPECT_EQ("again", Joined(array));
}

TEST(StringArray, ReplaceAssignsInsideAndAppendsBeyond)
{
    static const struct {
        int index;
        int result;
        const char* contents;
    } cases[] = {
        { -1, -1, "0,1,2" },
        { 0, 0, "x,1,2" },
        { 2, 2, "0,1,x" },
        { 3, 3, "0,1,2,x" },
        { 9, 3, "0,1,2,x" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        CStringArray byText;
        FillNumbered(byText, 3);
        // The char* and CString overloads of Replace must agree on every row; an index of 3 or
        // more appends at position 3.
        EXPECT_EQ(c.result, byText.Replace("x", c.index));
        EXPECT_EQ(c.contents, Joined(byText));

        CStringArray byString;
        FillNumbered(byString, 3);
        EXPECT_EQ(c.result, byString.Replace(CString("x"), c.index));
        EXPECT_EQ(c.contents, Joined(byString));
    }
}

TEST(StringArray, InsertOnlyAppends)
{
    static const struct {
        int index;
        int result;
        const char* contents;
    } cases[] = {
        { -1, 0, "0,1,2,3,4" },
        { 0, 0, "0,1,2,3,4" },
        { 2, 0, "0,1,2,3,4" },
        { 5, 5, "0,1,2,3,4,x" },
        { 9, 5, "0,1,2,3,4,x" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        CStringArray array;
        FillNumbered(array, 5);
        // An index inside the count changes nothing and returns 0; an index at or past the end
        // appends, e.g. 9 gives position 5.
        EXPECT_EQ(c.result, array.Insert(CString("x"), c.index));
        EXPECT_EQ(c.contents, Joined(array));
    }
}

TEST(StringArray, RemoveShiftsLaterElementsDown)
{
    static const struct {
        int size;
        int index;
        int result;
        const char* contents;
    } cases[] = {
        { 3, 2, 1, "0,1" },    // the last: the new last position
        { 3, 1, 1, "0,2" },    // the middle: the former third now at 1
        { 3, 0, 0, "1,2" },
        { 1, 0, -1, "" },      // the only one
        { 3, 3, 0, "0,1,2" },  // outside: nothing
        { 3, -1, 0, "0,1,2" },
        { 0, 0, 0, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " elements, remove " + std::to_string(c.index));
        CStringArray array;
        FillNumbered(array, c.size);
        // The result is the removed index clamped to the new last position: removing index 2 of 3
        // gives 1, removing the only element gives -1; an out-of-range index removes nothing and
        // gives 0.
        EXPECT_EQ(c.result, array.Remove(c.index));
        EXPECT_EQ(c.contents, Joined(array));
    }
}

TEST(StringArray, BadIndexesGiveOneBlankEvenAfterACallerChangedIt)
{
    CStringArray array;
    FillNumbered(array, 2);
    for (int index : { -1, 2, 100 }) {
        SCOPED_TRACE(index);
        EXPECT_STREQ(" ", array.Get(index).GetBuffer(0));
        EXPECT_STREQ(" ", array[index].GetBuffer(0));
        EXPECT_EQ(1, array[index].GetLength());
    }

    // Writes through the blank by assignment, by its buffer and by Empty; each later bad-index
    // read must still show " " of length 1, and the real elements stay "0,1".
    array[-1] = "overwritten";
    EXPECT_STREQ(" ", array.Get(5).GetBuffer(0));
    array.Get(7).GetBuffer(0)[0] = 'Z';
    EXPECT_STREQ(" ", array[2].GetBuffer(0));
    array[9].Empty();
    EXPECT_STREQ(" ", array.Get(-3).GetBuffer(0));
    EXPECT_EQ(1, array.Get(-3).GetLength());
    EXPECT_EQ("0,1", Joined(array));
}

TEST(StringArray, InListIgnoresCase)
{
    CStringArray array;
    array.Add("Search Engines");
    array.Add("News");
    static const struct {
        const char* text;
        int found;
    } cases[] = {
        { "SEARCH ENGINES", 1 }, { "news", 1 }, { "News", 1 }, { "New", 0 }, { "", 0 }, { nullptr, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "NULL");
        EXPECT_EQ(c.found, array.InList(c.text));
    }
    CStringArray empty;
    EXPECT_EQ(0, empty.InList("News"));
    empty.Add("");
    EXPECT_EQ(1, empty.InList(""));
}

TEST(StringArray, InListDoesNotFoldTrailBytesUnderADoubleByteCodePage)
{
    int previous = _getmbcp();
    // Under code page 932, 0x83 is a lead byte, so "\x83\x61" and "\x83\x41" are two different
    // characters despite trail bytes 'a' and 'A'.
    ASSERT_EQ(0, _setmbcp(932));
    CStringArray array;
    array.Add("\x83\x61");  // katakana; its trail byte is 'a'
    EXPECT_EQ(1, array.InList("\x83\x61"));
    EXPECT_EQ(0, array.InList("\x83\x41"));
    _setmbcp(previous);
}

TEST(StringArray, SortListOrdersByUnsignedBytes)
{
    CStringArray array;
    for (const char* text : { "apple", "\xE9t\xE9", "Zebra", "app", "banana", "Apple", "" })
        array.Add(text);
    array.SortList();
    // Bytes compare unsigned: "" first, uppercase before lowercase, "app" before "apple", and 0xE9
    // after every ASCII letter.
    EXPECT_EQ(",Apple,Zebra,app,apple,banana,\xE9t\xE9", Joined(array));

    CStringArray none;
    none.SortList();
    EXPECT_EQ(0, none.GetCount());
}

TEST(StringArray, AppendsGoThroughTheVirtualAdd)
{
    RecordingArray array;
    array.Add("a");
    array.Replace("b", 5);
    array.Replace(CString("c"), 1);  // inside: assigns, no append
    array.Insert(CString("d"), 2);
    array.Insert(CString("e"), 0);   // inside: nothing
    // "b" and "d" land past the end and so are appended; "c" overwrites index 1 and "e" is
    // dropped.
    EXPECT_EQ((std::vector<std::string>{ "a", "b", "d" }), array.added);
    EXPECT_EQ("a,c,d", Joined(array));
}

TEST(StringArray, AddingAnElementOfTheSameArray)
{
    CStringArray array;
    FillNumbered(array, 5);
    // The sixth Add moves the store, so the argument refers into the old store; the final "0"
    // shows its value still arrives.
    array.Add(array[0]);  // the store grows during this call
    EXPECT_EQ("0,1,2,3,4,0", Joined(array));
}

TEST(StringArray, CopiesHoldTheirOwnElements)
{
    CStringArray original;
    FillNumbered(original, 6);
    CStringArray copy(original);
    copy.Replace("x", 0);
    EXPECT_EQ("0,1,2,3,4,5", Joined(original));
    EXPECT_EQ("x,1,2,3,4,5", Joined(copy));

    CStringArray assigned;
    assigned.Add("old");
    assigned = original;
    EXPECT_EQ("0,1,2,3,4,5", Joined(assigned));
    // Different element addresses show that assignment made a separate store.
    EXPECT_NE(&original[0], &assigned[0]);
    CStringArray& same = assigned;
    // Self-assignment must leave the contents as they were.
    assigned = same;
    EXPECT_EQ("0,1,2,3,4,5", Joined(assigned));
}
