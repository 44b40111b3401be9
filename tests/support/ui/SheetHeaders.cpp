#include "ui/SheetHeaders.h"

#include "system/ImportTable.h"

namespace {

using PropertySheetRoutine = INT_PTR(WINAPI*)(LPCPROPSHEETHEADERA);

PropertySheetRoutine s_system = nullptr;
std::vector<PROPSHEETHEADERA> s_shown;

INT_PTR WINAPI RecordedPropertySheet(LPCPROPSHEETHEADERA header)
{
    s_shown.push_back(*header);
    return s_system(header);
}

}  // namespace

SheetHeaders::SheetHeaders()
{
    s_shown.clear();
    m_slots = ImportSlots("comctl32.dll", "PropertySheetA");
    if (m_slots.empty())
        return;
    s_system = reinterpret_cast<PropertySheetRoutine>(*m_slots.front());
    for (void** slot : m_slots)
        PutIntoSlot(slot, reinterpret_cast<void*>(RecordedPropertySheet));
}

SheetHeaders::~SheetHeaders()
{
    for (void** slot : m_slots)
        PutIntoSlot(slot, reinterpret_cast<void*>(s_system));
}

const std::vector<PROPSHEETHEADERA>& SheetHeaders::Shown() const
{
    return s_shown;
}
