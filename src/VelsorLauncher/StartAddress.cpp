#include "StartAddress.h"

#include <windows.h>

#include <string.h>

#include "kit/UniqueHandle.h"

namespace {

const char kDefaultAddress[] = "velsor.example";
const char kBrowserMainKey[] = "Software\\Microsoft\\Internet Explorer\\Main";
const char kStartPageValue[] = "Start Page";
constexpr DWORD kStartPageSize = 260;

// The browser's start page; false when the key or the value is missing, when
// the value is not text, or when it does not fit. A stored text need not end
// in a zero: one is added when the text lacks it and there is room.
bool ReadBrowserStartPage(char* page, DWORD size)
{
    RegKey key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kBrowserMainKey, 0, KEY_QUERY_VALUE, key.Out()) != ERROR_SUCCESS)
        return false;
    DWORD type = REG_NONE;
    DWORD bytes = size;
    if (RegQueryValueExA(key.Get(), kStartPageValue, nullptr, &type, reinterpret_cast<BYTE*>(page), &bytes) !=
        ERROR_SUCCESS)
        return false;
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        return false;
    if (bytes > 0 && page[bytes - 1] == '\0')
        return true;
    if (bytes >= size)
        return false;
    page[bytes] = '\0';
    return true;
}

bool CopyWhole(const char* text, char* address, size_t size)
{
    const size_t length = strlen(text);
    if (length >= size)
        return false;
    memcpy(address, text, length + 1);
    return true;
}

}  // namespace

bool ChooseStartAddress(const char* commandLine, char* address, size_t size)
{
    address[0] = '\0';
    if (commandLine && *commandLine)
        return CopyWhole(commandLine, address, size);
    char page[kStartPageSize];
    return CopyWhole(ReadBrowserStartPage(page, sizeof(page)) ? page : kDefaultAddress, address, size);
}
