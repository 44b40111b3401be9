// Display texts of collection items and the service addresses built from them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ParseCollection.h"
#include "StandInSettings.h"

namespace {

// The page address that every filled item stands for; kHome is what the thumbnail address expects
// as the item's home part.
const char kPageUrl[] = "http://site.example/a/b/c.html?x=1";
const char kHome[] = "http://site.example%2Fa%2Fb";

// The fixture takes its setup from StandInSettings and adds nothing.
class ServiceUrls : public StandInSettings {};

// A collection of count items, each standing for kPageUrl.
void Fill(CParseCollection& collection, int count)
{
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i + 1);
        // The constructor arguments run link, title, page URL, description and number prefix; item
        // n gets "go/n", "Title n", "Description n" and "n.".
        collection.GetMembers().AddTail(new CObjectURL(CString(("http://site.example/go/" + n).c_str()),
                                                       CString(("Title " + n).c_str()), CString(kPageUrl),
                                                       CString(("Description " + n).c_str()), CString((n + ".").c_str())));
    }
}

// Walks index to node to item; the cast holds because only CObjectURL items are added in this
// file.
CObjectURL* ItemAt(CParseCollection& collection, int i)
{
    CObjectsList& list = collection.GetMembers();
    return static_cast<CObjectURL*>(list.GetAt(list.GetMember(i)));
}

std::string Text(CString& s)
{
    // Reads the text through GetBuffer(0) so an empty CString compares as "".
    return s.GetBuffer(0);
}

// A poisoned result: an untouched output shows.
CString Poisoned()
{
    return CString("0xdeadbeef");
}

}  // namespace

TEST_F(ServiceUrls, ThumbnailAddressForEveryTypeCountAndIndex)
{
    // Every thumbnail address starts with the image base, the client, the escaped home of kPageUrl
    // and "&m=". The type code then follows: vlnk, srch, indx, hmpg or save, and "unkn" for any
    // other value, such as 5 or -1.
    const std::string start = std::string(kImageBase) + "i=" + kClient + "&r=" + kHome + "&m=";
    struct Case {
        int type;
        int count;
        int index;
        int isNew;
        std::string tail;  // after "&m="
    };
    // Only one item of each collection, picked by type and count, gets "&o=" plus the item count.
    // Search items add the escaped title and engine name there, as at item 3 of 7 or item 1 of 2.
    // A collection that is not new gets none of these.
    const Case cases[] = {
        { eVisualLinks, 1, 0, 1, "vlnk&o=1" },
        { eVisualLinks, 3, 1, 1, "vlnk" },
        { eVisualLinks, 3, 2, 1, "vlnk&o=3" },
        { eSearch, 2, 0, 1, "srch" },
        { eSearch, 2, 1, 1, "srch&q=tom%20%26%20jerry&e=Pelton&o=2" },
        { eSearch, 7, 2, 1, "srch" },
        { eSearch, 7, 3, 1, "srch&q=tom%20%26%20jerry&e=Pelton&o=7" },
        { eSearch, 7, 4, 1, "srch" },
        { eSearch, 7, 6, 1, "srch" },
        { eSearch, 7, 3, 0, "srch" },
        { eIndex, 5, 3, 1, "indx&o=5" },
        { eIndex, 5, 4, 1, "indx" },
        { eHomepage, 1, 0, 1, "hmpg&o=1" },
        { eHomepage, 1, 0, 0, "hmpg" },
        { eSaved, 4, 3, 1, "save&o=4" },
        { eSaved, 4, 0, 1, "save" },
        { 5, 2, 1, 1, "unkn&o=2" },
        { -1, 1, 0, 1, "unkn&o=1" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + ", item " + std::to_string(c.index) + " of " +
                     std::to_string(c.count) + (c.isNew ? "" : ", not new"));
        CParseCollection collection("Pelton", static_cast<eCollectionType>(c.type));
        Fill(collection, c.count);
        collection.GetMembers().SetSearchTitle("tom & jerry");
        collection.SetNew(c.isNew);

        CString viaIndex = Poisoned();
        // The index-based getter and Build_getimageStr, given the same item and index, must build
        // identical addresses.
        collection.GetURLStr(c.index, viaIndex);
        EXPECT_EQ(start + c.tail, Text(viaIndex));

        CString viaItem = Poisoned();
        collection.Build_getimageStr(ItemAt(collection, c.index), c.index, viaItem);
        EXPECT_EQ(start + c.tail, Text(viaItem));
    }
}

