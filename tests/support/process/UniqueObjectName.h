// Names of the kernel objects (events, semaphores) a test shares with a
// child process or a double: unique among the tests of every program
// running at once in the prefix.
#pragma once

#include <string>

// "velsor-test-<process id>-<count>-<what>".
std::string UniqueObjectName(const char* what);
