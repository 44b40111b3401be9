// The import table of a module: the slots through which it calls a DLL's
// routines. A test puts a routine of its own in such a slot to count or
// record the calls the module makes, and puts the system's back after.
#pragma once

#include <windows.h>

#include <vector>

// The import descriptors of the module for dll ("user32.dll", any case).
std::vector<const IMAGE_IMPORT_DESCRIPTOR*> ImportsOf(HMODULE module, const char* dll);

// The slots of the module's imports from dll ("user32.dll") that hold the
// routine.
std::vector<void**> ImportSlotsHolding(HMODULE module, const char* dll, void* routine);

// Puts the routine in the slot.
void PutImport(void** slot, void* routine);
