// The rules of the HTML document double that are not obvious: the tree it
// builds (implied elements and ends, raw script text), innerHTML and
// innerText, attribute values and link resolution, the item() contract,
// failure injection and reference counting.
#include <gtest/gtest.h>

#include "html/HtmlDocument.h"
#include "html/HtmlText.h"

#include <string>
#include <vector>

namespace {

const char kGardenUrl[] = "http://www.garden.example/search/find.asp?q=garden";

// The text of a BSTR answer, freed; "<null>" for a NULL BSTR.
std::string Take(BSTR text)
{
    // A NULL BSTR is how an answer with no content is reported (a void BR, an implied TITLE), so
    // it is checked before HtmlAnsi sees it.
    if (!text)
        return "<null>";
    // The caller owns a BSTR that a get_ member hands out, so Take copies it to ANSI and then
    // frees it exactly once.
    std::string ansi = HtmlAnsi(text);
    SysFreeString(text);
    return ansi;
}

std::string InnerHtml(IHTMLElement* element)
{
    // Preset to a non-null marker so that an answer that leaves the out parameter unwritten cannot
    // pass as the "<null>" result.
    BSTR text = reinterpret_cast<BSTR>(0xdeadbeef);
    EXPECT_EQ(S_OK, element->get_innerHTML(&text));
    return Take(text);
}

std::string InnerText(IHTMLElement* element)
{
    // Same non-null marker as in InnerHtml, for the same reason.
    BSTR text = reinterpret_cast<BSTR>(0xdeadbeef);
    EXPECT_EQ(S_OK, element->get_innerText(&text));
    return Take(text);
}

// getAttribute as text: "<null>" for VT_NULL, "<vt N>" for other types.
std::string Attribute(IHTMLElement* element, const wchar_t* name)
{
    // getAttribute takes the name as a BSTR; it is freed right after the call, whatever the
    // HRESULT.
    BSTR bstrName = SysAllocString(name);
    VARIANT value;
    // The answer is preset to VT_I4, so a call that neither fills nor clears it shows as "<vt 3>"
    // rather than looking like a missing attribute.
    V_VT(&value) = VT_I4;
    V_I4(&value) = 0xdeadbeef;
    HRESULT hr = element->getAttribute(bstrName, 0, &value);
    SysFreeString(bstrName);
    EXPECT_EQ(S_OK, hr);
    std::string result = V_VT(&value) == VT_NULL ? "<null>"
                         : V_VT(&value) == VT_BSTR ? HtmlAnsi(V_BSTR(&value))
                                                   : "<vt " + std::to_string(V_VT(&value)) + ">";
    // Frees a BSTR answer after HtmlAnsi has copied it; for VT_NULL or an integer it only resets
    // the type.
    VariantClear(&value);
    return result;
}

// Builds an integer name for item(); VT_I2 narrows the value to SHORT, and any other type, VT_R8
// included, gets the value in the I4 field under that type tag.
VARIANT IntVariant(VARTYPE type, LONG value)
{
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = type;
    if (type == VT_I2)
        V_I2(&v) = static_cast<SHORT>(value);
    else
        V_I4(&v) = value;
    return v;
}

// item(i) of a collection with an empty index; the element's tag, or
// "<null>" when S_OK came with NULL.
HRESULT ItemTag(IHTMLElementCollection* all, VARIANT name, std::string* tag)
{
    // The index stays VT_EMPTY, the only index that item() accepts; the end of the item test shows
    // a VT_I4 index failing with E_INVALIDARG.
    VARIANT index;
    VariantInit(&index);
    // The marker tells whether item() wrote its out parameter at all.
    IDispatch* item = reinterpret_cast<IDispatch*>(0xdeadbeef);
    HRESULT hr = all->item(name, index, &item);
    *tag = "<untouched>";
    // "<untouched>" is left when the out parameter was never written, which the expected answers
    // treat as a failure distinct from a NULL item.
    if (item == reinterpret_cast<IDispatch*>(0xdeadbeef))
        return hr;
    *tag = "<null>";
    // S_OK with a NULL item is the answer for an index out of range, for example 6 on a
    // six-element collection.
    if (!item)
        return hr;
    IHTMLElement* element = nullptr;
    // If the item does not give IHTMLElement, the tag stays "<null>".
    if (SUCCEEDED(item->QueryInterface(__uuidof(IHTMLElement), reinterpret_cast<void**>(&element)))) {
        BSTR name = nullptr;
        // The HRESULT is ignored, since Take turns a NULL name into "<null>".
        element->get_tagName(&name);
        *tag = Take(name);
        // Both references are released so the callers' AllReleased checks still pass.
        element->Release();
    }
    item->Release();
    return hr;
}

}  // namespace

