/*
 * Keeps a multibyte code page text on the heap, with its length and allocated size, and edits it a
 * whole character at a time, never splitting a double-byte pair. Any change that builds a new text
 * builds it in a separate CString or buffer and only then swaps or frees the old one. Format
 * estimates the formatted length by walking the format with a copy of the arguments, asks the
 * runtime for the exact length, and writes into a buffer sized by the larger. A string without a
 * buffer reads as empty.
 */
#include "CString.h"

#include "DebugBox.h"
#include "MultiByteText.h"

#include <windows.h>
#include <limits.h>
#include <mbstring.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <new>

namespace {

// Text, terminator and four spare bytes for an in-place editor.
const size_t kBufferExtra = 5;

// Handed out by GetBuffer for a string without a buffer.
char g_emptyText[1] = "";

// Below this value a pointer is an integer resource identifier, not a text.
const uintptr_t kLowestTextAddress = 0x10000;

bool IsText(const char* text)
{
    // An empty text is rejected as well, so the constructor and += never allocate a buffer for
    // zero bytes.
    return text != nullptr && reinterpret_cast<uintptr_t>(text) >= kLowestTextAddress && *text != '\0';
}

bool SameChar(const unsigned char* a, int sizeA, const unsigned char* b, int sizeB)
{
    // Two characters match only when both their byte counts and their bytes agree, so a single
    // byte never matches the lead byte of a pair.
    return sizeA == sizeB && memcmp(a, b, sizeA) == 0;
}

bool CharInSet(const unsigned char* c, int size, const unsigned char* set)
{
    // The set is also walked one character at a time, so a double-byte member of the set is
    // compared as a whole.
    for (const unsigned char* s = set; *s; s += CharSize(s)) {
        if (SameChar(c, size, s, CharSize(s)))
            return true;
    }
    return false;
}

typedef unsigned int(__cdecl* CaseChange)(unsigned int);

void ChangeCase(char* text, CaseChange change)
{
    if (text == nullptr)
        return;
    unsigned char* p = reinterpret_cast<unsigned char*>(text);
    while (*p) {
        if (IsDoubleByte(p)) {
            // A pair is passed as one code with the lead byte high. A result above 0xFF is written
            // back as a pair; any other result leaves the pair unchanged, so the byte count never
            // changes.
            unsigned int c = change((p[0] << 8) | p[1]);
            if (c > 0xFF) {
                p[0] = static_cast<unsigned char>(c >> 8);
                p[1] = static_cast<unsigned char>(c);
            }
            p += 2;
            continue;
        }
        // A single byte is changed only when the result still fits in one byte.
        unsigned int c = change(*p);
        if (c <= 0xFF)
            *p = static_cast<unsigned char>(c);
        ++p;
    }
}

// --- Format length estimate -------------------------------------------------

struct ArgWalk {
    va_list ap;
};

struct Conversion {
    long long width = 0;
    long long precision = 0;
    bool wide64 = false;   // "I64" or "ll": a 64-bit integer
    char textSize = 0;     // 'h' single-byte, 'l' 16-bit, 0 none
    char type = 0;
};

// Reads decimal digits and leaves p after them. The value is clamped at INT_MAX, so a long run of
// digits cannot overflow the estimate.
long long Digits(const unsigned char*& p)
{
    long long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        value = std::min<long long>(value * 10 + (*p - '0'), INT_MAX);
    return value;
}

// Flags, width, precision and size of one conversion; p is left at its type.
// Returns the bytes the flags add to the estimate.
long long ReadConversion(const unsigned char*& p, ArgWalk& args, Conversion& conv)
{
    long long extra = 0;
    bool starWidth = false;
    // Flags may come in any order and each '#' adds 2 bytes. A '*' width takes the next int
    // argument here, so later argument reads stay in step.
    for (;; ++p) {
        if (*p == '#') {
            extra += 2;
        } else if (*p == '*') {
            conv.width = va_arg(args.ap, int);
            starWidth = true;
        } else if (*p != ' ' && *p != '+' && *p != '-' && *p != '0') {
            break;
        }
    }
    if (!starWidth)
        conv.width = Digits(p);
    if (*p == '.') {
        ++p;
        if (*p == '*') {
            conv.precision = va_arg(args.ap, int);
            ++p;
        } else {
            conv.precision = Digits(p);
        }
    }
    for (;; ++p) {
        // I64 and ll mark a 64-bit integer, I32 is skipped, h and l set the text size, and a lone
        // I, F, L or N is passed over. Each branch leaves p on the last byte of its prefix, and
        // the loop steps past it.
        if (p[0] == 'I' && p[1] == '6' && p[2] == '4') {
            conv.wide64 = true;
            p += 2;
        } else if (p[0] == 'I' && p[1] == '3' && p[2] == '2') {
            p += 2;
        } else if (p[0] == 'l' && p[1] == 'l') {
            conv.wide64 = true;
            ++p;
        } else if (*p == 'h' || *p == 'l') {
            conv.textSize = static_cast<char>(*p);
        } else if (*p != 'I' && *p != 'F' && *p != 'L' && *p != 'N') {
            break;
        }
    }
    conv.type = static_cast<char>(*p);
    return extra;
}

long long TextEstimate(long long length, const Conversion& conv)
{
    // An item counts at least one byte, a shorter precision cuts it and the width raises it. Text
    // "abcdef" with "%10.3s" gives 6, then 3, then 10.
    length = std::max<long long>(length, 1);
    if (conv.precision != 0 && conv.precision < length)
        length = conv.precision;
    return std::max(length, conv.width);
}

long long NarrowTextLength(const char* text, const Conversion& conv)
{
    // A null text is counted as 6 bytes.
    if (text == nullptr)
        return 6;
    // A precision allows a text without terminator: never read past it.
    if (conv.precision > 0)
        return strnlen(text, static_cast<size_t>(conv.precision));
    return strlen(text);
}

long long WideTextLength(const wchar_t* text, const Conversion& conv)
{
    if (text == nullptr)
        return 6;
    if (conv.precision > 0)
        return wcsnlen(text, static_cast<size_t>(conv.precision));
    return wcslen(text);
}

// Estimate of one item by its type; consumes the item's argument. Types the
// estimate does not size still consume their argument, so that the texts of
// later items are read from the right place.
long long ItemEstimate(const Conversion& conv, ArgWalk& args)
{
    switch (conv.type) {
    case 'c':
    case 'C':
        va_arg(args.ap, int);
        return 2;
    case 's':
    case 'S': {
        // For 's' the text is wide only with an 'l' size; for 'S' it is wide unless 'h' is given.
        bool wide = conv.type == 's' ? conv.textSize == 'l' : conv.textSize != 'h';
        if (wide)
            return TextEstimate(WideTextLength(va_arg(args.ap, const wchar_t*), conv), conv);
        return TextEstimate(NarrowTextLength(va_arg(args.ap, const char*), conv), conv);
    }
    case 'd':
    case 'i':
    case 'o':
    case 'u':
    case 'x':
    case 'X':
        // A 64-bit integer takes a long long from the list and any other integer takes an int, so
        // the walk keeps step with the runtime's own.
        if (conv.wide64)
            va_arg(args.ap, long long);
        else
            va_arg(args.ap, int);
        // An integer counts at least 32 bytes, or width plus precision when that is larger:
        // "%40.5d" gives 45.
        return std::max<long long>(32, conv.width + conv.precision);
    case 'e':
    case 'g':
    case 'G':
        va_arg(args.ap, double);
        return std::max<long long>(128, conv.width + conv.precision);
    case 'f':
        va_arg(args.ap, double);
        // An 'f' item counts at least 128 bytes, or the precision plus 312: "%.10f" gives 322.
        return std::max<long long>(128, conv.precision + 312);
    case 'p':
        va_arg(args.ap, void*);
        return std::max<long long>(32, conv.width + conv.precision);
    // These types add nothing to the estimate; the runtime's count then decides the size.
    case 'E':
    case 'a':
    case 'A':
        va_arg(args.ap, double);
        return 0;
    case 'n':
    case 'Z':
        va_arg(args.ap, void*);
        return 0;
    default:
        return 0;
    }
}

// Upper bound of the formatted length for most formats; FormatV also asks
// the runtime for the real length and takes the larger of the two.
long long EstimateLength(const char* format, ArgWalk& args)
{
    long long total = 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(format);
    // Bytes outside a conversion count one for one, so a double-byte character counts as two, and
    // "%%" counts as one.
    while (*p) {
        if (*p != '%') {
            int size = CharSize(p);
            total += size;
            p += size;
            continue;
        }
        ++p;
        if (*p == '%') {
            ++total;
            ++p;
            continue;
        }
        Conversion conv;
        total += ReadConversion(p, args, conv);
        total += ItemEstimate(conv, args);
        // Steps past the type letter unless the format ended inside the conversion.
        if (*p)
            ++p;
    }
    return total;
}

} // namespace

