/*
 * Swaps PropertySheetA in the program's own import slots for a routine that copies each header
 * into a file-level list and then calls comctl32's export. The destructor puts the export back.
 */
#include "ui/SheetHeaders.h"

#include "system/ImportTable.h"

namespace {

using PropertySheetRoutine = INT_PTR(WINAPI*)(LPCPROPSHEETHEADERA);

PropertySheetRoutine s_system = nullptr;
std::vector<PROPSHEETHEADERA> s_shown;

INT_PTR WINAPI RecordedPropertySheet(LPCPROPSHEETHEADERA header)
{
    // The header is copied before the sheet is shown, so its entry exists even while the call is
    // still running.
    s_shown.push_back(*header);
    return s_system(header);
}

}  // namespace

SheetHeaders::SheetHeaders()
{
    s_shown.clear();
    s_system = reinterpret_cast<PropertySheetRoutine>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("comctl32.dll"), "PropertySheetA")));
    // Only the program module's slots that hold this exact address are taken.
    m_slots = ImportSlotsHolding(GetModuleHandleA(nullptr), "comctl32.dll", reinterpret_cast<void*>(s_system));
    for (void** slot : m_slots)
        PutImport(slot, reinterpret_cast<void*>(RecordedPropertySheet));
}

SheetHeaders::~SheetHeaders()
{
    for (void** slot : m_slots)
        PutImport(slot, reinterpret_cast<void*>(s_system));
}

const std::vector<PROPSHEETHEADERA>& SheetHeaders::Shown() const
{
    return s_shown;
}
