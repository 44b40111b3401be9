// This program's import table, for doubles that take the place of a system
// routine in the code linked into the test program (the bar's objects, the
// test support); other modules keep calling the system's own.
#pragma once

#include <windows.h>

#include <vector>

// The slots of the import table that import the routine of this name from
// the DLL (names compared without case); each holds the system's routine
// until it is replaced.
std::vector<void**> ImportSlots(const char* dll, const char* routine);

// Writes a routine into a slot of the import table.
void PutIntoSlot(void** slot, void* routine);
