// The bar's popup menus: the right-click menu of its page (a page menu or a
// thumbnail's menu), the five menu buttons of the page, and the engine and
// category menus. The item chosen is sent to the bar window as its command
// before the menu function returns; each menu is destroyed after tracking.
#include "band/ExplorerBar.h"

#include <stdlib.h>
#include <string.h>

#include "ParseQuery.h"
#include "Settings.h"
#include "band/BarCommandIds.h"
#include "com/ModuleText.h"
#include "kit/ComText.h"

namespace {

// One item of a menu being built: a message's text and a command, grayed or
// checked as asked; a separator without a message.
void Item(HMENU menu, int message, int command, bool enabled = true, bool checked = false)
{
    UINT flags = MF_BYPOSITION | (enabled ? MF_ENABLED : MF_GRAYED) | (checked ? MF_CHECKED : 0);
    AppendMenuA(menu, flags, command, BarMessage(message));
}

void Separator(HMENU menu)
{
    AppendMenuA(menu, MF_BYPOSITION | MF_SEPARATOR, 0, NULL);
}

// The menu buttons of the bar page: where each menu opens (page x, for left
// to right and right to left layouts; y is 18).
struct MenuButton {
    int x;
    int rightToLeftX;
};

const MenuButton kMenuButtons[] = {
    { 4, 33 }, { 35, 65 }, { 68, 104 }, { 107, 146 }, { 148, 183 },
};

}  // namespace

// Tracks the menu at the screen point and sends the id chosen (0 when the
// menu was dismissed) to the bar window, with what the menu was chosen on
// (taken before the menu opened: the menu's loop runs the browser's
// events).
void CExplorerBar::TrackAndSend(HMENU menu, int x, int y, CommandChoice& choice)
{
    const int chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, x, y, 0, m_barWindow, NULL);
    choice.ChoseFrom(menu, chosen);
    m_menuChoice = &choice;
    SendMessageA(m_barWindow, WM_COMMAND, chosen, 0);
    m_menuChoice = nullptr;
}

// A point of the bar page (client coordinates of the bar window) on the
// screen, mirrored for a right-to-left layout.
POINT CExplorerBar::GetPopupPoint(int x, int y)
{
    POINT origin = { 0, 0 };
    MapWindowPoints(NULL, m_barWindow, &origin, 1);
    POINT screen = { x - origin.x, y - origin.y };
    if (Settings().GetRightToLeft() == 1) {
        RECT bar = {};
        GetWindowRect(m_barWindow, &bar);
        const int width = bar.right - bar.left;
        screen.x = abs(origin.x) - (width - x) + 6;
    }
    return screen;
}

// The right-click menu of the bar page: the menu of the thumbnail clicked,
// or the page menu.
HRESULT STDMETHODCALLTYPE CExplorerBar::ShowContextMenu(DWORD, POINT* point, IUnknown* commandTarget,
                                                        IDispatch* object)
{
    if (!HasSettings())
        return S_FALSE;
    if (Settings().GetRMenu())
        return S_FALSE;
    if (!point || !IsRunning())
        return S_OK;
    CallInProgress call(*this);
    int notAThumbnail = 1;
    ComPtr<IOleWindow> window;
    ComPtr<IHTMLElement> element;
    if (commandTarget && object && SUCCEEDED(window.QueryFrom(commandTarget, IID_IOleWindow)) &&
        SUCCEEDED(element.QueryFrom(object, IID_IHTMLElement)) && IsImage(element.Get()))
        notAThumbnail = ReadThumbnail(element.Get());
    if (notAThumbnail)
        m_selection = ItemSelection::None(Settings().GetSysPath());
    ShowPageMenu(notAThumbnail, point->x, point->y);
    return S_OK;
}

bool CExplorerBar::IsImage(IHTMLElement* element)
{
    Bstr tag;
    return SUCCEEDED(element->get_tagName(tag.Out())) && tag.Get() && _wcsicmp(tag.Get(), L"IMG") == 0;
}

// What a clicked image selects: its address and the page address it names,
// and the item its name numbers ("img_12", "tmp_12"). An image without a
// name is a thumbnail whose item is not known; one with another name is no
// thumbnail. Returns the not-a-thumbnail flag.
int CExplorerBar::ReadThumbnail(IHTMLElement* image)
{
    int notAThumbnail = 1;
    Bstr srcName(L"src");
    Variant src;
    if (SUCCEEDED(image->getAttribute(srcName.Get(), 0, src.Out())) && SUCCEEDED(src.ChangeType(VT_BSTR))) {
        CString address;
        if (V_BSTR(src.Get()))
            address = reinterpret_cast<const unsigned short*>(V_BSTR(src.Get()));
        CParseQuery query(address.Text(), '?', '&');
        m_selection.target = query.getArg("r");
        m_selection.image = address;
        notAThumbnail = 0;
    }
    ChooseItem(-1);
    Bstr nameName(L"name");
    Variant name;
    if (FAILED(image->getAttribute(nameName.Get(), 0, name.Out())) || name.Type() == VT_NULL ||
        name.Type() == VT_EMPTY || FAILED(name.ChangeType(VT_BSTR)))
        return notAThumbnail;
    CString text;
    if (V_BSTR(name.Get()))
        text = reinterpret_cast<const unsigned short*>(V_BSTR(name.Get()));
    if (strncmp(text.Text(), "img_", 4) != 0 && strncmp(text.Text(), "tmp_", 4) != 0)
        return 1;
    ChooseItem(atoi(strchr(text.Text(), '_') + 1));
    return notAThumbnail;
}

