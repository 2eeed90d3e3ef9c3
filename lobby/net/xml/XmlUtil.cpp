/*
 * Reads a colour from three child elements and builds elements that hold text or a number.
 * CreateIntElement goes through CreateTextElement, so both report a CXmlError as an empty node.
 */
#include "net/xml/XmlUtil.h"

#include "net/util/DecimalText.h"

COLORREF ReadXmlColor(const CXmlNode& element)
{
    CXmlNode red = element.ChildElement("R");
    CXmlNode green = element.ChildElement("G");
    CXmlNode blue = element.ChildElement("B");
    // RGB() leaves the top byte zero, so -1 can't be mistaken for a colour that was read.
    if (!red || !green || !blue)
        return static_cast<COLORREF>(-1);
    return RGB(ReadDecimal(red.Text()), ReadDecimal(green.Text()), ReadDecimal(blue.Text()));
}

CXmlNode CreateTextElement(CXmlDocument& document, const std::string& name,
                           const std::string& text, CXmlNode parent)
{
    if (!document)
        return CXmlNode();
    try {
        CXmlNode element = document.CreateElement(name);
        // The text is set before the element is attached, so a failure here leaves the parent
        // without a half-built child.
        element.SetText(text);
        if (parent)
            parent.AppendChild(element);
        return element;
    } catch (const CXmlError&) {
        return CXmlNode();
    }
}

CXmlNode CreateIntElement(CXmlDocument& document, const std::string& name, int number,
                          CXmlNode parent)
{
    return CreateTextElement(document, name, std::to_string(number), parent);
}
