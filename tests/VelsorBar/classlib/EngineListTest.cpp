// The engine list: the scrambled engine file read and written, the page
// address lookup, the lists derived from the selection file, and the
// small pair list behind them.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "DataList.h"
#include "EngineData.h"
#include "EngineList.h"
#include "system/MsgBoxCatcher.h"
#include "system/RegistrySandbox.h"
#include "SettingsFixture.h"
#include "system/TestFiles.h"

namespace {

// Preset into out parameters so a test can see whether a call wrote them.
const int kPoison = (int)0xdeadbeef;
// Key under HKEY_LOCAL_MACHINE, inside the registry sandbox, from which the settings read SysPath
// and Engine.
const char kProductKey[] = "Software\\Velsor-Com\\Velsor";
// The exact text of the warning shown when a file holds more records than its count line
// announces.
const char kTooMany[] = "33- Problem - number of search engines more than allowd!";

// Each byte is XORed with 0xB5, so scrambling twice gives the plain text back. Example: 0xB5
// becomes 0, 0xBF becomes 0x0A (line feed), 0xB8 becomes 0x0D (carriage return) and 0xAF becomes
// 0x1A; the save test expects these bytes to be refused.
std::string Scrambled(const std::string& plain)
{
    std::string bytes = plain;
    for (char& c : bytes)
        c = (char)(c ^ 0xB5);
    return bytes;
}

// An engine file as the text-mode writer lays it out.
std::string EngineFile(const std::string& countLine, const std::vector<std::string>& records)
{
    // The count line stays plain. Only the records are scrambled; the CR LF after each is not.
    std::string bytes = countLine + "\r\n";
    for (const std::string& record : records)
        bytes += Scrambled(record) + "\r\n";
    return bytes;
}

std::string Golden(const std::string& name)
{
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(SourcePath("VelsorBar/classlib/fixtures/engines/" + name), &bytes)) << name;
    return bytes;
}

// Quotes the text so that an empty text and a null pointer print differently.
std::string Text(const char* text)
{
    return text ? "\"" + std::string(text) + "\"" : "(null)";
}

// Every field of a record, for comparing two records at once.
std::vector<std::string> Fields(const CEngineData& r)
{
    // The labels follow the keys of the engine file, and comparing two of these vectors shows in a
    // failure exactly which fields differ.
    return {
        "url " + Text(r.GetURL()), "rtURL " + Text(r.GetRootURL()), "param " + Text(r.GetURLparam()),
        "q " + Text(r.TitleQuery()), "name " + Text(r.EngineName()), "fnc " + Text(r.GetFunc()),
        "arg " + Text(r.ArgName()), "argValue " + Text(r.ArgValue()), "actv " + std::to_string(r.Active()),
        "ele " + Text(r.GetElem()), "sec " + Text(r.GetSec()), "nxt " + Text(r.GetNext()),
        "prv " + Text(r.GetPrev()), "href " + Text(r.GetHref()), "ig " + Text(r.GetIgnor()),
        "elemLink " + Text(r.GetElemLink()), "elemTitle " + Text(r.GetElemTitle()),
        "root " + std::to_string(r.GetRoot()), "mainDesc " + std::to_string(r.GetMainElemDescription()),
    };
}

// The three records of the golden file, built field by field.
std::vector<CEngineData> GoldenRecords()
{
    // Pelton fills every field. Helper has only a name, an element and active set to 0. Tamsel has
    // a URL, a query, a name, a paging label and root.
    std::vector<CEngineData> records(3);
    CEngineData& pelton = records[0];
    pelton.SetURL("search.pelton.example/find");
    pelton.SetTitleQuery("query");
    pelton.SetEngineName("Pelton");
    pelton.SetElem("LI");
    pelton.SetSec("res");
    pelton.SetNext("Next page");
    pelton.SetPrev("Previous page");
    pelton.SetFunc("CollectGeneric");
    pelton.SetHref("/url");
    pelton.SetIgnor("sponsored");
    pelton.SetElemLink("A");
    pelton.SetElemTitle("H3");
    pelton.SetArgName("tab");
    pelton.SetArgValue("web");
    pelton.SetRoot(1);
    pelton.SetRootURL("http://search.pelton.example/find?query=");
    pelton.SetMainElemDescription(1);
    CEngineData& helper = records[1];
    helper.SetEngineName("Helper");
    helper.SetElem("DIV");
    helper.SetActive(0);
    CEngineData& tamsel = records[2];
    tamsel.SetURL("tamsel.example/results");
    tamsel.SetTitleQuery("p");
    tamsel.SetEngineName("Tamsel");
    tamsel.SetNext("More");
    tamsel.SetRoot(1);
    return records;
}

// A list of the given records, through a file of the same records.
void LoadRecords(CEngineList& list, const TempDir& dir, const std::vector<std::string>& records)
{
    // The count line always matches the records given. An ASSERT in a void helper returns only
    // from the helper, so the calling test carries on after a failure here.
    std::string path = dir.File("list.cfg");
    ASSERT_TRUE(WriteFileBytes(path, EngineFile(std::to_string(records.size()), records)));
    ASSERT_EQ(1, list.Load(path.c_str()));
    ASSERT_EQ((int)records.size(), list.GetSize());
}

