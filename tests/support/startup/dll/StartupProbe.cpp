// A DLL built with the start-up object the deliverable DLLs use, for tests
// that a C++ exception thrown in such a DLL is still caught in it (the
// unwind tables are registered with the static libgcc).
#include <windows.h>

#include <stdexcept>
#include <string>

// 42 when the exception thrown here was caught here; 43 when the one thrown
// inside the C++ library (a string longer than it allows) was; 0 otherwise.
extern "C" __declspec(dllexport) int __cdecl ThrowAndCatch(int insideLibrary)
{
    try {
        if (!insideLibrary)
            throw std::runtime_error("probe");
        std::string text;
        text.reserve(text.max_size() + 1);
    } catch (const std::runtime_error&) {
        return 42;
    } catch (const std::length_error&) {
        return 43;
    }
    return 0;
}
