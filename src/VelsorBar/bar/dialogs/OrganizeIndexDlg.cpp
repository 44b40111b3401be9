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
#include "store/IndexFileEdit.h"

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
      m_dialog(NULL), m_readState(FileRead::kMissing)
{
    ReadIndexFile();
}

int COrganizeIndexDlg::DoModal()
{
    if (m_readState == FileRead::kUnreadable) {
        ReportIndexEdit(m_owner, EditOutcome::kUnreadable, m_indexFile.Text());
        return 0;
    }
    return ShowModal(*this, IDD_ORGANIZE_INDEX, m_owner);
}

int COrganizeIndexDlg::ReadIndexFile()
{
    m_names.Reset();
    m_readState = ReadLines(m_indexFile.Text(), m_names);
    m_read = m_names;
    return m_readState == FileRead::kRead ? 1 : 0;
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
        Finish();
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
    ShowSelection();
    for (int id : { IDC_INDEX_DELETE, IDC_INDEX_EDIT, IDC_INDEX_ARROWS, IDC_INDEX_RENAME })
        EnableControl(m_dialog, id, m_names.GetCount() > 0);
}

void COrganizeIndexDlg::ShowSelection()
{
    SendDlgItemMessageA(m_dialog, IDC_INDEX_LIST, LB_SETCURSEL, m_selection < 0 ? 0 : m_selection, 0);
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

// Only the two rows swapped are rewritten, drawn once: however long the
// list, the arrow answers at once.
void COrganizeIndexDlg::Swap(int first, int second)
{
    CString kept = m_names[first];
    m_names[first] = m_names[second];
    m_names[second] = kept;
    m_selection = second;
    {
        RedrawHeldOff quiet(m_dialog, IDC_INDEX_LIST);
        for (int row : { first, second })
            SetListRow(m_dialog, IDC_INDEX_LIST, row, ShownName(m_names[row]));
    }
    ShowSelection();
}

// One change to "index.txt" as it is on disk. While the file still holds
// the names as last read, the change goes onto the order shown here (a
// reorder not yet written goes with it); otherwise onto the file's own.
// The names then are the file's as written, or as it now is when the change
// could not be made there; the user is told why not.
template <class Change>
EditOutcome COrganizeIndexDlg::EditIndex(Change change)
{
    IndexFileEdit edit(m_indexFolder.Text());
    const EditOutcome outcome = edit.Apply([&](CStringArray& names) {
        if (SameNames(names, m_read))
            names = m_names;
        return change(names);
    });
    if (ReplyTo(outcome).shown == ShownAfterEdit::kFile)
        ShowNames(edit.Names(), outcome != EditOutcome::kWritten);
    ReportIndexEdit(m_dialog, outcome, m_indexFile.Text());
    return outcome;
}

// The names as "index.txt" holds them; shown at once when the change was
// not made (the one selected goes back to the first when they differ).
void COrganizeIndexDlg::ShowNames(const CStringArray& names, bool now)
{
    if (now && !SameNames(m_names, names))
        m_selection = 0;
    m_names = names;
    m_read = names;
    if (now)
        Refresh();
}

// The whole order shown is written, unless another window changed the
// file meanwhile: the list then shows the file and the dialog stays.
void COrganizeIndexDlg::Finish()
{
    const EditOutcome outcome = EditIndex([this](CStringArray& names) {
        return SameNames(names, m_names) ? EditOutcome::kWritten : EditOutcome::kChanged;
    });
    if (outcome == EditOutcome::kWritten)
        EndDialog(m_dialog, 1);
}

// The name is listed first; its empty file is made once it is.
void COrganizeIndexDlg::CreateCategory()
{
    CString name;
    if (!CategoryNameDialog(m_dialog, name, MessageText(kCreateCategoryTitle)))
        return;
    const EditOutcome outcome = EditIndex([&name](CStringArray& names) {
        names.Add(name);
        return EditOutcome::kWritten;
    });
    if (outcome != EditOutcome::kWritten)
        return;
    m_selection = m_names.GetCount() - 1;
    CreateEmptyFile(CollectionFilePath(m_indexFolder.Text(), name.Text()).Text());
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
    // Another window renamed or deleted the category meanwhile, which the
    // organiser told: the list shows "index.txt" as it is.
    if (organizer.CategoryUnlisted())
        EditIndex([](CStringArray&) { return EditOutcome::kUnchanged; });
}

// "index.txt" is written first; the category's file goes only once the
// Index no longer lists it, so a failed write leaves a category whole.
void COrganizeIndexDlg::DeleteCategory()
{
    if (!Confirmed(m_dialog, kConfirmDeleteCategory, kConfirmDeleteCaption) || !HasSelection())
        return;
    const CString name = m_names[m_selection];
    const int position = m_selection;
    int removed = -1;
    const EditOutcome outcome = EditIndex([&](CStringArray& names) {
        removed = FindShownName(names, name.Text(), position);
        if (removed < 0)
            return EditOutcome::kGone;
        names.Remove(removed);
        return EditOutcome::kWritten;
    });
    if (outcome != EditOutcome::kWritten)
        return;
    DeleteFileA(CollectionFilePath(m_indexFolder.Text(), name.Text()).Text());
    m_selection = removed < m_names.GetCount() ? removed : m_names.GetCount() - 1;
    Refresh();
}

// The category's file is copied to the new name (the old file stays);
// names differing only in case share one file. A name another category
// already has, on the list shown or in "index.txt" as it is now, is
// refused, since the copy would replace that category's sites; so is a
// copy that fails: the category would show empty and its sites would be
// left behind under the old name. The copy is made under the bars' lock
// with the file's names at hand, and taken back when the name could not
// be listed.
void COrganizeIndexDlg::RenameCategory()
{
    if (!HasSelection())
        return;
    const CString oldName = m_names[m_selection];
    const int position = m_selection;
    CString name = oldName;
    if (!CategoryNameDialog(m_dialog, name, MessageText(kRenameCategoryTitle)))
        return;
    if (NameTakenElsewhere(m_names, m_selection, name)) {
        ShowNotice(m_dialog, kNameExists);
        return;
    }
    CString oldPath = CollectionFilePath(m_indexFolder.Text(), oldName.Text());
    CString newPath = CollectionFilePath(m_indexFolder.Text(), name.Text());
    const bool copies = !SameFile(oldPath.Text(), newPath.Text());
    bool copied = false;
    int refusal = 0;
    int renamed = -1;
    const EditOutcome outcome = EditIndex([&](CStringArray& names) {
        renamed = FindShownName(names, oldName.Text(), position);
        if (renamed < 0)
            return EditOutcome::kGone;
        if (NameTakenElsewhere(names, renamed, name)) {
            refusal = kNameExists;
            return EditOutcome::kUnchanged;
        }
        copied = copies && CopyFileA(oldPath.Text(), newPath.Text(), FALSE);
        if (copies && !copied && FileExists(oldPath.Text())) {
            refusal = kCannotSaveFile;
            return EditOutcome::kUnchanged;
        }
        names[renamed] = name;
        return EditOutcome::kWritten;
    });
    if (refusal == kNameExists)
        ShowNotice(m_dialog, kNameExists);
    if (refusal == kCannotSaveFile)
        ShowFileError(m_dialog, kCannotSaveFile);
    if (outcome != EditOutcome::kWritten) {
        if (copied)
            DeleteFileA(newPath.Text());
        return;
    }
    m_selection = renamed;
    Refresh();
}

bool COrganizeIndexDlg::NameTakenElsewhere(const CStringArray& names, int position, const CString& name)
{
    for (int i = 0; i < names.GetCount(); ++i) {
        if (i != position && lstrcmpiA(names[i].Text(), name.Text()) == 0)
            return true;
    }
    return false;
}
