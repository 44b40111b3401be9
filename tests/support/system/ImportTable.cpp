#include "system/ImportTable.h"

#include <string.h>

std::vector<void**> ImportSlotsHolding(HMODULE module, const char* dll, void* routine)
{
    std::vector<void**> slots;
    BYTE* base = reinterpret_cast<BYTE*>(module);
    if (!base || !routine)
        return slots;
    const IMAGE_NT_HEADERS* headers =
        reinterpret_cast<const IMAGE_NT_HEADERS*>(base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (!imports.VirtualAddress)
        return slots;
    for (const IMAGE_IMPORT_DESCRIPTOR* entry =
             reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         entry->Name; ++entry) {
        if (_stricmp(reinterpret_cast<const char*>(base + entry->Name), dll) != 0)
            continue;
        for (void** slot = reinterpret_cast<void**>(base + entry->FirstThunk); *slot; ++slot) {
            if (*slot == routine)
                slots.push_back(slot);
        }
    }
    return slots;
}

void PutImport(void** slot, void* routine)
{
    DWORD protection = 0;
    if (!VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection))
        return;
    *slot = routine;
    VirtualProtect(slot, sizeof *slot, protection, &protection);
}
