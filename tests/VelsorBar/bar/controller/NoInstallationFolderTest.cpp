// Bars of a process whose installation folder is unknown, started in a
// folder that holds the user's own files under the names the bar's files
// have: the bars read, write and delete none of them, show empty
// collections and tell the user once that the installation is incomplete.
#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <string>

#include "kit/UniqueHandle.h"
#include "process/ChildProcess.h"
#include "system/TestFiles.h"

namespace {

using Files = std::map<std::string, std::string>;

// Every file below folder (names relative to it) with its bytes.
void ReadTree(const std::string& folder, const std::string& relative, Files& files)
{
    WIN32_FIND_DATAA found;
    FindHandle find(FindFirstFileA((folder + relative + "*").c_str(), &found));
    if (!find)
        return;
    do {
        const std::string name = found.cFileName;
        if (name == "." || name == "..")
            continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            ReadTree(folder, relative + name + "\\", files);
            continue;
        }
        std::string bytes;
        ReadFileBytes(folder + relative + name, &bytes);
        files[relative + name] = bytes;
    } while (FindNextFileA(find.Get(), &found));
}

TEST(NoInstallationFolder, TheUsersFilesStayAndTheUserIsToldOnce)
{
    // With "SysPath" empty the bar's data files would be these names,
    // taken from the working folder.
    const Files own = {
        { "mail.html", "<p>the user's own page</p>" },
        { "mail.html.new", "the user's own draft" },
        { "tmail.html", "<p>$T</p>" },
        { "engines.cfg", "the user's own engines" },
        { "index.txt", "Mine\n" },
        { "Mine.vlx", "the user's own category" },
        { "db\\homepage.vlx", "the user's own Homepage" },
        { "db\\index\\index.txt", "Mine\n" },
        { "db\\index\\Mine.vlx", "the user's own category" },
    };
    const char* rows[] = { "empty", "missing" };
    for (const char* row : rows) {
        SCOPED_TRACE(std::string("SysPath ") + row);
        TempDir folder;
        ASSERT_TRUE(CreateDirectoryA(folder.File("db").c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryA(folder.File("db\\index").c_str(), nullptr));
        for (const auto& file : own)
            ASSERT_TRUE(WriteFileBytes(folder.File(file.first), file.second)) << file.first;

        ChildProcess bars;
        ASSERT_TRUE(bars.Start(BinPath("velsor_bare_bar.exe"), row, {}, folder.Path()));
        ASSERT_TRUE(bars.WaitForExit(30000));
        EXPECT_EQ(0u, bars.ExitCode()) << "1: not told once, 2: a collection showed sites, 4: a mail page was built";

        Files after;
        ReadTree(folder.Path(), "", after);
        EXPECT_EQ(own, after);
    }
}

}  // namespace
