// CParseCollection: search titles, result-page links read from anchors,
// reading items and collections of a document, copying, and loading and
// saving through collection files.
#include <gtest/gtest.h>

#include <string>

#include "html/HtmlDocument.h"
#include "html/HtmlText.h"
#include "system/MsgBoxCatcher.h"
#include "ParseCollection.h"
#include "system/RegistrySandbox.h"
#include "Settings.h"
#include "system/TestFiles.h"

namespace {

const char kPagingPage[] = "VelsorBar/classlib/fixtures/collections/paging.html";
const char kPagingUrl[] = "http://www.search.example/find?q=red+car&first=1";

std::string OrNull(const char* text)
{
    return text ? text : "<null>";
}

// Heap-allocates an item with only its header title set. Callers hand it straight to AddTail and
// never delete it themselves.
CObjectURL* NewItem(const char* header)
{
    CObjectURL* item = new CObjectURL();
    CString text(header);
    item->SetHeaderTitle(text);
    return item;
}

std::string HeaderOf(CParseCollection& collection, int i)
{
    CMemberURL* node = collection.GetMembers().GetMember(i);
    if (!node)
        return "<none>";
    return static_cast<CObjectURL*>(collection.GetMembers().GetAt(node))->GetHeaderTitleStr();
}

// Returns the upper-case tag name of a collection item, or "<no element>" when it does not expose
// IHTMLElement. The BSTR and the element are both freed so that the page's AllReleased check stays
// balanced.
std::string TagOf(IDispatch* item)
{
    IHTMLElement* element = nullptr;
    if (FAILED(item->QueryInterface(__uuidof(IHTMLElement), reinterpret_cast<void**>(&element))))
        return "<no element>";
    BSTR tag = nullptr;
    element->get_tagName(&tag);
    std::string text = HtmlAnsi(tag);
    SysFreeString(tag);
    element->Release();
    return text;
}

}  // namespace

TEST(ParseCollection, ConstructionGivesAnEmptyNewCollection)
{
    // A fresh collection keeps the engine name and type it was given. It is marked new and holds
    // no items, no collection URL, no loaded name and no next URL.
    CParseCollection collection("Homepage", eHomepage);
    EXPECT_EQ(eHomepage, collection.GetType());
    EXPECT_STREQ("Homepage", collection.GetEngineName());
    EXPECT_STREQ("", collection.GetCollectionURL());
    EXPECT_STREQ("", collection.GetLoadedName());
    EXPECT_EQ(1, collection.IsNew());
    EXPECT_EQ(0, collection.GetCount());
    EXPECT_EQ(nullptr, collection.GetMembers().GetNextURL());

    HtmlDocument page("<BODY>x");
    IHTMLElementCollection* all = CParseCollection::GetCollection(page.Document());
    // ParseCollection returns 1 only when both the element collection and the tag name are
    // non-null; a null for either gives 0.
    EXPECT_EQ(1, collection.ParseCollection(all, "TD"));
    EXPECT_EQ(0, collection.ParseCollection(nullptr, "TD"));
    EXPECT_EQ(0, collection.ParseCollection(all, nullptr));
    // The collection must be released before AllReleased, because the page counts every reference
    // still held.
    all->Release();
    EXPECT_TRUE(page.AllReleased());
}