// Every count and lookup answers empty, and GetData at 0 leaves the record it is given untouched.
void ExpectEmpty(const CEngineList& list)
{
    EXPECT_EQ(0, list.GetSize());
    EXPECT_EQ(0, list.GetActiveEnginesCount());
    EXPECT_EQ(0, list.GetUserEnginesCount());
    EXPECT_EQ(0, list.GetMenuEnginesCount());
    EXPECT_EQ(0, list.GetCurrent());
    EXPECT_STREQ("", list.GetMenuEngineURL(0));
    EXPECT_STREQ("", list.GetActiveEngine(0));
    CEngineData data;
    data.SetEngineName("untouched");
    EXPECT_EQ(0, list.GetData(0, data));
    EXPECT_STREQ("untouched", data.EngineName());
}

// Every test runs with settings of its own, loaded from a private registry
// whose product key names the test's folder as the installation folder and
// "Tamsel" as the engine; any box is caught.
class EngineListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_registry.Ok());
        // SysPath names this test's folder, so the selection file that WriteSelection puts there
        // is the one found.
        ASSERT_TRUE(RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, kProductKey, "SysPath", m_folder.Path().c_str()));
        ASSERT_TRUE(RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, kProductKey, "Engine", "Tamsel"));
        // The test's settings are made after the registry is filled and replace the shared
        // instance; the previous instance is kept for TearDown.
        m_settings.reset(new TestSettings(nullptr, nullptr));
        m_replaced = TestSettings::ReplaceInstance(m_settings.get());
    }

    // Runs before the members are destroyed, so the shared pointer goes back to the previous
    // instance before m_settings deletes this one.
    void TearDown() override { TestSettings::ReplaceInstance(m_replaced); }

    std::string File(const std::string& name) const { return m_folder.File(name); }
    void WriteSelection(const std::string& lines) { ASSERT_TRUE(WriteFileBytes(File("engines.lst"), lines)); }
    // Counts the caught boxes whose text matches exactly.
    int BoxesSaying(const char* text) const
    {
        int count = 0;
        for (const CaughtBox& box : m_catcher.Boxes())
            count += box.text == text;
        return count;
    }

    TempDir m_folder;
    RegistrySandbox m_registry;
    MsgBoxCatcher m_catcher;
    std::unique_ptr<TestSettings> m_settings;
    CSettings* m_replaced = nullptr;
};

}  // namespace

// ---- CDataList ------------------------------------------------------------

TEST(DataList, KeepsPairsInOrderAndDropsThemWhenFull)
{
    // Room for two pairs, so the third is dropped. Insert takes a CString and Inset a plain text;
    // both add a pair at the end.
    CDataList list(2);
    list.Inset("one", 1);
    list.Insert(CString("two"), 2);
    list.Inset("three", 3);
    ASSERT_EQ(2, list.GetCount());
    EXPECT_STREQ("one", list.GetString(0));
    EXPECT_EQ(1, list.GetValue(0));
    EXPECT_STREQ("two", list.GetString(1));
    EXPECT_EQ(2, list.GetValue(1));

    // Positions outside the pairs answer an empty text and 0.
    for (int index : { -1, 2, 100 }) {
        SCOPED_TRACE(index);
        EXPECT_STREQ("", list.GetString(index));
        EXPECT_EQ(0, list.GetValue(index));
    }
}

TEST(DataList, InListFindsTheFirstExactName)
{
    CDataList list(4);
    list.Inset("Pelton", 10);
    list.Inset("Tamsel", 20);
    list.Inset("Tamsel", 30);
    // Names must match exactly, case included. The second Tamsel, at index 2, is never reached,
    // "tamsel" and "Tams" are not found, and on no match the index keeps its preset value.
    static const struct { const char* name; int found; int index; } cases[] = {
        { "Tamsel", 1, 1 },
        { "Pelton", 1, 0 },
        { "tamsel", 0, kPoison },
        { "Tams", 0, kPoison },
        { nullptr, 0, kPoison },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "NULL");
        int index = kPoison;
        EXPECT_EQ(c.found, list.InList(c.name, index));
        EXPECT_EQ(c.index, index);
    }
}

// A copy gets room for its count plus one, whatever the source's room. From two pairs it takes
// "c", drops "d" and stops at three.
TEST(DataList, CopiesHoldTheSourcePairsWithRoomForOneMore)
{
    CDataList source(5);
    source.Inset("a", 1);
    source.Inset("b", 2);
    CDataList copy(source);
    CDataList assigned(1);
    assigned.Inset("old", 9);
    assigned = source;
    for (CDataList* list : { &copy, &assigned }) {
        ASSERT_EQ(2, list->GetCount());
        EXPECT_STREQ("a", list->GetString(0));
        EXPECT_EQ(2, list->GetValue(1));
        list->Inset("c", 3);
        list->Inset("d", 4);
        EXPECT_EQ(3, list->GetCount());
        EXPECT_STREQ("c", list->GetString(2));
    }
    EXPECT_EQ(2, source.GetCount());
    // The copy holds its own strings, not the source's pointers.
    EXPECT_NE(source.GetString(0), copy.GetString(0));
}

TEST(DataList, ResetEmptiesAndReleaseLeavesNoRoom)
{
    CDataList list(1);
    list.Inset("a", 1);
    // Reset empties the list and sets room for three, so "w" is dropped.
    list.Reset(3);
    EXPECT_EQ(0, list.GetCount());
    list.Inset("x", 1);
    list.Inset("y", 2);
    list.Inset("z", 3);
    list.Inset("w", 4);
    EXPECT_EQ(3, list.GetCount());

    // After Release the list has no room, and inserts are ignored.
    list.Release();
    EXPECT_EQ(0, list.GetCount());
    list.Inset("a", 1);
    EXPECT_EQ(0, list.GetCount());
    EXPECT_STREQ("", list.GetString(0));
}

