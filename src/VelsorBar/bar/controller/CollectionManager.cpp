/*
 * Keeps the bar's five views (search results, links collected from a page, the category index, the
 * homepage and a loaded collection) and which one m_mode shows. Search and links collections live
 * in two history lists that step back and forward; m_search and m_links only point into them,
 * while the index, homepage and loaded collections are owned here through unique_ptr. Callers read
 * items of a view by field, and can take a ViewChoice or ItemChoice snapshot and later check, with
 * IsViewHeld or FindChosenItem, whether it still names the same thing. Search engines, menus, the
 * mail client kind and the running worker job are kept alongside.
 */
#include "controller/CollectionManager.h"

#include <string.h>

#include <new>

#include "CollectionList.h"
#include "IndexCollection.h"
#include "ParseCollection.h"
#include "Settings.h"
#include "controller/Installation.h"
#include "controller/MailPage.h"
#include "controller/MailClient.h"
#include "threads/WorkerJob.h"

namespace {

// Names IsMode answers to, in the order they are compared.
const struct {
    const char* name;
    int mode;
} kModeNames[] = {
    { "Search", CCollectionManager::kSearch },     { "VisualLinks", CCollectionManager::kVisualLinks },
    { "Index", CCollectionManager::kIndex },       { "Homepage", CCollectionManager::kHomepage },
    { "Load", CCollectionManager::kLoad },
};

}  // namespace

CCollectionManager::CCollectionManager()
    : m_search(NULL),
      m_links(NULL),
      m_mode(kSearch),
      m_owner(NULL),
      m_worker(NULL),
      m_mailClient(kNoMailClient),
      m_checkCount(0)
{
    // Settings may be NULL; the mode, the patch setting and the start time then keep their
    // defaults, with m_mode staying kSearch.
    CSettings* settings = CSettings::Instance();
    Installation::ReportUnknownFolder();
    m_index.reset(new CIndexCollection(Installation::IndexFolder()));
    LoadHomepage();
    if (settings != NULL)
        m_mode = settings->GetModeIndex();
    LoadEngines();
    if (settings != NULL) {
        settings->ReadPatchSetting(m_lastPatch, 0);
        settings->RecordStartTime();
    }
    m_searchHistory.reset(new CCollectionList);
    m_linksHistory.reset(new CCollectionList);
    // Detected once here; GetMailClientKind only returns this stored value.
    m_mailClient = DetectMailClient();
}

CCollectionManager::~CCollectionManager()
{
    // The search and links releases only null the pointers into the history lists, which are reset
    // afterwards, so no pointer into them outlives the lists.
    ReleaseCollection(kSearch);
    ReleaseCollection(kVisualLinks);
    ReleaseCollection(kIndex);
    ReleaseCollection(kHomepage);
    ReleaseCollection(kLoad);
    m_searchHistory.reset();
    m_linksHistory.reset();
    // The bar may close while a job runs: its thread must not be left with
    // a freed job.
    SetWorker(NULL);
}

void CCollectionManager::SetOwnerWindow(HWND window)
{
    m_owner = window;
}

int CCollectionManager::GetMode() const
{
    return m_mode;
}

void CCollectionManager::SetMode(int mode)
{
    m_mode = mode;
}

void CCollectionManager::SetModeVisualLinks()
{
    m_mode = kVisualLinks;
}

void CCollectionManager::SetModeSearch()
{
    m_mode = kSearch;
}

void CCollectionManager::SetModeIndex()
{
    m_mode = kIndex;
}

void CCollectionManager::SetModeHomepage()
{
    m_mode = kHomepage;
}

void CCollectionManager::SetModeLoad()
{
    m_mode = kLoad;
}

int CCollectionManager::IsVisualLinksMode() const
{
    return m_mode == kVisualLinks;
}

int CCollectionManager::IsSearchMode() const
{
    return m_mode == kSearch;
}

int CCollectionManager::IsIndexMode() const
{
    return m_mode == kIndex;
}

int CCollectionManager::IsHomepageMode() const
{
    return m_mode == kHomepage;
}

int CCollectionManager::IsLoadMode() const
{
    return m_mode == kLoad;
}

