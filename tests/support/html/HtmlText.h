// The text rules of the document double: entity decoding, innerText and the
// resolution of link addresses against the document's address.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string>

struct HtmlNode;

// Decodes character references: the named ones of HtmlText.cpp's table and
// numeric ones (&#233; &#xE9;), each only when closed by ';'. Anything else,
// an unknown name included, stays as written.
std::wstring HtmlDecodeEntities(const std::wstring& text);

// innerText of an element (see README.md): entities decoded, white space
// collapsed to one blank, CR LF for BR and at the edges of block elements, a
// blank between table cells, no text from SCRIPT, STYLE or comments.
std::wstring HtmlInnerText(const HtmlNode& element);

// An address as the browser resolves a link's href against the document's
// address. Addresses with a scheme stay as they are; so does every href
// when the base is empty.
std::wstring HtmlResolveUrl(const std::wstring& base, const std::wstring& href);

// UTF-8 text (fixtures, addresses given by tests) as UTF-16.
std::wstring HtmlWiden(const std::string& utf8);
// UTF-16 text as single-byte text of the system code page; "" for NULL.
std::string HtmlAnsi(const wchar_t* text);

// A BSTR holding text exactly (an empty BSTR for ""); NULL when out of memory.
BSTR HtmlBstr(const std::wstring& text);
// A text property's answer as the browser gives it: NULL for no text.
HRESULT HtmlAnswerText(const std::wstring& text, BSTR* p);
