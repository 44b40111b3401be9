/*
 * Names the default mail client from the default value of HKLM\Software\Clients\Mail, matched
 * case-insensitively against two Outlook names. Any failure gives kNoMailClient.
 */
#include "controller/MailClient.h"

#include <windows.h>

#include "kit/UniqueHandle.h"

namespace {

const char kMailClientsKey[] = "Software\\Clients\\Mail";
const DWORD kValueSize = 780;

}  // namespace

int DetectMailClient()
{
    RegKey key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kMailClientsKey, 0, KEY_READ, key.Out()) != ERROR_SUCCESS)
        return kNoMailClient;
    // The buffer is one byte larger than the size passed and zeroed, so the name stays terminated
    // even when the stored value is not.
    char name[kValueSize + 1] = {};
    DWORD size = kValueSize;
    if (RegQueryValueExA(key.Get(), NULL, NULL, NULL, reinterpret_cast<BYTE*>(name), &size) != ERROR_SUCCESS ||
        size < 2)
        return kNoMailClient;
    if (lstrcmpiA(name, "Microsoft Outlook") == 0)
        return kOutlook;
    if (lstrcmpiA(name, "Outlook Express") == 0)
        return kOutlookExpress;
    return kOtherMailClient;
}
