// The pieces of XML syntax that the lobby's XML file layer handles itself:
// the declaration (which decides the bytes of a file) and the escaping of
// the texts it writes. No Win32 here, so it is also built natively.
#pragma once

#include <cstddef>
#include <string>

// The pseudo-attributes of an XML declaration; empty when absent.
struct XmlDeclaration
{
    std::string version;
    std::string encoding;
    std::string standalone;
};

// Reads the data of a declaration ("version=\"1.0\" encoding=\"gb2312\" ").
// False when it is not a sequence of name="value" or name='value' pairs.
bool ParseXmlDeclarationData(const std::string& data, XmlDeclaration& declaration);

// Finds an XML declaration at the very start of a file's bytes (any encoding
// that writes ASCII as single bytes). Returns the length of "<?xml ... ?>"
// and its data, or 0 when the bytes do not start with a declaration.
std::size_t FindXmlDeclaration(const std::string& bytes, std::string& data);

// "<?xml version=\"1.0\" encoding=\"gb2312\"?>": the pseudo-attributes in
// their fixed order, without blanks of the source.
std::string FormatXmlDeclaration(const XmlDeclaration& declaration);

// The Windows code page of an encoding name as a declaration gives it
// (case-insensitive): the GB2312 family reads and writes as 936, a missing
// name as UTF-8 (65001), as XML defines. 0 for names the lobby does not know.
unsigned CodePageOfXmlEncoding(const std::string& name);

// Append text escaped for element content (&, <, >).
void AppendEscapedXmlText(std::wstring& out, const std::wstring& text);
// Append text escaped for a double-quoted attribute value; tab and line
// breaks become character references so a reader gets them back unchanged.
void AppendEscapedXmlAttribute(std::wstring& out, const std::wstring& value);
// Append a CDATA section; a "]]>" inside the text is split over two sections.
void AppendXmlCData(std::wstring& out, const std::wstring& text);
