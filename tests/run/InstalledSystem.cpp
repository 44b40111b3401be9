/*
 * Locates the installation through the folder the product key names, reads its files, and rewrites
 * the server lines of its settings file. Keep snapshots a file's bytes, or notes that it was
 * absent, and the destructor uses those snapshots to write each kept file back or delete it.
 * PointServersAt keeps the settings file itself before rewriting it.
 */
#include "InstalledSystem.h"

#include <windows.h>
#include <string.h>

#include "contract/BarIdentity.h"
#include "kit/UniqueHandle.h"
#include "system/TestFiles.h"

namespace {

// Each key includes its "=", so "sv=" does not match an "sv-bak=" line, and other keys that merely
// begin with these letters are left alone.
const char* const kServerKeys[] = { "sv=", "pt=", "sv-bak=", "pt-bak=" };

bool IsServerLine(const std::string& line)
{
    for (const char* key : kServerKeys) {
        if (line.compare(0, strlen(key), key) == 0)
            return true;
    }
    return false;
}

}  // namespace

InstalledSystem::InstalledSystem() : m_folder(ProductValue("SysPath"))
{
}

InstalledSystem::~InstalledSystem()
{
    for (const KeptFile& kept : m_kept) {
        // A file that was absent when kept is deleted, which removes whatever the run created
        // under that name.
        if (kept.existed)
            WriteFileBytes(File(kept.relative), kept.content);
        else
            DeleteFileA(File(kept.relative).c_str());
    }
}

void InstalledSystem::Keep(const std::string& relative)
{
    KeptFile kept = { relative, false, "" };
    // A failed read counts as "did not exist".
    kept.existed = ReadFileBytes(File(relative), &kept.content);
    m_kept.push_back(kept);
}

bool InstalledSystem::Found() const
{
    return !m_folder.empty() && FileExists(File("VelsorBar.dll"));
}

std::string InstalledSystem::ProductValue(const char* name)
{
    RegKey key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kProductKeyPath, 0, KEY_READ, key.Out()) != ERROR_SUCCESS)
        return "";
    char value[MAX_PATH] = "";
    // One byte short of the buffer, so the zeroed last byte ends a value stored without its own
    // terminator; values of any type other than REG_SZ give "".
    DWORD size = sizeof value - 1;
    DWORD type = 0;
    if (RegQueryValueExA(key.Get(), name, NULL, &type, reinterpret_cast<BYTE*>(value), &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return "";
    return value;
}

std::vector<std::string> InstalledSystem::Lines(const std::string& relative) const
{
    std::vector<std::string> lines;
    // A read failure is ignored and gives no lines.
    ReadFileLines(File(relative), &lines);
    return lines;
}

bool InstalledSystem::PointServersAt(const std::string& host, int port)
{
    Keep("Velsor.ini");
    std::string text;
    for (const std::string& line : Lines("Velsor.ini")) {
        // Old server lines are dropped and fresh ones appended, so each key appears once; for port
        // 8080 the file gains "pt=8080" and "pt-bak=8080" after the host lines.
        if (!IsServerLine(line))
            text += line + "\n";
    }
    const std::string portText = std::to_string(port);
    text += "sv=" + host + "\npt=" + portText + "\nsv-bak=" + host + "\npt-bak=" + portText + "\n";
    return WriteFileBytes(File("Velsor.ini"), text);
}
