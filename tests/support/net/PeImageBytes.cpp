/*
 * Lays out a PE header in a zero-filled string, storing every field little-endian, byte by byte.
 */
#include "net/PeImageBytes.h"

namespace {

const size_t kPeOffset = 0x80;
const size_t kOptionalHeaderSize = sizeof(IMAGE_OPTIONAL_HEADER32);

void PutWord(std::string& bytes, size_t offset, WORD value)
{
    bytes[offset] = static_cast<char>(value & 0xFF);
    bytes[offset + 1] = static_cast<char>(value >> 8);
}

}  // namespace

void PutDword(std::string& bytes, size_t offset, DWORD value)
{
    PutWord(bytes, offset, static_cast<WORD>(value & 0xFFFF));
    PutWord(bytes, offset + 2, static_cast<WORD>(value >> 16));
}

std::string PeImageBytes(WORD machine, WORD characteristics)
{
    // 0x80 + 4 ("PE\0\0") + 20 (file header) + 224 (32-bit optional header) = 376 bytes, all zero
    // until written.
    std::string bytes(kPeOffset + 4 + sizeof(IMAGE_FILE_HEADER) + kOptionalHeaderSize, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    // 0x3C is e_lfanew, the DOS header field that gives the offset of the PE signature.
    PutDword(bytes, 0x3C, static_cast<DWORD>(kPeOffset));
    bytes.replace(kPeOffset, 4, std::string("PE\0\0", 4));
    const size_t file = kPeOffset + 4;
    PutWord(bytes, file + offsetof(IMAGE_FILE_HEADER, Machine), machine);
    PutWord(bytes, file + offsetof(IMAGE_FILE_HEADER, SizeOfOptionalHeader), static_cast<WORD>(kOptionalHeaderSize));
    PutWord(bytes, file + offsetof(IMAGE_FILE_HEADER, Characteristics), characteristics);
    // The optional header begins with its Magic word; only that word is set, and the rest stays
    // zero.
    PutWord(bytes, file + sizeof(IMAGE_FILE_HEADER), IMAGE_NT_OPTIONAL_HDR32_MAGIC);
    return bytes;
}
