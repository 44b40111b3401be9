// Collection files: the byte layout (checked against golden files written by
// hand from the format), reading of version 100 and 101 files, files cut
// short or corrupt, and saving that never loses the previous file.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "Db.h"
#include "kit/UniqueHandle.h"
#include "system/MsgBoxCatcher.h"
#include "ObjectURL.h"
#include "ObjectsList.h"
#include "system/RegistrySandbox.h"
#include "Settings.h"
#include "system/TestFiles.h"

namespace {

// Each golden file keeps, as its third field, the path it was saved under. The *Stored constants
// give that path, so WrittenTo can put the temporary path in its place before the bytes are
// compared.
const char kHomepageGolden[] = "VelsorBar/classlib/fixtures/collections/homepage101.vlx";
const char kHomepageStored[] = "C:\\Velsor\\db\\homepage.vlx";
const char kEmptyGolden[] = "VelsorBar/classlib/fixtures/collections/empty101.vlx";
const char kEmptyStored[] = "C:\\Velsor\\db\\save\\nothing.vlx";
// The version 100 file has no stored-path constant: the test that loads it checks its stored path
// directly.
const char kTravelGolden[] = "VelsorBar/classlib/fixtures/collections/travel100.vlx";

// Plain-string mirror of a CObjectURL's five texts, so whole lists can be compared with EXPECT_EQ
// and printed on failure.
struct Item {
    std::string numTitle, headerTitle, link, url, description;
};

// Every field takes part, so a text that lands in the wrong field fails the comparison.
bool operator==(const Item& a, const Item& b)
{
    return a.numTitle == b.numTitle && a.headerTitle == b.headerTitle && a.link == b.link && a.url == b.url &&
           a.description == b.description;
}

// Lets gtest print an Item as {number|header|link|url|description} in failure messages instead of
// as raw bytes.
std::ostream& operator<<(std::ostream& out, const Item& item)
{
    return out << "{" << item.numTitle << "|" << item.headerTitle << "|" << item.link << "|" << item.url << "|"
               << item.description << "}";
}

// kGardenTools fills every text. kQuietLakes leaves the number and description empty, which is the
// case Load gives back as a single blank.
const Item kGardenTools = { "7", "Garden tools", "http://www.garden.example/", "http://www.garden.example/tools/",
                            "Spades, rakes and hoes" };
const Item kQuietLakes = { "", "Quiet lakes", "http://lakes.test/go?id=4", "http://lakes.test/", "" };

// The CObjectURL constructor takes link, header title, url, description and number title, an order
// unlike Item's, so this is the one place that maps the two. The new object is handed to AddTail
// and no pointer is kept here.
void Add(CObjectsList& list, const Item& item)
{
    list.AddTail(new CObjectURL(CString(item.link.c_str()), CString(item.headerTitle.c_str()),
                                CString(item.url.c_str()), CString(item.description.c_str()),
                                CString(item.numTitle.c_str())));
}

// Walks the list from GetFirst through GetNext until a null node and casts every member to
// CObjectURL, which holds for every list this file builds.
std::vector<Item> Items(CObjectsList& list)
{
    std::vector<Item> items;
    for (CMemberURL* node = list.GetFirst(); node; node = list.GetNext(node)) {
        CObjectURL* item = static_cast<CObjectURL*>(list.GetAt(node));
        // GetDescription returns a const reference, so the const_cast is what lets GetBuffer(0)
        // hand out its text.
        items.push_back({ item->GetNumTitleStr(), item->GetHeaderTitleStr(), item->GetLinkStr(), item->GetURLStr(),
                          const_cast<CString&>(item->GetDescription()).GetBuffer(0) });
    }
    return items;
}

// A failed read records a nonfatal failure naming the fixture and returns an empty string, so the
// comparison that follows fails as well.
std::string Golden(const char* relative)
{
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(SourcePath(relative), &bytes)) << relative;
    return bytes;
}

