// Editing the user's own collections: the Homepage, the Visual Index
// categories and saved searches. Each operation asks through its dialog and
// then applies its one change to the file as it is on disk at that moment
// (another bar, in this browser or another, may have changed it since the
// view was shown); the view then shows the file as written. A file that
// exists but cannot be read now is never written over, and one that cannot
// be written stays whole.
#include "controller/CollectionManager.h"

#include <new>

#include "IndexCollection.h"
#include "ObjectURL.h"
#include "ParseCollection.h"
#include "Settings.h"
#include "controller/Installation.h"
#include "dialogs/AddToIndexDlg.h"
#include "dialogs/EditItemDlg.h"
#include "dialogs/CollectionFiles.h"
#include "dialogs/ModalDialog.h"
#include "dialogs/OrganizeCollectionDlg.h"
#include "dialogs/OrganizeIndexDlg.h"
#include "dialogs/PreferencesSheet.h"
#include "dialogs/Prompts.h"
#include "dialogs/SavedSearchDialog.h"
#include "store/CollectionFileEdit.h"

namespace {

enum {
    kMsgNoDataToSave = 11,
    kMsgSaveCaption = 12,
    kMsgEditTitle = 23,
    kMsgAddToHomepageTitle = 25,
    kMsgOrganizeHomepageTitle = 26,
    kMsgAddToIndexTitle = 28,
    kMsgDeleteSite = 29,
};

HWND BarWindow()
{
    CSettings* settings = CSettings::Instance();
    return settings != NULL ? settings->GetBarWindow() : NULL;
}

CObjectURL* ItemAt(CParseCollection* collection, int i)
{
    if (collection == NULL)
        return NULL;
    CObjectsList& list = collection->GetMembers();
    CMemberURL* node = list.GetMember(i);
    return node != NULL ? static_cast<CObjectURL*>(list.GetAt(node)) : NULL;
}

// A site added here: link and page address are the address given, and it
// has no number.
std::unique_ptr<CObjectURL> NewSite(const CString& address, const CString& name, const CString& description)
{
    return std::unique_ptr<CObjectURL>(new CObjectURL(address, name, address, description, CString()));
}

// What the dialogs are preset with from an item (its description with the
// quotes blanked, as the view shows it).
struct SitePreset {
    explicit SitePreset(CObjectURL& item)
        : address(item.GetURLStr()), name(item.GetHeaderTitleStr()), description(item.GetDescriptionStr())
    {
    }
    const char* address;
    const char* name;
    const char* description;
};

}  // namespace

void CCollectionManager::Save(int kind, HWND parent)
{
    CParseCollection* saved = GetCollection(kind);
    if (saved == NULL || saved->GetCount() < 1) {
        ShowMessage(BarWindow(), kMsgNoDataToSave, kMsgSaveCaption, MB_OK);
        return;
    }
    const ViewChoice chosen = ChooseViewOf(kind);
    CSavedSearchDialog dialog(Installation::SaveFolder(), DialogModule(), parent);
    if (dialog.DoModal(CSavedSearchDialog::SaveMode) != 1)
        return;
    if (!IsViewHeld(chosen)) {
        TellChoiceGone(m_owner);
        return;
    }
    GetCollection(kind)->Save(dialog.GetFilePath(), Installation::ProgramVersion());
}

int CCollectionManager::OpenSavedSearch(HWND parent)
{
    CSavedSearchDialog dialog(Installation::SaveFolder(), DialogModule(), parent);
    if (dialog.DoModal(CSavedSearchDialog::OpenMode) != 1)
        return 0;
    std::unique_ptr<CParseCollection> loaded(new (std::nothrow) CParseCollection("LoadFromFile", eSaved));
    if (!loaded)
        return 0;
    loaded->Load(dialog.GetFilePath(), Installation::ProgramVersion());
    m_loaded = std::move(loaded);
    m_mode = kLoad;
    return 1;
}

