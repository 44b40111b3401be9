// The walk over a page's elements, the conversion of inner HTML for the
// tokenizer and of inner text, and the transfer of result tables into items.
#include <gtest/gtest.h>
#include <cstring>
#include <mbctype.h>
#include <new>
#include <string>
#include <vector>

#include "CAdvancedParser.h"
#include "CAnsiText.h"
#include "CResultTable.h"
#include "html/HtmlDocument.h"
#include "ObjectURL.h"
#include "ObjectsList.h"
#include "PageWalker.h"
#include "ParseCollection.h"
#include "ResultTransfer.h"

namespace {

// A page small enough that every element can be checked; its first TD is where the tests below
// inject faults.
const char kPage[] =
    "<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY>"
    "<TABLE><TBODY><TR><TD>one</TD><TD>two</TD></TR></TBODY></TABLE>"
    "<P><A href=\"http://h.example/\">x</A></P></BODY></HTML>";

struct Visit {
    int index;
    std::string tag;
};

// The document.all index of each element visited, found by identity.
std::vector<Visit> Walk(HtmlDocument& page)
{
    std::vector<Visit> visits;
    IHTMLElementCollection* all = nullptr;
    EXPECT_EQ(S_OK, page.Document()->get_all(&all));
    CParseCollection owner("Walker", eSearch);
    // The visit gets each element and its tag name; its index is found by comparing pointers with
    // page.Element and stays -1 if none matches, and since this visit returns nothing the walk
    // runs to the end.
    WalkElements(owner, all, [&](IHTMLElement* element, const char* tag) {
        int index = -1;
        for (int i = 0; i < page.ElementCount(); ++i) {
            if (page.Element(i) == element)
                index = i;
        }
        visits.push_back({ index, tag });
    });
    // The collection from get_all is the caller's to release; the AllReleased checks fail if any
    // reference is left.
    all->Release();
    return visits;
}

std::string Indexes(const std::vector<Visit>& visits)
{
    std::string text;
    for (const Visit& v : visits)
        text += (text.empty() ? "" : ",") + std::to_string(v.index);
    return text;
}

// Records only text runs; tag and comment events are not recorded.
class TextRecorder : public CAdvancedParser {
public:
    std::vector<std::string> texts;

protected:
    void OnText(char* text) override { texts.push_back(text ? text : "(null)"); }
};

}  // namespace

TEST(PageWalker, VisitsEveryElementInDocumentOrderWithItsTagName)
{
    HtmlDocument page(kPage, "http://h.example/");
    std::vector<Visit> visits = Walk(page);
    // The walk visits as many elements as the page holds, the i-th visit being element i with the
    // tag the page reports for it.
    ASSERT_EQ(static_cast<size_t>(page.ElementCount()), visits.size());
    for (size_t i = 0; i < visits.size(); ++i) {
        EXPECT_EQ(static_cast<int>(i), visits[i].index);
        EXPECT_EQ(page.Tags()[i], visits[i].tag);
    }
    EXPECT_TRUE(page.AllReleased());
}

TEST(PageWalker, FailuresEndTheWalkOrSkipOneElement)
{
    HtmlDocument probe(kPage);
    const int td = probe.Find("TD");
    const int last = probe.ElementCount() - 1;
    std::string allButTd;
    std::string upToTd;
    // With the first TD at index td, upToTd lists 0 to td-1 and allButTd every index but td, the
    // two outcomes the faults below can have.
    for (int i = 0; i <= last; ++i) {
        if (i != td)
            allButTd += (allButTd.empty() ? "" : ",") + std::to_string(i);
        if (i < td)
            upToTd += (upToTd.empty() ? "" : ",") + std::to_string(i);
    }
    const struct {
        const char* name;
        HtmlFault fault;
        std::string visited;
    } cases[] = {
        { "item fails", HtmlFault::ItemFails, upToTd },
        { "item is NULL", HtmlFault::ItemNull, upToTd },
        { "not an element", HtmlFault::QueryFails, upToTd },
        { "tag name unreadable", HtmlFault::TagNameFails, allButTd },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HtmlDocument page(kPage);
        // A failing, null or non-element item at the TD ends the walk there, while an unreadable
        // tag name skips only that element and the walk goes on; either way every reference is
        // given back.
        page.Inject(td, c.fault);
        EXPECT_EQ(c.visited, Indexes(Walk(page)));
        EXPECT_TRUE(page.AllReleased());
    }
}

