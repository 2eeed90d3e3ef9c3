// Element helpers of the lobby's XML files over the DOM face of XmlDom.h.
#pragma once

#include <windows.h>

#include <string>

#include "net/xml/XmlDom.h"

// The colour of an element with the child elements "R", "G" and "B" holding
// decimal numbers; 0xFFFFFFFF (-1) when one of them is missing.
COLORREF ReadXmlColor(const CXmlNode& element);

// A new element with the text, appended to the parent when one is given;
// empty when there is no document or the element cannot be built.
CXmlNode CreateTextElement(CXmlDocument& document, const std::string& name,
                           const std::string& text, CXmlNode parent = CXmlNode());
// CreateTextElement with the number as decimal text.
CXmlNode CreateIntElement(CXmlDocument& document, const std::string& name, int number,
                          CXmlNode parent = CXmlNode());
