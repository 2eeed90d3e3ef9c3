// One element of a tree file as the parser reads it, whatever XML reader
// holds the document: the lobby walks the file in the system's XML DOM, the
// native build and the fuzz target in TinyXML.
#pragma once

#include <functional>
#include <string>

class ITreeFileElement
{
public:
    virtual ~ITreeFileElement() = default;

    virtual std::string Name() const = 0;
    // The attribute's value; empty when the element does not have it.
    virtual std::string Attribute(const char* name) const = 0;
    // Calls the visitor with every child element in document order.
    virtual void ForEachChild(const std::function<void(const ITreeFileElement&)>& visit) const = 0;
};