TEST(ParseCollection, SearchTitleIsTheNamedArgumentOfTheUrl)
{
    // Case rules: "+" becomes a space and "%E9" becomes one byte, and the argument name must match
    // case-sensitively ("Q" is not "q"). A bare "q" with no value, a URL with no query, and a null
    // URL or null name each end with an empty title.
    static const struct {
        const char* url;
        const char* argName;
        const char* title;
    } cases[] = {
        { "http://h/s?q=red+car", "q", "red car" },
        { "http://h/s?q=red+car", "x", "" },
        { "http://h/s?q=red+car", nullptr, "" },
        { "http://h/s?lang=en&q=caf%E9+au+lait&n=10", "q", "caf\xE9 au lait" },
        { "http://h/s?q", "q", "" },
        { "http://h/s?Q=upper", "q", "" },
        { "http://h/s", "q", "" },
        { nullptr, "q", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(OrNull(c.url) + " / " + OrNull(c.argName));
        CParseCollection collection("Pelton", eSearch);
        // The title is poisoned first, so each expected "" proves the title was cleared rather
        // than left alone.
        collection.GetMembers().SetSearchTitle("poison");
        collection.ParseSearchTitle(c.url, c.argName);
        EXPECT_STREQ(c.title, collection.GetMembers().GetSearchTitle());
    }
}

TEST(ParseCollection, PrevNextRecordsTheHrefOfTheFirstMatchingLabel)
{
    static const struct {
        const char* name;
        // The anchor index counts A elements only; prev, next and next2 are the labels, and a null
        // label takes no part in the match.
        int anchor;  // nth A of the page
        const char* prev;
        const char* next;
        const char* next2;
        const char* nextUrl;  // expected, NULL when never set
        const char* prevUrl;
    } cases[] = {
        { "next label", 0, "Previous", "Next", nullptr, "http://www.search.example/find?q=red+car&first=11", nullptr },
        { "CR LF before the text", 1, "Previous", "Next", nullptr, "http://www.search.example/find?q=red+car&first=1",
          nullptr },
        { "one character matches nothing", 2, "", "", "", nullptr, nullptr },
        { "previous label", 3, "Previous", "Next", nullptr, nullptr,
          "http://www.search.example/find?q=red+car&first=0" },
        { "second next label", 4, "Previous", "Next", "More", "http://www.search.example/more.html", nullptr },
        { "no href", 5, "Previous", "Next", nullptr, nullptr, nullptr },
        { "labels are case-sensitive", 6, "Previous", "Next", nullptr, nullptr, nullptr },
        { "a label longer than the text", 7, "Previous", "Next", nullptr, nullptr, nullptr },
        { "empty label matches", 7, nullptr, "", nullptr, kPagingUrl, nullptr },
        { "empty previous label", 3, "", nullptr, nullptr, nullptr,
          "http://www.search.example/find?q=red+car&first=0" },
        { "next wins over previous", 0, "Ne", "Next", nullptr, "http://www.search.example/find?q=red+car&first=11",
          nullptr },
        { "previous after the next labels", 0, "Next", "Nope", "Nah", nullptr,
          "http://www.search.example/find?q=red+car&first=11" },
        { "no labels", 0, nullptr, nullptr, nullptr, nullptr, nullptr },
    };
    // One page serves every case, but each case gets a fresh collection, so URLs recorded by one
    // case cannot leak into the next.
    HtmlDocument page(HtmlFixture(kPagingPage), kPagingUrl);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CParseCollection collection("Pelton", eSearch);
        // Find returns a negative index when the page has fewer A elements, hence the assertion
        // before the element is used.
        int anchor = page.Find("A", c.anchor);
        ASSERT_GE(anchor, 0);
        // Case outcomes: text that is longer or differs in case does not match, and "CR LF before
        // the text" still matches. When next and previous labels both match, only the next URL is
        // recorded; a previous label is still tried when no next label matches.
        collection.ParsePrevNext(page.Element(anchor), c.prev, c.next, c.next2);
        // OrNull makes a URL that was never set compare as "<null>" instead of crashing on a null
        // pointer.
        EXPECT_EQ(OrNull(c.nextUrl), OrNull(collection.GetMembers().GetNextURL()));
        EXPECT_EQ(OrNull(c.prevUrl), OrNull(collection.GetMembers().GetPrevURL()));
    }
    EXPECT_TRUE(page.AllReleased());
}

