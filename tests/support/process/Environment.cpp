/*
 * Sets each variable in this process after saving whether it existed and its value; the destructor
 * puts them back in reverse order.
 */
#include "process/Environment.h"

#include <windows.h>

#include "record/RecordWriter.h"

ScopedEnvironment::ScopedEnvironment(const EnvironmentList& variables)
{
    for (const EnvironmentVariable& variable : variables) {
        // A zero-size buffer returns the size needed, NUL included, so an existing empty variable
        // gives 1 and counts as existing.
        const bool existed = GetEnvironmentVariableA(variable.name.c_str(), nullptr, 0) != 0;
        m_saved.push_back({ variable.name, existed, EnvironmentText(variable.name.c_str()) });
        SetEnvironmentVariableA(variable.name.c_str(), variable.value.c_str());
    }
}

ScopedEnvironment::~ScopedEnvironment()
{
    // Reverse order matters when a name is listed twice: the first saved entry holds the earliest
    // value and is restored last.
    for (auto saved = m_saved.rbegin(); saved != m_saved.rend(); ++saved)
        SetEnvironmentVariableA(saved->name.c_str(), saved->existed ? saved->value.c_str() : nullptr);
}
