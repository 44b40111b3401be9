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

// The node of the list that holds the item, and its place; NULL when none
// does.
CMemberURL* NodeHolding(const CObjectsList& list, const void* item, int& position)
{
    position = 0;
    for (CMemberURL* node = list.GetFirst(); node; node = list.GetNext(node), ++position) {
        if (list.GetAt(node) == item)
            return node;
    }
    return NULL;
}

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
    PairWithRead();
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
        m_asRead.erase(static_cast<CObjectURL*>(m_sites.GetAt(doomed)));
        m_sites.Remove(doomed);
    }
    if (m_sites.IsEmpty() || !doomed) {
        m_current = NULL;
        m_position = -1;
    }
    Refresh();
}

// The site goes into the other category's file and out of this one at
// once, in one turn of the bars' lock, and out of the sites as read with
// it: OK afterwards expects the file without it, and Cancel leaves it moved.
// A site added here is in no file yet: it only goes into the other.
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
    CollectionFileEdit own(m_path.Text(), m_collectionName.Text(), "", Installation::IndexFolder());
    CObjectURL* asRead = AsRead(site);
    int position = 0;
    CMemberURL* readNode = asRead ? NodeHolding(m_read, asRead, position) : NULL;
    const EditOutcome outcome = asRead ? own.MoveTo(other, *asRead, position, moved) : other.Append(moved);
    // When either category could not be read or written now, or the other
    // is no longer listed (renamed or deleted in another window meanwhile),
    // the user is told and the site stays here, so that OK cannot lose it.
    // When another window changed or removed the site here, or renamed or
    // deleted this category, neither file changes and the user is told so.
    if (outcome != EditOutcome::kWritten) {
        TellNotWritten(outcome, asRead ? own : other);
        return;
    }
    m_read.Remove(readNode);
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
    if (ReplyTo(outcome).result == 1) {
        EndDialog(m_dialog, 1);
        return;
    }
    TellNotWritten(outcome, edit);
}

// The file changed since it was read: the list shows it as it is now and
// the user makes the change again. A file that cannot be read or written
// now keeps the user's list for another try. When this category is no
// longer listed there is nothing to show: the dialog ends, and the Index
// organiser shows the Index as it is.
void COrganizeCollectionDlg::TellNotWritten(EditOutcome outcome, CollectionFileEdit& edit)
{
    const EditReply& reply = ReplyTo(outcome);
    if (reply.shown == ShownAfterEdit::kFile)
        ShowFileAsItIs(edit.Items());
    ReportEdit(m_dialog, outcome, edit.ReportedPath().Text());
    if (reply.shown == ShownAfterEdit::kIndex && SameFile(edit.ReportedPath().Text(), m_path.Text())) {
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
    PairWithRead();
    MakeCurrent(0);
    Refresh();
}

// Each site of the list paired with the site as read at its place: both
// were just made from the same file.
void COrganizeCollectionDlg::PairWithRead()
{
    m_asRead.clear();
    CMemberURL* read = m_read.GetFirst();
    for (CMemberURL* node = m_sites.GetFirst(); node && read; node = m_sites.GetNext(node), read = m_read.GetNext(read))
        m_asRead[static_cast<CObjectURL*>(m_sites.GetAt(node))] = static_cast<CObjectURL*>(m_read.GetAt(read));
}

CObjectURL* COrganizeCollectionDlg::AsRead(CObjectURL* site) const
{
    const auto found = m_asRead.find(site);
    return found != m_asRead.end() ? found->second : NULL;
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