int CCollectionManager::OrganizeHomepage(HWND parent)
{
    COrganizeCollectionDlg dialog(Installation::HomepageFile().Text(), parent, "Homepage",
                                  MessageText(kMsgOrganizeHomepageTitle));
    int result = dialog.DoModal();
    if (result == 1)
        LoadHomepage();
    return result;
}

// The dialog writes "index.txt" and the category files as the user goes
// (creating, deleting, renaming, and the organiser of a category), so the
// Index is read again however the user leaves it, and shows its files: what
// the category shown could not take is gone with the read.
int CCollectionManager::OrganizeIndex(HWND parent)
{
    COrganizeIndexDlg dialog(Installation::IndexFolder(), parent);
    int result = dialog.DoModal();
    m_heldIndex.Clear();
    ReloadIndex();
    return result;
}

int CCollectionManager::AddItemToHomepage(int kind, int i)
{
    CObjectURL* item = ItemAt(GetCollection(kind), i);
    if (item == NULL)
        return 0;
    SitePreset preset(*item);
    CString address, name, description;
    if (EditItemDialog(MessageText(kMsgAddToHomepageTitle), m_owner, preset.address, preset.name, preset.description,
                       address, name, description) != 1)
        return 0;
    return AddToHomepage(NewSite(address, name, description));
}

int CCollectionManager::AddItemToIndex(int kind, int i)
{
    CObjectURL* item = ItemAt(GetCollection(kind), i);
    if (item == NULL)
        return 0;
    SitePreset preset(*item);
    CString address, name, description, categoryName;
    int category = 0;
    int result = AddToIndexDialog(MessageText(kMsgAddToIndexTitle), m_owner, preset.address, preset.name,
                                  preset.description, address, name, description, category, categoryName);
    // The dialog may have made a category: the Index is read again either way.
    ReloadIndex();
    if (result != 1)
        return 0;
    return AddToCategory(categoryName, NewSite(address, name, description));
}

int CCollectionManager::AddSite(int kind, const char* address, const char* title)
{
    CString link, name, description;
    if (kind == kHomepage) {
        int result = EditItemDialog(MessageText(kMsgAddToHomepageTitle), m_owner, address, title, NULL, link, name,
                                    description);
        if (result != 1)
            return result;
        return AddToHomepage(NewSite(link, name, description));
    }
    if (kind != kIndex)
        return 0;
    // The dialog starts on the category shown; the one chosen is taken by
    // its name (AddToCategory).
    int category = m_index ? m_index->GetCurrentIdx() : 0;
    CString categoryName;
    int result = AddToIndexDialog(MessageText(kMsgAddToIndexTitle), m_owner, address, title, NULL, link, name,
                                  description, category, categoryName);
    // The dialog may have made a category, and the category shown may be
    // gone: the Index is read again and shows what its files hold.
    ReloadIndex();
    if (result != 1)
        return result;
    return AddToCategory(categoryName, NewSite(link, name, description));
}

int CCollectionManager::DeleteItem(int kind, int i)
{
    CObjectURL* item = ItemAt(GetCollection(kind), i);
    CString path;
    if (item == NULL || !GetCollectionFile(kind, path))
        return 0;
    // The site as shown now: what the file holds may change while the user
    // is asked.
    const ItemChoice chosen = ChooseItemOf(kind, i);
    CObjectURL shown(*item);
    if (!Confirmed(m_owner, kMsgDeleteSite, kNoticeCaption))
        return 0;
    if (ItemChosenBefore(chosen) == NULL)
        return 0;
    return EditFileOf(kind, [&](CollectionFileEdit& edit) { return edit.Remove(shown, i); });
}

