/*
 * Handles the XML declaration as bytes and the escaping of written text as wide characters. On
 * reading, FindXmlDeclaration cuts the declaration off the front of a file,
 * ParseXmlDeclarationData splits its data into fields, and CodePageOfXmlEncoding maps the encoding
 * field to a code page. FormatXmlDeclaration goes the other way. The three Append functions add to
 * the caller's string and leave what it already holds. No function keeps state between calls.
 */
#include "net/xml/XmlSyntax.h"

#include <cctype>

namespace {

bool IsXmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string Lowered(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

bool ParseXmlDeclarationData(const std::string& data, XmlDeclaration& declaration)
{
    // The result is cleared first, so fields of an earlier parse don't survive. When a later pair
    // fails, the pairs before it stay filled in. A repeated name keeps its last value.
    declaration = XmlDeclaration();
    std::size_t at = 0;
    for (;;) {
        while (at < data.size() && IsXmlSpace(data[at]))
            ++at;
        // Running out of data between pairs is the only way to succeed, so empty or blank data is
        // accepted.
        if (at == data.size())
            return true;
        std::size_t nameStart = at;
        while (at < data.size() && data[at] != '=' && !IsXmlSpace(data[at]))
            ++at;
        std::string name = data.substr(nameStart, at - nameStart);
        while (at < data.size() && IsXmlSpace(data[at]))
            ++at;
        if (name.empty() || at == data.size() || data[at] != '=')
            return false;
        ++at;
        while (at < data.size() && IsXmlSpace(data[at]))
            ++at;
        if (at == data.size() || (data[at] != '"' && data[at] != '\''))
            return false;
        char quote = data[at++];
        // Only the quote that opened the value closes it, so a value in double quotes may contain
        // a single quote.
        std::size_t close = data.find(quote, at);
        if (close == std::string::npos)
            return false;
        std::string value = data.substr(at, close - at);
        at = close + 1;
        if (name == "version")
            declaration.version = value;
        else if (name == "encoding")
            declaration.encoding = value;
        else if (name == "standalone")
            declaration.standalone = value;
        else
            return false;
    }
}

std::size_t FindXmlDeclaration(const std::string& bytes, std::string& data)
{
    static const char kOpen[] = "<?xml";
    const std::size_t openLength = sizeof kOpen - 1;
    // The blank after "<?xml" is required, since "<?xml-stylesheet" begins with the same five
    // characters.
    if (bytes.compare(0, openLength, kOpen) != 0 || bytes.size() <= openLength ||
        !IsXmlSpace(bytes[openLength]))
        return 0;
    std::size_t close = bytes.find("?>", openLength);
    if (close == std::string::npos)
        return 0;
    // For <?xml version="1.0"?> the "?>" is found at 19, so 13 characters from position 6 are the
    // data and 21 is returned. The blank at position 5 keeps the count from going below zero.
    data = bytes.substr(openLength + 1, close - openLength - 1);
    return close + 2;
}

std::string FormatXmlDeclaration(const XmlDeclaration& declaration)
{
    std::string text = "<?xml";
    auto add = [&text](const char* name, const std::string& value) {
        if (!value.empty())
            text += std::string(" ") + name + "=\"" + value + "\"";
    };
    add("version", declaration.version.empty() ? std::string("1.0") : declaration.version);
    add("encoding", declaration.encoding);
    add("standalone", declaration.standalone);
    return text + "?>";
}

unsigned CodePageOfXmlEncoding(const std::string& name)
{
    static const struct { const char* name; unsigned codePage; } kKnown[] = {
        {"", 65001},         {"utf-8", 65001},        {"utf8", 65001},
        {"gb2312", 936},     {"gbk", 936},            {"cp936", 936},
        {"windows-936", 936}, {"gb18030", 54936},
        {"us-ascii", 20127}, {"iso-8859-1", 28591},   {"windows-1252", 1252},
    };
    // The table's names are in lower case, so a new entry must be too or it is never matched.
    std::string key = Lowered(name);
    for (const auto& known : kKnown)
        if (key == known.name)
            return known.codePage;
    return 0;
}

void AppendEscapedXmlText(std::wstring& out, const std::wstring& text)
{
    for (wchar_t c : text) {
        switch (c) {
        case L'&': out += L"&amp;"; break;
        case L'<': out += L"&lt;"; break;
        // Escaping ">" keeps "]]>" from appearing in element content, where XML forbids it.
        case L'>': out += L"&gt;"; break;
        default: out += c; break;
        }
    }
}

void AppendEscapedXmlAttribute(std::wstring& out, const std::wstring& value)
{
    for (wchar_t c : value) {
        switch (c) {
        case L'&': out += L"&amp;"; break;
        case L'<': out += L"&lt;"; break;
        case L'"': out += L"&quot;"; break;
        // An XML parser turns literal tabs and line breaks in attributes into spaces, but keeps
        // those given as references.
        case L'\t': out += L"&#9;"; break;
        case L'\n': out += L"&#10;"; break;
        case L'\r': out += L"&#13;"; break;
        default: out += c; break;
        }
    }
}

void AppendXmlCData(std::wstring& out, const std::wstring& text)
{
    static const std::wstring kEnd = L"]]>";
    out += L"<![CDATA[";
    std::size_t from = 0;
    // "a]]>b" is written as "<![CDATA[a]]]]><![CDATA[>b]]>": the search resumes at the ">", two
    // characters past the match.
    for (std::size_t end; (end = text.find(kEnd, from)) != std::wstring::npos; from = end + 2) {
        // "]]" closes this section, ">" opens the next one.
        out.append(text, from, end + 2 - from);
        out += L"]]><![CDATA[";
    }
    out.append(text, from, std::wstring::npos);
    out += L"]]>";
}
