// The address the launcher opens the browser on.
#pragma once

#include <stddef.h>

// Room for the address, its terminating zero included.
constexpr size_t kAddressSize = 2000;

// The command line taken whole when it is not empty; otherwise the browser's
// own start page, or the product's home address when there is none. False,
// with an empty address, when the command line does not fit: a cut address
// would open a page nobody asked for.
bool ChooseStartAddress(const char* commandLine, char* address, size_t size);
