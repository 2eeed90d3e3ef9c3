/*
 * Wraps the DOM's nodes as tree file elements for the parser. Create must succeed before Load,
 * which otherwise returns false.
 */
#include "hall/tree/MsxmlTreeFile.h"

std::string CXmlTreeFileElement::Attribute(const char* name) const
{
    return m_element.Attribute(name);
}

void CXmlTreeFileElement::ForEachChild(const std::function<void(const ITreeFileElement&)>& visit) const
{
    // The DOM also lists text and comments as children; only elements reach the visitor, each in a
    // wrapper that lives for that one call.
    for (CXmlNode child = m_element.FirstChild(); child; child = child.NextSibling())
        if (child.IsElement())
            visit(CXmlTreeFileElement(child));
}

bool CXmlTreeFile::Create()
{
    try {
        m_document = CXmlDocument::Create();
        return true;
    } catch (const CXmlError&) {
        return false;
    }
}

bool CXmlTreeFile::Load(const std::string& path)
{
    m_root.reset();
    return m_document && m_document.Load(path);
}

const ITreeFileElement* CXmlTreeFile::Root()
{
    CXmlNode root = m_document ? m_document.RootElement("gamelist") : CXmlNode();
    // The file object owns the element, so the returned pointer is good until the next Root or
    // Load.
    m_root = root ? std::make_unique<CXmlTreeFileElement>(root) : nullptr;
    return m_root.get();
}
