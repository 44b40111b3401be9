// CExplorerBar: the Explorer Bar object the browser creates when the user
// opens the bar. One object is at once the band (IDeskBand), an input object
// for the keyboard focus, the container of a hosted WebBrowser control that
// shows the bar's page, that page's UI handler, the page's window.external
// and the sink of the main browser's events.
//
// Lifetime: the teardown (OnDestroy) runs once, on WM_DESTROY of the bar
// window, or on the last Release of a bar that never got a window. The
// object's memory goes once both the teardown has run and no reference is
// left; until then it counts in ServerObjectCount, so that the module is not
// unloaded under a pointer to it.
#pragma once

#include <windows.h>
#include <exdisp.h>
#include <mshtmhst.h>
#include <ocidl.h>
#include <shlobj.h>

#include <memory>

#include "CString.h"
#include "Settings.h"
#include "band/CommandChoice.h"
#include "controller/CollectionManager.h"
#include "kit/ComPtr.h"
#include "kit/RefCount.h"
#include "kit/UniqueHandle.h"

class ScriptCall;

class CExplorerBar final : public IDeskBand,
                           public IInputObject,
                           public IObjectWithSite,
                           public IPersistStream,
                           public IContextMenu,
                           public IOleClientSite,
                           public IOleInPlaceSite,
                           public IOleControlSite,
                           public IDispatch,
                           public IDocHostUIHandler,
                           public IDocHostShowUI {
public:
    // The body of IClassFactory::CreateInstance: a new bar, handed out
    // through QueryInterface (riid).
    static HRESULT Create(REFIID riid, void** ppv) noexcept;

    CExplorerBar(const CExplorerBar&) = delete;
    CExplorerBar& operator=(const CExplorerBar&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IOleWindow (also for IOleInPlaceSite), IDockingWindow, IDeskBand
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* phwnd) override;
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL enterMode) override;
    HRESULT STDMETHODCALLTYPE ShowDW(BOOL show) override;
    HRESULT STDMETHODCALLTYPE CloseDW(DWORD reserved) override;
    HRESULT STDMETHODCALLTYPE ResizeBorderDW(LPCRECT border, IUnknown* site, BOOL reserved) override;
    HRESULT STDMETHODCALLTYPE GetBandInfo(DWORD bandId, DWORD viewMode, DESKBANDINFO* info) override;

    // IInputObject
    HRESULT STDMETHODCALLTYPE UIActivateIO(BOOL activate, MSG* msg) override;
    HRESULT STDMETHODCALLTYPE HasFocusIO() override;
    HRESULT STDMETHODCALLTYPE TranslateAcceleratorIO(MSG* msg) override;

    // IObjectWithSite
    HRESULT STDMETHODCALLTYPE SetSite(IUnknown* site) override;
    HRESULT STDMETHODCALLTYPE GetSite(REFIID riid, void** ppv) override;

    // IPersist, IPersistStream
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* clsid) override;
    HRESULT STDMETHODCALLTYPE IsDirty() override;
    HRESULT STDMETHODCALLTYPE Load(IStream* stream) override;
    HRESULT STDMETHODCALLTYPE Save(IStream* stream, BOOL clearDirty) override;
    HRESULT STDMETHODCALLTYPE GetSizeMax(ULARGE_INTEGER* size) override;

    // IContextMenu: the menu of the band's caption
    HRESULT STDMETHODCALLTYPE QueryContextMenu(HMENU menu, UINT index, UINT firstId, UINT lastId, UINT flags) override;
    HRESULT STDMETHODCALLTYPE InvokeCommand(CMINVOKECOMMANDINFO* info) override;
    HRESULT STDMETHODCALLTYPE GetCommandString(UINT_PTR id, UINT type, UINT* reserved, CHAR* name, UINT size) override;

    // IOleClientSite
    HRESULT STDMETHODCALLTYPE SaveObject() override;
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD assign, DWORD which, IMoniker** moniker) override;
    HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** container) override;
    HRESULT STDMETHODCALLTYPE ShowObject() override;
    HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL show) override;
    HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override;

    // IOleInPlaceSite
    HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override;
    HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override;
    HRESULT STDMETHODCALLTYPE OnUIActivate() override;
    HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** doc, LPRECT position,
                                               LPRECT clip, LPOLEINPLACEFRAMEINFO frameInfo) override;
    HRESULT STDMETHODCALLTYPE Scroll(SIZE extent) override;
    HRESULT STDMETHODCALLTYPE OnUIDeactivate(BOOL undoable) override;
    HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override;
    HRESULT STDMETHODCALLTYPE DiscardUndoState() override;
    HRESULT STDMETHODCALLTYPE DeactivateAndUndo() override;
    HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT position) override;

    // IOleControlSite
    HRESULT STDMETHODCALLTYPE OnControlInfoChanged() override;
    HRESULT STDMETHODCALLTYPE LockInPlaceActive(BOOL lock) override;
    HRESULT STDMETHODCALLTYPE GetExtendedControl(IDispatch** control) override;
    HRESULT STDMETHODCALLTYPE TransformCoords(POINTL* himetric, POINTF* container, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG* msg, DWORD modifiers) override;
    HRESULT STDMETHODCALLTYPE OnFocus(BOOL gotFocus) override;
    HRESULT STDMETHODCALLTYPE ShowPropertyFrame() override;

    // IDispatch: window.external of the bar's page and the main browser's
    // events
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid,
                                            DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* exception, UINT* argError) override;

    // IDocHostUIHandler
    HRESULT STDMETHODCALLTYPE ShowContextMenu(DWORD menuId, POINT* point, IUnknown* commandTarget,
                                              IDispatch* object) override;
    HRESULT STDMETHODCALLTYPE GetHostInfo(DOCHOSTUIINFO* info) override;
    HRESULT STDMETHODCALLTYPE ShowUI(DWORD id, IOleInPlaceActiveObject* active, IOleCommandTarget* target,
                                     IOleInPlaceFrame* frame, IOleInPlaceUIWindow* doc) override;
    HRESULT STDMETHODCALLTYPE HideUI() override;
    HRESULT STDMETHODCALLTYPE UpdateUI() override;
    HRESULT STDMETHODCALLTYPE EnableModeless(BOOL enable) override;
    HRESULT STDMETHODCALLTYPE OnDocWindowActivate(BOOL activate) override;
    HRESULT STDMETHODCALLTYPE OnFrameWindowActivate(BOOL activate) override;
    HRESULT STDMETHODCALLTYPE ResizeBorder(LPCRECT border, IOleInPlaceUIWindow* window, BOOL frameWindow) override;
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG msg, const GUID* group, DWORD command) override;
    HRESULT STDMETHODCALLTYPE GetOptionKeyPath(LPOLESTR* key, DWORD reserved) override;
    HRESULT STDMETHODCALLTYPE GetDropTarget(IDropTarget* target, IDropTarget** replacement) override;
    HRESULT STDMETHODCALLTYPE GetExternal(IDispatch** external) override;
    HRESULT STDMETHODCALLTYPE TranslateUrl(DWORD translate, LPWSTR in, LPWSTR* out) override;
    HRESULT STDMETHODCALLTYPE FilterDataObject(IDataObject* in, IDataObject** out) override;

    // IDocHostShowUI
    HRESULT STDMETHODCALLTYPE ShowMessage(HWND window, LPOLESTR text, LPOLESTR caption, DWORD type,
                                          LPOLESTR helpFile, DWORD helpContext, LRESULT* result) override;
    HRESULT STDMETHODCALLTYPE ShowHelp(HWND window, LPOLESTR helpFile, UINT command, DWORD data, POINT mouse,
                                       IDispatch* hit) override;

    // The named mutex that serialises page collection and the updater run
    // with the other bars of every process.
    HANDLE GetBarMutex() const { return m_barMutex.Get(); }

    // The bar window's procedure and the object's message dispatch.
    static LRESULT CALLBACK BarWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    CExplorerBar();
    ~CExplorerBar();

    // What may fail at creation: the view controller (without memory for
    // it the bar is not made) and the type information (a missing one only
    // leaves the page's names unbound).
    HRESULT Initialize();

    // A call from outside that may run a modal loop or call out to the
    // browser (a command, a page call or event, a right click on the page,
    // showing the bar), in which the browser may close the bar and let it
    // go: the object, its view controller and its bar mutex stay until the
    // outermost such call has returned.
    class CallInProgress {
    public:
        explicit CallInProgress(CExplorerBar& bar) noexcept;
        ~CallInProgress();
        CallInProgress(const CallInProgress&) = delete;
        CallInProgress& operator=(const CallInProgress&) = delete;

    private:
        CExplorerBar& m_bar;
    };
    // The view controller is there and the bar not torn down: the outside
    // calls have something to work on.
    bool IsRunning() const { return m_controller && !m_tornDown; }

    IOleClientSite* ClientSite() { return static_cast<IOleClientSite*>(this); }
    IDispatch* Dispatch() { return static_cast<IDispatch*>(this); }
    IUnknown* Identity() { return static_cast<IDeskBand*>(this); }

    // The process's settings. The entry points that reach the callers of
    // this (Invoke, OnCommand, ShowContextMenu) return first when there are
    // none.
    static CSettings& Settings() { return *CSettings::Instance(); }
    static bool HasSettings() { return CSettings::Instance() != nullptr; }

    HRESULT SiteIn(IUnknown* site);
    void FindMainBrowser(IUnknown* site);
    HRESULT HostBrowserControl();
    void NavigateHosted(const char* address);
    int CreateBarWindow();
    HRESULT OnSize();
    void OnPaint();
    void NotifyFocusChange(BOOL focus);
    // The teardown; runs once.
    void OnDestroy();
    // What the calls in progress work with: the view controller and the bar
    // mutex (a call may be holding its turn on it). Let go by the teardown,
    // or by the last call in progress after it.
    void ReleaseCallState();
    // WM_NCDESTROY: the window is gone; frees the object when no reference
    // is left.
    void OnWindowGone();
    void CloseHostedControl();
    void ConnectBrowserEvents();
    void DisconnectBrowserEvents();
    HRESULT GetBrowserConnectionPoint(IWebBrowser2* browser, REFIID iid, IConnectionPoint** point);
    void LoadTypeInfo();

    // Invoke: the main browser's events and the page's calls.
    HRESULT BrowserEvent(DISPID id, ScriptCall& call);
    HRESULT OnBeforeNavigate(ScriptCall& call);
    HRESULT OnDocumentComplete(ScriptCall& call);
    HRESULT External(DISPID id, ScriptCall& call);
    template <class Action>
    HRESULT WithInt(ScriptCall& call, Action action);
    template <class Action>
    HRESULT WithText(ScriptCall& call, Action action);
    HRESULT ReturnItemText(ScriptCall& call, int field);
    HRESULT CallGetCount(ScriptCall& call);
    HRESULT CallShowEngineMenu(ScriptCall& call);
    HRESULT CallGetCategoryName(ScriptCall& call);
    HRESULT CallShowItemMenu(ScriptCall& call);
    HRESULT CallGetResultEngine(ScriptCall& call);

    // Operations on the main browser, the view controller and the page.
    HRESULT NavigateMain(BSTR address);
    HRESULT NavigateMain(const char* address);
    HRESULT SetModeByName(const char* name);
    int SearchCurrentEngine(const char* query);
    HRESULT GetItemCount(int& count);
    void OpenInNewWindow(BSTR address);
    // The address and the title of the page shown in the main browser; ""
    // when they cannot be read.
    using BrowserTextRead = HRESULT (STDMETHODCALLTYPE IWebBrowser::*)(BSTR*);
    CString MainBrowserText(BrowserTextRead read);
    CString MainLocation() { return MainBrowserText(&IWebBrowser::get_LocationURL); }
    CString MainLocationName() { return MainBrowserText(&IWebBrowser::get_LocationName); }
    void SelectItem(int item);
    // Item i of the view shown becomes the item the commands act on (none
    // for a negative i).
    void ChooseItem(int item);
    void OpenItem(int item);
    void ShowStatus(int item);
    // What CollectPage makes of the main browser's document.
    enum { kCollectSearch = 1, kCollectLinks = 2 };
    void CollectPage(const char* address, int engine, int kind);
    void CollectAfterShow();
    void CollectCompletedPage(const CString& address);
    int CheckLocationChange(int refresh);
    void RefreshBody();
    void TellAFriend(int wholePage);
    void SendItem(const CommandChoice& choice);
    void ReportMailStart(int started);
    void PromptNewVersion();
    void CloseBar();

    // Commands and menus.
    LRESULT OnCommand(WPARAM wParam, LPARAM lParam);
    void OnWorkerDone(int id, int status);
    // What the user chose a command on, as the view is now.
    CommandChoice ChoiceNow(const char* query = NULL);
    void RunCommand(int id, const CommandChoice& choice);
    void ChooseEngine(int position, const CommandChoice& choice);
    void OpenTarget(int id, const CommandChoice& choice);
    // The view chosen is still held; when not, the user is told.
    bool ChosenViewHeld(const CommandChoice& choice);
    // The item an item command that asks and stores acts on (see
    // CommandChoice::Item); the user is told when it is gone.
    int ItemToChange(const CommandChoice& choice);
    void TellChoiceGone();
    void DeleteSavedSearch(const CommandChoice& choice);
    int AddMainPage(int kind);
    struct ButtonState {
        int command;
        bool sends;    // a press sends the command
        bool enabled;  // the page shows the button enabled
    };
    ButtonState Button(int button);
    int IsButtonEnabled(int button);
    int PressButton(int button);
    POINT GetPopupPoint(int x, int y);
    void TrackAndSend(HMENU menu, int x, int y, CommandChoice& choice);
    static bool IsImage(IHTMLElement* element);
    int ReadThumbnail(IHTMLElement* image);
    void ShowPageMenu(int notAThumbnail, int x, int y);
    void ShowButtonMenu(int button);
    void FillButtonMenu(HMENU menu, int button);
    void ShowEngineMenu(int x, int y, const char* query);
    void ShowCategoryMenu(int x, int y);

    RefCount m_refCount;
    ModuleLock m_moduleLock;
    HWND m_parentWindow = NULL;
    HWND m_barWindow = NULL;
    HWND m_hostedWindow = NULL;
    DWORD m_eventCookie = 0;
    ComPtr<IInputObjectSite> m_inputSite;
    ComPtr<IOleInPlaceObject> m_hostedInPlace;
    ComPtr<IOleObject> m_hostedObject;
    ComPtr<IWebBrowser2> m_mainBrowser;
    ComPtr<IWebBrowser2> m_hostedBrowser;
    // The browser the event connection was made on: the main browser, not
    // counted a second time.
    IWebBrowser2* m_eventBrowser = nullptr;
    ComPtr<ITypeInfo> m_typeInfo;
    CString m_startPage;
    int m_modeLetterFirstCall = 1;
    std::unique_ptr<CCollectionManager> m_controller;
    int m_shown = 0;
    ItemSelection m_selection;
    // What the menu whose command is being sent was chosen on: OnCommand
    // takes it as the command comes, before anything can open another menu
    // or send another command.
    const CommandChoice* m_menuChoice = nullptr;
    CString m_lastURL;
    CString m_versionText;
    CString m_productName;
    int m_searchPending = 0;
    int m_newVersionPending = 0;
    int m_patchPending = 0;
    KernelHandle m_barMutex;
    bool m_tornDown = false;
    int m_callsInProgress = 0;
};
