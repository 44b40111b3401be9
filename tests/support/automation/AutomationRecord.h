// The test's side of the recording automation server (AutomationDouble.h):
// a per-test record file and script, handed to the code under test through
// its environment, and what the server recorded.
#pragma once

#include <string>
#include <vector>

#include "process/Environment.h"
#include "record/RecordFile.h"
#include "system/TestFiles.h"

class AutomationScript {
public:
    // refuse and fail: comma-separated member names (see AutomationDouble.h).
    explicit AutomationScript(const std::string& refuse = "", const std::string& fail = "");

    // The variables that point the server at this script's record.
    EnvironmentList Environment() const;
    const std::string& RecordPath() const { return m_recordPath; }

    std::vector<RecordEntry> Record() const { return ReadRecord(m_recordPath); }
    // The invoked members as "object.Member", in call order.
    std::vector<std::string> Calls() const;
    std::vector<RecordEntry> Invokes() const { return EntriesOf(Record(), "invoke"); }
    // Objects created and objects whose last reference was released, by kind.
    std::vector<std::string> Created() const;
    std::vector<std::string> Released() const;

private:
    TempDir m_folder;
    std::string m_recordPath;
    std::string m_refuse;
    std::string m_fail;
};

// Whether the fixture registered the server for both ProgIDs; why not
// otherwise. Without it a browser automation call would start Wine's own
// browser, so tests check this first.
bool AutomationDoubleRegistered(std::string* why);
