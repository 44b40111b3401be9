// The tokenizer's transition table and the direct lookup table derived from
// it at compile time. Private to HtmlParser.cpp.
#pragma once

#include <stdint.h>

namespace HtmlTable {

// Row inputs beyond the byte values 0 to 255.
const int kWhite = 256;  // the bytes 0x09 to 0x0D and 0x20
const int kEnd = 257;    // the end of the input
const int kAny = 258;    // a byte that no other row of the state takes
const int kFinished = 16;

// {state, input, next state, action 1, action 2, action 3, action 4}; a row
// whose state is kFinished ends the table. Action 0 means none. Within a
// state the stored order does not change the outcome: an input row or a
// white-space row is taken at once, an any-byte row only when no other row of
// the state matches.
//
// States: 0 text; 1 after '<'; 2 after "<!"; 3 after "<!-"; 4 inside a
// comment; 5 comment after one '-'; 6 comment after "--"; 7 after "</"; 8 tag
// name; 9 inside a tag between attributes; 10 attribute name; 11 after an
// attribute name; 12 after '='; 13 unquoted value; 14 value in apostrophes;
// 15 value in double quotes; 16 finished.
//
// Actions (r: start of the text run or tag, s: start of a name or value):
// 1 r = p + 1; 2 the text r..p when not empty; 3 r = p, opening tag;
// 4 closing tag; 5 s = p; 6 the tag name s..p; 7 s = p, no value yet;
// 8 attribute name s..p; 9 s = p; 10 s = p + 1; 11 value s..p;
// 12 the attribute; 13 end of tag; 14 drop the tag, its text r..p;
// 15 the comment r..p.
constexpr int kRows[78][7] = {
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

static_assert(kRows[77][0] == kFinished && kRows[76][0] == 15, "77 rows, then the end row");

const int kStates = 16;
// A column per byte value, and one for the end of the input.
const int kEndColumn = 256;
const int kColumns = 257;

// One cell per (state, column): the next state in the low byte and the row's
// actions above it, four bits each, first action lowest. A byte that no row
// takes leaves the state as it is with no action, exactly like a row back to
// the same state without actions: such a cell equals its own state number.
struct DirectTable {
    uint32_t cell[kStates][kColumns];
    // The one byte value that does something in the state, or -1 when there
    // are several: the walk may search for it instead of stepping.
    int stopByte[kStates];
};

constexpr bool IsWhite(int column)
{
    return column == ' ' || (column >= 0x09 && column <= 0x0D);
}

constexpr bool RowTakes(int input, int column)
{
    if (column == kEndColumn)
        return input == kEnd;
    return input == column || (input == kWhite && IsWhite(column));
}

// The row for (state, column) by the rules above, or -1.
constexpr int FindRow(int state, int column)
{
    int anyRow = -1;
    for (int i = 0; kRows[i][0] != kFinished; ++i) {
        if (kRows[i][0] != state)
            continue;
        if (RowTakes(kRows[i][1], column))
            return i;
        if (kRows[i][1] == kAny && column != kEndColumn && anyRow < 0)
            anyRow = i;
    }
    return anyRow;
}

constexpr uint32_t MakeCell(int state, int column)
{
    int row = FindRow(state, column);
    if (row < 0)
        return static_cast<uint32_t>(state);
    uint32_t actions = 0;
    for (int a = 6; a >= 3; --a)
        actions = (actions << 4) | static_cast<uint32_t>(kRows[row][a]);
    return static_cast<uint32_t>(kRows[row][2]) | (actions << 8);
}

constexpr int FindStopByte(const DirectTable& table, int state)
{
    int stop = -1;
    for (int c = 0; c < 256; ++c) {
        if (table.cell[state][c] == static_cast<uint32_t>(state))
            continue;
        if (stop >= 0)
            return -1;
        stop = c;
    }
    return stop;
}

constexpr DirectTable BuildDirectTable()
{
    DirectTable table = {};
    for (int state = 0; state < kStates; ++state)
        for (int column = 0; column < kColumns; ++column)
            table.cell[state][column] = MakeCell(state, column);
    for (int state = 0; state < kStates; ++state)
        table.stopByte[state] = FindStopByte(table, state);
    return table;
}

constexpr DirectTable kDirect = BuildDirectTable();

static_assert(kDirect.stopByte[0] == '<' && kDirect.stopByte[15] == '"',
              "text runs and quoted values are searched, not stepped");

}  // namespace HtmlTable
