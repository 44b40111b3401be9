// CCollectionManager: the view controller of one bar. It owns every
// collection the bar can show (links of a selection, search results, the
// Visual Index, the Homepage, a saved search opened from a file), the two
// back/forward histories, the engine list read from "engines.cfg" and the
// view mode, and answers the questions of the bar's HTML view.
//
// Everything runs on the browser's user-interface thread. The operations
// may throw std::bad_alloc when memory runs out; the bar's COM methods and
// window procedure call them inside their exception boundary.
#pragma once

#include <windows.h>
#include <mshtml.h>

#include <memory>

#include "CString.h"
#include "EngineList.h"
#include "dialogs/PatchProgressDialog.h"
#include "store/HeldChanges.h"

class CCollectionList;
class CIndexCollection;
class CollectionFileEdit;
enum class EditOutcome;
class MailPage;
class CObjectURL;
class CParseCollection;
class WorkerJob;

class CCollectionManager {
public:
    // View modes; the numbers are those of the collection kinds.
    enum { kVisualLinks = 0, kSearch = 1, kIndex = 2, kHomepage = 3, kLoad = 4 };
    // Fields of GetItemText.
    enum { kTitleField = 0, kLinkField = 1, kImageField = 2, kDescriptionField = 3, kPagingField = 4,
           kPageURLField = 5 };

    // Reads the Visual Index, the Homepage and "engines.cfg" of the
    // installation, takes the view mode from the settings and detects the
    // default mail client.
    CCollectionManager();
    virtual ~CCollectionManager();
    CCollectionManager(const CCollectionManager&) = delete;
    CCollectionManager& operator=(const CCollectionManager&) = delete;

    // The bar window: owner of the dialogs and receiver of the workers'
    // completion commands.
    void SetOwnerWindow(HWND window);

    int GetMode() const;
    void SetMode(int mode);
    void SetModeVisualLinks();
    void SetModeSearch();
    void SetModeIndex();
    void SetModeHomepage();
    void SetModeLoad();
    int IsVisualLinksMode() const;
    int IsSearchMode() const;
    int IsIndexMode() const;
    int IsHomepageMode() const;
    int IsLoadMode() const;
    // "Search", "VisualLinks", "Index", "Homepage" or "Load", compared
    // exactly; any other name gives 0.
    int IsMode(const char* name) const;

    // The collection of the current mode; NULL for a mode without one.
    CParseCollection* GetCurrentCollection();
    // The collection held for a kind (0 links, 1 search, 2 index,
    // 3 Homepage, 4 loaded); NULL for any other kind.
    CParseCollection* GetCollection(int kind);
    // Kinds 0 and 1 are only forgotten (their history owns them); kinds 2,
    // 3 and 4 are deleted.
    void ReleaseCollection(int kind);
    // The file of the Homepage (kind 3) or of the category shown (kind 2):
    // 1. Any other kind: 0 and path untouched.
    int GetCollectionFile(int kind, CString& path);
    // The address a new collection is made from; taken outside the links
    // and search modes only.
    void SetPageURL(const char* url);
    // The links of the document's selection become the links view; 0 and
    // nothing changed when there are none. The engine index is not used.
    int CollectVisualLinks(IHTMLDocument2* doc, int engineIndex, const char* url);
    void SelectCategory(int category);
    // Rereads "index.txt" (showing the same category number again) and the
    // Homepage file; changes their files could not take are dropped.
    void ReloadIndexAndHomepage();
    // Empties the links, search or loaded view (kind as GetCollection),
    // whichever view is shown: 1; 0 for the other kinds. The search title
    // is emptied with the view shown only.
    int Clear(int kind);
    // Removes the file of the saved search held (kind 4 only), whichever
    // view is shown.
    void DeleteLoadedFile(int kind);

    // A view as the user chose a command in it: its kind, and what tells
    // whether the controller still holds that view (the collection, which
    // is only compared, never used, with its page and file; the category
    // shown).
    struct ViewChoice {
        int kind = -1;
        const CParseCollection* collection = nullptr;
        CString mark;
        int category = -1;
    };
    // The view shown.
    ViewChoice ChooseView();
    // 1 while the view chosen is still held: the Homepage always, the
    // Index while it shows the same category, the other views while their
    // collection is the one chosen (a new search, a cleared view or another
    // saved search opened is another view).
    int IsViewHeld(const ViewChoice& choice);

