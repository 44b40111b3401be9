// What a search costs the browser, plug-in by plug-in. Over a generated
// page of 100 results per plug-in (the engine's own result markup, padded
// with page furniture to 64 KB) it times, as the median of many runs:
//   full     a search as the bar makes it: load the library, bind Collect
//            and Release, collect, copy the items into a collection of the
//            caller's, unload;
//   loaded   the same with the library kept loaded (collect, copy, Release);
//   load     loading and unloading alone;
//   nested   one result inside 800 nested tables (library kept loaded);
//   1 MB     the 100 results in a page of about 1 MB (library kept loaded);
// and then loads and unloads the library many times, printing the free TLS
// indexes and the heap bytes in use (C runtime heap, process heap) before
// and after. Cycling stops early, and says after how many cycles, once fewer
// than 16 TLS indexes are left: a runtime that keeps one per load would
// otherwise abort the process. Figures are in milliseconds.
//
//   build/wine-run build/bin/plugin_bench.exe [runs] [cycles] [plug-in]
//
// runs defaults to 200, cycles to 10000; a plug-in name measures that one
// alone. Run it on a quiet machine: other load raises every figure.
#include <windows.h>
#include <mshtml.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "CollectionType.h"
#include "EngineData.h"
#include "ObjectsList.h"
#include "ParseCollection.h"
#include "html/HtmlDocument.h"
#include "plugin/EngineSamples.h"
#include "plugin/PluginLoader.h"
#include "system/ProcessFootprint.h"
#include "system/TestFiles.h"

