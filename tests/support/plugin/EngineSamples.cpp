/*
 * Generates result pages for each search-engine plugin, together with the PluginItem that stands
 * for each result n. A page builder writes results first..last in the engine's own markup, wraps
 * them in depth further layers of container tags and adds the next-page link. The item builder
 * gives the fields for one result. EngineSamples pairs each engine's builders with its record
 * fields, a sample address, the next address and two further values, and EngineSampleOf finds one
 * by name.
 */
#include "EngineSamples.h"

#include <gtest/gtest.h>

namespace {

// One layout level of InTables: a table holding a single cell, so each level adds four tags on
// each side.
const char kTableOpen[] = "<TABLE><TBODY><TR><TD>";
const char kTableClose[] = "</TD></TR></TBODY></TABLE>";

std::string Number(int n)
{
    return std::to_string(n);
}

std::string Site(int n)
{
    return "http://r" + Number(n) + ".example/";
}

// An href as written in the page: '&' as the entity.
std::string Written(const std::string& href)
{
    // Only '&' is escaped: "a?q=x&b=20" becomes "a?q=x&amp;b=20". The record's next address
    // therefore keeps a plain '&', while the page text holds the entity.
    std::string html;
    for (char c : href)
        html += c == '&' ? std::string("&amp;") : std::string(1, c);
    return html;
}

std::string Link(const std::string& href, const std::string& text)
{
    // An empty href writes no link, so a page built without a next address has no paging.
    return href.empty() ? "" : "<A href=\"" + Written(href) + "\">" + text + "</A>";
}

template <class Make>
std::string Each(int first, int last, Make make)
{
    // An inclusive range: Each(3, 5, make) is make(3) + make(4) + make(5), and first > last gives
    // "".
    std::string html;
    for (int n = first; n <= last; ++n)
        html += make(n);
    return html;
}

std::string InTables(const std::string& html, int depth)
{
    // With depth 0 the html comes back unchanged; depth 2 adds two table levels around it.
    return Nest(html, kTableOpen, kTableClose, depth);
}

// Brisco: numbered results in SPANs; the walk also descends every table.
std::string BriscoPage(int first, int last, int depth, const std::string& next)
{
    // The anchor points at the go.asp redirect, written with "&amp;", while BriscoItem expects the
    // bare Site(n) in its first two fields.
    std::string spans = Each(first, last, [](int n) {
        return "<SPAN class=r>" + Number(n) + ".<A href=\"http://search.brisco.example/go.asp?id=" + Number(n) +
               "&amp;url=" + Site(n) + "\">Title " + Number(n) + "</A><BR><IMG src=dot.gif>About " + Number(n) +
               "<BR>More " + Number(n) + "<BR><IMG src=bar.gif><BR></SPAN>";
    });
    return PluginPage("Brisco", InTables(spans, depth) + Link(next, "Page"));
}

PluginItem BriscoItem(int n)
{
    // The two lines split by <BR> in the page become one description joined by '\n'. The last
    // field is the "n." text before the anchor.
    return { Site(n), Site(n), "Title " + Number(n), "About " + Number(n) + "\nMore " + Number(n), Number(n) + "." };
}

// Dravel: one row a result, the container tag from the engine record.
std::string DravelPage(int first, int last, int depth, const std::string& next)
{
    std::string rows = Each(first, last, [](int n) {
        // The status text and the href are the same address.
        return "<TR><TD vAlign=top>" + Number(n) + ".&nbsp;</TD><TD><A onmouseover=\"self.status='" + Site(n) +
               "';return true\" href=\"" + Site(n) + "\">Title " + Number(n) + "</A><BR>About " + Number(n) +
               ".</TD></TR>";
    });
    // The results sit in their own table, so even depth 0 has the TABLE that the record's "ele"
    // names.
    return PluginPage("Dravel", InTables("<TABLE><TBODY>" + rows + "</TBODY></TABLE>", depth) + Link(next, "Page"));
}

PluginItem DravelItem(int n)
{
    return { Site(n), Site(n), "Title " + Number(n), "About " + Number(n) + ".", Number(n) + "." };
}

// Fennix: one paragraph a result; paragraphs do not nest, tables do.
std::string FennixPage(int first, int last, int depth, const std::string& next)
{
    // Each result ends with an HTML comment inside its paragraph.
    std::string paragraphs = Each(first, last, [](int n) {
        return "<P><B>" + Number(n) + ".</B> <A href=\"http://search.fennix.example/click?target=" + Site(n) +
               "\">Title " + Number(n) + "</A><BR>About " + Number(n) + ". <SPAN>r" + Number(n) +
               ".example</SPAN><!-- /IS --></P>";
    });
    return PluginPage("Fennix", InTables(paragraphs, depth) + Link(next, "Page"));
}

PluginItem FennixItem(int n)
{
    // Here the first field keeps the click redirect, and the second is the bare host from the
    // SPAN. The description runs on into the SPAN's text.
    return { "http://search.fennix.example/click?target=" + Site(n), "r" + Number(n) + ".example",
             "Title " + Number(n), "About " + Number(n) + ". r" + Number(n) + ".example", Number(n) + "." };
}

// Fjarel: numbered rows; the next page is known by its image.
std::string FjarelPage(int first, int last, int depth, const std::string& next)
{
    std::string rows = Each(first, last, [](int n) {
        return "<TR><TD>" + Number(n) + ".</TD><TD><A href=\"" + Site(n) + "\">Title " + Number(n) + "</A><BR>About " +
               Number(n) + ".</TD></TR>";
    });
    // The next link's text is an image rather than a word.
    return PluginPage("Fjarel", InTables("<TABLE><TBODY>" + rows + "</TBODY></TABLE>", depth) +
                                    Link(next, "<IMG src=nextten.gif>"));
}

PluginItem FjarelItem(int n)
{
    return { Site(n), Site(n), "Title " + Number(n), "About " + Number(n) + ".", Number(n) + "." };
}

// Holvane and Tessaly: items of a numbered list, paged by labels.
std::string HolvanePage(int first, int last, int depth, const std::string& next)
{
    std::string items = Each(first, last, [](int n) {
        return "<LI><A href=\"" + Site(n) + "\">Title " + Number(n) + "</A><BR>About " + Number(n) + ".<BR><EM>r" +
               Number(n) + ".example/</EM></LI>";
    });
    // Nest puts the whole list inside a list item depth times; depth 1 gives
    // "<OL><LI><OL>...</OL></LI></OL>".
    return PluginPage("Holvane", Nest("<OL>" + items + "</OL>", "<OL><LI>", "</LI></OL>", depth) + Link(next, "Next"));
}

PluginItem HolvaneItem(int n)
{
    // The last field is empty: these items carry no number text, because the OL numbers them.
    return { Site(n), Site(n), "Title " + Number(n), "About " + Number(n) + ".", "" };
}

std::string TessalyPage(int first, int last, int depth, const std::string& next)
{
    std::string items = Each(first, last, [](int n) {
        // Each item is left unclosed and ends in <P>. The expected description keeps the spaces on
        // both sides of " About n. ".
        return "<LI><A href=\"" + Site(n) + "\">Title " + Number(n) + "</A> About " + Number(n) + ". <I>Category " +
               Number(n) + "</I><P>";
    });
    return PluginPage("Tessaly", Nest("<OL>" + items + "</OL>", "<OL><LI>", "</LI></OL>", depth) + Link(next, "Next"));
}

PluginItem TessalyItem(int n)
{
    return { Site(n), Site(n), "Title " + Number(n), " About " + Number(n) + ". ", "" };
}

// Kelvane: one numbered list a result, in a table.
std::string KelvanePage(int first, int last, int depth, const std::string& next)
{
    std::string lists = Each(first, last, [](int n) {
        // Each result has a relative href and its own OL without </LI>. KelvaneItem expects the
        // href made absolute on the sample address's host.
        return "<OL><LI><A href=\"/go?ts=|" + Site(n) + "\">Title " + Number(n) + "</A> About " + Number(n) + "</OL>";
    });
    // The inner InTables(lists, 1) always adds one table, so depth counts only the layers outside
    // it.
    return PluginPage("Kelvane", InTables(InTables(lists, 1), depth) + Link(next, "Page"));
}

PluginItem KelvaneItem(int n)
{
    return { "http://search.kelvane.example/go?ts=|" + Site(n), Site(n), "Title " + Number(n), " About " + Number(n),
             "" };
}

// Nivra: result cells after the table that names the engines; the next page
// comes from a form.
std::string NivraPage(int first, int last, int depth, const std::string& next)
{
    std::string cells = Each(first, last, [](int n) {
        return "<TD><FONT size=-1><A href=\"http://search.nivra.example/redir?rawto=" + Site(n) + "\">Title " +
               Number(n) + "</A></FONT><BR><FONT size=-1>About " + Number(n) + ".</FONT><BR><BR></TD>";
    });
    // Only whether next is empty matters: the next page is a form with start=20, and the href
    // itself is never written.
    std::string form = next.empty() ? "" : "<FORM action=/s><INPUT value=20 name=start></FORM>";
    // The leading table names the engine and holds no results; the result cells all share one row.
    return PluginPage("Nivra", "<TABLE><TBODY><TR><TD>Search engine: Alpha</TD></TR></TBODY></TABLE>" +
                                   InTables("<TABLE><TBODY><TR>" + cells + "</TR></TBODY></TABLE>", depth) + form);
}

PluginItem NivraItem(int n)
{
    return { "http://search.nivra.example/redir?rawto=" + Site(n), Site(n), "Title " + Number(n),
             "About " + Number(n) + ".", "" };
}

// Ombrel: one row a result; paged by labels.
std::string OmbrelPage(int first, int last, int depth, const std::string& next)
{
    std::string rows = Each(first, last, [](int n) {
        // Every href is the same redirect. The site appears only in the onmouseover status text,
        // and OmbrelItem expects it in both address fields.
        return "<TR><TD><A onmouseover=\"window.status='" + Site(n) + "';return true\" onclick=\"Co('" + Number(n) +
               "')\" href=\"http://search.ombrel.example/go\">Title " + Number(n) + "</A><BR>About " + Number(n) +
               ".</TD></TR>";
    });
    return PluginPage("Ombrel", InTables("<TABLE><TBODY>" + rows + "</TBODY></TABLE>", depth) + Link(next, "Next"));
}

PluginItem OmbrelItem(int n)
{
    return { Site(n), Site(n), "Title " + Number(n), "About " + Number(n) + ".", Number(n) + "." };
}

// Orvik: numbered rows; a row's result is complete at the next row.
std::string OrvikPage(int first, int last, int depth, const std::string& next)
{
    std::string rows = Each(first, last, [](int n) {
        return "<TR><TD vAlign=top>" + Number(n) + ".&nbsp;</TD><TD><A href=\"" + Site(n) + "\">Title " + Number(n) +
               "</A><BR>About " + Number(n) + ". <SPAN class=a>" + Site(n) + "</SPAN></TD></TR>";
    });
    // An empty row follows the last result.
    return PluginPage("Orvik", InTables("<TABLE><TBODY>" + rows + "<TR><TD></TD></TR></TBODY></TABLE>", depth) +
                                   Link(next, "Page"));
}

PluginItem OrvikItem(int n)
{
    // The description takes in the SPAN's address after "About n.".
    return { Site(n), Site(n), "Title " + Number(n), "About " + Number(n) + ". " + Site(n), Number(n) + "." };
}

// Pelton: the results in one cell.
std::string PeltonPage(int first, int last, int depth, const std::string& next)
{
    // No element wraps a single result: the results follow each other as FONT runs inside one
    // cell.
    std::string results = Each(first, last, [](int n) {
        return "<FONT size=-1>" + Number(n) + ".&nbsp;<A href=\"" + Site(n) + "\">Title " + Number(n) +
               "</A></FONT><BR><FONT size=-1>About " + Number(n) + ". <BR>" + Site(n) + "</FONT>";
    });
    return PluginPage("Pelton", InTables(InTables(results, 1), depth) + Link(next, "page"));
}

PluginItem PeltonItem(int n)
{
    // The <BR> before the printed site leaves no separator in the description beyond the space
    // already there.
    return { Site(n), Site(n), "Title " + Number(n), "About " + Number(n) + ". " + Site(n), Number(n) + "." };
}

// Quarn: results in a division.
std::string QuarnPage(int first, int last, int depth, const std::string& next)
{
    std::string results = Each(first, last, [](int n) {
        return "<SPAN class=resultTxt><A href=\"http://search.quarn.example/r?u=http%3A%2F%2Fr" + Number(n) +
               ".example%2F\">Title " + Number(n) + "</A></SPAN><BR>About result " + Number(n) +
               ".<BR><SPAN class=baseURI>r" + Number(n) + ".example</SPAN><BR>";
    });
    return PluginPage("Quarn", Nest("<DIV>" + results + "</DIV>", "<DIV>", "</DIV>", depth) + Link(next, "Page"));
}

PluginItem QuarnItem(int n)
{
    return { "http://search.quarn.example/r?u=" + Site(n), Site(n), "Title " + Number(n),
             "About result " + Number(n) + ".\nr" + Number(n) + ".example", "" };
}

// Sundrake: results in the FONT of the results section; paged by labels.
std::string SundrakePage(int first, int last, int depth, const std::string& next)
{
    std::string results = Each(first, last, [](int n) {
        return "<A href=\"" + Site(n) + "\">Title " + Number(n) + "</A><BR>About " + Number(n) + ". <FONT size=1>www.r" +
               Number(n) + ".example/</FONT><BR>";
    });
    // All results share one FONT section, which Nest wraps in depth further FONT elements; the
    // record's "ele" is FONT.
    std::string section = "<FONT face=arial><B>Sundrake Results</B><BR>" + results + "</FONT>";
    return PluginPage("Sundrake", Nest(section, "<FONT>", "</FONT>", depth) + Link(next, "Next"));
}

PluginItem SundrakeItem(int n)
{
    return { Site(n), "http://www.r" + Number(n) + ".example/", "Title " + Number(n),
             "About " + Number(n) + ". www.r" + Number(n) + ".example/", "" };
}

// Tamsel: the whole body is read once, after the marker; BODY does not nest.
std::string TamselPage(int first, int last, int depth, const std::string& next)
{
    std::string results = Each(first, last, [](int n) {
        // As with Ombrel, the site appears only in the status text, and each result ends in a line
        // feed.
        return "<A onmouseover=\"window.status='" + Site(n) +
               "';return true\" href=\"http://click.tamsel.example/r\">Title " + Number(n) + "</A><BR><B>About</B> " +
               Number(n) + ".<BR><SPAN class=rgy>r" + Number(n) + ".example</SPAN><BR>\n";
    });
    // The marker text "Sponsored Matches" comes before the results DIV, and all of it goes inside
    // depth tables.
    return PluginPage("Tamsel", InTables("Sponsored Matches<DIV class=results>" + results + "</DIV>", depth) +
                                    Link(next, "Next"));
}

PluginItem TamselItem(int n)
{
    // The <B> around "About" leaves no trace in the description; the SPAN's host follows a '\n'.
    return { Site(n), Site(n), "Title " + Number(n), "About " + Number(n) + ".\nr" + Number(n) + ".example", "" };
}

// Zeb: items of a list; only links in the paging division page.
std::string ZebPage(int first, int last, int depth, const std::string& next)
{
    std::string items = Each(first, last, [](int n) {
        // The "&amp;" is written here directly. ZebItem's first field is the bare site, not the
        // encoded url parameter.
        return "<LI class=result><A href=\"http://search.zeb.example/r?pos=1&amp;url=http%3A%2F%2Fr" + Number(n) +
               ".example%2F\">Title " + Number(n) + "</A> About " + Number(n) + ".</LI>";
    });
    // The next link is only written inside the DIV with id backnext.
    std::string paging = next.empty() ? "" : "<DIV id=backnext>" + Link(next, "Page") + "</DIV>";
    return PluginPage("Zeb", Nest("<UL class=results>" + items + "</UL>", "<UL><LI>", "</LI></UL>", depth) + paging);
}

PluginItem ZebItem(int n)
{
    return { Site(n), Site(n), "Title " + Number(n), " About " + Number(n) + ".", "" };
}

// Zorvic: one list item a result.
std::string ZorvicPage(int first, int last, int depth, const std::string& next)
{
    std::string rows = Each(first, last, [](int n) {
        return "<LI><B>" + Number(n) + ".</B> <A href=\"" + Site(n) + "\">Title " + Number(n) + "</A> - About " +
               Number(n) + ".</LI>";
    });
    // The next link sits in a paragraph after the list, with the text "Next 20".
    return PluginPage("Zorvic", InTables("<OL>" + rows + "</OL>", depth) + "<P>" + Link(next, "Next 20") + "</P>");
}

PluginItem ZorvicItem(int n)
{
    // The description is the whole text of the list item, number and title included.
    return { Site(n), Site(n), "Title " + Number(n), Number(n) + ". Title " + Number(n) + " - About " + Number(n) + ".",
             "" };
}

}  // namespace

