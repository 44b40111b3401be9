// The statically linked C++ runtime's reserve for throwing exceptions when
// memory runs out. It is taken from the heap when a module is loaded and the
// runtime never gives it back, so a module that is unloaded while the
// process goes on (a plug-in after each search, the bar's library when bars
// close) frees it on its FreeLibrary detach. Never at process exit, and
// never while code of the module may still run.
#pragma once

namespace __gnu_cxx {
void __freeres();
}

inline void FreeRuntimeReserve()
{
    __gnu_cxx::__freeres();
}
