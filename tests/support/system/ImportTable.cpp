#include "system/ImportTable.h"

#include <string.h>

namespace {

// The import descriptors of this program, up to the empty one that ends them.
const IMAGE_IMPORT_DESCRIPTOR* FirstImport(BYTE* base)
{
    const IMAGE_NT_HEADERS* headers =
        reinterpret_cast<const IMAGE_NT_HEADERS*>(base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (!imports.VirtualAddress)
        return nullptr;
    return reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
}

}  // namespace

// The names come from the lookup table beside the slots, which the loader
// leaves as the linker wrote it.
std::vector<void**> ImportSlots(const char* dll, const char* routine)
{
    std::vector<void**> slots;
    BYTE* base = reinterpret_cast<BYTE*>(GetModuleHandleA(nullptr));
    for (const IMAGE_IMPORT_DESCRIPTOR* entry = FirstImport(base); entry && entry->Name; ++entry) {
        if (_stricmp(reinterpret_cast<const char*>(base + entry->Name), dll) != 0 || !entry->OriginalFirstThunk)
            continue;
        const IMAGE_THUNK_DATA* lookup = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + entry->OriginalFirstThunk);
        void** slot = reinterpret_cast<void**>(base + entry->FirstThunk);
        for (; lookup->u1.AddressOfData; ++lookup, ++slot) {
            if (IMAGE_SNAP_BY_ORDINAL(lookup->u1.Ordinal))
                continue;
            const IMAGE_IMPORT_BY_NAME* named =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + lookup->u1.AddressOfData);
            if (strcmp(reinterpret_cast<const char*>(named->Name), routine) == 0)
                slots.push_back(slot);
        }
    }
    return slots;
}

void PutIntoSlot(void** slot, void* routine)
{
    DWORD protection = 0;
    if (!VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection))
        return;
    *slot = routine;
    VirtualProtect(slot, sizeof *slot, protection, &protection);
}