std::string Nest(const std::string& html, const std::string& open, const std::string& close, int depth)
{
    // Each pass wraps the previous result, so Nest("x", "<A>", "</A>", 2) is "<A><A>x</A></A>"; a
    // depth of 0 or less returns html as it is.
    std::string nested = html;
    for (int i = 0; i < depth; ++i)
        nested = open + nested + close;
    return nested;
}

std::string InLayoutTables(const std::string& page, int depth)
{
    // Matches only the exact upper-case "<BODY>" (the first one) and the last "</BODY>"; when
    // either is missing, the page comes back unchanged.
    size_t body = page.find("<BODY>");
    size_t bodyEnd = page.rfind("</BODY>");
    if (body == std::string::npos || bodyEnd == std::string::npos)
        return page;
    // 6 is the length of "<BODY>", so the tables go inside the body, around all of its content.
    body += 6;
    return page.substr(0, body) + InTables(page.substr(body, bodyEnd - body), depth) + page.substr(bodyEnd);
}

std::string SamplePage(const EngineSample& sample, int first, int last, int depth)
{
    // Always passes the sample's own next address, so the page links to the address the table
    // lists.
    return sample.page(first, last, depth, sample.nextHref);
}

const std::vector<EngineSample>& EngineSamples()
{
    // Built once, on the first call. Each entry gives the name, the engine record's fields as
    // name/value pairs, a sample address, the page and item builders, and the next address the
    // page links to, then a flag and a number.
    static const std::vector<EngineSample> samples = {
        { "Brisco", { { "name", "Brisco" } },
          "http://search.brisco.example/umbrella.asp?qry=red+car&base=20", BriscoPage, BriscoItem,
          "http://search.brisco.example/umbrella.asp?qry=red+car&base=30", false, 1 },
        { "Dravel", { { "name", "Dravel" }, { "ele", "TABLE" } },
          "http://search.dravel.example/search?query=red+car&start=20", DravelPage, DravelItem,
          "http://search.dravel.example/search?query=red+car&start=30", false, 1 },
        { "Fennix", { { "name", "Fennix" } },
          "http://search.fennix.example/results/default.asp?query=red+car&first=11", FennixPage, FennixItem,
          "http://search.fennix.example/results/default.asp?query=red+car&first=21", false, 1 },
        { "Fjarel", { { "name", "Fjarel" }, { "nxt", "Next" }, { "prv", "Prev" } },
          "http://search.fjarel.example/cgi/search?q=bird+houses&first=11", FjarelPage, FjarelItem,
          "http://search.fjarel.example/cgi/search?q=bird+houses&first=21", false, 1 },
        { "Holvane", { { "name", "Holvane" }, { "q", "q" }, { "ele", "OL" }, { "nxt", "Next" }, { "prv", "Previous" } },
          "http://search.holvane.example/search?q=red+car&start=10", HolvanePage, HolvaneItem,
          "http://search.holvane.example/search?q=red+car&start=20", false, 1 },
        { "Kelvane", { { "name", "Kelvane" }, { "ele", "Table" } },
          "http://search.kelvane.example/search?key=red+car&skip=20", KelvanePage, KelvaneItem,
          "http://search.kelvane.example/search?key=red+car&skip=30", false, 1 },
        { "Nivra", { { "name", "Nivra" } },
          "http://search.nivra.example/search?q=red+car&start=10&fs=web", NivraPage, NivraItem,
          "http://search.nivra.example/search?q=red+car&start=20", true, 1 },
        { "Ombrel", { { "name", "Ombrel" }, { "nxt", "Next" }, { "prv", "Previous" } },
          "http://search.ombrel.example/search?q=garden+tools&first=11", OmbrelPage, OmbrelItem,
          "http://search.ombrel.example/search?q=garden+tools&first=21", false, 1 },
        { "Orvik", { { "name", "Orvik" }, { "q", "query" } },
          "http://search.orvik.example/web?query=red+car&first=11", OrvikPage, OrvikItem,
          "http://search.orvik.example/web?query=red+car&first=21", false, 6 },
        { "Pelton", { { "name", "Pelton" }, { "q", "p" }, { "prv", "b" }, { "nxt", "Next" }, { "ele", "TD" } },
          "http://search.pelton.example/pelton/query?p=red+car&b=10", PeltonPage, PeltonItem,
          "http://search.pelton.example/pelton/query?p=red+car&b=20", false, 1 },
        { "Quarn", { { "name", "Quarn" }, { "q", "q" } },
          "http://search.quarn.example/search?q=red+car&page=2", QuarnPage, QuarnItem,
          "http://search.quarn.example/search?q=red+car&page=3", false, 2 },
        { "Sundrake",
          { { "name", "Sundrake" }, { "q", "q" }, { "ele", "FONT" }, { "nxt", "Next" }, { "prv", "Previous" } },
          "http://www.sundrake.example/search?q=red+car&page=2", SundrakePage, SundrakeItem,
          "http://www.sundrake.example/search?q=red+car&page=3", false, 1 },
        { "Tamsel", { { "name", "Tamsel" }, { "ele", "BODY" }, { "nxt", "Next" }, { "prv", "Previous" } },
          "http://search.tamsel.example/search?q=red+car&start=11", TamselPage, TamselItem,
          "http://search.tamsel.example/search?q=red+car&start=21", false, 1 },
        { "Tessaly", { { "name", "Tessaly" }, { "q", "q" }, { "ele", "OL" }, { "nxt", "Next" }, { "prv", "Previous" } },
          "http://dir.tessaly.example/search?q=red+car&page=2", TessalyPage, TessalyItem,
          "http://dir.tessaly.example/search?q=red+car&page=3", false, 1 },
        { "Zeb", { { "name", "Zeb" }, { "ele", "ul" } },
          "http://search.zeb.example/results/web?query=red+car&page=3", ZebPage, ZebItem,
          "http://search.zeb.example/results/web?query=red+car&page=5", false, 1 },
        { "Zorvic", { { "name", "Zorvic" }, { "ele", "LI" } },
          "http://search.zorvic.example/search?p=red+car&b=21", ZorvicPage, ZorvicItem,
          "http://search.zorvic.example/search?p=red+car&b=41", false, 1 },
    };
    return samples;
}

const EngineSample& EngineSampleOf(const std::string& name)
{
    // An exact, case-sensitive match on the name.
    for (const EngineSample& sample : EngineSamples()) {
        if (name == sample.name)
            return sample;
    }
    // An unknown name is a non-fatal test failure; the first sample is returned so that the caller
    // can go on.
    ADD_FAILURE() << "no sample page for " << name;
    return EngineSamples().front();
}