TEST(ParseCollection, PrevNextIgnoresAnchorsItCannotRead)
{
    static const struct {
        const char* name;
        HtmlFault fault;
    } cases[] = {
        { "innerText fails", HtmlFault::InnerTextFails },
        { "getAttribute fails", HtmlFault::GetAttributeFails },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HtmlDocument page(HtmlFixture(kPagingPage), kPagingUrl);
        // The fault is placed on the first anchor, which the table above shows records a next URL.
        // A null next URL here therefore means the unreadable anchor was skipped.
        page.Inject(page.Find("A"), c.fault);
        CParseCollection collection("Pelton", eSearch);
        collection.ParsePrevNext(page.Element(page.Find("A")), "Previous", "Next", nullptr);
        EXPECT_EQ(nullptr, collection.GetMembers().GetNextURL());
        EXPECT_TRUE(page.AllReleased());
    }

    HtmlDocument page(HtmlFixture(kPagingPage), kPagingUrl);
    int anchor = page.Find("A");
    CParseCollection collection("Pelton", eSearch);
    // A null inner text matches nothing, not even empty labels.
    page.OverrideInnerText(anchor, nullptr);
    collection.ParsePrevNext(page.Element(anchor), "", "", "");
    EXPECT_EQ(nullptr, collection.GetMembers().GetNextURL());
    EXPECT_EQ(nullptr, collection.GetMembers().GetPrevURL());

    // Only CR LF: nothing is left to compare, which an empty label matches.
    page.OverrideInnerText(anchor, "\r\n");
    // Once the CR LF is stripped, the text is empty, so "N" cannot match but "" can. The recorded
    // URL is the href of the first anchor.
    collection.ParsePrevNext(page.Element(anchor), nullptr, "N", nullptr);
    EXPECT_EQ(nullptr, collection.GetMembers().GetNextURL());
    collection.ParsePrevNext(page.Element(anchor), nullptr, "", nullptr);
    EXPECT_STREQ("http://www.search.example/find?q=red+car&first=11", collection.GetMembers().GetNextURL());

    // An href that is not text is converted; one that cannot be converted
    // (nor cleared) is ignored without harm.
    VARIANT number;
    // An integer href of 42 is turned into the text "42" and stored as the previous URL.
    V_VT(&number) = VT_I4;
    V_I4(&number) = 42;
    page.OverrideInnerText(anchor, "Previous");
    page.OverrideAttribute(anchor, "href", number);
    collection.ParsePrevNext(page.Element(anchor), "Previous", nullptr, nullptr);
    EXPECT_STREQ("42", collection.GetMembers().GetPrevURL());

    // The fourth anchor carries the previous label. Its href is given a variant type that cannot
    // be converted, and the earlier "42" must survive untouched.
    int second = page.Find("A", 3);
    VARIANT broken;
    V_VT(&broken) = 0x0FFF;
    V_I4(&broken) = 7;
    page.OverrideAttribute(second, "href", broken);
    collection.ParsePrevNext(page.Element(second), "Previous", nullptr, nullptr);
    EXPECT_STREQ("42", collection.GetMembers().GetPrevURL());

    // A null element is accepted and changes nothing.
    collection.ParsePrevNext(nullptr, "Previous", "Next", nullptr);
    EXPECT_TRUE(page.AllReleased());
}

TEST(ParseCollection, GetNextElemItemAsksForAnIntegerIndex)
{
    HtmlDocument page(HtmlFixture(kPagingPage), kPagingUrl);
    CParseCollection collection("Pelton", eSearch);
    IHTMLElementCollection* all = CParseCollection::GetCollection(page.Document());
    ASSERT_NE(nullptr, all);
    LONG length = 0;
    ASSERT_EQ(S_OK, all->get_length(&length));
    ASSERT_EQ(page.ElementCount(), length);

    std::string tags;
    // Every index from 0 to length-1 must yield an item; each item is released after its tag is
    // read.
    for (int i = 0; i < length; ++i) {
        IDispatch* item = collection.GetNextElemItem(all, i);
        ASSERT_NE(nullptr, item) << i;
        tags += TagOf(item) + " ";
        item->Release();
    }
    // The fetched tags must begin with this run, which shows the items come back in document
    // order.
    EXPECT_EQ(0u, tags.find("HTML HEAD TITLE BODY TABLE TBODY TR TD A TD A BR "));
    // An index past the end, a negative index, or a null collection each give null rather than an
    // error.
    EXPECT_EQ(nullptr, collection.GetNextElemItem(all, length));
    EXPECT_EQ(nullptr, collection.GetNextElemItem(all, -1));
    EXPECT_EQ(nullptr, collection.GetNextElemItem(nullptr, 0));
    // Every recorded item call passed the index as a VT_I4 name argument and left the second
    // argument VT_EMPTY.
    for (const HtmlItemCall& call : page.ItemCalls()) {
        EXPECT_EQ(VT_I4, call.nameType);
        EXPECT_EQ(VT_EMPTY, call.indexType);
    }

    // An item call that fails and one that succeeds but returns null both make GetNextElemItem
    // return null.
    page.Inject(3, HtmlFault::ItemFails);
    page.Inject(4, HtmlFault::ItemNull);
    EXPECT_EQ(nullptr, collection.GetNextElemItem(all, 3));
    EXPECT_EQ(nullptr, collection.GetNextElemItem(all, 4));
    all->Release();
    EXPECT_TRUE(page.AllReleased());
}