// A visit may answer whether the walk goes on: a table's walk can end at an
// element without the rest of the page being fetched for nothing.
TEST(PageWalker, AVisitThatAnswersZeroEndsTheWalk)
{
    HtmlDocument page(kPage);
    const int td = page.Find("TD");
    IHTMLElementCollection* all = nullptr;
    ASSERT_EQ(S_OK, page.Document()->get_all(&all));
    CParseCollection owner("Walker", eSearch);
    std::vector<std::string> tags;
    WalkElements(owner, all, [&](IHTMLElement*, const char* tag) {
        tags.push_back(tag);
        // Returns false at the first TD, which becomes the last element visited.
        return std::string(tag) != "TD";
    });
    all->Release();
    const std::vector<std::string> pageTags = page.Tags();
    // The tags seen are the page's tags up to and including the first TD, and ItemCalls shows td+1
    // fetches, so nothing after the TD was fetched.
    EXPECT_EQ(std::vector<std::string>(pageTags.begin(), pageTags.begin() + td + 1), tags);
    EXPECT_EQ(static_cast<size_t>(td + 1), page.ItemCalls().size()) << "no item is fetched after the last visit";
    EXPECT_TRUE(page.AllReleased());
}

TEST(PageWalker, UnreadableLengthWalksNothing)
{
    HtmlDocument page(kPage);
    // When the collection's length cannot be read, and when the collection itself is null, no
    // element is visited.
    page.Inject(HtmlDocumentFault::LengthFails);
    EXPECT_TRUE(Walk(page).empty());
    EXPECT_TRUE(page.AllReleased());

    CParseCollection owner("Walker", eSearch);
    int visits = 0;
    WalkElements(owner, nullptr, [&](IHTMLElement*, const char*) { ++visits; });
    EXPECT_EQ(0, visits);
}

TEST(PageWalker, AnExceptionInAVisitGivesTheElementBack)
{
    HtmlDocument page(kPage, "http://www.walker.example/");
    IHTMLElementCollection* all = nullptr;
    ASSERT_EQ(S_OK, page.Document()->get_all(&all));
    CParseCollection owner("Walker", eSearch);
    int visits = 0;
    // The exception comes out of WalkElements unchanged; negating visits records that the catch
    // was reached, and AllReleased shows the TD handed to the visit was released during unwinding.
    try {
        WalkElements(owner, all, [&](IHTMLElement*, const char* tag) {
            ++visits;
            if (std::string(tag) == "TD")
                throw std::bad_alloc();
        });
    } catch (const std::bad_alloc&) {
        visits = -visits;
    }
    all->Release();
    EXPECT_LT(visits, 0) << "the visit's exception did not come through";
    EXPECT_TRUE(page.AllReleased());
}

TEST(PageWalker, ParsesInnerHtmlWithItsLengthInBytes)
{
    // Two double-byte characters before the tag: in code page 932 the text
    // is two bytes longer than its count of wide characters, and the end of
    // the cell must still reach the tokenizer.
    HtmlDocument page("<TABLE><TBODY><TR><TD>\xE6\x97\xA5\xE6\x9C\xAC<B>b</B>tail</TD></TR></TBODY></TABLE>");
    IHTMLElement* cell = page.Element(page.Find("TD"));
    TextRecorder recorder;
    // The third argument is the code page of the wide-to-narrow conversion, and 1 means the inner
    // HTML was read and parsed; the text before B arrives as four bytes and the cell is tokenized
    // through to tail.
    ASSERT_EQ(1, ParseInnerHtml(cell, recorder, 932));
    EXPECT_EQ((std::vector<std::string>{ "\x93\xFA\x96\x7B", "b", "tail" }), recorder.texts);

    TextRecorder ansi;
    // Without a code page each of the two characters comes out as one "?", and tail still arrives.
    ASSERT_EQ(1, ParseInnerHtml(cell, ansi));
    EXPECT_EQ((std::vector<std::string>{ "??", "b", "tail" }), ansi.texts);
    EXPECT_TRUE(page.AllReleased());
}

TEST(PageWalker, UnreadableInnerHtmlIsNotParsed)
{
    HtmlDocument page("<DIV>text</DIV><P>plain</P>");
    int div = page.Find("DIV");
    page.Inject(div, HtmlFault::InnerHtmlFails);
    TextRecorder recorder;
    // An unreadable inner HTML returns 0 and raises no event; the same recorder then parses the
    // next element, so only "plain" is recorded.
    EXPECT_EQ(0, ParseInnerHtml(page.Element(div), recorder));
    EXPECT_EQ(1, ParseInnerHtml(page.Element(page.Find("P")), recorder));
    EXPECT_EQ((std::vector<std::string>{ "plain" }), recorder.texts);
    EXPECT_TRUE(page.AllReleased());
}

TEST(PageWalker, AFailedConversionCountsAsUnreadable)
{
    // Code page 50000 does not exist: the conversion fails, nothing throws,
    // and the element is not parsed.
    HtmlDocument page("<DIV>text</DIV>");
    TextRecorder recorder;
    EXPECT_EQ(0, ParseInnerHtml(page.Element(page.Find("DIV")), recorder, 50000));
    EXPECT_TRUE(recorder.texts.empty());
    CAnsiText text;
    // Assign converts a wide string of the given length; a failed conversion returns 0 and drops
    // the earlier "ok" rather than keeping it, leaving Get null and Length 0.
    EXPECT_EQ(1, text.Assign(L"ok", 2));
    EXPECT_EQ(0, text.Assign(L"text", 4, 50000));
    EXPECT_EQ(nullptr, text.Get());
    EXPECT_EQ(0, text.Length());
    EXPECT_TRUE(page.AllReleased());
}