// Only an exact, case-sensitive name counts: IsMode("Index") is 1 only while m_mode is kIndex, and
// "index" or any unknown name gives 0.
int CCollectionManager::IsMode(const char* name) const
{
    if (name == NULL)
        return 0;
    for (const auto& entry : kModeNames) {
        if (strcmp(name, entry.name) == 0)
            return m_mode == entry.mode;
    }
    return 0;
}

CParseCollection* CCollectionManager::GetCurrentCollection()
{
    return GetCollection(m_mode);
}

// Unknown kinds give NULL. For search and links the result is the history entry shown, not an
// object owned here.
CParseCollection* CCollectionManager::GetCollection(int kind)
{
    switch (kind) {
    case kVisualLinks:
        return m_links;
    case kSearch:
        return m_search;
    case kIndex:
        return m_index.get();
    case kHomepage:
        return m_homepage.get();
    case kLoad:
        return m_loaded.get();
    default:
        return NULL;
    }
}

// For index, homepage and loaded collections this deletes the collection; for search and links
// only the pointer is dropped, and the entry itself stays in its history list.
void CCollectionManager::ReleaseCollection(int kind)
{
    switch (kind) {
    case kVisualLinks:
        m_links = NULL;
        break;
    case kSearch:
        m_search = NULL;
        break;
    case kIndex:
        m_index.reset();
        break;
    case kHomepage:
        m_homepage.reset();
        break;
    case kLoad:
        m_loaded.reset();
        break;
    default:
        break;
    }
}

// Only homepage and index have a file, and both return 1 (the index gives "" when there is none).
// Any other kind returns 0 and leaves path unchanged.
int CCollectionManager::GetCollectionFile(int kind, CString& path)
{
    if (kind == kHomepage) {
        path = Installation::HomepageFile();
        return 1;
    }
    if (kind == kIndex) {
        path = m_index ? m_index->GetCurrentIndexFile() : "";
        return 1;
    }
    return 0;
}

// Search and links views keep the URL they were built from. In other modes the URL is stored, and
// LoadHomepage gives it to the next homepage collection.
void CCollectionManager::SetPageURL(const char* url)
{
    if (m_mode != kVisualLinks && m_mode != kSearch)
        m_pageURL = url;
}

// On a 0 parse result or a failed append, the unique_ptr deletes the new collection, and the mode,
// the page URL and m_links stay as they were.
int CCollectionManager::CollectVisualLinks(IHTMLDocument2* doc, int /*engineIndex*/, const char* url)
{
    std::unique_ptr<CParseCollection> links(new (std::nothrow) CParseCollection("VisualLinks", eVisualLinks));
    if (!links)
        return 0;
    int result = links->ParseSelectedCollection(doc);
    if (result == 0)
        return 0;
    links->SetCollectionURL(url);
    // The raw pointer is taken first because AppendToHistory releases the unique_ptr on success,
    // after which links.get() is NULL.
    CParseCollection* shown = links.get();
    if (!AppendToHistory(*m_linksHistory, links))
        return 0;
    // The view switches only once the collection is in the history; from here the manager no
    // longer deletes it.
    m_pageURL = url;
    m_links = shown;
    m_mode = kVisualLinks;
    return result;
}

// The mode turns to index even when there is no index. The held index change is dropped before the
// member list is cleaned and the category is changed.
void CCollectionManager::SelectCategory(int category)
{
    m_mode = kIndex;
    m_heldIndex.Clear();
    if (!m_index)
        return;
    m_index->CleanMemberList();
    m_index->SetCurrentIndex(category);
}

void CCollectionManager::ReloadIndexAndHomepage()
{
    // The held change is dropped before ReloadIndex, so no held change is carried across the
    // reload.
    m_heldIndex.Clear();
    ReloadIndex();
    LoadHomepage();
}

// Only search, links and loaded views can be cleared; index and homepage return 0 untouched.
// Clearing search or links also resets the current entry of its history.
int CCollectionManager::Clear(int kind)
{
    if (kind != kSearch && kind != kVisualLinks && kind != kLoad)
        return 0;
    ReleaseCollection(kind);
    // Another view cleared leaves the title of the search shown.
    if (kind == m_mode)
        m_searchTitle = "";
    if (kind == kSearch)
        m_searchHistory->ResetCurrentCollection();
    else if (kind == kVisualLinks)
        m_linksHistory->ResetCurrentCollection();
    return 1;
}

