/*
 * Walks a loaded module's PE headers to its import descriptors, then each matching DLL's address
 * table to find slots holding a given address, and rewrites a slot with its page protection lifted
 * just for the write.
 */
#include "system/ImportTable.h"

#include <string.h>

std::vector<const IMAGE_IMPORT_DESCRIPTOR*> ImportsOf(HMODULE module, const char* dll)
{
    std::vector<const IMAGE_IMPORT_DESCRIPTOR*> found;
    const BYTE* base = reinterpret_cast<const BYTE*>(module);
    if (!base)
        return found;
    const IMAGE_NT_HEADERS* headers =
        reinterpret_cast<const IMAGE_NT_HEADERS*>(base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    // A module with no import directory yields no descriptors.
    if (!imports.VirtualAddress)
        return found;
    for (const IMAGE_IMPORT_DESCRIPTOR* entry =
             reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         entry->Name; ++entry) {
        if (_stricmp(reinterpret_cast<const char*>(base + entry->Name), dll) == 0)
            found.push_back(entry);
    }
    return found;
}

std::vector<void**> ImportSlotsHolding(HMODULE module, const char* dll, void* routine)
{
    std::vector<void**> slots;
    // A null routine could never match, since a null slot ends each table.
    if (!routine)
        return slots;
    BYTE* base = reinterpret_cast<BYTE*>(module);
    for (const IMAGE_IMPORT_DESCRIPTOR* entry : ImportsOf(module, dll)) {
        // FirstThunk is the table of resolved addresses the module calls through; a null slot ends
        // it.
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
    // When protection cannot be changed the slot is left as it is; otherwise the old protection is
    // restored afterwards.
    if (!VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection))
        return;
    *slot = routine;
    VirtualProtect(slot, sizeof *slot, protection, &protection);
}
