// The TinyXML document every reader of outside XML uses. TinyXML parses
// one element level by one level of recursion, so a text nested a few
// thousand levels deep runs the program out of stack; this document
// measures the nesting first and refuses a text deeper than kMaxXmlNesting
// as damaged (an ordinary parse error) before TinyXML's parser sees it.
// Loading a file ends in Parse too, so every way in is checked.
#pragma once

#include <tinyxml.h>

class CBoundedXmlDocument : public TiXmlDocument
{
public:
    using TiXmlDocument::TiXmlDocument;

    // An encoding left unknown is settled here as TinyXML settles it (a
    // byte-order mark, else the leading declaration's encoding), so the
    // nesting is measured with the steps the parse then takes.
    const char* Parse(const char* text, TiXmlParsingData* data = nullptr,
                      TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING) override;
};
