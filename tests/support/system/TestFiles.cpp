/*
 * Builds paths under the build's source and binary folders, reads and writes whole files, and
 * lists folders. Each TempDir gets a fresh folder under the temporary folder, which its destructor
 * deletes with everything inside. Folder paths here end with a backslash and are joined to names
 * by plain concatenation.
 */
#include "TestFiles.h"

#include <windows.h>
#include <algorithm>
#include <cstdio>

namespace {

// Forward slashes become backslashes: base plus "support/x.html" gives base\support\x.html.
std::string Join(const char* base, const std::string& relative)
{
    std::string path = std::string(base) + "\\" + relative;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

void RemoveTree(const std::string& folder)
{
    WIN32_FIND_DATAA found;
    // folder ends with a backslash, so appending "*" matches everything inside it.
    HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::string name = found.cFileName;
            // A continue inside a do-while still runs FindNextFileA, so skipping an entry does not
            // end the search.
            if (name == "." || name == "..")
                continue;
            std::string path = folder + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(path + "\\");
                continue;
            }
            // Clearing the attributes lets read-only files be deleted.
            SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileA(path.c_str());
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    // This runs after the contents are gone, because a folder must be empty to be removed.
    RemoveDirectoryA(folder.c_str());
}

}  // namespace

std::string SourcePath(const std::string& relative)
{
    return Join(VELSOR_TEST_SOURCE_DIR, relative);
}

std::string BinPath(const std::string& relative)
{
    return Join(VELSOR_TEST_BIN_DIR, relative);
}

bool ReadFileBytes(const std::string& path, std::string* bytes)
{
    FILE* file = fopen(path.c_str(), "rb");
    if (!file)
        return false;
    // Cleared only after the file opened, so a failed open leaves bytes as it was.
    bytes->clear();
    char chunk[4096];
    size_t got;
    while ((got = fread(chunk, 1, sizeof(chunk), file)) > 0)
        bytes->append(chunk, got);
    fclose(file);
    return true;
}

bool WriteFileBytes(const std::string& path, const std::string& bytes)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    // The write result is kept aside so the file is closed either way. fclose can still fail while
    // flushing buffered data.
    bool ok = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return fclose(file) == 0 && ok;
}

bool FileExists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool ReadFileLines(const std::string& path, std::vector<std::string>* lines)
{
    std::string bytes;
    if (!ReadFileBytes(path, &bytes))
        return false;
    lines->clear();
    size_t start = 0;
    while (start < bytes.size()) {
        // A last line without a line end is kept, and a final "\n" adds no empty line. "a\r\nb\n"
        // gives "a" and "b"; "a\n\nb" gives "a", "" and "b"; an empty file gives no lines.
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines->push_back(line);
        start = end + 1;
    }
    return true;
}

std::vector<std::string> FolderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        std::string name = found.cFileName;
        if (name == "." || name == "..")
            continue;
        names.push_back((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? name + "\\" : name);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    // std::sort compares the strings byte by byte, so the order is case-sensitive.
    std::sort(names.begin(), names.end());
    return names;
}

TempDir::TempDir()
{
    static LONG counter;
    char base[MAX_PATH];
    GetTempPathA(sizeof(base), base);
    char name[64];
    snprintf(name, sizeof(name), "velsor-%lu-%lu-%ld\\", GetCurrentProcessId(), GetTickCount(),
             InterlockedIncrement(&counter));
    // GetTempPathA's result ends with a backslash and so does name, so Path() ends with one too.
    m_path = std::string(base) + name;
    CreateDirectoryA(m_path.c_str(), nullptr);
}

TempDir::~TempDir()
{
    // RemoveTree also removes the folder itself.
    RemoveTree(m_path);
}
