// Postrel.dll of the build, loaded by path as the bar loads it.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "contract/MailModule.h"
#include "kit/UniqueHandle.h"
#include "record/RecordFile.h"
#include "system/TestFiles.h"

class PostrelLibrary {
public:
    PostrelLibrary() : m_module(LoadLibraryA(BinPath("Postrel.dll").c_str())) {}

    bool Loaded() const { return static_cast<bool>(m_module); }
    // One of the three exports; the test fails when it is missing.
    MailExport Export(const char* name) const
    {
        auto found = reinterpret_cast<MailExport>(reinterpret_cast<void*>(GetProcAddress(m_module.Get(), name)));
        EXPECT_TRUE(found) << name;
        return found;
    }

private:
    ModuleHandle m_module;
};

using FieldTable = std::vector<std::pair<std::string, std::string>>;

// Each field of the table as the entry recorded it.
inline void ExpectFields(const RecordEntry& entry, const FieldTable& expected)
{
    for (const auto& field : expected) {
        EXPECT_TRUE(entry.Has(field.first)) << entry.event << " has no " << field.first;
        EXPECT_EQ(field.second, entry.Get(field.first)) << entry.event << " " << field.first;
    }
}