// ---- Engine file -----------------------------------------------------------

TEST(EngineFileFixture, GoldenFileIsTheReadableRecordsScrambled)
{
    // records.txt holds the three records in readable form, one per line ending in a line feed;
    // only terminated lines are taken.
    std::string plain = Golden("records.txt");
    std::vector<std::string> records;
    for (size_t start = 0, end; (end = plain.find('\n', start)) != std::string::npos; start = end + 1)
        records.push_back(plain.substr(start, end - start));
    ASSERT_EQ(3u, records.size());
    // Scrambled under a count line of 3, they must give engines.cfg byte for byte, so the golden
    // file and the readable one cannot drift apart.
    EXPECT_EQ(EngineFile("3", records), Golden("engines.cfg"));
}

TEST_F(EngineListTest, LoadsEveryFieldOfTheGoldenFile)
{
    CEngineList list;
    ASSERT_EQ(1, list.Load(SourcePath("VelsorBar/classlib/fixtures/engines/engines.cfg").c_str()));
    ASSERT_EQ(3, list.GetSize());
    std::vector<CEngineData> expected = GoldenRecords();
    // The reader keeps what the file holds: an empty rtURL is an empty text.
    expected[2].SetRootURL("");
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        CEngineData loaded;
        ASSERT_EQ(1, list.GetData(i, loaded));
        EXPECT_EQ(Fields(expected[i]), Fields(loaded));
    }
    // A file whose count matches its records shows no box.
    EXPECT_EQ(0, m_catcher.Count());
}

TEST_F(EngineListTest, SavesRecordsByteForByteAsTheGoldenFileAndReadsThemBack)
{
    std::vector<CEngineData> built = GoldenRecords();
    CEngineList list;
    // Placeholder records give a list of three, whose entries are then replaced by the built ones.
    LoadRecords(list, m_folder, { " name=a  d=d ", " name=b  d=d ", " name=c  d=d " });
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(1, list.SetData(i, built[i]));

    std::string path = File("engines.cfg");
    ASSERT_EQ(1, list.Save(path.c_str()));
    std::string saved;
    ASSERT_TRUE(ReadFileBytes(path, &saved));
    // The saved file matches the golden one byte for byte, and no ".tmp" file is left behind.
    EXPECT_EQ(Golden("engines.cfg"), saved);
    EXPECT_FALSE(FileExists(path + ".tmp"));

    CEngineList reread;
    ASSERT_EQ(1, reread.Load(path.c_str()));
    ASSERT_EQ(3, reread.GetSize());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        CEngineData loaded;
        ASSERT_EQ(1, reread.GetData(i, loaded));
        EXPECT_EQ(Fields(built[i]), Fields(loaded));
    }
}

TEST_F(EngineListTest, LoadThenSaveReproducesTheGoldenFile)
{
    CEngineList list;
    ASSERT_EQ(1, list.Load(SourcePath("VelsorBar/classlib/fixtures/engines/engines.cfg").c_str()));
    std::string path = File("copy.cfg");
    // An existing file at the target, which Save must replace.
    ASSERT_TRUE(WriteFileBytes(path, "an older file"));
    ASSERT_EQ(1, list.Save(path.c_str()));
    std::string saved;
    ASSERT_TRUE(ReadFileBytes(path, &saved));
    EXPECT_EQ(Golden("engines.cfg"), saved);
}

