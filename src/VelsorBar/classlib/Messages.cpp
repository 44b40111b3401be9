/*
 * Keeps one process-wide catalogue of message texts, loaded by id from a module's string
 * resources, and shows message boxes with those texts over a suitable owner window. Instance
 * creates the catalogue on the first call that passes a module; later calls, or calls with NULL,
 * return whatever exists, which may be NULL. FreeInstance deletes the catalogue and clears the
 * shared pointer.
 */
#include "Messages.h"

#include <new>

namespace {

struct PopupSearch {
    HWND owner;
    HWND found;
};

// This is the enumeration callback. It stops at the first visible window owned by the searched
// owner and records it; returning TRUE keeps the enumeration going.
BOOL CALLBACK FindShownPopup(HWND window, LPARAM search)
{
    PopupSearch* popup = reinterpret_cast<PopupSearch*>(search);
    if (GetWindow(window, GW_OWNER) != popup->owner || !IsWindowVisible(window))
        return TRUE;
    popup->found = window;
    return FALSE;
}

// The topmost window shown owned by owner: over a disabled owner, the modal
// dialog that disabled it, shown after any other. NULL when there is none.
HWND TopPopupOf(HWND owner)
{
    PopupSearch search = { owner, NULL };
    EnumThreadWindows(GetWindowThreadProcessId(owner, NULL), FindShownPopup, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace

CMessages* CMessages::m_MsgInstance = NULL;

CMessages* CMessages::Instance(HINSTANCE module)
{
    if (module == NULL || m_MsgInstance != NULL)
        return m_MsgInstance;
    m_MsgInstance = new (std::nothrow) CMessages(module);
    return m_MsgInstance;
}

void CMessages::FreeInstance()
{
    CMessages* catalogue = m_MsgInstance;
    m_MsgInstance = NULL;
    if (catalogue == NULL)
        return;
    delete[] catalogue->m_pEntries;
    delete catalogue;
}

CMessages::CMessages(HINSTANCE module)
    : m_hInstance(module), m_pEntries(NULL), m_nCount(0)
{
    // One spare entry beyond the catalogue's ids.
    m_pEntries = new (std::nothrow) Entry[LastId + 1];
    if (m_pEntries == NULL)
        return;
    char text[MaxTextLength + 1];
    // An id whose string cannot be loaded still gets an entry, with empty text.
    for (int id = FirstId; id <= LastId; ++id) {
        if (LoadStringA(module, id, text, sizeof text) <= 0)
            text[0] = '\0';
        m_pEntries[m_nCount].id = id;
        m_pEntries[m_nCount].text = text;
        ++m_nCount;
    }
}

const char* CMessages::GetMessageA(int id) const
{
    for (int i = 0; i < m_nCount; ++i) {
        if (m_pEntries[i].id == id)
            return m_pEntries[i].text.GetBuffer(0);
    }
    return NULL;
}

// GetMessageA gives NULL for an id outside the catalogue, and that NULL is passed on as the text
// or caption.
int CMessages::MsgBox(HWND owner, int textId, int captionId, UINT flags) const
{
    return MessageBoxA(BoxOwner(owner), GetMessageA(textId), GetMessageA(captionId), flags);
}

HWND CMessages::BoxOwner(HWND window)
{
    if (window == NULL || !IsWindow(window))
        return NULL;
    HWND owner = GetAncestor(window, GA_ROOT);
    // A disabled root window is blocked by a modal dialog. The box is owned by the topmost shown
    // popup instead, climbing popup over popup until an enabled window is found or no popup is
    // left.
    while (!IsWindowEnabled(owner)) {
        HWND dialog = TopPopupOf(owner);
        if (dialog == NULL)
            break;
        owner = dialog;
    }
    return owner;
}

HINSTANCE CMessages::GetDLLInstance() const
{
    return m_hInstance;
}

CMessages& CMessages::operator=(const CMessages& other)
{
    m_hInstance = other.m_hInstance;
    m_pEntries = other.m_pEntries;
    m_nCount = other.m_nCount;
    return *this;
}
