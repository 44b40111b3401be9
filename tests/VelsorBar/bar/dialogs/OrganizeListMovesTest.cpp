// Long lists in the two organisers. Moving an entry shows the new order
// and writes it on OK, but rewrites only the two rows it changes, however
// long the list (a list written again row by row stalls the browser for
// seconds at a few hundred entries), and leaves the list scrolled where
// the user had it. A list written again whole (after a Delete) is drawn
// and scrolled over its new rows once it has been filled.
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

// The last row the list's scroll bar reaches.
int LastScrolledRow(HWND dialog, int list)
{
    SCROLLINFO scroll = { sizeof scroll, SIF_RANGE, 0, 0, 0, 0, 0 };
    GetScrollInfo(GetDlgItem(dialog, list), SB_VERT, &scroll);
    return scroll.nMax;
}

// The rows as the organiser shows the names: the Homepage numbers them.
std::vector<std::string> Shown(std::vector<std::string> names, bool numbered)
{
    for (size_t i = 0; numbered && i < names.size(); ++i)
        names[i] = std::to_string(i + 1) + ". " + names[i];
    return names;
}

class OrganizeListMoves : public DialogFixture {
protected:
    // One organiser over a list of its own.
    struct Organiser {
        const char* name;
        const char* caption;
        int list;
        int arrows;
        int remove;
        bool numbered;
        std::function<void(const std::vector<std::string>&)> lay;
        std::function<int()> run;
        std::function<std::vector<std::string>()> written;
    };

    std::vector<Organiser> Organisers()
    {
        return {
            { "Homepage", "Organize", IDC_ORGANIZE_LIST, IDC_ORGANIZE_ARROWS, IDC_ORGANIZE_DELETE, true,
              [this](const std::vector<std::string>& names) {
                  std::vector<Site> sites;
                  for (const std::string& name : names)
                      sites.push_back(SiteAt(name, "http://" + name + ".example/"));
                  install.WriteCollection(kHomepage, sites);
              },
              [this] {
                  return COrganizeCollectionDlg(install.File(kHomepage).c_str(), nullptr, "Homepage", "Organize")
                      .DoModal();
              },
              [this] { return HomepageTitles(); } },
            { "Index", "Organize Index", IDC_INDEX_LIST, IDC_INDEX_ARROWS, IDC_INDEX_DELETE, false,
              [this](const std::vector<std::string>& names) { MakeCategories(names); },
              [this] { return COrganizeIndexDlg(IndexFolder().c_str(), nullptr).DoModal(); },
              [this] { return Lines(IndexFile()); } },
        };
    }

    static std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (int i = 0; i < kEntries; ++i)
            names.push_back("site" + std::to_string(i));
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
    const UiArrow moves[] = { UiArrow::Down, UiArrow::Down, UiArrow::Up };
    for (const Organiser& organiser : Organisers()) {
        SCOPED_TRACE(organiser.name);
        std::vector<std::string> order = Names();
        organiser.lay(order);
        int top = kChosen - 3;
        int position = kChosen;
        UiScript& script = ui.Dialog(organiser.caption).Select(organiser.list, kChosen).Do([&](HWND dialog) {
            SendDlgItemMessageA(dialog, organiser.list, LB_SETTOPINDEX, top, 0);
            ASSERT_EQ(top, TopRow(dialog, organiser.list));
            CountRowsWritten(GetDlgItem(dialog, organiser.list));
        });
        for (UiArrow arrow : moves) {
            script.Arrow(organiser.arrows, arrow).Do([&, arrow](HWND dialog) {
                const int to = arrow == UiArrow::Up ? position - 1 : position + 1;
                std::swap(order[position], order[to]);
                position = to;
                EXPECT_EQ(Shown(order, organiser.numbered), ListRows(dialog, organiser.list));
                EXPECT_EQ(position, SelectedRow(dialog, organiser.list));
                EXPECT_EQ(top, TopRow(dialog, organiser.list)) << "the list scrolled";
                EXPECT_LE(g_rowsWritten, 2) << "the move wrote the list again";
                g_rowsWritten = 0;
            });
        }
        script.Press(IDOK);
        EXPECT_EQ(1, organiser.run());
        EXPECT_EQ(order, organiser.written());
    }
}

// Deleting the chosen entry lists the others again: the next entry is
// selected and the scroll bar reaches the new last row.
TEST_F(OrganizeListMoves, AListWrittenAgainIsScrolledOverItsNewRows)
{
    for (const Organiser& organiser : Organisers()) {
        SCOPED_TRACE(organiser.name);
        std::vector<std::string> names = Names();
        organiser.lay(names);
        names.erase(names.begin() + kChosen);
        ui.AnswerBoxes({ IDYES });
        ui.Dialog(organiser.caption)
            .Select(organiser.list, kChosen)
            .Press(organiser.remove)
            .Do([&](HWND dialog) {
                EXPECT_EQ(Shown(names, organiser.numbered), ListRows(dialog, organiser.list));
                EXPECT_EQ(kChosen, SelectedRow(dialog, organiser.list));
                EXPECT_EQ(kEntries - 2, LastScrolledRow(dialog, organiser.list));
            })
            .Press(IDOK);
        EXPECT_EQ(1, organiser.run());
        EXPECT_EQ(names, organiser.written());
        ui.ClearBoxes();
    }
}
