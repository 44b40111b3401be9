/*
 * Prints sections and indented lines to standard output, flushing after each one.
 */
#include "Transcript.h"

#include <stdio.h>

void Transcript::Section(const std::string& title)
{
    printf("\n== %s\n", title.c_str());
    fflush(stdout);
}

void Transcript::Line(const std::string& text, int level)
{
    // Three spaces per level: level 2 gives six.
    printf("%s%s\n", std::string(level * 3, ' ').c_str(), text.c_str());
    fflush(stdout);
}