    // Stores the number of items of the current collection in count and
    // returns it.
    int GetCount(int& count);
    // A text of item i of the current collection by field (see above); ""
    // without a collection, an item i or a known field.
    void GetItemText(int field, int i, CString& text);
    // The same of the collection of a kind (as GetCollection).
    void GetKindItemText(int kind, int field, int i, CString& text);

    // An item as the user chose it from the view (a menu, a mail command):
    // the collection it was in, its position, and its link and title then,
    // so that a command that comes later finds that item again whatever the
    // view shows by then. (Its thumbnail address is no mark of the item: it
    // changes with the number of items.)
    struct ItemChoice {
        int kind = -1;
        int index = -1;
        CString link;
        CString title;
    };
    // Item i of the current collection; a choice of nothing (index -1) for
    // a negative i.
    ItemChoice ChooseItem(int i);
    // Where the chosen item is now: its position, when its collection still
    // holds it there; -1 when it is gone (or nothing was chosen).
    int FindChosenItem(const ItemChoice& choice);
    // The new flag of the current collection; 1 without one.
    int IsNew();

    // The searched text in the search view with results; NULL otherwise.
    const char* GetSearchTitle();
    void SetSearchTitle(const char* title);
    const char* GetPrevPageURL();
    const char* GetNextPageURL();
    const char* GetResultEngineName();

    // 1 when the view moved through the history of the current mode.
    int GoBack();
    int GoForward();
    int CanGoBack();
    int CanGoForward();

    // 1 and the engine whose result pages include the address, else 0
    // (index 0).
    int FindEngineForURL(const char* url, int& index);
    const char* GetMenuEngineURL(int menu);
    void SetCurrentEngine(int menu);
    int GetCurrentEngine();
    const char* GetCurrentEngineName();
    const char* GetCategoryName();
    // Append the menu engines or the Index categories to a menu, the one
    // shown checked, with the ids firstId + position. Both return 0.
    int FillEngineMenu(HMENU menu, UINT flags, UINT firstId);
    int FillCategoryMenu(HMENU menu, UINT flags, UINT firstId);
    // The menu position of the engine named so that has occurrence engines
    // of its name above it (the engines may have been read again since a
    // menu showed them); -1 when there is none.
    int FindMenuEngine(const char* name, int occurrence);

    // The kind of the default mail client (MailClient.h), as detected at
    // construction.
    int GetMailClientKind() const;

    // The worker job in flight (an update check or a patch download), taken
    // over; NULL for none. A job held before, and one still held when the
    // controller goes, is let go with WorkerJob::Dispose: a job whose thread
    // still runs is left to that thread, and reports nothing.
    void SetWorker(WorkerJob* job);
    WorkerJob* GetWorker() const;

    // Mail (CollectionManagerMail.cpp). The mail page of item i of the
    // collection of the kind (as GetCollection), from the template
    // "tmail.html", in a folder of its own (MailPage.h): 1 when it was
    // written whole; 0 when the previous page was left as it was. The next
    // mail takes the page; one no mail took goes with the controller.
    int BuildMailPage(int kind, int i);
    // Mails item i of the collection of the kind (text is not used): 0 when
    // there is no mail client, or when the Outlook route cannot load the
    // mail module; 1 otherwise (the mail was shown, the Simple MAPI thread
    // started, or the user was told why nothing could be sent).
    int SendItemByMail(int kind, int i, const char* text);
    // 0 when there is no mail client; else starts the tell-a-friend thread: 1.
    int StartTellAFriend();
    // The Simple MAPI routes' threads: the mail page, given the mail (owner
    // window and page), which the thread owns and lets go when the mail is
    // done; and the recommendation of the product, given the owner window.
    static DWORD WINAPI PageMailThread(LPVOID mail);
    static DWORD WINAPI TellAFriendThread(LPVOID owner);