TEST_F(EngineListTest, ReadsFlagsAndDecodesValues)
{
    // "actv=0", "actv=x" and an empty actv all read as inactive, while no actv key reads as
    // active. root=10 and mainDesc=1x read as 1. "+" decodes to a blank and %3C to '<', but %4G,
    // not two hex digits, is left as is. Keys match case exactly, so Nxt and NXT are not nxt.
    static const struct {
        const char* record;
        int active;
        int root;
        int mainDesc;
        const char* next;
    } cases[] = {
        { " name=a actv=0  d=d ", 0, 0, 0, nullptr },
        { " name=a actv=x  d=d ", 0, 0, 0, nullptr },
        { " name=a actv=  d=d ", 0, 0, 0, nullptr },
        { " name=a  d=d ", 1, 0, 0, nullptr },
        { " name=a actv=1 root=10 mainDesc=1x  d=d ", 1, 1, 1, nullptr },
        { " name=a root=2 mainDesc=0 ", 1, 0, 0, nullptr },
        { " name=a nxt=Next+page  d=d ", 1, 0, 0, "Next page" },
        { " name=a nxt=%3Cb%3E%4G  d=d ", 1, 0, 0, "<b>%4G" },
        { " name=a Nxt=x NXT=y  d=d ", 1, 0, 0, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        CEngineList list;
        // Each record is loaded alone, in a list of one.
        LoadRecords(list, m_folder, { c.record });
        CEngineData data;
        ASSERT_EQ(1, list.GetData(0, data));
        EXPECT_EQ(c.active, data.Active());
        EXPECT_EQ(c.root, data.GetRoot());
        EXPECT_EQ(c.mainDesc, data.GetMainElemDescription());
        EXPECT_STREQ(c.next, data.GetNext());
        EXPECT_STREQ("a", data.EngineName());
    }
}

TEST_F(EngineListTest, MoreRecordsThanAnnouncedWarnOnceAndKeepTheAnnouncedOnes)
{
    // A blank line after the last record counts as a record, so it warns the same way a third
    // record does.
    static const struct {
        const char* name;
        std::string bytes;
        int loaded;
    } cases[] = {
        { "three records for two", EngineFile("2", { " name=a ", " name=b ", " name=c " }), 2 },
        { "a final empty line", EngineFile("2", { " name=a ", " name=b " }) + "\r\n", 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_catcher.Clear();
        ASSERT_TRUE(WriteFileBytes(File("many.cfg"), c.bytes));
        CEngineList list;
        EXPECT_EQ(1, list.Load(File("many.cfg").c_str()));
        EXPECT_EQ(c.loaded, list.GetSize());
        // The warning is shown once, not once per extra record.
        EXPECT_EQ(1, BoxesSaying(kTooMany));
        const CaughtBox& box = m_catcher.Boxes().back();
        EXPECT_EQ(kTooMany, box.text);
        EXPECT_EQ("Velsor Warning", box.caption);
        // Warning icon, an OK button and no owner window.
        EXPECT_EQ((UINT)MB_ICONWARNING, box.icon);
        EXPECT_EQ("OK", box.buttons);
        EXPECT_EQ(nullptr, box.owner);
        CEngineData data;
        // The second announced record is kept.
        ASSERT_EQ(1, list.GetData(1, data));
        EXPECT_STREQ("b", data.EngineName());
    }
}

// A record of that many keys, and the empty argument of its closing blank.
std::string RecordOfKeys(int keys)
{
    // "name" plus keys minus one "kN=v" pairs makes that many keys, and the closing blank adds one
    // empty argument. Example: RecordOfKeys(49) has 49 keys and 50 arguments, the most a record
    // holds, while RecordOfKeys(52) has 53 arguments.
    std::string record = " name=Long";
    for (int i = 1; i < keys; ++i)
        record += " k" + std::to_string(i) + "=v";
    return record + " ";
}

// Read under a lock, a faulty file says nothing; what is wrong with it is
// told afterwards, once: the same file read again, by this list or another,
// is not told about again until it changes.
TEST_F(EngineListTest, FileProblemsReadUntoldAreToldOnceAfterwards)
{
    const std::string tooLong = "12 - Number of  arguments is too high";
    const struct {
        const char* name;
        std::string bytes;
        std::string changed;  // the file after another patch, still faulty (another size)
        std::vector<std::string> told;
    } cases[] = {
        { "a final empty line",
          EngineFile("2", { " name=a ", " name=b " }) + "\r\n",
          EngineFile("2", { " name=a ", " name=bb " }) + "\r\n",
          { kTooMany } },
        { "more records than announced",
          EngineFile("1", { " name=a ", " name=b " }),
          EngineFile("1", { " name=a ", " name=b ", " name=c " }),
          { kTooMany } },
        { "a record too long",
          EngineFile("1", { RecordOfKeys(52) }),
          EngineFile("1", { RecordOfKeys(53) }),
          { tooLong } },
        { "fifty arguments, the most a record holds",
          EngineFile("1", { RecordOfKeys(49) }),
          EngineFile("1", { RecordOfKeys(48) }),
          {} },
        { "both",
          EngineFile("1", { RecordOfKeys(52), " name=b " }),
          EngineFile("1", { RecordOfKeys(52), " name=bb " }),
          { tooLong, kTooMany } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One file per case, named by the case's position in the table.
        const std::string path = File("engines" + std::to_string(&c - cases) + ".cfg");
        ASSERT_TRUE(WriteFileBytes(path, c.bytes));
        m_catcher.Clear();
        CEngineList list;
        // LoadUntold reads the file without showing anything.
        EXPECT_EQ(1, list.LoadUntold(path.c_str()));
        EXPECT_EQ(0u, m_catcher.Count());

        // Told twice in a row, each problem is shown once.
        list.TellFileProblems();
        list.TellFileProblems();
        // Another list loading the same unchanged file, and this list reading it again, show
        // nothing new.
        CEngineList other;
        EXPECT_EQ(1, other.Load(path.c_str()));
        EXPECT_EQ(1, list.LoadUntold(path.c_str()));
        list.TellFileProblems();
        std::vector<std::string> told;
        for (const CaughtBox& box : m_catcher.Boxes())
            told.push_back(box.text);
        // When a file has both problems, they are told in this order: the long record first, then
        // the extra records.
        EXPECT_EQ(c.told, told);

        // The changed file is still faulty but of another size, so its problems are told again.
        ASSERT_TRUE(WriteFileBytes(path, c.changed));
        m_catcher.Clear();
        EXPECT_EQ(1, list.LoadUntold(path.c_str()));
        list.TellFileProblems();
        EXPECT_EQ(c.told.size(), m_catcher.Count());
    }
}

TEST_F(EngineListTest, ReadingStopsAtAShortRecord)
{
    // "x" is too short to be a record, so reading stops there. Only the first of the four
    // announced records is kept, and no box is shown.
    ASSERT_TRUE(WriteFileBytes(File("short.cfg"), EngineFile("4", { " name=a ", "x", " name=c " })));
    CEngineList list;
    EXPECT_EQ(1, list.Load(File("short.cfg").c_str()));
    EXPECT_EQ(1, list.GetSize());
    EXPECT_EQ(0, m_catcher.Count());
}

TEST_F(EngineListTest, UntrustedCountLinesFailCleanly)
{
    // Zero, negatives, text, an empty line, a number beyond int and counts above 4096 are all
    // refused.
    static const char* const lines[] = {
        "0", "-1", "  -5", "abc", "", "99999999999", "2147483647", "4097", "1000000",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(std::string("count line \"") + line + "\"");
        ASSERT_TRUE(WriteFileBytes(File("count.cfg"), EngineFile(line, { " name=a root=1 ", " name=b root=1 " })));
        CEngineList list;
        // Refused: Load answers 0 and the list stays empty.
        EXPECT_EQ(0, list.Load(File("count.cfg").c_str()));
        ExpectEmpty(list);
    }
    // None of these refusals shows a box.
    EXPECT_EQ(0, m_catcher.Count());

    CEngineList list;
    EXPECT_EQ(0, list.Load(File("missing.cfg").c_str()));
    EXPECT_EQ(0, list.Load(nullptr));
    ExpectEmpty(list);

    // 4096 is accepted, and a file holding fewer records than it announces loads the ones it has.
    ASSERT_TRUE(WriteFileBytes(File("count.cfg"), EngineFile("4096", { " name=a " })));
    EXPECT_EQ(1, list.Load(File("count.cfg").c_str()));
    EXPECT_EQ(1, list.GetSize());
}

TEST_F(EngineListTest, SaveRefusesRecordsTheReaderWouldNotGetBackAndKeepsTheOldFile)
{
    // Each value is one the reader would read back differently: split at the blank, decode the
    // plus or the escape, or break the scrambled line, as 0xBF scrambling to a line feed does.
    static const struct {
        const char* name;
        void (CEngineData::*set)(const char*);
        std::string value;
    } cases[] = {
        { "blank in a rule", &CEngineData::SetElem, "a b" },
        { "plus in a value", &CEngineData::SetTitleQuery, "a+b" },
        { "plus in a paging label", &CEngineData::SetNext, "a+b" },
        { "escape in a value", &CEngineData::SetURL, "x%41y" },
        { "blank in the search URL", &CEngineData::SetRootURL, "http://a b" },
        { "byte equal to the key", &CEngineData::SetElem, "a\xB5" },
        { "scrambles to a line feed", &CEngineData::SetElem, "a\xBF" },
        { "scrambles to a carriage return", &CEngineData::SetHref, "a\xB8" },
        { "scrambles to end of file", &CEngineData::SetIgnor, "a\xAF" },
        { "line longer than the reader's", &CEngineData::SetElem, std::string(470, 'e') },
    };
    CEngineList list;
    LoadRecords(list, m_folder, { " name=good root=1 rtURL=x ", " name=other " });
    // A const copy restores the list before each case, so one case's refused record never reaches
    // the next.
    const CEngineList pristine(list);
    std::string path = File("engines.cfg");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteFileBytes(path, "the previous file"));
        CEngineData data;
        ASSERT_EQ(1, pristine.GetData(1, data));
        (data.*c.set)(c.value.c_str());
        // Root 1 puts the root URL into the line, which the blank-in-the-search-URL case needs.
        data.SetRoot(1);
        list = pristine;
        ASSERT_EQ(1, list.SetData(1, data));
        EXPECT_EQ(0, list.Save(path.c_str()));
        std::string bytes;
        ASSERT_TRUE(ReadFileBytes(path, &bytes));
        // The refused Save leaves the previous file as it was and no ".tmp" file.
        EXPECT_EQ("the previous file", bytes);
        EXPECT_FALSE(FileExists(path + ".tmp"));
    }
}

TEST_F(EngineListTest, SaveKeepsValuesTheReaderLeavesAlone)
{
    // " ele=" + value + " root=0 mainDesc=0 actv=1  d=d " is 36 bytes plus
    // the value: 461 bytes make the longest line the reader takes whole.
    static const struct {
        const char* name;
        void (CEngineData::*set)(const char*);
        const char* (CEngineData::*get)() const;
        std::string value;
    } cases[] = {
        { "percent without digits", &CEngineData::SetElem, &CEngineData::GetElem, "100%" },
        { "percent with one digit", &CEngineData::SetElem, &CEngineData::GetElem, "a%4G" },
        { "equals sign", &CEngineData::SetHref, &CEngineData::GetHref, "a=b" },
        { "blanks in a paging label", &CEngineData::SetPrev, &CEngineData::GetPrev, "to the  previous" },
        { "line feed, scrambled harmless", &CEngineData::SetIgnor, &CEngineData::GetIgnor, "a\nb" },
        { "longest line", &CEngineData::SetElem, &CEngineData::GetElem, std::string(461, 'e') },
    };
    // "100%" and "a%4G" are not escapes, "=" sits inside a value, a paging label holds runs of
    // blanks, and a line feed scrambles to 0xBF. All of them come back unchanged.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CEngineList list;
        // A placeholder record gives a list of one, whose entry is replaced below.
        LoadRecords(list, m_folder, { " d=d " });
        CEngineData data;
        (data.*c.set)(c.value.c_str());
        ASSERT_EQ(1, list.SetData(0, data));
        std::string path = File("keep.cfg");
        ASSERT_EQ(1, list.Save(path.c_str()));
        CEngineList reread;
        ASSERT_EQ(1, reread.Load(path.c_str()));
        ASSERT_EQ(1, reread.GetSize());
        CEngineData loaded;
        ASSERT_EQ(1, reread.GetData(0, loaded));
        EXPECT_STREQ(c.value.c_str(), (loaded.*c.get)());
    }
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(File("keep.cfg"), &bytes));
    // The last file holds the count line (3 bytes), the 497-byte record line (36 bytes plus the
    // 461-byte value) and its CR LF.
    EXPECT_EQ(std::string("1\r\n").size() + 497 + 2, bytes.size());

    // One byte more and the reader would split the line.
    CEngineList list;
    LoadRecords(list, m_folder, { " d=d " });
    CEngineData data;
    // 462 bytes make a 498-byte line, one byte past what the reader takes whole, so Save refuses
    // it.
    data.SetElem(std::string(462, 'e').c_str());
    ASSERT_EQ(1, list.SetData(0, data));
    EXPECT_EQ(0, list.Save(File("keep.cfg").c_str()));
}