void CExplorerBar::ShowPageMenu(int notAThumbnail, int x, int y)
{
    MenuHandle menu(CreatePopupMenu());
    if (!menu)
        return;
    CommandChoice choice = ChoiceNow();
    CCollectionManager& view = *m_controller;
    const bool historyMode = view.IsSearchMode() || view.IsVisualLinksMode();
    int count = 0;
    view.GetCount(count);
    if (notAThumbnail) {
        Item(menu.Get(), 47, kCmdBack, historyMode && view.CanGoBack());
        Item(menu.Get(), 48, kCmdForward, historyMode && view.CanGoForward());
        Separator(menu.Get());
        Item(menu.Get(), 25, view.IsHomepageMode() ? kCmdAddPageToShown : kCmdAddPageToHomepage);
        Item(menu.Get(), 28, view.IsIndexMode() ? kCmdAddPageToShown : kCmdAddPageToIndex);
        Separator(menu.Get());
        Item(menu.Get(), 12, kCmdSave, count > 0);
        Separator(menu.Get());
        Item(menu.Get(), 41, kCmdRefresh);
        Separator(menu.Get());
        Item(menu.Get(), 78, kCmdNewClear, !view.IsHomepageMode() && !view.IsIndexMode() && count > 0);
    } else {
        Item(menu.Get(), 18, kCmdOpen);
        Item(menu.Get(), 50, kCmdOpenInNewWindow);
        Item(menu.Get(), 60, kCmdOpenHomepage);
        Separator(menu.Get());
        if (!view.IsHomepageMode())
            Item(menu.Get(), 51, kCmdAddItemToHomepage);
        if (!view.IsIndexMode())
            Item(menu.Get(), 52, kCmdAddItemToIndex);
        Separator(menu.Get());
        if (view.IsHomepageMode() || view.IsIndexMode()) {
            Item(menu.Get(), 23, kCmdEdit);
            Item(menu.Get(), 53, kCmdRemove);
            Separator(menu.Get());
        }
        Item(menu.Get(), 66, kCmdSendItem);
    }
    TrackAndSend(menu.Get(), x, y, choice);
}

// The menu of one of the bar page's five menu buttons, opened below it.
void CExplorerBar::ShowButtonMenu(int button)
{
    MenuHandle menu(CreatePopupMenu());
    if (!menu)
        return;
    CommandChoice choice = ChoiceNow();
    int x = 0;
    if (button >= 1 && button <= 5) {
        const MenuButton& place = kMenuButtons[button - 1];
        x = Settings().GetRightToLeft() == 1 ? place.rightToLeftX : place.x;
        FillButtonMenu(menu.Get(), button);
    }
    const POINT at = GetPopupPoint(x, 18);
    TrackAndSend(menu.Get(), at.x, at.y, choice);
}

void CExplorerBar::FillButtonMenu(HMENU menu, int button)
{
    CCollectionManager& view = *m_controller;
    const bool historyMode = view.IsSearchMode() || view.IsVisualLinksMode();
    int count = 0;
    view.GetCount(count);
    switch (button) {
    case 1:
        Item(menu, 37, kCmdNewClear, historyMode);
        Item(menu, 38, kCmdOpenSavedSearches);
        Item(menu, 12, kCmdSave, count >= 1);
        Separator(menu);
        Item(menu, 39, kCmdTellAFriend);
        Separator(menu);
        Item(menu, 85, kCmdCheckForUpdates);
        Separator(menu);
        Item(menu, 40, kCmdClose);
        break;
    case 2:
        Item(menu, 25, view.IsHomepageMode() ? kCmdAddPageToShown : kCmdAddPageToHomepage);
        Item(menu, 28, view.IsIndexMode() ? kCmdAddPageToShown : kCmdAddPageToIndex);
        Separator(menu);
        Item(menu, 78, kCmdNewClear, (historyMode || view.IsLoadMode()) && count > 0);
        Separator(menu);
        Item(menu, 61, kCmdDeleteSavedSearch, view.IsLoadMode() && count > 0);
        break;
    case 3:
        Item(menu, 59, kCmdToolbar, true, Settings().GetToolbar() == 1);
        Separator(menu);
        Item(menu, 47, kCmdBack, historyMode && view.CanGoBack());
        Item(menu, 48, kCmdForward, historyMode && view.CanGoForward());
        Separator(menu);
        Item(menu, 41, kCmdRefresh);
        break;
    case 4:
        Item(menu, 57, kCmdOrganizeHomepage);
        Item(menu, 58, kCmdOrganizeIndex);
        Separator(menu);
        Item(menu, 34, kCmdPreferences);
        break;
    case 5:
        Item(menu, 109, kCmdContents);
        Item(menu, 42, kCmdFaq);
        Item(menu, 43, kCmdTour);
        Item(menu, 45, kCmdFeedback);
        Separator(menu);
        Item(menu, 56, kCmdAbout);
        break;
    }
}

// The engines of the menu; choosing one selects it and searches the query
// with it.
void CExplorerBar::ShowEngineMenu(int x, int y, const char* query)
{
    MenuHandle menu(CreatePopupMenu());
    if (!menu)
        return;
    CommandChoice choice = ChoiceNow(query ? query : "");
    m_controller->FillEngineMenu(menu.Get(), MF_BYPOSITION, kCmdFirstEngine);
    const POINT at = GetPopupPoint(x, y);
    TrackAndSend(menu.Get(), at.x, at.y, choice);
}

void CExplorerBar::ShowCategoryMenu(int x, int y)
{
    MenuHandle menu(CreatePopupMenu());
    if (!menu)
        return;
    CommandChoice choice = ChoiceNow();
    m_controller->FillCategoryMenu(menu.Get(), MF_BYPOSITION, kCmdFirstCategory);
    const POINT at = GetPopupPoint(Settings().GetRightToLeft() == 1 ? x + 85 : x, y);
    TrackAndSend(menu.Get(), at.x, at.y, choice);
}
