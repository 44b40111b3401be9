// The bytes of a small file shaped like a Windows image: a DOS header whose
// e_lfanew points at "PE\0\0" and a file header with the machine and
// characteristics given, then a zeroed optional header. Nothing in it runs;
// it is what a program check looks at.
#pragma once

#include <windows.h>
#include <stddef.h>

#include <string>

// An i386 executable image, not a DLL.
const WORD kProgramCharacteristics = IMAGE_FILE_EXECUTABLE_IMAGE | IMAGE_FILE_32BIT_MACHINE;

std::string PeImageBytes(WORD machine, WORD characteristics);

// Writes the little-endian value into bytes at offset (which must fit).
void PutDword(std::string& bytes, size_t offset, DWORD value);
