#include "dialogs/OrganizeCollectionDlg.h"

#include <commctrl.h>
#include <string.h>

#include <initializer_list>
#include <string>

#include "res/DialogIds.h"
#include "Db.h"
#include "ObjectURL.h"
#include "controller/Installation.h"
#include "dialogs/CollectionFiles.h"
#include "dialogs/DialogControls.h"
#include "dialogs/EditItemDlg.h"
#include "dialogs/ModalDialog.h"
#include "dialogs/Prompts.h"
#include "dialogs/SelectCategoryDlg.h"
#include "dialogs/SiteForm.h"
#include "store/CollectionFileEdit.h"

namespace {

const int kEditTitle = 23;
const int kConfirmDeleteSite = 29;
const int kAddWebSiteTitle = 68;
const int kMustEnterUrl = 21;

}  // namespace

COrganizeCollectionDlg::COrganizeCollectionDlg(const char* path, HWND owner, const char* collectionName,
                                               const char* title)
    : m_owner(owner), m_dialog(NULL), m_path(path), m_collectionName(collectionName), m_title(title), m_position(-1),
      m_current(NULL), m_readState(CDb::kFileMissing), m_categoryUnlisted(false)
{
    CString engineName;
    CString collectionURL;
    CDb db(Installation::ProgramVersion());
    m_readState = db.Read(m_path.Text(), m_sites, engineName, collectionURL);
    // A missing file is told as the collections tell it; the list starts
    // empty and OK makes the file.
    if (m_readState == CDb::kFileMissing)
        db.Load(m_path.Text(), m_sites, engineName, collectionURL);
    m_read = m_sites;
}

// A file that cannot be read now is told and no dialog shown: its sites
// are unknown, and what the user would type could not be written.
int COrganizeCollectionDlg::DoModal()
{
    if (m_readState == CDb::kFileUnreadable) {
        ReportEdit(m_owner, EditOutcome::kUnreadable, m_path.Text());
        return 0;
    }
    return ShowModal(*this, IDD_ORGANIZE_COLLECTION, m_owner);
}

