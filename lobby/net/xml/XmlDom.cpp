/*
 * Wraps the COM XML document model so that callers work with lobby strings and CXmlNode values
 * instead of interface pointers. Every text argument becomes a BSTR or VARIANT for the duration of
 * one call, and results come back through the owners in XmlBstr.h. Failed calls mostly surface as
 * CXmlError through CheckXml, while a missing child or sibling is an ordinary empty node that ends
 * the walking loops. Work starts at CXmlDocument::Create; nodes made by the document's factory
 * methods belong to no place in the tree until AppendChild puts them there.
 */
#include "net/xml/XmlDom.h"

#include "net/util/LobbyText.h"
#include "net/xml/XmlBstr.h"

#include <cstdio>

namespace {

std::string DescribeFailure(HRESULT result, const char* operation)
{
    char text[128];
    // The cast makes the code print as eight unsigned hex digits: E_NOINTERFACE from ElementOf
    // reads "XML element interface failed (0x80004002)". A longer operation name is cut to fit the
    // buffer, still terminated.
    std::snprintf(text, sizeof text, "XML %s failed (0x%08lX)", operation,
                  static_cast<unsigned long>(result));
    return text;
}

// The lobby's DOM component: version 3 of the system's XML services.
CLSID DomDocumentClass()
{
    CLSID id;
    CheckXml(CLSIDFromProgID(L"Msxml2.DOMDocument.3.0", &id), "find DOMDocument");
    return id;
}

// The system's headers name the DOM interfaces' ids as constants only, so
// __uuidof (and with it IID_PPV_ARGS) does not know them.
template <class Interface>
HRESULT QueryDom(IUnknown* object, REFIID id, ComPtr<Interface>& result)
{
    // QueryInterface hands over a reference of its own, which result then owns; whatever result
    // held before is released first. The object must not be null, so both NodeOf and ElementOf
    // test for that beforehand.
    return object->QueryInterface(id, reinterpret_cast<void**>(result.ReleaseAndGetAddressOf()));
}

// A null object gives an empty node instead of an error.
CXmlNode NodeOf(IUnknown* object)
{
    ComPtr<IXMLDOMNode> node;
    if (object)
        CheckXml(QueryDom(object, IID_IXMLDOMNode, node), "node interface");
    return CXmlNode(std::move(node));
}

// Attributes exist on the element interface only, so an empty node or one of another type, such as
// text or a comment, throws here. The other node methods call through m_node directly and need a
// non-empty node.
ComPtr<IXMLDOMElement> ElementOf(IXMLDOMNode* node)
{
    ComPtr<IXMLDOMElement> element;
    if (!node || FAILED(QueryDom(node, IID_IXMLDOMElement, element)))
        throw CXmlError(E_NOINTERFACE, "element interface");
    return element;
}

} // namespace

CXmlError::CXmlError(HRESULT result, const char* operation)
    : std::runtime_error(DescribeFailure(result, operation)), m_result(result)
{
}

void CheckXml(HRESULT result, const char* operation)
{
    // FAILED is true for negative codes only, so S_FALSE (1) passes. Lookups that find nothing
    // rely on this, and HasAttribute reads the difference itself.
    if (FAILED(result))
        throw CXmlError(result, operation);
}

DOMNodeType CXmlNode::Type() const
{
    DOMNodeType type = NODE_INVALID;
    CheckXml(m_node->get_nodeType(&type), "node type");
    return type;
}

std::string CXmlNode::Name() const
{
    return LobbyFromWide(WideName());
}

std::wstring CXmlNode::WideName() const
{
    CXmlBstr name;
    CheckXml(m_node->get_nodeName(name.Out()), "node name");
    return name.Wide();
}

std::string CXmlNode::Text() const
{
    return LobbyFromWide(WideText());
}

std::wstring CXmlNode::WideText() const
{
    // For an element this is the joined text of everything below it, not just of its direct text
    // nodes.
    CXmlBstr text;
    CheckXml(m_node->get_text(text.Out()), "get text");
    return text.Wide();
}

