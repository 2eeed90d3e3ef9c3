#include "hall/login/TreeFileStamp.h"

#include <tinyxml.h>

bool ReadTreeCode(const std::string& path, std::string& code)
{
    TiXmlDocument document;
    if (!document.LoadFile(path.c_str(), TIXML_ENCODING_LEGACY) || !document.RootElement())
        return false;
    const char* value = document.RootElement()->Attribute("mycode");
    code = value ? value : "";
    return true;
}

bool WriteTreeCode(const std::string& path, const std::string& code)
{
    TiXmlDocument document;
    if (!document.LoadFile(path.c_str(), TIXML_ENCODING_LEGACY) || !document.RootElement())
        return false;
    document.RootElement()->SetAttribute("mycode", code.c_str());
    return document.SaveFile(path.c_str());
}
