/*
 * Decides whether a file is a Windows program. It reads the DOS header, follows its offset to the
 * PE header, and requires the PE signature, an i386 machine type, and an executable image that is
 * not a DLL. Each read is checked against the file size, and any failure gives false.
 */
#include "net/ProgramImage.h"

#include <windows.h>
#include <stddef.h>

#include "kit/UniqueHandle.h"

namespace {

// The DOS header's field that gives the offset of the PE header.
const DWORD kPeOffsetField = 0x3C;
// "PE\0\0" and the file header after it.
const DWORD kPeHeaderSize = 4 + sizeof(IMAGE_FILE_HEADER);

bool ReadAt(HANDLE file, DWORD offset, void* buffer, DWORD size)
{
    if (SetFilePointer(file, static_cast<LONG>(offset), NULL, FILE_BEGIN) == INVALID_SET_FILE_POINTER)
        return false;
    DWORD read = 0;
    // A short read fails, so a truncated header is refused instead of being read as garbage.
    return ReadFile(file, buffer, size, &read, NULL) && read == size;
}

WORD Word(const unsigned char* p)
{
    // Little-endian assembly from bytes: 'M','Z' gives 0x5A4D.
    return static_cast<WORD>(p[0] | (p[1] << 8));
}

DWORD Dword(const unsigned char* p)
{
    return static_cast<DWORD>(Word(p)) | (static_cast<DWORD>(Word(p + 2)) << 16);
}

}  // namespace

bool IsWindowsProgram(const char* path)
{
    if (!path)
        return false;
    FileHandle file(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL));
    if (!file)
        return false;
    // Only the low 32 bits of the size are asked for.
    const DWORD size = GetFileSize(file.Get(), NULL);
    unsigned char dos[kPeOffsetField + 4];
    // The file must hold the first 0x40 bytes, the DOS header up to and including its PE-offset
    // field.
    if (size == INVALID_FILE_SIZE || size < sizeof dos || !ReadAt(file.Get(), 0, dos, sizeof dos))
        return false;
    if (dos[0] != 'M' || dos[1] != 'Z')
        return false;
    const DWORD offset = Dword(dos + kPeOffsetField);
    // Written as size - offset so the check cannot wrap around: an offset of 0xFFFFFFF0 plus the
    // 24 header bytes would overflow, while the subtraction is only done once offset is at most
    // size.
    if (offset > size || size - offset < kPeHeaderSize)
        return false;
    unsigned char pe[kPeHeaderSize];
    if (!ReadAt(file.Get(), offset, pe, sizeof pe) || Dword(pe) != IMAGE_NT_SIGNATURE)
        return false;
    // The fields are read at their offsets inside IMAGE_FILE_HEADER, which starts after the 4-byte
    // signature.
    const WORD machine = Word(pe + 4 + offsetof(IMAGE_FILE_HEADER, Machine));
    const WORD characteristics = Word(pe + 4 + offsetof(IMAGE_FILE_HEADER, Characteristics));
    // Another machine type, such as a 64-bit image, or the DLL bit gives false.
    return machine == IMAGE_FILE_MACHINE_I386 && (characteristics & IMAGE_FILE_EXECUTABLE_IMAGE) != 0 &&
           (characteristics & IMAGE_FILE_DLL) == 0;
}