TEST_F(EngineListTest, SavedRecordsKeepTheirMeaning)
{
    CEngineList list;
    LoadRecords(list, m_folder, { " d=d ", " d=d " });
    CEngineData noUrl;
    noUrl.SetEngineName("NoUrl");
    noUrl.SetTitleQuery("q");
    CEngineData busy;
    busy.SetEngineName("Busy");
    busy.SetActive(5);
    busy.SetRoot(3);
    ASSERT_EQ(1, list.SetData(0, noUrl));
    ASSERT_EQ(1, list.SetData(1, busy));
    std::string path = File("meaning.cfg");
    ASSERT_EQ(1, list.Save(path.c_str()));

    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(path, &bytes));
    // A record without a URL gets no url key. Active 5 and root 3 are written as 1, and an empty
    // rtURL is written because root is 1. The keys come in the order q, name, root, rtURL,
    // mainDesc, actv, then "d=d".
    EXPECT_EQ(EngineFile("2", { " q=q name=NoUrl root=0 mainDesc=0 actv=1  d=d ",
                                " name=Busy root=1 rtURL= mainDesc=0 actv=1  d=d " }), bytes);
    CEngineList reread;
    ASSERT_EQ(1, reread.Load(path.c_str()));
    CEngineData loaded;
    ASSERT_EQ(1, reread.GetData(0, loaded));
    EXPECT_STREQ("q", loaded.TitleQuery());
    EXPECT_STREQ("NoUrl", loaded.EngineName());
    ASSERT_EQ(1, reread.GetData(1, loaded));
    EXPECT_EQ(1, loaded.Active());
    EXPECT_EQ(1, loaded.GetRoot());
}

