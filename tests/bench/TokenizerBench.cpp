// Throughput of the HTML tokenizer on a generated 10 MB results page: tables,
// anchors with long addresses and event-handler attributes, entities and
// comments. The page is the same on every run; the parser's callbacks only
// count, so the figure is the tokenizer's own. Prints the best of several
// runs in MB/s (1 MB = 1048576 bytes).
//
//   build/wine-run build/bin/tokenizer_bench.exe [runs]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "HtmlParser.h"

namespace {

const size_t kPageSize = 10 * 1024 * 1024;

// A small deterministic generator, so that every build measures one page.
class Random {
public:
    // Each call shifts and xors the state three times and returns the new state. From the same
    // starting state the sequence is always the same, so every run builds the same page byte for
    // byte.
    unsigned Next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    // Gives a value from 0 to n - 1 as the remainder of the next draw; for example, Below(5000)
    // gives a site number from 0 to 4999. n must not be zero.
    unsigned Below(unsigned n) { return Next() % n; }

private:
    // The fixed starting state. Any change to it, or to the order of the draws below, changes the
    // generated page and so the figures measured on it.
    unsigned m_state = 2463534242u;
};

const char* const kWords[] = {
    "visual", "search", "companion", "thumbnail", "page", "results", "engine", "collection",
    "browser", "index", "history", "preview", "links", "site", "free", "download", "news",
};

// Joins count words with single spaces and no trailing space; a count of zero gives an empty
// string. Each word uses one draw from the generator.
std::string Words(Random& random, unsigned count)
{
    std::string text;
    for (unsigned i = 0; i < count; ++i) {
        if (i)
            text += ' ';
        // The size of the array divided by the size of one entry gives the number of words, 17.
        text += kWords[random.Below(sizeof kWords / sizeof kWords[0])];
    }
    return text;
}

std::string Token(Random& random, unsigned len)
{
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string token;
    for (unsigned i = 0; i < len; ++i)
        token += kChars[random.Below(sizeof kChars - 1)];
    return token;
}

// Appends one result in the layout of a real results page. It has a comment, a table, and an
// anchor with a percent-escaped address, &amp; entities and three event-handler attributes. After
// that come the title, a snippet with named entities, the address line, and the Cached and Similar
// links.
void AppendResult(std::string& page, Random& random, unsigned number)
{
    std::string n = std::to_string(number);
    std::string site = "site" + std::to_string(random.Below(5000)) + ".example";
    // The path token is 8 to 31 characters long, since Below(24) yields 0 to 23.
    std::string path = "/" + Words(random, 1) + "/" + Token(random, 8 + random.Below(24)) + ".html";
    page += "<!-- result " + n + " -->\n";
    page += "<table border=0 cellpadding=0 cellspacing=0 width=\"100%\"><tr><td valign=top class=j>\n";
    page += "<a href=\"http://www.example.com/url?sa=t&amp;ct=res&amp;cd=" + n +
            "&amp;url=http%3A%2F%2F" + site + "%2F" + Token(random, 12) + "&amp;ei=" + Token(random, 22) +
            "&amp;usg=" + Token(random, 34) + "\" class=l onmousedown=\"return rwt(this,'','','res','" + n +
            "','" + Token(random, 34) + "','&amp;sig2=" + Token(random, 22) + "')\" onmouseover=\"window.status='http://" +
            site + path + "';return true\" onmouseout=\"window.status='';return true\">";
    page += "<b>" + Words(random, 1) + "</b> " + Words(random, 3 + random.Below(5)) + " &amp; " + Words(random, 2) + "</a>\n";
    page += "<br><font size=-1>" + Words(random, 8 + random.Below(20)) + " &quot;" + Words(random, 2) +
            "&quot; &nbsp;&middot;&nbsp; <b>" + Words(random, 1) + "</b> " + Words(random, 6 + random.Below(12)) +
            " ...<br>\n<span class=a>" + site + path + " - " + std::to_string(1 + random.Below(90)) + "k - </span>";
    page += "<nobr><a class=fl href=\"/search?q=cache:" + Token(random, 12) + ":" + site + path +
            "+visual+search&amp;hl=en&amp;ie=UTF-8\">Cached</a> - <a class=fl href=\"/search?hl=en&amp;q=related:" +
            site + "/\">Similar&nbsp;pages</a></nobr></font></td></tr></table>\n";
    // Results 10, 20, 30 and so on also get a spacer div between two short comments, so the page
    // has some comments that are not result markers.
    if (number % 10 == 0)
        page += "<!--m--><div class=g style=\"margin-left:2em\"><img src='/images/dot.gif' width=1 height=1 alt=\"\"></div><!--n-->\n";
}

// The page starts with a doctype, a meta tag and a style block hidden in a comment. Results are
// then appended until the page reaches kPageSize.
std::string MakePage()
{
    Random random;
    std::string page =
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n"
        "<html><head><meta http-equiv=content-type content=\"text/html; charset=ISO-8859-1\">"
        "<title>visual search - Search results</title>\n"
        "<style><!--\nbody,td,a,p{font-family:arial,sans-serif}\n.g{margin-top:1em}\n--></style>\n"
        "</head><body bgcolor=#ffffff text=#000000 link=#0000cc vlink=#551a8b alink=#ff0000 topmargin=3 marginheight=3>\n";
    // The size is checked before each append, so the last result always takes the page past
    // kPageSize.
    for (unsigned number = 1; page.size() < kPageSize; ++number)
        AppendResult(page, random, number);
    // The cut makes the page exactly 10485760 bytes, so the throughput divides by exactly 10 MB.
    // The cut can fall inside a tag or attribute, so the last bytes are an unfinished piece of
    // markup.
    page.resize(kPageSize);
    return page;
}

// Callbacks that only count, and add up the lengths so that every view is
// looked at.
class CountingParser : public CHtmlParser {
public:
    // Every callback adds one here, whatever its kind.
    unsigned events = 0;
    unsigned tags = 0;
    unsigned attributes = 0;
    // The total of all view lengths is printed, so every view's length is actually read.
    unsigned long long bytes = 0;

protected:
    void getText(CCharSequence& text) override { ++events; bytes += text.getLen(); }
    void getComment(CCharSequence& comment) override { ++events; bytes += comment.getLen(); }
    void getTag(CCharSequence& name, int isEndTag) override { ++events; ++tags; bytes += name.getLen() + isEndTag; }
    void endTag() override { ++events; }
    void dropTag() override { ++events; }
    void getAttr(CCharSequence& name, CCharSequence* value) override
    {
        ++events;
        ++attributes;
        // An attribute without a value arrives with a null value pointer and adds only its name's
        // length.
        bytes += name.getLen() + (value ? value->getLen() : 0);
    }
};

// The tick difference divided by ticks per second. For example, 25,000,000 ticks at a frequency of
// 10,000,000 give 2.5 s.
double Seconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to, const LARGE_INTEGER& frequency)
{
    return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

}  // namespace

