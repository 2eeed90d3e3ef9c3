// A small, readable face of the MSXML DOM for the lobby: documents, nodes
// and elements with the lobby's narrow texts (code page 936). A failing COM
// call throws CXmlError; code that uses a document catches it where a
// failure has a meaning (a setting that cannot be saved, a skin that keeps
// its defaults).
//
// Files go through CXmlDocument::Load and Save, which convert the bytes
// themselves: the encoding named in the XML declaration decides them
// (gb2312 as code page 936, none as UTF-8), and MSXML only ever sees UTF-16.
// So do files from a web server, through LoadBytes: every text reaches
// MSXML through LoadText, which measures its nesting and refuses a document
// type first.
#pragma once

#include <windows.h>
#include <msxml2.h>
#include <wrl/client.h>

#include <stdexcept>
#include <string>
#include <vector>

using Microsoft::WRL::ComPtr;

class CXmlError : public std::runtime_error
{
public:
    CXmlError(HRESULT result, const char* operation);
    HRESULT Result() const { return m_result; }

private:
    HRESULT m_result;
};

// Throws CXmlError unless the call succeeded (S_FALSE counts as success).
void CheckXml(HRESULT result, const char* operation);

class CXmlDocument;

// Any node of a document; empty when a look-up found nothing.
class CXmlNode
{
public:
    CXmlNode() = default;
    explicit CXmlNode(ComPtr<IXMLDOMNode> node) : m_node(std::move(node)) {}

    explicit operator bool() const { return m_node != nullptr; }
    IXMLDOMNode* Get() const { return m_node.Get(); }

    DOMNodeType Type() const;
    bool IsElement() const { return Type() == NODE_ELEMENT; }
    std::string Name() const;
    std::wstring WideName() const;

    // The text of the node and everything below it.
    std::string Text() const;
    std::wstring WideText() const;
    void SetText(const std::string& text);
    // The node's own value: the text of a text, CDATA or comment node.
    std::string Value() const;
    void SetValue(const std::string& value);
    // The same as UTF-16, for values that are no lobby text.
    std::wstring WideValue() const;
    void SetWideValue(const std::wstring& value);

    std::vector<CXmlNode> Children() const;
    CXmlNode FirstChild() const;
    CXmlNode NextSibling() const;
    // The first child element with exactly this name; empty when none.
    CXmlNode ChildElement(const std::string& name) const;
    // The first child of the given node type; empty when none.
    CXmlNode FirstChildOfType(DOMNodeType type) const;

    bool HasAttribute(const std::string& name) const;
    std::string Attribute(const std::string& name) const;
    void SetAttribute(const std::string& name, const std::string& value);

    // Appends the node (moving it when it already has a parent); returns it.
    CXmlNode AppendChild(const CXmlNode& child);
    void RemoveChild(const CXmlNode& child);

    CXmlDocument OwnerDocument() const;

private:
    ComPtr<IXMLDOMNode> m_node;
};

class CXmlDocument
{
public:
    // An empty document of the system's DOM component; throws when the
    // component cannot be created (COM must be initialised on the thread).
    static CXmlDocument Create();

    CXmlDocument() = default;
    explicit CXmlDocument(ComPtr<IXMLDOMDocument> document) : m_document(std::move(document)) {}

    explicit operator bool() const { return m_document != nullptr; }
    IXMLDOMDocument* Get() const { return m_document.Get(); }
    CXmlNode AsNode() const;

    // Replaces the content with the file's. False when the file cannot be
    // read, its encoding is unknown, its bytes are not valid in it, or it is
    // not well-formed XML; the document is then empty.
    bool Load(const std::string& path);
    // The same for a file's bytes that came from elsewhere (a web server).
    bool LoadBytes(const std::string& bytes);
    // Replaces the content with the text; false when it is not well-formed,
    // nests deeper than kMaxXmlNesting or declares a document type (the
    // document is then empty).
    bool LoadText(const std::wstring& text);
    // Writes the document in the encoding its declaration names, replacing
    // the file only once all bytes are ready. False when a character has no
    // form in that encoding or the file cannot be written; the old file is
    // then left as it was.
    bool Save(const std::string& path) const;
    // The bytes Save writes: each top-level node on a line of its own (CRLF),
    // the XML declaration in its canonical form, nothing added inside the
    // root. False when a character has no form in the declared encoding.
    bool Serialize(std::string& bytes) const;

    std::vector<CXmlNode> TopLevelNodes() const;
    // The top-level node at the index (0 the declaration, 1 the root of a
    // declared document); empty when there are fewer.
    CXmlNode TopLevelNode(size_t index) const;
    // The document's root element when it has the name; empty otherwise.
    CXmlNode RootElement(const std::string& name) const;

    // Appends the XML declaration, e.g. "version=\"1.0\" encoding=\"gb2312\" ".
    CXmlNode AppendDeclaration(const std::string& data);
    CXmlNode CreateElement(const std::string& name);
    CXmlNode CreateTextNode(const std::string& text);
    CXmlNode CreateCDataSection(const std::string& text);
    CXmlNode CreateCDataSection(const std::wstring& text);
    CXmlNode AppendChild(const CXmlNode& child);

private:
    ComPtr<IXMLDOMDocument> m_document;
};