TEST_F(EngineListTest, SaveFailsWithoutRecordsOrAWritableFolder)
{
    CEngineList empty;
    // With no records, Save fails and creates no file.
    EXPECT_EQ(0, empty.Save(File("none.cfg").c_str()));
    EXPECT_FALSE(FileExists(File("none.cfg")));

    CEngineList list;
    LoadRecords(list, m_folder, { " name=a " });
    // A folder that does not exist fails, and so does a null path.
    EXPECT_EQ(0, list.Save(File("no-such-folder\\engines.cfg").c_str()));
    EXPECT_EQ(0, list.Save(nullptr));
}

// ---- Records by index ------------------------------------------------------

TEST_F(EngineListTest, GetDataAndSetDataOutsideTheRecordsTouchNothing)
{
    CEngineList list;
    LoadRecords(list, m_folder, { " name=a ", " name=b " });
    CEngineData other;
    other.SetEngineName("other");
    // At indexes below zero or at or past the size, both calls answer 0: GetData leaves the record
    // untouched and SetData changes nothing.
    for (int index : { -1, 2, 1000 }) {
        SCOPED_TRACE(index);
        CEngineData data;
        data.SetEngineName("untouched");
        EXPECT_EQ(0, list.GetData(index, data));
        EXPECT_STREQ("untouched", data.EngineName());
        EXPECT_EQ(0, list.SetData(index, other));
    }
    CEngineData data;
    ASSERT_EQ(1, list.GetData(0, data));
    EXPECT_STREQ("a", data.EngineName());
    ASSERT_EQ(1, list.GetData(1, data));
    EXPECT_STREQ("b", data.EngineName());

    ASSERT_EQ(1, list.SetData(1, other));
    ASSERT_EQ(1, list.GetData(1, data));
    EXPECT_STREQ("other", data.EngineName());
}

TEST_F(EngineListTest, CopiesOwnTheirRecordsAndLists)
{
    WriteSelection("B\n");
    CEngineList list;
    LoadRecords(list, m_folder, { " name=A root=1 rtURL=ra ", " name=B root=1 rtURL=rb " });
    // Builds the derived lists and sets a current position, so a copy must carry those as well as
    // the records.
    list.GetAllEnginesList(m_folder.Path().c_str(), "b");
    list.SetCurrent(5);
    CEngineList assigned;
    {
        CEngineList copy(list);
        assigned = copy;
    }
    // The source is emptied after the copies are made, so what assigned reads is its own.
    list.Release();
    EXPECT_EQ(5, assigned.GetCurrent());
    EXPECT_EQ(2, assigned.GetSize());
    EXPECT_EQ(2, assigned.GetActiveEnginesCount());
    EXPECT_EQ(1, assigned.GetMenuEnginesCount());
    // The menu entry, its URL and the records all survive a copy made through a temporary that is
    // gone by now.
    EXPECT_STREQ("B", assigned.GetMenuEngine(0));
    EXPECT_STREQ("rb", assigned.GetMenuEngineURL(0));
    CEngineData data;
    ASSERT_EQ(1, assigned.GetData(0, data));
    EXPECT_STREQ("A", data.EngineName());

    // A list without records still hands over its current position.
    CEngineList none;
    none.SetCurrent(3);
    CEngineList noneCopy(none);
    EXPECT_EQ(3, noneCopy.GetCurrent());
    assigned = none;
    EXPECT_EQ(3, assigned.GetCurrent());
}

// ---- Page lookup -------------------------------------------------------------