void CXmlNode::SetText(const std::string& text)
{
    // On an element this replaces all children, nested elements included, with the one text. The
    // temporary BSTR lives until the whole statement ends, so it outlasts the call.
    CheckXml(m_node->put_text(CXmlBstr(text)), "set text");
}

std::string CXmlNode::Value() const
{
    return LobbyFromWide(WideValue());
}

void CXmlNode::SetValue(const std::string& value)
{
    SetWideValue(WideFromLobby(value));
}

std::wstring CXmlNode::WideValue() const
{
    CXmlVariant value;
    CheckXml(m_node->get_nodeValue(value.Out()), "get value");
    // A node type without a value, such as an element, yields a null variant, which Wide turns
    // into an empty string.
    return value.Wide();
}

void CXmlNode::SetWideValue(const std::wstring& value)
{
    CheckXml(m_node->put_nodeValue(CXmlVariant(value)), "set value");
}

std::vector<CXmlNode> CXmlNode::Children() const
{
    // The list is a snapshot holding its own references, so a caller may remove nodes from the
    // tree while going through it.
    std::vector<CXmlNode> children;
    for (CXmlNode child = FirstChild(); child; child = child.NextSibling())
        children.push_back(child);
    return children;
}

CXmlNode CXmlNode::FirstChild() const
{
    ComPtr<IXMLDOMNode> child;
    CheckXml(m_node->get_firstChild(&child), "first child");
    return CXmlNode(std::move(child));
}

CXmlNode CXmlNode::NextSibling() const
{
    ComPtr<IXMLDOMNode> sibling;
    CheckXml(m_node->get_nextSibling(&sibling), "next sibling");
    return CXmlNode(std::move(sibling));
}

CXmlNode CXmlNode::ChildElement(const std::string& name) const
{
    // Only direct children are searched, the first match wins, and the comparison is
    // case-sensitive.
    for (CXmlNode child = FirstChild(); child; child = child.NextSibling())
        if (child.IsElement() && child.Name() == name)
            return child;
    return CXmlNode();
}

CXmlNode CXmlNode::FirstChildOfType(DOMNodeType type) const
{
    for (CXmlNode child = FirstChild(); child; child = child.NextSibling())
        if (child.Type() == type)
            return child;
    return CXmlNode();
}

bool CXmlNode::HasAttribute(const std::string& name) const
{
    CXmlVariant value;
    HRESULT result = ElementOf(m_node.Get())->getAttribute(CXmlBstr(name), value.Out());
    CheckXml(result, "get attribute");
    // A missing attribute is reported as S_FALSE, which CheckXml lets through; one that is present
    // but empty still gives S_OK.
    return result == S_OK;
}

std::string CXmlNode::Attribute(const std::string& name) const
{
    CXmlVariant value;
    CheckXml(ElementOf(m_node.Get())->getAttribute(CXmlBstr(name), value.Out()), "get attribute");
    // A missing attribute leaves no string in the variant and so reads as empty, just like an
    // attribute set to ""; HasAttribute tells the two apart.
    return LobbyFromWide(value.Wide());
}

void CXmlNode::SetAttribute(const std::string& name, const std::string& value)
{
    CheckXml(ElementOf(m_node.Get())->setAttribute(CXmlBstr(name), CXmlVariant(WideFromLobby(value))),
             "set attribute");
}

CXmlNode CXmlNode::AppendChild(const CXmlNode& child)
{
    ComPtr<IXMLDOMNode> appended;
    // A node that already has a parent is moved here, not copied.
    CheckXml(m_node->appendChild(child.Get(), &appended), "append child");
    return CXmlNode(std::move(appended));
}