    // A result page of a configured engine becomes the search view through
    // the engine's plug-in: 1 when the view is now the search view, 0 when
    // nothing was collected (mode, collections and titles then stay).
    int CollectSearchResults(IHTMLDocument2* doc, int engineIndex, const char* url);
    // One call of "<SysPath><engineName>.dll" or "<SysPath>Generic.dll": 1
    // when its Collect succeeded; 0 without an installation folder.
    int CollectWithEnginePlugin(IHTMLElementCollection* all, const char* engineName, int engineIndex);
    int CollectWithGenericPlugin(IHTMLElementCollection* all, int engineIndex);

    // Update checks and patch installation (CollectionManagerUpdates.cpp);
    // each start answers 0 while a worker job is held. An automatic check
    // (255) waits for the check interval; a manual one (277) does not, and
    // one asked while a job is held starts when that job has ended.
    int StartUpdateCheck(int automatic);
    // An automatic check now, whatever the interval.
    int StartUpdateCheckNow(const char* clientId);
    int CreateCheckThread(const char* clientId, int commandId);
    int GetCheckCount() const;
    void IncrementCheckCount();
    // Command 255: 0 nothing to do, 1 announce a new version, 2 a patch is
    // pending. A job reported at its deadline (WorkerJob::Overdue) counts as
    // a check that reached no server.
    int OnUpdateCheckDone(int status);
    // Command 277: -1 announce a new version, 1 the latest is in use (said),
    // 0 otherwise (a patch download was started, or the check failed).
    int OnManualCheckDone(int status);
    // Behind the engines-update prompt, starts the patch download on a
    // thread of its own, which posts 266 to the owner window when done,
    // and shows the progress dialog, which this controller owns: it goes
    // when the download has ended, or with the controller.
    int StartPatchDownload(int manual);
    // Command 266: runs the updater of a successful download under the
    // bar's mutex, and once it has ended, whatever its exit code, records
    // its patch as installed; 0 without a patch job.
    int OnPatchDownloaded(int ignored, HANDLE barMutex);
    // Rereads "engines.cfg" once "Patch" differs from the level at start.
    // The bar does so under the bars' mutex: what is wrong with the file is
    // kept, for TellEngineFileProblems once the turn is over.
    void ReloadEnginesAfterPatch();
    void TellEngineFileProblems() { m_engines.TellFileProblems(); }

    // Editing the user's collections (CollectionManagerEditing.cpp). Each
    // asks through its dialog (parent: the window of the command) and writes
    // the file it changed at once; a file that cannot be written is reported
    // and the change stays in memory.
    // The collection of the kind (as GetCollection) as a saved search
    // under a name the user chooses; "No Data To Save." without items.
    void Save(int kind, HWND parent);
    // 1 when a saved search was opened; the view then shows it (mode 4).
    int OpenSavedSearch(HWND parent);
    // The Homepage made afresh from its file.
    void LoadHomepage();
    // The organisers' results: 1 when the user left with OK.
    int OrganizeHomepage(HWND parent);
    int OrganizeIndex(HWND parent);
    // A copy of item i of the collection of the kind, as the user edits it,
    // added to the Homepage or to an Index category: 1 when added.
    int AddItemToHomepage(int kind, int i);
    int AddItemToIndex(int kind, int i);
    // The page shown in the browser added to the Homepage (kind 3) or to
    // the category shown (kind 2): 1 when added; 0 for the other kinds. The
    // view mode stays as it is.
    int AddSite(int kind, const char* address, const char* title);
    // Item i of the collection of the kind deleted after confirmation; only
    // the Homepage and the category shown, which have a file: 1 when deleted.
    int DeleteItem(int kind, int i);
    // Item i edited: 1 when changed. Kinds without a file keep the change
    // in memory.
    int EditItem(int kind, int i);
    // Each of the edits above that changes a file goes onto the file as it
    // is on disk, and a category's file only while the Index lists it. A
    // result of 1 means the change reached the file; -1 that it was not
    // made and the view now shows the file, or the Index, as it is (the user
    // was told why, unless a site to remove was gone already); 0 that
    // nothing changed (cancelled, or told why not).

