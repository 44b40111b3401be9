// Every file of the user's written through the bar or the class library
// reaches the disk before it takes the old file's place: the new content
// goes to a temporary file, which is flushed and only then renamed over the
// file, written through. The calls the program and the class library make
// to the system are recorded from their import tables. A window reading
// the file meanwhile never keeps that rename from happening.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "DialogFixture.h"
#include "Db.h"
#include "IndexCollection.h"
#include "ObjectURL.h"
#include "StringArray.h"
#include "dialogs/LineFile.h"
#include "kit/UniqueHandle.h"
#include "store/CollectionFileEdit.h"
#include "store/IndexFileEdit.h"
#include "system/ImportTable.h"

namespace {

std::vector<std::string> s_calls;
void* s_flush = nullptr;
void* s_move = nullptr;

BOOL WINAPI RecordedFlush(HANDLE file)
{
    s_calls.push_back("flush");
    return reinterpret_cast<BOOL(WINAPI*)(HANDLE)>(s_flush)(file);
}

BOOL WINAPI RecordedMove(LPCSTR from, LPCSTR to, DWORD flags)
{
    s_calls.push_back(std::string("move ") + from + " -> " + to +
                      ((flags & MOVEFILE_WRITE_THROUGH) ? ", written through" : ""));
    return reinterpret_cast<BOOL(WINAPI*)(LPCSTR, LPCSTR, DWORD)>(s_move)(from, to, flags);
}

// FlushFileBuffers and MoveFileExA taken over in this program (the bar's
// objects) and in the class library while the object lives.
class WriteRecorder {
public:
    WriteRecorder()
    {
        HMODULE kernel = GetModuleHandleA("kernel32.dll");
        s_flush = reinterpret_cast<void*>(GetProcAddress(kernel, "FlushFileBuffers"));
        s_move = reinterpret_cast<void*>(GetProcAddress(kernel, "MoveFileExA"));
        for (HMODULE module : { GetModuleHandleA(nullptr), GetModuleHandleA("VelsorBar.dll") }) {
            Take(module, s_flush, reinterpret_cast<void*>(RecordedFlush));
            m_modulesWithoutMove += Take(module, s_move, reinterpret_cast<void*>(RecordedMove)) == 0;
        }
        s_calls.clear();
    }
    ~WriteRecorder()
    {
        for (const Taken& taken : m_taken)
            PutImport(taken.slot, taken.system);
    }

    // Each module renames through its import table (a module that never
    // flushes has no flush to take over).
    bool Ok() const { return m_modulesWithoutMove == 0; }

private:
    struct Taken {
        void** slot;
        void* system;
    };

    // The number of slots taken over.
    size_t Take(HMODULE module, void* system, void* recorded)
    {
        const std::vector<void**> slots = ImportSlotsHolding(module, "kernel32.dll", system);
        for (void** slot : slots) {
            PutImport(slot, recorded);
            m_taken.push_back({ slot, system });
        }
        return slots.size();
    }

    std::vector<Taken> m_taken;
    int m_modulesWithoutMove = 0;
};

class DurableWrites : public DialogFixture {};

// Reads a file on a thread of its own, as another window does, again and
// again (a millisecond apart, so that the writer gets the processor too)
// until stopped.
struct ReaderLoop {
    std::function<void()> read;
    volatile LONG stop = 0;
    LONG reads = 0;

    static DWORD WINAPI Run(LPVOID context)
    {
        ReaderLoop* reader = static_cast<ReaderLoop*>(context);
        while (InterlockedCompareExchange(&reader->stop, 0, 0) == 0) {
            reader->read();
            ++reader->reads;
            Sleep(1);
        }
        return 0;
    }
};

}  // namespace

TEST_F(DurableWrites, TheTemporaryFileIsFlushedBeforeItReplacesTheFile)
{
    const Site site = SiteAt("Added", "http://added.example/");
    CObjectURL added(site.link.c_str(), site.headerTitle.c_str(), site.url.c_str(), "", "");
    const struct {
        const char* name;
        std::string path;
        std::function<bool()> write;
    } cases[] = {
        { "index.txt, by the bar", IndexFile(),
          [&] { return IndexFileEdit(IndexFolder().c_str()).Append("Cars") == EditOutcome::kWritten; } },
        { "a line file, by the bar", install.File("engines.lst"),
          [&] {
              CStringArray names;
              names.Add("Pelton");
              return WriteLines(install.File("engines.lst").c_str(), names);
          } },
        { "a collection file, by the class library", install.File(kHomepage),
          [&] {
              return CollectionFileEdit(install.File(kHomepage).c_str(), "Homepage", "").Append(added) ==
                     EditOutcome::kWritten;
          } },
    };
    MakeCategories({ "News" });
    WriteRecorder recorder;
    ASSERT_TRUE(recorder.Ok());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s_calls.clear();
        ASSERT_TRUE(c.write());
        EXPECT_EQ((std::vector<std::string>{ "flush", "move " + c.path + ".tmp -> " + c.path + ", written through" }),
                  s_calls);
        EXPECT_FALSE(FileExists(c.path + ".tmp"));
    }
    EXPECT_EQ((std::vector<std::string>{ "News", "Cars" }), Lines(IndexFile()));
    EXPECT_EQ((std::vector<std::string>{ "Pelton" }), Lines(install.File("engines.lst")));
    EXPECT_EQ((std::vector<Site>{ site }), install.ReadCollection(kHomepage));
}

// Another window reading a file never makes this window's write of it fail:
// while a thread reads it in a loop, as a bar's view, an organiser or the
// Index does, a hundred sites (or categories) are added one by one, and
// every one lands.
TEST_F(DurableWrites, AWindowReadingTheFileNeverMakesAWriteFail)
{
    const std::string homepage = install.File(kHomepage);
    const std::string indexFolder = IndexFolder();
    const struct {
        const char* name;
        bool index;  // else the Homepage
        std::function<void()> read;
    } cases[] = {
        { "the Homepage, read as a view loads it", false,
          [&] {
              CObjectsList sites;
              CString engineName, collectionURL;
              CDb("2.08").Read(homepage.c_str(), sites, engineName, collectionURL);
          } },
        { "index.txt, read as the organisers read it", true,
          [&] {
              CStringArray names;
              ReadLines(IndexFile().c_str(), names);
          } },
        { "index.txt, read as the Index reads it", true, [&] { CIndexCollection index(indexFolder.c_str()); } },
    };
    const int kSites = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeCategories({ "News" });
        install.WriteCollection(kHomepage, {});
        ReaderLoop reader{ c.read };
        KernelHandle thread(CreateThread(nullptr, 0, ReaderLoop::Run, &reader, 0, nullptr));
        ASSERT_TRUE(thread);
        int written = 0;
        for (int k = 0; k < kSites; ++k) {
            const std::string name = "Site " + std::to_string(k);
            const CObjectURL site("http://site.example/", name.c_str(), "http://site.example/", "", "");
            const EditOutcome outcome = c.index ? IndexFileEdit(indexFolder.c_str()).Append(name.c_str())
                                                : CollectionFileEdit(homepage.c_str(), "Homepage", "").Append(site);
            written += outcome == EditOutcome::kWritten;
        }
        InterlockedExchange(&reader.stop, 1);
        ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread.Get(), 20000));

        EXPECT_EQ(kSites, written);
        EXPECT_GT(reader.reads, 0);
        if (c.index)
            EXPECT_EQ(size_t(kSites + 1), Lines(IndexFile()).size());
        else
            EXPECT_EQ(size_t(kSites), install.ReadCollection(kHomepage).size());
    }
}