INT_PTR COrganizeCollectionDlg::OnMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        m_dialog = dialog;
        TakeArrowKeys(dialog, IDC_ORGANIZE_ARROWS);
        Start();
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        const NMUPDOWN* change = reinterpret_cast<const NMUPDOWN*>(lParam);
        if (change->hdr.idFrom == IDC_ORGANIZE_ARROWS && change->hdr.code == UDN_DELTAPOS)
            Reorder(change->iDelta);
        return FALSE;
    }
    if (message != WM_COMMAND)
        return FALSE;
    switch (LOWORD(wParam)) {
    case IDC_ORGANIZE_LIST:
        if (HIWORD(wParam) == LBN_SELCHANGE)
            MakeCurrent(SelectedIndex(dialog, IDC_ORGANIZE_LIST));
        else if (HIWORD(wParam) == LBN_DBLCLK)
            EditSite();
        return TRUE;
    case IDC_ORGANIZE_ADD:
        AddSite();
        return TRUE;
    case IDC_ORGANIZE_EDIT:
        EditSite();
        return TRUE;
    case IDC_ORGANIZE_DELETE:
        DeleteSite(true);
        return TRUE;
    case IDC_ORGANIZE_MOVE:
        MoveToCategory();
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

void COrganizeCollectionDlg::Start()
{
    MakeCurrent(0);
    Refresh();
    SetWindowTextA(m_dialog, m_title.Text());
    for (int id : { IDC_ORGANIZE_MOVE, IDC_ORGANIZE_MOVE_HELP1, IDC_ORGANIZE_MOVE_HELP2 })
        ShowControl(m_dialog, id, IsIndexCategory());
}

void COrganizeCollectionDlg::Refresh()
{
    if (!m_current || m_position < 0) {
        m_current = NULL;
        m_position = -1;
    }
    {
        RedrawHeldOff quiet(m_dialog, IDC_ORGANIZE_LIST);
        SendDlgItemMessageA(m_dialog, IDC_ORGANIZE_LIST, LB_RESETCONTENT, 0, 0);
        int position = 0;
        for (CMemberURL* node = m_sites.GetFirst(); node; node = m_sites.GetNext(node), ++position) {
            SendDlgItemMessageA(m_dialog, IDC_ORGANIZE_LIST, LB_ADDSTRING, 0,
                                reinterpret_cast<LPARAM>(RowText(position, node).Text()));
        }
    }
    ShowPosition();
    for (int id : { IDC_ORGANIZE_DELETE, IDC_ORGANIZE_EDIT, IDC_ORGANIZE_ARROWS })
        EnableControl(m_dialog, id, !m_sites.IsEmpty());
}

void COrganizeCollectionDlg::ShowPosition()
{
    SendDlgItemMessageA(m_dialog, IDC_ORGANIZE_LIST, LB_SETCURSEL, m_position < 0 ? 0 : m_position, 0);
}

// The site's number and its title.
CString COrganizeCollectionDlg::RowText(int position, CMemberURL* node) const
{
    CString entry;
    entry.Format("%d. %s", position + 1, static_cast<CObjectURL*>(m_sites.GetAt(node))->GetHeaderTitle().Text());
    return entry;
}

void COrganizeCollectionDlg::MakeCurrent(int position)
{
    m_position = position;
    m_current = m_sites.GetMember(position);
}

CObjectURL* COrganizeCollectionDlg::CurrentSite() const
{
    return static_cast<CObjectURL*>(m_sites.GetAt(m_current));
}

// The up arrow gives a negative delta: towards the top of the list. A move
// rewrites only the two rows it changes, the site moved and the one it
// passed, which keep their numbers and swap titles, and the list is drawn
// once: however long it is, the arrow answers at once.
void COrganizeCollectionDlg::Reorder(int delta)
{
    if (!m_current)
        return;
    const int from = m_position;
    if (delta < 0) {
        if (m_position > 0 && m_sites.ShiftDown(m_current))
            --m_position;
    } else if (m_sites.ShiftUp(m_current)) {
        ++m_position;
    }
    if (m_position != from) {
        CMemberURL* passed = m_position < from ? m_sites.GetNext(m_current) : m_sites.GetPrev(m_current);
        RedrawHeldOff quiet(m_dialog, IDC_ORGANIZE_LIST);
        SetListRow(m_dialog, IDC_ORGANIZE_LIST, from, RowText(from, passed).Text());
        SetListRow(m_dialog, IDC_ORGANIZE_LIST, m_position, RowText(m_position, m_current).Text());
    }
    ShowPosition();
}

void COrganizeCollectionDlg::AddSite()
{
    CString address, name, description;
    if (!EditItemDialog(MessageText(kAddWebSiteTitle), m_dialog, NULL, NULL, NULL, address, name, description))
        return;
    CObjectURL* site = new CObjectURL(address, name, address, description, CString());
    if (m_current || m_position >= 0)
        m_sites.AddTail(site);
    else
        m_sites.AddHead(site);
    m_current = m_sites.GetNext(m_current);
    if (!m_current && m_sites.GetCount() < 2)
        m_current = m_sites.GetFirst();
    ++m_position;
    Refresh();
}

void COrganizeCollectionDlg::EditSite()
{
    CObjectURL* site = CurrentSite();
    if (!site)
        return;
    CString address, name, description;
    if (!EditItemDialog(MessageText(kEditTitle), m_dialog, site->GetURL().Text(), site->GetHeaderTitle().Text(),
                        site->GetDescriptionStr(), address, name, description))
        return;
    SetSiteTexts(*site, address, name, description);
    Refresh();
}

void COrganizeCollectionDlg::DeleteSite(bool ask)
{
    if (ask && !Confirmed(m_dialog, kConfirmDeleteSite, kNoticeCaption))
        return;
    CMemberURL* doomed = m_current;
    if (doomed && !m_sites.IsEmpty()) {
        m_current = m_sites.GetNext(doomed);
        if (!m_current) {
            m_current = m_sites.GetPrev(doomed);
            --m_position;
        }
        m_sites.Remove(doomed);
    }
    if (m_sites.IsEmpty() || !doomed) {
        m_current = NULL;
        m_position = -1;
    }
    Refresh();
}

// The site goes into the other category's file at once; it leaves this
// collection's file only when the user ends with OK.
void COrganizeCollectionDlg::MoveToCategory()
{
    CObjectURL* site = CurrentSite();
    if (!site || !IsIndexCategory())
        return;
    // With no other category listed the chooser answers a blank name, which
    // names no category.
    CString category;
    if (!SelectCategoryDialog(m_dialog, OwnCategoryName().Text(), category) || IsBlankName(category.Text()))
        return;
    CString target = CollectionFilePath(Installation::IndexFolder(), category.Text());
    // A name listed again in another case is this very file: the site would
    // be written back into it and then dropped here, and OK would lose it.
    if (SameFile(target.Text(), m_path.Text()))
        return;
    CObjectURL moved(site->GetLink(), site->GetHeaderTitle(), site->GetLink(), site->GetDescription(), CString());
    CollectionFileEdit other(target.Text(), "Index", "", Installation::IndexFolder());
    const EditOutcome outcome = other.Append(moved);
    // When the other category could not be read or written, or is no
    // longer listed (renamed or deleted in another window meanwhile), the
    // user is told and the site stays here, so that OK cannot lose it.
    ReportEdit(m_dialog, outcome, other.ReportedPath().Text());
    if (outcome != EditOutcome::kWritten)
        return;
    DeleteSite(false);
}

void COrganizeCollectionDlg::Finish()
{
    int position = 0;
    for (CMemberURL* node = m_sites.GetFirst(); node; node = m_sites.GetNext(node), ++position) {
        CObjectURL* site = static_cast<CObjectURL*>(m_sites.GetAt(node));
        if (!IsValidSiteAddress(site->GetLink().Text())) {
            ShowNotice(m_dialog, kMustEnterUrl);
            m_current = node;
            m_position = position;
            Refresh();
            return;
        }
    }
    CollectionFileEdit edit(m_path.Text(), m_collectionName.Text(), "",
                            IsIndexCategory() ? Installation::IndexFolder() : NULL);
    const EditOutcome outcome = edit.ReplaceAll(m_read, m_sites, m_collectionName.Text(), "");
    const EditReply& reply = ReplyTo(outcome);
    if (reply.result == 1) {
        EndDialog(m_dialog, 1);
        return;
    }
    // The file changed since it was read: the list shows it as it is now
    // and the user makes the change again. A file that cannot be read or
    // written now keeps the user's list for another OK. A category no
    // longer listed has nothing to show: the dialog ends, and the Index
    // organiser shows the Index as it is.
    if (reply.shown == ShownAfterEdit::kFile)
        ShowFileAsItIs(edit.Items());
    ReportEdit(m_dialog, outcome, edit.ReportedPath().Text());
    if (reply.shown == ShownAfterEdit::kIndex) {
        m_categoryUnlisted = true;
        EndDialog(m_dialog, 0);
    }
}

void COrganizeCollectionDlg::ShowFileAsItIs(CObjectsList& sites)
{
    // Assigning a list appends to it.
    m_sites.Empty();
    m_sites = sites;
    m_read.Empty();
    m_read = sites;
    MakeCurrent(0);
    Refresh();
}

bool COrganizeCollectionDlg::IsIndexCategory() const
{
    return strcmp(m_collectionName.Text(), "Index") == 0;
}

// The file name without its folder and extension; a path without a folder
// is taken whole.
CString COrganizeCollectionDlg::OwnCategoryName() const
{
    const char* slash = strrchr(m_path.Text(), '\\');
    if (!slash)
        return m_path;
    CString name(slash + 1);
    int dot = name.ReverseFind('.');
    if (dot < 0)
        return name;
    return CString(std::string(name.Text(), dot).c_str());
}