// document.all must list elements in start-tag order, with the implied HTML, HEAD, TITLE, BODY and
// TBODY elements inserted where the source leaves them out.
TEST(HtmlDocumentDouble, DocumentAllIsInStartTagOrderWithImpliedElements)
{
    static const struct {
        const char* fixture;
        std::vector<std::string> tags;
    } cases[] = {
        { "support/fixtures/structure.html",
          { "HTML", "HEAD", "TITLE", "META", "SCRIPT", "BODY", "P", "B", "P", "BR", "UL", "LI", "LI", "A",
            "TABLE", "TBODY", "TR", "TD", "TD", "TR", "TD", "A", "SELECT", "OPTION", "OPTION", "DIV", "A" } },
        // No HTML, HEAD, TITLE or BODY in the source at all.
        { "support/fixtures/bare.html", { "HTML", "HEAD", "TITLE", "BODY", "A", "P" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        HtmlDocument page(HtmlFixture(c.fixture));
        EXPECT_EQ(c.tags, page.Tags());
    }
    // Even an empty source yields the four implied elements.
    HtmlDocument empty("");
    EXPECT_EQ((std::vector<std::string>{ "HTML", "HEAD", "TITLE", "BODY" }), empty.Tags());
}

TEST(HtmlDocumentDouble, InnerHtmlIsTheSourceUpToTheExplicitOrImpliedEnd)
{
    HtmlDocument page(HtmlFixture("support/fixtures/structure.html"));
    static const struct {
        const char* tag;
        int nth;
        const char* innerHtml;
    } cases[] = {
        { "TITLE", 0, "Garden tools &amp; more" },
        { "SCRIPT", 0, "if (a < b && c) { document.write(\"<P>not a tag</P>\"); }" },
        { "P", 0, "First paragraph with <B>bold</B> text\n" },        // ended by the next P
        { "P", 1, "Second paragraph<BR>after a break\n" },            // ended by UL
        { "LI", 0, "One\n" },                                         // ended by the next LI
        { "LI", 1, "Two <A href=\"/tools/rake.html\">Rakes</A>\n" },  // ended by </UL>
        { "TR", 0, "\n<TD>Cell one\n<TD>Cell&nbsp;two\n" },           // ended by the next TR
        { "TD", 1, "Cell&nbsp;two\n" },
        { "TD", 2, "<A href=spade.html?x=1&amp;y=2>Spades</A>" },
        { "OPTION", 0, "Best" },                                      // ended by the next OPTION
        { "OPTION", 1, "Newest" },                                    // ended by </SELECT>
        { "BR", 0, "<null>" },                                        // void
        { "BODY", 0, nullptr },                                       // checked below
    };
    // The BODY row is too long to spell out, so it is skipped here and checked by its start and
    // end below.
    for (const auto& c : cases) {
        if (!c.innerHtml)
            continue;
        SCOPED_TRACE(std::string(c.tag) + " " + std::to_string(c.nth));
        int index = page.Find(c.tag, c.nth);
        // ASSERT ends the whole test if the element is missing, so Element is never called with
        // -1.
        ASSERT_GE(index, 0);
        EXPECT_EQ(c.innerHtml, InnerHtml(page.Element(index)));
    }
    std::string body = InnerHtml(page.Element(page.Find("BODY")));
    // BODY's inner HTML starts right after the BODY start tag, so it begins with the newline and
    // the comment that follow it.
    EXPECT_EQ(0u, body.find("\n<!-- start of results -->\n<P>First"));  // comments stay
    // The last 25 characters: "Next&nbsp;" is 10, "&gt;" 4, "</A>" 4, "</DIV>" 6 and the newline
    // 1.
    EXPECT_EQ("Next&nbsp;&gt;</A></DIV>\n", body.substr(body.size() - 25));

    HtmlDocument bare(HtmlFixture("support/fixtures/bare.html"));
    // Implied elements with no source text answer innerHTML with a NULL BSTR.
    EXPECT_EQ("<null>", InnerHtml(bare.Element(bare.Find("TITLE"))));
    EXPECT_EQ("<null>", InnerHtml(bare.Element(bare.Find("HEAD"))));
    // An implied BODY spans the whole fixture source, unchanged.
    EXPECT_EQ(HtmlFixture("support/fixtures/bare.html"), InnerHtml(bare.Element(bare.Find("BODY"))));
    EXPECT_EQ("A paragraph\n", InnerHtml(bare.Element(bare.Find("P"))));
}

// A row, a row group or a table ends the cells and rows still open inside
// it; a cell's end tag does not reach out of a nested table.
TEST(HtmlDocumentDouble, TableEndTagsCloseTheCellsInside)
{
    static const struct {
        const char* body;
        const char* tag;
        int nth;
        const char* innerHtml;
    } cases[] = {
        { "<TABLE><TBODY><TR><TD>a</TR><TR><TD>b</TD></TR></TBODY></TABLE>", "TD", 0, "a" },
        { "<TABLE><TBODY><TR><TD>a</TR><TR><TD>b</TD></TR></TBODY></TABLE>", "TR", 0, "<TD>a" },
        { "<TABLE><TBODY><TR><TD><P>a</TR></TBODY></TABLE>", "P", 0, "a" },
        { "<TABLE><TBODY><TR><TH>a</TBODY></TABLE>", "TH", 0, "a" },
        { "<TABLE><TBODY><TR><TD>a</TBODY></TABLE>", "TR", 0, "<TD>a" },
        { "<TABLE><TBODY><TR><TD>a</TABLE>x", "TBODY", 0, "<TR><TD>a" },
        { "<TABLE><TBODY><TR><TD><TABLE><TBODY><TR><TD>in</TD></TR></TBODY></TABLE>out</TD></TR></TBODY></TABLE>",
          "TD", 0, "<TABLE><TBODY><TR><TD>in</TD></TR></TBODY></TABLE>out" },
        { "<TABLE><TBODY><TR><TD><TABLE><TBODY><TR><TD>in</TR></TBODY></TABLE>out</TD></TR></TBODY></TABLE>",
          "TD", 1, "in" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.body) + " " + c.tag + " " + std::to_string(c.nth));
        // Each case is wrapped in explicit HTML and BODY, so only the table rules vary.
        HtmlDocument page(std::string("<HTML><BODY>") + c.body + "</BODY></HTML>");
        int index = page.Find(c.tag, c.nth);
        ASSERT_GE(index, 0);
        // In the last case, TD 1 is the inner cell (start-tag order), and the inner </TR> ends it
        // without closing the outer cell.
        EXPECT_EQ(c.innerHtml, InnerHtml(page.Element(index)));
    }
}

// innerText must decode complete entities only ("&bogus;" and "&amp" without a semicolon stay
// literal, &nbsp; gives byte 0xA0), collapse blanks, give CR LF for BR and block edges, and put
// one blank between cells.
TEST(HtmlDocumentDouble, InnerTextFollowsOneRule)
{
    static const struct {
        const char* name;
        const char* body;
        const char* text;
    } cases[] = {
        { "entities decoded, blanks collapsed", "  a &amp;\n\t b&lt;c&#62;&#x41;&nbsp;d &bogus; e&amp  ",
          "a & b<c>A\xA0" "d &bogus; e&amp" },
        { "BR gives CR LF, also first", "<A href=x><BR>Next</A>", "\r\nNext" },
        { "blocks break lines once", "x<DIV> y </DIV><DIV><P>z</DIV>w", "x\r\ny\r\nz\r\nw" },
        { "cells separated by a blank", "<TABLE><TBODY><TR><TD>a<TD> b </TD><TH>c<TR><TD>d</TABLE>",
          "a b c\r\nd" },
        { "script, style and comments give nothing", "a<SCRIPT>x=1</SCRIPT><STYLE>p{}</STYLE><!-- c -->b", "ab" },
        { "inline elements join", "<B>bo</B><I>ld</I> <A href=x>link</A>", "bold link" },
        { "no text", "<IMG src=x.gif> <BR>", "\r\n" },
        { "nothing", "  <IMG src=x.gif>  ", "<null>" },
    };
    // In the "nothing" case only blanks and an IMG remain, and a NULL BSTR is expected, while a
    // lone BR still gives "\r\n".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HtmlDocument page(std::string("<HTML><BODY>") + c.body + "</BODY></HTML>");
        EXPECT_EQ(c.text, InnerText(page.Element(page.Find("BODY"))));
    }
}

