#include "dialogs/OrganizeIndexDlg.h"

#include <commctrl.h>
#include <string.h>

#include <initializer_list>

#include "res/DialogIds.h"
#include "dialogs/CategoryNameDlg.h"
#include "dialogs/CollectionFiles.h"
#include "dialogs/DialogControls.h"
#include "dialogs/LineFile.h"
#include "dialogs/ModalDialog.h"
#include "dialogs/OrganizeCollectionDlg.h"
#include "dialogs/Prompts.h"

namespace {

const int kEditCategoryTitle = 27;
const int kCreateCategoryTitle = 35;
const int kRenameCategoryTitle = 36;
const int kNameExists = 67;
const int kConfirmDeleteCaption = 69;
const int kCannotSaveFile = 76;
const int kConfirmDeleteCategory = 77;

bool FileExists(const char* path)
{
    return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

COrganizeIndexDlg::COrganizeIndexDlg(const char* indexFolder, HWND owner)
    : m_indexFile(IndexFilePath(indexFolder)), m_indexFolder(indexFolder), m_selection(0), m_owner(owner),
      m_dialog(NULL)
{
    ReadIndexFile();
}

int COrganizeIndexDlg::DoModal()
{
    return ShowModal(*this, IDD_ORGANIZE_INDEX, m_owner);
}

int COrganizeIndexDlg::ReadIndexFile()
{
    m_names.Reset();
    return ReadLines(m_indexFile.Text(), m_names) ? 1 : 0;
}

int COrganizeIndexDlg::WriteIndexFile()
{
    return WriteLines(m_indexFile.Text(), m_names) ? 1 : 0;
}

INT_PTR COrganizeIndexDlg::OnMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        m_dialog = dialog;
        TakeArrowKeys(dialog, IDC_INDEX_ARROWS);
        Refresh();
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        const NMUPDOWN* change = reinterpret_cast<const NMUPDOWN*>(lParam);
        if (change->hdr.idFrom == IDC_INDEX_ARROWS && change->hdr.code == UDN_DELTAPOS)
            Reorder(change->iDelta);
        return FALSE;
    }
    if (message != WM_COMMAND)
        return FALSE;
    switch (LOWORD(wParam)) {
    case IDC_INDEX_LIST:
        if (HIWORD(wParam) == LBN_SELCHANGE)
            m_selection = SelectedIndex(dialog, IDC_INDEX_LIST);
        else if (HIWORD(wParam) == LBN_DBLCLK)
            EditCategory();
        return TRUE;
    case IDC_INDEX_CREATE:
        CreateCategory();
        return TRUE;
    case IDC_INDEX_EDIT:
        EditCategory();
        return TRUE;
    case IDC_INDEX_DELETE:
        DeleteCategory();
        return TRUE;
    case IDC_INDEX_RENAME:
        RenameCategory();
        return TRUE;
    case IDOK:
        WriteIndexFile();
        EndDialog(dialog, 1);
        return TRUE;
    case IDCANCEL:
        EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

void COrganizeIndexDlg::Refresh()
{
    FillNameList(m_dialog, IDC_INDEX_LIST, m_names);
    SendDlgItemMessageA(m_dialog, IDC_INDEX_LIST, LB_SETCURSEL, m_selection < 0 ? 0 : m_selection, 0);
    for (int id : { IDC_INDEX_DELETE, IDC_INDEX_EDIT, IDC_INDEX_ARROWS, IDC_INDEX_RENAME })
        EnableControl(m_dialog, id, m_names.GetCount() > 0);
}

// The up arrow gives a negative delta: towards the top of the list.
void COrganizeIndexDlg::Reorder(int delta)
{
    if (!HasSelection())
        return;
    if (delta < 0) {
        if (m_selection > 0)
            Swap(m_selection, m_selection - 1);
    } else if (m_selection + 1 != m_names.GetCount()) {
        Swap(m_selection, m_selection + 1);
    }
}

void COrganizeIndexDlg::Swap(int first, int second)
{
    CString kept = m_names[first];
    m_names[first] = m_names[second];
    m_names[second] = kept;
    m_selection = second;
    Refresh();
}

void COrganizeIndexDlg::CreateCategory()
{
    CString name;
    if (!CategoryNameDialog(m_dialog, name, MessageText(kCreateCategoryTitle)))
        return;
    m_selection = m_names.Add(name);
    CreateEmptyFile(CollectionFilePath(m_indexFolder.Text(), name.Text()).Text());
    WriteIndexFile();
    Refresh();
}

void COrganizeIndexDlg::EditCategory()
{
    if (!HasSelection())
        return;
    const CString& name = m_names[m_selection];
    CString title;
    title.Format("%s - %s", MessageText(kEditCategoryTitle), name.Text());
    COrganizeCollectionDlg organizer(CollectionFilePath(m_indexFolder.Text(), name.Text()).Text(), m_dialog, "Index",
                                     title.Text());
    organizer.DoModal();
}

void COrganizeIndexDlg::DeleteCategory()
{
    if (!Confirmed(m_dialog, kConfirmDeleteCategory, kConfirmDeleteCaption) || !HasSelection())
        return;
    CString path = CollectionFilePath(m_indexFolder.Text(), m_names[m_selection].Text());
    m_selection = m_names.Remove(m_selection);
    DeleteFileA(path.Text());
    WriteIndexFile();
    Refresh();
}

// The category's file is copied to the new name (the old file stays);
// names differing only in case share one file. A name another category
// already has is refused, since the copy would replace that category's
// sites, and so is a copy that fails: the category would show empty and
// its sites would be left behind under the old name.
void COrganizeIndexDlg::RenameCategory()
{
    if (!HasSelection())
        return;
    CString name = m_names[m_selection];
    if (!CategoryNameDialog(m_dialog, name, MessageText(kRenameCategoryTitle)))
        return;
    if (NameTakenElsewhere(name)) {
        ShowNotice(m_dialog, kNameExists);
        return;
    }
    CString oldPath = CollectionFilePath(m_indexFolder.Text(), m_names[m_selection].Text());
    CString newPath = CollectionFilePath(m_indexFolder.Text(), name.Text());
    if (lstrcmpiA(oldPath.Text(), newPath.Text()) != 0 && !CopyFileA(oldPath.Text(), newPath.Text(), FALSE) &&
        FileExists(oldPath.Text())) {
        ShowFileError(m_dialog, kCannotSaveFile);
        return;
    }
    m_names[m_selection] = name;
    WriteIndexFile();
    Refresh();
}

bool COrganizeIndexDlg::NameTakenElsewhere(const CString& name) const
{
    for (int i = 0; i < m_names.GetCount(); ++i) {
        if (i != m_selection && lstrcmpiA(m_names[i].Text(), name.Text()) == 0)
            return true;
    }
    return false;
}