// One text field as the format writes it.
std::string Field(const std::string& text)
{
    // Example: Field("abc") is "3", a zero byte, "abc" and a zero byte, six bytes in all;
    // Field("") is "0" followed by two zero bytes.
    return std::to_string(text.size()) + '\0' + text + '\0';
}

// A golden file as written to another path: the stored path is the third field.
std::string WrittenTo(std::string golden, const std::string& stored, const std::string& path)
{
    // Searching for the whole encoded field, length prefix included, finds the stored path as a
    // field rather than as part of a longer text. The replacement is encoded afresh, so a
    // temporary path of another length gets its own length prefix.
    size_t at = golden.find(Field(stored));
    EXPECT_NE(std::string::npos, at);
    return golden.replace(at, Field(stored).size(), Field(path));
}

// Everything one Load reports, gathered so that a case table can check a file with a single call.
struct Loaded {
    int result;
    std::vector<Item> items;
    std::string engineName, collectionURL, searchTitle, dbName;
};

// Writes the bytes to load.vlx in the test's folder, overwriting the previous case, and loads them
// into a fresh list.
Loaded LoadBytes(const TempDir& dir, const std::string& bytes)
{
    std::string path = dir.File("load.vlx");
    EXPECT_TRUE(WriteFileBytes(path, bytes));
    CObjectsList list;
    // Preset to "poison" so a test can tell whether Load wrote them. The cut-short cases expect
    // them back empty, so Load sets them even when the file holds nothing.
    CString engineName("poison"), collectionURL("poison");
    CDb db("2.08");
    Loaded loaded;
    loaded.result = db.Load(path.c_str(), list, engineName, collectionURL);
    loaded.items = Items(list);
    loaded.engineName = engineName.GetBuffer(0);
    loaded.collectionURL = collectionURL.GetBuffer(0);
    loaded.searchTitle = list.GetSearchTitle();
    // The path stored inside the file, not the load.vlx path the bytes were read from.
    loaded.dbName = db.GetDbName();
    return loaded;
}

class Db : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings object is made once per process; its first making
        // may report the empty sandbox. Make it now, outside what is counted.
        MsgBoxCatcher catcher;
        // The catcher is local to SetUp, so it stops catching before the test body starts; tests
        // that count boxes make their own.
        CSettings::Instance();
    }

    // These are members, so each test gets its own registry sandbox and temporary folder, and both
    // last through the whole test.
    RegistrySandbox registry;
    TempDir dir;
};

}  // namespace

TEST_F(Db, SaveWritesTheGoldenLayout)
{
    CObjectsList homepage;
    Add(homepage, kGardenTools);
    Add(homepage, kQuietLakes);
    std::string path = dir.File("homepage.vlx");
    CDb db("2.08");
    // A fresh CDb has no valid name; IsValidName answers 1 only after the successful Save below.
    EXPECT_EQ(0, db.IsValidName());
    ASSERT_EQ(1, db.Save(path.c_str(), homepage, "Homepage", ""));
    std::string written;
    ASSERT_TRUE(ReadFileBytes(path, &written));
    // The golden file fixes the layout. Only its stored path differs from what this Save writes,
    // so WrittenTo swaps that path before the bytes are compared.
    EXPECT_EQ(WrittenTo(Golden(kHomepageGolden), kHomepageStored, path), written);
    // Save records the path it wrote to as the db name.
    EXPECT_STREQ(path.c_str(), db.GetDbName());
    EXPECT_EQ(1, db.IsValidName());
    // Save writes through a ".tmp" file beside the target, and none is left once it succeeds.
    EXPECT_FALSE(FileExists(path + ".tmp"));

    // An empty list: the six text fields only.
    CObjectsList nothing;
    // A non-empty search title, engine name and URL, so each of the six fields carries a text of
    // its own.
    nothing.SetSearchTitle("none");
    path = dir.File("nothing.vlx");
    ASSERT_EQ(1, CDb("2.08").Save(path.c_str(), nothing, "LoadFromFile", "http://www.search.example/s?q=none"));
    ASSERT_TRUE(ReadFileBytes(path, &written));
    EXPECT_EQ(WrittenTo(Golden(kEmptyGolden), kEmptyStored, path), written);
}