TEST(HtmlDocumentDouble, AttributesAreDecodedAndLinksResolved)
{
    // The page URL serves as the base that A hrefs are resolved against.
    HtmlDocument page(HtmlFixture("support/fixtures/structure.html"), kGardenUrl);
    IHTMLElement* meta = page.Element(page.Find("META"));
    // Attribute names match without regard to case: "CONTENT" here, "http-equiv" below.
    EXPECT_EQ("text/html; charset=windows-1252", Attribute(meta, L"CONTENT"));
    EXPECT_EQ("Content-Type", Attribute(meta, L"http-equiv"));
    // An attribute that is absent comes back as VT_NULL.
    EXPECT_EQ("<null>", Attribute(meta, L"name"));
    EXPECT_EQ("1", Attribute(page.Element(page.Find("OPTION")), L"value"));
    // An attribute written without a value, such as selected, comes back as an empty string, not
    // VT_NULL.
    EXPECT_EQ("", Attribute(page.Element(page.Find("OPTION")), L"selected"));
    // A root-relative href keeps only the scheme and host of the base.
    EXPECT_EQ("http://www.garden.example/tools/rake.html", Attribute(page.Element(page.Find("A", 0)), L"href"));
    EXPECT_EQ("http://www.garden.example/search/spade.html?x=1&y=2", Attribute(page.Element(page.Find("A", 1)), L"HREF"));
    EXPECT_EQ("http://www.garden.example/search/find.asp?q=garden&first=11",
              Attribute(page.Element(page.Find("A", 2)), L"href"));

    // A relative path drops the base's query and fragment, "#top" keeps the query, an empty href
    // drops only the fragment, hrefs with a scheme and "//" hosts keep their own, and an empty
    // base leaves the href as written.
    static const struct {
        const char* base;
        const char* href;
        const char* resolved;
    } links[] = {
        { "http://h.example/a/b.html?x=1#f", "c.html", "http://h.example/a/c.html" },
        { "http://h.example/a/b/c.html", "../d/./e.html?y=2#z", "http://h.example/a/d/e.html?y=2#z" },
        { "http://h.example/a/b.html", "/root.html", "http://h.example/root.html" },
        { "http://h.example/a/b.html", "//cdn.example/x.js", "http://cdn.example/x.js" },
        { "http://h.example/a/b.html?x=1#f", "?y=2", "http://h.example/a/b.html?y=2" },
        { "http://h.example/a/b.html?x=1#f", "#top", "http://h.example/a/b.html?x=1#top" },
        { "http://h.example/a/b.html#f", "", "http://h.example/a/b.html" },
        { "http://h.example", "x.html", "http://h.example/x.html" },
        { "http://h.example/a/", "mailto:info@h.example", "mailto:info@h.example" },
        { "http://h.example/a/", "javascript:go(1)", "javascript:go(1)" },
        { "http://h.example/a/", "HTTP://Other.example/P", "HTTP://Other.example/P" },
        { "", "relative.html", "relative.html" },
    };
    for (const auto& l : links) {
        SCOPED_TRACE(std::string(l.base) + " + " + l.href);
        // Round trip: widen both strings, resolve, then narrow the result for comparison.
        EXPECT_EQ(l.resolved, HtmlAnsi(HtmlResolveUrl(HtmlWiden(l.base), HtmlWiden(l.href)).c_str()));
    }

    // Only the href of A is resolved.
    HtmlDocument other("<BODY><LINK href=style.css><DIV href=x.html>d</DIV><A name=top>t</A>", kGardenUrl);
    // Only A hrefs are resolved: a DIV href stays as written, and an A without href still answers
    // VT_NULL.
    EXPECT_EQ("x.html", Attribute(other.Element(other.Find("DIV")), L"href"));
    EXPECT_EQ("<null>", Attribute(other.Element(other.Find("A")), L"href"));
}

