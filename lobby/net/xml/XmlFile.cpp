// Loading of CXmlDocument and the bytes that a save writes (the save itself
// is XmlFileSave.cpp): the bytes of a file are converted here, in the
// encoding its XML declaration names, and the DOM only ever sees UTF-16
// text. (The system's DOM refuses some encodings the lobby's files use,
// gb2312 among them, in both directions.) Saving writes the document the
// way the lobby's files look: each top-level node on a line of its own
// ended by CRLF, the declaration in its canonical form, and inside the root
// exactly the nodes the document holds, no indentation added.
#include "net/xml/XmlDom.h"

#include "net/util/LobbyText.h"
#include "net/util/ReadOnlyFile.h"
#include "net/xml/XmlBstr.h"
#include "net/xml/XmlNesting.h"
#include "net/xml/XmlSyntax.h"

namespace {

bool ReadWholeFile(const std::wstring& path, std::string& bytes)
{
    HANDLE file = OpenFileToReadWhileWritten(path);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size;
    bool ok = GetFileSizeEx(file, &size) && size.QuadPart < 0x40000000;
    if (ok) {
        bytes.resize(static_cast<size_t>(size.QuadPart));
        DWORD read = 0;
        ok = bytes.empty() ||
             (ReadFile(file, &bytes[0], static_cast<DWORD>(bytes.size()), &read, nullptr) &&
              read == bytes.size());
    }
    CloseHandle(file);
    return ok;
}

// The ASCII start of a text, as far as a declaration can reach.
std::string AsciiPrefix(const std::wstring& text)
{
    std::string prefix;
    for (wchar_t c : text) {
        if (c >= 0x80)
            break;
        prefix += static_cast<char>(c);
        if (c == L'>')
            break;
    }
    return prefix;
}

// Turns a file's bytes into text: a byte-order mark, else the declaration's
// encoding, else UTF-8.
bool DecodeXmlBytes(const std::string& bytes, std::wstring& text)
{
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        return DecodeCodePage(CP_UTF8, bytes.substr(3), text);
    if (bytes.compare(0, 2, "\xFF\xFE") == 0) {
        if (bytes.size() % 2 != 0)
            return false;
        text.assign(bytes.size() / 2 - 1, L'\0');
        for (size_t i = 0; i < text.size(); ++i)
            text[i] = static_cast<wchar_t>(static_cast<unsigned char>(bytes[2 + 2 * i]) |
                                           static_cast<unsigned char>(bytes[3 + 2 * i]) << 8);
        return true;
    }
    std::string data;
    XmlDeclaration declaration;
    if (FindXmlDeclaration(bytes, data) && !ParseXmlDeclarationData(data, declaration))
        return false;
    UINT codePage = CodePageOfXmlEncoding(declaration.encoding);
    return codePage != 0 && DecodeCodePage(codePage, bytes, text);
}

void AppendNode(std::wstring& out, const CXmlNode& node);

void AppendElement(std::wstring& out, const CXmlNode& element)
{
    std::wstring name = element.WideName();
    out += L'<';
    out += name;
    ComPtr<IXMLDOMNamedNodeMap> attributes;
    CheckXml(element.Get()->get_attributes(&attributes), "attributes");
    long count = 0;
    if (attributes)
        CheckXml(attributes->get_length(&count), "attribute count");
    for (long i = 0; i < count; ++i) {
        ComPtr<IXMLDOMNode> item;
        CheckXml(attributes->get_item(i, &item), "attribute");
        CXmlNode attribute(std::move(item));
        out += L' ';
        out += attribute.WideName();
        out += L"=\"";
        AppendEscapedXmlAttribute(out, attribute.WideText());
        out += L'"';
    }
    CXmlNode child = element.FirstChild();
    if (!child) {
        out += L"/>";
        return;
    }
    out += L'>';
    for (; child; child = child.NextSibling())
        AppendNode(out, child);
    out += L"</";
    out += name;
    out += L'>';
}

void AppendNode(std::wstring& out, const CXmlNode& node)
{
    switch (node.Type()) {
    case NODE_ELEMENT:
        AppendElement(out, node);
        break;
    case NODE_TEXT:
        AppendEscapedXmlText(out, node.WideValue());
        break;
    case NODE_CDATA_SECTION:
        AppendXmlCData(out, node.WideValue());
        break;
    case NODE_COMMENT:
        out += L"<!--" + node.WideValue() + L"-->";
        break;
    case NODE_PROCESSING_INSTRUCTION: {
        std::wstring data = node.WideValue();
        out += L"<?" + node.WideName() + (data.empty() ? L"" : L" " + data) + L"?>";
        break;
    }
    case NODE_ENTITY_REFERENCE:
        out += L'&' + node.WideName() + L';';
        break;
    default: {  // a document type: the DOM's own form
        CXmlBstr xml;
        CheckXml(node.Get()->get_xml(xml.Out()), "node xml");
        out += xml.Wide();
        break;
    }
    }
}

} // namespace