// Removes from disk the file named by the loaded collection; the collection itself stays in
// memory.
void CCollectionManager::DeleteLoadedFile(int kind)
{
    if (kind == kLoad && m_loaded)
        DeleteFileA(m_loaded->GetLoadedName());
}

CCollectionManager::ViewChoice CCollectionManager::ChooseView()
{
    return ChooseViewOf(m_mode);
}

// The snapshot holds the kind, the collection pointer, its mark when there is a collection, and
// the index's current category whenever an index exists, whatever the kind.
CCollectionManager::ViewChoice CCollectionManager::ChooseViewOf(int kind)
{
    ViewChoice choice;
    CParseCollection* shown = GetCollection(kind);
    choice.kind = kind;
    choice.collection = shown;
    if (shown != NULL)
        choice.mark = ViewMark(*shown);
    if (m_index)
        choice.category = m_index->GetCurrentIdx();
    return choice;
}

// A homepage is held while one exists, and an index while the same category is current. Any other
// view is held when the same pointer is found and, for a non-NULL one, its mark still matches;
// NULL against NULL also counts as held.
int CCollectionManager::IsViewHeld(const ViewChoice& choice)
{
    if (choice.kind == kHomepage)
        return m_homepage != NULL;
    if (choice.kind == kIndex)
        return m_index && m_index->GetCurrentIdx() == choice.category;
    CParseCollection* collection = GetCollection(choice.kind);
    if (collection != choice.collection)
        return 0;
    // A collection made where one was let go may have the same address: a
    // search or a saved search is known by its page or file as well.
    return collection == NULL || strcmp(ViewMark(*collection).Text(), choice.mark.Text()) == 0;
}

// For example, URL "u" and loaded name "f" give the mark "u\nf".
CString CCollectionManager::ViewMark(CParseCollection& collection)
{
    CString mark;
    mark.Format("%s\n%s", collection.GetCollectionURL(), collection.GetLoadedName());
    return mark;
}

// Writes the count and also returns it, 0 when no collection is shown, so a 0 result is not an
// error.
int CCollectionManager::GetCount(int& count)
{
    CParseCollection* current = GetCurrentCollection();
    count = current != NULL ? current->GetCount() : 0;
    return count;
}

void CCollectionManager::GetItemText(int field, int i, CString& text)
{
    ItemText(GetCurrentCollection(), field, i, text);
}

void CCollectionManager::GetKindItemText(int kind, int field, int i, CString& text)
{
    ItemText(GetCollection(kind), field, i, text);
}

void CCollectionManager::ItemText(CParseCollection* collection, int field, int i, CString& text)
{
    // Emptied first, so a NULL collection or an unknown field yields "".
    text.Empty();
    if (collection == NULL)
        return;
    switch (field) {
    case kTitleField:
        collection->GetTitleStr(i, text, 1);
        break;
    case kLinkField:
        collection->GetLinkStr(i, text);
        break;
    case kImageField:
        collection->GetURLStr(i, text);
        break;
    case kDescriptionField:
        collection->GetDescriptionStr(i, text);
        break;
    case kPagingField:
        collection->GetPrevNextStr(i, text);
        break;
    case kPageURLField:
        collection->GetURLName(i, text);
        break;
    default:
        break;
    }
}

CCollectionManager::ItemChoice CCollectionManager::ChooseItem(int i)
{
    // A negative index gives a default ItemChoice without reading any collection.
    return i < 0 ? ItemChoice() : ChooseItemOf(m_mode, i);
}

CCollectionManager::ItemChoice CCollectionManager::ChooseItemOf(int kind, int i)
{
    ItemChoice choice;
    choice.kind = kind;
    choice.index = i;
    GetKindItemText(kind, kLinkField, i, choice.link);
    GetKindItemText(kind, kTitleField, i, choice.title);
    return choice;
}

// Gives back choice.index only while that slot still exists and its link and title are the
// recorded ones. For example, item 3 recorded before the list shrank to 3 items, or one whose
// title has changed, gives -1.
int CCollectionManager::FindChosenItem(const ItemChoice& choice)
{
    CParseCollection* collection = GetCollection(choice.kind);
    if (collection == NULL || choice.index < 0 || choice.index >= collection->GetCount())
        return -1;
    CString link, title;
    GetKindItemText(choice.kind, kLinkField, choice.index, link);
    GetKindItemText(choice.kind, kTitleField, choice.index, title);
    if (strcmp(link.Text(), choice.link.Text()) != 0 || strcmp(title.Text(), choice.title.Text()) != 0)
        return -1;
    return choice.index;
}

