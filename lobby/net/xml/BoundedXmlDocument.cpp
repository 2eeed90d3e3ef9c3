#include "net/xml/BoundedXmlDocument.h"

#include <cctype>

#include "net/util/AsciiText.h"
#include "net/xml/XmlNesting.h"

namespace {

bool StartsWithByteOrderMark(const char* text)
{
    return text[0] == '\xEF' && text[1] == '\xBB' && text[2] == '\xBF';
}

// TinyXML starts a text of unknown encoding byte by byte and turns to UTF-8
// after a declaration naming UTF-8 or none at all. A declaration anywhere but
// first is not XML; such a text is read byte by byte throughout.
TiXmlEncoding EncodingOfDeclaration(const char* text)
{
    while (*text && (std::isspace(static_cast<unsigned char>(*text)) || *text == '\n' || *text == '\r'))
        ++text;
    if (!StartsWithNoCase(text, "<?xml"))
        return TIXML_ENCODING_LEGACY;
    TiXmlDeclaration declaration;
    declaration.Parse(text, nullptr, TIXML_ENCODING_UNKNOWN);
    const char* name = declaration.Encoding();
    if (!*name || StartsWithNoCase(name, "utf-8") || StartsWithNoCase(name, "utf8"))
        return TIXML_ENCODING_UTF8;
    return TIXML_ENCODING_LEGACY;
}

}  // namespace

const char* CBoundedXmlDocument::Parse(const char* text, TiXmlParsingData* data, TiXmlEncoding encoding)
{
    if (!text || !*text)
        return TiXmlDocument::Parse(text, data, encoding);
    bool utf8 = encoding == TIXML_ENCODING_UTF8;
    if (encoding == TIXML_ENCODING_UNKNOWN) {
        if (StartsWithByteOrderMark(text))
            utf8 = true;  // TinyXML reads it as UTF-8 and keeps the mark for a save
        else
            encoding = EncodingOfDeclaration(text);
        utf8 = utf8 || encoding == TIXML_ENCODING_UTF8;
    }
    if (!TinyXmlNestingWithin(text, utf8 ? XmlTextSteps::kUtf8 : XmlTextSteps::kBytes)) {
        ClearError();
        SetError(TIXML_ERROR_PARSING_ELEMENT, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return nullptr;
    }
    return TiXmlDocument::Parse(text, data, encoding);
}
