// The Categories page of the Preferences sheet: Visual Index categories
// restored from the stock copies installed in "db\oindex\".
#include "dialogs/PreferencesSheet.h"

#include "Settings.h"
#include "controller/Installation.h"
#include "dialogs/CollectionFiles.h"
#include "dialogs/DialogControls.h"
#include "dialogs/Prompts.h"
#include "store/IndexFileEdit.h"
#include "res/DialogIds.h"

namespace {

const int kRestoreCategoryCaption = 7;
const int kConfirmRestore = 64;
const int kConfirmRestoreAll = 73;
const int kRestoreAllCaption = 74;

CString StockFolder()
{
    CSettings* settings = CSettings::Instance();
    return settings ? settings->m_OIndexFolder : CString();
}

}  // namespace

INT_PTR CPreferencesSheet::OnCategories(HWND page, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG) {
        StartCategories(page);
        return TRUE;
    }
    if (message != WM_COMMAND)
        return FALSE;
    switch (LOWORD(wParam)) {
    case IDC_STOCK_LIST:
        if (HIWORD(wParam) == LBN_SELCHANGE)
            EnableControl(page, IDC_STOCK_RESTORE, true);
        return TRUE;
    case IDC_STOCK_RESTORE_ALL:
        if (Confirmed(page, kConfirmRestoreAll, kRestoreAllCaption))
            RestoreCategories(page, 0);
        return TRUE;
    case IDC_STOCK_RESTORE:
        if (Confirmed(page, kConfirmRestore, kRestoreCategoryCaption))
            RestoreCategories(page, 1);
        return TRUE;
    }
    return FALSE;
}

// Without stock categories the page stays empty and reads nothing else.
void CPreferencesSheet::StartCategories(HWND page)
{
    CStringArray found;
    if (!ListCollectionNames(StockFolder().Text(), found))
        return;
    m_stockNames = found;
    m_stockNames.SortList();
    FillNameList(page, IDC_STOCK_LIST, m_stockNames);
    EnableControl(page, IDC_STOCK_RESTORE, false);
}

// A stock file that cannot be copied is passed over. Names the Index
// lacks (in any case) are added at the end of "index.txt" as it is on
// disk, which is written beside the old one and put in its place, so a
// failure leaves it whole. Nothing is copied unless "index.txt" could be
// read: an Index that cannot be read now is not replaced by the restored
// names alone, and no category's sites are overridden meanwhile.
void CPreferencesSheet::RestoreCategories(HWND page, int selectedOnly)
{
    CStringArray names;
    if (selectedOnly) {
        std::vector<int> chosen = SelectedIndexes(page, IDC_STOCK_LIST);
        for (auto it = chosen.rbegin(); it != chosen.rend(); ++it)
            names.Add(m_stockNames[*it]);
    } else {
        names = m_stockNames;
    }
    const char* indexFolder = Installation::IndexFolder();
    CString stockFolder = StockFolder();
    IndexFileEdit edit(indexFolder);
    const EditOutcome outcome = edit.Apply([&](CStringArray& listed) {
        bool grew = false;
        for (int i = 0; i < names.GetCount(); ++i) {
            const char* name = names[i].Text();
            CopyFileA(CollectionFilePath(stockFolder.Text(), name).Text(), CollectionFilePath(indexFolder, name).Text(),
                      FALSE);
            if (!listed.InList(name)) {
                listed.Add(name);
                grew = true;
            }
        }
        return grew ? EditOutcome::kWritten : EditOutcome::kUnchanged;
    });
    ReportIndexEdit(page, outcome, edit.Path().Text());
}
