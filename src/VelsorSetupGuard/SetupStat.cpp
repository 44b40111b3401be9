/*
 * Stores the close-browsers dialog's answer ("1" on OK, "0" on Cancel) as the product key's "stat"
 * text.
 */
#include "SetupStat.h"

#include <windows.h>

#include "contract/BarIdentity.h"
#include "kit/UniqueHandle.h"

void WriteSetupStat(const char* value)
{
    RegKey key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kProductKeyPath, 0, KEY_ALL_ACCESS, key.Out()) != ERROR_SUCCESS)
        return;
    // The size counts the terminating zero.
    RegSetValueExA(key.Get(), "stat", 0, REG_SZ, reinterpret_cast<const BYTE*>(value), lstrlenA(value) + 1);
}