CString::CString()
{
    Init();
}

CString::CString(const char* text)
{
    Init();
    // The new buffer is sized to the text, with no spare room beyond the fixed extra bytes.
    if (IsText(text))
        CopyFrom(text, static_cast<int>(strlen(text)));
}

CString::CString(const CString& other)
{
    Init();
    if (other.m_pData != nullptr)
        CopyFrom(other.m_pData, other.m_nDataLength);
}

CString::~CString()
{
    Release();
}

CString& CString::operator=(const CString& other)
{
    // The copy is built before this string's buffer is freed, and the old buffer then leaves with
    // the temporary.
    if (this != &other) {
        CString copy(other);
        Swap(copy);
    }
    return *this;
}

CString& CString::operator=(const char* text)
{
    // Copied before the old buffer goes: the text may live in it.
    CString copy(text);
    Swap(copy);
    return *this;
}

CString& CString::operator=(const unsigned short* text)
{
    CString converted;
    const wchar_t* wide = reinterpret_cast<const wchar_t*>(text);
    if (wide != nullptr && *wide != 0) {
        // The first call returns the needed bytes including the terminator, so bytes - 1 is the
        // text length. A result of 1 or less leaves the string empty.
        int bytes = WideCharToMultiByte(CP_ACP, 0, wide, -1, nullptr, 0, nullptr, nullptr);
        if (bytes > 1 && converted.AllocBuffer(bytes - 1) > 0) {
            WideCharToMultiByte(CP_ACP, 0, wide, -1, converted.m_pData, bytes, nullptr, nullptr);
            // The length is taken from the converted bytes rather than from the requested count.
            converted.m_nDataLength = static_cast<int>(strlen(converted.m_pData));
        }
    }
    Swap(converted);
    return *this;
}