int CCollectionManager::EditItem(int kind, int i)
{
    CObjectURL* item = ItemAt(GetCollection(kind), i);
    if (item == NULL)
        return 0;
    const ItemChoice chosen = ChooseItemOf(kind, i);
    CObjectURL shown(*item);
    SitePreset preset(shown);
    CString address, name, description;
    if (EditItemDialog(MessageText(kMsgEditTitle), m_owner, preset.address, preset.name, preset.description, address,
                       name, description) != 1)
        return 0;
    item = ItemChosenBefore(chosen);
    if (item == NULL)
        return 0;
    // Only the Homepage and the category shown have a file; the other
    // kinds keep the change in memory.
    CString path;
    if (!GetCollectionFile(kind, path)) {
        SetSiteTexts(*item, address, name, description);
        return 1;
    }
    return EditFileOf(kind,
                      [&](CollectionFileEdit& edit) { return edit.Replace(shown, i, address, name, description); });
}

CObjectURL* CCollectionManager::ItemChosenBefore(const ItemChoice& choice)
{
    const int i = FindChosenItem(choice);
    if (i < 0) {
        TellChoiceGone(m_owner);
        return NULL;
    }
    return ItemAt(GetCollection(choice.kind), i);
}

void CCollectionManager::RunPreferences()
{
    if (ShowPreferences(m_owner) == 1)
        m_engines.Release();
    LoadEngines();
    ReloadIndex();
}

int CCollectionManager::AddToHomepage(std::unique_ptr<CObjectURL> site)
{
    if (!m_homepage)
        return 0;
    return EditFile(Installation::HomepageFile(), m_homepage.get(), NULL,
                    [&site](CollectionFileEdit& edit) { return edit.Append(*site); });
}

template <class Change>
int CCollectionManager::EditFile(const CString& path, CParseCollection* view, const char* indexFolder, Change change)
{
    CollectionFileEdit edit(path.Text(), view ? view->GetEngineName() : "", view ? view->GetCollectionURL() : "",
                            indexFolder, HeldFor(view));
    return AfterEdit(edit, change(edit), view);
}

template <class Change>
int CCollectionManager::EditFileOf(int kind, Change change)
{
    CString path;
    GetCollectionFile(kind, path);
    return EditFile(path, GetCollection(kind), IndexFolderOf(kind), change);
}

// The category chosen is taken by its name: its number may name another
// category by now.
int CCollectionManager::AddToCategory(const CString& name, std::unique_ptr<CObjectURL> site)
{
    const char* indexFolder = Installation::IndexFolder();
    const CString path = CollectionFilePath(indexFolder, name.Text());
    const bool shown = m_index && SameFile(path.Text(), m_index->GetCurrentIndexFile());
    return EditFile(path, shown ? m_index.get() : NULL, indexFolder,
                    [&site](CollectionFileEdit& edit) { return edit.Append(*site); });
}

const char* CCollectionManager::IndexFolderOf(int kind) const
{
    return kind == kIndex ? Installation::IndexFolder() : NULL;
}

// The view, when given, shows what the outcome says (the collection as the
// edit left the file, the change held in memory when the file could not be
// written, or the Index as it is now); the user is told why a change did
// not reach the file.
int CCollectionManager::AfterEdit(CollectionFileEdit& edit, EditOutcome outcome, CParseCollection* view)
{
    const EditReply& reply = ReplyTo(outcome);
    HeldChanges* held = HeldFor(view);
    if (held != NULL && reply.shown == ShownAfterEdit::kChange)
        edit.HoldChange(*held);
    else if (held != NULL && reply.shown != ShownAfterEdit::kAsBefore)
        held->Clear();
    const bool showsEdit = reply.shown == ShownAfterEdit::kFile || reply.shown == ShownAfterEdit::kChange;
    if (showsEdit && view != NULL) {
        view->CleanMemberList();
        view->GetMembers() = edit.Items();
        view->SetCollectionURL(edit.CollectionURL());
    }
    if (reply.shown == ShownAfterEdit::kIndex)
        ReloadIndex();
    ReportEdit(m_owner, outcome, edit.ReportedPath().Text());
    return reply.result;
}

HeldChanges* CCollectionManager::HeldFor(const CParseCollection* view)
{
    if (view == NULL)
        return NULL;
    if (view == m_homepage.get())
        return &m_heldHomepage;
    return view == m_index.get() ? &m_heldIndex : NULL;
}
