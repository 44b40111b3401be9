/*
 * Replaces CreatePopupMenu and DestroyMenu in the program's import slots with routines that call
 * the system's and track the results in file-level state. The constructor resets that state and
 * installs the routines; the destructor puts the system's routines back. Because the state is
 * shared, only one MenuCount may live at a time.
 */
#include "ui/MenuCount.h"

#include <algorithm>

#include "system/ImportTable.h"

namespace {

// Declared ahead because the TakenImport initializers below take their addresses.
HMENU WINAPI CountedCreatePopupMenu();
BOOL WINAPI CountedDestroyMenu(HMENU menu);

// One import of the program taken over: the routine put in its place, the
// system's own, and the import-table slots that held it.
struct TakenImport {
    const char* name;
    void* counted;
    void* system;
    std::vector<void**> slots;
};

TakenImport s_createPopupMenu = { "CreatePopupMenu", reinterpret_cast<void*>(CountedCreatePopupMenu), nullptr, {} };
TakenImport s_destroyMenu = { "DestroyMenu", reinterpret_cast<void*>(CountedDestroyMenu), nullptr, {} };
TakenImport* const s_imports[] = { &s_createPopupMenu, &s_destroyMenu };

size_t s_made = 0;
std::vector<HMENU> s_alive;

HMENU WINAPI CountedCreatePopupMenu()
{
    // Calls through the saved system pointer, since the import slot now holds this routine.
    const HMENU menu = reinterpret_cast<HMENU(WINAPI*)()>(s_createPopupMenu.system)();
    if (menu) {
        ++s_made;
        s_alive.push_back(menu);
    }
    return menu;
}

BOOL WINAPI CountedDestroyMenu(HMENU menu)
{
    const BOOL destroyed = reinterpret_cast<BOOL(WINAPI*)(HMENU)>(s_destroyMenu.system)(menu);
    // Only a successful destroy removes the handle, and then every copy of it.
    if (destroyed)
        s_alive.erase(std::remove(s_alive.begin(), s_alive.end(), menu), s_alive.end());
    return destroyed;
}

}  // namespace

MenuCount::MenuCount()
{
    s_made = 0;
    s_alive.clear();
    m_ok = true;
    for (TakenImport* import : s_imports) {
        import->slots = ImportSlots("user32.dll", import->name);
        import->system = import->slots.empty() ? nullptr : *import->slots.front();
        m_ok = m_ok && import->system;
        for (void** slot : import->slots)
            PutIntoSlot(slot, import->counted);
    }
}

MenuCount::~MenuCount()
{
    // Every slot that was written gets the system routine back.
    for (TakenImport* import : s_imports) {
        for (void** slot : import->slots)
            PutIntoSlot(slot, import->system);
        import->slots.clear();
    }
}

size_t MenuCount::Made() const
{
    return s_made;
}

std::vector<HMENU> MenuCount::Alive() const
{
    return s_alive;
}