bool CXmlDocument::Load(const std::string& path)
{
    std::string bytes;
    if (!ReadWholeFile(WideFromLobby(path), bytes)) {
        LoadText(L"");  // leaves the document empty, as a failed parse does
        return false;
    }
    return LoadBytes(bytes);
}

bool CXmlDocument::LoadBytes(const std::string& bytes)
{
    std::wstring text;
    if (!DecodeXmlBytes(bytes, text)) {
        LoadText(L"");
        return false;
    }
    return LoadText(text);
}

bool CXmlDocument::LoadText(const std::wstring& source)
{
    // The DOM gets the declaration without its encoding, which names the
    // bytes of a file and means nothing for text; the original declaration
    // goes back into the document afterwards so that a save keeps it.
    std::wstring text = source;
    if (!XmlFitForDom(text))
        text.clear();  // too deep for the DOM's stack, or a document type: fails below as damaged XML
    std::string declarationData;
    size_t declarationLength = FindXmlDeclaration(AsciiPrefix(text), declarationData);
    XmlDeclaration declaration;
    bool restore = false;
    if (declarationLength) {
        if (!ParseXmlDeclarationData(declarationData, declaration))
            text.clear();  // not well-formed: fails below and empties the document
        else if (!declaration.encoding.empty()) {
            XmlDeclaration plain = declaration;
            plain.encoding.clear();
            std::string replacement = FormatXmlDeclaration(plain);
            text.replace(0, declarationLength, std::wstring(replacement.begin(), replacement.end()));
            restore = true;
        }
    }
    VARIANT_BOOL loaded = VARIANT_FALSE;
    CheckXml(m_document->loadXML(CXmlBstr(text), &loaded), "load");
    if (!loaded)
        return false;
    if (restore) {
        ComPtr<IXMLDOMProcessingInstruction> original;
        CheckXml(m_document->createProcessingInstruction(CXmlBstr(L"xml"),
                                                         CXmlBstr(declarationData), &original),
                 "create declaration");
        CXmlNode loadedDeclaration = TopLevelNode(0);
        ComPtr<IXMLDOMNode> replaced;
        CheckXml(m_document->replaceChild(original.Get(), loadedDeclaration.Get(), &replaced),
                 "replace declaration");
    }
    return true;
}

bool CXmlDocument::Serialize(std::string& bytes) const
{
    std::wstring text;
    UINT codePage = CP_UTF8;
    for (const CXmlNode& node : TopLevelNodes()) {
        if (node.Type() == NODE_PROCESSING_INSTRUCTION && node.Name() == "xml") {
            XmlDeclaration declaration;
            if (!ParseXmlDeclarationData(node.Value(), declaration))
                return false;
            codePage = CodePageOfXmlEncoding(declaration.encoding);
            if (codePage == 0)
                return false;
            std::string canonical = FormatXmlDeclaration(declaration);
            text.append(canonical.begin(), canonical.end());
        } else {
            AppendNode(text, node);
        }
        text += L"\r\n";
    }
    return EncodeCodePage(codePage, text, bytes);
}
