/*
 * Walks a buffer byte by byte through a table of tokenizer transitions and turns the actions of
 * each matched row into events on a TraceWriter: text, tags, attributes, tag ends, dropped tags
 * and comments. ReferenceParse feeds each byte, then one final end input, to FindRow, which scans
 * the current state's rows in stored order. The matched row's four action slots run through Walk
 * before the state moves to the row's next state. Walk holds the cursors and the name and value
 * views that successive actions share, so an attribute event reads views set by earlier rows.
 * ReferenceTrace runs the walk into a string.
 */
#include "ReferenceTokenizer.h"

namespace {

// The three input markers lie above 255, so no byte can equal them.
const int kWhite = 256;
const int kEnd = 257;
const int kAny = 258;
// kFinished is the state every end row leads to, and it also tags the table's closing row.
const int kFinished = 16;

// {state, input, next state, action 1, action 2, action 3, action 4}, the
// 77 rows of the tokenizer in their stored order, then the end row.
const int kRows[][7] = {
    {  0, kEnd  , 16,  2,  0,  0,  0 },
    {  0, '<'   ,  1,  2,  3,  0,  0 },
    {  1, kWhite,  1,  0,  0,  0,  0 },
    {  1, kEnd  , 16,  0,  0,  0,  0 },
    {  1, '>'   ,  0,  1,  0,  0,  0 },
    {  1, '!'   ,  2,  5,  0,  0,  0 },
    {  1, '/'   ,  7,  4,  0,  0,  0 },
    {  1, '<'   ,  1, 14,  3,  0,  0 },
    {  1, kAny  ,  8,  5,  0,  0,  0 },
    {  2, kEnd  , 16,  0,  0,  0,  0 },
    {  2, '-'   ,  3,  0,  0,  0,  0 },
    {  2, kWhite,  9,  6,  0,  0,  0 },
    {  2, '>'   ,  0,  6, 13,  1,  0 },
    {  2, '<'   ,  1, 14,  3,  0,  0 },
    {  2, kAny  ,  8,  0,  0,  0,  0 },
    {  3, kEnd  , 16,  0,  0,  0,  0 },
    {  3, '-'   ,  4,  0,  0,  0,  0 },
    {  3, kWhite,  9,  6,  0,  0,  0 },
    {  3, '>'   ,  0,  6, 13,  1,  0 },
    {  3, '<'   ,  1, 14,  3,  0,  0 },
    {  3, kAny  ,  8,  0,  0,  0,  0 },
    {  4, kEnd  , 16,  0,  0,  0,  0 },
    {  4, '-'   ,  5,  0,  0,  0,  0 },
    {  4, kAny  ,  4,  0,  0,  0,  0 },
    {  5, kEnd  , 16,  0,  0,  0,  0 },
    {  5, '-'   ,  6,  0,  0,  0,  0 },
    {  5, kAny  ,  4,  0,  0,  0,  0 },
    {  6, kEnd  , 16,  0,  0,  0,  0 },
    {  6, '-'   ,  6,  0,  0,  0,  0 },
    {  6, '>'   ,  0, 15,  1,  0,  0 },
    {  6, kAny  ,  4,  0,  0,  0,  0 },
    {  7, kWhite,  7,  0,  0,  0,  0 },
    {  7, kEnd  , 16,  0,  0,  0,  0 },
    {  7, '>'   ,  0,  1,  0,  0,  0 },
    {  7, '/'   ,  7,  0,  0,  0,  0 },
    {  7, '<'   ,  1, 14,  3,  0,  0 },
    {  7, kAny  ,  8,  5,  0,  0,  0 },
    {  8, kEnd  , 16,  6, 13,  0,  0 },
    {  8, '>'   ,  0,  6, 13,  1,  0 },
    {  8, kWhite,  9,  6,  0,  0,  0 },
    {  8, '<'   ,  1, 14,  3,  0,  0 },
    {  8, kAny  ,  8,  0,  0,  0,  0 },
    {  9, kEnd  , 16, 13,  0,  0,  0 },
    {  9, '>'   ,  0, 13,  1,  0,  0 },
    {  9, kWhite,  9,  0,  0,  0,  0 },
    {  9, '<'   ,  1, 14,  3,  0,  0 },
    {  9, kAny  , 10,  7,  0,  0,  0 },
    { 10, kEnd  , 16, 13,  0,  0,  0 },
    { 10, '>'   ,  0,  8, 12, 13,  1 },
    { 10, '='   , 12,  8,  0,  0,  0 },
    { 10, '<'   ,  1, 14,  3,  0,  0 },
    { 10, kWhite, 11,  8,  0,  0,  0 },
    { 10, kAny  , 10,  0,  0,  0,  0 },
    { 11, kEnd  , 16, 13,  0,  0,  0 },
    { 11, '>'   ,  0, 12, 13,  1,  0 },
    { 11, '<'   ,  1, 14,  3,  0,  0 },
    { 11, kWhite, 11,  0,  0,  0,  0 },
    { 11, '='   , 12,  0,  0,  0,  0 },
    { 11, kAny  , 10, 12,  7,  0,  0 },
    { 12, kEnd  , 16, 13,  0,  0,  0 },
    { 12, '>'   ,  0, 12, 13,  1,  0 },
    { 12, '<'   ,  1, 14,  3,  0,  0 },
    { 12, kWhite, 12,  0,  0,  0,  0 },
    { 12, '\''  , 14, 10,  0,  0,  0 },
    { 12, '"'   , 15, 10,  0,  0,  0 },
    { 12, kAny  , 13,  9,  0,  0,  0 },
    { 13, kEnd  , 16, 13,  0,  0,  0 },
    { 13, '<'   ,  1, 14,  3,  0,  0 },
    { 13, '>'   ,  0, 11, 12, 13,  1 },
    { 13, kWhite,  9, 11, 12,  0,  0 },
    { 13, kAny  , 13,  0,  0,  0,  0 },
    { 14, kEnd  , 16, 13,  0,  0,  0 },
    { 14, '\''  ,  9, 11, 12,  0,  0 },
    { 14, kAny  , 14,  0,  0,  0,  0 },
    { 15, kEnd  , 16, 13,  0,  0,  0 },
    { 15, '"'   ,  9, 11, 12,  0,  0 },
    { 15, kAny  , 15,  0,  0,  0,  0 },
    { kFinished, 0, 0, 0, 0, 0, 0 },
};

bool IsWhiteSpace(int c)
{
    return c == 0x20 || (c >= 0x09 && c <= 0x0D);
}

// c is a byte 0 to 255 or kEnd. A byte row, a white-space row or the end row
// is taken at once; an any row only when no other row of the state matches.
const int* FindRow(int state, int c)
{
    // The first any row is only remembered while the scan goes on, so a byte or white-space row
    // listed after it still wins. State 0 has no any row, so plain text bytes there find nothing
    // and the caller skips them.
    const int* anyRow = nullptr;
    for (const int* row = kRows[0]; row[0] != kFinished; row += 7) {
        if (row[0] != state)
            continue;
        if (row[1] == c)
            return row;
        if (row[1] == kWhite && c != kEnd && IsWhiteSpace(c))
            return row;
        if (row[1] == kAny && c != kEnd && !anyRow)
            anyRow = row;
    }
    return anyRow;
}

struct Walk {
    TraceWriter& out;
    char* r;
    // Null bases with length -1 mark name and value views that are not yet set.
    char* s = nullptr;
    int isEndTag = 0;
    int hasValue = 0;
    char* nameBase = nullptr;
    int nameLen = -1;
    char* valueBase = nullptr;
    int valueLen = -1;

