#include "dialogs/LineFile.h"

#include <stdio.h>
#include <string.h>
#include <windows.h>

#include "CString.h"
#include "kit/UniqueHandle.h"

namespace {

const int kLineBuffer = 500;

bool WriteAll(FILE* file, const CStringArray& lines)
{
    for (int i = 0; i < lines.GetCount(); ++i) {
        if (fprintf(file, "%s\n", lines[i].Text()) < 0)
            return false;
    }
    return true;
}

}  // namespace

bool ReadLines(const char* path, CStringArray& lines)
{
    StdFile file(fopen(path, "rt"));
    if (!file)
        return false;
    char line[kLineBuffer];
    while (fgets(line, sizeof line, file.Get())) {
        char* feed = strchr(line, '\n');
        if (feed)
            *feed = 0;
        lines.Add(line);
    }
    return true;
}

bool WriteLines(const char* path, const CStringArray& lines)
{
    CString temporary;
    temporary.Format("%s.tmp", path);
    FILE* file = fopen(temporary.Text(), "wt");
    if (!file)
        return false;
    bool written = WriteAll(file, lines);
    written = fclose(file) == 0 && written;
    written = written && MoveFileExA(temporary.Text(), path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!written)
        DeleteFileA(temporary.Text());
    return written;
}

bool AppendLine(const char* path, const char* line)
{
    StdFile file(fopen(path, "at"));
    return file && fprintf(file.Get(), "%s\n", line) >= 0;
}

bool CreateEmptyFile(const char* path)
{
    StdFile file(fopen(path, "wt"));
    return static_cast<bool>(file);
}
