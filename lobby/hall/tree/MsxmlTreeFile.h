// A tree file read with the system's XML DOM, as the lobby loads it: the
// file's bytes decoded by the encoding its declaration names (GB2312).
#pragma once

#include <memory>
#include <string>

#include "hall/tree/TreeFileElement.h"
#include "net/xml/XmlDom.h"

class CXmlTreeFileElement : public ITreeFileElement
{
public:
    explicit CXmlTreeFileElement(CXmlNode element) : m_element(std::move(element)) {}

    std::string Name() const override { return m_element.Name(); }
    std::string Attribute(const char* name) const override;
    void ForEachChild(const std::function<void(const ITreeFileElement&)>& visit) const override;

private:
    CXmlNode m_element;
};

class CXmlTreeFile
{
public:
    // False when the system's XML DOM cannot be created (COM must be
    // initialised on the thread).
    bool Create();
    // False when the file does not load.
    bool Load(const std::string& path);
    // The root element when it is "gamelist"; null otherwise.
    const ITreeFileElement* Root();

private:
    CXmlDocument m_document;
    std::unique_ptr<CXmlTreeFileElement> m_root;
};
