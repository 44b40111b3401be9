// The module the bar's texts, window classes and resources come from (the
// one the message catalogue was loaded from), and its texts.
#pragma once

#include <windows.h>

HINSTANCE BarModule();
// The text of a message of the string table; "" when it has none.
const char* BarMessage(int id);