TEST(ParseCollection, GetCollectionOfADocumentAndOfAnElement)
{
    HtmlDocument page(HtmlFixture(kPagingPage), kPagingUrl);
    // The document overload is static and returns null for a null document.
    EXPECT_EQ(nullptr, CParseCollection::GetCollection(static_cast<IHTMLDocument2*>(nullptr)));
    IHTMLElementCollection* all = CParseCollection::GetCollection(page.Document());
    ASSERT_NE(nullptr, all);
    LONG length = 0;
    all->get_length(&length);
    EXPECT_EQ(page.ElementCount(), length);
    all->Release();

    CParseCollection collection("Pelton", eSearch);
    IHTMLElementCollection* cells = collection.GetCollection(page.Element(page.Find("TR")));
    ASSERT_NE(nullptr, cells);
    cells->get_length(&length);
    // The row itself is left out: its collection holds only the elements under it.
    EXPECT_EQ(17, length);  // 8 TD, 8 A, 1 BR
    cells->Release();
    EXPECT_EQ(nullptr, collection.GetCollection(static_cast<IHTMLElement*>(nullptr)));
    EXPECT_TRUE(page.AllReleased());

    // Three faults: the TD's all call fails outright, the TR's all call succeeds but its query for
    // the collection interface fails, and the document's all call fails. Each must give null.
    page.Inject(page.Find("TD"), HtmlFault::AllFails);
    page.Inject(page.Find("TR"), HtmlFault::AllQueryFails);
    page.Inject(HtmlDocumentFault::AllFails);
    EXPECT_EQ(nullptr, collection.GetCollection(page.Element(page.Find("TD"))));
    EXPECT_EQ(nullptr, collection.GetCollection(page.Element(page.Find("TR"))));
    EXPECT_EQ(nullptr, CParseCollection::GetCollection(page.Document()));
    EXPECT_TRUE(page.AllReleased());  // the refused collection was released
}

// Assignment appends the source items after the target's own: 3 + 2 gives 5, with "t3" at index 2
// and "s1" at index 3.
TEST(ParseCollection, AssignmentAppendsCopiesOfTheSourceItems)
{
    CParseCollection source("Pelton", eSearch);
    source.GetMembers().AddTail(NewItem("s1"));
    source.GetMembers().AddTail(NewItem("s2"));
    source.GetMembers().SetNextURL("http://www.search.example/next");
    source.GetMembers().SetSearchTitle("red car");
    source.SetCollectionURL(CString("http://www.search.example/find?q=red+car"));

    CParseCollection target("Homepage", eHomepage);
    for (const char* header : { "t1", "t2", "t3" })
        target.GetMembers().AddTail(NewItem(header));
    target.SetNew(0);

    // Type, engine name, collection URL and next URL come from the source. The search title ends
    // as " " rather than "red car", and the target keeps its own IsNew of 0 although the source is
    // still new.
    target = source;
    EXPECT_EQ(5, target.GetCount());
    EXPECT_EQ("t3", HeaderOf(target, 2));
    EXPECT_EQ("s1", HeaderOf(target, 3));
    EXPECT_EQ(eSearch, target.GetType());
    EXPECT_STREQ("Pelton", target.GetEngineName());
    EXPECT_STREQ("http://www.search.example/find?q=red+car", target.GetCollectionURL());
    EXPECT_STREQ("http://www.search.example/next", target.GetMembers().GetNextURL());
    EXPECT_STREQ(" ", target.GetMembers().GetSearchTitle());
    EXPECT_EQ(0, target.IsNew());

    // The copies are the target's own.
    CMemberURL* first = source.GetMembers().GetMember(0);
    // Distinct item pointers show the appended items are new objects, not the source's.
    EXPECT_NE(source.GetMembers().GetAt(first), target.GetMembers().GetAt(target.GetMembers().GetMember(3)));

    // Self-assignment leaves the count at 5, so the list is not appended to itself.
    target = target;
    EXPECT_EQ(5, target.GetCount());
}

TEST(ParseCollection, CopyConstructionSharesNothing)
{
    // The source is heap-allocated and deleted before any check, so every later expectation proves
    // the copy holds nothing of the source's.
    CParseCollection* source = new CParseCollection("Pelton", eSearch);
    source->GetMembers().AddTail(NewItem("s1"));
    source->GetMembers().SetPrevURL("http://www.search.example/prev");
    source->GetMembers().SetSearchTitle("red car");
    source->SetNew(0);
    CParseCollection copy(*source);
    delete source;

    EXPECT_EQ(1, copy.GetCount());
    EXPECT_EQ("s1", HeaderOf(copy, 0));
    EXPECT_EQ(eSearch, copy.GetType());
    EXPECT_STREQ("Pelton", copy.GetEngineName());
    EXPECT_STREQ("http://www.search.example/prev", copy.GetMembers().GetPrevURL());
    // Only the previous URL was set on the source, so the copy's next URL stays null.
    EXPECT_EQ(nullptr, copy.GetMembers().GetNextURL());
    EXPECT_STREQ("red car", copy.GetMembers().GetSearchTitle());
    EXPECT_EQ(0, copy.IsNew());

    // A collection without items still carries its page addresses.
    CParseCollection empty("Pelton", eSearch);
    empty.GetMembers().SetNextURL("http://www.search.example/next");
    empty.GetMembers().SetPrevURL("http://www.search.example/prev");
    CParseCollection emptyCopy(empty);
    EXPECT_EQ(0, emptyCopy.GetCount());
    EXPECT_STREQ("http://www.search.example/next", emptyCopy.GetMembers().GetNextURL());
    EXPECT_STREQ("http://www.search.example/prev", emptyCopy.GetMembers().GetPrevURL());
}

