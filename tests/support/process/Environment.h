// Environment variables handed to the code under test: to a child process
// through ChildProcess, or set in this process for its own threads and
// modules (a double DLL reads them at each call).
#pragma once

#include <string>
#include <vector>

struct EnvironmentVariable {
    std::string name;
    std::string value;
};
using EnvironmentList = std::vector<EnvironmentVariable>;

// Sets the variables in this process for as long as it lives, then gives
// each its earlier value back (or removes it).
class ScopedEnvironment {
public:
    explicit ScopedEnvironment(const EnvironmentList& variables);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    struct Saved {
        std::string name;
        bool existed;
        std::string value;
    };
    std::vector<Saved> m_saved;
};