TEST_F(Db, LoadReadsGoldenFilesOfBothVersions)
{
    CObjectsList list;
    // An item already in the list. The expected list below starts with it, so Load appends to the
    // list rather than replacing its contents.
    Add(list, { "0", "kept", "", "", "" });
    CString engineName, collectionURL;
    CDb db("2.08");
    // The fixture is not where it was written: the stored path wins.
    ASSERT_EQ(1, db.Load(SourcePath(kHomepageGolden).c_str(), list, engineName, collectionURL));
    EXPECT_STREQ(kHomepageStored, db.GetDbName());
    EXPECT_STREQ("Homepage", engineName.GetBuffer(0));
    EXPECT_STREQ(" ", collectionURL.GetBuffer(0));  // the empty text's blank form
    EXPECT_STREQ(" ", list.GetSearchTitle());
    Item lakes = kQuietLakes;
    // The empty texts come back as one blank, while the non-empty link and url of kQuietLakes come
    // back as written.
    lakes.numTitle = lakes.description = " ";
    EXPECT_EQ((std::vector<Item>{ { "0", "kept", "", "", "" }, kGardenTools, lakes }), Items(list));

    // Its search title, engine name and URL are all non-empty, so they come back exactly.
    Loaded empty = LoadBytes(dir, Golden(kEmptyGolden));
    EXPECT_EQ(1, empty.result);
    EXPECT_TRUE(empty.items.empty());
    EXPECT_EQ("none", empty.searchTitle);
    EXPECT_EQ("LoadFromFile", empty.engineName);
    EXPECT_EQ("http://www.search.example/s?q=none", empty.collectionURL);
    EXPECT_EQ(kEmptyStored, empty.dbName);

    // The version 100 file. Its engine name and collection URL come back empty although LoadBytes
    // preset them to poison, while the search title and both items come from the file.
    Loaded travel = LoadBytes(dir, Golden(kTravelGolden));
    EXPECT_EQ(1, travel.result);
    EXPECT_EQ("", travel.engineName);
    EXPECT_EQ("", travel.collectionURL);
    EXPECT_EQ("Travel", travel.searchTitle);
    EXPECT_EQ("C:\\Velsor\\db\\index\\Travel.vlx", travel.dbName);
    EXPECT_EQ((std::vector<Item>{
                  { "1.", "Harbour walks", "http://walks.example/harbour", "http://walks.example/harbour",
                    "Stone piers and old boats" },
                  { "2.", "Mountain huts", "http://huts.test/", "http://huts.test/", "Beds for the night" } }),
              travel.items);
}

TEST_F(Db, RoundTripKeepsEveryTextButTheEmptyOne)
{
    CObjectsList list;
    // "\xAB" "crema\xBB" is split because a hex escape takes every following hex digit, and 'c' is
    // one. The 600-byte description needs a three-digit length field.
    const Item items[] = {
        { "x", "y", "z", "u", "d" },
        { "", "", "", "", "" },
        { "10.", "Caf\xE9 \xAB" "crema\xBB", "http://www.garden.example/a b", "http://www.garden.example/",
          std::string(600, 'w') },
    };
    for (const Item& item : items)
        Add(list, item);
    list.SetSearchTitle("q");
    std::string path = dir.File("round.vlx");
    ASSERT_EQ(1, CDb("2.08").Save(path.c_str(), list, "N", "U"));

    CObjectsList again;
    CString engineName, collectionURL;
    ASSERT_EQ(1, CDb("2.08").Load(path.c_str(), again, engineName, collectionURL));
    // Only the all-empty item changes: each of its texts becomes one blank. The blank inside the
    // link and the bytes above 127 come back as written.
    EXPECT_EQ((std::vector<Item>{ items[0], { " ", " ", " ", " ", " " }, items[2] }), Items(again));
    EXPECT_STREQ("N", engineName.GetBuffer(0));
    EXPECT_STREQ("U", collectionURL.GetBuffer(0));
    EXPECT_STREQ("q", again.GetSearchTitle());
}