namespace {

const size_t kPageSize = 64 * 1024;
const int kFewestTlsIndexes = 16;
const size_t kLargePageSize = 1000 * 1024;

// Page furniture around the results: navigation and footer links, a search
// form, and script text in the head that brings the page to size bytes.
std::string Furnished(const std::string& page, size_t size)
{
    std::string header = "<FORM action=/search><INPUT name=q value=\"red car\"><INPUT type=submit value=Search></FORM>";
    for (int i = 1; i <= 12; ++i)
        header += "<A href=\"http://www.portal.test/tab" + std::to_string(i) + "\">Tab " + std::to_string(i) + "</A> ";
    std::string footer = "<BR>";
    for (int i = 1; i <= 30; ++i)
        footer += "<A href=\"http://www.portal.test/help/topic" + std::to_string(i) + ".html\">Help topic " +
                  std::to_string(i) + "</A> | ";
    footer += "<BR><SMALL>Copyright the portal. All rights reserved.</SMALL>";

    std::string html = page;
    size_t body = html.find("<BODY>");
    size_t bodyEnd = html.rfind("</BODY>");
    if (body == std::string::npos || bodyEnd == std::string::npos)
        return html;
    html.insert(bodyEnd, footer);
    html.insert(body + 6, header);
    std::string script;
    const std::string line = "function track(e){var u=document.location.href;if(u.indexOf('q=')>0){u=u+'&t=1';}}\n";
    while (html.size() + script.size() + line.size() + 40 < size)
        script += line;
    size_t head = html.find("</HEAD>");
    if (head != std::string::npos)
        html.insert(head, "<SCRIPT>" + script + "</SCRIPT>");
    return html;
}

// A page of about size bytes whose body holds the 100 results and then
// plain text with bold words, the most common element of a long page.
std::string LargePage(const EngineSample& sample, size_t size)
{
    std::string page = SamplePage(sample, 1, 100);
    std::string text;
    const std::string block = "Some <B>more</B> text about red cars and where to find them. ";
    while (page.size() + text.size() + block.size() < size)
        text += block;
    size_t bodyEnd = page.rfind("</BODY>");
    if (bodyEnd != std::string::npos)
        page.insert(bodyEnd, text);
    return page;
}

double Now()
{
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double Median(std::vector<double> times)
{
    if (times.empty())
        return 0.0;
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

double MedianOf(int runs, const std::function<void()>& run)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        double start = Now();
        run();
        times.push_back(Now() - start);
    }
    return Median(times);
}

std::string LibraryPath(const EngineSample& sample)
{
    return BinPath(std::string(sample.name) + ".dll");
}

template <class Proc>
Proc Bind(HMODULE library, const char* name)
{
    return reinterpret_cast<Proc>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

// The page and engine record of one plug-in's searches.
class Search {
public:
    Search(const EngineSample& sample, const std::string& html) : m_sample(sample), m_page(html, sample.pageURL)
    {
        FillEngine(m_engine, sample.settings);
        if (FAILED(m_page.Document()->get_all(&m_all)))
            m_all = nullptr;
    }
    ~Search()
    {
        if (m_all)
            m_all->Release();
    }
    Search(const Search&) = delete;
    Search& operator=(const Search&) = delete;

    // Collect with the bound exports, then copy the items as the bar does;
    // the number of items copied.
    int CollectAndCopy(CollectProc collect)
    {
        CParseCollection* out = nullptr;
        if (!collect || !collect(m_all, &m_engine, 5, &out, m_sample.pageURL.c_str()) || !out)
            return 0;
        CParseCollection copy("Bench", eSearch);
        copy.GetMembers() = out->GetMembers();
        int count = copy.GetCount();
        copy.CleanMemberList();
        return count;
    }

    int Full()
    {
        HMODULE library = LoadLibraryA(LibraryPath(m_sample).c_str());
        if (!library)
            return 0;
        CollectProc collect = Bind<CollectProc>(library, "Collect");
        ReleaseProc release = Bind<ReleaseProc>(library, "Release");
        int count = 0;
        if (release) {
            count = CollectAndCopy(collect);
            release();
        }
        FreeLibrary(library);
        return count;
    }

private:
    const EngineSample& m_sample;
    HtmlDocument m_page;
    CEngineData m_engine;
    IHTMLElementCollection* m_all = nullptr;
};

struct Figures {
    size_t pageBytes = 0;
    int items = 0;
    double full = 0;
    double loaded = 0;
    double load = 0;
    double nested = 0;
    double large = 0;
    ProcessFootprint before;
    ProcessFootprint after;
    int cycles = 0;
};

Figures Measure(const EngineSample& sample, int runs, int cycles)
{
    Figures figures;
    std::string html = Furnished(SamplePage(sample, 1, 100), kPageSize);
    figures.pageBytes = html.size();
    Search search(sample, html);
    figures.items = search.Full();
    figures.full = MedianOf(runs, [&] { search.Full(); });

    HMODULE library = LoadLibraryA(LibraryPath(sample).c_str());
    CollectProc collect = Bind<CollectProc>(library, "Collect");
    ReleaseProc release = Bind<ReleaseProc>(library, "Release");
    figures.loaded = MedianOf(runs, [&] {
        search.CollectAndCopy(collect);
        release();
    });
    Search nested(sample, InLayoutTables(SamplePage(sample, 1, 1), 800));
    figures.nested = MedianOf(std::max(runs / 20, 3), [&] {
        nested.CollectAndCopy(collect);
        release();
    });
    Search large(sample, LargePage(sample, kLargePageSize));
    figures.large = MedianOf(std::max(runs / 20, 3), [&] {
        large.CollectAndCopy(collect);
        release();
    });
    FreeLibrary(library);

    const std::string path = LibraryPath(sample);
    figures.load = MedianOf(runs, [&] { FreeLibrary(LoadLibraryA(path.c_str())); });
    figures.before = ProcessFootprint::Now();
    int freeIndexes = figures.before.freeTlsIndexes;
    for (; figures.cycles < cycles; ++figures.cycles) {
        // Counted every hundred cycles, and every cycle once they run short.
        if (figures.cycles % 100 == 0 || freeIndexes < 8 * kFewestTlsIndexes)
            freeIndexes = FreeTlsIndexes();
        if (freeIndexes < kFewestTlsIndexes)
            break;
        HMODULE cycled = LoadLibraryA(path.c_str());
        if (!cycled)
            break;
        FreeLibrary(cycled);
    }
    figures.after = ProcessFootprint::Now();
    return figures;
}

}  // namespace

int main(int argc, char** argv)
{
    int runs = argc > 1 ? std::max(atoi(argv[1]), 1) : 200;
    int cycles = argc > 2 ? std::max(atoi(argv[2]), 0) : 10000;
    const char* only = argc > 3 ? argv[3] : nullptr;
    // The library every plug-in imports stays loaded, as in the browser.
    LoadLibraryA(BinPath("VelsorBar.dll").c_str());
    printf("median of %d runs, ms; %d load/unload cycles\n", runs, cycles);
    printf("%-9s %5s %5s %7s %7s %7s %8s %7s %6s  %-11s %-19s %-19s %-11s\n", "plug-in", "KB", "items", "full",
           "loaded", "load", "nested", "1 MB", "cycles", "free TLS", "C heap bytes", "process heap", "handles");
    for (const EngineSample& sample : EngineSamples()) {
        if (only && _stricmp(only, sample.name) != 0)
            continue;
        Figures f = Measure(sample, runs, cycles);
        printf("%-9s %5u %5d %7.2f %7.2f %7.2f %8.2f %7.2f %6d  %4d->%-5d %8u->%-9u %8u->%-9u %4d->%-5d\n",
               sample.name, static_cast<unsigned>(f.pageBytes / 1024), f.items, f.full, f.loaded, f.load, f.nested,
               f.large, f.cycles, f.before.freeTlsIndexes, f.after.freeTlsIndexes,
               static_cast<unsigned>(f.before.heapBytes), static_cast<unsigned>(f.after.heapBytes),
               static_cast<unsigned>(f.before.processHeapBytes), static_cast<unsigned>(f.after.processHeapBytes),
               f.before.openHandles, f.after.openHandles);
        fflush(stdout);
    }
    return 0;
}
