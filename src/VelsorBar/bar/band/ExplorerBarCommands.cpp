// The bar window's commands and the bar's popup menus.
#include "band/ExplorerBar.h"

LRESULT CExplorerBar::OnCommand(WPARAM, LPARAM)
{
    return 0;
}

HRESULT STDMETHODCALLTYPE CExplorerBar::ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*)
{
    return S_FALSE;
}
