// Engine records: owned texts, flags, and deep copies.
#include <gtest/gtest.h>

#include <string>

#include "EngineData.h"
#include "GenericData.h"

namespace {

// A text field of a record: its name, setter and getter.
struct EngineText {
    const char* name;
    void (CEngineData::*set)(const char*);
    const char* (CEngineData::*get)() const;
};

// The fourteen texts that read null when unset. URL and RootURL are kept out because they read as
// an empty text instead.
const EngineText kEngineTexts[] = {
    { "URLparam", &CEngineData::SetUrlParam, &CEngineData::GetURLparam },
    { "TitleQuery", &CEngineData::SetTitleQuery, &CEngineData::TitleQuery },
    { "EngineName", &CEngineData::SetEngineName, &CEngineData::EngineName },
    { "Func", &CEngineData::SetFunc, &CEngineData::GetFunc },
    { "ArgName", &CEngineData::SetArgName, &CEngineData::ArgName },
    { "ArgValue", &CEngineData::SetArgValue, &CEngineData::ArgValue },
    { "Elem", &CEngineData::SetElem, &CEngineData::GetElem },
    { "Sec", &CEngineData::SetSec, &CEngineData::GetSec },
    { "Next", &CEngineData::SetNext, &CEngineData::GetNext },
    { "Prev", &CEngineData::SetPrev, &CEngineData::GetPrev },
    { "Href", &CEngineData::SetHref, &CEngineData::GetHref },
    { "Ignor", &CEngineData::SetIgnor, &CEngineData::GetIgnor },
    { "ElemLink", &CEngineData::SetElemLink, &CEngineData::GetElemLink },
    { "ElemTitle", &CEngineData::SetElemTitle, &CEngineData::GetElemTitle },
};

// The same for the rules a CGenericData holds. The names match the engine table, so FillRecord's
// texts can be checked after GetGenericData.
struct GenericText {
    const char* name;
    void (CGenericData::*set)(const char*);
    const char* (CGenericData::*get)() const;
};

const GenericText kGenericTexts[] = {
    { "Elem", &CGenericData::SetElem, &CGenericData::GetElem },
    { "Sec", &CGenericData::SetSec, &CGenericData::GetSec },
    { "Next", &CGenericData::SetNext, &CGenericData::GetNext },
    { "Prev", &CGenericData::SetPrev, &CGenericData::GetPrev },
    { "Href", &CGenericData::SetHref, &CGenericData::GetHref },
    { "Ignor", &CGenericData::SetIgnor, &CGenericData::GetIgnor },
    { "ElemLink", &CGenericData::SetElemLink, &CGenericData::GetElemLink },
    { "ElemTitle", &CGenericData::SetElemTitle, &CGenericData::GetElemTitle },
};

// A record with every field set, each text naming its field.
void FillRecord(CEngineData& record)
{
    // Each text is its field name plus "-text", so a value in the wrong field shows where it came
    // from. The three flags are set away from their defaults of active 1, root 0 and mainDesc 0.
    record.SetURL("url-text");
    record.SetRootURL("root-url-text");
    for (const EngineText& field : kEngineTexts)
        (record.*field.set)((std::string(field.name) + "-text").c_str());
    record.SetActive(0);
    record.SetRoot(1);
    record.SetMainElemDescription(1);
}

// Checks everything FillRecord set, so the copy tests can run it on copies and on the source.
void ExpectFilled(const CEngineData& record)
{
    EXPECT_STREQ("url-text", record.GetURL());
    EXPECT_STREQ("root-url-text", record.GetRootURL());
    for (const EngineText& field : kEngineTexts) {
        SCOPED_TRACE(field.name);
        EXPECT_STREQ((std::string(field.name) + "-text").c_str(), (record.*field.get)());
    }
    EXPECT_EQ(0, record.Active());
    EXPECT_EQ(1, record.GetRoot());
    EXPECT_EQ(1, record.GetMainElemDescription());
}

}  // namespace

TEST(EngineData, DefaultRecordIsActiveWithNoTexts)
{
    CEngineData record;
    EXPECT_EQ(1, record.Active());
    EXPECT_STREQ("", record.GetURL());
    EXPECT_STREQ("", record.GetRootURL());
    for (const EngineText& field : kEngineTexts) {
        SCOPED_TRACE(field.name);
        // Unset texts are null pointers, not empty texts.
        EXPECT_EQ(nullptr, (record.*field.get)());
    }
    EXPECT_EQ(0, record.GetRoot());
    EXPECT_EQ(0, record.GetMainElemDescription());

    CGenericData rules;
    for (const GenericText& field : kGenericTexts) {
        SCOPED_TRACE(field.name);
        EXPECT_EQ(nullptr, (rules.*field.get)());
    }
    // IsSec follows whether a Sec text is set, as the flags test below shows.
    EXPECT_EQ(0, rules.IsSec());
    EXPECT_EQ(0, rules.IsRoot());
    EXPECT_EQ(0, rules.IsMainElemDescription());
}

