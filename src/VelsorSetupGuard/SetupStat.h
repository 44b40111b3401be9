// The user's last answer, kept for the installer in the product key.
#pragma once

// Writes value as the text "stat" of the product key; nothing happens when
// the key cannot be opened for writing.
void WriteSetupStat(const char* value);
