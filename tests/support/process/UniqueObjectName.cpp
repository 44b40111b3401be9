/*
 * Names are unique through the process id plus a counter that InterlockedIncrement advances
 * atomically across threads.
 */
#include "process/UniqueObjectName.h"

#include <windows.h>

#include <stdio.h>

std::string UniqueObjectName(const char* what)
{
    static LONG counter;
    char name[96];
    snprintf(name, sizeof name, "velsor-test-%lu-%ld-%s", GetCurrentProcessId(), InterlockedIncrement(&counter), what);
    return name;
}
