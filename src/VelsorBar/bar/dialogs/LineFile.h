// Text files that hold one entry a line ("index.txt", "engines.lst"). They
// are read as the C library's text mode reads them (a line ends at LF or
// CR LF, Ctrl-Z ends the file) and written whole, each entry ended by
// CR LF, through a file that then replaces them.
#pragma once

#include "StringArray.h"
#include "kit/WholeFile.h"

// Appends every line of the file to lines, each cut at its line end; a
// line longer than 499 characters comes in pieces. A missing file, and one
// that exists but cannot be read now, append nothing and say which.
FileRead ReadLines(const char* path, CStringArray& lines);

// Writes each entry and a line end to a file beside path that is flushed
// and then replaces it, so the old file stays whole unless the new one is
// complete. False when the file could not be written.
bool WriteLines(const char* path, const CStringArray& lines);

// Makes the file empty, creating it when missing.
bool CreateEmptyFile(const char* path);
