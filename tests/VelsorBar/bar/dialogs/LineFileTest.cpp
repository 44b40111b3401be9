// Line files ("index.txt", "engines.lst") read as text mode reads them,
// telling a missing file from one that cannot be read now, and written
// whole with CR LF line ends.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "StringArray.h"
#include "dialogs/LineFile.h"
#include "kit/UniqueHandle.h"
#include "system/TestFiles.h"

namespace {

// Copies each entry's Text() into a std::vector so that gtest can compare and print whole lists at
// once.
std::vector<std::string> Names(const CStringArray& lines)
{
    std::vector<std::string> names;
    for (int i = 0; i < lines.GetCount(); ++i)
        names.push_back(lines[i].Text());
    return names;
}

}  // namespace

TEST(LineFile, ReadsLinesAsTextModeDoes)
{
    // By the cases below, a 499-character line and its line feed come back as that line plus an
    // empty one, and a 501-character line comes back as 499 characters and then "yz".
    const std::string long499(499, 'x');
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        { "line feeds", "News\nSports\n", { "News", "Sports" } },
        { "CR LF", "News\r\nSports\r\n", { "News", "Sports" } },
        { "no line end at the end", "News\nSports", { "News", "Sports" } },
        { "empty lines kept", "News\n\nSports\n", { "News", "", "Sports" } },
        { "a lone CR stays", "a\rb\n", { "a\rb" } },
        { "Ctrl-Z ends the file", "News\n\x1aSports\n", { "News" } },
        { "empty file", "", {} },
        { "499 characters and a line feed", long499 + "\nNext\n", { long499, "", "Next" } },
        { "a longer line in pieces", long499 + "yz\n", { long499, "yz" } },
    };
    TempDir folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case rewrites the same index.txt in the one folder.
        ASSERT_TRUE(WriteFileBytes(folder.File("index.txt"), c.bytes));
        CStringArray lines;
        // Seeded so that the check shows ReadLines appends after existing entries instead of
        // clearing the array.
        lines.Add("before");
        EXPECT_EQ(FileRead::kRead, ReadLines(folder.File("index.txt").c_str(), lines));
        std::vector<std::string> expected = c.lines;
        expected.insert(expected.begin(), "before");
        EXPECT_EQ(expected, Names(lines));
    }
}

TEST(LineFile, MissingAndUnreadableFilesAreToldApart)
{
    TempDir folder;
    const std::string path = folder.File("index.txt");
    // Written once for all cases, so the "missing" case, which deletes it, has to come last.
    ASSERT_TRUE(WriteFileBytes(path, "News\n"));
    const struct {
        const char* name;
        bool hold;
        bool remove;
        FileRead read;
    } cases[] = {
        { "read", false, false, FileRead::kRead },
        { "held by another program", true, false, FileRead::kUnreadable },
        { "missing", false, true, FileRead::kMissing },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop so that a held handle closes at the end of its case, before the
        // next one runs.
        FileHandle held;
        if (c.hold)
            held.Attach(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_EQ(c.hold, static_cast<bool>(held));
        if (c.remove)
            ASSERT_TRUE(DeleteFileA(path.c_str()));
        CStringArray lines;
        EXPECT_EQ(c.read, ReadLines(path.c_str(), lines));
        // Only a successful read adds the single line "News"; a failed one leaves the array empty.
        EXPECT_EQ(c.read == FileRead::kRead ? 1 : 0, lines.GetCount());
    }
}

TEST(LineFile, WritesEveryEntryWithCrLfAndLeavesNoTemporaryFile)
{
    TempDir folder;
    const std::string path = folder.File("engines.lst");
    // The old content is 23 bytes and the new is 18, so leftover old bytes would show as a tail.
    ASSERT_TRUE(WriteFileBytes(path, "Old\nLonger old content\n"));
    CStringArray lines;
    for (const char* name : { "Pelton", "", "Tamsel" })
        lines.Add(name);
    ASSERT_TRUE(WriteLines(path.c_str(), lines));
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(path, &bytes));
    EXPECT_EQ("Pelton\r\n\r\nTamsel\r\n", bytes);
    // engines.lst is the only entry left, so no temporary file remains.
    EXPECT_EQ((std::vector<std::string>{ "engines.lst" }), FolderEntries(folder.Path()));
}