// Each test gets its own registry sandbox for the settings and a temporary directory for
// collection files.
class ParseCollectionFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings object is made once per process; its first making
        // may report the empty sandbox. Make it now, outside what is counted.
        MsgBoxCatcher catcher;
        CSettings::Instance();
    }

    RegistrySandbox registry;
    TempDir dir;
};

TEST_F(ParseCollectionFiles, SaveAndLoadKeepItemsAndRecordTheLoadedName)
{
    CParseCollection saved("Homepage", eHomepage);
    saved.GetMembers().AddTail(NewItem("Garden tools"));
    saved.GetMembers().AddTail(NewItem("Quiet lakes"));
    saved.GetMembers().SetSearchTitle("lakes");
    saved.SetCollectionURL(CString("http://lakes.test/"));
    std::string path = dir.File("homepage.vlx");
    // Save returns 1 on success and does not set the loaded name, which stays empty.
    ASSERT_EQ(1, saved.Save(path.c_str(), "2.08"));
    EXPECT_STREQ("", saved.GetLoadedName());

    CParseCollection loaded("LoadFromFile", eSaved);
    // The pre-existing item and next URL show what Load replaces and what it leaves alone.
    loaded.GetMembers().AddTail(NewItem("dropped"));
    loaded.GetMembers().SetNextURL("http://www.search.example/next");
    ASSERT_EQ(1, loaded.Load(path.c_str(), "2.08"));
    // Load drops the old item and reads the two saved ones in order. It takes the engine name,
    // collection URL and search title from the file, but keeps its own type eSaved and its own
    // next URL, and records the path as the loaded name.
    EXPECT_EQ(2, loaded.GetCount());
    EXPECT_EQ("Garden tools", HeaderOf(loaded, 0));
    EXPECT_EQ("Quiet lakes", HeaderOf(loaded, 1));
    EXPECT_STREQ("Homepage", loaded.GetEngineName());
    EXPECT_EQ(eSaved, loaded.GetType());
    EXPECT_STREQ("http://lakes.test/", loaded.GetCollectionURL());
    EXPECT_STREQ("lakes", loaded.GetMembers().GetSearchTitle());
    EXPECT_STREQ("http://www.search.example/next", loaded.GetMembers().GetNextURL());
    EXPECT_STREQ(path.c_str(), loaded.GetLoadedName());
}

TEST_F(ParseCollectionFiles, LoadOfAMissingFileEmptiesButKeepsTheName)
{
    // A missing file makes Load return 0 and empties the items. The engine name is kept, the path
    // is still recorded, and exactly one error box is shown.
    CParseCollection collection("Index", eIndex);
    collection.GetMembers().AddTail(NewItem("old"));
    std::string path = dir.File("missing.vlx");
    MsgBoxCatcher catcher;
    EXPECT_EQ(0, collection.Load(path.c_str(), "2.08"));
    EXPECT_EQ(0, collection.GetCount());
    EXPECT_STREQ("Index", collection.GetEngineName());
    EXPECT_STREQ(path.c_str(), collection.GetLoadedName());
    ASSERT_EQ(1u, catcher.Count());
    // The message is the fixed text, three spaces, "-", two spaces, then the full path.
    EXPECT_EQ("File name does not exist.   -  " + path, catcher.Boxes()[0].text);
    EXPECT_EQ("Velsor Error", catcher.Boxes()[0].caption);

    // A file of version 100 has no engine name: the collection keeps its own.
    catcher.Clear();
    EXPECT_EQ(1, collection.Load(SourcePath("VelsorBar/classlib/fixtures/collections/travel100.vlx").c_str(), "2.08"));
    // A successful load shows no message box.
    EXPECT_EQ(2, collection.GetCount());
    EXPECT_STREQ("Index", collection.GetEngineName());
    EXPECT_EQ(0u, catcher.Count());
}
