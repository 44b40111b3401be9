// The menu of the band's caption: organising the Homepage and the Index, and
// Preferences. Its items send the bar window the commands of the same name.
#include "band/ExplorerBar.h"

#include "band/BarCommandIds.h"
#include "com/ModuleText.h"

namespace {

// Offsets from the first id the browser gives, and the commands they send.
struct CaptionItem {
    UINT offset;
    int command;
};

const CaptionItem kCaptionItems[] = {
    { 0, kCmdOrganizeHomepage },
    { 1, kCmdOrganizeIndex },
    { 5, kCmdPreferences },
};

// One past the largest offset used.
const UINT kCaptionIdsUsed = 6;

}  // namespace

HRESULT STDMETHODCALLTYPE CExplorerBar::QueryContextMenu(HMENU menu, UINT index, UINT firstId, UINT, UINT flags)
{
    if (!menu || (flags & CMF_DEFAULTONLY))
        return MAKE_HRESULT(SEVERITY_SUCCESS, 0, 0);
    InsertMenuA(menu, index, MF_BYPOSITION, firstId + 0, BarMessage(57));
    InsertMenuA(menu, index + 1, MF_BYPOSITION, firstId + 1, BarMessage(58));
    InsertMenuA(menu, index + 2, MF_BYPOSITION | MF_SEPARATOR, 0, NULL);
    InsertMenuA(menu, index + 3, MF_BYPOSITION, firstId + 5, BarMessage(44));
    return MAKE_HRESULT(SEVERITY_SUCCESS, 0, kCaptionIdsUsed);
}

HRESULT STDMETHODCALLTYPE CExplorerBar::InvokeCommand(CMINVOKECOMMANDINFO* info)
{
    if (!info || HIWORD(reinterpret_cast<UINT_PTR>(info->lpVerb)) != 0)
        return E_INVALIDARG;
    const UINT offset = LOWORD(reinterpret_cast<UINT_PTR>(info->lpVerb));
    for (const CaptionItem& item : kCaptionItems) {
        if (item.offset == offset) {
            SendMessageA(m_barWindow, WM_COMMAND, item.command, 0);
            return S_OK;
        }
    }
    return E_INVALIDARG;
}

HRESULT STDMETHODCALLTYPE CExplorerBar::GetCommandString(UINT_PTR id, UINT type, UINT*, CHAR* name, UINT size)
{
    const char* text = NULL;
    switch (type) {
    case GCS_VALIDATEA:
        return S_OK;
    case GCS_VERBA:
        text = id == 1 ? BarMessage(41) : id == 2 ? BarMessage(50) : NULL;
        break;
    case GCS_HELPTEXTA:
        text = id == 1 ? "Refreshes the search window."
             : id == 2 ? "Open a new instance of the Internet Explorer window."
                       : NULL;
        break;
    default:
        return E_INVALIDARG;
    }
    if (!text)
        return E_INVALIDARG;
    if (name && size > 0)
        lstrcpynA(name, text, static_cast<int>(size));
    return S_OK;
}
