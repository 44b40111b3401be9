// Text files that hold one entry a line ("index.txt", "engines.lst"), read
// and written in text mode.
#pragma once

#include "StringArray.h"

// Appends every line of the file to lines, each cut at its line feed; a
// line longer than 499 characters comes in pieces. False when the file
// cannot be opened.
bool ReadLines(const char* path, CStringArray& lines);

// Writes each entry and a line feed to a file beside path that then
// replaces it, so the old file stays whole unless the new one is complete.
// False when the file could not be written.
bool WriteLines(const char* path, const CStringArray& lines);

// Adds one entry at the end of the file, creating it when missing.
bool AppendLine(const char* path, const char* line);

// Makes the file empty, creating it when missing.
bool CreateEmptyFile(const char* path);
