// Moving an entry of a long list in the two organisers: a move shows the
// new order and writes it on OK, but rewrites only the two rows it changes,
// however long the list (a list written again row by row stalls the
// browser for seconds at a few hundred entries), and leaves the list
// scrolled where the user had it.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "DialogFixture.h"
#include "dialogs/OrganizeCollectionDlg.h"
#include "dialogs/OrganizeIndexDlg.h"
#include "res/DialogIds.h"

namespace {

const int kEntries = 150;
const int kChosen = 75;

// Rows written into the list whose procedure CountRowsWritten replaced.
WNDPROC g_listProcedure = nullptr;
int g_rowsWritten = 0;

LRESULT CALLBACK RowCounter(HWND list, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == LB_ADDSTRING || message == LB_INSERTSTRING)
        ++g_rowsWritten;
    return CallWindowProcA(g_listProcedure, list, message, wParam, lParam);
}

void CountRowsWritten(HWND list)
{
    g_rowsWritten = 0;
    g_listProcedure =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RowCounter)));
}

int TopRow(HWND dialog, int list)
{
    return static_cast<int>(SendDlgItemMessageA(dialog, list, LB_GETTOPINDEX, 0, 0));
}

class OrganizeListMoves : public DialogFixture {
protected:
    static std::vector<std::string> Names(const char* stem)
    {
        std::vector<std::string> names;
        for (int i = 0; i < kEntries; ++i)
            names.push_back(stem + std::to_string(i));
        return names;
    }
};

}  // namespace

// The chosen entry goes down twice and up once, with the view scrolled so
// that it stands a few rows below the top. After each move the list shows
// the order (the Homepage numbers its rows), the moved entry selected, the
// same top row, and no more than two rows were written; OK writes the
// order.
TEST_F(OrganizeListMoves, AMoveRewritesTwoRowsAndLeavesTheViewWhereItWas)
{
    struct Row {
        const char* name;
        const char* caption;
        int list;
        int arrows;
        bool numbered;
        std::function<void(const std::vector<std::string>&)> lay;
        std::function<int()> run;
        std::function<std::vector<std::string>()> written;
    } rows[] = {
        { "Homepage", "Organize", IDC_ORGANIZE_LIST, IDC_ORGANIZE_ARROWS, true,
          [this](const std::vector<std::string>& names) {
              std::vector<Site> sites;
              for (const std::string& name : names)
                  sites.push_back(SiteAt(name, "http://" + name + ".example/"));
              install.WriteCollection(kHomepage, sites);
          },
          [this] {
              return COrganizeCollectionDlg(install.File(kHomepage).c_str(), nullptr, "Homepage", "Organize").DoModal();
          },
          [this] {
              std::vector<std::string> titles;
              for (const Site& site : install.ReadCollection(kHomepage))
                  titles.push_back(site.headerTitle);
              return titles;
          } },
        { "Index", "Organize Index", IDC_INDEX_LIST, IDC_INDEX_ARROWS, false,
          [this](const std::vector<std::string>& names) { MakeCategories(names); },
          [this] { return COrganizeIndexDlg(IndexFolder().c_str(), nullptr).DoModal(); },
          [this] { return Lines(IndexFile()); } },
    };
    const UiArrow moves[] = { UiArrow::Down, UiArrow::Down, UiArrow::Up };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> order = Names("site");
        row.lay(order);
        int top = kChosen - 3;
        int position = kChosen;
        UiScript& script = ui.Dialog(row.caption).Select(row.list, kChosen).Do([&](HWND dialog) {
            SendDlgItemMessageA(dialog, row.list, LB_SETTOPINDEX, top, 0);
            ASSERT_EQ(top, TopRow(dialog, row.list));
            CountRowsWritten(GetDlgItem(dialog, row.list));
        });
        for (UiArrow arrow : moves) {
            script.Arrow(row.arrows, arrow).Do([&, arrow](HWND dialog) {
                const int to = arrow == UiArrow::Up ? position - 1 : position + 1;
                std::swap(order[position], order[to]);
                position = to;
                std::vector<std::string> shown = order;
                for (size_t i = 0; row.numbered && i < shown.size(); ++i)
                    shown[i] = std::to_string(i + 1) + ". " + shown[i];
                EXPECT_EQ(shown, ListRows(dialog, row.list));
                EXPECT_EQ(position, SelectedRow(dialog, row.list));
                EXPECT_EQ(top, TopRow(dialog, row.list)) << "the list scrolled";
                EXPECT_LE(g_rowsWritten, 2) << "the move wrote the list again";
                g_rowsWritten = 0;
            });
        }
        script.Press(IDOK);
        EXPECT_EQ(1, row.run());
        EXPECT_EQ(order, row.written());
    }
}