int main(int argc, char** argv)
{
    // The run count defaults to 10. A non-numeric argument makes atoi return 0, which the next
    // line raises to 1.
    int runs = argc > 1 ? atoi(argv[1]) : 10;
    if (runs < 1)
        runs = 1;
    // The page is built once, before any timing, so generating it is never measured.
    std::string page = MakePage();
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    // Zero means no run has been timed yet, so the first run always sets best.
    double best = 0;
    CountingParser last;
    for (int run = 0; run < runs; ++run) {
        // A new parser for each run makes its counters start at zero.
        CountingParser parser;
        LARGE_INTEGER start, stop;
        QueryPerformanceCounter(&start);
        // Only the parse call lies between the two counter reads. The 10 MB length fits in the int
        // the parser takes.
        parser.parse(&page[0], static_cast<int>(page.size()));
        QueryPerformanceCounter(&stop);
        double seconds = Seconds(start, stop, frequency);
        if (best == 0 || seconds < best)
            best = seconds;
        // The counts printed are those of the last run.
        last = parser;
    }
    // 10485760 / 1048576 gives 10.0, so, for example, a best time of 0.05 s prints as 200 MB/s and
    // 50.00 ms.
    double megabytes = static_cast<double>(page.size()) / (1024.0 * 1024.0);
    printf("page: %.1f MB, %u callbacks, %u tags, %u attributes, %llu bytes in views\n", megabytes, last.events,
           last.tags, last.attributes, last.bytes);
    printf("tokenizer: %.0f MB/s (best of %d runs, %.2f ms)\n", megabytes / best, runs, best * 1000.0);
    return 0;
}