CString& CString::operator+=(const char* text)
{
    if (IsText(text))
        ConcatInPlace(static_cast<int>(strlen(text)), text);
    return *this;
}

CString& CString::operator+=(char c)
{
    // A NUL byte cannot be part of a NUL-terminated text.
    if (c != '\0')
        ConcatInPlace(1, &c);
    return *this;
}

CString& CString::operator+=(const CString& other)
{
    // Text gives "" for a string without a buffer, and ConcatInPlace returns at once for a length
    // of 0.
    ConcatInPlace(other.m_nDataLength, other.Text());
    return *this;
}

char* CString::GetBuffer(int)
{
    // The size argument is ignored and the buffer is never grown. A string without a buffer gets a
    // shared one-byte text that has room for its terminator only.
    return m_pData != nullptr ? m_pData : g_emptyText;
}

int CString::GetLength() const
{
    return m_nDataLength;
}

int CString::IsEmpty() const
{
    return m_nDataLength == 0 ? 1 : 0;
}

void CString::Empty()
{
    // The buffer is kept for reuse; only the text is cleared.
    if (m_pData == nullptr)
        return;
    m_pData[0] = '\0';
    m_nDataLength = 0;
}

int CString::Find(char c) const
{
    return Find(c, 0);
}

int CString::Find(char c, int start) const
{
    // A start at or past the end finds nothing. Otherwise the scan still begins at the first byte
    // so that pair boundaries are found, and only positions at or after start count.
    if (start >= m_nDataLength)
        return -1;
    const unsigned char* base = reinterpret_cast<const unsigned char*>(Text());
    const unsigned char wanted = static_cast<unsigned char>(c);
    for (const unsigned char* p = base; *p; p += CharSize(p)) {
        // A lead byte equal to c is not a match, and trail bytes are stepped over.
        if (p - base >= start && !IsDoubleByte(p) && *p == wanted)
            return static_cast<int>(p - base);
    }
    return -1;
}