TEST_F(EngineListTest, InListFindsTheEngineOfAPage)
{
    CEngineList list;
    // Record 0 has no URL and record 1 is inactive. Records 3 and 4 share a host: one requires
    // tab=web and the other requires nothing. Record 5 names an argument with no value.
    LoadRecords(list, m_folder, {
        " name=NoUrl  d=d ",
        " url=find.example name=Off actv=0 ",
        " url=find.example/web name=On ",
        " url=tabbed.example arg=tab argValue=web name=Tabbed ",
        " url=tabbed.example name=Plain ",
        " url=anyvalue.example arg=mode name=Any ",
    });
    // tab=WEB matches argValue web whatever its case, and a missing or different tab value falls
    // to Plain. An argument with no value matches any value or a bare key, but not the same word
    // as another key's value. An empty or null page is not found and sets the index to 0.
    static const struct {
        const char* page;
        int found;
        int index;
    } cases[] = {
        { "http://find.example/web?q=x", 0, 0 },
        { "http://tabbed.example/s?q=a&tab=WEB", 1, 3 },
        { "http://tabbed.example/s?q=a", 1, 4 },
        { "http://tabbed.example/s?q=a&tab=images", 1, 4 },
        { "http://anyvalue.example/?mode=x", 1, 5 },
        { "http://anyvalue.example/?mode", 1, 5 },
        { "http://anyvalue.example/?q=mode", 0, 0 },
        { "http://FIND.EXAMPLE/web", 0, 0 },
        { "http://other.example/", 0, 0 },
        { "", 0, 0 },
        { nullptr, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page ? c.page : "NULL");
        int index = kPoison;
        EXPECT_EQ(c.found, list.InList(c.page, index));
        EXPECT_EQ(c.index, index);
    }
}

// More than 50 arguments: a record of the engine file that long is a broken
// installation and is reported; a page address that long comes from the web
// and is read quietly. Both keep their first 50 arguments.
TEST_F(EngineListTest, ArgumentsPastFiftyAreReportedInTheFileButNotInAPageAddress)
{
    std::string record = " name=Long url=long.example arg=tab";
    for (int i = 0; i < 46; ++i)
        record += " k" + std::to_string(i) + "=v";
    // 49 keys and the empty argument of the closing blank; then 52.
    CEngineList list;
    // The second record adds k46 and nxt, 52 arguments, and is reported once.
    LoadRecords(list, m_folder, { record + " ", record + " k46=v nxt=dropped " });
    EXPECT_EQ(1, BoxesSaying("12 - Number of  arguments is too high"));
    CEngineData data;
    ASSERT_EQ(1, list.GetData(1, data));
    EXPECT_STREQ("Long", data.EngineName());
    EXPECT_STREQ("tab", data.ArgName());
    EXPECT_EQ(nullptr, data.GetNext()) << "the 52nd key is dropped";

    m_catcher.Clear();
    // Sixty "&a" pieces: 120 bytes of empty-valued arguments.
    std::string filler;
    for (int i = 0; i < 60; ++i)
        filler += "&a";
    // In the second page, filler.substr(1, 99) is "a" followed by 49 "&a", 50 arguments, so tab
    // comes 51st and is not seen. No box is shown for either page.
    static const struct {
        const char* name;
        std::string page;
        int found;
    } cases[] = {
        { "tab among the first 50", "http://long.example/s?tab=1" + filler, 1 },
        { "tab the 51st", "http://long.example/s?" + filler.substr(1, 99) + "&tab=1", 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int index = kPoison;
        EXPECT_EQ(c.found, list.InList(c.page.c_str(), index));
        EXPECT_EQ(0u, m_catcher.Count());
    }
}

// ---- Derived lists -----------------------------------------------------------

TEST_F(EngineListTest, SelectionFileChoosesActiveEnginesInItsOrderAndCase)
{
    CEngineList list;
    // Helper has root 0 and Sleepy is inactive, so only Pelton, Tamsel and Orvik are active. Orvik
    // has no rtURL.
    LoadRecords(list, m_folder, {
        " name=Pelton root=1 rtURL=http://pelton.example/?q= ",
        " name=Helper root=0 ",
        " name=Tamsel root=1 rtURL=http://tamsel.example/?p= ",
        " name=Sleepy root=1 actv=0 ",
        " name=Orvik root=1 ",
    });
    // Names in other cases, a name with no record, an inactive engine, a line ending in CR LF, and
    // Tamsel twice.
    WriteSelection("tamsel\nHELPER\nSleepy\nUnknown\npelton\r\nTamsel\n");
    EXPECT_EQ(1, list.GetAllEnginesList(m_folder.Path().c_str(), "TAMSEL"));

    // The active list follows the records' order, not the selection's, and GetActiveEngineData
    // gives the record index.
    ASSERT_EQ(3, list.GetActiveEnginesCount());
    EXPECT_STREQ("Pelton", list.GetActiveEngine(0));
    EXPECT_STREQ("Tamsel", list.GetActiveEngine(1));
    EXPECT_STREQ("Orvik", list.GetActiveEngine(2));
    EXPECT_EQ(4, list.GetActiveEngineData(2));
    EXPECT_STREQ("", list.GetActiveEngineURL(2));

    // The user and menu lists follow the selection's order and keep duplicates. They skip names
    // whose record has root 0, is inactive or does not exist, and each name takes its record's
    // case.
    const char* const expected[] = { "Tamsel", "Pelton", "Tamsel" };
    const int indexes[] = { 2, 0, 2 };
    for (const CDataList* selected : { &list.GetUserList(), &list.GetMenuList() }) {
        ASSERT_EQ(3, selected->GetCount());
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_STREQ(expected[i], selected->GetString(i));
            EXPECT_EQ(indexes[i], selected->GetValue(i));
        }
    }
    EXPECT_STREQ("http://pelton.example/?q=", list.GetMenuEngineURL(1));
    EXPECT_STREQ("http://tamsel.example/?p=", list.GetUserEngineURL(0));
    // The last entry of the settings' engine is the current one.
    EXPECT_EQ(2, list.GetCurrent());
}

