// Reads back the record file a double wrote with RecordWriter.h: one entry
// per line, each an event name and its key=value fields in order.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

struct RecordEntry {
    std::string event;
    std::vector<std::pair<std::string, std::string>> fields;

    bool Has(const std::string& key) const;
    // The field's value; "" when the entry has no such field.
    std::string Get(const std::string& key) const;
};

// Every entry of the file in the order written; none when it is missing.
std::vector<RecordEntry> ReadRecord(const std::string& path);

// The entries of one event name.
std::vector<RecordEntry> EntriesOf(const std::vector<RecordEntry>& record, const std::string& event);

// Waits, polling, until the file holds at least count entries of the event
// (written by another thread or process); false after timeoutMs.
bool WaitForRecordEntries(const std::string& path, const std::string& event, size_t count, DWORD timeoutMs);
