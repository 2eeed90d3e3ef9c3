// Saving of CXmlDocument, in an object of its own: a program that only
// loads documents (the upgrade agent) links no code that writes files.
#include "net/xml/XmlDom.h"

#include "net/util/FileUtil.h"

bool CXmlDocument::Save(const std::string& path) const
{
    std::string bytes;
    return Serialize(bytes) && ReplaceFileWhole(path, bytes);
}
