// One search as the bar makes it, timed: the view controller loads the
// Pelton plug-in from an installation folder of its own, collects a
// generated page of 100 results (about 60 KB) through the document double,
// copies the items, releases the plug-in's collection and unloads the
// library; then the view's 100 titles and thumbnail addresses are built.
// Two result pages alternate, so that every search is collected. After a
// warm-up that fills the search history, it prints the median time of a
// search, how much the heap grew over all searches (default 1000) and the
// most document objects still alive after a search; then the same with the
// library held loaded, which leaves out loading and unloading it.
//
//   build/wine-run build/bin/search_bench.exe [searches] [--installed]
//
// With --installed it searches with the installation the product key names
// (as ./build.sh run leaves one in build/runprefix): its engine file and
// its Pelton.dll, in place of a folder of its own.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CString.h"
#include "contract/BarIdentity.h"
#include "controller/CollectionManager.h"
#include "html/HtmlDocument.h"
#include "install/InstallFolder.h"
#include "kit/UniqueHandle.h"
#include "plugin/PluginLoader.h"
#include "system/RegistrySandbox.h"
#include "system/TestSettings.h"

namespace {

const int kResults = 100;
const int kWarmUp = 12;
const char* const kPages[] = {
    "http://search.pelton.example/pelton/query?p=red+car&b=0",
    "http://search.pelton.example/pelton/query?p=red+car&b=100",
};

// One result as the engine writes it, with a description of ordinary length.
std::string Result(int n)
{
    const std::string number = std::to_string(n);
    const std::string site = "http://www.result" + number + ".example/pages/index.html";
    return "<FONT size=-1>" + number + ".&nbsp;<A href=\"" + site + "\">Red car result " + number +
           "</A></FONT><BR><FONT size=-1>About red cars, number " + number +
           ": models, prices, dealers and owners' reports from the whole country, with pictures of every "
           "model of the year and a forum for the club's members, sorted by region and updated every day "
           "of the week. <BR>" + site + "</FONT><P>\n";
}

std::string ResultsPage()
{
    std::string cell;
    for (int n = 1; n <= kResults; ++n)
        cell += Result(n);
    return "<HTML><HEAD><TITLE>Pelton</TITLE></HEAD><BODY><TABLE><TBODY><TR><TD>" + cell +
           "</TD></TR></TBODY></TABLE></BODY></HTML>";
}

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to, LARGE_INTEGER frequency)
{
    return 1000.0 * double(to.QuadPart - from.QuadPart) / double(frequency.QuadPart);
}

// One search and the texts the view shows; false when it failed.
bool SearchOnce(CCollectionManager& manager, HtmlDocument& page, const char* url, CString& text)
{
    if (manager.CollectSearchResults(page.Document(), 0, url) != 1)
        return false;
    int count = 0;
    if (manager.GetCount(count) != kResults)
        return false;
    for (int i = 0; i < count; ++i) {
        manager.GetItemText(CCollectionManager::kTitleField, i, text);
        manager.GetItemText(CCollectionManager::kImageField, i, text);
    }
    return true;
}

struct Figures {
    bool ok = true;
    std::vector<double> times;  // sorted, in milliseconds
    long heapGrowth = 0;
    int liveAfterSearch = 0;    // the most document objects alive after a search
};

// Searches after a warm-up that fills the search history.
Figures Measure(CCollectionManager& manager, const std::string& html, int searches)
{
    Figures figures;
    figures.times.reserve(searches);
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    CString text;
    size_t heapBefore = 0;
    for (int i = 0; i < kWarmUp + searches; ++i) {
        if (i == kWarmUp)
            heapBefore = HeapBytesInUse();
        // A page of its own for every search: the double keeps what it
        // hands out until the page goes.
        HtmlDocument page(html, kPages[i % 2]);
        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        const bool ok = SearchOnce(manager, page, kPages[i % 2], text);
        QueryPerformanceCounter(&end);
        if (!ok) {
            fprintf(stderr, "search %d failed\n", i);
            figures.ok = false;
            return figures;
        }
        figures.liveAfterSearch = std::max(figures.liveAfterSearch, page.LiveObjects());
        if (i >= kWarmUp)
            figures.times.push_back(Milliseconds(start, end, frequency));
    }
    figures.heapGrowth = long(HeapBytesInUse()) - long(heapBefore);
    std::sort(figures.times.begin(), figures.times.end());
    return figures;
}

void Print(const char* what, const Figures& figures)
{
    const std::vector<double>& t = figures.times;
    printf("%s: median %.3f ms (fastest %.3f, slowest %.3f) over %u searches\n", what, t[t.size() / 2], t.front(),
           t.back(), unsigned(t.size()));
    printf("  heap growth: %ld bytes; live document objects after a search: at most %d\n", figures.heapGrowth,
           figures.liveAfterSearch);
}

// An installation folder of the bench's own, named by a product key in a
// registry sandbox.
bool LayOwnInstallation(RegistrySandbox& sandbox, InstallFolder& install)
{
    if (!sandbox.Ok() ||
        !RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, kProductKeyPath, "SysPath", install.SysPath().c_str()))
        return false;
    install.Lay(InstallLayout::Default());
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    int searches = 1000;
    bool installed = false;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--installed") == 0)
            installed = true;
        else
            searches = std::max(1, atoi(argv[i]));
    }
    std::unique_ptr<RegistrySandbox> sandbox;
    std::unique_ptr<InstallFolder> install;
    RegKey product;
    if (installed && RegOpenKeyExA(HKEY_LOCAL_MACHINE, kProductKeyPath, 0, KEY_READ, product.Out()) != ERROR_SUCCESS) {
        fprintf(stderr, "no installation: the product key is missing\n");
        return 1;
    }
    if (!installed) {
        sandbox.reset(new RegistrySandbox());
        install.reset(new InstallFolder());
        if (!LayOwnInstallation(*sandbox, *install)) {
            fprintf(stderr, "cannot prepare the registry\n");
            return 1;
        }
    }
    TestSettings settings(nullptr, nullptr);
    if (settings.GetInstallProblem()) {
        fprintf(stderr, "no installation\n");
        return 1;
    }
    printf("installation: %s\n", settings.GetSysPath());
    CSettings* previous = TestSettings::ReplaceInstance(&settings);

    const std::string html = ResultsPage();
    printf("page: %u bytes, %d results\n", unsigned(html.size()), kResults);
    int status = 1;
    {
        CCollectionManager manager;
        Figures full = Measure(manager, html, searches);
        // The same with the library held loaded: what loading and unloading
        // it costs is the difference.
        ModuleHandle held(LoadLibraryA((std::string(settings.GetSysPath()) + "Pelton.dll").c_str()));
        Figures loaded = Measure(manager, html, searches);
        if (full.ok && loaded.ok) {
            Print("search", full);
            Print("search with the library held loaded", loaded);
            status = 0;
        }
    }
    TestSettings::ReplaceInstance(previous);
    return status;
}
