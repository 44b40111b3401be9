/*
 * Reads a file whole, converts it as text mode would, and splits it into entries of at most 499
 * characters. Writes the entries with CR LF through a replacing write. Any exception on either
 * path becomes a failure result and does not escape.
 */
#include "dialogs/LineFile.h"

#include <stdio.h>

#include <string>

#include "CString.h"
#include "kit/UniqueHandle.h"

namespace {

// What one read of a 500-byte line buffer takes at most.
const size_t kLinePiece = 499;

// The bytes as text mode gives them: CR LF becomes LF, Ctrl-Z ends the file.
std::string AsText(const std::string& bytes)
{
    std::string text;
    text.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size() && bytes[i] != '\x1a'; ++i) {
        // Only a CR right before an LF is dropped; a lone CR stays, so "a\r\nb" becomes "a\nb".
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            continue;
        text += bytes[i];
    }
    return text;
}

void AddLines(const std::string& text, CStringArray& lines)
{
    size_t start = 0;
    while (start < text.size()) {
        size_t end = start;
        // A piece ends after its LF or at 499 characters: a 1000-character line gives pieces of
        // 499, 499 and 2.
        while (end < text.size() && end - start < kLinePiece) {
            if (text[end++] == '\n')
                break;
        }
        std::string line(text, start, end - start);
        // Only the last piece of a line carries the LF.
        if (!line.empty() && line.back() == '\n')
            line.pop_back();
        lines.Add(line.c_str());
        start = end;
    }
}

}  // namespace

FileRead ReadLines(const char* path, CStringArray& lines)
{
    try {
        std::string bytes;
        const FileRead read = ReadWholeFile(path, bytes);
        if (read == FileRead::kRead)
            AddLines(AsText(bytes), lines);
        return read;
    } catch (...) {
        return FileRead::kUnreadable;
    }
}

bool WriteLines(const char* path, const CStringArray& lines)
{
    try {
        std::string text;
        for (int i = 0; i < lines.GetCount(); ++i) {
            text += lines[i].Text();
            text += "\r\n";
        }
        return WriteReplacing(path, text.data(), static_cast<DWORD>(text.size()));
    } catch (...) {
        return false;
    }
}

bool CreateEmptyFile(const char* path)
{
    StdFile file(fopen(path, "wt"));
    return static_cast<bool>(file);
}