TEST(HtmlDocumentDouble, ItemTakesAnIntegerNameAndAnEmptyIndex)
{
    HtmlDocument page(HtmlFixture("support/fixtures/bare.html"));
    IHTMLElementCollection* all = nullptr;
    ASSERT_EQ(S_OK, page.Document()->get_all(&all));
    LONG length = -1;
    EXPECT_EQ(S_OK, all->get_length(&length));
    // The bare fixture holds HTML, HEAD, TITLE, BODY, A and P, so index 4 is A and 5 is P.
    EXPECT_EQ(6, length);

    static const struct {
        const char* name;
        VARTYPE type;
        LONG value;
        HRESULT hr;
        const char* tag;
    } cases[] = {
        { "first", VT_I4, 0, S_OK, "HTML" },
        { "short integer", VT_I2, 4, S_OK, "A" },
        { "last", VT_I4, 5, S_OK, "P" },
        { "beyond the end", VT_I4, 6, S_OK, "<null>" },
        { "negative", VT_I4, -1, S_OK, "<null>" },
        { "not an integer", VT_R8, 0, E_INVALIDARG, "<null>" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string tag;
        EXPECT_EQ(c.hr, ItemTag(all, IntVariant(c.type, c.value), &tag));
        EXPECT_EQ(c.tag, tag);
    }
    // A non-empty index is rejected with E_INVALIDARG, and the out parameter is still set to NULL.
    VARIANT name = IntVariant(VT_I4, 1), index = IntVariant(VT_I4, 0);
    IDispatch* item = reinterpret_cast<IDispatch*>(0xdeadbeef);
    EXPECT_EQ(E_INVALIDARG, all->item(name, index, &item));
    EXPECT_EQ(nullptr, item);

    // Seven calls are recorded: the six from the loop plus the rejected one; entry 1 is the VT_I2
    // call with name 4, and entry 6 the one with the VT_I4 index.
    ASSERT_EQ(7u, page.ItemCalls().size());
    EXPECT_EQ("collection document.all", page.ItemCalls()[1].collection);
    EXPECT_EQ(VT_I2, page.ItemCalls()[1].nameType);
    EXPECT_EQ(4, page.ItemCalls()[1].name);
    EXPECT_EQ(VT_EMPTY, page.ItemCalls()[1].indexType);
    EXPECT_EQ(VT_I4, page.ItemCalls()[6].indexType);
    // ItemTag released every item, so releasing the collection must leave nothing alive.
    all->Release();
    EXPECT_TRUE(page.AllReleased());
}

TEST(HtmlDocumentDouble, ElementAllHoldsTheDescendantsOnly)
{
    HtmlDocument page(HtmlFixture("support/fixtures/structure.html"));
    IDispatch* dispatch = nullptr;
    // An element's all comes back as IDispatch and has to be queried for the collection interface;
    // the IDispatch is released once it has been queried, so only the collection is left holding a
    // reference.
    ASSERT_EQ(S_OK, page.Element(page.Find("UL"))->get_all(&dispatch));
    IHTMLElementCollection* all = nullptr;
    ASSERT_EQ(S_OK, dispatch->QueryInterface(__uuidof(IHTMLElementCollection), reinterpret_cast<void**>(&all)));
    dispatch->Release();
    LONG length = 0;
    EXPECT_EQ(S_OK, all->get_length(&length));
    // UL holds two LI and the A inside the second LI, so the count is 3.
    EXPECT_EQ(3, length);
    std::string tags;
    // The loop runs up to i == length to check that one past the end gives S_OK with a NULL item.
    for (LONG i = 0; i <= length; ++i) {
        std::string tag;
        EXPECT_EQ(S_OK, ItemTag(all, IntVariant(VT_I4, i), &tag));
        tags += tag + " ";
    }
    EXPECT_EQ("LI LI A <null> ", tags);
    all->Release();
    EXPECT_TRUE(page.AllReleased());
}

TEST(HtmlDocumentDouble, InjectedFaultsHitTheChosenElementOnly)
{
    HtmlDocument page("<BODY><A href=a.html>one</A><A href=b.html>two</A>", "http://h.example/");
    int first = page.Find("A", 0), second = page.Find("A", 1);
    IHTMLElementCollection* all = nullptr;
    ASSERT_EQ(S_OK, page.Document()->get_all(&all));
    std::string tag;

    page.Inject(first, HtmlFault::ItemFails);
    // ItemFails gives E_FAIL and still writes NULL, so the tag is "<null>", not "<untouched>".
    EXPECT_EQ(E_FAIL, ItemTag(all, IntVariant(VT_I4, first), &tag));
    EXPECT_EQ("<null>", tag);
    EXPECT_EQ(S_OK, ItemTag(all, IntVariant(VT_I4, second), &tag));
    EXPECT_EQ("A", tag);
    // ItemNull gives S_OK with a NULL item, the same answer as an index out of range.
    page.Inject(second, HtmlFault::ItemNull);
    EXPECT_EQ(S_OK, ItemTag(all, IntVariant(VT_I4, second), &tag));
    EXPECT_EQ("<null>", tag);
    all->Release();

    HtmlDocument faults("<BODY><A href=a.html>one</A><A href=b.html>two</A>", "http://h.example/");
    IHTMLElement* element = faults.Element(faults.Find("A"));
    IHTMLElement* sibling = faults.Element(faults.Find("A", 1));
    faults.Inject(faults.Find("A"), HtmlFault::QueryFails);
    void* queried = reinterpret_cast<void*>(0xdeadbeef);
    // QueryFails refuses even the element's own interface, and sets the out parameter to NULL.
    EXPECT_EQ(E_NOINTERFACE, element->QueryInterface(__uuidof(IHTMLElement), &queried));
    EXPECT_EQ(nullptr, queried);
    EXPECT_EQ(S_OK, sibling->QueryInterface(__uuidof(IHTMLElement), &queried));
    // Releases the reference that the sibling's successful query added.
    sibling->Release();

    // Faults pile up on one element; each later call is expected to fail on its own member.
    faults.Inject(faults.Find("A"), HtmlFault::TagNameFails);
    faults.Inject(faults.Find("A"), HtmlFault::InnerHtmlFails);
    faults.Inject(faults.Find("A"), HtmlFault::InnerTextFails);
    faults.Inject(faults.Find("A"), HtmlFault::GetAttributeFails);
    faults.Inject(faults.Find("A"), HtmlFault::AllFails);
    BSTR text = reinterpret_cast<BSTR>(0xdeadbeef);
    EXPECT_EQ(E_FAIL, element->get_tagName(&text));
    EXPECT_EQ(E_FAIL, element->get_innerHTML(&text));
    EXPECT_EQ(E_FAIL, element->get_innerText(&text));
    // Only checked after the last of the three failing calls, so this shows that get_innerText
    // sets NULL on failure.
    EXPECT_EQ(nullptr, text);
    VARIANT value;
    BSTR href = SysAllocString(L"href");
    EXPECT_EQ(E_FAIL, element->getAttribute(href, 0, &value));
    // The failed getAttribute is expected to leave the VARIANT VT_EMPTY, although it was never
    // initialised.
    EXPECT_EQ(VT_EMPTY, V_VT(&value));
    EXPECT_EQ(S_OK, sibling->getAttribute(href, 0, &value));
    VariantClear(&value);
    SysFreeString(href);
    IDispatch* dispatch = reinterpret_cast<IDispatch*>(0xdeadbeef);
    EXPECT_EQ(E_FAIL, element->get_all(&dispatch));
    EXPECT_EQ(nullptr, dispatch);
    // The faults on the first A leave the sibling answering normally.
    EXPECT_EQ("two", InnerText(sibling));

    // AllQueryFails lets get_all succeed, but the returned object refuses the collection
    // interface.
    faults.Inject(faults.Find("BODY"), HtmlFault::AllQueryFails);
    ASSERT_EQ(S_OK, faults.Element(faults.Find("BODY"))->get_all(&dispatch));
    EXPECT_EQ(E_NOINTERFACE, dispatch->QueryInterface(__uuidof(IHTMLElementCollection), &queried));
    dispatch->Release();

    // Document-level faults sit apart from element faults and hit get_all and get_URL.
    faults.Inject(HtmlDocumentFault::AllFails);
    faults.Inject(HtmlDocumentFault::UrlFails);
    all = reinterpret_cast<IHTMLElementCollection*>(0xdeadbeef);
    EXPECT_EQ(E_FAIL, faults.Document()->get_all(&all));
    EXPECT_EQ(nullptr, all);
    EXPECT_EQ(E_FAIL, faults.Document()->get_URL(&text));
    // Both documents are checked, since the first also handed out references.
    EXPECT_TRUE(page.AllReleased());
    EXPECT_TRUE(faults.AllReleased());
}

TEST(HtmlDocumentDouble, OverridesReplaceInnerTextAndAttributeValues)
{
    HtmlDocument page("<BODY><A href=a.html>one</A>", "http://h.example/");
    IHTMLElement* anchor = page.Element(page.Find("A"));
    // The override replaces the computed text as given, CR LF included.
    page.OverrideInnerText(page.Find("A"), "\r\nNext page");
    EXPECT_EQ("\r\nNext page", InnerText(anchor));
    // A null override makes innerText answer a NULL BSTR.
    page.OverrideInnerText(page.Find("A"), nullptr);
    EXPECT_EQ("<null>", InnerText(anchor));
    // Overriding the A leaves other elements alone; the implied TITLE still has no inner HTML.
    EXPECT_EQ("<null>", InnerHtml(page.Element(page.Find("TITLE"))));

    VARIANT number;
    V_VT(&number) = VT_I4;
    V_I4(&number) = 42;
    // An override set under "HREF" is read back under "href", and its VT_I4 value comes back as it
    // is, without link resolution.
    page.OverrideAttribute(page.Find("A"), "HREF", number);
    EXPECT_EQ("<vt 3>", Attribute(anchor, L"href"));
}

TEST(HtmlDocumentDouble, DocumentAnswersUrlAndUnimplementedMembers)
{
    HtmlDocument page("<BODY>x", kGardenUrl);
    BSTR url = nullptr;
    EXPECT_EQ(S_OK, page.Document()->get_URL(&url));
    EXPECT_EQ(kGardenUrl, Take(url));
    // With no URL given, get_URL succeeds and returns a NULL BSTR.
    HtmlDocument nowhere("<BODY>x");
    url = reinterpret_cast<BSTR>(0xdeadbeef);
    EXPECT_EQ(S_OK, nowhere.Document()->get_URL(&url));
    EXPECT_EQ(nullptr, url);

    IHTMLSelectionObject* selection = reinterpret_cast<IHTMLSelectionObject*>(0xdeadbeef);
    // Members the double does not answer return E_NOTIMPL.
    EXPECT_EQ(E_NOTIMPL, page.Document()->get_selection(&selection));
    IHTMLElement* body = reinterpret_cast<IHTMLElement*>(0xdeadbeef);
    EXPECT_EQ(E_NOTIMPL, page.Document()->get_body(&body));
    BSTR name = nullptr;
    EXPECT_EQ(E_NOTIMPL, page.Element(0)->get_className(&name));

    // IUnknown and IDispatch on every object.
    IHTMLElementCollection* all = nullptr;
    ASSERT_EQ(S_OK, page.Document()->get_all(&all));
    IUnknown* objects[] = { page.Document(), page.Element(0), all };
    for (IUnknown* object : objects) {
        IDispatch* dispatch = nullptr;
        IUnknown* unknown = nullptr;
        EXPECT_EQ(S_OK, object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)));
        EXPECT_EQ(S_OK, object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)));
        IStream* stream = reinterpret_cast<IStream*>(0xdeadbeef);
        // An unsupported interface gives E_NOINTERFACE and writes NULL over the marker.
        EXPECT_EQ(E_NOINTERFACE, object->QueryInterface(IID_IStream, reinterpret_cast<void**>(&stream)));
        EXPECT_EQ(nullptr, stream);
        dispatch->Release();
        unknown->Release();
    }
    all->Release();
    EXPECT_TRUE(page.AllReleased());
}

