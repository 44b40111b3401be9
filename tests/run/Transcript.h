// The readable account of the scripted run, printed as it goes: sections
// for each step, lines of what the system did and answered.
#pragma once

#include <string>

class Transcript {
public:
    void Section(const std::string& title);
    // A line under the current section, indented by level.
    void Line(const std::string& text, int level = 1);
};