int CString::FindOneOf(const char* set) const
{
    // Returns the byte offset of the first character that is also in set. A null set finds
    // nothing.
    if (set == nullptr)
        return -1;
    const unsigned char* base = reinterpret_cast<const unsigned char*>(Text());
    const unsigned char* chars = reinterpret_cast<const unsigned char*>(set);
    for (const unsigned char* p = base; *p; p += CharSize(p)) {
        if (CharInSet(p, CharSize(p), chars))
            return static_cast<int>(p - base);
    }
    return -1;
}

int CString::ReverseFind(char c) const
{
    const unsigned char* base = reinterpret_cast<const unsigned char*>(Text());
    const unsigned char wanted = static_cast<unsigned char>(c);
    int found = -1;
    // Every match overwrites found, so the last one is returned, or -1 when there is none.
    for (const unsigned char* p = base; *p; p += CharSize(p)) {
        if (!IsDoubleByte(p) && *p == wanted)
            found = static_cast<int>(p - base);
    }
    return found;
}

void CString::MakeUpper()
{
    // _mbctoupper takes a whole double-byte code, and ChangeCase keeps each pair's length.
    ChangeCase(m_pData, _mbctoupper);
}

void CString::MakeLower()
{
    ChangeCase(m_pData, _mbctolower);
}

void CString::MakeReverse()
{
    if (m_pData == nullptr)
        return;
    // Swap each double-byte pair first, so that reversing all bytes brings
    // every pair back into lead-trail order.
    unsigned char* p = reinterpret_cast<unsigned char*>(m_pData);
    while (*p) {
        if (!IsDoubleByte(p)) {
            ++p;
            continue;
        }
        std::swap(p[0], p[1]);
        p += 2;
    }
    // For "A" followed by the pair L T: the bytes A L T become A T L, and reversing them gives L T
    // A, so the pair comes first and stays whole.
    std::reverse(m_pData, m_pData + strlen(m_pData));
}

void CString::SetAt(int i, char c)
{
    // An index outside the text is ignored.
    if (m_pData != nullptr && i >= 0 && i < m_nDataLength)
        m_pData[i] = c;
}