TEST(ResultTransfer, MakesOneItemPerResultFromTheNamedTables)
{
    CResultTable description, link, title, number;
    for (int i = 0; i < 100; ++i) {
        std::string n = std::to_string(i);
        description.Set(i, ("desc " + n).c_str());
        link.Set(i, ("http://r" + n + ".example/").c_str());
        title.Set(i, ("title " + n).c_str());
        number.Set(i, (n + ".").c_str());
    }
    // Field order as the getters below show: link, URL, header title, description, number; one
    // table may feed two fields.
    const CResultFields fields = { &link, &link, &title, &description, &number };
    for (int count : { -3, 0, 1, 3, 100, 101, 250 }) {
        SCOPED_TRACE(count);
        CObjectsList list;
        // The count is clamped to 0..100: -3 gives 0, while 101 and 250 give 100, the number of
        // rows filled above; both the return value and the list length equal it.
        int expected = count < 0 ? 0 : (count > 100 ? 100 : count);
        EXPECT_EQ(expected, TransferResults(list, fields, count));
        ASSERT_EQ(expected, list.GetCount());
        int k = 0;
        // Items come in table order, so the k-th node holds row k of every table.
        for (CMemberURL* node = list.GetFirst(); node; node = list.GetNext(node), ++k) {
            CObjectURL* item = static_cast<CObjectURL*>(list.GetAt(node));
            std::string n = std::to_string(k);
            EXPECT_STREQ(("http://r" + n + ".example/").c_str(), item->GetLinkStr());
            EXPECT_STREQ(("http://r" + n + ".example/").c_str(), item->GetURLStr());
            EXPECT_STREQ(("title " + n).c_str(), item->GetHeaderTitleStr());
            EXPECT_STREQ(("desc " + n).c_str(), item->GetDescriptionStr());
            EXPECT_STREQ((n + ".").c_str(), item->GetNumTitleStr());
        }
    }
}

TEST(ResultTransfer, AFieldWithoutATableStaysEmpty)
{
    CResultTable link;
    link.Set(0, "http://only.example/");
    // Only the link has a table; every other field reads back as an empty string, not null.
    const CResultFields fields = { &link, nullptr, nullptr, nullptr, nullptr };
    CObjectsList list;
    ASSERT_EQ(1, TransferResults(list, fields, 1));
    CObjectURL* item = static_cast<CObjectURL*>(list.GetAt(list.GetFirst()));
    EXPECT_STREQ("http://only.example/", item->GetLinkStr());
    EXPECT_STREQ("", item->GetURLStr());
    EXPECT_STREQ("", item->GetHeaderTitleStr());
    EXPECT_STREQ("", item->GetNumTitleStr());
}

TEST(AnsiText, InnerTextOrEmptyReadsAnElementWithoutTextAsEmpty)
{
    HtmlDocument page("<P>words</P><FORM></FORM><DIV>lost</DIV>");
    page.OverrideInnerText(page.Find("FORM"), nullptr);
    page.Inject(page.Find("DIV"), HtmlFault::InnerTextFails);
    // Each element first gets "stale" text so the cases show a failed read clears it; a FORM with
    // null inner text fails ReadInnerText but reads as "" through ReadInnerTextOrEmpty, and a
    // failing DIV fails both and ends null with length 0.
    const struct {
        const char* tag;
        int read;           // ReadInnerText
        const char* text;   // its text; NULL for none
        int readOrEmpty;    // ReadInnerTextOrEmpty
        const char* textOrEmpty;
    } cases[] = {
        { "P", 1, "words", 1, "words" },
        { "FORM", 0, nullptr, 1, "" },
        { "DIV", 0, nullptr, 0, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        IHTMLElement* element = page.Element(page.Find(c.tag));
        CAnsiText text;
        text.Assign(L"stale", 5);
        EXPECT_EQ(c.read, text.ReadInnerText(element));
        EXPECT_STREQ(c.text, text.Get());
        text.Assign(L"stale", 5);
        EXPECT_EQ(c.readOrEmpty, text.ReadInnerTextOrEmpty(element));
        EXPECT_STREQ(c.textOrEmpty, text.Get());
        EXPECT_EQ(c.textOrEmpty ? static_cast<int>(strlen(c.textOrEmpty)) : 0, text.Length());
    }
    CAnsiText none;
    // A null element fails ReadInnerTextOrEmpty rather than reading as empty.
    EXPECT_EQ(0, none.ReadInnerTextOrEmpty(nullptr));
    EXPECT_TRUE(page.AllReleased());
}
