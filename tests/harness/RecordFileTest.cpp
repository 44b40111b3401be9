// Record files written by doubles in threads of the test and in other
// processes at the same moment, as a mail double's are when mails run at
// once: every line arrives whole and none is lost.
#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/UniqueHandle.h"
#include "process/ChildProcess.h"
#include "process/Environment.h"
#include "process/UniqueObjectName.h"
#include "record/RecordFile.h"
#include "record/RecordLinePayload.h"
#include "system/TestFiles.h"

namespace {

// The variable that names the record file; its name is also passed to each child on its command
// line.
const char kVariable[] = "VELSOR_TEST_RECORD";
constexpr int kLines = 150;
// Milliseconds allowed for every wait, so a stuck writer fails the test instead of hanging it.
constexpr DWORD kWait = 30000;

struct ThreadWriter {
    std::string name;
    HANDLE go;
};

// Each thread waits on the shared go event so that all writers append at the same moment; it
// returns 1 on a time-out or any exception, 0 otherwise, and the exit code is checked after the
// join.
DWORD WINAPI WriteLines(LPVOID argument)
{
    const ThreadWriter* writer = static_cast<const ThreadWriter*>(argument);
    if (WaitForSingleObject(writer->go, kWait) != WAIT_OBJECT_0)
        return 1;
    try {
        for (int line = 0; line < kLines; ++line)
            AppendPayloadLine(kVariable, writer->name, line);
    } catch (...) {
        return 1;
    }
    return 0;
}

TEST(RecordFile, LinesOfWritersAppendingAtOnceArriveWhole)
{
    struct Row {
        const char* name;
        int threads;
        int processes;
    } rows[] = {
        { "threads", 8, 0 },
        { "processes", 0, 4 },
        { "threads and processes", 4, 4 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir folder;
        // The record path is set in the environment before any child starts or any thread writes.
        ScopedEnvironment environment({ { kVariable, folder.File("record.txt") } });
        // Unique names keep concurrent runs from sharing the semaphore or the event.
        const std::string readyName = UniqueObjectName("ready");
        const std::string goName = UniqueObjectName("go");
        // CreateSemaphoreA needs a maximum count of at least 1, hence the +1 for the case with no
        // processes; one release is awaited per child.
        KernelHandle ready(CreateSemaphoreA(nullptr, 0, row.processes + 1, readyName.c_str()));
        // Manual-reset, so a single SetEvent frees every waiting thread and process.
        KernelHandle go(CreateEventA(nullptr, TRUE, FALSE, goName.c_str()));
        ASSERT_TRUE(ready && go);

        std::vector<std::string> writers;
        std::vector<std::unique_ptr<ChildProcess>> processes;
        for (int i = 0; i < row.processes; ++i) {
            writers.push_back("process" + std::to_string(i));
            processes.emplace_back(new ChildProcess);
            // Child arguments: variable name, writer name, line count, ready name and go name.
            const std::string tail = std::string(kVariable) + " " + writers.back() + " " + std::to_string(kLines) +
                                     " " + readyName + " " + goName;
            ASSERT_TRUE(processes.back()->Start(BinPath("velsor_record_appender.exe"), tail.c_str()));
        }
        for (int i = 0; i < row.processes; ++i)
            ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(ready.Get(), kWait)) << "a writer process did not start";
        // All ThreadWriters are in place before any thread starts, because push_back could move
        // them and leave the threads' pointers dangling.
        std::vector<ThreadWriter> threadWriters;
        for (int i = 0; i < row.threads; ++i) {
            threadWriters.push_back({ "thread" + std::to_string(i), go.Get() });
            writers.push_back(threadWriters.back().name);
        }
        std::vector<KernelHandle> threads;
        for (ThreadWriter& writer : threadWriters) {
            threads.emplace_back(CreateThread(nullptr, 0, WriteLines, &writer, 0, nullptr));
            ASSERT_TRUE(threads.back());
        }

        // Go is set only once every child has signalled ready and every thread exists.
        SetEvent(go.Get());
        for (KernelHandle& thread : threads) {
            EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread.Get(), kWait));
            DWORD code = 1;
            EXPECT_TRUE(GetExitCodeThread(thread.Get(), &code) && code == 0);
        }
        for (auto& process : processes) {
            EXPECT_TRUE(process->WaitForExit(kWait));
            EXPECT_EQ(0u, process->ExitCode());
        }

        const std::vector<RecordEntry> record = ReadRecord(folder.File("record.txt"));
        // A lost line shows here as a short total.
        EXPECT_EQ(writers.size() * kLines, record.size());
        // Counts the lines seen per writer; the count so far is the number the next line must
        // carry, so lines must also keep their writer's order.
        std::map<std::string, int> next;
        int broken = 0;
        for (const RecordEntry& entry : record) {
            const std::string writer = entry.Get("writer");
            const int line = next[writer]++;
            // A line cut or mixed with another's breaks its event, number or payload.
            if (entry.event != kPayloadEvent || entry.Get("number") != std::to_string(line) ||
                entry.Get("payload") != LinePayload(writer, line))
                ++broken;
        }
        EXPECT_EQ(0, broken) << "lines cut, mixed or out of their writer's order";
        for (const std::string& writer : writers)
            EXPECT_EQ(kLines, next[writer]) << writer;
    }
}

}  // namespace
