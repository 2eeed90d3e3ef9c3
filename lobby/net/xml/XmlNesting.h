// How deeply an XML document nests its elements, measured before a parser
// that recurses once per element level sees it: a few kilobytes of "<a><a>"
// are enough to run such a parser out of stack. The scan follows the markup
// the way the parser that reads the text afterwards does (where a tag, a
// quoted value, a comment or a character ends), so a document cannot hide
// levels from it; where the two could disagree it errs towards counting
// more. For the system's DOM the same scan refuses a document type. No
// Win32 here, so it is also built natively.
#pragma once

#include <cstddef>
#include <string>

// Well above any file the lobby, its servers or its games write.
constexpr std::size_t kMaxXmlNesting = 256;

// How the text is stepped through between markup, as TinyXML does it.
enum class XmlTextSteps
{
    kBytes,  // one byte a character (legacy code pages such as GB2312)
    kUtf8,   // a UTF-8 lead byte takes its whole sequence, whatever follows
};

// True when the TinyXML text up to its terminating zero nests no deeper
// than maxDepth, and no UTF-8 sequence runs over the terminator (which
// TinyXML would read past).
bool TinyXmlNestingWithin(const char* text, XmlTextSteps steps, std::size_t maxDepth = kMaxXmlNesting);

// True when the system's DOM may be given the text: as a conforming XML
// parser reads it, it nests no deeper than maxDepth and declares no document
// type. A document type's entities can grow a few kilobytes of text into
// gigabytes inside the parser, and its external parts would be fetched; no
// file of the lobby, its portal or its games has one.
bool XmlFitForDom(const std::wstring& text, std::size_t maxDepth = kMaxXmlNesting);