    // The range x..p; a null view while x is unset.
    void Range(char* x, char* p, char*& base, int& len)
    {
        base = x;
        // For x = base + 3 and p = base + 7 the view is base + 3 with length 4; a null x gives
        // length -1.
        len = x ? static_cast<int>(p - x) : -1;
    }

    void Perform(int action, char* p)
    {
        char* base;
        int len;
        switch (action) {
        case 0: break;
        // After '>' the pending text starts at the next byte.
        case 1: r = p + 1; break;
        case 2:
            // An empty run, such as a '<' directly after '>', writes no text event.
            if (p != r) {
                Range(r, p, base, len);
                out.Text(base, len);
            }
            break;
        // At '<' the text start moves onto the '<' itself, so a dropped tag or a comment can later
        // be written from there.
        case 3: r = p; isEndTag = 0; break;
        case 4: isEndTag = 1; break;
        case 5: s = p; break;
        case 6:
            Range(s, p, nameBase, nameLen);
            out.Tag(nameBase, nameLen, isEndTag);
            break;
        case 7: s = p; hasValue = 0; break;
        case 8: Range(s, p, nameBase, nameLen); break;
        case 9: s = p; break;
        // Skips the opening quote, so a quoted value excludes both quotes.
        case 10: s = p + 1; break;
        case 11: Range(s, p, valueBase, valueLen); hasValue = 1; break;
        case 12: out.Attr(nameBase, nameLen, hasValue == 1, valueBase, valueLen); break;
        case 13: out.EndTag(); break;
        // Another '<' inside a tag: the open tag is dropped and its bytes from r to here are
        // written as text; every row using this action then performs 3, restarting at the new '<'.
        case 14:
            Range(r, p, base, len);
            out.DropTag();
            out.Text(base, len);
            break;
        case 15:
            Range(r, p, base, len);
            // The comment runs from its '<' up to but not including the closing '>', which action
            // 1 then steps over.
            out.Comment(base, len);
            break;
        // An unknown action number is written as a text event with length -2 instead of stopping
        // the walk.
        default: out.Text("bad action", -2); break;
        }
    }
};

}  // namespace

void ReferenceParse(char* base, int len, TraceWriter& out)
{
    // A null base returns before Init, so the writer sees neither Init nor EndParse.
    if (!base)
        return;
    Walk walk{out, base};
    int state = 0;
    out.Init(base, len);
    // Position len is the end input, so the loop takes len + 1 steps unless the state reaches
    // kFinished first.
    for (int i = 0; i <= len && state != kFinished; ++i) {
        // Casting through unsigned char keeps bytes 128 to 255 positive and apart from the
        // markers.
        int c = i == len ? kEnd : static_cast<unsigned char>(base[i]);
        const int* row = FindRow(state, c);
        if (!row)
            continue;
        // The four action slots run in order and zero does nothing; in the row for '>' after an
        // attribute name, the name is closed, the attribute written, the tag ended and the text
        // start moved, in that order.
        for (int a = 3; a < 7; ++a)
            walk.Perform(row[a], base + i);
        state = row[2];
    }
    out.EndParse();
}

std::string ReferenceTrace(char* base, int len)
{
    std::string trace;
    TraceWriter writer(base, trace);
    ReferenceParse(base, len, writer);
    return trace;
}

std::string ReferenceTrace(std::string& text)
{
    // For an empty string &text[0] points at the terminator and len is 0, so only the end input is
    // taken, and state 0's end row writes no text since p equals r.
    return ReferenceTrace(&text[0], static_cast<int>(text.size()));
}