void CString::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::FormatV(const char* format, va_list args)
{
    CString result;
    // A null or empty format leaves the string empty.
    if (format != nullptr && *format != '\0') {
        ArgWalk estimateArgs;
        va_copy(estimateArgs.ap, args);
        // Each pass walks its own va_copy, so the estimate, the count and the write all start from
        // the first argument.
        long long estimate = EstimateLength(format, estimateArgs);
        va_end(estimateArgs.ap);

        va_list countArgs;
        va_copy(countArgs, args);
        int needed = _vscprintf(format, countArgs);
        va_end(countArgs);

        // The estimate decides the size unless the text is longer: nothing
        // is ever written past the buffer.
        int size = static_cast<int>(std::min<long long>(std::max<long long>(estimate, needed), INT_MAX));
        // A negative count from _vscprintf leaves the string empty.
        if (needed >= 0 && result.AllocBuffer(size) > 0) {
            va_list writeArgs;
            va_copy(writeArgs, args);
            // AllocBuffer gave size plus the extra bytes, so size + 1 fits. The terminator is then
            // set by hand because _vsnprintf writes none when the text fills the count.
            _vsnprintf(result.m_pData, static_cast<size_t>(size) + 1, format, writeArgs);
            va_end(writeArgs);
            result.m_pData[size] = '\0';
            // The length comes from strlen, not from size, since the estimate can exceed the text.
            result.m_nDataLength = static_cast<int>(strlen(result.m_pData));
        }
    }
    // Swapped in last: an argument may be this string's own text.
    Swap(result);
}

void CString::Init()
{
    // m_pData null with both counts 0 is the empty state.
    m_pData = nullptr;
    m_nAllocLength = 0;
    m_nDataLength = 0;
}

int CString::AllocBuffer(int n)
{
    if (n < 0) {
        ShowDebugError("10 - CString - Bad Allocation Nagative value");
        n = n == INT_MIN ? INT_MAX : -n;
    }
    // A request of INT_MAX is refused and returns 0.
    if (n == INT_MAX) {
        ShowDebugError("11 - CString - bad Allocation size");
        return 0;
    }
    // A size of 0 allocates nothing: a held buffer is cleared but kept, and the 0 return tells
    // callers nothing was allocated.
    if (n == 0) {
        if (m_pData != nullptr)
            m_pData[0] = '\0';
        return 0;
    }
    // Allocates n text bytes plus the spare bytes. With nothrow, a failure returns 0 and leaves
    // the old buffer in place.
    char* buffer = new (std::nothrow) char[static_cast<size_t>(n) + kBufferExtra];
    if (buffer == nullptr)
        return 0;
    buffer[0] = '\0';
    // Callers release first; a buffer still held is not leaked.
    delete[] m_pData;
    m_pData = buffer;
    // m_nAllocLength counts text bytes only, without the extra ones.
    m_nAllocLength = n;
    m_nDataLength = 0;
    return n;
}

void CString::Release()
{
    delete[] m_pData;
    Init();
}

void CString::ConcatInPlace(int n, const char* src)
{
    // n is the byte count of src. Only n bytes are read, so src need not be terminated.
    if (n <= 0)
        return;
    int total = m_nDataLength + n;
    // Each append allocates exactly the new total, so every += copies the whole text.
    char* buffer = new (std::nothrow) char[static_cast<size_t>(total) + kBufferExtra];
    if (buffer == nullptr)
        return;
    memcpy(buffer, Text(), m_nDataLength);
    memcpy(buffer + m_nDataLength, src, n);
    buffer[total] = '\0';
    // The source may be this string's own text: freed only after the copy.
    delete[] m_pData;
    m_pData = buffer;
    m_nAllocLength = total;
    m_nDataLength = total;
}

char*& CString::GetData()
{
    return m_pData;
}

const char* CString::Text() const
{
    // Never null: a string without a buffer reads as a static empty text.
    return m_pData != nullptr ? m_pData : "";
}

void CString::Swap(CString& other)
{
    // Exchanges buffers without copying, so a temporary passed in carries the old buffer away when
    // it is destroyed.
    std::swap(m_pData, other.m_pData);
    std::swap(m_nAllocLength, other.m_nAllocLength);
    std::swap(m_nDataLength, other.m_nDataLength);
}

void CString::CopyFrom(const char* text, int n)
{
    // Nothing is copied when n is 0 or less or the buffer cannot be had. The constructors call
    // this on a fresh string, which then stays empty.
    if (n <= 0 || AllocBuffer(n) == 0)
        return;
    memcpy(m_pData, text, n);
    m_pData[n] = '\0';
    m_nDataLength = n;
}