// Write, used where a list is shown again after it was written, leaves the
// list as the file gives it back (an empty text as one blank), so what is
// shown is the file's own; Save leaves the caller's texts as they were (it
// only blanks the quotes of descriptions).
TEST_F(Db, WriteLeavesTheListAsTheFileGivesItBack)
{
    const Item items[] = {
        { "", "", "", "", "" },
        { "", "Quiet lakes", "http://lakes.test/", "http://lakes.test/", "" },
        { "1", "x", "http://a.example/", "http://a.example/", "Say \"hello\"" },
    };
    // Both calls get the same input, so any difference in the checks below comes from Write or
    // Save alone.
    for (bool write : { true, false }) {
        SCOPED_TRACE(write ? "Write" : "Save");
        CObjectsList list;
        for (const Item& item : items)
            Add(list, item);
        list.SetSearchTitle("");
        const std::string path = dir.File("written.vlx");
        CDb db("2.08");
        // Write and Save both return 1 on success, unlike Read, which answers CDb::kFileRead.
        ASSERT_EQ(1,
                  write ? db.Write(path.c_str(), list, "Homepage", "") : db.Save(path.c_str(), list, "Homepage", ""));

        CObjectsList read;
        CString engineName, collectionURL;
        ASSERT_EQ(CDb::kFileRead, CDb("2.08").Read(path.c_str(), read, engineName, collectionURL));
        std::vector<Item> kept(std::begin(items), std::end(items));
        // Save turns each quote of a description into a blank and keeps the length: Say "hello"
        // becomes Say, two blanks, hello and one blank.
        kept[2].description = "Say  hello ";
        EXPECT_EQ(write ? Items(read) : kept, Items(list));
        // The empty search title reads back as one blank after Write but stays empty after Save.
        EXPECT_STREQ(write ? " " : "", list.GetSearchTitle());
    }
}