// The search title and the engine name are free text: nothing in them may
// end the argument or start another one.
TEST_F(ServiceUrls, SearchTitleAndEngineNameAreEscaped)
{
    const std::string start = std::string(kImageBase) + "i=" + kClient + "&r=" + kHome + "&m=srch";
    struct Case {
        const char* name;
        const char* title;  // NULL: never set
        const char* engine;
        std::string tail;
    };
    // Rows show what is escaped: "&", "=", "#", "?", "%", "+", space, control bytes and bytes from
    // 0x7F up become upper-case %XX. Slash, colon, dot, dash, underscore, parentheses, "!", "~"
    // and both quotes are kept. An unset title is sent as a single space.
    const Case cases[] = {
        { "unset title", nullptr, "Pelton", "&q=%20&e=Pelton&o=1" },
        { "argument separators", "a&b=c#d?e", "x&o=9", "&q=a%26b%3Dc%23d%3Fe&e=x%26o%3D9&o=1" },
        { "escapes and plus stay text", "50% +1", "P+", "&q=50%25%20%2B1&e=P%2B&o=1" },
        { "control and high bytes", "a\tb\x7f\xe9", "\x01", "&q=a%09b%7F%E9&e=%01&o=1" },
        { "safe punctuation stays", "C++/x:y.z-w_(1)!~'\"", "a.b", "&q=C%2B%2B/x:y.z-w_(1)!~'\"&e=a.b&o=1" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CParseCollection collection(c.engine, eSearch);
        Fill(collection, 1);
        if (c.title)
            collection.GetMembers().SetSearchTitle(c.title);
        CString out = Poisoned();
        collection.GetURLStr(0, out);
        EXPECT_EQ(start + c.tail, Text(out));
    }
}

TEST_F(ServiceUrls, HomeAddressOfTheItem)
{
    struct Case {
        const char* url;
        const char* home;
    };
    // The home keeps the scheme and host plus the path up to its last segment, with "/" as %2F.
    // For "~me/pages/x" that leaves only "%2F~me"; text before "http" is dropped, spaces become
    // "+", and "about:" escapes its colon.
    const Case cases[] = {
        { "http://site/a/b/c.html?x=1", "http://site%2Fa%2Fb" },
        { "http://site.example/~me/pages/x", "http://site.example%2F~me" },
        { "http://site.example", "http://site.example" },
        { "see http://site.example/a b/c", "http://site.example%2Fa+b%2Fc" },
        { "about:", "about%3A" },
        { "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        CParseCollection collection("Homepage", eHomepage);
        collection.GetMembers().AddTail(new CObjectURL(CString("l"), CString("t"), CString(c.url), CString(""), CString("")));
        CString out = Poisoned();
        collection.GetURLStr(0, out);
        EXPECT_EQ(std::string(kImageBase) + "i=" + kClient + "&r=" + c.home + "&m=hmpg&o=1", Text(out));
        // Building the address must not change the item's stored page URL.
        EXPECT_STREQ(c.url, ItemAt(collection, 0)->GetURLStr()) << "the item keeps its address";
    }
}

TEST_F(ServiceUrls, MailThumbnailHasNoFurtherArguments)
{
    CParseCollection collection("Pelton", eSearch);
    Fill(collection, 7);
    collection.GetMembers().SetSearchTitle("red car");
    // The mail thumbnail uses "m=mail" with no count, title or engine, for the first, middle and
    // last items alike.
    for (int i : { 0, 3, 6 }) {
        SCOPED_TRACE(i);
        CString out = Poisoned();
        collection.GetMailImageStr(i, out);
        EXPECT_EQ(std::string(kImageBase) + "i=" + kClient + "&r=" + kHome + "&m=mail", Text(out));
    }
}

TEST_F(ServiceUrls, RedirectAddressOfTheLink)
{
    struct Case {
        const char* link;
        const char* escaped;
    };
    // The redirect escapes the link: "://" stays but later slashes, "?", "=", "&" and "#" become
    // %XX. Trailing spaces are trimmed, text before "http" is dropped, and a space becomes "+".
    const Case cases[] = {
        { "http://site.example/a?b=1&c=2", "http://site.example%2Fa%3Fb%3D1%26c%3D2" },
        { "http://site.example/p?   ", "http://site.example%2Fp%3F" },
        { "http://site.example/a b&  ", "http://site.example%2Fa+b%26" },
        { "go to http://site.example/#top", "http://site.example%2F%23top" },
        { "a b", "a+b" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        CParseCollection collection("VisualLinks", eVisualLinks);
        collection.GetMembers().AddTail(new CObjectURL(CString(c.link), CString("t"), CString(kPageUrl), CString(""), CString("")));
        // Redirect addresses put r first, then the client and the type code, with no count.
        const std::string expected = std::string(kRedirectBase) + "r=" + c.escaped + "&i=" + kClient + "&m=vlnk";

        CString viaIndex = Poisoned();
        collection.GetLinkStr(0, viaIndex);
        EXPECT_EQ(expected, Text(viaIndex));
        EXPECT_STREQ(c.link, ItemAt(collection, 0)->GetLinkStr()) << "the item's link is not trimmed";

        std::string link = c.link;
        CString direct = Poisoned();
        // Passing a mutable copy lets the next check confirm BuildRedirStr leaves the caller's
        // buffer unchanged.
        collection.BuildRedirStr(&link[0], direct);
        EXPECT_EQ(expected, Text(direct));
        EXPECT_EQ(c.link, link) << "the caller's text is not trimmed";
    }
    CParseCollection saved("LoadFromFile", eSaved);
    CString out = Poisoned();
    // A null link gives an empty address rather than leaving the poisoned text.
    saved.BuildRedirStr(nullptr, out);
    EXPECT_EQ("", Text(out));
}

// Addresses far beyond 2000 bytes are built whole.
TEST_F(ServiceUrls, LongAddressesAreBuiltWhole)
{
    // The 2500-byte path segment makes both the thumbnail and the redirect address exceed 2000
    // bytes.
    const std::string segment(2500, 'x');
    CParseCollection collection("VisualLinks", eVisualLinks);
    const std::string url = "http://site.example/" + segment;
    collection.GetMembers().AddTail(new CObjectURL(CString(url.c_str()), CString("t"), CString(url.c_str()), CString(""), CString("")));

    CString image = Poisoned();
    collection.GetURLStr(0, image);
    EXPECT_EQ(std::string(kImageBase) + "i=" + kClient + "&r=http://site.example%2F" + segment + "&m=vlnk&o=1", Text(image));

    CString redirect = Poisoned();
    collection.GetLinkStr(0, redirect);
    EXPECT_EQ(std::string(kRedirectBase) + "r=http://site.example%2F" + segment + "&i=" + kClient + "&m=vlnk", Text(redirect));
}

TEST_F(ServiceUrls, TitleDescriptionAndAddressTexts)
{
    CParseCollection search("Pelton", eSearch);
    search.GetMembers().AddTail(new CObjectURL(CString("http://l.example/"), CString("Results for bicycles and more"),
                                               CString(kPageUrl), CString("He said \"go\" and 'went'"), CString("3.")));
    search.GetMembers().AddTail(new CObjectURL(CString("http://l.example/"), CString("Plain"), CString(kPageUrl),
                                               CString("x"), CString("")));
    CParseCollection links("VisualLinks", eVisualLinks);
    links.GetMembers().AddTail(new CObjectURL(CString("http://l.example/"), CString("Title"), CString(kPageUrl),
                                              CString("Say \"hi\""), CString("")));

    CString out = Poisoned();
    // The title is the item's prefix, a space and the title. With the third argument 1, "3.
    // Results for bicycles and more" is cut to "3. Results for bicycles..." with no trailing
    // padding, which the length check confirms. An empty prefix still leaves the leading space.
    search.GetTitleStr(0, out, 0);
    EXPECT_EQ("3. Results for bicycles and more", Text(out));
    search.GetTitleStr(0, out, 1);
    EXPECT_EQ("3. Results for bicycles...", Text(out));
    EXPECT_EQ(static_cast<int>(strlen("3. Results for bicycles...")), out.GetLength());
    search.GetTitleStr(1, out, 1);
    EXPECT_EQ(" Plain", Text(out));

    // Double and single quotes in a description become spaces. Search items add a newline, "- "
    // and the engine name; visual-link items add nothing.
    search.GetDescriptionStr(0, out);
    EXPECT_EQ("He said  go  and  went \n- Pelton", Text(out));
    search.GetDescriptionStr(1, out);
    EXPECT_EQ(" \n- Pelton", Text(out));
    links.GetDescriptionStr(0, out);
    EXPECT_EQ("Say  hi ", Text(out));

    // GetURLName returns the item's page address exactly as stored.
    search.GetURLName(0, out);
    EXPECT_EQ(kPageUrl, Text(out));
}

TEST_F(ServiceUrls, ResultPageAddresses)
{
    CParseCollection collection("Pelton", eSearch);
    CString out = Poisoned();
    // With no page URLs set, -1 and 0 both give empty text instead of the poisoned value.
    collection.GetPrevNextStr(-1, out);
    EXPECT_EQ("", Text(out));
    out = Poisoned();
    collection.GetPrevNextStr(0, out);
    EXPECT_EQ("", Text(out));

    collection.GetMembers().SetNextURL("http://engine.example/s?p=2");
    collection.GetMembers().SetPrevURL("http://engine.example/s?p=0");
    collection.GetPrevNextStr(-1, out);
    EXPECT_EQ("http://engine.example/s?p=2", Text(out));
    // Only -1 selects the next URL; any other index, including 0, 1, -2 and 7, gives the previous
    // URL.
    for (int i : { 0, 1, -2, 7 }) {
        SCOPED_TRACE(i);
        collection.GetPrevNextStr(i, out);
        EXPECT_EQ("http://engine.example/s?p=0", Text(out));
    }
}

TEST_F(ServiceUrls, MissingItemGivesEmptyResults)
{
    CParseCollection collection("Pelton", eSearch);
    // With two items, the indexes -1, 2 and 100 lie outside the list, and every getter must clear
    // its output to "".
    Fill(collection, 2);
    for (int i : { -1, 2, 100 }) {
        SCOPED_TRACE(i);
        // The getters share one signature, so a member-pointer array lets each be called the same
        // way.
        typedef void (CParseCollection::*Getter)(int, CString&);
        const Getter getters[] = { &CParseCollection::GetDescriptionStr, &CParseCollection::GetURLName,
                                   &CParseCollection::GetURLStr, &CParseCollection::GetMailImageStr,
                                   &CParseCollection::GetLinkStr };
        for (Getter getter : getters) {
            CString out = Poisoned();
            (collection.*getter)(i, out);
            EXPECT_EQ("", Text(out));
        }
        CString title = Poisoned();
        collection.GetTitleStr(i, title, 1);
        EXPECT_EQ("", Text(title));
    }
    CString out = Poisoned();
    // A null item passed straight to Build_getimageStr also gives an empty address.
    collection.Build_getimageStr(nullptr, 1, out);
    EXPECT_EQ("", Text(out));
}
