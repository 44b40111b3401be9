/*
 * Finds a named field in the first block of "name: value" lines of a reply. It walks the reply
 * line by line until an empty line or the end of the text, matches the name without regard to
 * ASCII case, and returns a trimmed copy of the value. IsReplyOk reads the acceptance field
 * through it.
 */
#include "net/ReplyFields.h"

#include <string.h>

#include <new>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The line at p starts with name (any case) followed by a colon.
bool StartsField(const char* p, const char* name, size_t length)
{
    for (size_t i = 0; i < length; ++i) {
        if (p[i] == '\0' || AsciiLower(p[i]) != AsciiLower(name[i]))
            return false;
    }
    // The colon must follow the name at once, so "Velsor_id :" does not match. The loop stops at
    // the end of a shorter line before reading past it.
    return p[length] == ':';
}

bool EndsBlock(const char* p)
{
    // An empty line, with or without its "\r", ends the block, and so does the end of the text.
    return p[0] == '\0' || p[0] == '\n' || (p[0] == '\r' && (p[1] == '\n' || p[1] == '\0'));
}

char* CopyTrimmed(const char* begin, const char* end)
{
    while (begin < end && IsBlank(*begin))
        ++begin;
    while (end > begin && IsBlank(end[-1]))
        --end;
    const size_t length = static_cast<size_t>(end - begin);
    char* value = new (std::nothrow) char[length + 1];
    if (!value)
        return nullptr;
    memcpy(value, begin, length);
    value[length] = '\0';
    return value;
}

}  // namespace

char* FindReplyField(const char* reply, const char* name)
{
    if (!reply || !name || !*name)
        return nullptr;
    const size_t length = strlen(name);
    for (const char* line = reply; !EndsBlock(line);) {
        const char* next = strchr(line, '\n');
        if (StartsField(line, name, length)) {
            const char* value = line + length + 1;
            // The last line may lack its "\n", so its value then runs to the end of the text. A
            // trailing "\r" is trimmed as white space.
            return CopyTrimmed(value, next ? next : value + strlen(value));
        }
        if (!next)
            return nullptr;
        line = next + 1;
    }
    return nullptr;
}

int IsReplyOk(const char* reply)
{
    char* id = FindReplyField(reply, "Velsor_id");
    const int ok = (id && id[0] == '0') ? 1 : 0;
    delete[] id;
    return ok;
}
