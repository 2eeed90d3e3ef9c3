/*
 * Gives the parser tree file elements backed by a TinyXML document. The elements refer into that
 * document, so they must not be used after the next Parse or Load, or after the file object is
 * gone.
 */
#include "hall/tree/TinyTreeFile.h"

#include <tinyxml.h>

#include <cstring>

#include "net/xml/BoundedXmlDocument.h"

std::string CTinyTreeFileElement::Name() const
{
    return m_element.Value();
}

std::string CTinyTreeFileElement::Attribute(const char* name) const
{
    const char* value = m_element.Attribute(name);
    // TinyXML returns null for a missing attribute, and a std::string must not be built from null.
    return value ? value : "";
}

void CTinyTreeFileElement::ForEachChild(const std::function<void(const ITreeFileElement&)>& visit) const
{
    for (const TiXmlElement* child = m_element.FirstChildElement(); child; child = child->NextSiblingElement())
        visit(CTinyTreeFileElement(*child));
}

CTinyTreeFile::CTinyTreeFile() : m_document(std::make_unique<CBoundedXmlDocument>()) {}
// Defined here because the header only declares TiXmlDocument, and unique_ptr needs the complete
// type to delete it.
CTinyTreeFile::~CTinyTreeFile() = default;

bool CTinyTreeFile::Parse(const std::string& text)
{
    m_document = std::make_unique<CBoundedXmlDocument>();
    // The legacy encoding keeps TinyXML from treating the GB2312 bytes as UTF-8.
    m_document->Parse(text.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    return !m_document->Error();
}

bool CTinyTreeFile::Load(const std::string& path)
{
    m_document = std::make_unique<CBoundedXmlDocument>();
    return m_document->LoadFile(path.c_str(), TIXML_ENCODING_LEGACY);
}

std::unique_ptr<ITreeFileElement> CTinyTreeFile::Root() const
{
    const TiXmlElement* root = m_document->RootElement();
    if (!root || std::strcmp(root->Value(), "gamelist") != 0)
        return nullptr;
    return std::make_unique<CTinyTreeFileElement>(*root);
}