    // The Preferences sheet, owned by the owner window; afterwards the
    // engines and the Index categories are read again (the category number
    // shown stays), as the sheet may have changed them.
    void RunPreferences();

private:
    // The view of a kind, and item i of it, as a command takes them before
    // its dialog or box: the loop of either may let the collection go (a
    // Clear, a Refresh, a new search), so the command looks for them again
    // afterwards.
    ViewChoice ChooseViewOf(int kind);
    ItemChoice ChooseItemOf(int kind, int i);
    // Item i of the kind as the command chose it, found again after its
    // dialog or box: the item, or NULL when its collection no longer holds
    // it there (let go, or read again without it), which the user is told
    // (nothing was done).
    CObjectURL* ItemChosenBefore(const ItemChoice& choice);
    void LoadEngines();
    static void ItemText(CParseCollection* collection, int field, int i, CString& text);
    // The page a collection was made from and the file it was read from.
    static CString ViewMark(CParseCollection& collection);
    // Rereads "index.txt" and shows the category number shown before. While
    // that is the same file, the changes it could not take are still shown.
    void ReloadIndex();
    int CollectWithPlugin(const char* libraryName, IHTMLElementCollection* all, int engineIndex);
    // The results a plug-in gave: the newest search, or only a new title
    // when there are none.
    void TakeSearchResults(std::unique_ptr<CParseCollection> results, const CEngineData& engine);
    void ShowSearchEntry(CParseCollection* entry);
    int AddToHomepage(std::unique_ptr<CObjectURL> site);
    // One change, change(edit) of a CollectionFileEdit, to the collection
    // file at path as it is on disk (for a category's file, indexFolder is
    // the Index's folder, else NULL), after what the view, when given, could
    // not write before; the view then shows the file. The result of
    // AfterEdit.
    template <class Change>
    int EditFile(const CString& path, CParseCollection* view, const char* indexFolder, Change change);
    // The same for the file of the view of the kind (the Homepage or the
    // category shown).
    template <class Change>
    int EditFileOf(int kind, Change change);
    // The site added to the category of that name, wherever the Index
    // lists it now.
    int AddToCategory(const CString& name, std::unique_ptr<CObjectURL> site);
    // The Index's folder for the category shown (kind 2); NULL for the
    // other kinds, whose files are no category's.
    const char* IndexFolderOf(int kind) const;
    // What follows the outcome of an edit made through edit
    // (store/EditOutcome.h): the view, when given, shows the file as the
    // edit left it, or the Index shows what "index.txt" lists now; the user
    // is told why a change was not made. 1 when the change reached the
    // file, -1 when not and the view now shows the file as it is, 0 when
    // nothing changed.
    int AfterEdit(CollectionFileEdit& edit, EditOutcome outcome, CParseCollection* view);
    // The changes that did not reach the file of the view (the Homepage or
    // the category shown); NULL for any other collection.
    HeldChanges* HeldFor(const CParseCollection* view);
    // The history of the links or search mode; NULL in the other modes.
    CCollectionList* CurrentHistory();
    // The collection becomes the newest entry of the history, which owns it
    // from then on; false when the history could not take it.
    static bool AppendToHistory(CCollectionList& history, std::unique_ptr<CParseCollection>& collection);
    // Appends a named entry (checked when asked); nameless ones are left out.
    static void AppendMenuEntry(HMENU menu, UINT flags, UINT id, const char* name, bool checked);

    // The search and links collections shown are entries of their
    // histories, which own them.
    CParseCollection* m_search;
    CParseCollection* m_links;
    std::unique_ptr<CIndexCollection> m_index;
    std::unique_ptr<CParseCollection> m_homepage;
    std::unique_ptr<CParseCollection> m_loaded;
    std::unique_ptr<CCollectionList> m_searchHistory;
    std::unique_ptr<CCollectionList> m_linksHistory;
    // What the Homepage and the category shown show that their files could
    // not take: the next edit of that file writes it first.
    HeldChanges m_heldHomepage;
    HeldChanges m_heldIndex;
    CString m_pageURL;
    CString m_searchTitle;
    CEngineList m_engines;
    int m_mode;
    HWND m_owner;
    WorkerJob* m_worker;
    CString m_lastPatch;
    int m_mailClient;
    int m_checkCount;
    std::unique_ptr<MailPage> m_mailPage;
    // A manual check was asked while a job was held.
    bool m_manualCheckAsked = false;
    // Shown while a patch downloads; destroyed with the controller, on the
    // browser's thread, after the job was let go.
    PatchProgressDialog m_progress;

    // Lets go of the job in flight and of its progress dialog, and starts a
    // manual check asked meanwhile.
    void EndJob();
};
