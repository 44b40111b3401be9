// What moving one entry costs in the organisers' long lists: the Homepage
// organiser over a collection of n sites and the Index organiser over n
// categories (default 10, 150 and 500). An entry in the middle is chosen
// with a click and moved with clicks on the arrows, down and up in turn;
// each move is timed until the dialog has painted again, as the user waits
// for it. Then sites are deleted from the Homepage one by one, which lists
// the whole collection again each time. Prints, per organiser and list
// size, the median and the slowest move and delete in milliseconds.
//
//   build/wine-run build/bin/list_move_bench.exe [moves] [sizes...]
//
// moves defaults to 40. Run it on a quiet machine: other load lengthens
// every figure.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/OrganizeCollectionDlg.h"
#include "dialogs/OrganizeIndexDlg.h"
#include "install/InstallFolder.h"
#include "res/DialogIds.h"
#include "system/RegistrySandbox.h"
#include "system/TestSettings.h"
#include "ui/UiDriver.h"

namespace {

const int kDeletes = 10;

struct Times {
    std::vector<double> ms;

    double Median() const { return ms.empty() ? 0 : ms[ms.size() / 2]; }
    double Slowest() const { return ms.empty() ? 0 : ms.back(); }
};

// Milliseconds one action takes, with the dialog painted afterwards.
double Timed(HWND dialog, const std::function<void()>& action)
{
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    action();
    RedrawWindow(dialog, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    QueryPerformanceCounter(&end);
    return 1000.0 * double(end.QuadPart - start.QuadPart) / double(frequency.QuadPart);
}

void Click(HWND control, POINT at)
{
    const LPARAM where = MAKELPARAM(at.x, at.y);
    SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, where);
    SendMessageA(control, WM_LBUTTONUP, 0, where);
}

void ClickRow(HWND dialog, int list, int row)
{
    HWND control = GetDlgItem(dialog, list);
    SendMessageA(control, LB_SETTOPINDEX, row, 0);
    RECT item = {};
    SendMessageA(control, LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&item));
    Click(control, { (item.left + item.right) / 2, (item.top + item.bottom) / 2 });
}

void ClickArrow(HWND dialog, int arrows, bool up)
{
    HWND control = GetDlgItem(dialog, arrows);
    RECT area = {};
    GetClientRect(control, &area);
    const int height = area.bottom - area.top;
    Click(control, { (area.left + area.right) / 2, area.top + (up ? height / 4 : height * 3 / 4) });
}

// The middle entry chosen, then moved down and up in turn.
Times Moves(HWND dialog, int list, int arrows, int count, int moves)
{
    Times times;
    ClickRow(dialog, list, count / 2);
    for (int i = 0; i < moves; ++i)
        times.ms.push_back(Timed(dialog, [&] { ClickArrow(dialog, arrows, i % 2 != 0); }));
    std::sort(times.ms.begin(), times.ms.end());
    return times;
}

Times Deletes(HWND dialog, int count)
{
    Times times;
    ClickRow(dialog, IDC_ORGANIZE_LIST, count / 2);
    for (int i = 0; i < kDeletes && i < count; ++i) {
        times.ms.push_back(Timed(dialog, [&] {
            SendMessageA(GetDlgItem(dialog, IDC_ORGANIZE_DELETE), BM_CLICK, 0, 0);
        }));
    }
    std::sort(times.ms.begin(), times.ms.end());
    return times;
}

void Print(const char* what, int count, const Times& times)
{
    printf("%-22s %4d entries: median %8.3f ms, slowest %8.3f ms over %u\n", what, count, times.Median(),
           times.Slowest(), unsigned(times.ms.size()));
}

std::vector<Site> Sites(int count)
{
    std::vector<Site> sites;
    for (int i = 0; i < count; ++i) {
        Site site;
        site.link = site.url = "http://www.site" + std::to_string(i) + ".example/";
        site.headerTitle = "Site number " + std::to_string(i) + " of the Homepage";
        site.description = "A site of the bench";
        site.numTitle = " ";
        sites.push_back(site);
    }
    return sites;
}

std::vector<Category> Categories(int count)
{
    std::vector<Category> categories;
    for (int i = 0; i < count; ++i)
        categories.push_back(Category{ "Category " + std::to_string(i), {} });
    return categories;
}

// Both organisers over lists of one size, in an installation of their own;
// false when a dialog did not run as scripted.
bool MeasureSize(int count, int moves)
{
    RegistrySandbox registry;
    if (!registry.Ok())
        return false;
    InstallFolder install;
    install.WriteCollection("db\\homepage.vlx", Sites(count));
    install.WriteIndex(Categories(count));
    SettingsStandIn settings(install.SysPath());
    Times homepage, deletes, index;
    {
        UiDriver ui(60000);
        ui.Dialog("Organize")
            .Do([&](HWND dialog) { homepage = Moves(dialog, IDC_ORGANIZE_LIST, IDC_ORGANIZE_ARROWS, count, moves); })
            .Do([&](HWND dialog) { deletes = Deletes(dialog, count); })
            .Press(IDCANCEL);
        COrganizeCollectionDlg(install.File("db\\homepage.vlx").c_str(), nullptr, "Homepage", "Organize").DoModal();
        ui.Dialog("Organize Index")
            .Do([&](HWND dialog) { index = Moves(dialog, IDC_INDEX_LIST, IDC_INDEX_ARROWS, count, moves); })
            .Press(IDCANCEL);
        COrganizeIndexDlg(install.File("db\\index\\").c_str(), nullptr).DoModal();
        if (ui.Pending() || homepage.ms.empty() || index.ms.empty())
            return false;
    }
    Print("Homepage, one move", count, homepage);
    Print("Index, one move", count, index);
    Print("Homepage, one delete", count, deletes);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    int moves = argc > 1 ? std::max(1, atoi(argv[1])) : 40;
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i)
        sizes.push_back(std::max(1, atoi(argv[i])));
    if (sizes.empty())
        sizes = { 10, 150, 500 };
    for (int count : sizes) {
        if (!MeasureSize(count, moves)) {
            fprintf(stderr, "the organisers did not run over %d entries\n", count);
            return 1;
        }
    }
    return 0;
}
