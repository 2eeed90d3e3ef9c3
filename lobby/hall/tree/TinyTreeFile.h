// A tree file read with TinyXML: its bytes taken as they are (GB2312), its
// root element "gamelist" given to the parser.
#pragma once

#include <memory>
#include <string>

#include "hall/tree/TreeFileElement.h"

class TiXmlDocument;
class TiXmlElement;

class CTinyTreeFileElement : public ITreeFileElement
{
public:
    explicit CTinyTreeFileElement(const TiXmlElement& element) : m_element(element) {}

    std::string Name() const override;
    std::string Attribute(const char* name) const override;
    void ForEachChild(const std::function<void(const ITreeFileElement&)>& visit) const override;

private:
    const TiXmlElement& m_element;
};

class CTinyTreeFile
{
public:
    CTinyTreeFile();
    ~CTinyTreeFile();

    // False when the text is not XML.
    bool Parse(const std::string& text);
    bool Load(const std::string& path);
    // The root element when it is "gamelist"; null otherwise.
    std::unique_ptr<ITreeFileElement> Root() const;

private:
    std::unique_ptr<TiXmlDocument> m_document;
};