TEST_F(Db, FilesCutShortKeepWhatWasRead)
{
    std::string golden = Golden(kHomepageGolden);
    // The literal is split so that "\0" and "7" are not read as one octal escape. The four bytes
    // are Field("7"), the encoded number of the first item.
    size_t firstItem = golden.find(std::string("1\0" "7\0", 4));
    // header is where the first item's title field starts. secondItem is just past the first
    // item's description, where the second item starts.
    size_t header = golden.find(Field("Garden tools"));
    size_t secondItem = golden.find(Field("Spades, rakes and hoes")) + Field("Spades, rakes and hoes").size();
    ASSERT_NE(std::string::npos, firstItem);
    // Two bytes into the first item the cut falls after the length "1" and its zero, so there is
    // no item. Three bytes in, the "7" is kept without its closing zero and gives an item with
    // only a number. Six bytes into the title field ("12", zero, "Gar") only the number survives.
    const struct {
        const char* name;
        size_t length;
        std::vector<Item> items;
    } cases[] = {
        { "before the first item", firstItem, {} },
        { "inside the first number", firstItem + 2, {} },
        { "without the number's closing zero", firstItem + 3, { { "7", "", "", "", "" } } },
        { "after the first number", header, { { "7", "", "", "", "" } } },
        { "inside the first title", header + 6, { { "7", "", "", "", "" } } },
        { "after the first item", secondItem, { kGardenTools } },
        { "before the last zero byte", golden.size() - 1, { kGardenTools, { " ", "Quiet lakes", kQuietLakes.link,
                                                                            kQuietLakes.url, " " } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Loaded loaded = LoadBytes(dir, golden.substr(0, c.length));
        // Every cut still loads with result 1; only the items differ.
        EXPECT_EQ(1, loaded.result);
        EXPECT_EQ(c.items, loaded.items);
    }

    // Every cut: read without harm, never more items than a longer cut gives.
    size_t previous = 0;
    // Every length short of the whole file, starting at zero.
    for (size_t length = 0; length < golden.size(); ++length) {
        SCOPED_TRACE(length);
        Loaded loaded = LoadBytes(dir, golden.substr(0, length));
        ASSERT_EQ(1, loaded.result);
        // A longer cut never yields fewer items, and never more than the two the file holds.
        ASSERT_GE(loaded.items.size(), previous);
        ASSERT_LE(loaded.items.size(), 2u);
        previous = loaded.items.size();
    }

    // A file of zero bytes still loads with result 1 and no items.
    Loaded empty = LoadBytes(dir, "");
    EXPECT_EQ(1, empty.result);
    EXPECT_EQ("", empty.engineName);
    EXPECT_EQ("", empty.collectionURL);
    EXPECT_EQ(" ", empty.searchTitle);  // untouched
    EXPECT_TRUE(empty.items.empty());
}

TEST_F(Db, CorruptFieldsEndTheReadingCleanly)
{
    // head holds the version 101, a second text and the stored path. names adds three text fields,
    // the first being the engine name expected back as "E". item is the five texts of one full
    // item.
    const std::string head = Field("101") + Field("2.08") + Field("C:\\x.vlx");
    const std::string names = head + Field("E") + Field("U") + Field("T");
    const std::string item = Field("1.") + Field("H") + Field("L") + Field("R") + Field("D");
    const Item full = { "1.", "H", "L", "R", "D" };
    // A length below zero, past the end or past the range of int ends the reading before the
    // engine name. A count below zero, or a count of zero, gives no items. A count above the items
    // present reads the two that are there. A bad title length keeps the number already read. A
    // count of 2147483647 reads the single item present.
    const struct {
        const char* name;
        std::string bytes;
        std::string engineName;
        std::vector<Item> items;
    } cases[] = {
        { "negative length", head + "-3" + '\0' + "abc" + '\0' + Field("U"), "", {} },
        { "length beyond the end", head + "999" + '\0' + "short" + '\0', "", {} },
        { "length beyond any number", head + "99999999999" + '\0' + "x" + '\0', "", {} },
        { "no digits", head + "abc", "", {} },
        { "negative count", names + "-2" + '\0' + item, "E", {} },
        { "count above the items", names + "5" + '\0' + item + item, "E", { full, full } },
        { "count zero", names + "0" + '\0' + item, "E", {} },
        { "corrupt title length", names + "1" + '\0' + Field("1.") + "-1" + '\0' + "H" + '\0', "E",
          { { "1.", "", "", "", "" } } },
        { "huge count", names + "2147483647" + '\0' + item, "E", { full } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Loaded loaded = LoadBytes(dir, c.bytes);
        // A corrupt field ends the reading but never fails the load: every case returns 1.
        EXPECT_EQ(1, loaded.result);
        EXPECT_EQ(c.engineName, loaded.engineName);
        EXPECT_EQ(c.items, loaded.items);
    }
}

TEST_F(Db, QuotesOfDescriptionsAreBlanked)
{
    CObjectsList list;
    Add(list, { "1.", "Quotes", "http://q.example/", "http://q.example/", "He said \"go\" and it's done" });
    std::string path = dir.File("quotes.vlx");
    ASSERT_EQ(1, CDb("2.08").Save(path.c_str(), list, "Homepage", ""));
    std::string written;
    ASSERT_TRUE(ReadFileBytes(path, &written));
    // Both the double quotes and the apostrophe become blanks, and the field keeps its 26-byte
    // length.
    EXPECT_NE(std::string::npos, written.find(Field("He said  go  and it s done")));
    // No quote byte is left anywhere in the file, in any field.
    EXPECT_EQ(std::string::npos, written.find('"'));
    EXPECT_EQ(std::string::npos, written.find('\''));
}

TEST_F(Db, SaveAfterLoadingAnOldFileWritesTheCurrentLayout)
{
    std::string path = dir.File("travel.vlx");
    ASSERT_TRUE(WriteFileBytes(path, Golden(kTravelGolden)));
    CObjectsList list;
    CString engineName, collectionURL;
    CDb db("2.08");
    // Loads a version 100 file, then saves it back to the same path.
    ASSERT_EQ(1, db.Load(path.c_str(), list, engineName, collectionURL));
    ASSERT_EQ(1, db.Save(path.c_str(), list, "Index", "http://huts.test/"));
    std::string written;
    ASSERT_TRUE(ReadFileBytes(path, &written));
    // find returning 0 checks that the file now starts with these four fields: version 101, "1.50"
    // as its second field, the path just written and the new engine name.
    EXPECT_EQ(0u, written.find(Field("101") + Field("1.50") + Field(path) + Field("Index")));

    // The saved file loads back with both items and the new engine name.
    Loaded again = LoadBytes(dir, written);
    ASSERT_EQ(2u, again.items.size());
    EXPECT_EQ("http://huts.test/", again.items[1].url);
    EXPECT_EQ("Index", again.engineName);
}

TEST_F(Db, FailedSaveKeepsThePreviousFileAndSaysSo)
{
    CObjectsList list;
    Add(list, kGardenTools);
    // A hidden popup window is set as the bar window, so the error box's owner can be checked
    // against it.
    HWND bar = CreateWindowA("STATIC", "bar", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, bar);
    CSettings::Instance()->SetBarWindow(bar);
    // Made after the bar window is set, so it catches every box that Save shows below.
    MsgBoxCatcher catcher;

    std::string path = dir.File("homepage.vlx");
    ASSERT_TRUE(WriteFileBytes(path, "previous"));
    ASSERT_TRUE(CreateDirectoryA((path + ".tmp").c_str(), nullptr));  // the new file cannot be made
    // Save answers 0 and shows one error box owned by the bar window.
    EXPECT_EQ(0, CDb("2.08").Save(path.c_str(), list, "Homepage", ""));
    std::string kept;
    ASSERT_TRUE(ReadFileBytes(path, &kept));
    EXPECT_EQ("previous", kept);
    ASSERT_EQ(1u, catcher.Count());
    EXPECT_EQ("Velsor is unable to save your file.", catcher.Boxes()[0].text);
    EXPECT_EQ("Velsor Error", catcher.Boxes()[0].caption);
    EXPECT_EQ("OK", catcher.Boxes()[0].buttons);
    EXPECT_EQ(bar, catcher.Boxes()[0].owner);
    RemoveDirectoryA((path + ".tmp").c_str());

    // The new file is made but cannot replace the old one, held open.
    catcher.Clear();
    // Opened with no sharing, so the new file cannot take its place.
    HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    EXPECT_EQ(0, CDb("2.08").Save(path.c_str(), list, "Homepage", ""));
    CloseHandle(held);
    ASSERT_TRUE(ReadFileBytes(path, &kept));
    EXPECT_EQ("previous", kept);
    // The ".tmp" file is removed again after the failed replacement.
    EXPECT_FALSE(FileExists(path + ".tmp"));
    EXPECT_EQ(1u, catcher.Count());

    catcher.Clear();
    // A folder that does not exist also fails, with one box.
    EXPECT_EQ(0, CDb("2.08").Save(dir.File("no such folder\\x.vlx").c_str(), list, "Homepage", ""));
    EXPECT_EQ(1u, catcher.Count());

    // No path: nothing to say.
    catcher.Clear();
    CDb db("2.08");
    CString engineName, collectionURL;
    // An empty or null path fails at once without any box, and the name stays invalid.
    EXPECT_EQ(0, db.Save("", list, "Homepage", ""));
    EXPECT_EQ(0, db.Save(nullptr, list, "Homepage", ""));
    EXPECT_EQ(0, db.Load("", list, engineName, collectionURL));
    EXPECT_EQ(0, db.IsValidName());
    EXPECT_EQ(0u, catcher.Count());

    // The settings object outlives this test, so it must not keep pointing at the window destroyed
    // next.
    CSettings::Instance()->SetBarWindow(nullptr);
    DestroyWindow(bar);
}

TEST_F(Db, CopiesCarryTheFields)
{
    CObjectsList list;
    CString engineName, collectionURL;
    CDb db("2.08");
    // Loading sets the name and makes it valid; the copies must carry both over.
    ASSERT_EQ(1, db.Load(SourcePath(kTravelGolden).c_str(), list, engineName, collectionURL));
    CDb copy(db);
    EXPECT_STREQ("C:\\Velsor\\db\\index\\Travel.vlx", copy.GetDbName());
    // Made with another string first, so the assignment has fields to overwrite.
    CDb assigned("1.00");
    assigned = db;
    EXPECT_STREQ("C:\\Velsor\\db\\index\\Travel.vlx", assigned.GetDbName());
    EXPECT_EQ(1, assigned.IsValidName());
}

// A missing file and one that exists but cannot be read now are told apart:
// Read says which without a word, Load tells the user which.
TEST_F(Db, MissingAndUnreadableFilesAreTwoCases)
{
    const std::string golden = SourcePath(kHomepageGolden);
    const std::string present = dir.File("present.vlx");
    ASSERT_TRUE(CopyFileA(golden.c_str(), present.c_str(), FALSE));
    const std::string folder = dir.File("a folder.vlx");
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    const struct {
        const char* name;
        std::string path;
        bool held;         // open without sharing by another
        int read;          // what Read answers
        const char* told;  // the start of what Load says; NULL: nothing
    } cases[] = {
        { "readable", present, false, CDb::kFileRead, nullptr },
        { "missing", dir.File("missing.vlx"), false, CDb::kFileMissing, "File name does not exist." },
        { "missing folder", dir.File("gone\\x.vlx"), false, CDb::kFileMissing, "File name does not exist." },
        { "held by another program", present, true, CDb::kFileUnreadable, "Velsor cannot read this file now;" },
        { "a folder", folder, false, CDb::kFileUnreadable, "Velsor cannot read this file now;" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop, so a case's hold on the file ends with that case.
        FileHandle held;
        if (c.held) {
            held.Attach(CreateFileA(c.path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
            ASSERT_TRUE(held);
        }
        MsgBoxCatcher catcher;
        CObjectsList list;
        Add(list, kQuietLakes);
        CString engineName("poison"), collectionURL("poison");

        // Read answers with one of the three codes and shows nothing.
        EXPECT_EQ(c.read, CDb("2.08").Read(c.path.c_str(), list, engineName, collectionURL));
        EXPECT_EQ(0u, catcher.Count());
        // On success the file's two items are appended to the one already in the list; otherwise
        // the list keeps only its one item.
        EXPECT_EQ(c.read == CDb::kFileRead ? 3 : 1, list.GetCount());

        CObjectsList loadedList;
        // Load answers 1 only for a readable file, and then tells nothing.
        EXPECT_EQ(c.read == CDb::kFileRead ? 1 : 0, CDb("2.08").Load(c.path.c_str(), loadedList, engineName, collectionURL));
        if (!c.told) {
            EXPECT_EQ(0u, catcher.Count());
            continue;
        }
        ASSERT_EQ(1u, catcher.Count());
        // The message starts with the expected words and names the path.
        EXPECT_EQ(0u, catcher.Boxes()[0].text.find(c.told)) << catcher.Boxes()[0].text;
        EXPECT_NE(std::string::npos, catcher.Boxes()[0].text.find(c.path)) << catcher.Boxes()[0].text;
        EXPECT_EQ("Velsor Error", catcher.Boxes()[0].caption);
    }
}