TEST(EngineData, TextSettersKeepTheirOwnCopyAndNullClears)
{
    for (const EngineText& field : kEngineTexts) {
        SCOPED_TRACE(field.name);
        CEngineData record;
        char value[] = "first";
        (record.*field.set)(value);
        // Changing the caller's buffer after the call does not reach the record, and the stored
        // pointer differs from it: the setter keeps its own copy.
        value[0] = 'X';
        EXPECT_STREQ("first", (record.*field.get)());
        EXPECT_NE(value, (record.*field.get)());

        (record.*field.set)((record.*field.get)());
        EXPECT_STREQ("first", (record.*field.get)()) << "set from its own text";

        (record.*field.set)(nullptr);
        EXPECT_EQ(nullptr, (record.*field.get)());
    }
}

TEST(EngineData, UrlAndRootUrlReadEmptyWhenCleared)
{
    CEngineData record;
    record.SetURL("search.example");
    record.SetRootURL("http://search.example/?q=");
    EXPECT_STREQ("search.example", record.GetURL());
    EXPECT_STREQ("http://search.example/?q=", record.GetRootURL());
    // Null clears these two as well, but they then read as an empty text, not null.
    record.SetURL(nullptr);
    record.SetRootURL(nullptr);
    EXPECT_STREQ("", record.GetURL());
    EXPECT_STREQ("", record.GetRootURL());
}

TEST(EngineData, FlagsReadAsZeroOrOneButActiveAsStored)
{
    CEngineData record;
    // Root and mainDesc read back as 1 for any non-zero value, such as 7 or -2, while Active keeps
    // 5 as stored.
    record.SetRoot(7);
    record.SetMainElemDescription(-2);
    record.SetActive(5);
    EXPECT_EQ(1, record.GetRoot());
    EXPECT_EQ(1, record.GetMainElemDescription());
    EXPECT_EQ(5, record.Active());

    CGenericData rules;
    // The flags reach the rules as they read, and IsSec becomes 1 only once Sec has a text.
    record.GetGenericData(rules);
    EXPECT_EQ(1, rules.IsRoot());
    EXPECT_EQ(1, rules.IsMainElemDescription());
    EXPECT_EQ(0, rules.IsSec());
    rules.SetSec("b");
    EXPECT_EQ(1, rules.IsSec());
    rules.SetRoot(0);
    EXPECT_EQ(0, rules.IsRoot());
}

TEST(EngineData, CopiesNeverShareTexts)
{
    CEngineData source;
    FillRecord(source);
    {
        // Pointers that differ from the source's show that the copy allocates texts of its own.
        CEngineData constructed(source);
        ExpectFilled(constructed);
        EXPECT_NE(source.GetURL(), constructed.GetURL());
        EXPECT_NE(source.GetElem(), constructed.GetElem());
        // Given a URL first, so the assignment has a text to replace.
        CEngineData assigned;
        assigned.SetURL("old");
        assigned = source;
        ExpectFilled(assigned);
        EXPECT_NE(source.EngineName(), assigned.EngineName());
        // Changing the copy leaves the source's text as it was.
        assigned.SetElem("changed");
        EXPECT_STREQ("Elem-text", source.GetElem());
    }
    // The copies are gone at the end of the block, and the source still reads every field.
    ExpectFilled(source);

    // Assigning through a reference gives the operator the same object on both sides.
    CEngineData& alias = source;
    source = alias;
    ExpectFilled(source);
}

TEST(EngineData, GetGenericDataIsADeepCopyOfTheRules)
{
    CEngineData record;
    FillRecord(record);
    CGenericData rules;
    // A stale rule already present, which GetGenericData must overwrite.
    rules.SetElem("stale");
    record.GetGenericData(rules);
    for (const GenericText& field : kGenericTexts) {
        SCOPED_TRACE(field.name);
        EXPECT_STREQ((std::string(field.name) + "-text").c_str(), (rules.*field.get)());
    }
    // The rules get their own copy of each text.
    EXPECT_NE(record.GetElem(), rules.GetElem());
    {
        CGenericData copy(rules);
        CGenericData assigned;
        assigned = copy;
        EXPECT_STREQ("Next-text", assigned.GetNext());
        EXPECT_EQ(1, assigned.IsRoot());
    }
    // After the copies are destroyed, both the rules and the record still read their texts.
    EXPECT_STREQ("Elem-text", rules.GetElem());
    EXPECT_STREQ("Elem-text", record.GetElem());
}
