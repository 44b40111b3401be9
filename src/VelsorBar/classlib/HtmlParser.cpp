#include "HtmlParser.h"

#include <string.h>

#include "HtmlParserTable.h"

using HtmlTable::kDirect;

namespace {

// The first byte equal to b in p..end, or end. Four bytes a step: a byte of
// the word equal to b becomes zero after the XOR, and the lowest zero byte
// is exact in the classic zero-byte test. Never reads at or past end.
char* FindByte(char* p, char* end, unsigned char b)
{
    const uint32_t pattern = 0x01010101u * b;
    while (end - p >= 4) {
        uint32_t word;
        memcpy(&word, p, 4);
        word ^= pattern;
        uint32_t zero = (word - 0x01010101u) & ~word & 0x80808080u;
        if (zero)
            return p + (__builtin_ctz(zero) >> 3);
        p += 4;
    }
    while (p < end && static_cast<unsigned char>(*p) != b)
        ++p;
    return p;
}

// The first byte at or after p that does something in the state, or end.
// Bytes skipped here are exactly those whose cell leaves the state as it is
// without actions.
char* SkipIdle(unsigned state, char* p, char* end)
{
    int stop = kDirect.stopByte[state];
    if (stop >= 0)
        return FindByte(p, end, static_cast<unsigned char>(stop));
    const uint32_t* cells = kDirect.cell[state];
    while (p < end && cells[static_cast<unsigned char>(*p)] == state)
        ++p;
    return p;
}

// The view from..to; the null view while from is unset.
CCharSequence Range(char* from, char* to)
{
    if (!from)
        return CCharSequence();
    return CCharSequence(from, static_cast<int>(to - from));
}

}  // namespace

// The walk's working state: the start of the current text run or tag (r),
// the start of the current name or value (s), and what the actions have
// gathered of the current tag.
struct CHtmlParser::Cursor {
    char* r;
    char* s;
    int isEndTag;
    int hasValue;
    CCharSequence name;
    CCharSequence value;
};

CHtmlParser::CHtmlParser()
{
}

CHtmlParser::CHtmlParser(const CHtmlParser&)
{
}

CHtmlParser& CHtmlParser::operator=(const CHtmlParser&)
{
    return *this;
}

void CHtmlParser::parse(char* text, int len)
{
    CCharSequence input(text, len);
    parse(input);
}

void CHtmlParser::parse(CCharSequence& input)
{
    if (!input.getBase())
        return;
    initParse(input);
    walk(input);
    endParse();
}

// Runs a cell's actions at position p, first action first. Inlined into the
// walk: a call per transition costs a good part of the throughput.
inline __attribute__((always_inline)) void CHtmlParser::perform(unsigned actions, Cursor& cursor, char* p)
{
    for (; actions; actions >>= 4) {
        switch (actions & 0xF) {
        case 1:
            cursor.r = p + 1;
            break;
        case 2:
            if (p != cursor.r) {
                CCharSequence text = Range(cursor.r, p);
                getText(text);
            }
            break;
        case 3:
            cursor.r = p;
            cursor.isEndTag = 0;
            break;
        case 4:
            cursor.isEndTag = 1;
            break;
        case 5:
        case 9:
            cursor.s = p;
            break;
        case 6:
            cursor.name = Range(cursor.s, p);
            getTag(cursor.name, cursor.isEndTag);
            break;
        case 7:
            cursor.s = p;
            cursor.hasValue = 0;
            break;
        case 8:
            cursor.name = Range(cursor.s, p);
            break;
        case 10:
            cursor.s = p + 1;
            break;
        case 11:
            cursor.value = Range(cursor.s, p);
            cursor.hasValue = 1;
            break;
        case 12:
            getAttr(cursor.name, cursor.hasValue ? &cursor.value : 0);
            break;
        case 13:
            endTag();
            break;
        case 14: {
            CCharSequence text = Range(cursor.r, p);
            dropTag();
            getText(text);
            break;
        }
        case 15: {
            CCharSequence comment = Range(cursor.r, p);
            getComment(comment);
            break;
        }
        }
    }
}

void CHtmlParser::walk(CCharSequence& input)
{
    if (input.getLen() < 0)
        return;
    char* p = input.getBase();
    char* end = input.getEnd();
    Cursor cursor = { p, 0, 0, 0, CCharSequence(), CCharSequence() };
    unsigned state = 0;
    for (;;) {
        p = SkipIdle(state, p, end);
        if (p == end)
            break;
        uint32_t cell = kDirect.cell[state][static_cast<unsigned char>(*p)];
        perform(cell >> 8, cursor, p);
        state = cell & 0xFF;
        if (state == HtmlTable::kFinished)
            return;
        ++p;
    }
    perform(kDirect.cell[state][HtmlTable::kEndColumn] >> 8, cursor, end);
}

void CHtmlParser::initParse(CCharSequence&)
{
}

void CHtmlParser::getText(CCharSequence&)
{
}

void CHtmlParser::getComment(CCharSequence&)
{
}

void CHtmlParser::getTag(CCharSequence&, int)
{
}

void CHtmlParser::endTag()
{
}

void CHtmlParser::dropTag()
{
}

void CHtmlParser::getAttr(CCharSequence&, CCharSequence*)
{
}

void CHtmlParser::endParse()
{
}
