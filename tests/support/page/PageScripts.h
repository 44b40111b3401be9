// Reading the scripts of the bar's own pages as a browser would find them:
// the <script> blocks of a page in order (inline code, or the file its src
// names), and the calls they make on window.external with the number of
// arguments each call passes.
//
//     std::vector<PageScript> scripts = PageScripts(html);
//     for (const ExternalCall& call : ExternalCalls(scripts[1].code))
//         ... call.name, call.arguments ...
#pragma once

#include <string>
#include <vector>

struct PageScript {
    std::string source;  // the src attribute ("" for inline code)
    std::string code;    // inline code ("" for a src)
};

// The script blocks of an HTML page, in document order.
std::vector<PageScript> PageScripts(const std::string& html);

struct ExternalCall {
    std::string name;   // the member after "external."
    int arguments;      // top-level arguments between its parentheses
    bool called;        // false: named without a call, or its parentheses never close
};

// Every "external.<Name>" of a script, in order. Arguments are counted at
// the top level of the parentheses: commas inside strings, nested calls,
// arrays and object literals do not count.
std::vector<ExternalCall> ExternalCalls(const std::string& code);
