/*
 * Parses a record file that RecordWriter wrote: the bytes are split at newlines and each line at
 * tabs, the first part being the event and the rest key=value fields whose values are unescaped.
 * Lookups scan the fields in order, and WaitForRecordEntries reads the whole file again on every
 * poll.
 */
#include "record/RecordFile.h"

#include "process/WaitUntil.h"
#include "system/TestFiles.h"

#include <stdlib.h>

namespace {

std::string Unescape(const std::string& text)
{
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        // A lone backslash at the very end is kept as it stands.
        if (text[i] != '\\' || i + 1 == text.size()) {
            plain += text[i];
            continue;
        }
        const char code = text[++i];
        switch (code) {
        case 't': plain += '\t'; break;
        case 'n': plain += '\n'; break;
        case 'r': plain += '\r'; break;
        // Two hex digits follow, as AppendEscaped writes control characters, e.g. \x01 gives byte
        // 1; i then skips them.
        case 'x':
            plain += static_cast<char>(strtoul(text.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
            break;
        default: plain += code; break;
        }
    }
    return plain;
}

std::vector<std::string> SplitTabs(const std::string& line)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        // Every tab yields a part, so "a\t" gives "a" and "", and a line with no tab gives one
        // part.
        parts.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return parts;
        start = tab + 1;
    }
}

RecordEntry ParseLine(const std::string& line)
{
    std::vector<std::string> parts = SplitTabs(line);
    RecordEntry entry;
    // SplitTabs always returns at least one part, so parts[0] exists even for an empty line.
    entry.event = parts[0];
    for (size_t i = 1; i < parts.size(); ++i) {
        const size_t equals = parts[i].find('=');
        // A field without '=' gets an empty value; only the first '=' splits, so values may hold
        // more.
        if (equals == std::string::npos)
            entry.fields.emplace_back(parts[i], "");
        else
            entry.fields.emplace_back(parts[i].substr(0, equals), Unescape(parts[i].substr(equals + 1)));
    }
    return entry;
}

}  // namespace

bool RecordEntry::Has(const std::string& key) const
{
    for (const auto& field : fields)
        if (field.first == key)
            return true;
    return false;
}

std::string RecordEntry::Get(const std::string& key) const
{
    // With duplicate keys the first one in the line wins.
    for (const auto& field : fields)
        if (field.first == key)
            return field.second;
    return "";
}

std::vector<RecordEntry> ReadRecord(const std::string& path)
{
    std::vector<RecordEntry> record;
    std::string bytes;
    if (!ReadFileBytes(path, &bytes))
        return record;
    size_t start = 0;
    // Only lines ended by '\n' are parsed: a last line not yet ended is left out until its newline
    // arrives.
    for (size_t end; (end = bytes.find('\n', start)) != std::string::npos; start = end + 1)
        record.push_back(ParseLine(bytes.substr(start, end - start)));
    return record;
}

std::vector<RecordEntry> EntriesOf(const std::vector<RecordEntry>& record, const std::string& event)
{
    std::vector<RecordEntry> found;
    for (const RecordEntry& entry : record)
        if (entry.event == event)
            found.push_back(entry);
    return found;
}

bool WaitForRecordEntries(const std::string& path, const std::string& event, size_t count, DWORD timeoutMs)
{
    return WaitUntil([&] { return EntriesOf(ReadRecord(path), event).size() >= count; }, timeoutMs);
}