TEST_F(EngineListTest, WithoutSelectionFileOnlyActiveEnginesAreListed)
{
    CEngineList list;
    LoadRecords(list, m_folder, { " name=Pelton root=1 ", " name=Tamsel root=1 " });
    WriteSelection("Tamsel\n");
    ASSERT_EQ(1, list.GetAllEnginesList(m_folder.Path().c_str(), "Tamsel"));
    ASSERT_EQ(1, list.GetMenuEnginesCount());
    // A current position set here, to see it reset.
    list.SetCurrent(0);

    // A folder without a selection file answers 0. Both selection lists are emptied and the
    // current position goes back to 0, while the active list stays.
    EXPECT_EQ(0, list.GetAllEnginesList(File("elsewhere\\").c_str(), "Tamsel"));
    EXPECT_EQ(2, list.GetActiveEnginesCount());
    EXPECT_EQ(0, list.GetUserEnginesCount());
    EXPECT_EQ(0, list.GetMenuEnginesCount());
    EXPECT_EQ(0, list.GetCurrent());
}

// Load alone builds the menu, using the SysPath folder and the Engine name from the settings.
TEST_F(EngineListTest, LoadTakesTheSelectionAndEngineFromTheSettings)
{
    WriteSelection("Pelton\nTamsel\n");
    CEngineList list;
    LoadRecords(list, m_folder, { " name=Pelton root=1 ", " name=Tamsel root=1 " });
    ASSERT_EQ(2, list.GetMenuEnginesCount());
    EXPECT_STREQ("Tamsel", list.GetMenuEngine(1));
    // Tamsel, the settings' engine, is the current entry.
    EXPECT_EQ(1, list.GetCurrent());
}

TEST_F(EngineListTest, PositionGettersAnswerEmptyOutsideEachList)
{
    CEngineList list;
    LoadRecords(list, m_folder, { " name=Pelton root=1 rtURL=p ", " name=Tamsel root=1 rtURL=t " });
    WriteSelection("Tamsel\n");
    // An empty engine name is accepted when building the lists.
    list.GetAllEnginesList(m_folder.Path().c_str(), "");
    struct Getters {
        const char* name;
        int count;
        const char* (CEngineList::*engine)(int) const;
        int (CEngineList::*data)(int) const;
        const char* (CEngineList::*url)(int) const;
    };
    const Getters lists[] = {
        { "active", list.GetActiveEnginesCount(), &CEngineList::GetActiveEngine,
          &CEngineList::GetActiveEngineData, &CEngineList::GetActiveEngineURL },
        { "user", list.GetUserEnginesCount(), &CEngineList::GetUserEngine,
          &CEngineList::GetUserEngineData, &CEngineList::GetUserEngineURL },
        { "menu", list.GetMenuEnginesCount(), &CEngineList::GetMenuEngine,
          &CEngineList::GetMenuEngineData, &CEngineList::GetMenuEngineURL },
    };
    for (const Getters& g : lists) {
        SCOPED_TRACE(g.name);
        ASSERT_GT(g.count, 0);
        // The last valid position has a URL, so the empty answers below come from the range check
        // and not from missing data.
        EXPECT_STRNE("", (list.*g.url)(g.count - 1));
        // One below the first position and one past the last.
        for (int position : { -1, g.count }) {
            SCOPED_TRACE(position);
            EXPECT_STREQ("", (list.*g.engine)(position));
            EXPECT_EQ(0, (list.*g.data)(position));
            EXPECT_STREQ("", (list.*g.url)(position));
        }
    }
}

TEST_F(EngineListTest, ReleaseAndFailedLoadLeaveNoListOfGoneRecords)
{
    WriteSelection("Pelton\nTamsel\n");
    // A count line of 0, which Load refuses.
    ASSERT_TRUE(WriteFileBytes(File("zero.cfg"), EngineFile("0", { " name=Pelton root=1 " })));
    const std::string failing[] = { File("missing.cfg"), File("zero.cfg") };
    for (const std::string& path : failing) {
        SCOPED_TRACE(path);
        CEngineList list;
        LoadRecords(list, m_folder, { " name=Pelton root=1 rtURL=p ", " name=Tamsel root=1 rtURL=t " });
        ASSERT_EQ(1, list.GetAllEnginesList(m_folder.Path().c_str(), "Tamsel"));
        ASSERT_EQ(2, list.GetMenuEnginesCount());
        // A failed load clears the records and every derived list.
        EXPECT_EQ(0, list.Load(path.c_str()));
        ExpectEmpty(list);
    }

    CEngineList list;
    LoadRecords(list, m_folder, { " name=Pelton root=1 rtURL=p " });
    list.GetAllEnginesList(m_folder.Path().c_str(), "Pelton");
    // Release clears everything as well, and without records the lists cannot be built again.
    list.Release();
    ExpectEmpty(list);
    EXPECT_EQ(0, list.GetAllEnginesList(m_folder.Path().c_str(), "Pelton"));
    ExpectEmpty(list);
}