int CCollectionManager::IsNew()
{
    CParseCollection* current = GetCurrentCollection();
    // With no collection shown, the view counts as new (1).
    return current != NULL ? current->IsNew() : 1;
}

const char* CCollectionManager::GetSearchTitle()
{
    // NULL unless the search view is shown and holds at least one item.
    if (m_mode != kSearch || m_search == NULL || m_search->GetCount() < 1)
        return NULL;
    return m_searchTitle.Text();
}

void CCollectionManager::SetSearchTitle(const char* title)
{
    m_searchTitle = title;
}

const char* CCollectionManager::GetPrevPageURL()
{
    if (m_mode != kSearch || m_search == NULL)
        return NULL;
    return m_search->GetMembers().GetPrevURL();
}

const char* CCollectionManager::GetNextPageURL()
{
    if (m_mode != kSearch || m_search == NULL)
        return NULL;
    return m_search->GetMembers().GetNextURL();
}

const char* CCollectionManager::GetResultEngineName()
{
    // Unlike the page URLs, this answers in any mode except links: in index mode it still names
    // the engine of the current search entry.
    if (m_mode == kVisualLinks || m_search == NULL)
        return NULL;
    return m_search->GetEngineName();
}

// Search steps go through ShowSearchEntry, so the title follows the entry; links steps only move
// m_links. Other modes, or having no earlier entry, return 0.
int CCollectionManager::GoBack()
{
    if (m_mode == kSearch) {
        CParseCollection* previous = m_searchHistory->SetPrevCollection();
        if (previous == NULL)
            return 0;
        ShowSearchEntry(previous);
        return 1;
    }
    if (m_mode == kVisualLinks) {
        CParseCollection* previous = m_linksHistory->SetPrevCollection();
        if (previous == NULL)
            return 0;
        m_links = previous;
        return 1;
    }
    return 0;
}

int CCollectionManager::GoForward()
{
    if (m_mode == kSearch) {
        CParseCollection* next = m_searchHistory->SetNextCollection();
        if (next == NULL)
            return 0;
        ShowSearchEntry(next);
        return 1;
    }
    if (m_mode == kVisualLinks) {
        CParseCollection* next = m_linksHistory->SetNextCollection();
        if (next == NULL)
            return 0;
        m_links = next;
        return 1;
    }
    return 0;
}

// Only search and links have a history; every other mode answers 0.
int CCollectionManager::CanGoBack()
{
    CCollectionList* history = CurrentHistory();
    return history != NULL ? history->IsPrevCollection() : 0;
}

int CCollectionManager::CanGoForward()
{
    CCollectionList* history = CurrentHistory();
    return history != NULL ? history->IsNextCollection() : 0;
}

int CCollectionManager::FindEngineForURL(const char* url, int& index)
{
    // index starts at 0, so InList never sees the caller's old value.
    index = 0;
    return m_engines.InList(url, index);
}

const char* CCollectionManager::GetMenuEngineURL(int menu)
{
    return m_engines.GetMenuEngineURL(menu);
}

void CCollectionManager::SetCurrentEngine(int menu)
{
    m_engines.SetCurrent(menu);
}

int CCollectionManager::GetCurrentEngine()
{
    return m_engines.GetCurrent();
}

const char* CCollectionManager::GetCurrentEngineName()
{
    return m_engines.GetMenuEngine(m_engines.GetCurrent());
}

const char* CCollectionManager::GetCategoryName()
{
    const char* name = m_index ? m_index->GetStr(m_index->GetCurrentIdx()) : NULL;
    return name != NULL ? name : "";
}

// Item ids are firstId plus the engine's position. Entries without a name are skipped but keep
// their id slot, so id - firstId still gives the position. The result is always 0.
int CCollectionManager::FillEngineMenu(HMENU menu, UINT flags, UINT firstId)
{
    for (int i = 0; i < m_engines.GetMenuEnginesCount(); ++i)
        AppendMenuEntry(menu, flags, firstId + i, m_engines.GetMenuEngine(i), i == m_engines.GetCurrent());
    return 0;
}

