// Items handed out once: of items with the same link, header title and
// description, the first stays.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "ObjectURL.h"
#include "ObjectsList.h"
#include "RepeatedItems.h"

namespace {

// Fields are in struct order, but Kept passes them to CObjectURL as link, title, url, description,
// number.
struct Item {
    const char* link;
    const char* title;
    const char* description;
    const char* url;
    const char* number;
};

// Runs DropRepeatedItems on a list built from items and returns "link|title|number" for each item
// left, in list order. For example, "a||1".
std::vector<std::string> Kept(const std::vector<Item>& items)
{
    CObjectsList list;
    for (const Item& item : items)
        list.AddTail(new CObjectURL(item.link, item.title, item.url, item.description, item.number));
    // The next URL is set before dropping, so the check below proves that removing items keeps it.
    list.SetNextURL("http://next.example/");
    DropRepeatedItems(list);
    std::vector<std::string> kept;
    for (CMemberURL* node = list.GetFirst(); node; node = list.GetNext(node)) {
        CObjectURL* item = static_cast<CObjectURL*>(list.GetAt(node));
        kept.push_back(std::string(item->GetLinkStr()) + "|" + item->GetHeaderTitleStr() + "|" + item->GetNumTitleStr());
    }
    // The count must equal the nodes walked, so each removal must also lower GetCount.
    EXPECT_EQ(static_cast<int>(kept.size()), list.GetCount());
    EXPECT_STREQ("http://next.example/", list.GetNextURL());
    return kept;
}

}  // namespace

// Items are told apart by link, header title and description. The "other description" case keeps
// both items, which show the same string because description is not part of it.
TEST(RepeatedItems, TheFirstOfIdenticalItemsStays)
{
    const struct {
        const char* name;
        std::vector<Item> items;
        std::vector<std::string> kept;
    } cases[] = {
        { "none", {}, {} },
        { "a repeat", { { "l", "t", "d", "u", "1." }, { "l", "t", "d", "u", "1." } }, { "l|t|1." } },
        // Address and number do not tell items apart.
        { "other address and number", { { "l", "t", "d", "u", "1." }, { "l", "t", "d", "v", "2." } }, { "l|t|1." } },
        { "other link", { { "l", "t", "d", "u", "" }, { "m", "t", "d", "u", "" } }, { "l|t|", "m|t|" } },
        { "other title", { { "l", "t", "d", "u", "" }, { "l", "T", "d", "u", "" } }, { "l|t|", "l|T|" } },
        { "other description", { { "l", "t", "d", "u", "" }, { "l", "t", "D", "u", "" } }, { "l|t|", "l|t|" } },
        // The bar shows a description's quotes as blanks.
        { "quotes shown as blanks", { { "l", "t", "it's", "u", "1." }, { "l", "t", "it s", "u", "2." } }, { "l|t|1." } },
        // Texts are compared whole, not up to a shared start.
        { "one text the start of another", { { "l", "tt", "", "u", "" }, { "l", "t", "t", "u", "" } },
          { "l|tt|", "l|t|" } },
        { "order of the rest",
          { { "a", "", "", "", "1" }, { "b", "", "", "", "2" }, { "a", "", "", "", "3" }, { "c", "", "", "", "4" },
            { "b", "", "", "", "5" } },
          { "a||1", "b||2", "c||4" } },
    };
    // Each case builds its own list, so no case sees another's items.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.kept, Kept(c.items));
    }
}
