// What a downloaded updater must be before it is started: a whole 32-bit
// Windows program for the x86, not a library, a script or anything else.
// The service is trusted for what the program does (the requests carry no
// signature); this only keeps the system from starting a file that is no
// program at all, which some hosts would hand to a shell.
#pragma once

// true when the file starts with "MZ", names a header inside the file that
// begins "PE\0\0", and that header is of an executable image for the i386,
// not of a DLL.
bool IsWindowsProgram(const char* path);
