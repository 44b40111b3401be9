// Paths of fixtures and built binaries, per-test folders and whole-file I/O.
#pragma once

#include <string>
#include <vector>

// A file of the source tree's tests/ folder, e.g. SourcePath("support/fixtures/x.html").
std::string SourcePath(const std::string& relative);
// A file beside the built binaries (VelsorBar.dll, the plug-ins).
std::string BinPath(const std::string& relative);

bool ReadFileBytes(const std::string& path, std::string* bytes);
bool WriteFileBytes(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);
// The lines of a text file, without their line ends (CR LF or LF).
bool ReadFileLines(const std::string& path, std::vector<std::string>* lines);
// The names in a folder (path ending with a backslash), sorted; sub-folders
// end with a backslash.
std::vector<std::string> FolderEntries(const std::string& folder);

// A fresh folder of its own under the temporary folder, removed with its
// contents when the object goes. Path() ends with a backslash.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + name; }

private:
    std::string m_path;
};