TEST(HtmlDocumentDouble, LiveObjectCounterFindsLeaksAndDoubleReleases)
{
    HtmlDocument page("<BODY><A href=a.html>one</A>");
    // Only references handed out to the caller count; a new document reports 0.
    EXPECT_EQ(0, page.LiveObjects());
    IHTMLElementCollection* all = nullptr;
    ASSERT_EQ(S_OK, page.Document()->get_all(&all));
    IDispatch* item = nullptr;
    VARIANT index;
    VariantInit(&index);
    ASSERT_EQ(S_OK, all->item(IntVariant(VT_I4, page.Find("A")), index, &item));
    // The collection and the item make 2.
    EXPECT_EQ(2, page.LiveObjects());
    ::testing::AssertionResult leak = page.AllReleased();
    EXPECT_FALSE(leak);
    // The A is element 4 because the implied HTML, HEAD, TITLE and BODY come before it.
    EXPECT_NE(std::string::npos, std::string(leak.message()).find("element 4 <A> still holds 1 reference(s)"))
        << leak.message();

    item->Release();
    all->Release();
    EXPECT_EQ(0, page.LiveObjects());
    EXPECT_TRUE(page.AllReleased());

    // A release past zero is expected to be counted, not ignored, so AllReleased fails and
    // OverReleases reports 1.
    all->Release();  // one release too many
    ::testing::AssertionResult twice = page.AllReleased();
    EXPECT_FALSE(twice);
    EXPECT_NE(std::string::npos,
              std::string(twice.message()).find("collection document.all was released 1 time(s) too often"))
        << twice.message();
    EXPECT_EQ(1, page.Pool().OverReleases());
}