void CXmlNode::RemoveChild(const CXmlNode& child)
{
    // Receives the tree's removed node and releases that reference on return; the caller's child
    // still keeps the node alive, so it can be appended again.
    ComPtr<IXMLDOMNode> removed;
    CheckXml(m_node->removeChild(child.Get(), &removed), "remove child");
}

CXmlDocument CXmlNode::OwnerDocument() const
{
    ComPtr<IXMLDOMDocument> document;
    CheckXml(m_node->get_ownerDocument(&document), "owner document");
    if (!document)  // the node is a document itself
        QueryDom(m_node.Get(), IID_IXMLDOMDocument, document);
    return CXmlDocument(std::move(document));
}

// COM must be initialized on the calling thread. If a later step throws, the ComPtr releases the
// half-prepared document.
CXmlDocument CXmlDocument::Create()
{
    ComPtr<IXMLDOMDocument> document;
    CheckXml(CoCreateInstance(DomDocumentClass(), nullptr, CLSCTX_INPROC_SERVER,
                              IID_IXMLDOMDocument, reinterpret_cast<void**>(document.GetAddressOf())),
             "create DOMDocument");
    // Loads are synchronous; external DTDs and entities are never fetched.
    CheckXml(document->put_async(VARIANT_FALSE), "set async");
    CheckXml(document->put_resolveExternals(VARIANT_FALSE), "set resolveExternals");
    return CXmlDocument(std::move(document));
}

CXmlNode CXmlDocument::AsNode() const
{
    return NodeOf(m_document.Get());
}

CXmlNode CXmlDocument::RootElement(const std::string& name) const
{
    for (const CXmlNode& node : TopLevelNodes()) {
        // The first element decides: declarations and comments before it are skipped, but a root
        // of another name gives an empty node without looking further.
        if (node.IsElement())
            return node.Name() == name ? node : CXmlNode();
    }
    return CXmlNode();
}

std::vector<CXmlNode> CXmlDocument::TopLevelNodes() const
{
    return AsNode().Children();
}

CXmlNode CXmlDocument::TopLevelNode(size_t index) const
{
    CXmlNode node = AsNode().FirstChild();
    // Counts every kind of top-level node, the declaration included. With three nodes, index 2
    // gives the last one, and index 3 steps past it and gives an empty node.
    for (; node && index > 0; --index)
        node = node.NextSibling();
    return node;
}

CXmlNode CXmlDocument::AppendDeclaration(const std::string& data)
{
    ComPtr<IXMLDOMProcessingInstruction> declaration;
    CheckXml(m_document->createProcessingInstruction(CXmlBstr(L"xml"), CXmlBstr(data),
                                                     &declaration),
             "create declaration");
    // Appends behind whatever is there, and an XML declaration is valid only at the very start, so
    // call this before adding any other node.
    return AppendChild(NodeOf(declaration.Get()));
}

CXmlNode CXmlDocument::CreateElement(const std::string& name)
{
    ComPtr<IXMLDOMElement> element;
    CheckXml(m_document->createElement(CXmlBstr(name), &element), "create element");
    return NodeOf(element.Get());
}

CXmlNode CXmlDocument::CreateTextNode(const std::string& text)
{
    ComPtr<IXMLDOMText> node;
    CheckXml(m_document->createTextNode(CXmlBstr(text), &node), "create text");
    return NodeOf(node.Get());
}

CXmlNode CXmlDocument::CreateCDataSection(const std::string& text)
{
    return CreateCDataSection(WideFromLobby(text));
}

// Takes wide text as it is; the overload for lobby text converts and ends up here.
CXmlNode CXmlDocument::CreateCDataSection(const std::wstring& text)
{
    ComPtr<IXMLDOMCDATASection> node;
    CheckXml(m_document->createCDATASection(CXmlBstr(text), &node), "create CDATA");
    return NodeOf(node.Get());
}

CXmlNode CXmlDocument::AppendChild(const CXmlNode& child)
{
    // A document holds a single root element, so appending a second one fails and throws.
    return AsNode().AppendChild(child);
}
