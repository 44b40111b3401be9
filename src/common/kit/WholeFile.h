// A file read or written whole.
//
// Reading tells a missing file from one that exists but cannot be read now
// (held by another program without sharing, access denied, a read error):
// a missing file may be created afresh, an unreadable one must never be
// written over, since what it holds is unknown.
//
// Writing goes to a temporary file beside the path, is flushed to the disk,
// and only then is the temporary renamed over the path: a failure at any
// step leaves the previous file whole, and a power cut after the rename
// leaves the new one whole. A file cannot be replaced while anyone has it
// open, even one who shares it: a reader that holds it for a moment (a
// window reading it whole, a scanner) is waited out, so that another
// window's read never makes a write fail; a program that keeps it open
// makes the write fail after a while.
#pragma once

#include <windows.h>

#include <string>

#include "kit/UniqueHandle.h"

enum class FileRead { kRead, kMissing, kUnreadable };

inline bool IsMissingFileError(DWORD error) noexcept
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// The bytes of the file; they are left empty unless it was read. May throw
// std::bad_alloc.
inline FileRead ReadWholeFile(const char* path, std::string& bytes)
{
    bytes.clear();
    // An empty path names no file, not one of the working folder.
    if (*path == '\0')
        return FileRead::kMissing;
    FileHandle file(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL));
    if (!file)
        return IsMissingFileError(GetLastError()) ? FileRead::kMissing : FileRead::kUnreadable;
    const DWORD size = GetFileSize(file.Get(), NULL);
    if (size == INVALID_FILE_SIZE)
        return FileRead::kUnreadable;
    bytes.resize(size);
    DWORD read = 0;
    if (size != 0 && (!ReadFile(file.Get(), &bytes[0], size, &read, NULL) || read != size)) {
        bytes.clear();
        return FileRead::kUnreadable;
    }
    return FileRead::kRead;
}

// How long a file held open is waited for before its replacement fails,
// and the pause between tries, in milliseconds.
const DWORD kReplaceWait = 500;
const DWORD kReplacePause = 2;

// The temporary file put in the path's place, the previous file replaced.
inline bool PutInPlace(const char* temporary, const char* path) noexcept
{
    const DWORD start = GetTickCount();
    for (;;) {
        if (MoveFileExA(temporary, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        const DWORD error = GetLastError();
        const bool held = error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION;
        if (!held || GetTickCount() - start >= kReplaceWait)
            return false;
        Sleep(kReplacePause);
    }
}

inline bool WriteReplacing(const char* path, const void* data, DWORD size) noexcept
{
    char temporary[MAX_PATH + 8];
    if (*path == '\0' || lstrlenA(path) > MAX_PATH)
        return false;
    wsprintfA(temporary, "%s.tmp", path);
    bool written = false;
    {
        FileHandle file(CreateFileA(temporary, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL));
        if (!file)
            return false;
        DWORD done = 0;
        written = (size == 0 || (WriteFile(file.Get(), data, size, &done, NULL) && done == size)) &&
                  FlushFileBuffers(file.Get());
    }
    written = written && PutInPlace(temporary, path);
    if (!written)
        DeleteFileA(temporary);
    return written;
}