// occurrence counts the matches to skip; it is decremented only on a name match, after the
// comparison. With names A, B, A and occurrence 1, index 0 matches and occurrence drops to 0, then
// index 2 matches and is returned. Running out of matches gives -1.
int CCollectionManager::FindMenuEngine(const char* name, int occurrence)
{
    if (name == NULL)
        return -1;
    const CDataList& menu = m_engines.GetMenuList();
    for (int i = 0; i < menu.GetCount(); ++i) {
        if (strcmp(menu.GetString(i), name) == 0 && occurrence-- == 0)
            return i;
    }
    return -1;
}

// Uses the same id scheme over the index categories; nothing is added when there is no index.
int CCollectionManager::FillCategoryMenu(HMENU menu, UINT flags, UINT firstId)
{
    if (!m_index)
        return 0;
    for (int i = 0; i < m_index->GetSize(); ++i)
        AppendMenuEntry(menu, flags, firstId + i, m_index->GetStr(i), i == m_index->GetCurrentIdx());
    return 0;
}

int CCollectionManager::GetMailClientKind() const
{
    return m_mailClient;
}

// Setting the job already held does nothing, so the running job is not disposed. Otherwise
// whatever was held, NULL too, goes to WorkerJob::Dispose before the new job is stored.
void CCollectionManager::SetWorker(WorkerJob* job)
{
    if (job == m_worker)
        return;
    WorkerJob::Dispose(m_worker);
    m_worker = job;
}

WorkerJob* CCollectionManager::GetWorker() const
{
    return m_worker;
}

// Clears the held homepage change and frees the old homepage before making a new one. If
// allocation fails, m_homepage stays NULL and IsViewHeld reports the homepage as not held. An
// empty file path leaves a collection that carries only the URL.
void CCollectionManager::LoadHomepage()
{
    m_heldHomepage.Clear();
    ReleaseCollection(kHomepage);
    m_homepage.reset(new (std::nothrow) CParseCollection("Homepage", eHomepage));
    if (!m_homepage)
        return;
    m_homepage->SetCollectionURL(m_pageURL);
    const CString path = Installation::HomepageFile();
    if (!path.IsEmpty())
        m_homepage->Load(path.Text(), Installation::ProgramVersion());
}

void CCollectionManager::LoadEngines()
{
    m_engines.Load(Installation::File("engines.cfg").Text());
}

void CCollectionManager::ReloadIndex()
{
    if (!m_index)
        return;
    // The category's position, not its name, is carried across Init and set again.
    int shown = m_index->GetCurrentIdx();
    m_index->Init();
    m_index->SetCurrentIndex(shown);
    // With every category gone the view must not go on showing the sites of
    // the one that was shown.
    if (m_index->GetSize() == 0) {
        m_index->CleanMemberList();
        m_heldIndex.Clear();
        return;
    }
    // A held change that no longer applies is told at the next write.
    if (m_heldIndex.HoldsFor(m_index->GetCurrentIndexFile()))
        m_heldIndex.ApplyTo(m_index->GetMembers());
    else
        m_heldIndex.Clear();
}

// entry must not be NULL, since its members are read for the title; GoBack and GoForward check for
// NULL before calling.
void CCollectionManager::ShowSearchEntry(CParseCollection* entry)
{
    m_search = entry;
    m_searchTitle = entry->GetMembers().GetSearchTitle();
}

CCollectionList* CCollectionManager::CurrentHistory()
{
    if (m_mode == kSearch)
        return m_searchHistory.get();
    if (m_mode == kVisualLinks)
        return m_linksHistory.get();
    return NULL;
}

// The list must report the new collection as its current one. Only then is the unique_ptr
// released; otherwise the caller's unique_ptr still deletes it.
bool CCollectionManager::AppendToHistory(CCollectionList& history, std::unique_ptr<CParseCollection>& collection)
{
    history.AddTail(collection.get());
    if (history.GetCurrentCollection() != collection.get())
        return false;
    collection.release();
    return true;
}

void CCollectionManager::AppendMenuEntry(HMENU menu, UINT flags, UINT id, const char* name, bool checked)
{
    // NULL or empty names add nothing. The checked mark is OR-ed into the caller's flags.
    if (name == NULL || name[0] == '\0')
        return;
    AppendMenuA(menu, flags | (checked ? MF_CHECKED : 0), id, name);
}
