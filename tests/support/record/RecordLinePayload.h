// The lines that tests of concurrent record writers append: each names its
// writer and number and carries a payload made from both, long enough that
// writers appending at once overlap, and checked whole when read back.
#pragma once

#include <string>

#include "record/RecordWriter.h"

inline constexpr char kPayloadEvent[] = "line";

inline std::string LinePayload(const std::string& writer, int line)
{
    std::string payload;
    while (payload.size() < 600)
        payload += writer + ":" + std::to_string(line) + ";";
    return payload;
}

inline void AppendPayloadLine(const char* variable, const std::string& writer, int line)
{
    RecordLine(kPayloadEvent)
        .Add("writer", writer)
        .Add("number", static_cast<unsigned long>(line))
        .Add("payload", LinePayload(writer, line))
        .AppendTo(variable);
}
