/*
 * Finds scripts by plain string search rather than by parsing HTML. Tags are matched on a
 * lower-cased copy, while values are cut from the original text. The arguments of external calls
 * are counted by walking bracket depth and skipping string literals.
 */
#include "page/PageScripts.h"

#include <ctype.h>

namespace {

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return text;
}

// The value of attribute name in a start tag's text ("" when absent).
std::string Attribute(const std::string& tag, const std::string& name)
{
    const std::string lower = Lower(tag);
    // Needs a space before the name. For "<script SRC='a.js'" the match is at 7, so at becomes 7 +
    // 3 + 2 = 12 (the quote), and the value is "a.js" with its case kept.
    size_t at = lower.find(" " + name + "=");
    if (at == std::string::npos)
        return "";
    at += name.size() + 2;
    const char quote = tag[at];
    if (quote == '"' || quote == '\'') {
        const size_t end = tag.find(quote, at + 1);
        return tag.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
    }
    // An unquoted value runs to a space or '>'; the tag PageScripts passes has no '>', so such a
    // value usually runs to the tag's end.
    const size_t end = tag.find_first_of(" >", at);
    return tag.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

bool IsNamePart(char c)
{
    return isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
}

// The position after the string literal that starts at begin.
size_t SkipString(const std::string& code, size_t begin)
{
    const char quote = code[begin];
    size_t at = begin + 1;
    // A backslash skips the character after it. An unclosed literal returns a position past the
    // end, which ends the caller's loop.
    while (at < code.size() && code[at] != quote)
        at += code[at] == '\\' ? 2 : 1;
    return at + 1;
}

// The argument count of the call whose '(' is at open; -1 when its
// parentheses never close.
int CountArguments(const std::string& code, size_t open)
{
    int depth = 0;
    int commas = 0;
    bool anything = false;
    // Trace for "f(a, [b, c])" from its '(': the depth becomes 1 and 'a' marks something. The
    // first ',' counts at depth 1, but the one inside [ ] at depth 2 does not. The closing ')'
    // then returns 1 + 1 = 2, while "()" returns 0.
    for (size_t at = open; at < code.size();) {
        const char c = code[at];
        if (c == '"' || c == '\'') {
            anything = true;
            at = SkipString(code, at);
            continue;
        }
        if (c == '(' || c == '[' || c == '{')
            ++depth;
        else if (c == ')' || c == ']' || c == '}')
            --depth;
        if (depth == 0)
            return anything ? commas + 1 : 0;
        if (depth == 1 && c == ',')
            ++commas;
        else if (at != open && !isspace(static_cast<unsigned char>(c)))
            anything = true;
        ++at;
    }
    return -1;
}

}  // namespace

std::vector<PageScript> PageScripts(const std::string& html)
{
    std::vector<PageScript> scripts;
    const std::string lower = Lower(html);
    for (size_t at = lower.find("<script"); at != std::string::npos; at = lower.find("<script", at)) {
        const size_t tagEnd = html.find('>', at);
        if (tagEnd == std::string::npos)
            break;
        const size_t end = lower.find("</script", tagEnd);
        PageScript script;
        script.source = Attribute(html.substr(at, tagEnd - at), "src");
        if (script.source.empty())
            script.code = html.substr(tagEnd + 1, end == std::string::npos ? std::string::npos : end - tagEnd - 1);
        scripts.push_back(script);
        // An unclosed block takes the rest of the page as its code and ends the search.
        at = end == std::string::npos ? html.size() : end;
    }
    return scripts;
}

std::vector<ExternalCall> ExternalCalls(const std::string& code)
{
    static const std::string kObject = "external.";
    std::vector<ExternalCall> calls;
    for (size_t at = code.find(kObject); at != std::string::npos; at = code.find(kObject, at + 1)) {
        // "myexternal.x" is skipped, while "window.external.x" (a '.' before it) counts.
        if (at > 0 && IsNamePart(code[at - 1]))
            continue;
        size_t end = at + kObject.size();
        while (end < code.size() && IsNamePart(code[end]))
            ++end;
        ExternalCall call = { code.substr(at + kObject.size(), end - at - kObject.size()), 0, false };
        if (call.name.empty())
            continue;  // "external." ending a sentence of a comment
        while (end < code.size() && isspace(static_cast<unsigned char>(code[end])))
            ++end;
        if (end < code.size() && code[end] == '(') {
            call.arguments = CountArguments(code, end);
            call.called = call.arguments >= 0;
        }
        calls.push_back(call);
    }
    return calls;
}
