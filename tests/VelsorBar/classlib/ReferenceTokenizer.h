// A plain walk of the tokenizer's transition rows, written for clarity and
// not for speed: every position is looked up by scanning the rows of the
// current state in stored order. The product tokenizer must give exactly the
// trace this walk gives.
#pragma once

#include "HtmlTrace.h"

// Walks base..base+len (a length already resolved: no NUL-terminated form)
// and writes each event. A NULL base writes nothing.
void ReferenceParse(char* base, int len, TraceWriter& out);

// The trace of ReferenceParse over the whole string (NUL bytes included).
std::string ReferenceTrace(std::string& text);
std::string ReferenceTrace(char* base, int len);
