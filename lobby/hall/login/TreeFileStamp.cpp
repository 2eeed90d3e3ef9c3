/*
 * Loads the tree file afresh on each call and reads or replaces one attribute of its root, keeping
 * nothing in between.
 */
#include "hall/login/TreeFileStamp.h"

#include <tinyxml.h>

#include "net/xml/BoundedXmlDocument.h"

bool ReadTreeCode(const std::string& path, std::string& code)
{
    CBoundedXmlDocument document;
    // On this path the caller's code keeps its old value.
    if (!document.LoadFile(path.c_str(), TIXML_ENCODING_LEGACY) || !document.RootElement())
        return false;
    const char* value = document.RootElement()->Attribute("mycode");
    code = value ? value : "";
    return true;
}

bool WriteTreeCode(const std::string& path, const std::string& code)
{
    CBoundedXmlDocument document;
    if (!document.LoadFile(path.c_str(), TIXML_ENCODING_LEGACY) || !document.RootElement())
        return false;
    document.RootElement()->SetAttribute("mycode", code.c_str());
    return document.SaveFile(path.c_str());
}
